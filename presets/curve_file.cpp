/*
 * Tells the two curve layouts apart by their first eight bytes and converts between stored doubles
 * and band gains. Decoding relies on CurveDataOffset and treats 0 as unrecognised, so no layout
 * may start its gains at offset 0.
 */
#include "presets/curve_file.h"

#include <cstring>

#include "presets/byte_order.h"
#include "presets/gain_limits.h"

namespace velmora {

namespace {
constexpr char kKoralinMagic[kCurveMagicSize] = {'C', 'R', 'V', '-', 'K', 'R', 'L', '\0'};
constexpr char kOrvnMagic[kCurveMagicSize] = {'C', 'R', 'V', '-', 'O', 'R', 'V', 'N'};
constexpr size_t kKoralinMagicTextSize = 7;
}  // namespace

size_t CurveDataOffset(const uint8_t* bytes, size_t size)
{
    // The zero fill means that the seven bytes "CRV-KRL" alone already match, because the eighth
    // magic byte is zero.
    char head[kCurveMagicSize] = {};
    for (size_t i = 0; i < kCurveMagicSize && i < size; ++i)
        head[i] = static_cast<char>(bytes[i]);
    if (std::memcmp(head, kKoralinMagic, kCurveMagicSize) == 0)
        return kKoralinCurveDataOffset;
    if (std::memcmp(head, kOrvnMagic, kCurveMagicSize) == 0)
        return kOrvnCurveDataOffset;
    return 0;
}

bool DecodeCurveFile(const uint8_t* bytes, size_t size, EqCurve& curve)
{
    const size_t offset = CurveDataOffset(bytes, size);
    if (offset == 0)
        return false;
    for (int band = 0; band < kBandCount; ++band) {
        const size_t at = offset + static_cast<size_t>(band) * sizeof(double);
        // With size 50 and offset 32, bands 0 and 1 end at 40 and 48 and are read; band 2 would
        // end at 56, so it becomes 0.
        curve[band] = at + sizeof(double) <= size ? SanitizeGain(byte_order::GetDouble(bytes + at)) : 0.0;
    }
    return true;
}

void EncodeCurveFile(const EqCurve& curve, uint8_t (&out)[kCurveFileSize])
{
    std::memset(out, 0, sizeof out);
    std::memcpy(out, kKoralinMagic, kKoralinMagicTextSize);
    for (int band = 0; band < kBandCount; ++band)
        byte_order::PutDouble(out + kKoralinCurveDataOffset + static_cast<size_t>(band) * sizeof(double),
                              curve[band]);
}

}  // namespace velmora
