#pragma once
// Little-endian file fields, packed and unpacked one at a time: every
// format the program reads or writes (icons, bitmaps, PCX, animated
// cursors, PE files, metafiles) keeps its numbers this way.

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// Appends fields to a file being built.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t> &out) : m_out(out) {}
    void u8(unsigned v) { m_out.push_back(std::uint8_t(v)); }
    void u16(unsigned v)
    {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(std::uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void i32(std::int32_t v) { u32(std::uint32_t(v)); }
    void zeros(std::size_t n) { m_out.insert(m_out.end(), n, 0); }
    void bytes(std::span<const std::uint8_t> b) { m_out.insert(m_out.end(), b.begin(), b.end()); }

private:
    std::vector<std::uint8_t> &m_out;
};

// Field stores into a buffer already sized, for the writers that lay out a
// file of known length in place; answer the byte after the field.
inline std::uint8_t *putU16(std::uint8_t *at, unsigned v)
{
    at[0] = std::uint8_t(v & 0xFF);
    at[1] = std::uint8_t((v >> 8) & 0xFF);
    return at + 2;
}
inline std::uint8_t *putU32(std::uint8_t *at, std::uint32_t v)
{
    return putU16(putU16(at, v & 0xFFFF), v >> 16);
}

// Field reads. The caller has checked that the bytes are there.
inline std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint32_t(le16(b, at)) | (std::uint32_t(le16(b, at + 2)) << 16);
}

} // namespace platform
