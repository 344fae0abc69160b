#pragma once

// Interleaved little-endian float32 frames to one double array per channel
// and back: two frames a step in SSE2 registers where the target has SSE2 and
// a frame is at most six channels wide, sample by sample otherwise. Every
// value is the plain conversion of its sample, NaNs and infinities included,
// so that either way gives the same bits, counts and peak.

#include <cstddef>
#include <cstdint>

namespace velmora::host::audio {

// frames frames of width samples into out[c][0..frames); returns how many
// were a NaN or an infinity, each of which is given as 0 when
// replaceNonFinite is set and as it converts otherwise.
size_t DecodeFloat32Frames(const uint8_t* bytes, size_t frames, size_t width, double* const* out,
                           bool replaceNonFinite);

// channels[c][0..frames) into frames interleaved frames; returns the largest
// magnitude among the doubles (NaN is no level; an infinity is).
double EncodeFloat32FramesPeak(const double* const* channels, size_t width, size_t frames, uint8_t* bytes);

}  // namespace velmora::host::audio
