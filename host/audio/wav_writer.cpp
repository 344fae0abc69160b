#include <algorithm>
#include <cstring>
#include <vector>

#include "host/audio/file_handle.h"
#include "host/audio/frame_codec.h"
#include "host/audio/sample_codec.h"
#include "host/audio/wav_format.h"

namespace velmora::host::audio {

namespace {

// Speaker masks of the usual layouts up to 5.1; more channels stay unassigned.
constexpr uint32_t kChannelMasks[7] = {0, 0x4, 0x3, 0x7, 0x33, 0x37, 0x3F};
// Frames are encoded into a buffer of about this size and written from it:
// each write into the page cache costs the file system a fixed amount besides
// its bytes, so a few large writes cost less than many small ones.
constexpr size_t kWriteBufferBytes = size_t{512} << 10;
// RIFF sizes are 32-bit.
constexpr int64_t kMaxRiffBytes = 0xFFFFFFFFLL;

// The longest header: RIFF, an extensible fmt chunk and the data chunk header.
constexpr size_t kMaxHeaderBytes = 12 + 8 + 40 + 8;

struct HeaderBytes {
    uint8_t bytes[kMaxHeaderBytes] = {};
    size_t size = 0;

    void Put16(uint32_t value)
    {
        bytes[size++] = static_cast<uint8_t>(value);
        bytes[size++] = static_cast<uint8_t>(value >> 8);
    }
    void Put32(uint32_t value)
    {
        Put16(value & 0xFFFF);
        Put16(value >> 16);
    }
    void PutBytes(const void* data, size_t count)
    {
        std::memcpy(bytes + size, data, count);
        size += count;
    }
};

bool IsFloat(SampleFormat format)
{
    return format == SampleFormat::kFloat32 || format == SampleFormat::kFloat64;
}

HeaderBytes Header(const AudioFileInfo& info, bool extensible, uint32_t dataBytes)
{
    const auto bytesPerSample = static_cast<uint32_t>(BytesPerSample(info.format));
    const auto blockAlign = static_cast<uint32_t>(info.channels) * bytesPerSample;
    const uint16_t tag = IsFloat(info.format) ? kTagFloat : kTagPcm;
    const uint32_t fmtSize = extensible ? 40 : 16;
    const uint32_t pad = dataBytes & 1;
    HeaderBytes out;
    out.PutBytes("RIFF", 4);
    out.Put32(4 + (8 + fmtSize) + (8 + dataBytes + pad));
    out.PutBytes("WAVEfmt ", 8);
    out.Put32(fmtSize);
    out.Put16(extensible ? kTagExtensible : tag);
    out.Put16(static_cast<uint32_t>(info.channels));
    out.Put32(static_cast<uint32_t>(info.sampleRate));
    out.Put32(static_cast<uint32_t>(info.sampleRate) * blockAlign);
    out.Put16(blockAlign);
    out.Put16(8 * bytesPerSample);
    if (extensible) {
        out.Put16(22);
        out.Put16(8 * bytesPerSample);
        out.Put32(info.channels < 7 ? kChannelMasks[info.channels] : 0);
        out.Put16(tag);
        out.PutBytes(kSubtypeTail, sizeof kSubtypeTail);
    }
    out.PutBytes("data", 4);
    out.Put32(dataBytes);
    return out;
}

class WavSink final : public AudioSink {
public:
    WavSink(FileHandle file, const AudioFileInfo& info, bool extensible)
        : file_(std::move(file)), info_(info), extensible_(extensible)
    {
        pieceFrames_ = std::max<size_t>(1, kWriteBufferBytes / FrameBytes());
        bytes_.resize(pieceFrames_ * FrameBytes());
    }

    bool WriteHeader()
    {
        const HeaderBytes header = Header(info_, extensible_, 0);
        headerBytes_ = static_cast<int64_t>(header.size);
        return std::fwrite(header.bytes, 1, header.size, file_.get()) == header.size;
    }

    bool Write(const double* interleaved, int64_t frames) override
    {
        const auto width = static_cast<size_t>(info_.channels);
        return WritePieces(frames, [&](size_t now, int64_t done) {
            const double* samples = interleaved + static_cast<size_t>(done) * width;
            clips_.Count(samples, now * width, info_.format);
            EncodeSamples(samples, now * width, info_.format, bytes_.data());
        });
    }

    // Straight from each channel's array into the file's bytes, all channels
    // in one pass that also finds their peak.
    bool WritePlanar(const double* const* channels, int channelCount, int64_t frames) override
    {
        if (channelCount != info_.channels)
            return false;
        const auto width = static_cast<size_t>(info_.channels);
        const double* piece[kMaxFileChannels];
        return WritePieces(frames, [&](size_t now, int64_t done) {
            for (size_t c = 0; c < width; ++c)
                piece[c] = channels[c] + done;
            const double peak = EncodeFramesPeak(piece, width, now, info_.format, bytes_.data());
            clips_.CountEncoded(piece, width, now, info_.format, peak);
        });
    }

    bool Finish() override
    {
        if (!file_)
            return false;
        const auto dataBytes = static_cast<uint32_t>(dataBytes_);
        bool ok = true;
        if ((dataBytes & 1) != 0)
            ok = std::fputc(0, file_.get()) != EOF;
        const HeaderBytes header = Header(info_, extensible_, dataBytes);
        ok = ok && SeekTo(file_.get(), 0) && std::fwrite(header.bytes, 1, header.size, file_.get()) == header.size;
        ok = std::fclose(file_.release()) == 0 && ok;
        return ok;
    }

private:
    // Encodes and writes frames frames a piece at a time: encode(frames in
    // the piece, frames before it) fills bytes_.
    template <class Encode>
    bool WritePieces(int64_t frames, const Encode& encode)
    {
        if (headerBytes_ + (dataBytes_ + frames * static_cast<int64_t>(FrameBytes())) + 1 > kMaxRiffBytes)
            return false;
        for (int64_t done = 0; done < frames;) {
            const auto now = static_cast<size_t>(std::min<int64_t>(frames - done, static_cast<int64_t>(pieceFrames_)));
            encode(now, done);
            if (std::fwrite(bytes_.data(), FrameBytes(), now, file_.get()) != now)
                return false;
            done += static_cast<int64_t>(now);
            dataBytes_ += static_cast<int64_t>(now * FrameBytes());
        }
        return true;
    }

    size_t FrameBytes() const
    {
        return static_cast<size_t>(info_.channels) * static_cast<size_t>(BytesPerSample(info_.format));
    }

    FileHandle file_;
    AudioFileInfo info_;
    bool extensible_;
    size_t pieceFrames_ = 1;
    std::vector<uint8_t> bytes_;
    int64_t headerBytes_ = 0;
    int64_t dataBytes_ = 0;
};

// An empty file that already stands there (the temporary a safe output
// made) is written as it is: truncating it, even to the length it has, makes
// ext4 write the whole file back when it is closed, on the writer's time,
// which a file written from nothing leaves to the kernel's flusher.
std::FILE* OpenForWriting(const std::string& path)
{
    if (std::FILE* existing = std::fopen(path.c_str(), "r+b")) {
        if (FileLength(existing) == 0)
            return existing;
        std::fclose(existing);
    }
    return std::fopen(path.c_str(), "wb");
}

}  // namespace

std::unique_ptr<AudioSink> CreateWavSink(const std::string& path, const AudioFileInfo& info, std::string* error,
                                         WavWriteOptions options)
{
    if (info.channels < 1 || info.channels > kMaxFileChannels || info.sampleRate <= 0) {
        if (error != nullptr)
            *error = "cannot write a WAV file with this channel count or sample rate";
        return nullptr;
    }
    bool extensible = options.header == WavWriteOptions::Header::kExtensible;
    if (options.header == WavWriteOptions::Header::kAutomatic)
        extensible = info.channels > 2 || BytesPerSample(info.format) > 2;
    FileHandle file(OpenForWriting(path));
    if (!file) {
        if (error != nullptr)
            *error = "cannot create the file";
        return nullptr;
    }
    auto sink = std::make_unique<WavSink>(std::move(file), info, extensible);
    if (!sink->WriteHeader()) {
        if (error != nullptr)
            *error = "cannot write the header";
        return nullptr;
    }
    return sink;
}

}  // namespace velmora::host::audio
