// velmora-host validate: the plug-in's contract checked the way a strict
// host's validator checks it, as a table of checks with pass or fail.
#include <algorithm>
#include <cstdio>
#include <string>

#include "host/cli/commands.h"
#include "host/cli/process_options.h"
#include "host/validate/check_table.h"
#include "host/validate/levels.h"

namespace velmora::host::cli {

namespace {

void PrintTable(const validate::CheckTable& table, double seconds)
{
    std::printf("%-12s %-58s %8s %7s  %s\n", "group", "check", "cases", "time s", "result");
    int64_t cases = 0;
    int failed = 0;
    for (const validate::CheckRow& row : table.Rows()) {
        // A check that ran no case counts as failed, so a check that was skipped by mistake cannot
        // look like a pass. Its row reads FAIL, (0 failed), no case ran.
        const bool passed = row.failures == 0 && row.cases > 0;
        std::printf("%-12s %-58s %8lld %7.2f  %s", row.group.c_str(), row.name.c_str(),
                    static_cast<long long>(row.cases), row.seconds, passed ? "pass" : "FAIL");
        if (!passed)
            std::printf(" (%lld failed) %s", static_cast<long long>(row.failures),
                        row.cases == 0 ? "no case ran" : row.firstFailure.c_str());
        else if (!row.note.empty())
            std::printf("  %s", row.note.c_str());
        std::printf("\n");
        cases += row.cases;
        // Counts failed checks, not failed cases: a row with 40 failures adds 1.
        failed += passed ? 0 : 1;
    }
    std::printf("validate: %zu checks, %lld cases, %d failed, %.1f s\n", table.Rows().size(),
                static_cast<long long>(cases), failed, seconds);
}

}  // namespace

// Reads and checks all options before the plug-in is touched, so a usage error costs no load. The
// checks then fill one table, which is printed at the end and decides the exit code.
int RunValidate(Arguments& arguments)
{
    const std::string path = arguments.Value("--plugin", DefaultPluginPath());
    validate::ValidateOptions options;
    std::string error;
    int64_t value = 0;
    if (auto text = arguments.Optional("--level")) {
        if (!ParseInteger("--level", *text, validate::kLevelMin, validate::kLevelMax, &value, &error))
            return UsageError(error);
        options.level = static_cast<int>(value);
    }
    if (auto text = arguments.Optional("--seed")) {
        if (!ParseInteger("--seed", *text, 0, UINT32_MAX, &value, &error))
            return UsageError(error);
        // The range given to ParseInteger makes this cast lossless.
        options.seed = static_cast<uint32_t>(value);
    }
    if (auto text = arguments.Optional("--group")) {
        const auto& names = validate::GroupNames();
        if (std::find(names.begin(), names.end(), *text) == names.end())
            return UsageError("--group: '" + *text +
                              "' is not lifecycle, processing, parameters, state, threads or real time");
        options.group = *text;
    }
    // An empty text means that no argument is left over.
    error = LeftoverError(arguments, 0);
    if (!error.empty())
        return UsageError(error);

    // The clock starts before the cold loads, so the total in the last line includes them and the
    // opening of the module.
    const auto started = validate::Clock::now();
    validate::CheckTable table;
    // Must come before module opens the plug-in: from then on it stays loaded, and a further load
    // would no longer be a cold one.
    if (validate::RunsGroup(options, "lifecycle"))
        validate::CheckColdLoads(path, options, table);
    PluginModule module;
    // Leaves without printing the table, so the results of the cold loads are not shown when the
    // plug-in cannot be opened.
    if (!module.Open(path, &error))
        return RunFailure(error);
    std::printf("validating %s at level %d (seed %u)\n", path.c_str(), options.level, options.seed);
    validate::RunAllChecks(module, options, table);
    PrintTable(table, validate::SecondsSince(started));
    return table.AllPassed() ? 0 : 1;
}

}  // namespace velmora::host::cli
