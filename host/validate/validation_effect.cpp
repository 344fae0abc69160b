/*
 * Feeds an effect blocks of doubles and watches what it does to its pins. Run converts the input
 * to the configured sample format, lets the host process it, compares the separate input pins with
 * a copy taken beforehand, and converts the outputs back to doubles. The pin buffers live across
 * calls and only grow. When creation fails effect_ stays null, and Run and the parameter calls do
 * not test for that, so it is for the caller to consult Made.
 */
#include "host/validate/validation_effect.h"

#include <cmath>
#include <cstring>

namespace velmora::host::validate {

namespace {

// Integer formats cannot hold NaN or infinity, so they pass without a scan. The memcpy reads a
// value out of the byte buffer without an aliasing or alignment problem.
bool AllFinite(const uint8_t* bytes, size_t count, PinSampleFormat format)
{
    if (format == PinSampleFormat::kFloat32) {
        for (size_t i = 0; i < count; ++i) {
            float value;
            std::memcpy(&value, bytes + 4 * i, sizeof value);
            if (!std::isfinite(value))
                return false;
        }
    } else if (format == PinSampleFormat::kFloat64) {
        for (size_t i = 0; i < count; ++i) {
            double value;
            std::memcpy(&value, bytes + 8 * i, sizeof value);
            if (!std::isfinite(value))
                return false;
        }
    }
    return true;
}

}  // namespace

PinSampleFormat PinFormatOfBits(int32_t bits)
{
    for (PinSampleFormat format : {PinSampleFormat::kInt8, PinSampleFormat::kInt16, PinSampleFormat::kInt32,
                                   PinSampleFormat::kFloat32, PinSampleFormat::kFloat64})
        if (PinFormatBits(format) == bits)
            return format;
    // A bit code that none of the listed formats has is treated as 64-bit float.
    return PinSampleFormat::kFloat64;
}

ValidationEffect::ValidationEffect(const PluginModule& module, const HostConfig& config)
    : module_(module),
      host_(config),
      format_(PinFormatOfBits(config.pinFormatBits)),
      sampleBytes_(PinSampleBytes(format_))
{
    effect_ = host_.CreateEffect(module_);
    if (effect_ != nullptr)
        Slots().RegisterProperties();
}

ValidationEffect::~ValidationEffect()
{
    if (effect_ != nullptr)
        host_.DestroyEffect(module_, effect_);
}

void ValidationEffect::Start()
{
    Slots().Start();
}

void ValidationEffect::Stop()
{
    Slots().Stop();
}

void ValidationEffect::SetHostBlock(int32_t blockLength)
{
    host_.Config().blockLength = blockLength;
}

void ValidationEffect::EnsurePins(size_t frames)
{
    const size_t bytes = frames * sampleBytes_;
    for (int c = 0; c < kChannels; ++c) {
        // Input and output buffers of a channel are resized together, so testing one size is
        // enough. Growing clears both; a shorter block reuses the longer buffers and leaves their
        // tails alone.
        if (inputPins_[c].size() < bytes) {
            inputPins_[c].assign(bytes, 0);
            outputPins_[c].assign(bytes, 0);
        }
    }
}

BlockFaults ValidationEffect::Run(const ChannelBlock& input, ChannelBlock* output, unsigned inPlaceMask)
{
    const auto frames = static_cast<size_t>(input.frames);
    // This has to come before any pin address is taken, since growing a buffer moves it.
    EnsurePins(frames);
    const int32_t bits = PinFormatBits(format_);
    std::array<PinBuffer, kChannels> inputs{};
    std::array<PinBuffer, kChannels> outputs{};
    std::array<PinBuffer*, kChannels> inputPointers{};
    std::array<PinBuffer*, kChannels> outputPointers{};
    for (int c = 0; c < kChannels; ++c) {
        // The shift binds tighter than the mask: with inPlaceMask 5, channels 0 and 2 run in
        // place.
        const bool inPlace = (inPlaceMask >> c & 1u) != 0;
        // An in-place channel has its input written into the output buffer, so both pin records
        // carry the same address.
        uint8_t* in = inPlace ? outputPins_[c].data() : inputPins_[c].data();
        void* pin = in;
        InterleavedToPins(input.Channel(c), 1, frames, format_, &pin);
        inputs[c] = {in, bits, 0, input.frames};
        outputs[c] = {outputPins_[c].data(), bits, 0, input.frames};
        inputPointers[c] = &inputs[c];
        outputPointers[c] = &outputs[c];
    }
    // The copy is taken after conversion, in pin format, so the later comparison is byte for byte.
    // In-place channels are left out because the effect is meant to overwrite them.
    inputCopy_.clear();
    for (int c = 0; c < kChannels; ++c)
        if ((inPlaceMask >> c & 1u) == 0)
            inputCopy_.insert(inputCopy_.end(), inputPins_[c].begin(), inputPins_[c].begin() + frames * sampleBytes_);

    host_.RunProcess(effect_, inputPointers.data(), outputPointers.data());

    BlockFaults faults;
    // The offset advances only for channels that were copied: with inPlaceMask 1, channel 1 starts
    // at byte 0 of inputCopy_. This loop must skip exactly what the copying loop skipped.
    size_t at = 0;
    for (int c = 0; c < kChannels; ++c) {
        if ((inPlaceMask >> c & 1u) != 0)
            continue;
        faults.inputChanged = faults.inputChanged ||
                              std::memcmp(inputCopy_.data() + at, inputPins_[c].data(), frames * sampleBytes_) != 0;
        at += frames * sampleBytes_;
    }
    // The resize comes first because Channel(c) computes its offset from the frame count.
    output->Resize(input.frames);
    for (int c = 0; c < kChannels; ++c) {
        faults.nonFinite = faults.nonFinite || !AllFinite(outputPins_[c].data(), frames, format_);
        const void* pin = outputPins_[c].data();
        PinsToInterleaved(&pin, 1, frames, format_, output->Channel(c));
    }
    return faults;
}

void ValidationEffect::SetInt(int32_t index, int32_t value)
{
    Slots().SetParameter(index, &value);
}

void ValidationEffect::SetDouble(int32_t index, double value)
{
    Slots().SetParameter(index, &value);
}

void ValidationEffect::SetCurve(const CurveDb& curveDb)
{
    // The slot gets the address of a local copy, so the caller's curve cannot be altered through
    // it.
    CurveDb copy = curveDb;
    Slots().SetParameter(parameter::kCurve, copy.data());
}

int32_t ValidationEffect::GetInt(int32_t index, int32_t* value) const
{
    return Slots().GetParameter(index, value);
}

int32_t ValidationEffect::GetDouble(int32_t index, double* value) const
{
    return Slots().GetParameter(index, value);
}

int32_t ValidationEffect::GetCurve(CurveDb* curveDb) const
{
    return Slots().GetParameter(parameter::kCurve, curveDb->data());
}

}  // namespace velmora::host::validate
