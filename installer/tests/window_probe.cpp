// Drives a running program from outside through a window found by the start
// of its caption:
//   window_probe hook CAPTION SECONDS  hooks popup_menu_log.dll (beside this
//                                      program) into the window's thread and
//                                      keeps the hook for SECONDS
//   window_probe command CAPTION ID    posts the menu command ID to the window
//   window_probe filters CAPTION       opens the editor's Filters drop-down
//   window_probe press CAPTION ID      clicks the window's button ID, as a
//                                      click reports it; fails when the
//                                      button is missing or disabled
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "CommandTable.h"

namespace {
struct Search {
  const wchar_t *prefix;
  HWND found;
};

BOOL CALLBACK MatchCaption(HWND window, LPARAM param) {
  auto *search = reinterpret_cast<Search *>(param);
  wchar_t caption[256];
  if (IsWindowVisible(window) && GetWindowTextW(window, caption, 256) &&
      std::wcsncmp(caption, search->prefix, std::wcslen(search->prefix)) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND WaitForWindow(const wchar_t *prefix) {
  for (int tries = 0; tries < 300; ++tries) {
    Search search{prefix, nullptr};
    EnumWindows(MatchCaption, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    Sleep(100);
  }
  return nullptr;
}

std::wstring BesideThisProgram(const wchar_t *name) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

int Hook(HWND window, int seconds) {
  HMODULE module = LoadLibraryW(BesideThisProgram(L"popup_menu_log.dll").c_str());
  auto hook =
      module ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void *>(GetProcAddress(module, "PopupMenuHook"))) : nullptr;
  if (!hook) {
    std::fprintf(stderr, "popup_menu_log.dll cannot be loaded\n");
    return 1;
  }
  HHOOK installed = SetWindowsHookExW(WH_CALLWNDPROC, hook, module, GetWindowThreadProcessId(window, nullptr));
  if (!installed) {
    std::fprintf(stderr, "no hook (error %lu)\n", GetLastError());
    return 1;
  }
  std::printf("hooked\n");
  std::fflush(stdout);
  const DWORD end = GetTickCount() + DWORD(seconds) * 1000;
  while (GetTickCount() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(50);
  }
  UnhookWindowsHookEx(installed);
  return 0;
}
}  // namespace

int wmain(int argc, wchar_t **argv) {
  const std::wstring verb = argc > 2 ? argv[1] : L"";
  if (argc != (verb == L"filters" ? 3 : 4)) {
    std::fprintf(stderr,
                 "usage: window_probe hook CAPTION SECONDS | "
                 "command CAPTION ID | filters CAPTION | press CAPTION ID\n");
    return 2;
  }
  HWND window = WaitForWindow(argv[2]);
  if (!window) {
    std::fprintf(stderr, "no window\n");
    return 1;
  }
  if (verb == L"filters") return PostMessageW(window, WM_COMMAND, MAKEWPARAM(cmd::Filters, 0), 0) ? 0 : 1;
  const int number = std::wcstol(argv[3], nullptr, 10);
  if (verb == L"hook") return Hook(window, number);
  if (verb == L"command") return PostMessageW(window, WM_COMMAND, MAKEWPARAM(number, 0), 0) ? 0 : 1;
  if (verb == L"press") {
    HWND button = GetDlgItem(window, number);
    if (!button || !IsWindowEnabled(button)) return 1;
    return PostMessageW(window, WM_COMMAND, MAKEWPARAM(number, BN_CLICKED), LPARAM(button)) ? 0 : 1;
  }
  return 2;
}
