#pragma once

// Curve files of the preset folder. Written: "CRV-KRL", 25 zero bytes, the 30
// gains from offset 32 (272 bytes). Also read: "CRV-ORVN" files, whose gains
// start at offset 40. The first eight bytes alone tell the layout.

#include <cstddef>
#include <cstdint>

#include "engine/channel_state.h"

namespace velmora {

inline constexpr size_t kCurveFileSize = 272;
inline constexpr size_t kCurveMagicSize = 8;
inline constexpr size_t kKoralinCurveDataOffset = 32;
inline constexpr size_t kOrvnCurveDataOffset = 40;
// Enough of a file to hold the gains of either layout.
inline constexpr size_t kCurveFileReadSize = kOrvnCurveDataOffset + kBandCount * sizeof(double);
inline constexpr char kCurveFileExtension[] = "prs";

// The data offset of a file that begins with these bytes, or 0 when it is not
// a curve file. Bytes beyond size count as zero.
size_t CurveDataOffset(const uint8_t* bytes, size_t size);

// Gains of a curve file: those the file holds in full, made safe for a
// channel (SanitizeGain); 0 dB for those it lacks. False, curve untouched,
// when the bytes are not a curve file.
bool DecodeCurveFile(const uint8_t* bytes, size_t size, EqCurve& curve);

void EncodeCurveFile(const EqCurve& curve, uint8_t (&out)[kCurveFileSize]);

}  // namespace velmora
