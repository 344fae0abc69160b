/*
 * Picks the code that reads or writes an audio file: the WAV code here, or the libsndfile module
 * where the build has it. Reading goes by the first bytes of the content, so a wrong extension
 * does no harm, while writing goes by the extension of a name. A null result comes with its reason
 * in *error, so error must point to a string.
 */
#include "host/audio/audio_file.h"

#include <cctype>
#include <cstdio>

#include "host/audio/file_handle.h"
#include "host/audio/wav_format.h"
#include "host/files/input_file.h"
#ifdef VELMORA_HAVE_SNDFILE
#include "host/audio/sndfile_module.h"
#endif

namespace velmora::host::audio {

namespace {

// Only the path's tail is lowered, so dotted must be given in lower case: "Take.WAV" matches
// ".wav".
bool HasExtension(const std::string& path, const std::string& dotted)
{
    if (path.size() < dotted.size())
        return false;
    std::string tail = path.substr(path.size() - dotted.size());
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127.
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == dotted;
}

bool HasWavExtension(const std::string& path)
{
    return HasExtension(path, ".wav");
}

}  // namespace

SampleFormat StoredSampleFormat(const std::string& path, SampleFormat requested)
{
    const bool flacCannotHold =
        requested == SampleFormat::kPcm32 || requested == SampleFormat::kFloat32 || requested == SampleFormat::kFloat64;
    return HasExtension(path, ".flac") && flacCannotHold ? SampleFormat::kPcm24 : requested;
}

std::unique_ptr<AudioSource> OpenAudioSource(const std::string& path, std::string* error)
{
    if (!files::CheckInputFile(path, -1, error))
        return nullptr;
    uint8_t head[12] = {};
    size_t got = 0;
    {
        // The inner block closes this handle before a source opens the path again.
        FileHandle file(std::fopen(path.c_str(), "rb"));
        if (!file) {
            *error = "cannot open " + path;
            return nullptr;
        }
        got = std::fread(head, 1, sizeof head, file.get());
    }
    std::string reason;
    std::unique_ptr<AudioSource> source;
    // got goes along because a file shorter than 12 bytes fills only part of head.
    if (LooksLikeWav(head, got)) {
        source = OpenWavSource(path, &reason);
    } else {
#ifdef VELMORA_HAVE_SNDFILE
        if (const SndfileModule* sndfile = LoadSndfileModule(&reason))
            source = sndfile->openSource(path, &reason);
#else
        reason = "not a WAV file (this build reads WAV only)";
#endif
    }
    if (!source)
        *error = path + ": " + reason;
    return source;
}

std::unique_ptr<AudioSink> CreateAudioSink(const std::string& path, const AudioFileInfo& info, std::string* error,
                                           const std::string& typeName)
{
    // Only the container and the error text follow this name; the bytes go to path. With path
    // "x.tmp" and typeName "out.wav", a WAV is written to x.tmp.
    const std::string& named = typeName.empty() ? path : typeName;
    std::string reason;
    std::unique_ptr<AudioSink> sink;
    if (HasWavExtension(named)) {
        sink = CreateWavSink(path, info, &reason);
    } else {
#ifdef VELMORA_HAVE_SNDFILE
        if (const SndfileModule* sndfile = LoadSndfileModule(&reason))
            sink = sndfile->createSink(path, info, &reason, named);
#else
        reason = "this build writes WAV files only (.wav)";
#endif
    }
    if (!sink)
        *error = named + ": " + reason;
    return sink;
}

}  // namespace velmora::host::audio
