#pragma once

// The files of one process run. The files it reads must be plain files; the
// files it writes are checked against those and against each other (one
// file must never be both, whatever path names it), opened beside their
// targets before any work starts, and renamed over the targets together
// once every one is complete. A run that fails anywhere changes no file.

#include <string>

#include "host/cli/process_options.h"
#include "host/files/safe_output.h"

namespace velmora::host::cli {

// Larger files than these cannot be what the options expect.
inline constexpr int64_t kStateFileMaxBytes = 1 << 20;
inline constexpr int64_t kSetupFileMaxBytes = 1 << 20;

struct RunOutputs {
    files::SafeOutput audio;
    files::SafeOutput setup;  // open only with --save-setup
    files::SafeOutput state;  // open only with --state-out
};

// False with a reason when a file to read is missing, not a plain file or
// too large, when an output is also an input or another output, or when an
// output cannot be made.
bool OpenRunOutputs(const ProcessOptions& options, RunOutputs* outputs, std::string* error);
// Every open output over its target; false with a reason when one fails
// (the ones not yet renamed are then removed).
bool CommitRunOutputs(RunOutputs& outputs, std::string* error);

}  // namespace velmora::host::cli
