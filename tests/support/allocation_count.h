#pragma once

// Counts every heap allocation of the process between Start and Stop,
// through a replaced global operator new and, with glibc, a replaced malloc
// family (libraries the program loads reach the same ones). Under a
// sanitizer, which owns malloc itself, only operator new is counted. Link
// velmora_allocation_count only into a program of its own: the replacements
// hold for the whole program.

namespace velmora::testing {

void StartCountingAllocations();
// The allocations since Start.
long StopCountingAllocations();
// Whether malloc itself is counted (operator new always is).
bool CountsMalloc();

}  // namespace velmora::testing
