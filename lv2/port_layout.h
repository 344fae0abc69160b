#pragma once

// The ports of the three variants, in index order: the audio inputs, the
// audio outputs, the latency report, the switches and settings, then the 30
// band gains of each channel. The plug-in and the generator of its
// descriptions both read this one table.

#include <cstdint>
#include <string>

namespace velmora::lv2 {

inline constexpr char kPluginUriBase[] = "http://velmora.audio/lv2/koralin-6";
inline constexpr char kChunkKeyUri[] = "http://velmora.audio/lv2/koralin-6#chunk";

struct Variant {
    const char* suffix;  // the variant's URI is kPluginUriBase/suffix
    const char* name;
    int32_t channels;
};

inline constexpr int kVariantCount = 3;
inline constexpr Variant kVariants[kVariantCount] = {
    {"mono", "KORALIN-6 Mono", 1},
    {"stereo", "KORALIN-6 Stereo", 2},
    {"six", "KORALIN-6 Six Channels", 6},
};

std::string VariantUri(const Variant& variant);
// Null for a URI that is none of ours.
const Variant* FindVariant(const char* uri);

// The ports that every variant has once, after its audio ports.
enum class Control : int32_t {
    kLatency,    // output: the effect's delay in samples
    kEnabled,    // the host's enable switch; off is the effect's bypass
    kGain,       // master gain, dB
    kAlgorithm,  // 0 FIR, 1 biquad
    kFirLength,  // 256..16384, powers of two
    kMute,
    kHighCut,
    kLowCut,
    kSameCurve,  // every channel takes channel 1's curve; only with two or more channels
};

class PortLayout {
public:
    explicit PortLayout(int32_t channels) : channels_(channels) {}

    int32_t Channels() const { return channels_; }
    uint32_t AudioInput(int32_t channel) const { return static_cast<uint32_t>(channel); }
    uint32_t AudioOutput(int32_t channel) const { return static_cast<uint32_t>(channels_ + channel); }
    bool Has(Control control) const { return control != Control::kSameCurve || channels_ > 1; }
    uint32_t ControlPort(Control control) const
    {
        return static_cast<uint32_t>(2 * channels_ + static_cast<int32_t>(control));
    }
    uint32_t BandPort(int32_t channel, int32_t band) const;
    uint32_t Count() const;

private:
    int32_t ControlCount() const;
    int32_t channels_;
};

// Symbols and names as the hosts show them: "band07" / "ch2_band07", and
// the band's centre frequency in the name ("Ch 2 99.2 Hz").
std::string BandSymbol(const PortLayout& layout, int32_t channel, int32_t band);
std::string BandName(const PortLayout& layout, int32_t channel, int32_t band);
std::string CentreFrequencyText(double hz);

}  // namespace velmora::lv2
