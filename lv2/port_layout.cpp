/*
 * Does the index arithmetic and the naming behind the port table, and finds a variant by comparing
 * full URIs. The band ports start after the audio and control ports, so their indexes depend on
 * how many controls the variant has.
 */
#include "lv2/port_layout.h"

#include <cstdio>

#include "engine/channel_state.h"

namespace velmora::lv2 {

std::string VariantUri(const Variant& variant)
{
    return std::string(kPluginUriBase) + "/" + variant.suffix;
}

const Variant* FindVariant(const char* uri)
{
    if (uri == nullptr)
        return nullptr;
    for (const Variant& variant : kVariants)
        if (VariantUri(variant) == uri)
            return &variant;
    return nullptr;
}

int32_t PortLayout::ControlCount() const
{
    // The last enumerator's value, 8, equals the number of controls before it, so mono has 8 and
    // the others 9. A control added after kSameCurve would break this.
    return static_cast<int32_t>(Control::kSameCurve) + (Has(Control::kSameCurve) ? 1 : 0);
}

uint32_t PortLayout::BandPort(int32_t channel, int32_t band) const
{
    // Channel 1, band 6 of the stereo variant: 4 + 9 + 30 + 6 = 49.
    return static_cast<uint32_t>(2 * channels_ + ControlCount() + channel * kBandCount + band);
}

uint32_t PortLayout::Count() const
{
    return static_cast<uint32_t>(2 * channels_ + ControlCount() + channels_ * kBandCount);
}

std::string CentreFrequencyText(double hz)
{
    char text[32];
    // Three significant digits: 24.803 becomes "24.8 Hz" and 20158 becomes "20.2 kHz".
    if (hz < 1000.0)
        std::snprintf(text, sizeof text, "%.3g Hz", hz);
    else
        std::snprintf(text, sizeof text, "%.3g kHz", hz / 1000.0);
    return text;
}

std::string BandSymbol(const PortLayout& layout, int32_t channel, int32_t band)
{
    char text[32];
    if (layout.Channels() == 1)
        std::snprintf(text, sizeof text, "band%02d", band + 1);
    else
        std::snprintf(text, sizeof text, "ch%d_band%02d", channel + 1, band + 1);
    return text;
}

std::string BandName(const PortLayout& layout, int32_t channel, int32_t band)
{
    std::string frequency = CentreFrequencyText(kBandCentreHz[static_cast<size_t>(band)]);
    if (layout.Channels() == 1)
        return frequency;
    return "Ch " + std::to_string(channel + 1) + " " + frequency;
}

}  // namespace velmora::lv2
