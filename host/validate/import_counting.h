#pragma once

// The counters behind the import hooks, shared by both platforms' hook
// tables. Only the arming thread counts.

namespace velmora::host::validate::counting {

void CountHeap(const char* name);
void CountLock(const char* name);

}  // namespace velmora::host::validate::counting
