/*
 * Keeps the host's own copy of the properties passed to it and turns such a copy into a line for
 * people. Add copies the record's texts, its descriptor bytes and, for a list, its items, so that
 * the effect may overwrite the record afterwards. Later lookups and updates use the property index
 * as the key. The copied bytes of a list still hold an address in the effect, which is why its
 * items are stored apart.
 */
#include "host/property_registry.h"

#include <cstdio>
#include <cstring>

namespace velmora::host {

namespace {

// Stops at the first zero or at the field's end, so a text that fills its field without a
// terminator is read in full and no further.
std::string TextField(const char* text, size_t capacity)
{
    return std::string(text, strnlen(text, capacity));
}

// The known kinds ignore the size word, so the copy is large enough for DescribeProperty to read
// the matching structure back from it. For an unknown kind a declared 64 gives 64 bytes, while
// 5000 or -1 gives 8, the kind and size words alone.
size_t DescriptorBytes(int32_t kind, int32_t declaredSize)
{
    switch (kind) {
    case descriptor_kind::kRange: return sizeof(RangeDescriptor);
    case descriptor_kind::kList: return sizeof(ListDescriptor);
    case descriptor_kind::kButton: return sizeof(ButtonDescriptor);
    case descriptor_kind::kSwitch: return sizeof(SwitchDescriptor);
    case descriptor_kind::kCurve: return sizeof(CurveDescriptor);
    default:
        // Unknown descriptors: their own size word, within reason.
        return declaredSize >= 8 && declaredSize <= 4096 ? static_cast<size_t>(declaredSize) : 8;
    }
}

}  // namespace

void PropertyRegistry::Add(int32_t registerArg, const PropertyRecord& record)
{
    RegisteredProperty property{};
    property.registerArg = registerArg;
    property.name = TextField(record.name, sizeof record.name);
    property.enabled = record.enabled != 0;
    property.kind = record.kind;
    property.valueSize = record.valueSize;
    property.index = record.index;
    property.hasDescriptor = record.descriptor != nullptr;
    if (property.hasDescriptor) {
        const auto* words = static_cast<const int32_t*>(record.descriptor);
        property.descriptorKind = words[0];
        property.descriptorSize = words[1];
        const size_t bytes = DescriptorBytes(words[0], words[1]);
        const auto* first = static_cast<const uint8_t*>(record.descriptor);
        property.descriptorBytes.assign(first, first + bytes);
        if (property.descriptorKind == descriptor_kind::kList) {
            const auto* list = static_cast<const ListDescriptor*>(record.descriptor);
            // A null item array or a count of zero or less leaves the list empty; an item without
            // a value address is recorded as 0.
            for (int32_t i = 0; i < list->itemCount && list->items != nullptr; ++i) {
                const ListItem& item = list->items[i];
                property.items.push_back({TextField(item.text, sizeof item.text), item.value,
                                          item.value != nullptr ? *item.value : 0});
            }
        }
    }
    properties_.push_back(std::move(property));
}

void PropertyRegistry::UpdateEnabled(const PropertyRecord& record)
{
    // No early exit: when several properties share the index, each is updated, while FindByIndex
    // returns only the first. An unknown index changes nothing.
    for (RegisteredProperty& property : properties_)
        if (property.index == record.index)
            property.enabled = record.enabled != 0;
}

// The pointer goes into the vector, so the next Add or Clear may leave it dangling.
const RegisteredProperty* PropertyRegistry::FindByIndex(int32_t index) const
{
    for (const RegisteredProperty& property : properties_)
        if (property.index == index)
            return &property;
    return nullptr;
}

std::string DescribeProperty(const RegisteredProperty& property)
{
    const char* kindName = "?";
    switch (property.kind) {
    case property_kind::kInteger: kindName = "integer"; break;
    case property_kind::kDouble: kindName = "double"; break;
    case property_kind::kControl: kindName = "control"; break;
    case property_kind::kRaw: kindName = "record"; break;
    case property_kind::kCurve: kindName = "curve"; break;
    default: break;
    }
    char line[512];
    // snprintf cuts the line at 511 characters, so a long name cannot overrun it; shorter names
    // are padded to 26 columns, quotes included.
    std::snprintf(line, sizeof line, "%-26s %-8s index %2d  %-8s", ("\"" + property.name + "\"").c_str(), kindName,
                  property.index, property.enabled ? "enabled" : "disabled");
    std::string text = line;
    if (!property.hasDescriptor)
        return text;
    const uint8_t* bytes = property.descriptorBytes.data();
    switch (property.descriptorKind) {
    case descriptor_kind::kRange: {
        RangeDescriptor range;
        std::memcpy(&range, bytes, sizeof range);
        std::snprintf(line, sizeof line, "  range %g .. %g", range.minimum, range.maximum);
        text += line;
        break;
    }
    case descriptor_kind::kSwitch: {
        SwitchDescriptor sw;
        std::memcpy(&sw, bytes, sizeof sw);
        text += "  switch " + TextField(sw.onLabel, sizeof sw.onLabel) + "/" + TextField(sw.offLabel, sizeof sw.offLabel);
        break;
    }
    case descriptor_kind::kButton: {
        ButtonDescriptor button;
        std::memcpy(&button, bytes, sizeof button);
        text += "  button " + TextField(button.label, sizeof button.label);
        break;
    }
    case descriptor_kind::kCurve: text += "  curve"; break;
    case descriptor_kind::kList: {
        text += "  list";
        for (const RegisteredListItem& item : property.items)
            text += " \"" + item.text + "\"=" + std::to_string(item.value);
        break;
    }
    default: text += "  descriptor kind " + std::to_string(property.descriptorKind); break;
    }
    return text;
}

}  // namespace velmora::host
