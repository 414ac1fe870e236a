// Answers the modal windows a call opens, the way a user would, and records
// each as it was when answered: dialogs are seen through a thread-local CBT
// hook and answered from a thread timer inside the call's own modal loop.
#pragma once

#include <windows.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dialog_answerer_detail {

inline std::string WindowText(HWND window) {
  char text[1024] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

}  // namespace dialog_answerer_detail

// A modal window a call opened, as it was when it was answered.
struct TShownDialog {
  HWND Window = nullptr;
  std::string ClassName;
  std::string Caption;
  HWND Owner = nullptr;
  std::map<int, std::string> ChildTexts;  // by control id
  bool ForcedClosed = false;     // still open after the answer; ended with Cancel
  bool ClosedByAnswer = false;

  std::set<int> ChildIds() const {
    std::set<int> ids;
    for (const auto& child : ChildTexts) ids.insert(child.first);
    return ids;
  }
};

// How a dialog is answered.
enum class TAnswer { Enter, Escape, Click };

// Sees every dialog (and message box) the thread activates through a
// thread-local CBT hook and answers it from a thread timer, the way a user
// would: a key press or a click on the dialog. A dialog that the answer does not close is ended
// with Cancel so that the run can return, and the test sees it.
class TDialogAnswerer {
 public:
  explicit TDialogAnswerer(TAnswer answer) : FAnswer(answer) {
    tCurrent = this;
    FHook = SetWindowsHookExA(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
  }
  ~TDialogAnswerer() {
    if (FHook) UnhookWindowsHookEx(FHook);
    if (FCheckTimer) KillTimer(nullptr, FCheckTimer);
    tCurrent = nullptr;
  }
  TDialogAnswerer(const TDialogAnswerer&) = delete;
  TDialogAnswerer& operator=(const TDialogAnswerer&) = delete;

  bool Hooked() const { return FHook != nullptr; }
  // The dialogs seen so far; call once the call that opened them returned.
  std::vector<TShownDialog> Shown() const {
    std::vector<TShownDialog> shown = FShown;
    for (TShownDialog& d : shown) d.ClosedByAnswer = !d.ForcedClosed && !IsWindow(d.Window);
    return shown;
  }

 private:
  static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam) {
    try {
      TDialogAnswerer* self = tCurrent;
      if (code == HCBT_ACTIVATE && self) {
        const HWND window = reinterpret_cast<HWND>(wParam);
        char cls[16] = "";
        GetClassNameA(window, cls, sizeof cls);
        const bool dialog = lstrcmpA(cls, "#32770") == 0;  // dialogs and message boxes
        const bool known = std::any_of(self->FShown.begin(), self->FShown.end(),
                                       [&](const TShownDialog& d) { return d.Window == window; });
        if (dialog && !known) {
          TShownDialog shown;
          shown.Window = window;
          self->FShown.push_back(shown);
          SetTimer(nullptr, 0, 50, AnswerTimer);
        }
      }
    } catch (...) {
      // Nothing may unwind into the window manager.
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static BOOL CALLBACK CollectChild(HWND child, LPARAM shown) {
    auto& d = *reinterpret_cast<TShownDialog*>(shown);
    if (GetParent(child) != d.Window) return TRUE;
    d.ChildTexts[GetDlgCtrlID(child)] = dialog_answerer_detail::WindowText(child);
    return TRUE;
  }

  static void Record(TShownDialog& d) {
    char cls[64] = "";
    GetClassNameA(d.Window, cls, sizeof cls);
    d.ClassName = cls;
    d.Caption = dialog_answerer_detail::WindowText(d.Window);
    d.Owner = GetWindow(d.Window, GW_OWNER);
    EnumChildWindows(d.Window, CollectChild, reinterpret_cast<LPARAM>(&d));
  }

  void Answer(HWND window) const {
    switch (FAnswer) {
      case TAnswer::Click: {
        const LPARAM at = MAKELPARAM(10, 10);
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(window, WM_LBUTTONUP, 0, at);
        break;
      }
      case TAnswer::Enter:
      case TAnswer::Escape: {
        const WPARAM key = FAnswer == TAnswer::Enter ? VK_RETURN : VK_ESCAPE;
        const HWND focus = GetFocus();
        const HWND target = focus && (focus == window || IsChild(window, focus)) ? focus : window;
        PostMessageA(target, WM_KEYDOWN, key, 1);
        PostMessageA(target, WM_KEYUP, key, 0xC0000001);
        break;
      }
    }
  }

  static void CALLBACK AnswerTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    try {
      TDialogAnswerer* self = tCurrent;
      if (!self) return;
      for (TShownDialog& d : self->FShown) {
        if (!d.ClassName.empty() || !IsWindow(d.Window)) continue;
        Record(d);
        self->Answer(d.Window);
        self->FWaiting.push_back(d.Window);
      }
      self->FCheckTimer = SetTimer(nullptr, 0, 2000, CheckClosedTimer);
    } catch (...) {
      // Nothing may unwind into the message loop.
    }
  }

  static void CALLBACK CheckClosedTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    try {
      TDialogAnswerer* self = tCurrent;
      if (!self) return;
      self->FCheckTimer = 0;
      for (HWND window : std::exchange(self->FWaiting, {})) {
        auto shown = std::find_if(self->FShown.begin(), self->FShown.end(),
                                  [&](const TShownDialog& d) { return d.Window == window; });
        shown->ForcedClosed = IsWindow(window);
        if (shown->ForcedClosed) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
      }
    } catch (...) {
      // Nothing may unwind into the message loop.
    }
  }

  static inline thread_local TDialogAnswerer* tCurrent = nullptr;
  TAnswer FAnswer;
  HHOOK FHook = nullptr;
  UINT_PTR FCheckTimer = 0;
  std::vector<TShownDialog> FShown;
  std::vector<HWND> FWaiting;
};
