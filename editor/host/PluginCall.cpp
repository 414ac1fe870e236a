#include "PluginCall.h"

#include "FaultText.h"
#include "FaultTrap.h"

namespace {

struct TCall {
  PluginEntryProc entry;
  std::int16_t selector;
  void* block;
  std::intptr_t* data;
  std::int16_t* result;
};

// A plug-in's faults are trapped wherever they are raised inside its call:
// in its own code, in the system's code it called, in a module it loaded.
bool PluginFault(std::uint32_t code, const void*, const void*) { return IsTrappedFault(code); }

void Call(void* arg) {
  const TCall& call = *static_cast<const TCall*>(arg);
  call.entry(call.selector, call.block, call.data, call.result);
}

}  // namespace

void InstallPluginFaultTrap() { InstallFaultTrap(); }

TPluginCallOutcome CallPluginGuarded(PluginEntryProc entry, std::int16_t selector, void* block, std::intptr_t* data,
                                     std::int16_t* result) {
  TCall call{entry, selector, block, data, result};
  TrappedFault fault;
  if (RunTrapped(PluginFault, nullptr, Call, &call, fault)) return {};
  TPluginCallOutcome outcome;
  outcome.Faulted = true;
  outcome.FaultCode = fault.code;
  outcome.FaultAddress = fault.address;
  return outcome;
}
