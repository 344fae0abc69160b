/*
 * Connects effects to the Host that owns them and answers the requests they send back. A plug-in
 * call arrives at the static Callback, which finds the host through a process-wide map from effect
 * pointer to host and passes the call to Answer; that records it first, then replies from the
 * config or stores what the effect sent. CreateEffect and DestroyEffect keep the map in step with
 * the effect's life. The map and the log have separate mutexes, and neither is held while plug-in
 * code runs.
 */
#include "host/host.h"

#include <algorithm>
#include <map>

namespace velmora::host {

namespace {

// The callback carries no host pointer, so the effect pointer finds its host.
// During LoadEffect the effect calls back before its pointer is known: those
// calls belong to the host that is constructing on this thread.
std::mutex registryMutex;
std::map<const void*, Host*>& Registry()
{
    static std::map<const void*, Host*> hosts;
    return hosts;
}
thread_local Host* constructingHost = nullptr;

Host* FindHost(const void* effect)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    auto found = Registry().find(effect);
    if (found != Registry().end())
        return found->second;
    // An unknown effect seen during construction is entered at once, so its next callback takes
    // the lookup path above, on whatever thread it comes. Outside construction nothing is entered
    // and the caller gets null, which Callback turns into 0.
    if (constructingHost != nullptr)
        Registry()[effect] = constructingHost;
    return constructingHost;
}

// Erases by host and not by effect, since one host may own several entries; erase returns the next
// iterator, so the loop survives the removal.
void Forget(Host* host)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    for (auto it = Registry().begin(); it != Registry().end();)
        it = it->second == host ? Registry().erase(it) : std::next(it);
}

}  // namespace

Host::Host(HostConfig config) : config_(config) {}

Host::~Host()
{
    Forget(this);
}

int32_t Host::Callback(QVEffect* effect, int32_t opcode, intptr_t a, intptr_t b)
{
    Host* host = FindHost(effect);
    return host != nullptr ? host->Answer(opcode, a, b) : 0;
}

void* Host::CreateEffect(const PluginModule& module, NativeWindow parent, intptr_t hostArg)
{
    // Set only around loadEffect and on this thread alone, so that two hosts can construct on two
    // threads without taking each other's callbacks.
    constructingHost = this;
    QVEffect* effect = module.loadEffect(&Host::Callback, hostArg, parent);
    constructingHost = nullptr;
    if (effect != nullptr) {
        std::lock_guard<std::mutex> lock(registryMutex);
        Registry()[effect] = this;
    }
    return effect;
}

int32_t Host::DestroyEffect(const PluginModule& module, void* effect)
{
    // The entry outlasts the unload, so callbacks sent while the effect shuts down still reach
    // this host. The lock comes after it because FindHost takes the same non-recursive mutex.
    const int32_t result = module.unloadEffect(static_cast<QVEffect*>(effect));
    std::lock_guard<std::mutex> lock(registryMutex);
    Registry().erase(effect);
    return result;
}

int32_t Host::RunProcess(void* effect, PinBuffer** inputs, PinBuffer** outputs)
{
    exclusive_.Enter();
    const int32_t result = EffectSlots(effect).Process(inputs, outputs);
    exclusive_.Leave();
    return result;
}

void Host::Record(int32_t opcode, intptr_t a, intptr_t b)
{
    if (!config_.keepLog)
        return;
    std::lock_guard<std::mutex> lock(logMutex_);
    log_.push_back({opcode, a, b});
}

int32_t Host::Answer(int32_t opcode, intptr_t a, intptr_t b)
{
    Record(opcode, a, b);
    // In opcode::kRelay2 the name before :: is looked up among namespaces and types only, so the
    // parameter opcode does not hide the namespace.
    switch (opcode) {
    case opcode::kRelay2: return config_.relay2Answer;
    case opcode::kRelay3: return config_.relay3Answer;
    case opcode::kSetInputPinFormat:
    case opcode::kSetOutputPinFormat: {
        auto& formats = opcode == opcode::kSetInputPinFormat ? inputFormats_ : outputFormats_;
        // Pins run from 0 to 5, the size of the arrays; pin 6 or a null record is ignored and
        // still answered with 0.
        if (a >= 0 && a < 6 && b != 0)
            formats[static_cast<size_t>(a)] = *reinterpret_cast<const PinFormat*>(b);
        return 0;
    }
    case opcode::kGetPinFormat: {
        auto* record = reinterpret_cast<PinFormat*>(b);
        if (record != nullptr) {
            record->SetFormat(config_.pinFormatBits);
            record->SetBlockLength(config_.blockLength);
        }
        return 0;
    }
    case opcode::kGetStreamValue: return a == kSelectPinValue ? config_.pinValue : config_.sampleRate;
    case opcode::kWriteChunk:
        if (a > 0 && b != 0)
            chunk_.Append(reinterpret_cast<const void*>(b), static_cast<size_t>(a));
        return 0;
    case opcode::kReadChunk:
        if (a > 0 && b != 0)
            return static_cast<int32_t>(chunk_.ReadNext(reinterpret_cast<void*>(b), static_cast<size_t>(a)));
        return 0;
    case opcode::kGetSampleType: return config_.sampleType;
    case opcode::kAddProperty:
        if (b != 0)
            properties_.Add(static_cast<int32_t>(a), *reinterpret_cast<const PropertyRecord*>(b));
        return 0;
    case opcode::kUpdateProperty:
        if (b != 0)
            properties_.UpdateEnabled(*reinterpret_cast<const PropertyRecord*>(b));
        return 0;
    case opcode::kRequest129: return config_.request129Answer;
    case opcode::kRequest130: return config_.request130Answer;
    case opcode::kEnterExclusive:
        exclusive_.Enter();
        exclusiveDepthHigh_ = std::max(exclusiveDepthHigh_, exclusive_.Depth());
        return 0;
    case opcode::kLeaveExclusive: exclusive_.Leave(); return 0;
    default: return 0;  // 29 and 128 are notifications
    }
}

// Returns a copy made under the lock, so the caller can walk it while callbacks go on appending.
std::vector<CallbackEntry> Host::Log() const
{
    std::lock_guard<std::mutex> lock(logMutex_);
    return log_;
}

std::vector<int32_t> Host::Opcodes() const
{
    std::lock_guard<std::mutex> lock(logMutex_);
    std::vector<int32_t> opcodes;
    for (const CallbackEntry& entry : log_)
        opcodes.push_back(entry.opcode);
    return opcodes;
}

std::vector<intptr_t> Host::ArgumentsOf(int32_t opcode) const
{
    std::lock_guard<std::mutex> lock(logMutex_);
    std::vector<intptr_t> arguments;
    for (const CallbackEntry& entry : log_)
        if (entry.opcode == opcode)
            arguments.push_back(entry.a);
    return arguments;
}

void Host::ClearLog()
{
    std::lock_guard<std::mutex> lock(logMutex_);
    log_.clear();
}

}  // namespace velmora::host
