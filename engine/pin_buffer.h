#pragma once

#include <cstdint>

namespace velmora {

// One pin's samples for one block, owned by the host.
struct PinBuffer {
    void* data;  // null when the pin carries no data in this block
    int32_t format;
    int32_t reserved;
    int32_t count;
};

// Sample-format bits, tested in this order; the first match wins. A word with
// none of them is neither read nor written.
namespace format {
inline constexpr int32_t kFloat64 = 0x02;
inline constexpr int32_t kInt32 = 0x04;
inline constexpr int32_t kInt16 = 0x08;
inline constexpr int32_t kInt8 = 0x10;
inline constexpr int32_t kFloat32 = 0x20;
inline constexpr int32_t kFloat64Alt = 0x40;
}  // namespace format

}  // namespace velmora
