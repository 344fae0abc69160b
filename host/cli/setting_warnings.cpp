/*
 * Compares what the options ask for with what the files can hold, and warns about the difference
 * without stopping the run. WarnAboutChannels needs the file's channel count, so it runs after the
 * audio file is opened.
 */
#include "host/cli/setting_warnings.h"

#include "host/cli/counted.h"

namespace velmora::host::cli {

namespace {

void WarnAboutChannelOptions(const ProcessOptions& options, int fileChannels)
{
    for (int c = fileChannels; c < kEffectChannels; ++c) {
        const auto index = static_cast<size_t>(c);
        const std::string own = "-" + std::to_string(c + 1);
        if (options.curveOptionGiven[index])
            Warn("--curve" + own + ": the file has " + Counted(fileChannels, "channel") + "; channel " +
                 std::to_string(c + 1) + " is not in it");
        // presetOptions keeps the spelling that chose the preset. Only the channel's own option
        // warns: on a stereo file --preset-3 does, while a preset that reached channel 3 through
        // another option stays silent.
        if (options.presets[index] && options.presetOptions[index] == "--preset" + own)
            Warn("--preset" + own + ": the file has " + Counted(fileChannels, "channel") + "; channel " +
                 std::to_string(c + 1) + " is not in it");
    }
}

// One curve serves every channel; otherwise line k is channel k's curve.
void WarnAboutCurveFile(const ProcessOptions& options, int fileChannels)
{
    const auto curves = static_cast<int>(options.curveFileCurves);
    if (curves <= 1 || curves == fileChannels)
        return;
    const std::string holds =
        options.curvesIn + " holds " + Counted(curves, "curve") + " for " + Counted(fileChannels, "channel");
    if (curves < fileChannels)
        Warn(holds + "; " + (fileChannels - curves == 1 ? "channel " : "channels ") + std::to_string(curves + 1) +
             (fileChannels - curves == 1 ? "" : " to " + std::to_string(fileChannels)) + " stay flat");
    else
        Warn(holds + "; the curves from line " + std::to_string(fileChannels + 1) + " on are not used");
}

}  // namespace

void WarnAboutChannels(const ProcessOptions& options, int fileChannels)
{
    WarnAboutChannelOptions(options, fileChannels);
    WarnAboutCurveFile(options, fileChannels);
}

void WarnAboutOutputFormat(const std::string& outputPath, audio::SampleFormat requested)
{
    // StoredSampleFormat tells from the path what will really be written; an unchanged format
    // needs no warning.
    const audio::SampleFormat stored = audio::StoredSampleFormat(outputPath, requested);
    if (stored != requested)
        Warn(std::string(audio::SampleFormatName(requested)) +
             " samples do not fit a FLAC file, which holds integers of at most 24 bits; writing " +
             audio::SampleFormatName(stored));
}

}  // namespace velmora::host::cli
