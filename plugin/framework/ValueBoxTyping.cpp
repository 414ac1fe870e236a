/*
 * Replaces a value box's window procedure to filter typed characters against the slider's range,
 * keeping the previous procedure in a window property. Messages enter through GuardedValueBoxProc,
 * which catches faults around ValueBoxProc; what is not swallowed there goes on to the previous
 * procedure. Enter calls ShowAppliedValue, which rewrites the box from the control record.
 */
#include "ValueBoxTyping.h"

#include <algorithm>
#include <cstring>

#include "ControlSlots.h"
#include "DialogWindow.h"
#include "FaultGuard.h"
#include "Messages.h"
#include "ControlRules.h"

namespace {

constexpr char kPreviousProc[] = "qvValueBoxProc";
// SetWindowTextA sends EN_CHANGE before it returns, so the flag is up exactly while that notice is
// handled.
bool gWriting = false;

int SlotOfBox(HWND box) { return GetDlgCtrlID(box) - kValueBoxIdBase; }

bool Takes(HWND box, const ControlRecord& c, char key) {
  char text[32] = "";
  GetWindowTextA(box, text, sizeof text);
  DWORD start = 0, end = 0;
  SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::size_t length = std::strlen(text);
  // The selection is clamped because text may be cut: with 40 characters in the box and the caret
  // at 40, text holds 31 and both ends become 31.
  return ValueBoxTakes(text, std::min<std::size_t>(start, length), std::min<std::size_t>(end, length), key, c.rangeMin,
                       c.rangeMax, c.divisor);
}

LRESULT CALLBACK ValueBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto previous = reinterpret_cast<WNDPROC>(GetPropA(box, kPreviousProc));
  if (!previous) return DefWindowProcA(box, message, wParam, lParam);
  // The previous procedure was read above, so it still receives this last message after the
  // property is gone.
  if (message == WM_NCDESTROY) RemovePropA(box, kPreviousProc);
  if (message == WM_CHAR) {
    const int slot = SlotOfBox(box);
    const ControlRecord* c = UsedSlot(slot);
    const char key = char(wParam);
    if (c && (key == '\r' || key == '\n')) {
      ShowAppliedValue(slot);
      return 0;
    }
    // Editing keys (backspace, the clipboard's) pass; other characters only
    // when the range can take them.
    if (c && std::uint8_t(key) >= ' ' && !Takes(box, *c, key)) return 0;
  }
  return CallWindowProcA(previous, box, message, wParam, lParam);
}

// Nothing may unwind through the system's frames: a failure ends the
// dialog as the dialog procedure's own boundary does.
LRESULT CALLBACK GuardedValueBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  auto call = [&] { answer = ValueBoxProc(box, message, wParam, lParam); };
  std::uint32_t code = 0;
  if (RunGuardedCall(AnyFault, call, code)) return answer;
  ShowError("Sorry, a framework error occured.");
  EndDialog(GetParent(box), -1);
  return 0;
}

}  // namespace

void WatchValueBoxTyping(HWND box) {
  const LONG_PTR previous = GetWindowLongPtrA(box, GWLP_WNDPROC);
  // The property has to be in place before the procedure changes, or the first messages would find
  // no previous procedure.
  if (!previous || !SetPropA(box, kPreviousProc, reinterpret_cast<HANDLE>(previous))) return;
  SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedValueBoxProc));
}

void ShowAppliedValue(int slot) {
  const ControlRecord* c = UsedSlot(slot);
  HWND box = c ? ValueBox(*c) : nullptr;
  if (!box) return;
  char text[64];
  FormatValueBoxText(c->value, c->divisor, text, sizeof text);
  gWriting = true;
  SetWindowTextA(box, text);
  gWriting = false;
  // Selecting everything lets the next typed digit replace the shown value.
  if (GetFocus() == box) SendMessageA(box, EM_SETSEL, 0, -1);
}

bool WritingValueBox() { return gWriting; }
