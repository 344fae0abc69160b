#pragma once

// The records and opcodes the host and the effect exchange. Every layout here
// is the 32-bit host's; the static_asserts pin it on that build. Natively the
// same fields keep their order with pointer-wide pointers.

#include <cstddef>
#include <cstdint>

#include "engine/pin_buffer.h"

#if defined(_WIN32) && !defined(_WIN64)
#define VELMORA_ABI32 1
#else
#define VELMORA_ABI32 0
#endif

namespace velmora {

class QVEffect;

// a and b carry pointers for some opcodes: int32 on the shipped target,
// pointer-wide natively.
using HostCallback = int32_t (*)(QVEffect* effect, int32_t opcode, intptr_t a, intptr_t b);

// An opaque native window handle (HWND on Windows).
using NativeWindow = void*;

namespace opcode {
inline constexpr int32_t kRelay2 = 2;
inline constexpr int32_t kRelay3 = 3;
inline constexpr int32_t kSetInputPinFormat = 6;
inline constexpr int32_t kSetOutputPinFormat = 7;
inline constexpr int32_t kGetPinFormat = 8;
inline constexpr int32_t kGetStreamValue = 11;
inline constexpr int32_t kWriteChunk = 13;
inline constexpr int32_t kReadChunk = 14;
inline constexpr int32_t kGetSampleType = 17;
inline constexpr int32_t kAddProperty = 27;
inline constexpr int32_t kParameterChanged = 29;
inline constexpr int32_t kUpdateProperty = 30;
inline constexpr int32_t kModalDialog = 128;
inline constexpr int32_t kRequest129 = 129;
inline constexpr int32_t kRequest130 = 130;
inline constexpr int32_t kEnterExclusive = 131;
inline constexpr int32_t kLeaveExclusive = 132;
}  // namespace opcode

// The parameter indices of SetParameter, GetParameter and opcode 29.
namespace parameter {
inline constexpr int32_t kBypass = 0;
inline constexpr int32_t kMute = 1;
inline constexpr int32_t kLinkBands = 2;
inline constexpr int32_t kMasterGain = 3;
inline constexpr int32_t kCurrentChannel = 4;
inline constexpr int32_t kAlgorithm = 5;
inline constexpr int32_t kPreset = 6;
inline constexpr int32_t kCurve = 7;
inline constexpr int32_t kFlatten = 8;
inline constexpr int32_t kFirResolution = 9;
inline constexpr int32_t kPinType = 10;
inline constexpr int32_t kViewBars = 11;
inline constexpr int32_t kFftFloor = 12;
}  // namespace parameter

// The words of QVZENTDefProps' props array that the effect fills; props[2]
// keeps what the host put there. The values of words 3 and 4 are the host's
// to interpret: the effect gives them as the host expects them.
namespace def_props {
inline constexpr int kInputPins = 0;
inline constexpr int kOutputPins = 1;
inline constexpr int kWord3 = 3;
inline constexpr int kWord4 = 4;
inline constexpr int32_t kWord3Value = 7;
inline constexpr int32_t kWord4Value = 1;
}  // namespace def_props

// Selectors of opcode 11.
inline constexpr int32_t kSelectPinValue = 0;
inline constexpr int32_t kSelectSampleRate = 1;
// Answer of opcode 17 when samples are 32-bit integers.
inline constexpr int32_t kSampleTypeInt32 = 2;


// 60 bytes owned by the host; the effect reads only the format word and the
// block length, and otherwise copies the record whole.
struct PinFormat {
    static constexpr size_t kSize = 60;
    static constexpr size_t kFormatOffset = 4;
    static constexpr size_t kBlockLengthOffset = 12;
    uint8_t bytes[kSize];

    int32_t Format() const;
    int32_t BlockLength() const;
    void SetFormat(int32_t format);
    void SetBlockLength(int32_t length);
};

// Property records of opcodes 27 and 30.
inline constexpr size_t kPropertyTextSize = 280;

struct PropertyRecord {
    char name[kPropertyTextSize];
    uint8_t enabled;
    int32_t kind;
    int32_t valueSize;
    int32_t index;
    void* descriptor;
};

namespace property_kind {
inline constexpr int32_t kInteger = 4;
inline constexpr int32_t kDouble = 7;
inline constexpr int32_t kControl = 9;
inline constexpr int32_t kRaw = 10;
inline constexpr int32_t kCurve = 14;
}  // namespace property_kind

namespace descriptor_kind {
inline constexpr int32_t kRange = 1;
inline constexpr int32_t kList = 2;
inline constexpr int32_t kButton = 3;
inline constexpr int32_t kSwitch = 4;
inline constexpr int32_t kCurve = 6;
}  // namespace descriptor_kind

struct SwitchDescriptor {
    int32_t kind;
    int32_t size;
    char onLabel[kPropertyTextSize];
    char offLabel[kPropertyTextSize];
    int32_t zero;
};

struct RangeDescriptor {
    int32_t kind;
    int32_t size;
    uint8_t one;
    int32_t zero;
    double maximum;
    double minimum;
};

struct ListDescriptor {
    int32_t kind;
    int32_t size;
    int32_t itemCount;
    struct ListItem* items;
};

// 288 bytes each in a contiguous array; the last four are never set.
struct alignas(8) ListItem {
    char text[kPropertyTextSize];
    const int32_t* value;
};

struct ButtonDescriptor {
    int32_t kind;
    int32_t size;
    char label[kPropertyTextSize];
    int32_t eighty;
    int32_t zero;
};

struct CurveDescriptor {
    int32_t kind;
    int32_t size;
    int32_t one;
    int32_t zero;
    char text[16];
    int32_t zero2;
    int32_t twenty;
};

#if VELMORA_ABI32
static_assert(sizeof(PinBuffer) == 16);
static_assert(offsetof(PinBuffer, format) == 4);
static_assert(offsetof(PinBuffer, reserved) == 8);
static_assert(offsetof(PinBuffer, count) == 12);
static_assert(sizeof(PropertyRecord) == 300);
static_assert(offsetof(PropertyRecord, enabled) == 280);
static_assert(offsetof(PropertyRecord, kind) == 284);
static_assert(offsetof(PropertyRecord, valueSize) == 288);
static_assert(offsetof(PropertyRecord, index) == 292);
static_assert(offsetof(PropertyRecord, descriptor) == 296);
static_assert(sizeof(SwitchDescriptor) == 572);
static_assert(offsetof(SwitchDescriptor, offLabel) == 288);
static_assert(offsetof(SwitchDescriptor, zero) == 568);
static_assert(sizeof(RangeDescriptor) == 32);
static_assert(offsetof(RangeDescriptor, one) == 8);
static_assert(offsetof(RangeDescriptor, zero) == 12);
static_assert(offsetof(RangeDescriptor, maximum) == 16);
static_assert(offsetof(RangeDescriptor, minimum) == 24);
static_assert(sizeof(ListDescriptor) == 16);
static_assert(offsetof(ListDescriptor, items) == 12);
static_assert(sizeof(ListItem) == 288);
static_assert(offsetof(ListItem, value) == 280);
static_assert(sizeof(ButtonDescriptor) == 296);
static_assert(offsetof(ButtonDescriptor, eighty) == 288);
static_assert(sizeof(CurveDescriptor) == 40);
static_assert(offsetof(CurveDescriptor, text) == 16);
static_assert(offsetof(CurveDescriptor, twenty) == 36);
#endif
static_assert(sizeof(PinFormat) == 60);

}  // namespace velmora
