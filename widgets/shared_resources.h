#pragma once

#include <map>
#include <mutex>
#include <utility>

#include "widgets/platform/types.h"

namespace velmora {

// A module's resources that widgets only read, decoded once and shared by
// every holder of the same id, freed when the last holder lets go: the
// objects alive come back to where they were once every holder is gone.
// Map nodes never move, so holders keep plain pointers to the values.
template <class Value>
class SharedResources {
public:
    using Key = std::pair<platform::ModuleHandle, int>;

    // The shared value, made by load (a bool(Value&), run under the lock)
    // when no one holds it yet; null, holding nothing, when load fails.
    template <class Load>
    Value* Acquire(const Key& key, Load load)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        auto found = entries_.find(key);
        if (found == entries_.end()) {
            found = entries_.try_emplace(key).first;
            if (!load(found->second.value)) {
                entries_.erase(found);
                return nullptr;
            }
        }
        ++found->second.holders;
        return &found->second.value;
    }

    void Release(const Key& key)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        auto found = entries_.find(key);
        if (found != entries_.end() && --found->second.holders == 0)
            entries_.erase(found);
    }

private:
    struct Entry {
        Value value;
        int holders = 0;
    };
    std::mutex lock_;
    std::map<Key, Entry> entries_;
};

}  // namespace velmora
