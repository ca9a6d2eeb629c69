/*
 * Builds colour and one-bit surfaces whose size is checked first, so a bad size yields a null
 * surface with no pixels rather than an allocation. Colour surfaces can be viewed as QImage
 * objects over their own pixel buffer, or built from any QImage by copying its rows. Pixel and bit
 * accessors check their coordinates and do nothing for points off the surface.
 */
#include "platform/gdi/surface.h"

#include "platform/gdi/raster.h"

#include <cstring>

namespace platform::gdi {

namespace {
bool validSize(int width, int height)
{
    // Caps the allocation at kMaxSurfaceSide squared pixels; the product is formed in std::size_t
    // by the constructors, so it cannot overflow int.
    return width > 0 && height > 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide;
}
} // namespace

Surface::Surface(int width, int height)
{
    // On rejection m_width and m_height stay 0, so isNull() is true and the pixel vector stays
    // empty.
    if (!validSize(width, height))
        return;
    m_width = width;
    m_height = height;
    m_pixels.assign(std::size_t(width) * std::size_t(height), toQRgb(kBlack));
}

QImage Surface::image()
{
    if (isNull())
        return {};
    // The stride is width * 4, at most 65536, so it fits an int; the QImage wraps m_pixels without
    // copying.
    return QImage(reinterpret_cast<uchar *>(m_pixels.data()), m_width, m_height, m_width * 4, QImage::Format_RGB32);
}

QImage Surface::constImage() const
{
    if (isNull())
        return {};
    return QImage(reinterpret_cast<const uchar *>(m_pixels.data()), m_width, m_height, m_width * 4, QImage::Format_RGB32);
}

Surface Surface::fromImage(const QImage &image)
{
    Surface s(image.width(), image.height());
    // An empty image, or one wider or taller than kMaxSurfaceSide, gives the null surface
    // unchanged.
    if (s.isNull())
        return s;
    // An RGB32 image is shared, not converted: the rows are copied once.
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < s.height(); ++y) {
        // Rows are read through constScanLine, so the image's own stride is respected.
        const auto *row = reinterpret_cast<const std::uint32_t *>(rgb.constScanLine(y));
        std::uint32_t *out = s.scanLine(y);
        std::memcpy(out, row, std::size_t(s.width()) * 4);
        // Qt leaves the padding byte of RGB32 unspecified; ours is 0xFF.
        for (int x = 0; x < s.width(); ++x)
            out[x] |= detail::kAlpha;
    }
    return s;
}

MonoSurface::MonoSurface(int width, int height)
{
    if (!validSize(width, height))
        return;
    m_width = width;
    m_height = height;
    m_bits.assign(std::size_t(width) * std::size_t(height), 0);
}

bool MonoSurface::bit(int x, int y) const
{
    // Outside the surface a read answers 0 (black) and a write is ignored.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    return m_bits[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] != 0;
}

void MonoSurface::setBit(int x, int y, bool on)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_bits[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] = on ? 1 : 0;
}

Colour getPixel(const Surface &s, int x, int y)
{
    if (x < 0 || y < 0 || x >= s.width() || y >= s.height())
        return kInvalidColour;
    return fromQRgb(s.scanLine(y)[x]);
}

bool setPixel(Surface &s, int x, int y, Colour c)
{
    if (x < 0 || y < 0 || x >= s.width() || y >= s.height())
        return false;
    // pixelOf resolves a system colour through this surface's table before packing it.
    s.scanLine(y)[x] = detail::pixelOf(s, c);
    return true;
}

} // namespace platform::gdi
