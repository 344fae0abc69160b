/*
 * Saves and restores the effect's state through the host's store and retrieve callbacks. Both
 * directions first need a URID map to turn the key and type URIs into the host's numbers, then
 * pass the bytes to or from the adapter behind the instance handle.
 */
#include "lv2/state_interface.h"

#include <vector>

#include <lv2/atom/atom.h>

#include "lv2/effect_adapter.h"

namespace velmora::lv2 {

namespace {

// The URID map comes with the call's features or, failing that, with the
// instance's.
const LV2_URID_Map* MapFor(LV2_Handle instance, const LV2_Feature* const* features)
{
    const HostFeatures offered = ReadHostFeatures(features);
    // ReadHostFeatures accepts a null array, so a call without features simply falls through to
    // the instance's map.
    return offered.map != nullptr ? offered.map : AdapterOf(instance).Features().map;
}

LV2_State_Status Save(LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t,
                      const LV2_Feature* const* features)
{
    const LV2_URID_Map* map = MapFor(instance, features);
    if (map == nullptr)
        return LV2_STATE_ERR_NO_FEATURE;
    const std::vector<uint8_t> chunk = AdapterOf(instance).SaveChunk();
    // An empty chunk is reported as a failure, so no property without content is ever stored.
    if (chunk.empty())
        return LV2_STATE_ERR_UNKNOWN;
    // The flags tell the host that the bytes hold no pointers and may be moved to another machine.
    return store(handle, map->map(map->handle, kChunkKeyUri), chunk.data(), chunk.size(),
                 map->map(map->handle, LV2_ATOM__Chunk), LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Restore(LV2_Handle instance, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, uint32_t,
                         const LV2_Feature* const* features)
{
    const LV2_URID_Map* map = MapFor(instance, features);
    if (map == nullptr)
        return LV2_STATE_ERR_NO_FEATURE;
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const void* data = retrieve(handle, map->map(map->handle, kChunkKeyUri), &size, &type, &flags);
    if (data == nullptr)
        return LV2_STATE_ERR_NO_PROPERTY;
    // The type is checked before the bytes are interpreted; a value of another type under this key
    // is refused and the effect keeps its state.
    if (type != map->map(map->handle, LV2_ATOM__Chunk))
        return LV2_STATE_ERR_BAD_TYPE;
    return AdapterOf(instance).RestoreChunk(data, size) ? LV2_STATE_SUCCESS : LV2_STATE_ERR_UNKNOWN;
}

// Static storage, because the host uses the pointer after StateInterface has returned.
constexpr LV2_State_Interface kStateInterface = {Save, Restore};

}  // namespace

const LV2_State_Interface* StateInterface()
{
    return &kStateInterface;
}

}  // namespace velmora::lv2
