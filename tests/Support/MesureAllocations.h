#pragma once

// Measures what the current thread allocates through operator new while an action runs, by
// replacing the global allocation functions: link tests/Support/MesureAllocations.cpp into the
// test program (tests/CMakeLists.txt).

#include <cstddef>
#include <functional>

struct TMesureAllocations {
  size_t PlusGrande = 0;  // the largest single allocation
  size_t Pic = 0;         // the most bytes held at once, counted from the action's start
};

// Runs AAction on this thread and measures its allocations, whether it returns or throws (the
// exception then goes on, AMesure filled).
void MesurerAllocations(TMesureAllocations& AMesure, const std::function<void()>& AAction);

// The largest allocation made by AAction, also left in AMesure when it throws (the watch of a
// hostile count: nothing may be sized before the count is checked).
inline size_t PlusGrandeAllocation(TMesureAllocations& AMesure,
                                   const std::function<void()>& AAction) {
  MesurerAllocations(AMesure, AAction);
  return AMesure.PlusGrande;
}
