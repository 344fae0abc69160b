#pragma once

// Containers other than WAV (AIFF, FLAC, CAF, W64, AU) go through
// libsndfile, which the native build keeps in a module of its own: only a
// run that reads or writes such a file loads libsndfile and its codecs.

#include <memory>
#include <string>

#include "host/audio/audio_file.h"

namespace velmora::host::audio {

inline constexpr char kSndfileModuleFile[] = "velmora-host-sndfile.so";
inline constexpr char kSndfileModuleEntry[] = "velmora_host_sndfile";

// What the module offers: the calls of sndfile_io.h.
struct SndfileModule {
    std::unique_ptr<AudioSource> (*openSource)(const std::string& path, std::string* error);
    std::unique_ptr<AudioSink> (*createSink)(const std::string& path, const AudioFileInfo& info, std::string* error,
                                             const std::string& typeName);
};

// The module's entry point, exported under kSndfileModuleEntry.
using SndfileModuleEntry = const SndfileModule* (*)();

// The module, loaded on first use; null with what is missing in *error.
const SndfileModule* LoadSndfileModule(std::string* error);

}  // namespace velmora::host::audio
