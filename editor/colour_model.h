#pragma once
// The drawing colours of the palette bar: the left and right colours and the
// 21 swatches. The swatch boxes and the two colour boxes only paint what this
// holds; everything that picks a colour goes through it.

#include "platform/colour.h"

#include <QObject>

#include <array>
#include <cstdint>

namespace editor {

class ColourModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kSwatchCount = 21;
    // The last swatch is the transparent colour of the picture; it cannot be
    // redefined, but it can be chosen like any other.
    static constexpr int kTransparentSwatch = 20;
    // Slots reported by changed(): swatch indexes, or these two.
    static constexpr int kLeftSlot = -1;
    static constexpr int kRightSlot = -2;

    // The colours a swatch starts with; the transparent swatch starts with
    // the system window colour until the main window makes it white.
    static const std::array<platform::Colour, kSwatchCount> &designColours();

    explicit ColourModel(QObject *parent = nullptr);

    platform::Colour left() const { return m_left; }
    platform::Colour right() const { return m_right; }
    platform::Colour swatch(int index) const;

    void setLeft(platform::Colour c);
    void setRight(platform::Colour c);
    // Out-of-range indexes are ignored.
    void setSwatch(int index, platform::Colour c);

    // A mouse button released over a swatch: button 1 takes it as the left
    // colour, button 2 as the right colour, any other button does nothing.
    void swatchReleased(int index, int button);

    static bool canRedefine(int index) { return index >= 0 && index < kTransparentSwatch; }
    // The colour dialog's answer for a swatch; -1 means it was cancelled.
    // The left and right colours stay as they are.
    void redefineSwatch(int index, std::int64_t dialogAnswer);

signals:
    void changed(int slot);

private:
    platform::Colour m_left = platform::kBlack;
    platform::Colour m_right = platform::kWhite;
    std::array<platform::Colour, kSwatchCount> m_swatches;
};

} // namespace editor
