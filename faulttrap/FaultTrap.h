// Calls with processor faults trapped, for code that runs what it cannot
// trust to unwind (a plug-in's frames, this module's own handlers): a fault
// that the call's filter accepts, raised anywhere inside the call on its
// thread, abandons the call's frames without unwinding them and resumes at
// the trap, which reports the fault. Traps nest: a fault goes to the
// innermost trap whose filter accepts it, else further out. Each program or
// module that links this has a trap of its own.
#pragma once

#include <cstdint>

struct TrappedFault {
  std::uint32_t code = 0;
  std::uintptr_t address = 0;
};

// Accepts (true) or passes on (false) a fault of `code` raised at `address`;
// `context` is the one given to RunTrapped.
using TrapFilter = bool (*)(std::uint32_t code, const void* address, const void* context);

// Puts the trap first in the process's line of exception handlers, once;
// code that loads modules whose handlers must come after it calls this
// first. A module that is unloaded removes its trap at its detach.
void InstallFaultTrap();
void RemoveFaultTrap();

// Runs body(arg); true when it returned, false after a trapped fault,
// described in `fault`.
bool RunTrapped(TrapFilter filter, const void* context, void (*body)(void*), void* arg, TrappedFault& fault);
