#include "ProgressUnit.h"

#include <commctrl.h>

#include <stdexcept>

#include "Application.h"
#include "DialogPlacement.h"
#include "Fonts.h"
#include "ModalDialog.h"
#include "PSFilterHost.h"
#include "RunTrace.h"
#include "WindowClass.h"

namespace {
constexpr int kGap = 4;
// A pop-up with a dialog border and no caption bar.
constexpr DWORD kStyle = WS_POPUP | WS_DLGFRAME;
}  // namespace

TProgressForm::TProgressForm(HWND owner) {
  app::RegisterWindowClass({.name = ClassName(),
                            .procedure = &TProgressForm::WindowProc,
                            .cursor = LoadCursorW(nullptr, IDC_ARROW),
                            .background = GetSysColorBrush(COLOR_BTNFACE)});
  FWindow.reset(CreateWindowExW(0, ClassName(), L"", kStyle, 0, 0, 0, 0, owner, nullptr, app::Instance(), nullptr));
  if (!FWindow) throw std::runtime_error("Cannot create the progress window.");
  FLabel = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0, 0, 0, 0, Handle(),
                           nullptr, app::Instance(), nullptr);
  FBar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 0, 0, 0, 0, Handle(), nullptr,
                         app::Instance(), nullptr);
  if (!FLabel || !FBar) throw std::runtime_error("Cannot create the progress window.");
  SetWindowLongPtrW(Handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SendMessageW(FBar, PBM_SETRANGE32, 0, FPacing.Pixels());
  Layout(owner ? app::DpiOf(owner) : app::ScreenDpi());
  app::CentreOnScreen(Handle());
}

void TProgressForm::Layout(int dpi) {
  // Laid out at 96 DPI; on a scaled screen it grows with its label's font.
  OwnedFont font = app::MakeFont(L"Tahoma", 8, FW_NORMAL, dpi);
  const TLayoutScale px = app::LayoutScaleFor(dpi, font.get(), L"Tahoma", 8, {L"Applying Filter"});
  const int border = px(kBorderWidth), width = px(kContentWidth), label = px(kLabelHeight), bar = px(kBarHeight);
  RECT r = {0, 0, width + 2 * border, label + px(kGap) + bar + 2 * border};
  AdjustWindowRectEx(&r, kStyle, FALSE, 0);
  SetWindowPos(Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  MoveWindow(FLabel, border, border, width, label, FALSE);
  MoveWindow(FBar, border, border + label + px(kGap), width, bar, FALSE);
  SendMessageW(FLabel, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
  FFont = std::move(font);  // the label's old font, no longer in use, goes
}

LRESULT CALLBACK TProgressForm::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CTLCOLORSTATIC) {
    SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  if (msg == WM_DPICHANGED)
    if (auto* form = reinterpret_cast<TProgressForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
      app::Guarded([&] { app::FollowDpiChange(hwnd, lp, [form, wp] { form->Layout(HIWORD(wp)); }); });
      return 0;
    }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void TProgressForm::ShowWithLabel(const std::wstring& text, int done, int total) {
  runtrace::Mark("progress window shows");
  FPacing.Reset();
  // Set while hidden, the bar is drawn once, with the window, where it
  // belongs, rather than where the last run left it and then again.
  const pacing::TBarPacing::TStep step = FPacing.Report(done, total, GetTickCount());
  if (step.SetPosition) SendMessageW(FBar, PBM_SETPOS, WPARAM(step.Position), 0);
  SetWindowTextW(FLabel, text.c_str());
  // Read out by screen readers for the window and its bar, which show none.
  SetWindowTextW(Handle(), text.c_str());
  SetWindowTextW(FBar, text.c_str());
  // One call shows, raises and activates it; the focus is then its own.
  runtrace::Mark("progress window shown in front");
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  runtrace::Mark("progress label painted");
  UpdateWindow(Handle());
  runtrace::Mark("progress window focused");
  SetFocus(Handle());
  runtrace::Mark("rows");
}

void TProgressForm::Hide() {
  runtrace::Mark("progress window hides");
  ShowWindow(Handle(), SW_HIDE);
  runtrace::Mark("progress window hidden");
}

// Text beyond 255 characters comes back cut to fit the buffer.
std::wstring TProgressForm::Label() const {
  wchar_t text[256] = L"";
  GetWindowTextW(FLabel, text, 256);
  return text;
}

void TProgressForm::SetProgress(int done, int total) {
  const pacing::TBarPacing::TStep step = FPacing.Report(done, total, GetTickCount());
  // The two flags are acted on separately: a report may move the bar without letting paint
  // messages through, or the reverse.
  if (step.SetPosition) SendMessageW(FBar, PBM_SETPOS, WPARAM(step.Position), 0);
  if (step.Paint) ProcessPaintMessages();
}

int TProgressForm::Position() const { return int(SendMessageW(FBar, PBM_GETPOS, 0, 0)); }
int TProgressForm::Maximum() const { return int(SendMessageW(FBar, PBM_GETRANGE, FALSE, 0)); }
