#pragma once

// The editor's rectangles and ids, in its client coordinates. The places the
// artwork is drawn to match come from the artwork's own table; the rest are
// the editor's.

#include <cstdint>

#include "resources/draw/layout.h"
#include "resources/resource_ids.h"
#include "widgets/platform/types.h"

namespace velmora::editor_layout {

namespace face = art::layout;
using platform::Rect;

// The rectangle the effect creates the editor with; the base sizes the
// window so that its client area is exactly the 513 × 340 face.
inline constexpr Rect kEditorWindow = {0, 0, 519, 346};
inline constexpr platform::ColorRef kBackgroundColor = platform::MakeColorRef(0xC0, 0xC0, 0xC0);

inline constexpr Rect kDisplay = {face::kDisplay.x, face::kDisplay.y, face::kDisplay.x + face::kDisplayWidth,
                                  face::kDisplay.y + face::kDisplayHeight};

// The preset list: narrow while every preset fits its eight rows, wide (room
// for the scroll bar) beyond.
inline constexpr std::int32_t kPresetListTop = 201;
inline constexpr std::int32_t kPresetListNarrowLeft = 420;
inline constexpr std::int32_t kPresetListNarrowWidth = 70;
inline constexpr std::int32_t kPresetListWideLeft = 403;
inline constexpr std::int32_t kPresetListWideWidth = 87;
inline constexpr std::int32_t kPresetListNarrowMaxRows = 8;

// The two-row menus beside the list and under the save button.
inline constexpr std::int32_t kMenuRows = 2;
inline constexpr Rect kPresetMenu = {370, 201, 420, 229};
inline constexpr Rect kSaveMenu = {435, 13, 500, 41};

// The rename field lies over the list's first row, in the list's coordinates.
inline constexpr std::int32_t kNameFieldWidth = 70;
inline constexpr std::int32_t kNameFieldHeight = 14;
inline constexpr std::int32_t kNameFontHeight = 14;
inline constexpr const char* kNameFontFace = "Palatino";

// Channel button k: one frame of a six-frame strip; neighbours share a row.
constexpr Rect ChannelButton(std::int32_t k)
{
    const std::int32_t top = face::kChannelButton0.y + face::kChannelButtonPitch * k;
    return {face::kChannelButton0.x, top, face::kChannelButton0.x + 23, top + 21};
}

// Band slider i, and the track its knob centre runs along (slider coordinates).
constexpr Rect BandSlider(std::int32_t band)
{
    const std::int32_t left = face::kBandSlider0.x + face::kBandSliderPitch * band;
    return {left, face::kBandSlider0.y, left + face::kBandSliderWidth, face::kBandSlider0.y + face::kBandSliderHeight};
}
inline constexpr Rect kBandTrack = {6, face::kBandTrackTop, 9, face::kBandTrackBottom};
inline constexpr float kBandMinDb = static_cast<float>(-face::kBandRangeDb);
inline constexpr float kBandMaxDb = static_cast<float>(face::kBandRangeDb);

// Strips of the right-hand column and the top edge: two frames, load and save one.
inline constexpr std::int32_t kSwitchFrames = 2;
inline constexpr std::int32_t kTabFrames = 1;

}  // namespace velmora::editor_layout
