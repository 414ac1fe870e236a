// Progress reports and abort polling during a pass: to the host in the
// final run, to the parameter dialog during a preview.
#pragma once

#include <cstdint>

// Returns the current result code (0 to continue).
std::int32_t UpdateProgress(std::int32_t done, std::int32_t total);

// Returns 0 to continue, non-zero to stop.
std::int32_t PollAbort();

// The effect's pauses. In the final run a key pressed during a pause is put
// to the host at once, and a pause ends when the host says stop; once the
// run is stopping there is nothing left to show, and pauses are skipped.
void PausePass(std::int32_t milliseconds);

// A preview pass looks for keys at its first row, then now and then.
void LookForKeysAtNextPoll();
