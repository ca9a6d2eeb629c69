#pragma once
// Uncompressed bitmap files of a picture at 1, 4, 8 or 24 bits per pixel,
// through the platform's colour reduction. No transparency: white stays.

#include "platform/file_io.h"
#include "platform/gdi/surface.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace core::formats {

// Empty for a depth other than 1, 4, 8 or 24 or a picture not 32 x 32.
std::vector<std::uint8_t> encodeBitmap(const platform::gdi::Surface &hbm, int BitCount);

platform::WriteResult WriteBitmapFile(const QString &FileName, const platform::gdi::Surface &hbm, int BitCount);

} // namespace core::formats
