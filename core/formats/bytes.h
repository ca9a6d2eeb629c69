#pragma once
// Little-endian packing and unpacking of file fields, one field at a time.

#include <cstdint>
#include <span>
#include <vector>

namespace core::formats {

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
// file of known length in place.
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

inline std::uint16_t readU16(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t readU32(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16)
           | (std::uint32_t(b[at + 3]) << 24);
}

} // namespace core::formats
