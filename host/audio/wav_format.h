#pragma once

// The WAV container: RIFF/WAVE with a "fmt " chunk (PCM, IEEE float or
// WAVE_FORMAT_EXTENSIBLE carrying either) and a "data" chunk.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "host/audio/audio_file.h"

namespace velmora::host::audio {

// Format tags of the "fmt " chunk.
inline constexpr uint16_t kTagPcm = 1;
inline constexpr uint16_t kTagFloat = 3;
inline constexpr uint16_t kTagExtensible = 0xFFFE;
// Bytes 2..15 of every KSDATAFORMAT_SUBTYPE GUID that carries a format tag.
inline constexpr uint8_t kSubtypeTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct WavLayout {
    AudioFileInfo info;
    int64_t dataOffset = 0;  // first sample byte in the file
    int32_t blockAlign = 0;
};

// Reads and checks every chunk header of an open file against its real size.
// False with a reason when the header is malformed or the format unsupported.
bool ReadWavLayout(std::FILE* file, WavLayout* layout, std::string* error);

std::unique_ptr<AudioSource> OpenWavSource(const std::string& path, std::string* error);
// The same over an open file, which the source then owns (closed on failure
// too); a memory stream serves as well, for the fuzz target.
std::unique_ptr<AudioSource> OpenWavStream(std::FILE* file, std::string* error);

struct WavWriteOptions {
    // Write WAVE_FORMAT_EXTENSIBLE; by default for more than two channels or
    // more than 16 bits, as readers expect.
    enum class Header { kAutomatic, kPlain, kExtensible } header = Header::kAutomatic;
};

std::unique_ptr<AudioSink> CreateWavSink(const std::string& path, const AudioFileInfo& info, std::string* error,
                                         WavWriteOptions options = {});

// Whether the first bytes are those of a RIFF/WAVE file.
bool LooksLikeWav(const uint8_t* bytes, size_t size);

}  // namespace velmora::host::audio
