/*
 * Hosts one LV2 plug-in through lilv so that a benchmark can push mono audio through it. The
 * constructor builds the feature list, instantiates the plug-in, connects its ports to buffers
 * owned by the object and activates it. After that, values are exchanged through this shared
 * memory: Set writes a control slot, the next Process call runs the plug-in on it, and Latency
 * reads a slot the plug-in has written. The plug-in keeps raw pointers to these buffers, so they
 * must not be reallocated while the instance lives.
 */
#include "bench/lv2/lv2_peer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

namespace velmora::bench {

namespace {

// Capacity of each atom port's buffer, header included.
constexpr size_t kAtomBufferBytes = 65536;

// C entry point for the plug-in: the handle is the UridMap that was stored in the feature, so the
// call ends up in its Map method.
LV2_URID MapCallback(LV2_URID_Map_Handle handle, const char* uri)
{
    return static_cast<UridMap*>(handle)->Map(uri);
}

}  // namespace

// The handle is this object's own address, so the map has to stay in place for as long as a
// plug-in may call it.
UridMap::UridMap() : map_{this, MapCallback} {}

LV2_URID UridMap::Map(const char* uri)
{
    auto found = ids_.find(uri);
    if (found != ids_.end())
        return found->second;
    // Ids count up from 1, because LV2 reserves 0 for a URI that could not be mapped. Entries are
    // never removed, so size plus one is always unused.
    const auto id = static_cast<LV2_URID>(ids_.size() + 1);
    ids_[uri] = id;
    return id;
}

Lv2Peer::Lv2Peer(LilvWorld* world, const LilvPlugin* plugin, UridMap& map, double sampleRate, int32_t blockLength)
    : world_(world),
      plugin_(plugin),
      blockLength_(blockLength),
      sequenceType_(map.Map(LV2_ATOM__Sequence)),
      chunkType_(map.Map(LV2_ATOM__Chunk)),
      nominal_(blockLength)
{
    static LV2_Feature bounded{LV2_BUF_SIZE__boundedBlockLength, nullptr};
    static LV2_Feature fixed{LV2_BUF_SIZE__fixedBlockLength, nullptr};
    const LV2_URID intType = map.Map(LV2_ATOM__Int);
    // Minimum, maximum and nominal length are all the same, which tells the plug-in that every run
    // has exactly this many frames. The values point at members of this object, and the zeroed
    // last entry ends the list.
    const LV2_Options_Option options[] = {
        {LV2_OPTIONS_INSTANCE, 0, map.Map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), intType, &blockLength_},
        {LV2_OPTIONS_INSTANCE, 0, map.Map(LV2_BUF_SIZE__minBlockLength), sizeof(int32_t), intType, &blockLength_},
        {LV2_OPTIONS_INSTANCE, 0, map.Map(LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t), intType, &nominal_},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
    };
    // The array above is gone when the constructor returns, so the plug-in is given a copy that
    // lives as long as the object.
    optionStore_.assign(reinterpret_cast<const uint8_t*>(options),
                        reinterpret_cast<const uint8_t*>(options) + sizeof options);
    featureStore_ = {{LV2_URID__map, map.Feature()}, {LV2_OPTIONS__options, optionStore_.data()}, bounded, fixed};
    for (const LV2_Feature& feature : featureStore_)
        features_.push_back(&feature);
    // LV2 expects a null pointer at the end of the feature array. The other pointers refer to
    // elements of featureStore_, which must not grow after this.
    features_.push_back(nullptr);

    const uint32_t ports = lilv_plugin_get_num_ports(plugin_);
    // Sized once for all ports and indexed by port number, since the plug-in is given the
    // addresses of single elements below.
    controls_.assign(ports, 0.0f);
    std::vector<float> defaults(ports, 0.0f);
    lilv_plugin_get_port_ranges_float(plugin_, nullptr, nullptr, defaults.data());
    audioIn_.assign(static_cast<size_t>(blockLength), 0.0f);
    audioOut_.assign(static_cast<size_t>(blockLength), 0.0f);
    instance_ = lilv_plugin_instantiate(plugin_, sampleRate, features_.data());
    // Without an instance no port is connected; Ok() then returns false and the destructor has
    // nothing to release.
    if (instance_ == nullptr)
        return;

    LilvNode* audio = lilv_new_uri(world_, LV2_CORE__AudioPort);
    LilvNode* control = lilv_new_uri(world_, LV2_CORE__ControlPort);
    LilvNode* atom = lilv_new_uri(world_, LV2_ATOM__AtomPort);
    LilvNode* input = lilv_new_uri(world_, LV2_CORE__InputPort);
    bool firstIn = true;
    bool firstOut = true;
    for (uint32_t i = 0; i < ports; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, i);
        const bool isInput = lilv_port_is_a(plugin_, port, input);
        if (lilv_port_is_a(plugin_, port, audio)) {
            // Only the first input and output carry the signal; any other
            // audio port shares a scratch buffer.
            float* buffer = isInput ? (firstIn ? audioIn_.data() : audioOut_.data()) : audioOut_.data();
            lilv_instance_connect_port(instance_, i, buffer);
            (isInput ? firstIn : firstOut) = false;
        } else if (lilv_port_is_a(plugin_, port, control)) {
            // lilv reports NaN for a port that states no default; such a port starts at 0.
            controls_[i] = std::isnan(defaults[i]) ? 0.0f : defaults[i];
            lilv_instance_connect_port(instance_, i, &controls_[i]);
        } else if (lilv_port_is_a(plugin_, port, atom)) {
            // 8192 words of 8 bytes. When the outer vector grows, the inner ones are moved and
            // keep their storage, so addresses already connected remain valid.
            atomBuffers_.emplace_back(kAtomBufferBytes / sizeof(uint64_t), 0);
            atomPorts_.push_back(i);
            atomIsInput_.push_back(isInput);
            lilv_instance_connect_port(instance_, i, atomBuffers_.back().data());
        } else {
            lilv_instance_connect_port(instance_, i, nullptr);
        }
    }
    lilv_node_free(audio);
    lilv_node_free(control);
    lilv_node_free(atom);
    lilv_node_free(input);
    if (lilv_plugin_has_latency(plugin_))
        latencyPort_ = lilv_plugin_get_latency_port_index(plugin_);
    ResetAtomPorts();
    lilv_instance_activate(instance_);
}

Lv2Peer::~Lv2Peer()
{
    if (instance_ == nullptr)
        return;
    lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
}

bool Lv2Peer::Set(const std::string& symbol, float value)
{
    LilvNode* node = lilv_new_string(world_, symbol.c_str());
    const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin_, node);
    lilv_node_free(node);
    if (port == nullptr)
        return false;
    // Only the connected slot changes; the plug-in sees the new value at its next run.
    controls_[lilv_port_get_index(plugin_, port)] = value;
    return true;
}

int64_t Lv2Peer::Latency() const
{
    // The plug-in writes this port while it runs, so the value means something only after a
    // Process call. Without a latency port the index stays at UINT32_MAX, which fails the range
    // test and gives 0.
    return latencyPort_ < controls_.size() ? static_cast<int64_t>(controls_[latencyPort_]) : 0;
}

// An input sequence is empty before every run; an output one offers its
// whole capacity, as hosts do.
void Lv2Peer::ResetAtomPorts()
{
    for (size_t i = 0; i < atomBuffers_.size(); ++i) {
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(atomBuffers_[i].data());
        if (atomIsInput_[i]) {
            sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
            sequence->atom.type = sequenceType_;
            sequence->body.unit = 0;
            sequence->body.pad = 0;
        } else {
            // An atom's size leaves out its own 8-byte header, so 65528 is offered. The plug-in
            // may overwrite this field with what it wrote, so it has to be set again before each
            // run.
            sequence->atom.size = static_cast<uint32_t>(kAtomBufferBytes - sizeof(LV2_Atom));
            sequence->atom.type = chunkType_;
        }
    }
}

// Filter state carries on from one call to the next. With blocks of 4096, 10000 frames take three
// runs: the last holds 1808 frames and 2288 zeros, and only the 1808 are copied out.
void Lv2Peer::Process(const float* input, float* output, size_t frames)
{
    const auto block = static_cast<size_t>(blockLength_);
    for (size_t first = 0; first < frames; first += block) {
        const size_t count = std::min(block, frames - first);
        std::copy_n(input + first, count, audioIn_.begin());
        std::fill(audioIn_.begin() + static_cast<std::ptrdiff_t>(count), audioIn_.end(), 0.0f);
        ResetAtomPorts();
        // Always the full block, even for a short remainder, because the options promised a fixed
        // length.
        lilv_instance_run(instance_, static_cast<uint32_t>(block));
        std::copy_n(audioOut_.begin(), count, output + first);
    }
}

}  // namespace velmora::bench
