#pragma once

#include <optional>
#include <string>

#include "host/audio/audio_file.h"
#include "host/cli/commands.h"
#include "host/effect_runner.h"

namespace velmora::host::cli {

// The tool's own block when --block is not given: a multiple of every FIR
// resolution, so that the FIR runs aligned (latency N/2, one step a FIR
// block) whatever resolution the setting ends up with, and at least the
// analyser history, which a block that long refills instead of shifting.
inline constexpr int32_t kDefaultBlockLength = 16384;

struct ProcessOptions {
    std::string input;
    std::string output;
    std::string plugin;
    EffectSettings settings;
    // The output file's sample format; the input's when not given.
    std::optional<audio::SampleFormat> outputFormat;
    bool quiet = false;
    // --block given: the run reproduces a host's block; else the default.
    bool blockGiven = false;
    // Effect instances run side by side on groups of channels; 0: as many
    // as help.
    int jobs = 0;
    // The output as the host sees it, delayed by the latency, instead of
    // lined up with the input.
    bool keepLatency = false;
    // The file type of an input or output given as "-"; empty for the default.
    std::string streamType;
    // Preset names per channel, channel 1 first, with the option that named
    // each; none where not given.
    std::array<std::optional<std::string>, kEffectChannels> presets;
    // Which --curve-N were given, channel 1 first.
    std::array<bool, kEffectChannels> curveOptionGiven{};
    // How many curves the --curves file held; 0 without one.
    size_t curveFileCurves = 0;
    std::array<std::string, kEffectChannels> presetOptions;
    // Applied before the run, in this order after the other settings: the
    // saved chunk, the setup file, the presets. Written after the run: the
    // setup file and the saved chunk. Empty where not given.
    std::string stateIn;
    std::string setupIn;
    std::string curvesIn;  // the --curves file, read while parsing
    std::string setupOut;
    std::string stateOut;
};

// All of process's options, no file names; false with a reason.
bool ParseSettingOptions(Arguments& arguments, ProcessOptions* options, std::string* error);
// All of process's options and its file names (input and output; the
// commands that only read take fewer); false with a reason.
bool ParseProcessOptions(Arguments& arguments, ProcessOptions* options, std::string* error, size_t fileCount = 2);

// "g0,g1,...,g29": 30 gains in dB, each within -18..18.
bool ParseCurve(const std::string& text, CurveDb* curve, std::string* error);
// A text file of curves (at most kCurveTextMaxBytes): one curve (all
// channels) or up to six (channel 1 first), one per line as for ParseCurve,
// with blanks for separators allowed; empty lines and lines starting with '#'
// are skipped. Or one curve for all channels in a format other tools write:
// a "GraphicEQ: f g; ..." line or a table of frequency and gain, read at the
// band centres (each within -18..18 dB there).
// curvesRead, when given, receives how many curves the file held.
bool ReadCurveFile(const std::string& path, std::array<CurveDb, kEffectChannels>* curves, std::string* error,
                   size_t* curvesRead = nullptr);

// A number that must lie in [low, high]; false with a reason naming option.
bool ParseNumber(const std::string& option, const std::string& text, double low, double high, double* value,
                 std::string* error);
bool ParseInteger(const std::string& option, const std::string& text, int64_t low, int64_t high, int64_t* value,
                  std::string* error);

}  // namespace velmora::host::cli
