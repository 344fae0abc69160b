/*
 * Forwards the response display's queries to the effect's live state, and carries the gain and
 * switch changes made in the display back to the effect.
 */
#include "editor/effect_display_host.h"

#include "display/display_velmora.h"
#include "shell/plugin.h"

namespace velmora {

EqualizerState& EffectDisplayHost::Equalizer()
{
    return effect_;
}
// The window's thread and a host's edit curves under the effect's lock.
EqCurve EffectDisplayHost::CurveOf(int channel)
{
    return effect_.CurveOf(channel);
}

ExclusiveBracket& EffectDisplayHost::Bracket()
{
    return effect_.exclusive;
}
int32_t EffectDisplayHost::CurrentIndex()
{
    return effect_.currentIndex;
}
bool EffectDisplayHost::Running()
{
    return effect_.running != 0;
}
int32_t EffectDisplayHost::FftFloorDb()
{
    return effect_.fftFloorDb;
}
int32_t EffectDisplayHost::ViewBars()
{
    return effect_.viewBars;
}
double EffectDisplayHost::MasterGainDb()
{
    return effect_.masterGainDb;
}

void EffectDisplayHost::SetMasterGain(double gainDb)
{
    effect_.SetMasterGain(gainDb);
    // Reads the gain back from the effect instead of reusing gainDb, so the read-out matches what
    // was stored; with no display attached the gain is still set.
    if (display != nullptr)
        display->ShowMasterGain(effect_.masterGainDb);
}

void EffectDisplayHost::SwitchesChanged()
{
    if (display == nullptr)
        return;
    // Gathered before locking, so that no display call runs while the editor-side lock is held.
    int32_t shown[kDisplaySwitchCount];
    for (int index = 0; index < display_switch::kCount; ++index)
        shown[index] = display->SwitchState(index);
    // Held until return, so other holders of the lock see the switches change together.
    const EditorSeam::Access state = effect_.editor->Lock();
    for (int index = 0; index < display_switch::kCount; ++index)
        state->displaySwitches[index] = shown[index];
}

}  // namespace velmora
