#pragma once
// The example icons and cursors are kept as text: a few settings, a legend
// of one character a colour, and the 32 x 32 picture drawn with those
// characters. The build turns each into a file with the editor's own
// writers; the tests read the same text to check what the editor opens.
//
//     # A comment line.
//     depth 4                  1, 4, 8 or 24 bits per pixel
//     hotspot 15 15            a cursor's hotspot; icons have none
//     colours
//     . FFFFFF                 a character and a colour as RRGGBB
//     k 000000
//     picture
//     ....kkkk....             32 rows of 32 characters
//
// Pure white is transparent, as everywhere in the editor. Every colour must
// survive the depth unchanged: at 1 bit only black, at 4 bits the sixteen
// colours of the standard table, at 8 and 24 bits any (a legend of one
// byte a colour cannot reach the 256 colours an 8-bit palette holds).

#include "platform/gdi/surface.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace examples {

struct HotSpot {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

struct ExampleArt {
    int depth = 0;
    std::optional<HotSpot> hotspot;
    platform::gdi::Surface picture;
};

struct ParsedArt {
    std::optional<ExampleArt> art;
    QString error; // the line and what is wrong with it, when art is empty
};

ParsedArt parseExampleArt(const QByteArray &text);
ParsedArt readExampleArt(const QString &path);

// The bytes of the icon file, or of the cursor file when the art has a
// hotspot; 8-bit pictures keep their own colours (the writer's "High"
// palette method).
std::vector<std::uint8_t> encodeExample(const ExampleArt &art);

} // namespace examples
