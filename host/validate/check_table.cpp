#include "host/validate/check_table.h"

#include <chrono>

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
    for (const CheckRow& row : rows_)
        if (row.failures > 0 || row.cases == 0)
            return false;
    return true;
}

void RunAllChecks(const PluginModule& module, const ValidateOptions& options, CheckTable& table)
{
    for (CheckGroup group : {CheckLifecycle, CheckProcessing, CheckParameters, CheckState, CheckThreads, CheckRealTime})
        group(module, options, table);
}

}  // namespace velmora::host::validate
