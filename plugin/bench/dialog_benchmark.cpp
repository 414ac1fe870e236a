// Opening the module's parameter dialog with the product's controls and
// closing it again, against an empty modal dialog created and closed the
// same way in the same run. Both are answered by a command queued when they are created;
// the time runs from the dialog's creation to its destruction.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "TestHost.h"

namespace {

LARGE_INTEGER gCreated, gDestroyed;
HWND gDialog;

LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
  const HWND window = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_CREATEWND && !gDialog &&
      !(reinterpret_cast<const CBT_CREATEWNDA*>(lParam)->lpcs->style & WS_CHILD)) {
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, "#32770") == 0) {
      gDialog = window;
      QueryPerformanceCounter(&gCreated);
      // Handled once the dialog's modal loop runs.
      PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
  } else if (code == HCBT_DESTROYWND && window == gDialog) {
    QueryPerformanceCounter(&gDestroyed);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

double Milliseconds() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return double(gDestroyed.QuadPart - gCreated.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

INT_PTR CALLBACK EmptyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return FALSE;
}

// An empty modal dialog of the same size and font as the module's.
std::vector<WORD> EmptyTemplate() {
  std::vector<WORD> t(64, 0);
  auto* d = reinterpret_cast<DLGTEMPLATE*>(t.data());
  d->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  d->cx = 414;
  d->cy = 210;
  WORD* p = reinterpret_cast<WORD*>(d + 1);
  *p++ = 0;  // no menu
  *p++ = 0;  // standard class
  *p++ = 0;  // no title
  *p++ = 8;  // point size
  for (const char* f = "MS Sans Serif"; *f; ++f) *p++ = WORD(*f);
  *p++ = 0;
  return t;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double TimeModuleDialog() {
  TestHost host;
  host.Call(filterSelectorParameters);
  host.Call(filterSelectorPrepare);
  gDialog = nullptr;
  host.Call(filterSelectorStart);
  return Milliseconds();
}

double TimeEmptyDialog(HWND owner, const std::vector<WORD>& empty) {
  gDialog = nullptr;
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<const DLGTEMPLATE*>(empty.data()), owner,
                          EmptyProc, 0);
  return Milliseconds();
}

}  // namespace

int main() {
  HHOOK hook = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
  const std::vector<WORD> empty = EmptyTemplate();
  HWND owner = CreateWindowA("STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
  constexpr int kRuns = 9;
  std::vector<double> module, plain;
  TimeModuleDialog();  // warms the loader and the fonts
  TimeEmptyDialog(owner, empty);
  for (int i = 0; i < kRuns; ++i) {
    module.push_back(TimeModuleDialog());
    plain.push_back(TimeEmptyDialog(owner, empty));
  }
  const double m = Median(module), e = Median(plain);
  std::printf("parameter dialog open+close: median %.2f ms over %d runs\n", m, kRuns);
  std::printf("empty modal dialog open+close: median %.2f ms over %d runs\n", e, kRuns);
  std::printf("ratio: %.1f\n", e > 0 ? m / e : 0.0);
  DestroyWindow(owner);
  UnhookWindowsHookEx(hook);
  return 0;
}
