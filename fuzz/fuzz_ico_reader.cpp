// The icon and cursor reader on any bytes: it must answer a picture or a
// refusal, never crash or read outside the data.
#include "core/formats/ico_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto decoded = core::formats::decodeIconFile(std::span(data, size));
    if (decoded.ok && (decoded.picture.width() != 32 || decoded.picture.height() != 32))
        __builtin_trap();
    return 0;
}
