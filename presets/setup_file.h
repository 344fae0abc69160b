#pragma once

// Setup files: a whole equalizer setting in 1640 little-endian bytes behind
// the magic "KORALIN" and 33 zero bytes. SetupRecord holds the fields in file
// order; the effect fills it to save and applies it, field by field in this
// order, after a load.

#include <cstddef>
#include <cstdint>

#include "engine/channel_state.h"
#include "presets/file_system.h"

namespace velmora {

inline constexpr size_t kSetupFileSize = 1640;
inline constexpr size_t kSetupMagicSize = 8;
inline constexpr size_t kSetupDataOffset = 40;
inline constexpr int kDisplaySwitchCount = 4;
inline constexpr int32_t kGroupMemberUnused = -1;
inline constexpr char kSetupFileExtension[] = "dat";

struct SetupChannel {
    EqCurve curve{};
    int32_t presetIndex = kNoPreset;
    int32_t channelBypass = 0;
};

struct SetupRecord {
    int32_t currentIndex = 0;  // 0..5
    int32_t algorithm = 0;     // 0 FIR, 1 biquad
    int32_t firLength = 4096;
    SetupChannel channels[kChannelCount];
    int32_t bypass = 0;
    int32_t linkBands = 0;
    int32_t highCut = 0;
    int32_t lowCut = 0;
    double masterGainDb = 0.0;
    // In display order: "FFT", "fill", "Re", "Sm"; each bit 0 of its button's
    // state.
    int32_t displaySwitches[kDisplaySwitchCount] = {};
    ChannelGroup groupA;
    ChannelGroup groupB;
    int32_t fftFloorDb = -80;
};

void EncodeSetupFile(const SetupRecord& record, uint8_t (&out)[kSetupFileSize]);

// False, record untouched, unless the bytes begin with "KORALIN" and a zero
// byte (bytes beyond size count as zero). Otherwise overwrites each field the
// bytes hold in full and leaves the others as given, so a file that ends
// early keeps the present values; then applies SanitizeSetupRecord.
bool DecodeSetupFile(const uint8_t* bytes, size_t size, SetupRecord& record);

// What later code indexes with or computes from is made safe; everything
// else stays as read, the effect's routines clamp it:
// - every gain: NaN becomes 0 dB, all are clamped to [-18, +18];
// - the master gain: NaN becomes 0 dB;
// - currentIndex clamped to 0..5 (the channel routine clamps 1..6 alike);
// - group counts clamped to 0..6; members outside 0..5, listed twice, or
//   (for group B) already in group A are dropped; entries beyond the count
//   become -1.
void SanitizeSetupRecord(SetupRecord& record);

// The pieces of SanitizeSetupRecord, for the state chunk's fields.
void SanitizeCurve(EqCurve& curve);
void SanitizeGroups(ChannelGroup& groupA, ChannelGroup& groupB);

// False when the file cannot be created or written.
bool WriteSetupFile(FileSystem& fileSystem, const char* path, const SetupRecord& record);

// False when the file cannot be opened or is not a setup file; the record is
// then untouched.
bool ReadSetupFile(FileSystem& fileSystem, const char* path, SetupRecord& record);

// Appends ".dat" to a file name without extension (the save dialog returns
// names as typed). False, path untouched, when the result would not fit.
bool AddSetupExtension(char* path, size_t capacity);

}  // namespace velmora
