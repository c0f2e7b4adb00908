#pragma once

#include <functional>

// Children that nobody waits for (started without a holder of their pidfd) must not stay zombies.
// While a main loop exists it watches their pidfds: it installs a watcher, which receives each
// pidfd on the main thread and must not raise; when one becomes readable, the loop stops watching
// it and calls RecolterProcessusConfie. Without a watcher, or off the main thread, a thread of its
// own waits for the child.

using TSurveillantProcessus = std::function<void(int APidfd)>;

// Main thread. The new watcher receives at once the pidfds confided so far; an empty one (the loop
// ends) hands the pidfds the previous one watched to waiting threads.
void DefinirSurveillantProcessus(TSurveillantProcessus ASurveillant);

// Any thread. Takes the child's pidfd.
void ConfierProcessus(int APidfd);

// Main thread: reaps the child (it has ended) and closes its pidfd. A pidfd that was not confided
// is left alone.
void RecolterProcessusConfie(int APidfd);
