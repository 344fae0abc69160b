#pragma once

// One LV2 plug-in instance for the benchmark, any maker's: audio ports get
// buffers, control ports values, atom ports empty sequences, and every
// plug-in is offered the same features (URID map, options with a fixed
// block length).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/urid/urid.h>

namespace velmora::bench {

class UridMap {
public:
    UridMap();
    LV2_URID_Map* Feature() { return &map_; }
    LV2_URID Map(const char* uri);

private:
    std::map<std::string, LV2_URID> ids_;
    LV2_URID_Map map_;
};

class Lv2Peer {
public:
    Lv2Peer(LilvWorld* world, const LilvPlugin* plugin, UridMap& map, double sampleRate, int32_t blockLength);
    Lv2Peer(const Lv2Peer&) = delete;
    Lv2Peer& operator=(const Lv2Peer&) = delete;
    ~Lv2Peer();

    bool Ok() const { return instance_ != nullptr; }
    // False when the plug-in has no such control port.
    bool Set(const std::string& symbol, float value);
    // The latency the plug-in reports, 0 when it has no latency port.
    int64_t Latency() const;
    // Mono: the first audio input and output; frames run in blocks of the
    // block length (the last one padded).
    void Process(const float* input, float* output, size_t frames);

private:
    void ResetAtomPorts();

    LilvWorld* world_;
    const LilvPlugin* plugin_;
    LilvInstance* instance_ = nullptr;
    int32_t blockLength_;
    std::vector<float> controls_;
    std::vector<float> audioIn_;
    std::vector<float> audioOut_;
    std::vector<std::vector<uint64_t>> atomBuffers_;  // 8-byte aligned
    std::vector<uint32_t> atomPorts_;
    std::vector<bool> atomIsInput_;
    uint32_t latencyPort_ = UINT32_MAX;
    LV2_URID sequenceType_;
    LV2_URID chunkType_;
    int32_t nominal_;
    std::vector<uint8_t> optionStore_;
    std::vector<LV2_Feature> featureStore_;
    std::vector<const LV2_Feature*> features_;
};

}  // namespace velmora::bench
