// Writes the seed corpora of the fuzz targets with the code under test:
//   velmora_fuzz_seeds <corpus folder>
// gives <corpus folder>/curve_file_fuzz/* and <corpus folder>/setup_file_fuzz/*.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "presets/curve_file.h"
#include "presets/setup_file.h"

using namespace velmora;

namespace {

using Bytes = std::vector<uint8_t>;

bool Save(const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write; it
    // can also fail itself when buffered bytes do not reach the disk.
    return std::fclose(file) == 0 && written;
}

Bytes CurveFile(const EqCurve& curve)
{
    uint8_t bytes[kCurveFileSize];
    EncodeCurveFile(curve, bytes);
    return Bytes(bytes, bytes + sizeof bytes);
}

// The read-only layout: its own magic and the gains 8 bytes further on.
Bytes OrvnFile(const EqCurve& curve)
{
    const Bytes written = CurveFile(curve);
    Bytes bytes = {'C', 'R', 'V', '-', 'O', 'R', 'V', 'N'};
    // Zeros fill the header from the end of the magic up to where this layout's gains start; the
    // gains themselves are taken unchanged from a file in the written layout.
    bytes.resize(kOrvnCurveDataOffset, 0);
    bytes.insert(bytes.end(), written.begin() + kKoralinCurveDataOffset, written.end());
    return bytes;
}

// A different gain for every band (band 0 gives -15, band 15 gives 0), so that shifted or swapped
// bands show.
EqCurve Ramp()
{
    EqCurve curve{};
    for (int band = 0; band < kBandCount; ++band)
        curve[band] = band - 15.0;
    return curve;
}

struct Operation {
    uint8_t kind;  // 0 save, 1 rename, 2 delete, 3 reload
    int8_t slot;
    std::string name;
};

struct File {
    std::string name;
    Bytes content;
};

// Lays out flags, the operation count, then kind, slot, name length and name for each operation.
// The files follow without a count, up to the end of the input. Counts and name lengths take one
// byte, so they must stay below 256; a content length takes two, low byte first, so 300 is written
// as 44, 1.
Bytes FolderInput(uint8_t flags, const std::vector<Operation>& operations, const std::vector<File>& files)
{
    Bytes input = {flags, static_cast<uint8_t>(operations.size())};
    for (const Operation& operation : operations) {
        input.push_back(operation.kind);
        input.push_back(static_cast<uint8_t>(operation.slot));
        input.push_back(static_cast<uint8_t>(operation.name.size()));
        input.insert(input.end(), operation.name.begin(), operation.name.end());
    }
    for (const File& file : files) {
        input.push_back(static_cast<uint8_t>(file.name.size()));
        input.insert(input.end(), file.name.begin(), file.name.end());
        input.push_back(static_cast<uint8_t>(file.content.size()));
        input.push_back(static_cast<uint8_t>(file.content.size() >> 8));
        input.insert(input.end(), file.content.begin(), file.content.end());
    }
    return input;
}

Bytes SetupFile(const SetupRecord& record)
{
    uint8_t bytes[kSetupFileSize];
    EncodeSetupFile(record, bytes);
    return Bytes(bytes, bytes + sizeof bytes);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // fopen creates no folders, so both of these must exist before the run, or the saves fail and
    // the exit code is 1.
    const std::string curves = std::string(argv[1]) + "/curve_file_fuzz/";
    const std::string setups = std::string(argv[1]) + "/setup_file_fuzz/";

    EqCurve wild = Ramp();
    wild[0] = std::numeric_limits<double>::quiet_NaN();
    wild[1] = std::numeric_limits<double>::infinity();
    wild[2] = -1e300;
    Bytes shortFile = CurveFile(Ramp());
    // Keeps the header and only the first 100 bytes from where the gains start.
    shortFile.resize(kKoralinCurveDataOffset + 100);
    Bytes nearMagic = CurveFile(Ramp());
    nearMagic[7] = 'X';

    bool ok = true;
    // &= does not short-circuit, so a failed save still lets the later seeds be written.
    ok &= Save(curves + "one_curve", FolderInput(1, {}, {{"User Curve 0.prs", CurveFile(Ramp())}}));
    // All four kinds of operation over a mix of both curve layouts, plain text, a cut file and one
    // with a changed byte. The rename to a/b tries a name that holds a path separator.
    ok &= Save(curves + "operations",
               FolderInput(1 | 8,
                           {{0, 0, ""}, {1, 4, "Vocal"}, {2, 5, ""}, {1, 4, "a/b"}, {3, 0, ""}, {2, 2, ""}},
                           {{"User Curve 0.prs", CurveFile(Ramp())},
                            {"old.crv", OrvnFile(Ramp())},
                            {"notes.txt", {'h', 'e', 'l', 'l', 'o'}},
                            {"short.prs", shortFile},
                            {"near.prs", nearMagic},
                            {"User Curve 2.prs", CurveFile(EqCurve{})}}));
    ok &= Save(curves + "no_folder", FolderInput(2, {{0, 0, ""}}, {}));
    ok &= Save(curves + "wild_gains", FolderInput(1, {{0, 0, ""}}, {{"wild.prs", CurveFile(wild)}}));

    SetupRecord record;
    record.currentIndex = 2;
    record.algorithm = 1;
    record.firLength = 2048;
    for (int c = 0; c < kChannelCount; ++c) {
        record.channels[c].curve = Ramp();
        record.channels[c].presetIndex = c + 1;
        // Only channel 4 is bypassed, and every channel has its own preset index, so values that
        // land in the wrong channel can be told apart.
        record.channels[c].channelBypass = c == 4 ? 1 : 0;
    }
    record.linkBands = 1;
    record.lowCut = 1;
    record.masterGainDb = 4.5;
    record.displaySwitches[1] = 1;
    // The two groups share no channel, as setup_file_fuzz.cpp demands of a record that was read;
    // channel 4 is in neither.
    record.groupA = ChannelGroup{2, {0, 2, -1, -1, -1, -1}};
    record.groupB = ChannelGroup{3, {1, 3, 5, -1, -1, -1}};
    record.fftFloorDb = -60;
    const Bytes full = SetupFile(record);
    ok &= Save(setups + "full", full);
    // Stops before the members of group A, which start at byte 1584, so the reader has to leave
    // the later fields as they were given.
    ok &= Save(setups + "ends_after_channels", Bytes(full.begin(), full.begin() + 1540));
    Bytes foreign = full;
    foreign[7] = ' ';
    ok &= Save(setups + "foreign", foreign);
    // Starts from the ordinary record and breaks the rules that setup_file_fuzz.cpp checks after
    // reading: gains not finite, a master gain of NaN, group counts of 9 and -4, members repeated
    // or out of range, and the largest int32_t as current index, where adding one would overflow.
    SetupRecord wildRecord = record;
    wildRecord.channels[0].curve = wild;
    wildRecord.channels[1].presetIndex = 1000;
    wildRecord.masterGainDb = std::numeric_limits<double>::quiet_NaN();
    wildRecord.groupA = ChannelGroup{9, {0, 7, 0, -3, 2, 1}};
    wildRecord.groupB = ChannelGroup{-4, {1, 1, 1, 1, 1, 1}};
    wildRecord.currentIndex = 2147483647;
    ok &= Save(setups + "wild_values", SetupFile(wildRecord));
    if (!ok) {
        std::fprintf(stderr, "cannot write the seeds under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
