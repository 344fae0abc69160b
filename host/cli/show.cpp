// velmora-host show: the setting a process run would give the effect, read
// back from the effect itself once the options, the saved chunk, the setup
// file and the presets have reached it.

#include <cstdio>
#include <string>

#include "engine/channel_state.h"
#include "host/cli/counted.h"
#include "host/cli/effect_preparation.h"
#include "host/cli/help_texts.h"
#include "host/cli/run_outputs.h"
#include "host/cli/setting_warnings.h"
#include "host/cli/show_format.h"
#include "host/cli/standard_streams.h"
#include "host/effect_setting.h"
#include "host/files/input_file.h"
#include "presets/curve_exchange.h"

namespace velmora::host::cli {

namespace {

// Without a file the setting is shown for every channel at this rate; the
// curves and switches do not depend on the rate.
constexpr int32_t kRateWithoutFile = 48000;

// What the command line asks for. ReadFileLayout later replaces channels with the file's own count
// when input is set.
struct ShowRequest {
    ProcessOptions options;
    std::string input;  // empty: no file
    int channels = kEffectChannels;
    bool json = false;
    // "graphiceq" or "csv": one channel's curve in that format instead of the setting.
    std::string exportFormat;
    // Counted from 0, and checked against the channels really shown only in RunShow, once the
    // file's layout is known.
    int exportChannel = 0;
};

// Reads --export and --channel. The json flag must already be in the request, because the two
// output forms exclude each other. --channel is range checked even without --export, though it
// then has no effect.
bool ParseExport(Arguments& arguments, ShowRequest* request, std::string* error)
{
    request->exportFormat = arguments.Value("--export");
    int64_t channel = 1;
    if (auto text = arguments.Optional("--channel");
        text && !ParseInteger("--channel", *text, 1, kEffectChannels, &channel, error))
        return false;
    request->exportChannel = static_cast<int>(channel) - 1;
    if (request->exportFormat.empty())
        return true;
    if (request->exportFormat != "graphiceq" && request->exportFormat != "csv") {
        *error = "--export: '" + request->exportFormat + "' is neither graphiceq nor csv";
        return false;
    }
    if (request->json) {
        *error = "--export and --json each replace the setting's text; give one";
        return false;
    }
    return true;
}

// The curve as other equalizers and measurement tools read it.
std::string ExportedCurve(const ShowRequest& request, const ShownSetting& shown)
{
    const EqCurve& curve = shown.record.channels[request.exportChannel].curve;
    return request.exportFormat == "csv" ? FormatCurveTable(curve, kBandCentreHz)
                                         : FormatGraphicEq(curve, kBandCentreHz);
}

bool ParseShowRequest(Arguments& arguments, ShowRequest* request, std::string* error)
{
    // Has to come before ParseExport, which tests this flag.
    request->json = arguments.Flag("--json");
    if (!ParseExport(arguments, request, error))
        return false;
    int64_t channels = kEffectChannels;
    if (auto text = arguments.Optional("--channels");
        text && !ParseInteger("--channels", *text, 1, kEffectChannels, &channels, error))
        return false;
    request->channels = static_cast<int>(channels);
    if (!ParseSettingOptions(arguments, &request->options, error))
        return false;
    // Positional arguments are taken once the options have been read. At most one is accepted as
    // the input file, and with two or more the count passed on stays 1, leaving the rest to be
    // reported.
    const std::vector<std::string> positional = arguments.Positional();
    *error = LeftoverError(arguments, positional.size() <= 1 ? positional.size() : 1);
    if (!error->empty())
        return false;
    if (!positional.empty())
        request->input = positional[0];
    return true;
}

// The file's channels and rate when a file is named.
bool ReadFileLayout(ShowRequest* request, int32_t* rate, std::string* error)
{
    *rate = kRateWithoutFile;
    if (request->input.empty())
        return true;
    // Declared before source and therefore destroyed after it, so a staged copy of standard input
    // is removed only once its reader is gone.
    StandardStreams streams;
    std::string path = request->input;
    if (!streams.StageInput(&path, error))
        return false;
    auto source = audio::OpenAudioSource(path, error);
    if (!source)
        return false;
    // Refused before the count reaches request->channels, which later bounds the loops over the
    // per-channel arrays.
    if (source->Info().channels > kEffectChannels) {
        *error = request->input + ": " + Counted(source->Info().channels, "channel") + "; the equalizer takes 1 to 6";
        return false;
    }
    // The file's count wins over --channels, and the warnings then measure the channel options
    // against it.
    request->channels = source->Info().channels;
    WarnAboutChannels(request->options, request->channels);
    *rate = source->Info().sampleRate;
    return true;
}

}  // namespace

// Checks the arguments and the file first, then loads the plugin, applies the setting in a runner
// and reads it back to print it. Bad arguments return through UsageError, including preset choices
// that can only be checked once the plugin's list is loaded; trouble with files or the effect
// returns through RunFailure.
int RunShow(Arguments& arguments)
{
    ShowRequest request;
    std::string error;
    if (!ParseShowRequest(arguments, &request, &error))
        return UsageError(error);
    int32_t rate = kRateWithoutFile;
    if (!ReadFileLayout(&request, &rate, &error))
        return RunFailure(error);

    // Declared before runner, so it is destroyed after the effect that runs from it.
    PluginModule module;
    if (!module.Open(request.options.plugin, &error))
        return RunFailure(error);
    PresetList presetList;
    if (!presetList.Load(module, &error))
        return RunFailure(error);
    PresetSlots slots;
    if (!FindPresetSlots(presetList, request.options, &slots, &error))
        return UsageError(error);
    std::vector<uint8_t> stateBytes;
    if (!request.options.stateIn.empty() &&
        !files::ReadInputFile(request.options.stateIn, kStateFileMaxBytes, &stateBytes, &error))
        return RunFailure(error);

    // No audio is processed: Begin gets the setting, the rate and the channel count, and Prepare
    // brings in the saved state and the presets.
    EffectRunner runner;
    if (!runner.Begin(module, request.options.settings, rate, request.channels, &error,
                      Prepare(request.options, stateBytes, slots)))
        return RunFailure(error);
    ShownSetting shown;
    shown.channels = request.channels;
    // Both readings are taken while the effect is still running. The reported parameters supply
    // mute, which the record lacks.
    shown.reported = runner.Reported();
    const bool complete = ReadEffectSetting(runner.HostSide(), runner.Effect(), &shown.record);
    // Ended before the result is tested, so a failed read also shuts the runner down.
    runner.End();
    if (!complete)
        return RunFailure(ChunkSizeError("the setting cannot be read back"));
    for (int c = 0; c < shown.channels; ++c)
        shown.presetNames[static_cast<size_t>(c)] = PresetName(presetList, shown.record.channels[c].presetIndex);

    if (!request.exportFormat.empty()) {
        // --channel was only checked against the effect's own limit. On a stereo file --channel 5
        // becomes index 4, which is not below 2 and is refused here.
        if (request.exportChannel >= shown.channels)
            return UsageError("--channel " + std::to_string(request.exportChannel + 1) + ": the file has " +
                              Counted(shown.channels, "channel"));
        std::fputs(ExportedCurve(request, shown).c_str(), stdout);
        return 0;
    }
    std::fputs((request.json ? SettingJson(shown) : SettingText(shown)).c_str(), stdout);
    // The hint stays out of the JSON form so that standard output remains one parseable document,
    // and it appears only when the response command is found.
    if (!request.json && FindCommand("response") != nullptr)
        std::printf("the response as a picture: velmora-host response --png FILE.png with the same options\n");
    return 0;
}

// Lists the centres ten to a line. Each number brings its own leading space, and a line break
// follows bands 10, 20 and so on.
std::string ShowHelpNotes()
{
    std::string text = "band centre frequencies in Hz, band 1 first:\n ";
    for (size_t band = 0; band < kBandCentreHz.size(); ++band)
        text += " " + BandCentreText(kBandCentreHz[band]) + (band % 10 == 9 ? "\n " : "");
    // Cuts the trailing break and space left when the last band ends a full line; the + 1 keeps
    // the last visible character.
    return text.substr(0, text.find_last_not_of(" \n") + 1);
}

}  // namespace velmora::host::cli
