#include "host/validate/import_counting.h"

#include "host/validate/import_hooks.h"

namespace velmora::host::validate {

namespace {

thread_local bool armed = false;
thread_local ImportCounts countsSoFar;

void Note(const char* name)
{
    if (countsSoFar.firstName.empty())
        countsSoFar.firstName = name;
}

}  // namespace

namespace counting {

void CountHeap(const char* name)
{
    if (!armed)
        return;
    // Disarmed while noting, since keeping the name may allocate.
    armed = false;
    ++countsSoFar.heapCalls;
    Note(name);
    armed = true;
}

void CountLock(const char* name)
{
    if (!armed)
        return;
    armed = false;
    ++countsSoFar.lockCalls;
    Note(name);
    armed = true;
}

}  // namespace counting

void ArmImportCounting()
{
    countsSoFar = ImportCounts{};
    armed = true;
}

ImportCounts DisarmImportCounting()
{
    armed = false;
    return countsSoFar;
}

}  // namespace velmora::host::validate
