// The module's load and unload.
#include <windows.h>

#include "FaultGuard.h"
#include "Module.h"

// Called by the runtime after its own initialisation, which fails the load
// by itself when it cannot complete.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    gModule = instance;
    InstallFaultGuard();
  } else if (reason == DLL_PROCESS_DETACH) {
    RemoveFaultGuard();
  }
  return TRUE;
}
