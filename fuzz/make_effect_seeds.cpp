// Writes the seed corpora of the effect-level targets from the effect itself:
// state chunks saved by SaveState and setup files saved by SaveSetupTo, and
// for the grouping target a setup file or chunk with gesture scripts.
//   build/fuzz/bin/velmora_fuzz_effect_seeds fuzz/corpus
#include <cstdio>
#include <string>
#include <vector>

#include "presets/setup_file.h"
#include "shell/plugin.h"

using namespace velmora;

namespace {

std::vector<uint8_t> chunk;

int32_t Answer(QVEffect*, int32_t opcode, intptr_t a, intptr_t b)
{
    if (opcode == opcode::kGetStreamValue)
        return a == kSelectPinValue ? 0 : 44100;
    if (opcode == opcode::kWriteChunk) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(b);
        chunk.insert(chunk.end(), bytes, bytes + a);
    }
    return 0;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// The grouping target's input: a two-byte length, the bytes to load, then
// (event, parameter) pairs as grouping_load_fuzz.cpp numbers them.
std::vector<uint8_t> GroupingSeed(const std::vector<uint8_t>& loaded, const std::vector<uint8_t>& script)
{
    std::vector<uint8_t> seed = {static_cast<uint8_t>(loaded.size() & 0xFF), static_cast<uint8_t>(loaded.size() >> 8)};
    seed.insert(seed.end(), loaded.begin(), loaded.end());
    seed.insert(seed.end(), script.begin(), script.end());
    return seed;
}

bool WriteGroupingSeeds(PlugIn& effect, const std::string& folder)
{
    // Groups that break every rule: a count of 9, members out of range,
    // channels listed twice and in both groups.
    SetupRecord record = effect.PresentSetup();
    record.groupA = ChannelGroup{9, {0, 7, 0, -3, 2, 1}};
    record.groupB = ChannelGroup{3, {1, 3, 2, -1, -1, -1}};
    uint8_t file[kSetupFileSize];
    EncodeSetupFile(record, file);
    const std::vector<uint8_t> setup(file, file + kSetupFileSize);
    chunk.clear();
    effect.SaveState();
    std::vector<uint8_t> wildChunk = chunk;
    const size_t groupsAt = 1512;
    const int32_t wild[] = {7, 5, 9, -2, 5, 1, 0, -4, 3, 3, 3, 6, 6, 6};
    for (size_t i = 0; i < std::size(wild); ++i)
        for (size_t b = 0; b < 4; ++b)
            wildChunk[groupsAt + 4 * i + b] = static_cast<uint8_t>(static_cast<uint32_t>(wild[i]) >> (8 * b));

    // SHIFT down, clicks on buttons 3 and 5, a band moved, SHIFT up; the file
    // loaded while the current channel is pending, then clicks; the chunk
    // loaded between clicks; SHIFT on a slider, knobs 5, 9, 12 pressed, a band
    // moved, an unmarked knob released.
    const std::vector<uint8_t> usual = {2, 0, 6, 3, 6, 5, 8, 140, 3, 0};
    const std::vector<uint8_t> setupWhileGrouping = {0, 0, 13, 0, 6, 4, 6, 2, 6, 6, 1, 0};
    const std::vector<uint8_t> chunkBetweenClicks = {2, 0, 6, 2, 12, 0, 6, 3, 7, 1, 8, 200, 3, 0};
    const std::vector<uint8_t> bandSelection = {4, 0, 11, 134, 11, 138, 11, 141, 3, 0, 8, 129, 11, 20};
    return WriteFile(folder + "/usual", GroupingSeed(setup, usual)) &&
           WriteFile(folder + "/setup_while_grouping", GroupingSeed(setup, setupWhileGrouping)) &&
           WriteFile(folder + "/chunk_between_clicks", GroupingSeed(wildChunk, chunkBetweenClicks)) &&
           WriteFile(folder + "/band_selection", GroupingSeed(setup, bandSelection));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora_fuzz_effect_seeds CORPUS_FOLDER\n");
        return 2;
    }
    const std::string corpus = argv[1];
    PlugIn* effect = new PlugIn(&Answer, 0, nullptr);
    bool ok = true;
    for (int seed = 0; seed < 3; ++seed) {
        if (seed == 1) {
            effect->channels[2].curve[16] = 12.0;
            effect->channels[3].channelBypass = 1;
            effect->highCut = 1;
            effect->SetAlgorithm(1);
            effect->SetMasterGain(-6.0);
        }
        if (seed == 2) {
            effect->channels[0].curve.fill(-18.0);
            effect->channels[5].presetIndex = 3;
            effect->lowCut = 1;
            effect->SetFirResolution(256);
            effect->SetCurrentChannel(6);
        }
        chunk.clear();
        effect->SaveState();
        const std::string name = "/seed" + std::to_string(seed);
        ok = WriteFile(corpus + "/effect_state_fuzz" + name, chunk) && ok;
        ok = effect->SaveSetupTo((corpus + "/effect_setup_fuzz" + name + ".dat").c_str()) && ok;
    }
    ok = WriteGroupingSeeds(*effect, corpus + "/grouping_load_fuzz") && ok;
    effect->DeletingDestructor(1);
    return ok ? 0 : 1;
}
