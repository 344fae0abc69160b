// Writes a state directory of one variant as an LV2 host saves one, for the
// tests that restore it in other hosts.
//   lv2_write_state BUNDLE_FOLDER PLUGIN_URI STATE_FOLDER [SYMBOL=VALUE ...]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/lv2/lilv_client.h"

int main(int argc, char** argv)
{
    using namespace velmora::testing;
    if (argc < 4) {
        std::fprintf(stderr, "usage: lv2_write_state BUNDLE_FOLDER PLUGIN_URI STATE_FOLDER [SYMBOL=VALUE ...]\n");
        return 2;
    }
    Lv2World world(argv[1]);
    Lv2Run run(world, argv[2], 48000.0);
    if (!run.Ok()) {
        std::fprintf(stderr, "lv2_write_state: cannot instantiate %s\n", argv[2]);
        return 1;
    }
    for (int i = 4; i < argc; ++i) {
        const std::string setting = argv[i];
        const size_t equals = setting.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "lv2_write_state: %s is not SYMBOL=VALUE\n", argv[i]);
            return 2;
        }
        run.Set(setting.substr(0, equals), std::strtof(setting.c_str() + equals + 1, nullptr));
    }
    run.Latency();
    if (!run.SaveStateDirectory(argv[3])) {
        std::fprintf(stderr, "lv2_write_state: cannot save into %s\n", argv[3]);
        return 1;
    }
    std::printf("latency %g\n", static_cast<double>(run.Get("latency")));
    return 0;
}
