#pragma once

// An output file that never costs the user the file it replaces: the bytes
// go to a temporary file beside the target, which is renamed over the
// target only once it is complete. A failure, a discard, the owner going
// out of scope or SIGINT/SIGTERM remove the temporary and leave the target
// as it was. Opening checks that the target can be made at all, so that a
// run learns of a bad output path before it starts work.

#include <string>

namespace velmora::host::files {

class SafeOutput {
public:
    SafeOutput() = default;
    SafeOutput(const SafeOutput&) = delete;
    SafeOutput& operator=(const SafeOutput&) = delete;
    ~SafeOutput() { Discard(); }

    // Makes the empty temporary beside target; false with a reason when the
    // target is a folder, a pipe or a device, or its folder takes no file.
    bool Open(const std::string& target, std::string* error);
    bool IsOpen() const { return !temporary_.empty(); }
    // Where the writer writes; the target's own name decides its type.
    const std::string& TemporaryPath() const { return temporary_; }
    const std::string& Target() const { return target_; }
    // The complete temporary becomes the target; false with a reason (the
    // temporary is then removed) when the rename fails.
    bool Commit(std::string* error);
    // Removes the temporary; the target keeps what it held.
    void Discard();

private:
    std::string target_;
    std::string temporary_;
    int pendingSlot_ = -1;
};

// The temporaries of this process not yet committed or discarded are
// removed, then the signal takes its usual course; installed by the first
// SafeOutput opened.
void InstallInterruptCleanup();

}  // namespace velmora::host::files
