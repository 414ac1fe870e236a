// The DPI awareness of the calling thread's new windows for a scope, put back
// as it was at the scope's end. Where the system has no per-thread DPI
// contexts (before Windows 10's 2016 update) or refuses the one asked for,
// nothing changes. Header only, shared by the editor and the filter module.
#pragma once

#include <windows.h>

class ThreadDpiContext {
 public:
  // The system's DPI_AWARENESS_CONTEXT values.
  enum Awareness : INT_PTR { kUnaware = -1, kSystemAware = -2, kPerMonitorV2 = -4 };

  // `fallback` where the system refuses `awareness` (as it does per-monitor
  // version 2 before Windows 10's 2017 update).
  explicit ThreadDpiContext(Awareness awareness, Awareness fallback = kUnaware) {
    const SetProc set = Set();
    if (!set) return;
    FPrevious = set(reinterpret_cast<void*>(awareness));
    if (!FPrevious && fallback != awareness) FPrevious = set(reinterpret_cast<void*>(fallback));
  }
  ~ThreadDpiContext() {
    if (const SetProc set = Set(); set && FPrevious) set(FPrevious);
  }
  ThreadDpiContext(const ThreadDpiContext&) = delete;
  ThreadDpiContext& operator=(const ThreadDpiContext&) = delete;

  // Whether the context asked for was set.
  bool Taken() const { return FPrevious != nullptr; }

 private:
  using SetProc = void*(WINAPI*)(void*);
  static SetProc Set() {
    static const auto proc = reinterpret_cast<SetProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
    return proc;
  }
  void* FPrevious = nullptr;
};
