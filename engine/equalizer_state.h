#pragma once

// The processing half of the effect: the switches the audio path reads, the
// six channels with their filters and buffers, the work buffers and the FFT
// plan. The effect object derives from it, so these are the effect's own
// fields.

#include <cstdint>

#include "engine/channel_state.h"
#include "engine/relaxed.h"

namespace velmora {

struct FftSpec;

inline constexpr int32_t kFirLengthMin = 256;
inline constexpr int32_t kFirLengthMax = 16384;
inline constexpr int32_t kFirLengthDefault = 4096;
inline constexpr int kBiquadBypassDelay = 60;
inline constexpr double kFullScaleInt32 = 2147483392.0;
inline constexpr double kFullScaleDefault = 32768.0;

namespace algorithm {
inline constexpr int32_t kFir = 0;
inline constexpr int32_t kBiquad = 1;
}  // namespace algorithm

struct EqualizerState {
    // Fields written outside the host's exclusive section are Relaxed; the
    // others change only inside it.
    Relaxed<double> masterGain = 1.0;  // always 10^(masterGainDb/20)
    Relaxed<int32_t> mute = 0;
    // 1 while something reads the channels' analyser histories (the effect's
    // display); without a reader Process keeps no history. Written by the
    // thread that attaches or detaches the reader.
    Relaxed<int32_t> analyserInUse = 1;
    int32_t blockAligned = 0;  // the work buffers' length is a multiple of firLength
    double fullScale = kFullScaleDefault;
    double fullScaleInv = 1.0 / kFullScaleDefault;
    double* inWork = nullptr;   // workLength doubles while running
    double* outWork = nullptr;
    int32_t workLength = 0;     // the block length the work buffers were made for
    double* firScratch = nullptr;  // firBlock doubles
    // True while every channel's firHistory and firOutput hold only the zeros
    // they were made with: set by CreateFirResources when no Process can run
    // (no work buffers), cleared by AllocateWorkBuffers, which then need not
    // zero them again.
    bool firLinesZero = false;
    double cutDelayScratch[kCutDelayLength] = {};
    double eqDelayScratch[kBiquadBypassDelay] = {};
    // Changed only inside the section, but read outside it by the parameter
    // reads, the editor and the designs' choice of algorithm.
    Relaxed<int32_t> bypass = 0;
    Relaxed<int32_t> firLength = kFirLengthDefault;
    int32_t firBlock = 2 * kFirLengthDefault;
    Relaxed<int32_t> algorithm = algorithm::kFir;
    BandTable bandFrequency{};
    ChannelState channels[kChannelCount];
    Relaxed<int32_t> highCut = 0;
    Relaxed<int32_t> lowCut = 0;
    FftSpec* fftSpec = nullptr;  // real FFT of length firBlock, inverse scaled by 1/firBlock
    uint8_t* fftBuffer = nullptr;
};

}  // namespace velmora
