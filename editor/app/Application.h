// Application-wide state of the editor: its module, title, cursors and the
// reporter of errors that commands let through.
#pragma once

#include <windows.h>

#include <string>
#include <type_traits>

namespace app {

// The module holding the editor's resources (the program, or a test program
// that links them in).
HINSTANCE Instance();
void SetTitle(const std::wstring& title);
const std::wstring& Title();

// Cursor 1, the open hand of the "DRAGHAND" resource.
void RegisterHandCursor();
HCURSOR HandCursor();

// A cursor shown over every window of the editor while set (the hourglass
// during start-up); nullptr lets each window choose its own.
void SetOverrideCursor(HCURSOR cursor);
HCURSOR OverrideCursor();
// For WM_SETCURSOR handlers: applies the override and returns true when set.
bool ApplyOverrideCursor();

// The window that owns notices and error messages (the main window).
void SetMainWindow(HWND window);
HWND MainWindow();

// Shows the exception being handled in a message box; call inside a catch.
// `owner` is the window the error arose in, so that the box holds that window
// still and gives it back its activation on closing; by default the main window.
void ReportCurrentException(HWND owner = nullptr) noexcept;

// Runs `body`, reporting whatever it throws; used at every boundary where
// Windows calls into the editor (window procedures, hooks, timers).
template <class Body>
void Guarded(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    ReportCurrentException();
  }
}

// Runs `body` like Guarded and returns its result, or `onFailure` when it threw.
template <class Body, class Result = std::invoke_result_t<Body&>>
Result GuardedResult(Body&& body, Result onFailure = Result{}) noexcept {
  Result result = onFailure;
  Guarded([&] { result = body(); });
  return result;
}

// UTF-8 by default; CP_ACP for the plug-in catalogue's texts and paths.
std::wstring Widen(const std::string& text, UINT codePage = CP_UTF8);
std::string Narrow(const std::wstring& text, UINT codePage = CP_UTF8);

}  // namespace app
