/*
 * Reads and writes audio files through libsndfile behind the AudioSource and AudioSink interfaces.
 * The two open functions check the format, set how libsndfile converts doubles, and pass the open
 * handle to a source or sink that owns it from then on. When opening fails they return null and
 * put the reason in *error. Failures during reading are kept in the source's readError_ instead,
 * while the sink reports through the results of Write and Finish. The exported function at the end
 * hands out both open functions as a table of pointers.
 */
#include "host/audio/sndfile_io.h"

#include "host/audio/sndfile_module.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace velmora::host::audio {

namespace {

// The result of sf_close is lost here, so a sink that must know whether closing worked has to go
// through Finish.
struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

SampleFormat FormatOf(int subtype)
{
    // 8-bit files are reported as 16-bit, and subtypes not listed, such as Vorbis, as float32.
    // This affects only the reported format, since Read delivers doubles either way.
    switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16: return SampleFormat::kPcm16;
    case SF_FORMAT_PCM_24: return SampleFormat::kPcm24;
    case SF_FORMAT_PCM_32: return SampleFormat::kPcm32;
    case SF_FORMAT_DOUBLE: return SampleFormat::kFloat64;
    default: return SampleFormat::kFloat32;
    }
}

int SubtypeOf(SampleFormat format)
{
    switch (format) {
    case SampleFormat::kPcm16: return SF_FORMAT_PCM_16;
    case SampleFormat::kPcm24: return SF_FORMAT_PCM_24;
    case SampleFormat::kPcm32: return SF_FORMAT_PCM_32;
    case SampleFormat::kFloat32: return SF_FORMAT_FLOAT;
    case SampleFormat::kFloat64: return SF_FORMAT_DOUBLE;
    }
    return SF_FORMAT_FLOAT;
}

int ContainerOf(const std::string& path)
{
    // "take.FLAC" gives "flac". A name without a dot gives an empty extension and so 0, which no
    // libsndfile container code uses.
    const auto dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "aif" || extension == "aiff")
        return SF_FORMAT_AIFF;
    if (extension == "flac")
        return SF_FORMAT_FLAC;
    if (extension == "caf")
        return SF_FORMAT_CAF;
    if (extension == "w64")
        return SF_FORMAT_W64;
    if (extension == "au" || extension == "snd")
        return SF_FORMAT_AU;
    if (extension == "ogg" || extension == "oga")
        return SF_FORMAT_OGG;
    return 0;
}

class SndfileSource final : public AudioSource {
public:
    SndfileSource(SndfileHandle file, const SF_INFO& info) : file_(std::move(file))
    {
        info_.channels = info.channels;
        info_.sampleRate = info.samplerate;
        info_.frames = info.frames;
        info_.format = FormatOf(info.format & SF_FORMAT_SUBMASK);
    }

    int64_t Read(double* out, int64_t frames) override
    {
        // A request for zero or fewer frames returns 0 and is not taken for an early end, as 0 is
        // not below it.
        const int64_t got = frames > 0 ? sf_readf_double(file_.get(), out, frames) : 0;
        framesRead_ += got;
        // framesRead_ must already include this read, as NoteEarlyEnd compares it with the header.
        // The first error noted is kept.
        if (got < frames && readError_.empty())
            NoteEarlyEnd();
        return got;
    }

private:
    // libsndfile ends a damaged or truncated stream as if it were complete;
    // the frame count of the header tells the two apart.
    void NoteEarlyEnd()
    {
        // An error from the decoder wins over the frame count. Otherwise, a header of 1000 frames
        // with 900 delivered reports 100 missing, and a complete file reports nothing.
        if (sf_error(file_.get()) != SF_ERR_NO_ERROR)
            readError_ = std::string("read error: ") + sf_strerror(file_.get());
        else if (framesRead_ < info_.frames)
            readError_ = "the file ends " + std::to_string(info_.frames - framesRead_) +
                         " frames before its header says";
    }

    SndfileHandle file_;
    int64_t framesRead_ = 0;
};

class SndfileSink final : public AudioSink {
public:
    SndfileSink(SndfileHandle file, int channels, SampleFormat stored)
        : file_(std::move(file)), channels_(channels), stored_(stored)
    {
    }

    bool Write(const double* interleaved, int64_t frames) override
    {
        // Counted from the caller's doubles, since saturation happens inside the write and leaves
        // no trace here.
        clips_.Count(interleaved, static_cast<size_t>(frames) * static_cast<size_t>(channels_), stored_);
        return sf_writef_double(file_.get(), interleaved, frames) == frames;
    }

    // Releasing the handle keeps the destructor from closing it a second time. It is null
    // afterwards, so no Write may follow.
    bool Finish() override { return sf_close(file_.release()) == 0; }

private:
    SndfileHandle file_;
    int channels_;
    SampleFormat stored_;  // what the container holds, which may differ from what was asked
};

}  // namespace

std::unique_ptr<AudioSource> OpenSndfileSource(const std::string& path, std::string* error)
{
    // libsndfile expects a zeroed format field when opening for reading.
    SF_INFO info{};
    SndfileHandle file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        *error = sf_strerror(nullptr);
        return nullptr;
    }
    // The upper limit matters to ReadPlanarFinite, which keeps one pointer per channel in an array
    // of kMaxFileChannels. Returning here closes the file through the handle.
    if (info.channels < 1 || info.channels > kMaxFileChannels || info.samplerate <= 0 || info.frames < 0) {
        *error = "unsupported channel count or sample rate";
        return nullptr;
    }
    // Integer files arrive at full scale 1.0 like ours, with no clipping of floats.
    sf_command(file.get(), SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    return std::make_unique<SndfileSource>(std::move(file), info);
}

std::unique_ptr<AudioSink> CreateSndfileSink(const std::string& path, const AudioFileInfo& info, std::string* error,
                                             const std::string& typeName)
{
    // The container follows typeName, not path, so the file written may have a different ending.
    const int container = ContainerOf(typeName);
    if (container == 0) {
        *error = "unknown output file type (use .wav, .aiff, .flac, .caf, .w64 or .au)";
        return nullptr;
    }
    SF_INFO sfInfo{};
    sfInfo.channels = info.channels;
    sfInfo.samplerate = info.sampleRate;
    // Ogg is written as Vorbis, which has no integer sample format, so float32 stands for it
    // whatever info.format asks.
    const SampleFormat stored =
        container == SF_FORMAT_OGG ? SampleFormat::kFloat32 : StoredSampleFormat(typeName, info.format);
    sfInfo.format = container | (container == SF_FORMAT_OGG ? SF_FORMAT_VORBIS : SubtypeOf(stored));
    // Checked before sf_open, because opening for writing empties a file already at path. A
    // refused combination, such as float samples in FLAC, leaves that file untouched.
    if (sf_format_check(&sfInfo) == 0) {
        *error = "libsndfile cannot write this sample format into this file type";
        return nullptr;
    }
    SndfileHandle file(sf_open(path.c_str(), SFM_WRITE, &sfInfo));
    if (!file) {
        *error = sf_strerror(nullptr);
        return nullptr;
    }
    // Samples beyond full scale saturate as in our own WAV writer.
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return std::make_unique<SndfileSink>(std::move(file), info.channels, stored);
}

}  // namespace velmora::host::audio

// The module's one export: the tool finds the calls above through it.
extern "C" __attribute__((visibility("default"))) const velmora::host::audio::SndfileModule* velmora_host_sndfile()
{
    // Static, so the returned pointer stays valid for as long as the module is loaded.
    static const velmora::host::audio::SndfileModule calls{velmora::host::audio::OpenSndfileSource,
                                                           velmora::host::audio::CreateSndfileSink};
    return &calls;
}
