// Spreads work over rows across threads. Each row is done by exactly one
// call, so results never depend on how many threads share the work.
#pragma once

#include <functional>

// The number of threads used when a caller asks for 0: one per processor.
int DefaultThreadCount();

// Calls `body(first, last)` for consecutive bands of rows covering
// [0, rows), on up to `threads` threads (0: DefaultThreadCount()). The first
// exception thrown by a band is rethrown once every thread has finished.
void ParallelRows(int rows, int threads, const std::function<void(int first, int last)>& body);
