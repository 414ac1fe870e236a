// Counters of what a filter run costs the user-interface thread, read
// through the real calls: the looks into the message queue one module makes,
// and the messages one window receives.
#pragma once

#include <windows.h>

#include <vector>

// Redirects `module`'s imports of PeekMessageW and PeekMessageA to counting
// wrappers for its lifetime; one at a time.
class QueueLookCounter {
 public:
  explicit QueueLookCounter(HMODULE module);
  ~QueueLookCounter();
  QueueLookCounter(const QueueLookCounter&) = delete;
  QueueLookCounter& operator=(const QueueLookCounter&) = delete;

  bool Installed() const { return FInstalled; }
  // Looks for key-down messages and for paint messages.
  int KeyLooks() const;
  int PaintLooks() const;
  void Clear();

 private:
  HMODULE FModule;
  bool FInstalled = false;
};

// Counts the messages `message` that reach `window`'s procedure while it
// lives, by subclassing the window, and keeps their first arguments.
class WindowMessageCounter {
 public:
  WindowMessageCounter(HWND window, UINT message);
  ~WindowMessageCounter();
  WindowMessageCounter(const WindowMessageCounter&) = delete;
  WindowMessageCounter& operator=(const WindowMessageCounter&) = delete;

  int Count() const { return int(FArguments.size()); }
  const std::vector<WPARAM>& Arguments() const { return FArguments; }
  void Clear() { FArguments.clear(); }

 private:
  static LRESULT CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);
  HWND FWindow;
  UINT FMessage;
  WNDPROC FOriginal = nullptr;
  std::vector<WPARAM> FArguments;
};
