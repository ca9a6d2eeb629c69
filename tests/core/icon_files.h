#pragma once
// Building icon files by hand for the reader's tests: a directory over any
// image payloads, and payloads in the bitmap and PNG forms.

#include "platform/bytes.h"

#include <QBuffer>
#include <QImage>

#include <cstdint>
#include <vector>

namespace iconfiles {

using Bytes = std::vector<std::uint8_t>;

struct Image {
    std::uint8_t width = 32;
    std::uint8_t height = 32;
    std::uint16_t planes = 0;   // hotspot x in a cursor
    std::uint16_t bitCount = 0; // hotspot y in a cursor
    Bytes data;
};

inline Bytes iconFile(const std::vector<Image> &images, unsigned type = 1)
{
    Bytes out;
    platform::ByteWriter put(out);
    put.u16(0);
    put.u16(type);
    put.u16(unsigned(images.size()));
    std::uint32_t offset = std::uint32_t(6 + 16 * images.size());
    for (const Image &img : images) {
        out.push_back(img.width);
        out.push_back(img.height);
        out.push_back(0);
        out.push_back(0);
        put.u16(img.planes);
        put.u16(img.bitCount);
        put.u32(std::uint32_t(img.data.size()));
        put.u32(offset);
        offset += std::uint32_t(img.data.size());
    }
    for (const Image &img : images)
        out.insert(out.end(), img.data.begin(), img.data.end());
    return out;
}

// The image part (header onwards) of a single-image file.
inline Bytes payload(const Bytes &singleImageFile) { return Bytes(singleImageFile.begin() + 22, singleImageFile.end()); }

// A bitmap image of any size at 32 bits: colours with alpha, a clear mask.
inline Bytes argbImage(int w, int h, const std::vector<std::uint32_t> &argbTopDown)
{
    Bytes out;
    platform::ByteWriter put(out);
    put.u32(40);
    put.u32(std::uint32_t(w));
    put.u32(std::uint32_t(2 * h));
    put.u16(1);
    put.u16(32);
    for (int i = 0; i < 6; ++i)
        put.u32(0);
    for (int row = h - 1; row >= 0; --row)
        for (int x = 0; x < w; ++x)
            put.u32(argbTopDown[std::size_t(row * w + x)]);
    const int maskStride = ((w + 31) / 32) * 4;
    out.insert(out.end(), std::size_t(maskStride * h), 0);
    return out;
}

inline Bytes pngImage(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

} // namespace iconfiles
