/*
 * Walks a loaded module's import table in memory and overwrites the address slot of a function
 * found by name. The pause redirection builds on this: one slot gets the caller's routine
 * directly, the other a wrapper that forwards the milliseconds through a shared pointer.
 */
#include "ImportRedirect.h"

#include <cstdint>
#include <cstring>

namespace {

void(WINAPI* gPause)(DWORD) = nullptr;

DWORD WINAPI PausedInputWait(DWORD, const HANDLE*, BOOL, DWORD milliseconds, DWORD) {
  gPause(milliseconds);
  return WAIT_TIMEOUT;
}

}  // namespace

bool RedirectImport(HMODULE module, const char* dll, const char* function, const void* replacement) {
  if (!module) return false;
  auto* base = reinterpret_cast<std::uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* imp = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
    if (lstrcmpiA(reinterpret_cast<const char*>(base + imp->Name), dll) != 0) continue;
    // Two parallel tables: the names stay readable after loading, while the slots by then hold
    // addresses, so the match is made in one and written in the other.
    auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
      DWORD old;
      // The table may be mapped read-only, so the slot is opened for writing and its old
      // protection put back afterwards.
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
      return true;
    }
  }
  return false;
}

bool RedirectPauses(HMODULE module, void(WINAPI* pause)(DWORD milliseconds)) {
  // Set first, because PausedInputWait calls through it as soon as its slot is patched.
  gPause = pause;
  return RedirectImport(module, "kernel32.dll", "Sleep", reinterpret_cast<const void*>(pause)) &&
         RedirectImport(module, "user32.dll", "MsgWaitForMultipleObjects",
                        reinterpret_cast<const void*>(&PausedInputWait));
}
