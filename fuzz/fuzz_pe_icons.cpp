// The PE icon-resource reader on any bytes, and the drawing of every icon
// group it rebuilds.
#include "platform/pe/icon_image.h"
#include "platform/pe/pe_icons.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> image(data, size);
    const int count = platform::pe::countIconGroups(image);
    for (int i = 0; i < std::min(count, 4); ++i) {
        if (const auto icon = platform::pe::iconGroupAsIconFile(image, i)) {
            platform::gdi::Surface s(32, 32);
            platform::pe::drawIconFile(s, *icon);
        }
    }
    return 0;
}
