#pragma once

// Containers other than WAV (AIFF, FLAC, ...) through libsndfile; native
// builds only.

#include <memory>
#include <string>

#include "host/audio/audio_file.h"

namespace velmora::host::audio {

std::unique_ptr<AudioSource> OpenSndfileSource(const std::string& path, std::string* error);
// The container from the extension of typeName (".aiff", ".flac", ...).
std::unique_ptr<AudioSink> CreateSndfileSink(const std::string& path, const AudioFileInfo& info, std::string* error,
                                             const std::string& typeName);

}  // namespace velmora::host::audio
