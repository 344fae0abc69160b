#include "host/validate/import_counting.h"

#include "host/validate/import_hooks.h"

namespace velmora::host::validate {

namespace {

thread_local bool armed = false;
thread_local ImportCounts counts;

void Note(const char* name)
{
    if (counts.firstName.empty())
        counts.firstName = name;
}

}  // namespace

namespace counting {

void CountHeap(const char* name)
{
    if (!armed)
        return;
    // Disarmed while noting, since keeping the name may allocate.
    armed = false;
    ++counts.heapCalls;
    Note(name);
    armed = true;
}

void CountLock(const char* name)
{
    if (!armed)
        return;
    armed = false;
    ++counts.lockCalls;
    Note(name);
    armed = true;
}

}  // namespace counting

void ArmImportCounting()
{
    counts = ImportCounts{};
    armed = true;
}

ImportCounts DisarmImportCounting()
{
    armed = false;
    return counts;
}

}  // namespace velmora::host::validate
