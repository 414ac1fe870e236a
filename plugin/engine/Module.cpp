#include "Module.h"

#include "FaultGuard.h"

HINSTANCE gModule;

bool IsInModule(const void* address) {
  const auto base = reinterpret_cast<const BYTE*>(gModule);
  if (!base) return false;
  const auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const auto p = static_cast<const BYTE*>(address);
  return p >= base && p < base + nt->OptionalHeader.SizeOfImage;
}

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
