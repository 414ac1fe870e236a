// Spreads work over rows across threads. Each row is done by exactly one
// call, so results never depend on how many threads share the work.
#pragma once

#include <cstddef>
#include <functional>

// The number of threads used when a caller asks for 0: one per processor.
int DefaultThreadCount();

// Threads worth starting for work over `bytes` of memory, up to
// DefaultThreadCount(): one per few megabytes. Fresh pages cost far more to
// touch than the work done in them, and faults on different cores are
// served side by side; below a few megabytes a thread's start costs more
// than its share saves.
int ThreadsForBytes(std::size_t bytes);

// Calls `body(first, last)` for consecutive bands of rows covering
// [0, rows), on up to `threads` threads (0: DefaultThreadCount()). The first
// exception thrown by a band is rethrown once every thread has finished.
void ParallelRows(int rows, int threads, const std::function<void(int first, int last)>& body);
