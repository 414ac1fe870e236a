// How the calling thread's windows are scaled, named for test messages;
// header only, so that test filter modules, which link nothing of the
// tests, report it too.
#pragma once

#include <windows.h>

// "unaware", "system aware" or "per monitor"; empty where the system has no
// per-thread DPI contexts (before Windows 10's 2016 update).
inline const char* ThreadDpiAwareness() {
  using ContextProc = void*(WINAPI*)();
  using AwarenessProc = int(WINAPI*)(void*);
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const auto context =
      reinterpret_cast<ContextProc>(reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  const auto awareness = reinterpret_cast<AwarenessProc>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  if (!context || !awareness) return "";
  // The system's DPI_AWARENESS values.
  switch (awareness(context())) {
    case 0:
      return "unaware";
    case 1:
      return "system aware";
    case 2:
      return "per monitor";
  }
  return "invalid";
}

// Where a test filter module leaves the awareness its last call ran in.
inline constexpr char kCallDpiAwarenessVariable[] = "QVTEST_CALL_DPI_AWARENESS";
