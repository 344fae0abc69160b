/*
 * Opens a plug-in module, makes one effect from it and prints what both report about themselves.
 * The effect exists from CreateEffect to DestroyEffect, and every query through its slots falls
 * between the two. The exit code is 2 for a bad command line, 1 when the module or the effect
 * cannot be had, and 0 otherwise.
 */
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/cli/commands.h"
#include "host/host.h"

namespace velmora::host::cli {

namespace {
constexpr int kPinNameBuffer = 64;

// direction is 0 for input pins and 1 for output pins.
void PrintPins(const EffectSlots& effect, int count, int direction)
{
    for (int pin = 0; pin < count; ++pin) {
        // Cleared for each pin, so a name the effect leaves unwritten prints as empty, not as the
        // previous pin's.
        char name[kPinNameBuffer] = {};
        effect.GetPinName(pin, direction, name);
        std::printf("  %s\n", name);
    }
}
}  // namespace

int RunInfo(Arguments& arguments)
{
    const std::string path = arguments.Value("--plugin", DefaultPluginPath());
    if (arguments.Error()) {
        std::fprintf(stderr, "velmora-host: %s\n", arguments.ErrorText().c_str());
        return 2;
    }
    PluginModule module;
    std::string error;
    if (!module.Open(path, &error)) {
        std::fprintf(stderr, "velmora-host: %s\n", error.c_str());
        return 1;
    }

    char declaredName[13] = {};
    int32_t kind = 0;
    int32_t props[5] = {};
    module.defProps(declaredName, &kind, props);

    Host host;
    void* effect = host.CreateEffect(module);
    if (effect == nullptr) {
        std::fprintf(stderr, "velmora-host: the plug-in made no effect\n");
        return 1;
    }
    const EffectSlots slots(effect);
    char effectName[13] = {};
    slots.GetName(effectName);

    std::printf("plug-in:      %s\n", path.c_str());
    std::printf("name:         %s (declared), %s (effect)\n", declaredName, effectName);
    std::printf("kind:         %d\n", kind);
    std::printf("input pins:   %d\n", props[0]);
    PrintPins(slots, props[0], 0);
    std::printf("output pins:  %d\n", props[1]);
    PrintPins(slots, props[1], 1);

    // The list printed below is the host's, so the effect must register its properties before it
    // is read.
    slots.RegisterProperties();
    const std::vector<RegisteredProperty>& properties = host.Properties().All();
    std::printf("properties:   %d registered\n", static_cast<int>(properties.size()));
    for (const RegisteredProperty& property : properties)
        std::printf("  %s\n", DescribeProperty(property).c_str());

    host.DestroyEffect(module, effect);
    return 0;
}

}  // namespace velmora::host::cli
