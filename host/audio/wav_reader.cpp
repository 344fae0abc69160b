/*
 * Reads PCM and float WAV data as doubles. OpenWavSource opens the path and passes the stream to
 * OpenWavStream, which lets ReadWavLayout walk the chunks and ParseFmt check the format, seeks to
 * the first sample and builds a WavSource. From there reading is strictly sequential: ReadPieces
 * fills a shared byte buffer piece by piece, and the interleaved and planar reads differ only in
 * how they decode it. The readers lean on the parser's checks of channel count, sample size and
 * block align and do not repeat them.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/audio/file_handle.h"
#include "host/audio/frame_codec.h"
#include "host/audio/sample_codec.h"
#include "host/audio/wav_format.h"

namespace velmora::host::audio {

namespace {

constexpr uint32_t kPlainFmtSize = 16;
constexpr uint32_t kExtensibleFmtSize = 40;
constexpr uint32_t kMaxFmtSize = 1024;
constexpr size_t kReadChunkFrames = 4096;

uint16_t Word16(const uint8_t* at)
{
    // Assembled byte by byte, so neither the alignment of the pointer nor the host's byte order
    // matters: 0x44 0xAC gives 0xAC44, 44100.
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t Word32(const uint8_t* at)
{
    // Each byte is widened to unsigned before its shift; as a promoted int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

bool Fail(std::string* error, const char* reason)
{
    if (error != nullptr)
        *error = reason;
    return false;
}

bool FormatFromTag(uint16_t tag, uint16_t bits, SampleFormat* format)
{
    if (tag == kTagPcm && bits == 16)
        *format = SampleFormat::kPcm16;
    else if (tag == kTagPcm && bits == 24)
        *format = SampleFormat::kPcm24;
    else if (tag == kTagPcm && bits == 32)
        *format = SampleFormat::kPcm32;
    else if (tag == kTagFloat && bits == 32)
        *format = SampleFormat::kFloat32;
    else if (tag == kTagFloat && bits == 64)
        *format = SampleFormat::kFloat64;
    else
        return false;
    return true;
}

bool ParseFmt(const uint8_t* fmt, uint32_t size, WavLayout* layout, std::string* error)
{
    if (size < kPlainFmtSize)
        return Fail(error, "the fmt chunk is shorter than 16 bytes");
    uint16_t tag = Word16(fmt);
    const uint16_t channels = Word16(fmt + 2);
    const uint32_t rate = Word32(fmt + 4);
    const uint16_t blockAlign = Word16(fmt + 12);
    const uint16_t bits = Word16(fmt + 14);
    if (tag == kTagExtensible) {
        // The extension has to declare at least 40 - 18 = 22 bytes: valid bits, channel mask and
        // the 16-byte subformat GUID that ends at byte 39.
        if (size < kExtensibleFmtSize || Word16(fmt + 16) < kExtensibleFmtSize - 18)
            return Fail(error, "the extensible fmt chunk is too short");
        // Only an upper bound: samples are still decoded at the full container width given by
        // bits.
        const uint16_t validBits = Word16(fmt + 18);
        if (validBits > bits)
            return Fail(error, "more valid bits than the sample container holds");
        if (std::memcmp(fmt + 26, kSubtypeTail, sizeof kSubtypeTail) != 0)
            return Fail(error, "unknown extensible subformat");
        // The GUID's first two bytes hold the real format tag; from here on an extensible file is
        // treated like a plain one.
        tag = Word16(fmt + 24);
    }
    if (channels == 0)
        return Fail(error, "the file declares zero channels");
    if (channels > kMaxFileChannels)
        return Fail(error, "the file declares more than 32 channels");
    if (rate == 0 || rate > INT32_MAX)
        return Fail(error, "the sample rate is out of range");
    SampleFormat format;
    if (!FormatFromTag(tag, bits, &format))
        return Fail(error, "unsupported sample format (PCM 16/24/32 or IEEE float 32/64 only)");
    // Besides catching a contradictory header, this makes blockAlign nonzero, so ReadWavLayout can
    // divide by it, and equal to the frame size ReadPieces computes: two channels of 24 bits need
    // 6.
    if (blockAlign != channels * BytesPerSample(format))
        return Fail(error, "the block align does not match channels and sample size");
    layout->info.channels = channels;
    layout->info.sampleRate = static_cast<int32_t>(rate);
    layout->info.format = format;
    layout->blockAlign = blockAlign;
    return true;
}

class WavSource final : public AudioSource {
public:
    WavSource(FileHandle file, const WavLayout& layout) : file_(std::move(file)), remaining_(layout.info.frames)
    {
        info_ = layout.info;
        // Room for one full piece: 4096 frames of 6 bytes take 24576 bytes. ReadPieces caps its
        // reads at the same count, so the buffer never has to grow.
        bytes_.resize(kReadChunkFrames * static_cast<size_t>(layout.blockAlign));
    }

    int64_t Read(double* out, int64_t frames) override
    {
        const auto width = static_cast<size_t>(info_.channels);
        return ReadPieces(frames, [&](size_t got, int64_t done) {
            DecodeSamples(bytes_.data(), info_.format, got * width, out + static_cast<size_t>(done) * width);
        });
    }

    // Straight from the file's bytes into each channel's array, all channels
    // in one pass.
    int64_t ReadPlanar(double* const* channels, int64_t frames) override
    {
        return DecodePlanar(channels, frames, NonFinite::kKeep, nullptr);
    }

    int64_t ReadPlanarFinite(double* const* channels, int64_t frames, int64_t* nonFinite) override
    {
        return DecodePlanar(channels, frames, NonFinite::kReplace, nonFinite);
    }

private:
    // Reads up to frames frames a piece at a time, handing each piece's byte
    // count in frames and the frames before it to decode.
    template <class Decode>
    int64_t ReadPieces(int64_t frames, const Decode& decode)
    {
        const auto samplesPerFrame = static_cast<size_t>(info_.channels);
        const size_t frameBytes = samplesPerFrame * static_cast<size_t>(BytesPerSample(info_.format));
        int64_t done = 0;
        while (done < frames && remaining_ > 0) {
            // The smallest of three limits: asked for 10000 frames with 5000 left, the loop takes
            // 4096, then 904, and returns 5000 without an error.
            const int64_t want = std::min({frames - done, remaining_, static_cast<int64_t>(kReadChunkFrames)});
            // With a whole frame as the item size, fread counts complete frames only; a cut-off
            // last one is not decoded.
            const size_t got = std::fread(bytes_.data(), frameBytes, static_cast<size_t>(want), file_.get());
            decode(got, done);
            done += static_cast<int64_t>(got);
            remaining_ -= static_cast<int64_t>(got);
            if (static_cast<int64_t>(got) < want) {
                // Both messages need remaining_ as it stands, so it is zeroed only afterwards; the
                // zero makes every later read return 0 at once.
                readError_ = std::ferror(file_.get()) != 0
                                 ? "read error " + std::to_string(info_.frames - remaining_) + " frames in"
                                 : "the file ends " + std::to_string(remaining_) + " frames before its header says";
                remaining_ = 0;
                break;
            }
        }
        return done;
    }

    int64_t DecodePlanar(double* const* channels, int64_t frames, NonFinite policy, int64_t* nonFinite)
    {
        const auto width = static_cast<size_t>(info_.channels);
        double* piece[kMaxFileChannels];
        int64_t found = 0;
        const int64_t done = ReadPieces(frames, [&](size_t got, int64_t before) {
            for (size_t c = 0; c < width; ++c)
                piece[c] = channels[c] + before;
            found += DecodeFrames(bytes_.data(), info_.format, got, width, piece, policy);
        });
        // Added to the caller's total, so one counter can run over many calls; ReadPlanar passes
        // null and wants no count.
        if (nonFinite != nullptr)
            *nonFinite += found;
        return done;
    }

    FileHandle file_;
    int64_t remaining_;
    std::vector<uint8_t> bytes_;
};

}  // namespace

bool LooksLikeWav(const uint8_t* bytes, size_t size)
{
    return size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

bool ReadWavLayout(std::FILE* file, WavLayout* layout, std::string* error)
{
    const int64_t fileLength = FileLength(file);
    uint8_t header[12];
    if (fileLength < 12 || !SeekTo(file, 0) || std::fread(header, 1, sizeof header, file) != sizeof header)
        return Fail(error, "the file is shorter than a RIFF header");
    if (!LooksLikeWav(header, sizeof header))
        return Fail(error, "not a RIFF/WAVE file");
    // The RIFF size leaves out the first 8 bytes: a stored 1036 ends the data at 1044. In 64 bits
    // the sum cannot wrap even for the largest size.
    const int64_t riffEnd = 8 + static_cast<int64_t>(Word32(header + 4));
    if (riffEnd > fileLength)
        return Fail(error, "the RIFF size runs past the end of the file");
    if (riffEnd < 12)
        return Fail(error, "the RIFF size is too small");

    bool haveFmt = false;
    int64_t position = 12;
    while (position + 8 <= riffEnd) {
        uint8_t chunk[8];
        if (!SeekTo(file, position) || std::fread(chunk, 1, sizeof chunk, file) != sizeof chunk)
            return Fail(error, "cannot read a chunk header");
        const int64_t size = Word32(chunk + 4);
        const int64_t body = position + 8;
        if (body + size > riffEnd)
            return Fail(error, "a chunk runs past the end of the RIFF data");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (haveFmt)
                return Fail(error, "more than one fmt chunk");
            // The chunk is read into a stack array of this size, so the limit has to be checked
            // before the read.
            if (size > kMaxFmtSize)
                return Fail(error, "the fmt chunk is implausibly large");
            uint8_t fmt[kMaxFmtSize];
            if (std::fread(fmt, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size))
                return Fail(error, "cannot read the fmt chunk");
            if (!ParseFmt(fmt, static_cast<uint32_t>(size), layout, error))
                return false;
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The walk ends at the first data chunk, and later chunks are not looked at. The fmt
            // chunk must have come first because its block align gives the frame count: 1003 bytes
            // of 4-byte frames make 250.
            if (!haveFmt)
                return Fail(error, "the data chunk comes before the fmt chunk");
            layout->dataOffset = body;
            // A trailing partial frame is not a sample.
            layout->info.frames = size / layout->blockAlign;
            return true;
        }
        // Chunks are padded to an even length.
        position = body + size + (size & 1);
    }
    return Fail(error, haveFmt ? "the file has no data chunk" : "the file has no fmt chunk");
}

std::unique_ptr<AudioSource> OpenWavSource(const std::string& path, std::string* error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        Fail(error, "cannot open the file");
        return nullptr;
    }
    return OpenWavStream(file, error);
}

std::unique_ptr<AudioSource> OpenWavStream(std::FILE* stream, std::string* error)
{
    FileHandle file(stream);
    WavLayout layout;
    if (!ReadWavLayout(file.get(), &layout, error))
        return nullptr;
    // WavSource reads on from wherever the stream stands and never seeks, so the position has to
    // be right before it is built.
    if (!SeekTo(file.get(), layout.dataOffset)) {
        Fail(error, "cannot seek to the samples");
        return nullptr;
    }
    return std::make_unique<WavSource>(std::move(file), layout);
}

}  // namespace velmora::host::audio
