/*
 * Keeps the module's instance handle and tests addresses against the loaded image.
 */
#include "Module.h"

HINSTANCE gModule;

bool IsInModule(const void* address) {
  // The handle is the image's base address, where its DOS header lies.
  const auto base = reinterpret_cast<const BYTE*>(gModule);
  if (!base) return false;
  const auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const auto p = static_cast<const BYTE*>(address);
  return p >= base && p < base + nt->OptionalHeader.SizeOfImage;
}
