/*
 * Keeps two records of the marked bands in step: the frame each knob shows and the ordered list in
 * the selection. The knob decides whether a band counts as marked, and the list keeps the order.
 * OnKnobDragged routes a touch either to toggling one band or to clearing them all.
 */
#include "editor/band_selection.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int32_t kUnmarkedFrame = 0;
constexpr int32_t kMarkedFrame = 1;

bool IsBand(int32_t band)
{
    return band >= 0 && band < kBandCount;
}

void RemoveBand(BandSelection& selection, int32_t band)
{
    // Clamping keeps the search inside the array whatever count holds.
    const int32_t listed = std::clamp(selection.count, 0, kBandCount);
    int32_t* const end = selection.bands + listed;
    int32_t* const found = std::find(selection.bands, end, band);
    if (found == end)
        return;
    // Moves the whole tail, unused slots included: removing 7 from 4, 7, 9 leaves 4, 9 and a count
    // of 2.
    std::copy(found + 1, std::end(selection.bands), found);
    selection.bands[kBandCount - 1] = -1;
    selection.count = listed - 1;
}

}  // namespace

bool IsBandMarked(const KnobMarksPort& knobs, int32_t band)
{
    return IsBand(band) && knobs.KnobFrame(band) == kMarkedFrame;
}

void ShowBandSelection(const BandSelection& selection, KnobMarksPort& knobs)
{
    for (int32_t i = 0; i < std::clamp(selection.count, 0, kBandCount); ++i) {
        const int32_t band = selection.bands[i];
        // Frame 1 exists only if the knob has at least two frames.
        if (IsBand(band) && knobs.KnobFrameCount(band) > kMarkedFrame)
            knobs.ShowKnobFrame(band, kMarkedFrame);
    }
}

void ClearBandSelection(BandSelection& selection, KnobMarksPort& knobs)
{
    // Goes by the knobs, not the list, so a marked knob missing from the list is reset too.
    for (int32_t band = 0; band < kBandCount; ++band) {
        if (knobs.KnobFrame(band) == kMarkedFrame)
            knobs.ShowKnobFrame(band, kUnmarkedFrame);
    }
    selection = BandSelection{};
}

// A knob without a marked frame is never listed, so the list stays exactly
// the marked knobs.
void ToggleBandMark(BandSelection& selection, KnobMarksPort& knobs, int32_t band)
{
    if (!IsBand(band))
        return;
    if (IsBandMarked(knobs, band)) {
        knobs.ShowKnobFrame(band, kUnmarkedFrame);
        RemoveBand(selection, band);
        return;
    }
    // Both refusals come before either record changes, so knob and list stay in step.
    if (knobs.KnobFrameCount(band) <= kMarkedFrame || selection.count >= kBandCount)
        return;
    knobs.ShowKnobFrame(band, kMarkedFrame);
    // A negative count is taken as an empty list, so the band goes into slot 0.
    selection.bands[std::max(selection.count, 0)] = band;
    selection.count = std::max(selection.count, 0) + 1;
}

void OnKnobDragged(BandSelection& selection, KnobMarksPort& knobs, bool selecting, int32_t band, bool pressed)
{
    if (!IsBand(band))
        return;
    if (selecting) {
        if (pressed)
            ToggleBandMark(selection, knobs, band);
        return;
    }
    // The pressed flag is not consulted here: releasing an unmarked knob clears the selection as
    // pressing it does.
    if (!IsBandMarked(knobs, band))
        ClearBandSelection(selection, knobs);
}

}  // namespace velmora
