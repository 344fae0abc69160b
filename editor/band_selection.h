#pragma once

// The band selection made with SHIFT held on the band sliders: a band is
// marked while its knob shows frame 1, and the selection lists exactly the
// marked bands in the order they were marked. Moving one of them moves them
// all (the effect's curve routines read the selection).

#include <cstdint>

#include "shell/editor_seam.h"

namespace velmora {

// The knobs of the thirty band sliders.
class KnobMarksPort {
public:
    virtual int32_t KnobFrame(int32_t band) const = 0;
    virtual int32_t KnobFrameCount(int32_t band) const = 0;
    // The knob shows the frame and the slider is redrawn.
    virtual void ShowKnobFrame(int32_t band, int32_t frame) = 0;

protected:
    KnobMarksPort() = default;
    KnobMarksPort(const KnobMarksPort&) = default;
    KnobMarksPort& operator=(const KnobMarksPort&) = default;
    ~KnobMarksPort() = default;
};

bool IsBandMarked(const KnobMarksPort& knobs, int32_t band);
// The knobs of the listed bands marked, as a new editor shows the selection
// the effect kept.
void ShowBandSelection(const BandSelection& selection, KnobMarksPort& knobs);
// Every marked knob back to frame 0 and the selection emptied.
void ClearBandSelection(BandSelection& selection, KnobMarksPort& knobs);
// A press while selecting: an unmarked band is marked and appended, a marked
// one unmarked and removed (later bands move up one place).
void ToggleBandMark(BandSelection& selection, KnobMarksPort& knobs, int32_t band);
// A knob pressed or released (band 0..29). While selecting, a press marks or
// unmarks its band and a release does nothing; otherwise touching an
// unmarked knob clears the selection, and a marked one keeps it so that the
// drag moves every marked band.
void OnKnobDragged(BandSelection& selection, KnobMarksPort& knobs, bool selecting, int32_t band, bool pressed);

}  // namespace velmora
