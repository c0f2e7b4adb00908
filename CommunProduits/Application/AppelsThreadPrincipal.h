#pragma once

#include <functional>

// Calls that other threads queue for the main thread (the run time's queue behind its
// Synchronize/Queue): the GUI loop's idle step serves them. Posting wakes the main thread through
// its wake-up hook (ReveilThreadPrincipal.h).

// Any thread. The call runs later on the main thread, in posting order.
void PosterAppelThreadPrincipal(std::function<void()> AAppel);

// Main thread: runs the calls queued so far (those they post wait for the next time). An
// Exception or std::exception of a call is dropped, the others still run. True when a call ran.
bool ServirAppelsThreadPrincipal();

// Drops the calls not served (the application's end, test fixtures).
void AbandonnerAppelsThreadPrincipal();
