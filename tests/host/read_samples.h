#pragma once

// What the command-line tests read back from the files a command wrote.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/audio/audio_file.h"

namespace velmora::testing {

// Every frame of the audio file, interleaved at full scale 1.0, with its
// format in info; empty, and a test failure, when it does not open. A short
// read is a test failure too.
inline std::vector<double> ReadAll(const std::string& path, host::audio::AudioFileInfo* info)
{
    std::string error;
    std::unique_ptr<host::audio::AudioSource> source = host::audio::OpenAudioSource(path, &error);
    EXPECT_TRUE(source) << error;
    if (!source)
        return {};
    *info = source->Info();
    std::vector<double> samples(static_cast<size_t>(info->frames * info->channels));
    EXPECT_EQ(source->Read(samples.data(), info->frames), info->frames);
    return samples;
}

}  // namespace velmora::testing
