// Guards that catch processor faults raised by this module's own code, and
// C++ exceptions, around a call. Guards nest: a fault goes to the innermost
// guard whose filter accepts its code, else further out.
#pragma once

#include <cstdint>

void InstallFaultGuard();
void RemoveFaultGuard();

// Accepts (true) or passes on (false) a fault code.
using FaultFilter = bool (*)(std::uint32_t code);

// Runs body(arg). Returns true when it completed; false when a fault
// accepted by the filter or any C++ exception ended it, with the fault code
// (0 for a C++ exception) in caughtCode.
bool RunGuarded(FaultFilter filter, void (*body)(void*), void* arg, std::uint32_t& caughtCode);

// RunGuarded for a callable object.
template <class F>
bool RunGuardedCall(FaultFilter filter, F& call, std::uint32_t& caughtCode) {
  return RunGuarded(
      filter, [](void* f) { (*static_cast<F*>(f))(); }, &call, caughtCode);
}

// The filter of boundaries that take every fault.
bool AnyFault(std::uint32_t code);
