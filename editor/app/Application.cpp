/*
 * Keeps the title, cursors and main window of the process in file-level variables behind small
 * setters and getters. Error reporting reads that state when it runs, so the title and main window
 * set at start-up decide how a box looks and which window it belongs to. The two text conversions
 * share none of it, which lets worker threads call them too.
 */
#include "Application.h"

#include <exception>
#include <new>
#include <system_error>

namespace app {
namespace {
std::wstring gTitle;
HCURSOR gHand = nullptr;
HCURSOR gOverride = nullptr;
HWND gMainWindow = nullptr;
}  // namespace

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

void SetTitle(const std::wstring& title) { gTitle = title; }
const std::wstring& Title() { return gTitle; }

void RegisterHandCursor() { gHand = LoadCursorW(Instance(), L"DRAGHAND"); }
// Falls back to the system's hand when the resource was not registered or did not load.
HCURSOR HandCursor() { return gHand ? gHand : LoadCursorW(nullptr, IDC_HAND); }

void SetOverrideCursor(HCURSOR cursor) {
  gOverride = cursor;
  // Clearing the override shows the arrow at once; the window under the pointer picks its own
  // cursor at the next WM_SETCURSOR.
  SetCursor(cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW));
}
HCURSOR OverrideCursor() { return gOverride; }
bool ApplyOverrideCursor() {
  if (!gOverride) return false;
  SetCursor(gOverride);
  return true;
}

void SetMainWindow(HWND window) { gMainWindow = window; }
HWND MainWindow() { return gMainWindow; }

std::wstring Widen(const std::string& text, UINT codePage) {
  if (text.empty()) return {};
  // The first call only measures. The length is passed explicitly, so no terminator is counted:
  // the two UTF-8 bytes of "é" give n = 1. A failed conversion gives 0 and so an empty string.
  const int n = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring out(std::size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), out.data(), n);
  return out;
}

std::string Narrow(const std::wstring& text, UINT codePage) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(std::size_t(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

void ReportCurrentException(HWND owner) noexcept {
  try {
    std::wstring message;
    try {
      // Rethrowing lets the handlers below sort the exception by type; with no exception in flight
      // this would end the program.
      throw;
    } catch (const std::bad_alloc&) {
      message = L"There is not enough memory for this operation.";
    } catch (const std::exception& e) {
      message = Widen(e.what());
    } catch (...) {
      message = L"An unexpected error occurred.";
    }
    MessageBoxW(owner ? owner : gMainWindow, message.c_str(), gTitle.empty() ? L"Error" : gTitle.c_str(),
                MB_OK | MB_ICONERROR);
  } catch (...) {
    // Nothing is left to tell the user with.
  }
}

}  // namespace app
