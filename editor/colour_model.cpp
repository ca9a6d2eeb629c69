/*
 * Holds the palette bar's left and right colours and its 21 swatches. Each setter emits changed()
 * with the slot it touched (a swatch index, kLeftSlot or kRightSlot), and only when the value
 * really differs. swatchReleased() and redefineSwatch() turn mouse releases and colour-dialog
 * answers into those setters.
 */
#include "editor/colour_model.h"

namespace editor {

using platform::Colour;
using platform::rgb;

namespace {
// COLOR_WINDOW of the system colour table.
constexpr Colour kSystemWindowColour = platform::kSystemColourFlag | 5u;
} // namespace

const std::array<Colour, ColourModel::kSwatchCount> &ColourModel::designColours()
{
    // Built once and shared by every model. The last entry is the system window colour.
    static const std::array<Colour, kSwatchCount> colours = {
        rgb(255, 0, 0),     rgb(0, 128, 255),   rgb(117, 186, 255), rgb(236, 187, 19),
        rgb(221, 232, 23),  rgb(34, 221, 44),   rgb(0, 0, 255),     rgb(0, 255, 255),
        rgb(114, 184, 184), rgb(255, 0, 128),   rgb(128, 0, 0),     rgb(43, 255, 43),
        rgb(157, 157, 255), rgb(244, 0, 122),   rgb(197, 197, 226), rgb(193, 239, 143),
        rgb(132, 215, 255), rgb(192, 192, 192), rgb(255, 255, 255), rgb(0, 0, 0),
        kSystemWindowColour,
    };
    return colours;
}

ColourModel::ColourModel(QObject *parent)
    : QObject(parent)
    , m_swatches(designColours())
{
}

Colour ColourModel::swatch(int index) const
{
    if (index < 0 || index >= kSwatchCount)
        return platform::kBlack;
    return m_swatches[std::size_t(index)];
}

void ColourModel::setLeft(Colour c)
{
    // An equal colour returns before emitting, so listeners see no repaint for a no-op.
    if (m_left == c)
        return;
    m_left = c;
    emit changed(kLeftSlot);
}

void ColourModel::setRight(Colour c)
{
    if (m_right == c)
        return;
    m_right = c;
    emit changed(kRightSlot);
}

void ColourModel::setSwatch(int index, Colour c)
{
    if (index < 0 || index >= kSwatchCount || m_swatches[std::size_t(index)] == c)
        return;
    m_swatches[std::size_t(index)] = c;
    emit changed(index);
}

void ColourModel::swatchReleased(int index, int button)
{
    if (index < 0 || index >= kSwatchCount)
        return;
    // Only buttons 1 and 2 choose a colour.
    if (button == 1)
        setLeft(swatch(index));
    else if (button == 2)
        setRight(swatch(index));
}

void ColourModel::redefineSwatch(int index, std::int64_t dialogAnswer)
{
    // canRedefine rejects negatives and the transparent swatch (20 and up).
    if (!canRedefine(index) || dialogAnswer == -1)
        return;
    // Only the answer's low 24 bits are kept: 0x01FF8000 becomes 0x00FF8000.
    setSwatch(index, Colour(dialogAnswer) & 0x00FFFFFFu);
}

} // namespace editor
