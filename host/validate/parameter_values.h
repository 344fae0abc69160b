#pragma once

// What the validator writes to each parameter index and what it expects to
// read back: valid values round-trip, everything else (out of range,
// boundary, non-finite) comes back inside the property's range.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "host/validate/validation_effect.h"

namespace velmora::host::validate {

enum class ValueKind { kInt, kDouble, kCurve, kPinFormat, kNone };

struct ParameterWrite {
    int32_t index = 0;
    ValueKind kind = ValueKind::kInt;
    int32_t intValue = 0;
    double doubleValue = 0.0;
    CurveDb curveDb{};
    int32_t pinFormatBits = 0;
    int32_t pinBlock = 0;
    bool valid = false;  // a value the property holds as given
};

// Every index 0..12 with its valid values, then its invalid ones.
std::vector<ParameterWrite> ValidWrites();
std::vector<ParameterWrite> InvalidWrites();
// A random write from either list, or a random curve or gain.
ParameterWrite RandomWrite(std::mt19937& random);

void Apply(ValidationEffect& effect, const ParameterWrite& write);
// Empty when what GetParameter gives after the write is right: a value
// inside the property's range, and with exact the value itself for a valid
// write (which holds only while no earlier write links the bands).
std::string ReadBackFault(const ValidationEffect& effect, const ParameterWrite& write, bool exact);
std::string Describe(const ParameterWrite& write);

}  // namespace velmora::host::validate
