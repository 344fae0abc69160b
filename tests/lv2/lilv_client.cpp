/*
 * Hosts an LV2 plug-in through lilv so that tests can drive it like a real host. Lv2World loads
 * one bundle and numbers URIs, and Lv2Run builds the feature list, creates the instance and keeps
 * one float per port, which the plug-in reads and writes in place. Process connects the audio
 * buffers, activates the plug-in on first use and runs it block by block; RunConnected repeats
 * runs on those same buffers. State travels either as a chunk in memory or through a state
 * directory. A world must outlive its runs, which use its lilv data and its URID maps.
 */
#include "tests/lv2/lilv_client.h"

#include <algorithm>
#include <cstring>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/state/state.h>

namespace velmora::testing {

namespace {

LV2_URID MapCallback(LV2_URID_Map_Handle handle, const char* uri)
{
    // The handle is the world's own address, stored in map_ by its constructor, so the cast must
    // name that same type.
    return static_cast<Lv2World*>(handle)->MapUri(uri);
}

const char* UnmapCallback(LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    return static_cast<const Lv2World*>(handle)->UnmapUrid(urid);
}

// Receives one value during a save. The bytes are copied because the plug-in's pointer is only
// good until the callback returns.
struct ChunkCapture {
    LV2_URID key;
    std::vector<uint8_t> bytes;
};

LV2_State_Status StoreChunk(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t, uint32_t)
{
    auto& capture = *static_cast<ChunkCapture*>(handle);
    if (key == capture.key) {
        const auto* first = static_cast<const uint8_t*>(value);
        capture.bytes.assign(first, first + size);
    }
    // Values under other keys are accepted and dropped, so a plug-in that stores more than the
    // chunk still saves without an error.
    return LV2_STATE_SUCCESS;
}

struct ChunkOffer {
    LV2_URID key;
    LV2_URID type;
    // Only borrowed: the vector must live until the restore call is over, since the plug-in is
    // given a pointer into it.
    const std::vector<uint8_t>* bytes;
};

const void* RetrieveChunk(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
{
    const auto& offer = *static_cast<const ChunkOffer*>(handle);
    // Null tells the plug-in that nothing is stored under this key.
    if (key != offer.key)
        return nullptr;
    *size = offer.bytes->size();
    *type = offer.type;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return offer.bytes->data();
}

const LV2_State_Interface* StateOf(LilvInstance* instance)
{
    return static_cast<const LV2_State_Interface*>(lilv_instance_get_extension_data(instance, LV2_STATE__interface));
}

// Must be the URI under which the plug-in stores its chunk. With another one SavedChunk returns
// nothing and RestoreChunk offers nothing.
constexpr char kChunkKey[] = "http://velmora.audio/lv2/koralin-6#chunk";
constexpr char kStateFile[] = "state.ttl";

}  // namespace

Lv2World::Lv2World(const std::string& bundleFolder) : world_(lilv_world_new())
{
    // Both entries hold this object's address and are handed to plug-ins, so the world must stay
    // where it was built.
    map_ = {this, MapCallback};
    unmap_ = {this, UnmapCallback};
    // The slash is needed because lilv expects a bundle's URI to end with one.
    LilvNode* bundle = lilv_new_file_uri(world_, nullptr, (bundleFolder + "/").c_str());
    lilv_world_load_bundle(world_, bundle);
    lilv_node_free(bundle);
}

Lv2World::~Lv2World()
{
    lilv_world_free(world_);
}

const LilvPlugin* Lv2World::Plugin(const std::string& uri) const
{
    LilvNode* node = lilv_new_uri(world_, uri.c_str());
    // The node serves only as the search key and is freed here. The plug-in belongs to the world
    // and must not be freed; an unknown URI gives null.
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), node);
    lilv_node_free(node);
    return plugin;
}

LV2_URID Lv2World::MapUri(const char* uri)
{
    auto found = ids_.find(uri);
    if (found != ids_.end())
        return found->second;
    uris_.emplace_back(uri);
    // The number is the list's size after the append, so the first URI gets 1. Zero stays unused
    // because LV2 reserves it as no valid URID. Mapping the same URI again returns its first
    // number.
    const auto id = static_cast<LV2_URID>(uris_.size());
    ids_[uri] = id;
    return id;
}

const char* Lv2World::UnmapUrid(LV2_URID urid) const
{
    // Reverses the numbering, with URID 1 at index 0. Zero and numbers not yet given out yield
    // null.
    return urid >= 1 && urid <= uris_.size() ? uris_[urid - 1].c_str() : nullptr;
}

Lv2Run::Lv2Run(Lv2World& world, const std::string& pluginUri, double sampleRate, const OfferedFeatures& offered)
    : world_(world),
      plugin_(world.Plugin(pluginUri)),
      maxBlock_(offered.maxBlock),
      nominalBlock_(offered.nominalBlock),
      fixedBlock_(offered.fixedBlock)
{
    if (plugin_ == nullptr)
        return;
    const uint32_t ports = lilv_plugin_get_num_ports(plugin_);
    // Audio ports get a slot too, though it stays unused, so that a port's index can be used
    // directly as the index here.
    controls_.assign(ports, 0.0f);
    std::vector<float> defaults(ports, 0.0f);
    lilv_plugin_get_port_ranges_float(plugin_, nullptr, nullptr, defaults.data());
    LilvNode* audio = lilv_new_uri(world_.Raw(), LV2_CORE__AudioPort);
    LilvNode* input = lilv_new_uri(world_.Raw(), LV2_CORE__InputPort);
    for (uint32_t i = 0; i < ports; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, i);
        const bool isInput = lilv_port_is_a(plugin_, port, input);
        // Audio ports are collected in index order, which becomes the channel order in Process.
        // The other ports, outputs included, start at the plug-in's default.
        if (lilv_port_is_a(plugin_, port, audio))
            (isInput ? audioIn_ : audioOut_).push_back(i);
        else
            controls_[i] = defaults[i];
    }
    lilv_node_free(audio);
    lilv_node_free(input);
    // Counted from the inputs alone. Process connects as many outputs, so the plug-in needs at
    // least that many.
    channels_ = static_cast<int32_t>(audioIn_.size());

    if (offered.urid) {
        featureStore_.push_back({LV2_URID__map, world_.Map()});
        featureStore_.push_back({LV2_URID__unmap, world_.Unmap()});
        // Options sit inside the URID branch because their keys and types are URIDs: a run without
        // that feature gets no options either.
        if (offered.options) {
            const LV2_URID intType = world_.MapUri(LV2_ATOM__Int);
            // The option points at the member, not at a copy, so the value stays readable as long
            // as this object lives.
            options_.push_back({LV2_OPTIONS_INSTANCE, 0, world_.MapUri(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
                                intType, &maxBlock_});
            if (nominalBlock_ > 0)
                options_.push_back({LV2_OPTIONS_INSTANCE, 0, world_.MapUri(LV2_BUF_SIZE__nominalBlockLength),
                                    sizeof(int32_t), intType, &nominalBlock_});
            // An entry of zeros ends the list. It has to be added before data() is taken below,
            // since growth can move the array.
            options_.push_back({LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr});
            featureStore_.push_back({LV2_OPTIONS__options, options_.data()});
            featureStore_.push_back({LV2_BUF_SIZE__boundedBlockLength, nullptr});
        }
    }
    if (offered.fixedBlock)
        featureStore_.push_back({LV2_BUF_SIZE__fixedBlockLength, nullptr});
    // Pointers are collected only once the store is complete, because another push_back could move
    // its elements. LV2 expects the list to end with a null pointer.
    for (const LV2_Feature& feature : featureStore_)
        features_.push_back(&feature);
    features_.push_back(nullptr);

    instance_ = lilv_plugin_instantiate(plugin_, sampleRate, features_.data());
    if (instance_ == nullptr)
        return;
    // The plug-in keeps these addresses, so controls_ must not be resized from here on. Audio
    // ports are left for Process, which knows the buffer lengths.
    for (uint32_t i = 0; i < ports; ++i)
        if (std::find(audioIn_.begin(), audioIn_.end(), i) == audioIn_.end() &&
            std::find(audioOut_.begin(), audioOut_.end(), i) == audioOut_.end())
            lilv_instance_connect_port(instance_, i, &controls_[i]);
}

Lv2Run::~Lv2Run()
{
    if (instance_ == nullptr)
        return;
    // A plug-in has to be deactivated before it is freed, but only if Process has activated it.
    if (active_)
        lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
}

uint32_t Lv2Run::PortIndex(const std::string& symbol) const
{
    LilvNode* node = lilv_new_string(world_.Raw(), symbol.c_str());
    const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin_, node);
    lilv_node_free(node);
    // The largest index fails the range test in each caller: Set then does nothing, Get returns -1
    // and PortValue returns null.
    return port != nullptr ? lilv_port_get_index(plugin_, port) : UINT32_MAX;
}

void Lv2Run::Set(const std::string& symbol, float value)
{
    const uint32_t index = PortIndex(symbol);
    if (index < controls_.size())
        controls_[index] = value;
}

float Lv2Run::Get(const std::string& symbol) const
{
    const uint32_t index = PortIndex(symbol);
    return index < controls_.size() ? controls_[index] : -1.0f;
}

void Lv2Run::SetCurve(int32_t channel, const std::vector<float>& gainsDb)
{
    for (size_t b = 0; b < gainsDb.size(); ++b) {
        char symbol[48];
        // A single channel has names such as band01, and the channel argument is ignored. With
        // more, channel 0 and the first band give ch1_band01, both counted from 1.
        if (channels_ == 1)
            std::snprintf(symbol, sizeof symbol, "band%02d", static_cast<int>(b + 1));
        else
            std::snprintf(symbol, sizeof symbol, "ch%d_band%02d", channel + 1, static_cast<int>(b + 1));
        Set(symbol, gainsDb[b]);
    }
}

Planar Lv2Run::Process(const Planar& input, const std::vector<uint32_t>& blockLengths)
{
    // Activated once and kept active, so a later call continues from the plug-in's present state
    // instead of starting over.
    if (!active_) {
        lilv_instance_activate(instance_);
        active_ = true;
    }
    const size_t frames = input.empty() ? 0 : input[0].size();
    // The list must not be empty and needs a length above zero, or the loop below would make no
    // progress.
    const uint32_t longest = *std::max_element(blockLengths.begin(), blockLengths.end());
    // Members rather than locals, because the ports stay connected to them after this call and
    // RunConnected uses them again.
    inBuffers_.assign(static_cast<size_t>(channels_), std::vector<float>(longest));
    outBuffers_.assign(static_cast<size_t>(channels_), std::vector<float>(longest));
    Planar& in = inBuffers_;
    Planar& out = outBuffers_;
    Planar result(static_cast<size_t>(channels_), std::vector<float>(frames));
    for (size_t c = 0; c < static_cast<size_t>(channels_); ++c) {
        lilv_instance_connect_port(instance_, audioIn_[c], in[c].data());
        lilv_instance_connect_port(instance_, audioOut_[c], out[c].data());
    }
    size_t done = 0;
    for (size_t block = 0; done < frames; ++block) {
        // The lengths repeat in turn: {64, 100} over 250 frames gives 64, 100, 64 and a last block
        // with 22 frames left. That one runs 22 frames, or the full 100 if a fixed length was
        // promised.
        const size_t length = blockLengths[block % blockLengths.size()];
        const size_t count = std::min<size_t>(length, frames - done);
        for (size_t c = 0; c < static_cast<size_t>(channels_); ++c) {
            std::fill(in[c].begin(), in[c].end(), 0.0f);
            std::copy_n(input[c].begin() + static_cast<std::ptrdiff_t>(done), count, in[c].begin());
        }
        // A host that promised a fixed length pads the last block with silence.
        lilv_instance_run(instance_, static_cast<uint32_t>(fixedBlock_ ? length : count));
        // Only count frames are kept, so whatever the plug-in puts out for the padding is dropped.
        for (size_t c = 0; c < static_cast<size_t>(channels_); ++c)
            std::copy_n(out[c].begin(), count, result[c].begin() + static_cast<std::ptrdiff_t>(done));
        done += count;
    }
    return result;
}

void Lv2Run::RunConnected(uint32_t frames, int times)
{
    // Does nothing before the first Process, or when asked for more frames than its longest block,
    // since the connected buffers are only that long.
    if (inBuffers_.empty() || frames > inBuffers_[0].size())
        return;
    for (int i = 0; i < times; ++i)
        lilv_instance_run(instance_, frames);
}

float Lv2Run::Latency()
{
    // A run of zero frames lets the plug-in refresh its control outputs without any audio; the
    // value is then in the port's slot.
    lilv_instance_run(instance_, 0);
    return Get("latency");
}

std::vector<uint8_t> Lv2Run::SavedChunk()
{
    ChunkCapture capture{world_.MapUri(kChunkKey), {}};
    const LV2_State_Interface* state = StateOf(instance_);
    if (state == nullptr)
        return {};
    // StoreChunk is called within this call, so the capture is filled on return. It stays empty if
    // the plug-in stored nothing under the key.
    state->save(lilv_instance_get_handle(instance_), StoreChunk, &capture, LV2_STATE_IS_POD, features_.data());
    return capture.bytes;
}

bool Lv2Run::RestoreChunk(const std::vector<uint8_t>& bytes)
{
    const ChunkOffer offer{world_.MapUri(kChunkKey), world_.MapUri(LV2_ATOM__Chunk), &bytes};
    const LV2_State_Interface* state = StateOf(instance_);
    // The cast only satisfies the handle's type, as RetrieveChunk reads the offer as const. A
    // plug-in without the state extension counts as a failure.
    return state != nullptr &&
           state->restore(lilv_instance_get_handle(instance_), RetrieveChunk, const_cast<ChunkOffer*>(&offer), 0,
                          features_.data()) == LV2_STATE_SUCCESS;
}

const void* Lv2Run::PortValue(const char* symbol, void* self, uint32_t* size, uint32_t* type)
{
    auto& run = *static_cast<Lv2Run*>(self);
    const uint32_t index = run.PortIndex(symbol);
    if (index >= run.controls_.size())
        return nullptr;
    *size = sizeof(float);
    *type = run.world_.MapUri(LV2_ATOM__Float);
    // Points at the live slot rather than a copy; lilv calls this for port values while it builds
    // the state.
    return &run.controls_[index];
}

void Lv2Run::SetPortValue(const char* symbol, void* self, const void* value, uint32_t size, uint32_t type)
{
    auto& run = *static_cast<Lv2Run*>(self);
    // Values of another type or size are ignored and leave the port as it was. The bytes are then
    // copied, because the pointer need not be aligned for a float.
    if (type != run.world_.MapUri(LV2_ATOM__Float) || size != sizeof(float))
        return;
    float number = 0.0f;
    std::memcpy(&number, value, sizeof number);
    run.Set(symbol, number);
}

bool Lv2Run::SaveStateDirectory(const std::string& folder)
{
    LilvState* state =
        lilv_state_new_from_instance(plugin_, instance_, world_.Map(), nullptr, nullptr, nullptr, folder.c_str(),
                                     PortValue, this, LV2_STATE_IS_POD, features_.data());
    if (state == nullptr)
        return false;
    // The save reports success as 0. The state object is freed before that result is returned, so
    // it is released on both outcomes.
    const int failed =
        lilv_state_save(world_.Raw(), world_.Map(), world_.Unmap(), state, nullptr, folder.c_str(), kStateFile);
    lilv_state_free(state);
    return failed == 0;
}

bool Lv2Run::RestoreStateDirectory(const std::string& folder)
{
    LilvState* state =
        lilv_state_new_from_file(world_.Raw(), world_.Map(), nullptr, (folder + "/" + kStateFile).c_str());
    if (state == nullptr)
        return false;
    // Port values come back through SetPortValue into the slots the plug-in is connected to, and
    // so take effect at its next run. This call returns no status: true means that the state file
    // could be loaded.
    lilv_state_restore(state, instance_, SetPortValue, this, 0, features_.data());
    lilv_state_free(state);
    return true;
}

}  // namespace velmora::testing
