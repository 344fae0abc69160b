#pragma once

#include <array>
#include <cstdint>

#include "dsp/bands.h"

#include "engine/relaxed.h"

namespace velmora {

struct IirState;
struct FftSpec;

inline constexpr int kChannelCount = 6;
inline constexpr int kAnalyserLength = 8192;
inline constexpr int kCutDelayLength = 16;
inline constexpr int kNoPreset = -99;

// The band gains of one channel in dB, band 0 lowest; 0 everywhere is flat.
using EqCurve = std::array<double, kBandCount>;

// The 30 band centre frequencies in Hz, as listed: the 1/3-octave series
// 1000·2^(k/3), k = −16..13, cut after about five digits (20158, not 20159).
using BandTable = std::array<double, kBandCount>;
inline constexpr BandTable kBandCentreHz = {
    24.803, 31.25, 39.373, 49.606, 62.5,   78.745, 99.213, 125,    157.49, 198.43,
    250,    314.98, 396.85, 500,    629.96, 793.7,  1000,   1259.9, 1587.4, 2000,
    2519.8, 3174.8, 4000,   5039.7, 6349.6, 8000,   10079,  12699,  16000,  20158};

// Up to six channel indices (0-based); entries beyond the count are -1. The
// editor holds two, group A and group B: a curve change on a member applies
// to every member.
struct ChannelGroup {
    int32_t count = 0;
    int32_t members[kChannelCount] = {-1, -1, -1, -1, -1, -1};
};

// What a channel's firKernel was last designed from. The design is a pure
// function of these, so a channel that asks for a design another channel
// already holds copies that kernel. Cleared whenever the kernel buffers are
// made or freed.
struct FirKernelSource {
    bool valid = false;
    int32_t tapCount = 0;
    int32_t sampleRate = 0;
    const FftSpec* plan = nullptr;
    BandTable bandHz{};
    EqCurve gainsDb{};
};

struct ChannelState {
    int32_t presetIndex = kNoPreset;
    EqCurve curve{};
    double* firHistory = nullptr;  // firBlock values; in biquad mode its first 60 are the bypass line
    double* firKernel = nullptr;   // firBlock values, packed spectrum
    double* firOutput = nullptr;   // firLength values
    FirKernelSource kernelSource;
    int32_t firInPos = 0;
    int32_t firFill = 0;
    // Unaligned blocks fill one half of firHistory while the other holds the
    // block before; a step turns the newer half into the older one, so no
    // half is ever moved. Aligned blocks keep the last block in the older
    // half. The lower half is older at every reset.
    int32_t firNewerHalf = 1;
    IirState* bandFilter[kBandCount] = {};
    // Set by the curve edits on the window's or a host's thread, cleared by
    // the design inside the exclusive section.
    Relaxed<int32_t> dirty = 0;
    double analyserHistory[kAnalyserLength] = {};  // last output, scaled to full scale 1
    // 1 while analyserHistory follows the output (a fresh one is silence);
    // 0 once a block went by with no reader. Written by Process only.
    int32_t analyserCurrent = 1;
    IirState* highCutFilter = nullptr;
    IirState* lowCutFilter = nullptr;
    double cutDelay[kCutDelayLength] = {};
    Relaxed<int32_t> channelBypass = 0;  // written by the editor outside the exclusive section
    // 1 while every delay line, filter state and the analyser history of the
    // channel are exactly zero: a silent block then gives silence without
    // running the path. Set by Start (where that gives the path's own bits)
    // and by Process, cleared by Process.
    int32_t drained = 0;
};

}  // namespace velmora
