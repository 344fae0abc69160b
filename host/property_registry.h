#pragma once

// What the host keeps of each property the effect registers: the effect
// reuses its record memory for every call, so everything is copied.

#include <string>
#include <vector>

#include "shell/qv_types.h"

namespace velmora::host {

struct RegisteredListItem {
    std::string text;
    const int32_t* valueAddress;  // points into the effect, which outlives the registry's use
    int32_t value;                // the value at registration
};

struct RegisteredProperty {
    int32_t registerArg;  // opcode 27's a: 1, or 0 for the raw record
    std::string name;
    bool enabled;
    int32_t kind;
    int32_t valueSize;
    int32_t index;
    bool hasDescriptor;
    int32_t descriptorKind;
    int32_t descriptorSize;
    std::vector<uint8_t> descriptorBytes;  // copied by the descriptor's own kind
    std::vector<RegisteredListItem> items;
};

class PropertyRegistry {
public:
    void Add(int32_t registerArg, const PropertyRecord& record);
    // Opcode 30: the enabled state of the property with the record's index.
    void UpdateEnabled(const PropertyRecord& record);
    const std::vector<RegisteredProperty>& All() const { return properties_; }
    const RegisteredProperty* FindByIndex(int32_t index) const;
    void Clear() { properties_.clear(); }

private:
    std::vector<RegisteredProperty> properties_;
};

// A description of one property for people: "Master Gain [dB]  double #3 on [-12, 12]".
std::string DescribeProperty(const RegisteredProperty& property);

}  // namespace velmora::host
