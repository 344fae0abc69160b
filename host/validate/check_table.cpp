/*
 * Collects check results as rows and runs the chosen groups of checks. A Check counts its cases
 * and keeps the first failure's text, and Finish returns the row for the table. RunAllChecks walks
 * the groups in their fixed order, one after another, with the same table.
 */
#include "host/validate/check_table.h"

#include <chrono>
#include <iterator>

namespace velmora::host::validate {

Check::Check(std::string group, std::string name)
{
    row_.group = std::move(group);
    row_.name = std::move(name);
}

bool Check::Case(bool ok, const std::string& whyNot)
{
    ++row_.cases;
    if (!ok) {
        if (row_.failures == 0)
            row_.firstFailure = whyNot;
        ++row_.failures;
    }
    return ok;
}

CheckRow Check::Finish(double seconds)
{
    row_.seconds = seconds;
    return row_;
}

bool CheckTable::AllPassed() const
{
    // A check that ran no case has proved nothing and counts as not passed.
    for (const CheckRow& row : rows_)
        if (row.failures > 0 || row.cases == 0)
            return false;
    return true;
}

const std::vector<std::string>& GroupNames()
{
    static const std::vector<std::string> names = {"lifecycle", "processing", "parameters",
                                                   "state",     "threads",    "real time"};
    return names;
}

bool RunsGroup(const ValidateOptions& options, const char* group)
{
    return options.group.empty() || options.group == group;
}

void RunAllChecks(const PluginModule& module, const ValidateOptions& options, CheckTable& table)
{
    // This order must match GroupNames, because one index picks both the name and the function.
    const CheckGroup groups[] = {CheckLifecycle, CheckProcessing, CheckParameters,
                                 CheckState,     CheckThreads,    CheckRealTime};
    for (size_t g = 0; g < std::size(groups); ++g)
        if (RunsGroup(options, GroupNames()[g].c_str()))
            groups[g](module, options, table);
}

}  // namespace velmora::host::validate
