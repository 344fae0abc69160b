// Host writes and reads of the parameters by index.

#include <cstring>

#include "engine/design.h"
#include "shell/editor_seam.h"
#include "shell/plugin.h"

namespace velmora {

namespace {
// The host passes an untyped pointer, so the value is copied out without assuming its alignment.
int32_t ReadInt32(const void* value)
{
    int32_t v;
    std::memcpy(&v, value, sizeof v);
    return v;
}
}  // namespace

// Runs the routine for the index, then redesigns whatever filters its result names. Unknown
// indices are ignored.
void PlugIn::SetParameter(int32_t index, void* value, int32_t)
{
    // Flatten is a button and carries no value, so it alone may arrive with null. The other cases
    // read through the pointer.
    if (value == nullptr && index != parameter::kFlatten)
        return;
    int32_t result = redesign::kNone;
    switch (index) {
    case parameter::kBypass: result = SetBypass(ReadInt32(value)); break;
    case parameter::kMute: result = SetMute(ReadInt32(value)); break;
    case parameter::kLinkBands: result = SetLinkBands(ReadInt32(value)); break;
    case parameter::kMasterGain: {
        double gainDb;
        std::memcpy(&gainDb, value, sizeof gainDb);
        result = SetMasterGain(gainDb);
        break;
    }
    case parameter::kCurrentChannel:
        result = SetCurrentChannel(ReadInt32(value));
        // The current channel decides which curve is displayed, so the curve is shown again even
        // when the routine asks for no redesign.
        editor->ShowCurrentCurve();
        break;
    case parameter::kAlgorithm: result = SetAlgorithm(ReadInt32(value)); break;
    case parameter::kPreset:
        result = SelectPreset(ReadInt32(value), currentIndex);
        editor->ShowCurrentCurve();
        break;
    case parameter::kCurve:
        result = SetCurve(static_cast<const double*>(value), currentIndex);
        // The pointer goes on unchecked for length: the host must supply a complete curve of
        // doubles.
        editor->ShowCurrentCurve();
        break;
    case parameter::kFlatten:
        result = FlattenCurve(currentIndex);
        editor->ShowCurrentCurve();
        break;
    case parameter::kFirResolution: result = SetFirResolution(ReadInt32(value)); break;
    case parameter::kPinType: result = ApplyPinFormat(static_cast<const PinFormat*>(value)); break;
    // The display settings return at once because they leave the filters alone.
    case parameter::kViewBars: SetViewBars(ReadInt32(value)); return;
    case parameter::kFftFloor: SetFftFloor(ReadInt32(value)); return;
    default: return;
    }
    // The result is a code, not a channel: 4 becomes the all-channels argument, while 3 becomes
    // the current index, for example 1 when channel 2 is selected. The design comes before the
    // refresh so that the editor draws the new filters' response.
    if (result > redesign::kNone) {
        DesignChannels(result == redesign::kAllChannels ? kAllChannels : currentIndex.Load());
        editor->RefreshResponse(currentIndex);
    }
}

// The caller's buffer must fit the parameter: 4 bytes for the integers, 8 for the master gain, 60
// for the pin type and a full curve for kCurve. A null buffer or unknown index writes nothing and
// returns 0.
int32_t PlugIn::GetParameter(int32_t index, void* out)
{
    if (out == nullptr)
        return 0;
    auto put = [out](const void* source, size_t size) { std::memcpy(out, source, size); };
    // Relaxed fields are read once, then copied.
    auto putInt32 = [&put](int32_t value) { put(&value, sizeof value); };
    switch (index) {
    case parameter::kBypass:
        putInt32(bypass);
        return 1;
    case parameter::kMute:
        putInt32(mute);
        return 1;
    case parameter::kLinkBands:
        putInt32(linkBands);
        return 1;
    case parameter::kMasterGain: {
        const double gainDb = masterGainDb;
        put(&gainDb, sizeof gainDb);
        return 1;
    }
    case parameter::kCurrentChannel:
        putInt32(currentChannel);
        return 1;
    case parameter::kAlgorithm:
        putInt32(algorithm);
        return 1;
    case parameter::kPreset:
        putInt32(PresetIndexOf(currentIndex));
        return 1;
    case parameter::kCurve: {
        // CurveOf copies the curve under the editor-side lock, so the bytes written out come from
        // one consistent state even while the editor changes a band.
        const EqCurve curve = CurveOf(currentIndex);
        put(curve.data(), sizeof curve);
        return 1;
    }
    case parameter::kFirResolution:
        putInt32(firLength);
        return 1;
    case parameter::kPinType: {
        // The pin format is requested from the host on each read rather than taken from a stored
        // field.
        const PinFormat format = AskPinFormat();
        put(format.bytes, PinFormat::kSize);
        return 1;
    }
    // The host takes these two from the out value; the result stays 0.
    case parameter::kViewBars:
        putInt32(viewBars);
        return 0;
    case parameter::kFftFloor:
        putInt32(fftFloorDb);
        return 0;
    default: return 0;
    }
}

}  // namespace velmora
