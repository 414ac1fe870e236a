#include "FaultGuard.h"

#include <windows.h>

#include "FaultTrap.h"
#include "Module.h"

namespace {

// Error-severity faults raised inside this module's image only, so that the
// host's and the system's own structured handlers keep the exceptions they
// expect; C++ exceptions and notifications pass untouched.
bool ModuleFault(std::uint32_t code, const void* address, const void* context) {
  return code >= 0xC0000000u && IsInModule(address) && (*static_cast<const FaultFilter*>(context))(code);
}

struct GuardedCall {
  void (*body)(void*);
  void* arg;
  bool completed;
};

__attribute__((noinline)) void RunCatchingCxx(void* arg) {
  auto& call = *static_cast<GuardedCall*>(arg);
  try {
    call.body(call.arg);
    call.completed = true;
  } catch (...) {
    call.completed = false;
  }
}

}  // namespace

void InstallFaultGuard() { InstallFaultTrap(); }

void RemoveFaultGuard() { RemoveFaultTrap(); }

bool RunGuarded(FaultFilter filter, void (*body)(void*), void* arg, std::uint32_t& caughtCode) {
  GuardedCall call{body, arg, false};
  TrappedFault fault;
  if (!RunTrapped(ModuleFault, &filter, RunCatchingCxx, &call, fault)) {
    caughtCode = fault.code;
    return false;
  }
  caughtCode = 0;
  return call.completed;
}

bool AnyFault(std::uint32_t) { return true; }
