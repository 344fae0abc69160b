// velmora-host fit: the 30 band gains whose real response best corrects a
// measurement, printed with the residual left, and written as a preset, a
// curves file or a setup file.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/cli/commands.h"
#include "host/cli/drawing.h"
#include "host/cli/process_options.h"
#include "host/cli/rate_option.h"
#include "host/effect_runner.h"
#include "host/effect_setting.h"
#include "host/files/input_file.h"
#include "host/files/safe_output.h"
#include "host/fit/band_fit.h"
#include "host/preset_list.h"
#include "presets/gain_limits.h"

namespace velmora::host::cli {
namespace {

// RunFit parses the options, reads the measurement and the optional target, fits the gains, prints
// the report and then writes what was asked for. FitOptions carries the request through these
// steps, so the report, the picture and the setup file describe the same setting. Fitting itself
// uses no plug-in: the module is opened just for a setup file or a saved preset. Helpers that can
// fail return false with the reason in *error, which RunFit reports as a usage error for bad
// options and as a run failure for later steps.
constexpr int32_t kFitRateDefault = 48000;

// An empty target means a fit without one, and an empty savePreset, curvesOut, setupOut or picture
// switches that output off.
struct FitOptions {
    std::string response;
    std::string target;
    std::string plugin;
    FitRequest request;
    std::string savePreset;
    std::string curvesOut;
    std::string setupOut;
    std::string picture;
};

bool ParseAlgorithm(Arguments& arguments, FitOptions* options, std::string* error)
{
    const std::string text = arguments.Value("--algorithm", "fir");
    if (text == "fir")
        options->request.setting.algorithm = algorithm::kFir;
    else if (text == "biquad")
        options->request.setting.algorithm = algorithm::kBiquad;
    else {
        *error = "--algorithm: '" + text + "' is neither fir nor biquad";
        return false;
    }
    // Parsed in 64 bits, so the range check comes before the cast to 32 bits. The length is read
    // and kept for biquad too, because WriteSetup copies it into the effect's settings either way.
    int64_t firLength = kFirLengthDefault;
    if (auto text2 = arguments.Optional("--fir-length"))
        if (!ParseInteger("--fir-length", *text2, kFirLengthMin, kFirLengthMax, &firLength, error))
            return false;
    // The effective length is stored instead of the typed one, so the fit, the report and the
    // setup file agree on the number of taps.
    options->request.setting.firLength = EffectiveFirLength(static_cast<int32_t>(firLength));
    int64_t rate = kFitRateDefault;
    if (auto text3 = arguments.Optional("--rate"))
        if (!ParseInteger("--rate", *text3, kRateMinHz, kRateMaxHz, &rate, error))
            return false;
    options->request.setting.sampleRate = static_cast<int32_t>(rate);
    options->request.setting.highCut = arguments.Flag("--high-cut");
    options->request.setting.lowCut = arguments.Flag("--low-cut");
    return true;
}

bool ParseFitOptions(Arguments& arguments, FitOptions* options, std::string* error)
{
    options->plugin = arguments.Value("--plugin", DefaultPluginPath());
    options->target = arguments.Value("--target");
    if (!ParseAlgorithm(arguments, options, error))
        return false;
    // Without the option, maxGainDb keeps the value a new FitRequest starts with.
    if (auto text = arguments.Optional("--max-gain"))
        if (!ParseNumber("--max-gain", *text, 0.1, kBandGainLimitDb, &options->request.maxGainDb, error))
            return false;
    options->savePreset = arguments.Value("--save-preset");
    options->curvesOut = arguments.Value("--curves-out");
    options->setupOut = arguments.Value("--setup-out");
    options->picture = arguments.Value("--png");
    *error = LeftoverError(arguments, 1);
    if (!error->empty())
        return false;
    // Index 0 relies on the leftover check above, which was told to expect one positional
    // argument.
    options->response = arguments.Positional()[0];
    return true;
}

bool ReadPoints(const std::string& path, std::vector<ResponsePoint>* points, std::string* error)
{
    std::vector<uint8_t> bytes;
    if (!files::ReadInputFile(path, static_cast<int64_t>(kCurveTextMaxBytes), &bytes, error))
        return false;
    // A view of the bytes, not a copy, and without a closing zero: the parser has to go by its
    // size, and bytes must live until parsing is done.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The path is put in front of a parse error so that a bad measurement can be told from a bad
    // target.
    if (!ParseCurveText(text, points, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

const char* FitAlgorithmName(const EqualizerSetting& setting)
{
    return setting.algorithm == algorithm::kFir ? "FIR" : "biquad";
}

void PrintFit(const FitOptions& options, const BandFit& fit)
{
    const EqualizerSetting& setting = options.request.setting;
    std::printf("fit of %s%s%s: %s", options.response.c_str(), options.target.empty() ? "" : " to ",
                options.target.c_str(), FitAlgorithmName(setting));
    if (setting.algorithm == algorithm::kFir)
        std::printf(" %d taps", setting.firLength);
    std::printf(" at %d Hz%s%s, gains within +-%g dB, %d iterations\n", setting.sampleRate,
                setting.highCut ? ", high cut" : "", setting.lowCut ? ", low cut" : "", options.request.maxGainDb,
                fit.iterations);
    std::printf("band  centre Hz  gain dB\n");
    // Bands count from 1 in the table and from 0 in the arrays. A gain of -0.004 is under the
    // 0.005 threshold and prints as +0.00, while -0.006 prints as -0.01. This touches the table
    // alone; the outputs get fit.gainsDb unchanged.
    for (int band = 0; band < kBandCount; ++band) {
        const double gainDb = fit.gainsDb[static_cast<size_t>(band)];
        // No "-0.00" for a band the fit left alone.
        std::printf("%4d  %9g  %+7.2f\n", band + 1, kBandCentreHz[static_cast<size_t>(band)],
                    std::fabs(gainDb) < 0.005 ? 0.0 : gainDb);
    }
    std::printf("residual, real response minus wanted correction (dB):\n");
    std::printf("  %-18s %6s %6s\n", "octave", "rms", "max");
    char label[48];
    // Both limits are joined into one label first, so that the width of 18 pads them as a single
    // column under "octave".
    for (const Residual& row : ResidualByOctave(fit)) {
        std::snprintf(label, sizeof label, "%.0f-%.0f Hz", row.lowHz, row.highHz);
        std::printf("  %-18s %6.2f %6.2f\n", label, row.rmsDb, row.maxDb);
    }
    const Residual whole = WholeResidual(fit);
    std::printf("  %-18s %6.2f %6.2f\n", "all", whole.rmsDb, whole.maxDb);
}

// Serves text and binary data alike. The data goes to a temporary path and Commit comes last, so a
// failed write returns before anything is committed.
bool WriteText(const std::string& path, const std::string& text, std::string* error)
{
    files::SafeOutput output;
    if (!output.Open(path, error))
        return false;
    // Binary mode stops Windows from turning line feeds into CR LF, which would corrupt the setup
    // bytes that WriteSetup sends through here.
    std::FILE* file = std::fopen(output.TemporaryPath().c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing can fail where writing did not, because buffered data may reach the disk only now.
    // The file is also closed after a short write, so the handle does not leak.
    const bool closed = file != nullptr && std::fclose(file) == 0;
    if (!written || !closed) {
        *error = "cannot write " + path;
        return false;
    }
    return output.Commit(error);
}

// One line of 30 gains, as --curves reads it.
std::string CurvesFileText(const FitOptions& options, const EqCurve& gains)
{
    std::string text = "# band gains in dB, 24.8 Hz first, fitted to " + options.response + "\n";
    char value[32];
    for (size_t band = 0; band < gains.size(); ++band) {
        // The separator goes before each gain but the first: 1.5 and -3 become "1.5000, -3.0000",
        // with no comma at the end of the line.
        std::snprintf(value, sizeof value, "%s%.4f", band == 0 ? "" : ", ", gains[band]);
        text += value;
    }
    return text + "\n";
}

// The setting as the plug-in holds it: the fitted curve on every channel,
// with the algorithm, resolution and cut filters of the fit.
bool WriteSetup(const FitOptions& options, const EqCurve& gains, std::string* error)
{
    // Declared before the runner and so destroyed after it: the library stays loaded until the
    // runner is gone, on the early returns too.
    PluginModule module;
    if (!module.Open(options.plugin, error))
        return false;
    EffectSettings settings;
    settings.algorithm = options.request.setting.algorithm;
    settings.firLength = options.request.setting.firLength;
    settings.highCut = options.request.setting.highCut;
    settings.lowCut = options.request.setting.lowCut;
    settings.curvesDb.fill(gains);
    EffectRunner runner;
    // One channel is enough, as no audio is run: the effect is started so that its setting can be
    // read back from it.
    if (!runner.Begin(module, settings, options.request.setting.sampleRate, 1, error))
        return false;
    SetupRecord record;
    // The setting is read while the effect is still running. End comes before the result is
    // tested, so a failed read ends the run as well.
    const bool read = ReadEffectSetting(runner.HostSide(), runner.Effect(), &record);
    runner.End();
    if (!read) {
        *error = "the effect's saved chunk has an unexpected size; no setup file written";
        return false;
    }
    uint8_t bytes[kSetupFileSize];
    EncodeSetupFile(record, bytes);
    // The record may contain zero bytes, so the string is built with an explicit length; from the
    // pointer alone it would stop at the first zero.
    return WriteText(options.setupOut, std::string(reinterpret_cast<const char*>(bytes), sizeof bytes), error);
}

bool SavePreset(const FitOptions& options, const EqCurve& gains, std::string* error)
{
    // The module is needed to load the preset list, whose folder is where the new preset goes.
    PluginModule module;
    if (!module.Open(options.plugin, error))
        return false;
    PresetList list;
    if (!list.Load(module, error))
        return false;
    if (!SaveUserPreset(list.Folder(), options.savePreset, gains, error))
        return false;
    std::printf("saved preset \"%s\" in %s\n", options.savePreset.c_str(), list.Folder().c_str());
    return true;
}

bool WritePicture(const FitOptions& options, const FitCurves& curves, const BandFit& fit, std::string* error)
{
    const EqualizerSetting& setting = options.request.setting;
    char residual[96];
    std::snprintf(residual, sizeof residual, " at %d Hz, residual %.2f dB rms", setting.sampleRate,
                  WholeResidual(fit).rmsDb);
    std::string title = "fit of " + options.response + ": " + FitAlgorithmName(setting);
    if (setting.algorithm == algorithm::kFir)
        title += " " + std::to_string(setting.firLength) + " taps";
    title += residual;
    // Loaded before the output is opened, so a failure to get the drawing calls touches no file.
    const DrawingCalls* drawing = LoadDrawing(error);
    if (drawing == nullptr) {
        *error = "--png: " + *error;
        return false;
    }
    files::SafeOutput output;
    if (!output.Open(options.picture, error))
        return false;
    // The drawing call gives no reason for a failure, so the message names both possibilities.
    if (!drawing->drawFitPicture(curves, title, output.TemporaryPath())) {
        *error = "cannot draw or write " + options.picture;
        return false;
    }
    return output.Commit(error);
}

// The first failure stops the rest, but outputs already committed stay. The preset comes last, so
// it is saved only once every requested file has been written.
bool WriteOutputs(const FitOptions& options, const BandFit& fit, const std::vector<ResponsePoint>& measured,
                  const std::vector<ResponsePoint>* target, std::string* error)
{
    if (!options.picture.empty() && !WritePicture(options, CurvesOfFit(fit, measured, target), fit, error))
        return false;
    if (!options.curvesOut.empty() && !WriteText(options.curvesOut, CurvesFileText(options, fit.gainsDb), error))
        return false;
    if (!options.setupOut.empty() && !WriteSetup(options, fit.gainsDb, error))
        return false;
    return options.savePreset.empty() || SavePreset(options, fit.gainsDb, error);
}

}  // namespace

int RunFit(Arguments& arguments)
{
    FitOptions options;
    std::string error;
    if (!ParseFitOptions(arguments, &options, &error))
        return UsageError(error);
    std::vector<ResponsePoint> measured;
    std::vector<ResponsePoint> target;
    if (!ReadPoints(options.response, &measured, &error))
        return RunFailure(error);
    if (!options.target.empty() && !ReadPoints(options.target, &target, &error))
        return RunFailure(error);

    // Null, not an empty vector, stands for "no target", both here and in CurvesOfFit.
    const std::vector<ResponsePoint>* wanted = options.target.empty() ? nullptr : &target;
    const BandFit fit = FitBands(measured, wanted, options.request);
    if (!fit.ok)
        return RunFailure("the equalizer's filters could not be made for this setting");
    // Printed before any output is written, so the gains and the residual are shown even when a
    // file then fails.
    PrintFit(options, fit);
    if (!WriteOutputs(options, fit, measured, wanted, &error))
        return RunFailure(error);
    return 0;
}

}  // namespace velmora::host::cli
