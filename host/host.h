#pragma once

// Our minimal host: it answers every callback opcode of the contract, keeps
// the effect's chunk and properties, brackets Process with the exclusive
// section, and logs every callback in order for tests to assert on.

#include <array>
#include <mutex>
#include <vector>

#include "host/chunk_store.h"
#include "host/effect_slots.h"
#include "host/exclusive_section.h"
#include "host/plugin_module.h"
#include "host/property_registry.h"

namespace velmora::host {

struct HostConfig {
    int32_t pinValue = 0;         // opcode 11, selector 0
    int32_t sampleRate = 44100;   // opcode 11, selector 1
    int32_t sampleType = 0;       // opcode 17: 2 means 32-bit integer samples
    int32_t pinFormatBits = format::kFloat64;  // opcode 8, byte 4
    int32_t blockLength = 1024;   // opcode 8, byte 12
    int32_t relay2Answer = 0;
    int32_t relay3Answer = 0;
    int32_t request129Answer = 0;
    int32_t request130Answer = 0;
    // A host that runs for hours (a plug-in adapter) keeps no log: every
    // callback would otherwise grow it.
    bool keepLog = true;
};

struct CallbackEntry {
    int32_t opcode;
    intptr_t a;
    intptr_t b;
};

class Host {
public:
    explicit Host(HostConfig config = {});
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host();

    // LoadEffect with this host's callback; null when the effect could not be made.
    void* CreateEffect(const PluginModule& module, NativeWindow parent = nullptr, intptr_t hostArg = 0);
    // UnLoadEffect; returns its result.
    int32_t DestroyEffect(const PluginModule& module, void* effect);

    // One block, inside the exclusive section as the real host runs it.
    int32_t RunProcess(void* effect, PinBuffer** inputs, PinBuffer** outputs);

    HostConfig& Config() { return config_; }
    ChunkStore& Chunk() { return chunk_; }
    PropertyRegistry& Properties() { return properties_; }
    ExclusiveSection& Exclusive() { return exclusive_; }

    std::vector<CallbackEntry> Log() const;
    // The opcodes of the log in order; the a values of one opcode in order.
    std::vector<int32_t> Opcodes() const;
    std::vector<intptr_t> ArgumentsOf(int32_t opcode) const;
    void ClearLog();

    // Opcodes 6 and 7: the last format given per pin.
    const std::array<PinFormat, 6>& InputPinFormats() const { return inputFormats_; }
    const std::array<PinFormat, 6>& OutputPinFormats() const { return outputFormats_; }
    // The deepest nesting of 131 seen so far.
    int32_t ExclusiveDepthHigh() const { return exclusiveDepthHigh_; }

    static int32_t Callback(QVEffect* effect, int32_t opcode, intptr_t a, intptr_t b);

private:
    int32_t Answer(int32_t opcode, intptr_t a, intptr_t b);
    void Record(int32_t opcode, intptr_t a, intptr_t b);

    HostConfig config_;
    ChunkStore chunk_;
    PropertyRegistry properties_;
    ExclusiveSection exclusive_;
    std::array<PinFormat, 6> inputFormats_{};
    std::array<PinFormat, 6> outputFormats_{};
    int32_t exclusiveDepthHigh_ = 0;
    mutable std::mutex logMutex_;
    std::vector<CallbackEntry> log_;
};

}  // namespace velmora::host
