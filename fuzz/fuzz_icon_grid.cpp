// The walk that draws the extraction grid, on any bytes: they are written
// to a file, which is read as a click in the dialog reads it, every cell of
// its grid drawn within the grid's budgets, through the caches of what was
// already read and decoded.
#include "platform/pe/pe_icons.h"

#include <QTemporaryFile>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// One file for the whole run, rewritten for each input.
QTemporaryFile &input()
{
    static QTemporaryFile file;
    if (!file.isOpen() && !file.open())
        std::abort();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QTemporaryFile &file = input();
    if (!file.resize(0) || !file.seek(0)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size) || !file.flush())
        std::abort();
    platform::pe::IconSet icons(file.fileName(), platform::pe::kGridPixelBudget);
    const int n = std::min(icons.count(), platform::pe::kGridMaxIcons);
    platform::gdi::Surface cell(32, 32);
    for (int i = 0; i < n; ++i) {
        std::fill(cell.bits(), cell.bits() + 32 * 32, 0xFFFFFFFFu);
        // A cell that cannot be drawn is left as it was.
        if (!icons.draw(i, cell)
            && std::any_of(cell.bits(), cell.bits() + 32 * 32, [](std::uint32_t p) { return p != 0xFFFFFFFFu; }))
            __builtin_trap();
    }
    return 0;
}
