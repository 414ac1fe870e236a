// The module's load and unload.
#include <windows.h>

#include "FaultGuard.h"
#include "Module.h"

// The C++ runtime linked into the module sets aside a block at load for
// exceptions thrown when memory is short, and keeps it to the end of the
// process; this hands it back.
namespace __gnu_cxx {
void __freeres() noexcept;
}

// Called by the runtime after its own initialisation, which fails the load
// by itself when it cannot complete.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    gModule = instance;
    InstallFaultGuard();
  } else if (reason == DLL_PROCESS_DETACH) {
    RemoveFaultGuard();
    // A host loads the module for every run: without this each load would
    // leave that block behind. At the process's exit the block goes anyway.
    if (!reserved) __gnu_cxx::__freeres();
  }
  return TRUE;
}
