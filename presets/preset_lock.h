#pragma once

namespace velmora {

// The lock that the preset table and the channels' curves and preset indices
// are kept under while the store works on them. The effect's host threads
// read and write them (curve routines, preset choices, loads) while the
// store runs on the editor's window thread, so the effect hands the store
// its own lock. The store holds it only to copy or change them, never while
// it calls the file system or its PresetUi.
class PresetLock {
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;

protected:
    ~PresetLock() = default;
};

// For a table and channels that no other thread touches (a tool's own
// listing of the folder).
class UnsharedPresets final : public PresetLock {
public:
    void lock() override {}
    void unlock() override {}
};

}  // namespace velmora
