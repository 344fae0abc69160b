#pragma once

// A small LV2 host over lilv for the tests: loads one bundle, makes an
// instance of a variant with the features a test chooses, sets control
// ports by symbol, runs planar float audio in blocks of chosen lengths, and
// saves and restores state through lilv and through the plug-in's own state
// interface.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

namespace velmora::testing {

using Planar = std::vector<std::vector<float>>;

// What the client offers at instantiation. Without the map no option
// reaches the plug-in either.
struct OfferedFeatures {
    bool urid = true;
    bool options = true;
    int32_t maxBlock = 4096;
    int32_t nominalBlock = 0;  // 0: not announced
    bool fixedBlock = false;
};

class Lv2World {
public:
    // The bundle folder (ending in velmora.lv2).
    explicit Lv2World(const std::string& bundleFolder);
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;
    ~Lv2World();

    const LilvPlugin* Plugin(const std::string& uri) const;
    LilvWorld* Raw() const { return world_; }
    LV2_URID_Map* Map() { return &map_; }
    LV2_URID_Unmap* Unmap() { return &unmap_; }
    LV2_URID MapUri(const char* uri);
    const char* UnmapUrid(LV2_URID urid) const;

private:
    LilvWorld* world_;
    std::map<std::string, LV2_URID> ids_;
    std::vector<std::string> uris_;
    LV2_URID_Map map_;
    LV2_URID_Unmap unmap_;
};

class Lv2Run {
public:
    Lv2Run(Lv2World& world, const std::string& pluginUri, double sampleRate, const OfferedFeatures& offered = {});
    Lv2Run(const Lv2Run&) = delete;
    Lv2Run& operator=(const Lv2Run&) = delete;
    ~Lv2Run();

    bool Ok() const { return instance_ != nullptr; }
    int32_t Channels() const { return channels_; }
    void Set(const std::string& symbol, float value);
    float Get(const std::string& symbol) const;
    // The band gains of one channel (0-based), 30 values.
    void SetCurve(int32_t channel, const std::vector<float>& gainsDb);

    // Activates on the first call. blockLengths repeat until the input ends;
    // with a fixed block length the last block is padded to its length.
    Planar Process(const Planar& input, const std::vector<uint32_t>& blockLengths);
    // More runs of frames each over the buffers the last Process left
    // connected (at most its longest block), touching nothing else.
    void RunConnected(uint32_t frames, int times);
    // A run of no frames: the controls are taken and the latency reported.
    float Latency();

    // The state interface directly: the chunk the plug-in stores, and a
    // restore of any bytes (true when the plug-in accepts them).
    std::vector<uint8_t> SavedChunk();
    bool RestoreChunk(const std::vector<uint8_t>& bytes);
    // Through lilv: a state directory as hosts write one, and a restore of
    // one (ports and the plug-in's state).
    bool SaveStateDirectory(const std::string& folder);
    bool RestoreStateDirectory(const std::string& folder);

private:
    uint32_t PortIndex(const std::string& symbol) const;
    static const void* PortValue(const char* symbol, void* self, uint32_t* size, uint32_t* type);
    static void SetPortValue(const char* symbol, void* self, const void* value, uint32_t size, uint32_t type);

    Lv2World& world_;
    const LilvPlugin* plugin_ = nullptr;
    LilvInstance* instance_ = nullptr;
    bool active_ = false;
    int32_t channels_ = 0;
    std::vector<float> controls_;
    std::vector<uint32_t> audioIn_;
    std::vector<uint32_t> audioOut_;
    Planar inBuffers_;
    Planar outBuffers_;
    std::vector<LV2_Options_Option> options_;
    int32_t maxBlock_ = 0;
    int32_t nominalBlock_ = 0;
    bool fixedBlock_ = false;
    std::vector<LV2_Feature> featureStore_;
    std::vector<const LV2_Feature*> features_;
};

}  // namespace velmora::testing
