/*
 * Keeps an output under a temporary name until it is complete, so that the old file stays until
 * Commit. Open creates the temporary beside the target and enters it in a table of pending paths,
 * Commit renames it over the target, and Discard removes it. The signal handler reads the same
 * table to delete what an interrupted run would leave. An output is open just while temporary_ is
 * not empty.
 */
#include "host/files/safe_output.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "host/files/file_status.h"

namespace velmora::host::files {

namespace {

// The temporaries a signal handler must remove. The handler may only read
// plain memory, so each path is copied into a fixed slot, which counts as
// armed once the copy is complete.
constexpr int kPendingSlots = 16;
constexpr size_t kPendingPathCapacity = 4096;
constexpr int kCreateAttempts = 100;

enum SlotState : int { kSlotFree = 0, kSlotFilling = 1, kSlotArmed = 2 };

struct PendingSlot {
    std::atomic<int> state{kSlotFree};
    char path[kPendingPathCapacity] = {};
};

PendingSlot pendingSlots[kPendingSlots];
std::atomic<int> nextTemporaryNumber{0};

int ArmPending(const std::string& path)
{
    // The terminator needs a place as well, so the longest path that fits has 4095 bytes.
    if (path.size() >= kPendingPathCapacity)
        return -1;
    for (int index = 0; index < kPendingSlots; ++index) {
        PendingSlot& slot = pendingSlots[index];
        // Set afresh in each round, because a failed exchange overwrites it with the slot's
        // present state. The exchange lets only one thread claim a free slot.
        int expected = kSlotFree;
        if (!slot.state.compare_exchange_strong(expected, kSlotFilling))
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(kSlotArmed);
        return index;
    }
    return -1;
}

void DisarmPending(int index)
{
    if (index >= 0)
        pendingSlots[index].state.store(kSlotFree);
}

using SignalHandler = void (*)(int);
SignalHandler previousInterrupt = SIG_DFL;
SignalHandler previousTerminate = SIG_DFL;

extern "C" void RemovePendingOnSignal(int signalNumber)
{
    for (PendingSlot& slot : pendingSlots)
        if (slot.state.load() == kSlotArmed)
            std::remove(slot.path);
    const SignalHandler previous = signalNumber == SIGINT ? previousInterrupt : previousTerminate;
    // Putting the earlier handler back before raising again keeps this one from being entered a
    // second time. An ignored signal gets the default action instead.
    std::signal(signalNumber, previous == SIG_IGN || previous == SIG_ERR ? SIG_DFL : previous);
    std::raise(signalNumber);
}

std::string TemporaryNameFor(const std::string& target)
{
    // For target "out.wav" in process 812 the first name is "out.wav.tmp-812-0". Staying in the
    // target's folder lets the later rename work within one file system.
    return target + ".tmp-" + std::to_string(ProcessId()) + "-" + std::to_string(nextTemporaryNumber++);
}

}  // namespace

void InstallInterruptCleanup()
{
    static std::once_flag installed;
    // A second installation would record this handler as its own predecessor, and raising the
    // signal would then lead back to it.
    std::call_once(installed, [] {
        previousInterrupt = std::signal(SIGINT, RemovePendingOnSignal);
        previousTerminate = std::signal(SIGTERM, RemovePendingOnSignal);
    });
}

bool SafeOutput::Open(const std::string& target, std::string* error)
{
    Discard();
    InstallInterruptCleanup();
    const std::string replaced = ReplacementTarget(target);
    const PathStatus status = StatusOf(replaced);
    if (status.kind != PathKind::kMissing && status.kind != PathKind::kRegular) {
        *error = target + " is " + KindText(status.kind) + "; an output must be a file";
        return false;
    }
    std::string temporary;
    for (int attempt = 0; attempt < kCreateAttempts && temporary.empty(); ++attempt) {
        const std::string candidate = TemporaryNameFor(replaced);
        // A name already taken is worth another try with the next number. If nothing stands there,
        // the folder itself refused, and further names would fare no better.
        if (CreateNewFile(candidate))
            temporary = candidate;
        else if (StatusOf(candidate).kind == PathKind::kMissing)
            break;
    }
    if (temporary.empty()) {
        *error = "cannot create " + target + " (its folder is missing or takes no new file)";
        return false;
    }
    pendingSlot_ = ArmPending(temporary);
    if (pendingSlot_ < 0) {
        // Without a slot the signal handler could not find the temporary, so the output is
        // refused.
        RemoveFile(temporary);
        *error = "cannot create " + target + ": too many outputs open at once";
        return false;
    }
    // The rename carries the temporary's permissions to the target, so they are copied from the
    // old file beforehand.
    if (status.kind == PathKind::kRegular)
        CopyPermissions(replaced, temporary);
    target_ = replaced;
    temporary_ = temporary;
    return true;
}

bool SafeOutput::Commit(std::string* error)
{
    if (temporary_.empty()) {
        *error = "no output open for " + target_;
        return false;
    }
    if (!RenameOver(temporary_, target_)) {
        *error = "cannot replace " + target_;
        Discard();
        return false;
    }
    // Disarmed only after the rename, or a signal between the two steps would leave the temporary
    // behind.
    DisarmPending(pendingSlot_);
    pendingSlot_ = -1;
    temporary_.clear();
    return true;
}

void SafeOutput::Discard()
{
    if (temporary_.empty())
        return;
    RemoveFile(temporary_);
    DisarmPending(pendingSlot_);
    pendingSlot_ = -1;
    temporary_.clear();
}

}  // namespace velmora::host::files
