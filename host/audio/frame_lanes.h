#pragma once

// The frame codec's SSE2 route: two frames a step, each channel's pair of
// samples in one register, for frames up to kLaneWidthMax channels wide in
// every format but float64 (which a plain loop already copies at memory
// speed). Values, counts and peaks are those of the plain loops of
// sample_formats.h, bit for bit.

#include <cstddef>
#include <cstdint>

#include "host/audio/audio_file.h"
#include "host/audio/frame_codec.h"

namespace velmora::host::audio {

inline constexpr size_t kLaneWidthMax = 6;

inline bool LanesTake(SampleFormat format, size_t width)
{
    return format != SampleFormat::kFloat64 && width >= 1 && width <= kLaneWidthMax;
}

// As DecodeFrames and EncodeFramesPeak, for what LanesTake accepts.
int64_t DecodeFramesInLanes(const uint8_t* bytes, SampleFormat format, size_t frames, size_t width, double* const* out,
                            NonFinite policy);
double EncodeFramesPeakInLanes(const double* const* channels, size_t width, size_t frames, SampleFormat format,
                               uint8_t* bytes);

}  // namespace velmora::host::audio
