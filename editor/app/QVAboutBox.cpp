#include "QVAboutBox.h"

#include "Application.h"
#include "Fonts.h"
#include "WindowClass.h"

namespace app {
namespace {
constexpr int kBorder = 12;

// The box ends itself on a click or a close; ShowAbout's owner of it then
// finds it gone.
LRESULT CALLBACK AboutProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wp) == kAboutLabelId && HIWORD(wp) == STN_CLICKED) DestroyWindow(hwnd);
      return 0;
    case WM_CTLCOLORSTATIC:
      SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}
}  // namespace

void ShowAbout(HWND owner, const std::wstring& caption, const std::wstring& text) {
  RegisterWindowClass({.name = AboutBoxClassName(),
                       .procedure = AboutProc,
                       .cursor = LoadCursorW(nullptr, IDC_ARROW),
                       .background = GetSysColorBrush(COLOR_BTNFACE)});
  const int dpi = owner ? DpiOf(owner) : ScreenDpi();
  const OwnedFont font = MakeFont(L"Arial", 8, FW_NORMAL, dpi);
  const int border = ScaledForDpi(kBorder, dpi);
  RECT textRect = {0, 0, 0, 0};
  {
    WindowDc screen(nullptr);
    SelectedObject usingFont(screen.get(), font.get());
    DrawTextW(screen.get(), text.c_str(), -1, &textRect, DT_CALCRECT | DT_CENTER | DT_NOPREFIX);
  }

  // A dialog frame and no caption bar: a plain framed panel.
  const DWORD style = WS_POPUP | WS_DLGFRAME;
  RECT window = {0, 0, textRect.right + 2 * border, textRect.bottom + 2 * border};
  AdjustWindowRectEx(&window, style, FALSE, WS_EX_DLGMODALFRAME);
  const int w = window.right - window.left, h = window.bottom - window.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  // Declared after the font, so that the box goes before its label's font.
  OwnedWindow ownedBox(CreateWindowExW(WS_EX_DLGMODALFRAME, AboutBoxClassName(), caption.c_str(), style, x, y, w, h,
                                       owner, nullptr, Instance(), nullptr));
  const HWND box = ownedBox.get();
  if (!box) return;
  HWND label = CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOTIFY | SS_NOPREFIX,
                               border, border, textRect.right, textRect.bottom, box,
                               reinterpret_cast<HMENU>(INT_PTR(kAboutLabelId)), Instance(), nullptr);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);

  // Modal: the owner takes no input until the box is gone.
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(box, SW_SHOW);
  SetForegroundWindow(box);
  SetFocus(box);
  MSG msg;
  while (IsWindow(box)) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(int(msg.wParam));
      break;
    }
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) &&
        (msg.hwnd == box || IsChild(box, msg.hwnd))) {
      ownedBox.reset();
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (ownerWasEnabled) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
}

}  // namespace app
