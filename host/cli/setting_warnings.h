#pragma once

// Warnings for what a run would otherwise change without a word: options
// that name channels the file does not have, a curve file that does not
// cover the file's channels, an output format the container cannot hold.

#include <string>

#include "host/audio/audio_file.h"
#include "host/cli/process_options.h"

namespace velmora::host::cli {

void WarnAboutChannels(const ProcessOptions& options, int fileChannels);
void WarnAboutOutputFormat(const std::string& outputPath, audio::SampleFormat requested);

}  // namespace velmora::host::cli
