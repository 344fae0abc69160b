#pragma once

// Little-endian signed integers of 1 to 4 bytes, as WAV stores its PCM
// samples.

#include <cstdint>

namespace velmora::host::audio {

inline int32_t SignedFromBytes(const uint8_t* at, int bytes)
{
    uint32_t word = 0;
    for (int i = 0; i < bytes; ++i)
        word |= static_cast<uint32_t>(at[i]) << (8 * i);
    // Sign-extend from the top byte read.
    const int unused = 32 - 8 * bytes;
    return static_cast<int32_t>(word << unused) >> unused;
}

inline void BytesFromSigned(int32_t value, int bytes, uint8_t* at)
{
    const auto word = static_cast<uint32_t>(value);
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t>(word >> (8 * i));
}

}  // namespace velmora::host::audio
