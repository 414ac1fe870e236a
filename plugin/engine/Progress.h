// Progress reports and abort polling during a pass: to the host in the
// final run, to the parameter dialog during a preview.
#pragma once

#include <cstdint>

// Returns the current result code (0 to continue).
std::int32_t UpdateProgress(std::int32_t done, std::int32_t total);

// Returns 0 to continue, non-zero to stop.
std::int32_t PollAbort();

// A preview pass looks for keys at its first row, then now and then.
void LookForKeysAtNextPoll();
