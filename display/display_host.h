#pragma once

// What the response display reads and changes of the effect it shows. The
// effect's owner of the display implements it; the display never sees the
// effect object itself.

#include <cstdint>

#include "engine/equalizer_state.h"
#include "engine/exclusive.h"

namespace velmora {

class DisplayHost {
public:
    // The channels, their filters and the switches the measurement reads.
    virtual EqualizerState& Equalizer() = 0;
    // A channel's curve (0..5) as it stands. An owner whose curves other
    // threads edit copies it under its own lock.
    virtual EqCurve CurveOf(int channel) { return Equalizer().channels[channel].curve; }
    // The host's exclusive section: 131 on Enter, 132 on Leave.
    virtual ExclusiveBracket& Bracket() = 0;
    virtual int32_t CurrentIndex() = 0;  // 0..5
    virtual bool Running() = 0;
    virtual int32_t FftFloorDb() = 0;  // -200..-20
    virtual int32_t ViewBars() = 0;
    virtual double MasterGainDb() = 0;
    // The display's gain slider moved: the effect's master-gain routine.
    virtual void SetMasterGain(double gainDb) = 0;
    // The user turned one of the display's switches; an owner that keeps
    // them (setup files, the saved chunk) reads them back with SwitchState.
    virtual void SwitchesChanged() {}

protected:
    ~DisplayHost() = default;
};

}  // namespace velmora
