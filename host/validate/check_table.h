#pragma once

// The validator's results: one row per check, each with the number of cases
// it ran, how many failed and the first failure in words.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "host/plugin_module.h"

namespace velmora::host::validate {

struct CheckRow {
    std::string group;
    std::string name;
    int64_t cases = 0;
    int64_t failures = 0;
    std::string firstFailure;
    std::string note;  // what was measured, for a row that passed
    double seconds = 0.0;
};

// A row being filled: every case passes or fails with a reason.
class Check {
public:
    Check(std::string group, std::string name);
    // Returns ok, so that a case can stop at its first failure.
    bool Case(bool ok, const std::string& whyNot);
    // Counts a case whose reason is only made when it fails.
    template <typename Reason>
    bool CaseLazy(bool ok, Reason reason)
    {
        return Case(ok, ok ? std::string() : reason());
    }
    void Note(const std::string& note) { row_.note = note; }
    CheckRow Finish(double seconds);

private:
    CheckRow row_;
};

struct ValidateOptions {
    int level = 1;      // 1 quick .. 5 full
    uint32_t seed = 1;  // of every random value, so that a failure repeats
    std::string group;  // only the checks of this group; every group when empty
};

// The groups in table order: "lifecycle", "processing", "parameters",
// "state", "threads", "real time".
const std::vector<std::string>& GroupNames();
bool RunsGroup(const ValidateOptions& options, const char* group);

class CheckTable {
public:
    void Add(CheckRow row) { rows_.push_back(std::move(row)); }
    const std::vector<CheckRow>& Rows() const { return rows_; }
    bool AllPassed() const;

private:
    std::vector<CheckRow> rows_;
};

using Clock = std::chrono::steady_clock;
inline double SecondsSince(Clock::time_point started)
{
    return std::chrono::duration<double>(Clock::now() - started).count();
}

// One group of checks; each adds its rows.
using CheckGroup = void (*)(const PluginModule& module, const ValidateOptions& options, CheckTable& table);

// Loads and unloads the library at pluginPath itself, so that no other
// handle keeps it mapped: run before the module of the other groups opens.
void CheckColdLoads(const std::string& pluginPath, const ValidateOptions& options, CheckTable& table);
void CheckLifecycle(const PluginModule& module, const ValidateOptions& options, CheckTable& table);
void CheckProcessing(const PluginModule& module, const ValidateOptions& options, CheckTable& table);
void CheckParameters(const PluginModule& module, const ValidateOptions& options, CheckTable& table);
void CheckState(const PluginModule& module, const ValidateOptions& options, CheckTable& table);
void CheckThreads(const PluginModule& module, const ValidateOptions& options, CheckTable& table);
void CheckRealTime(const PluginModule& module, const ValidateOptions& options, CheckTable& table);

// Every group but the cold loads, in order, into table.
void RunAllChecks(const PluginModule& module, const ValidateOptions& options, CheckTable& table);

}  // namespace velmora::host::validate
