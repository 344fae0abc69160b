// The twelve properties the host's generic property sheet shows. One record
// per callback; the memory is reused, so the host copies what it keeps.

#include <cstdio>
#include <cstring>

#include "presets/gain_limits.h"
#include "shell/plugin.h"

namespace velmora {

namespace {

// Chooses which descriptor of SheetMemory a row fills and links to its record. kNone links
// nothing, so the host gets a null descriptor.
enum class Descriptor { kNone, kSwitch, kRange, kList, kButton, kCurve };

// One row of the sheet in constant form. RegisterProperties turns it into a PropertyRecord, and
// index is the number under which SetParameter and GetParameter later serve the same property.
struct PropertySpec {
    const char* name;  // null: the current-channel name, made from the channel count
    int32_t kind;
    // Bytes behind the value pointer, which must match what the parameter routines copy: 4 for an
    // int32_t, 8 for the master gain's double, 60 for a whole PinFormat.
    int32_t valueSize;
    int32_t index;
    Descriptor descriptor;
    double maximum;  // ranges only
    double minimum;
};

// Rows are registered in this order. parameter::kPreset has no row, although SetParameter and
// GetParameter handle it.
constexpr PropertySpec kProperties[] = {
    {"View Bars ", property_kind::kControl, 4, parameter::kViewBars, Descriptor::kSwitch, 0, 0},
    // The range SetFftFloor enforces.
    {"FFT Out Range (Lim Inf)", property_kind::kInteger, 4, parameter::kFftFloor, Descriptor::kRange,
     static_cast<double>(kFftFloorHighestDb), static_cast<double>(kFftFloorLowestDb)},
    {"Link Bands ", property_kind::kControl, 4, parameter::kLinkBands, Descriptor::kSwitch, 0, 0},
    {"EqCurve", property_kind::kCurve, 240, parameter::kCurve, Descriptor::kCurve, 0, 0},
    {"Flat EqCurve", property_kind::kControl, 4, parameter::kFlatten, Descriptor::kButton, 0, 0},
    {nullptr, property_kind::kInteger, 4, parameter::kCurrentChannel, Descriptor::kRange, 6.0, 1.0},
    {"FIR Resolution", property_kind::kInteger, 4, parameter::kFirResolution, Descriptor::kList, 0, 0},
    {"Algorithm", property_kind::kInteger, 4, parameter::kAlgorithm, Descriptor::kList, 0, 0},
    {"Master Gain [dB] ", property_kind::kDouble, 8, parameter::kMasterGain, Descriptor::kRange, kMasterGainLimitDb,
     -kMasterGainLimitDb},
    {"Mute ", property_kind::kControl, 4, parameter::kMute, Descriptor::kSwitch, 0, 0},
    {"Bypass ", property_kind::kControl, 4, parameter::kBypass, Descriptor::kSwitch, 0, 0},
    {"Pin Type", property_kind::kRaw, 60, parameter::kPinType, Descriptor::kNone, 0, 0},
};

// The resolutions, largest first, and the entries of listValues they point at.
constexpr const char* kResolutionTexts[] = {"16384", " 8192", " 4096", " 2048", " 1024", "  512", "  256"};
// Parallel to kResolutionTexts: entry 0 pairs "16384" with listValues[19], the last of its 20
// elements, and entry 6 pairs "  256" with listValues[13]. Reordering one array alone would show
// one resolution and point at the value of another.
constexpr int kResolutionValueSlots[] = {19, 18, 17, 16, 15, 14, 13};
constexpr const char* kAlgorithmTexts[] = {"FIR Equalizer", "BiQuad Equalizer"};
constexpr int kAlgorithmValueSlots[] = {0, 1};

// Everything one registration call hands the host.
struct SheetMemory {
    // The record and the lists hold pointers to sibling members, so the whole structure must stay
    // in place until the host's callback returns.
    PropertyRecord record;
    SwitchDescriptor switchDescriptor;
    RangeDescriptor range;
    ListDescriptor list;
    ListItem items[7];
    ButtonDescriptor button;
    CurveDescriptor curve;
};

// Cuts text that is too long and still terminates it. The "%s" keeps a percent sign in the text
// from being taken as a format.
void CopyText(char* field, size_t capacity, const char* text)
{
    std::snprintf(field, capacity, "%s", text);
}

// N is deduced from both arrays, so a text without a value slot does not compile. It must not
// exceed the seven elements of items, which nothing here checks.
template <size_t N>
void FillList(SheetMemory& memory, const char* const (&texts)[N], const int (&slots)[N], const int32_t* listValues)
{
    // 16 is the descriptor's size on the 32-bit host. It is written out because sizeof grows with
    // the pointer on a 64-bit build.
    memory.list = {descriptor_kind::kList, 16, static_cast<int32_t>(N), memory.items};
    for (size_t i = 0; i < N; ++i) {
        CopyText(memory.items[i].text, sizeof memory.items[i].text, texts[i]);
        // The host receives the address of the plug-in's own element, not a copy, so listValues
        // has to outlive this stack memory.
        memory.items[i].value = &listValues[slots[i]];
    }
}

}  // namespace

// Builds each record in the same stack block and hands it over before the next row overwrites it.
// The host's answer is ignored, so a refused row does not stop the rest.
void PlugIn::RegisterProperties()
{
    SheetMemory memory;
    for (const PropertySpec& spec : kProperties) {
        // Clears what the previous row left, above all the descriptor pointer, which the Pin Type
        // row never sets. It also zeroes the reserved fields, which are not assigned below.
        std::memset(&memory, 0, sizeof memory);
        PropertyRecord& record = memory.record;
        if (spec.name == nullptr)
            std::snprintf(record.name, sizeof record.name, "Current channel [1-%d]", kChannelCount);
        else
            CopyText(record.name, sizeof record.name, spec.name);
        // Only the FIR resolution row can be disabled: with another algorithm active it gets 0,
        // while the other rows get 1. The flag reflects the algorithm at the time of registration.
        record.enabled = spec.index == parameter::kFirResolution && algorithm != algorithm::kFir ? 0 : 1;
        record.kind = spec.kind;
        record.valueSize = spec.valueSize;
        record.index = spec.index;

        switch (spec.descriptor) {
        case Descriptor::kNone: break;
        case Descriptor::kSwitch:
            memory.switchDescriptor.kind = descriptor_kind::kSwitch;
            // The 32-bit layout: two 4-byte words, two 280-byte labels and a final 4-byte word
            // make 572.
            memory.switchDescriptor.size = 572;
            CopyText(memory.switchDescriptor.onLabel, kPropertyTextSize, "ON");
            CopyText(memory.switchDescriptor.offLabel, kPropertyTextSize, "OFF");
            record.descriptor = &memory.switchDescriptor;
            break;
        case Descriptor::kRange:
            memory.range.kind = descriptor_kind::kRange;
            memory.range.size = 32;
            memory.range.one = 1;
            memory.range.maximum = spec.maximum;
            memory.range.minimum = spec.minimum;
            record.descriptor = &memory.range;
            break;
        case Descriptor::kList:
            // Two rows use kList, so whatever is not the FIR resolution is the algorithm. A third
            // list row would need its own branch here.
            if (spec.index == parameter::kFirResolution)
                FillList(memory, kResolutionTexts, kResolutionValueSlots, listValues);
            else
                FillList(memory, kAlgorithmTexts, kAlgorithmValueSlots, listValues);
            record.descriptor = &memory.list;
            break;
        case Descriptor::kButton:
            memory.button.kind = descriptor_kind::kButton;
            memory.button.size = 296;
            CopyText(memory.button.label, kPropertyTextSize, "Flat");
            memory.button.eighty = 80;
            record.descriptor = &memory.button;
            break;
        case Descriptor::kCurve:
            memory.curve.kind = descriptor_kind::kCurve;
            memory.curve.size = 40;
            memory.curve.one = 1;
            memory.curve.twenty = 20;
            record.descriptor = &memory.curve;
            break;
        }
        // The pin type row, the one without a descriptor, is registered with 0 and the others with
        // 1.
        const intptr_t registerArg = spec.index == parameter::kPinType ? 0 : 1;
        CallHost(opcode::kAddProperty, registerArg, reinterpret_cast<intptr_t>(&record));
    }
}

}  // namespace velmora
