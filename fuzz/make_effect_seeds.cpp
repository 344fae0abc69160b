// Writes the seed corpora of the effect-level targets from the effect itself:
// state chunks saved by SaveState and setup files saved by SaveSetupTo.
//   build/fuzz/bin/velmora_fuzz_effect_seeds fuzz/corpus
#include <cstdio>
#include <string>
#include <vector>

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
    effect->DeletingDestructor(1);
    return ok ? 0 : 1;
}
