// Calling into a plug-in module with its processor faults trapped, so that a
// faulting plug-in ends its run with an error instead of ending the process.
#pragma once

#include <cstdint>

#include "FilterInterface.h"

struct TPluginCallOutcome {
  bool Faulted = false;
  std::uint32_t FaultCode = 0;
  std::uintptr_t FaultAddress = 0;
};

// Installs the trap for plug-in faults. Called before a plug-in module is
// loaded, so that handlers the module adds for its own faults come first.
void InstallPluginFaultTrap();

// Calls entry(selector, block, data, result). A trapped fault (see
// FaultText.h) raised anywhere inside the call abandons the call's frames and
// is reported in the outcome. Calls may nest (a plug-in calling back into the
// host which calls a plug-in again).
TPluginCallOutcome CallPluginGuarded(PluginEntryProc entry, std::int16_t selector, void* block, std::intptr_t* data,
                                     std::int16_t* result);
