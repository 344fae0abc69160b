#pragma once

// The effect's saved chunk as the host sees it: 1592 bytes in the machine's
// order, six channel records, the two channel groups, the cut filters and
// the four display switches. The host edits a chunk the effect saved and
// hands it back, so that whatever it does not touch stays as the effect has
// it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp/bands.h"
#include "engine/channel_state.h"
#include "host/effect_slots.h"
#include "host/host.h"

namespace velmora::host {

inline constexpr int kEffectChannels = kChannelCount;
inline constexpr int kDisplaySwitches = 4;
using CurveDb = EqCurve;

namespace chunk {
inline constexpr size_t kSize = 1592;
inline constexpr size_t kChannelRecord = 252;
inline constexpr size_t kCurveOffset = 4;
inline constexpr size_t kChannelBypassOffset = 244;
inline constexpr size_t kSecondPresetOffset = 248;
inline constexpr size_t kGroupA = 1512;
inline constexpr size_t kGroupB = 1540;
inline constexpr size_t kHighCut = 1568;
inline constexpr size_t kLowCut = 1572;
inline constexpr size_t kDisplaySwitch = 1576;
inline constexpr int32_t kNoPreset = velmora::kNoPreset;
}  // namespace chunk

inline constexpr int32_t kUnusedMember = -1;

struct GroupField {
    int32_t count = 0;
    std::array<int32_t, kEffectChannels> members{kUnusedMember, kUnusedMember, kUnusedMember,
                                                 kUnusedMember, kUnusedMember, kUnusedMember};
};

class StateChunk {
public:
    // What a fresh effect saves: flat curves, no presets, empty groups with
    // unused members, every switch off.
    StateChunk();
    // False unless the bytes have the chunk's size.
    static bool FromBytes(const std::vector<uint8_t>& bytes, StateChunk* out);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

    // The effect reads the preset index twice and keeps the second; both
    // copies are written alike.
    int32_t PresetIndex(int channel) const;
    void SetPresetIndex(int channel, int32_t preset);
    CurveDb Curve(int channel) const;
    void SetCurve(int channel, const CurveDb& gainsDb);
    int32_t ChannelBypass(int channel) const;
    void SetChannelBypass(int channel, int32_t on);
    // group 0 is A, 1 is B.
    GroupField Group(int group) const;
    void SetGroup(int group, const GroupField& field);
    int32_t HighCut() const { return Int32At(chunk::kHighCut); }
    void SetHighCut(int32_t on) { PutInt32At(chunk::kHighCut, on); }
    int32_t LowCut() const { return Int32At(chunk::kLowCut); }
    void SetLowCut(int32_t on) { PutInt32At(chunk::kLowCut, on); }
    // In the display's order: "FFT", "fill", "Re", "Sm".
    int32_t DisplaySwitch(int index) const;
    void SetDisplaySwitch(int index, int32_t on);

private:
    int32_t Int32At(size_t offset) const;
    void PutInt32At(size_t offset, int32_t value);

    std::vector<uint8_t> bytes_;
};

// SaveState through the host's chunk store, which is emptied first; the
// bytes the effect wrote.
std::vector<uint8_t> SaveEffectState(Host& host, const EffectSlots& effect);
// The bytes into the host's chunk store, then LoadState from their start.
void LoadEffectState(Host& host, const EffectSlots& effect, std::vector<uint8_t> bytes);
// No parameter index reaches the cut filters: they travel in the saved chunk.
// The effect's own chunk goes back with only the two flags changed, so that
// groups and display switches stay as the effect has them. False, with
// nothing loaded, when the effect's chunk is not the expected size.
bool SetEffectCutFilters(Host& host, const EffectSlots& effect, bool highCut, bool lowCut);

}  // namespace velmora::host
