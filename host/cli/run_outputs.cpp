/*
 * Decides which files a run may touch, and brings its results into place at the end.
 * OpenRunOutputs lists the named inputs and outputs, checks the inputs, compares the paths, and
 * only then opens the outputs in the caller's RunOutputs. The run fills those, and
 * CommitRunOutputs finishes the open ones. Error texts gain the option or role that named the
 * path, so a reader can tell which argument to change.
 */
#include "host/cli/run_outputs.h"

#include <utility>
#include <vector>

#include "host/files/file_status.h"
#include "host/files/input_file.h"
#include "presets/curve_exchange.h"

namespace velmora::host::cli {

namespace {

struct NamedPath {
    const char* role;
    std::string path;
    int64_t maxBytes = -1;  // inputs only; -1 for no bound
};

bool CheckInputs(const std::vector<NamedPath>& inputs, std::string* error)
{
    for (const NamedPath& input : inputs) {
        if (!files::CheckInputFile(input.path, input.maxBytes, error)) {
            *error = std::string(input.role) + ": " + *error;
            return false;
        }
    }
    return true;
}

bool CheckNoOverlap(const std::vector<NamedPath>& inputs, const std::vector<NamedPath>& outputs, std::string* error)
{
    // The inner loop over outputs starts at o + 1, so a pair is compared once and an output never
    // meets itself: three outputs give the pairs 0-1, 0-2 and 1-2.
    for (size_t o = 0; o < outputs.size(); ++o) {
        for (const NamedPath& input : inputs) {
            if (files::SameFile(outputs[o].path, input.path)) {
                *error = std::string(outputs[o].role) + " " + outputs[o].path + " is the same file as the " +
                         input.role + " " + input.path + "; nothing was written";
                return false;
            }
        }
        for (size_t other = o + 1; other < outputs.size(); ++other) {
            if (files::SameFile(outputs[o].path, outputs[other].path)) {
                *error = std::string(outputs[o].role) + " and " + outputs[other].role + " name the same file " +
                         outputs[o].path;
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool OpenRunOutputs(const ProcessOptions& options, RunOutputs* outputs, std::string* error)
{
    std::vector<NamedPath> inputs = {{"input", options.input}};
    // These inputs are optional and an empty path means not given. The audio input above is listed
    // regardless and keeps maxBytes at -1, so its size has no bound.
    for (NamedPath input : {NamedPath{"--state-in", options.stateIn, kStateFileMaxBytes},
                            NamedPath{"--setup", options.setupIn, kSetupFileMaxBytes},
                            NamedPath{"--curves", options.curvesIn, static_cast<int64_t>(kCurveTextMaxBytes)}})
        if (!input.path.empty())
            inputs.push_back(std::move(input));
    std::vector<std::pair<NamedPath, files::SafeOutput*>> targets = {{{"output", options.output}, &outputs->audio}};
    if (!options.setupOut.empty())
        targets.push_back({{"--save-setup", options.setupOut}, &outputs->setup});
    if (!options.stateOut.empty())
        targets.push_back({{"--state-out", options.stateOut}, &outputs->state});
    std::vector<NamedPath> targetPaths;
    for (const auto& target : targets)
        targetPaths.push_back(target.first);

    // Both checks come before the first Open, so a run refused here has not begun any output.
    if (!CheckInputs(inputs, error) || !CheckNoOverlap(inputs, targetPaths, error))
        return false;
    for (const auto& [named, output] : targets) {
        if (!output->Open(named.path, error)) {
            *error = std::string(named.role) + ": " + *error;
            return false;
        }
    }
    return true;
}

bool CommitRunOutputs(RunOutputs& outputs, std::string* error)
{
    for (files::SafeOutput* output : {&outputs.audio, &outputs.setup, &outputs.state}) {
        // An output whose option was not given was never opened and is passed over.
        if (output->IsOpen() && !output->Commit(error)) {
            // Discard reaches all three, including outputs already committed or never opened, so
            // it has to accept those states.
            outputs.audio.Discard();
            outputs.setup.Discard();
            outputs.state.Discard();
            return false;
        }
    }
    return true;
}

}  // namespace velmora::host::cli
