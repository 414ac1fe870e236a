/*
 * Switches the current thread to DPI-unaware on construction and back on destruction, so both must
 * happen on the same thread.
 */
#include "PluginDpiContext.h"

#include <windows.h>

namespace {
using SetContextProc = void*(WINAPI*)(void*);

SetContextProc SetThreadContext() {
  // Looked up by name once, because a direct import would keep the program from loading where
  // user32 lacks the function.
  static const auto proc = reinterpret_cast<SetContextProc>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
  return proc;
}

// DPI_AWARENESS_CONTEXT_UNAWARE.
void* const kUnaware = reinterpret_cast<void*>(static_cast<INT_PTR>(-1));
}  // namespace

bool TPluginDpiContext::Offered() { return SetThreadContext() != nullptr; }

TPluginDpiContext::TPluginDpiContext() {
  if (const SetContextProc set = SetThreadContext()) FPrevious = set(kUnaware);
}

TPluginDpiContext::~TPluginDpiContext() {
  if (const SetContextProc set = SetThreadContext(); set && FPrevious) set(FPrevious);
}
