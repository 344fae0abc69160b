/*
 * Checks that the registry keeps its own copy of what a record points to, and that an update
 * reaches the property with the same index and leaves the others alone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/property_registry.h"

namespace velmora::host {
namespace {

TEST(PropertyRegistry, CopiesRecordDescriptorAndItemsSinceTheEffectReusesThem)
{
    int32_t values[2] = {0, 1};
    ListItem items[2] = {};
    std::strcpy(items[0].text, "FIR Equalizer");
    items[0].value = &values[0];
    std::strcpy(items[1].text, "BiQuad Equalizer");
    items[1].value = &values[1];
    ListDescriptor list{descriptor_kind::kList, 16, 2, items};
    PropertyRecord record{};
    std::strcpy(record.name, "Algorithm");
    record.enabled = 1;
    record.kind = property_kind::kInteger;
    record.valueSize = 4;
    record.index = 5;
    record.descriptor = &list;

    PropertyRegistry registry;
    registry.Add(1, record);
    // The effect overwrites its memory for the next property.
    std::memset(&record, 0, sizeof record);
    // Clearing the items and the descriptor as well as the record exposes a registry that copied
    // only the pointers.
    std::memset(items, 0, sizeof items);
    std::memset(&list, 0, sizeof list);

    ASSERT_EQ(registry.All().size(), 1u);
    const RegisteredProperty& kept = registry.All()[0];
    EXPECT_EQ(kept.name, "Algorithm");
    EXPECT_TRUE(kept.enabled);
    EXPECT_EQ(kept.index, 5);
    EXPECT_EQ(kept.descriptorKind, descriptor_kind::kList);
    ASSERT_EQ(kept.items.size(), 2u);
    EXPECT_EQ(kept.items[1].text, "BiQuad Equalizer");
    EXPECT_EQ(kept.items[1].value, 1);
    // The address still leads to the caller's values array, which is not cleared, while value
    // above holds the number read from it.
    EXPECT_EQ(kept.items[1].valueAddress, &values[1]);
}

TEST(PropertyRegistry, UpdateChangesTheEnabledStateOfTheIndexedProperty)
{
    PropertyRecord record{};
    std::strcpy(record.name, "FIR Resolution");
    record.enabled = 1;
    record.index = 9;
    PropertyRegistry registry;
    registry.Add(1, record);
    // Both properties share a name and differ only in index, so a lookup by name could not tell
    // them apart.
    record.index = 4;
    registry.Add(1, record);

    PropertyRecord update{};
    update.index = 9;
    update.enabled = 0;
    registry.UpdateEnabled(update);
    // The results are dereferenced unchecked, so both indexes must have been added above.
    EXPECT_FALSE(registry.FindByIndex(9)->enabled);
    EXPECT_TRUE(registry.FindByIndex(4)->enabled);
}

}  // namespace
}  // namespace velmora::host
