/*
 * Converts integers and doubles to and from little-endian bytes by shifting, so the result does
 * not depend on the machine's byte order or on alignment. The signed and double versions go
 * through the unsigned ones; callers must supply 4 or 8 accessible bytes.
 */
#pragma once

// Little-endian fields of the curve and setup files, read and written one by
// one whatever the machine's own order and the records' padding.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velmora::byte_order {

// 0x12345678 is stored as 78 56 34 12.
inline void PutUint32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void PutUint64(uint8_t* out, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t GetUint32(const uint8_t* in)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(in[i]) << (8 * i);
    return value;
}

inline uint64_t GetUint64(const uint8_t* in)
{
    uint64_t value = 0;
    // Widening before the shift matters: a byte promoted only to int could not be shifted by 32 or
    // more.
    for (int i = 0; i < 8; ++i)
        value |= static_cast<uint64_t>(in[i]) << (8 * i);
    return value;
}

// Negative values keep their two's complement bits: -2 is stored as FE FF FF FF.
inline void PutInt32(uint8_t* out, int32_t value)
{
    PutUint32(out, static_cast<uint32_t>(value));
}

inline int32_t GetInt32(const uint8_t* in)
{
    return static_cast<int32_t>(GetUint32(in));
}

inline void PutDouble(uint8_t* out, double value)
{
    uint64_t bits = 0;
    // Copying the bits keeps the double exact, where a cast would convert its value.
    std::memcpy(&bits, &value, sizeof bits);
    PutUint64(out, bits);
}

inline double GetDouble(const uint8_t* in)
{
    const uint64_t bits = GetUint64(in);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace velmora::byte_order
