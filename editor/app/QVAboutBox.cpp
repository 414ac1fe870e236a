#include "QVAboutBox.h"

#include "Application.h"
#include "DialogPlacement.h"
#include "Fonts.h"
#include "ModalDialog.h"
#include "WindowClass.h"

namespace app {
namespace {
constexpr int kBorder = 12;
// A dialog frame and no caption bar: a plain framed panel.
constexpr DWORD kStyle = WS_POPUP | WS_DLGFRAME, kExStyle = WS_EX_DLGMODALFRAME;

// What the box lays out again when it moves to a screen of another scale.
struct AboutLayout {
  std::wstring text;
  OwnedFont font;  // the label's
};

// Sizes the box around its text in the font for `dpi`.
void Layout(HWND box, AboutLayout& layout, int dpi) {
  OwnedFont font = MakeFont(L"Arial", 8, FW_NORMAL, dpi);
  const int border = ScaledForDpi(kBorder, dpi);
  RECT textRect = {0, 0, 0, 0};
  {
    WindowDc screen(nullptr);
    SelectedObject usingFont(screen.get(), font.get());
    DrawTextW(screen.get(), layout.text.c_str(), -1, &textRect, DT_CALCRECT | DT_CENTER | DT_NOPREFIX);
  }
  RECT window = {0, 0, textRect.right + 2 * border, textRect.bottom + 2 * border};
  AdjustWindowRectEx(&window, kStyle, FALSE, kExStyle);
  SetWindowPos(box, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const HWND label = GetDlgItem(box, kAboutLabelId);
  MoveWindow(label, border, border, textRect.right, textRect.bottom, FALSE);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
  layout.font = std::move(font);  // the label's old font, no longer in use, goes
}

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
    case WM_DPICHANGED:
      if (auto* layout = reinterpret_cast<AboutLayout*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
        Guarded([&] { FollowDpiChange(hwnd, lp, [&] { Layout(hwnd, *layout, HIWORD(wp)); }); });
        return 0;
      }
      break;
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
  AboutLayout layout{.text = text};
  // Declared after the layout, so that the box goes before its label's font.
  OwnedWindow ownedBox(CreateWindowExW(kExStyle, AboutBoxClassName(), caption.c_str(), kStyle, 0, 0, 0, 0, owner,
                                       nullptr, Instance(), nullptr));
  const HWND box = ownedBox.get();
  if (!box) return;
  if (!CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOTIFY | SS_NOPREFIX, 0, 0, 0,
                       0, box, reinterpret_cast<HMENU>(INT_PTR(kAboutLabelId)), Instance(), nullptr))
    return;
  Layout(box, layout, owner ? DpiOf(owner) : ScreenDpi());
  SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&layout));
  CentreOnScreen(box);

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
