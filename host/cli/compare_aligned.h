#pragma once

#include <string>

#include "host/audio/audio_file.h"

namespace velmora::host::cli {

struct NamedSource {
    const std::string& name;
    audio::AudioSource& source;
};

// compare --align: both files read whole, the lag between them found and
// reported, then the frames they share once lined up compared as without
// --align. The files have the same channels and rate. The exit code.
int CompareAligned(NamedSource a, NamedSource b, int64_t maxLagFrames, double tolerance);

}  // namespace velmora::host::cli
