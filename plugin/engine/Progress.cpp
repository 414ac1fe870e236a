#include "Progress.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "CallFrame.h"
#include "FilterContext.h"
#include "Messages.h"
#include "ParameterDialog.h"
#include "PluginResources.h"

namespace {

bool HostReportsAbort() { return gStuff->abortProc && gStuff->abortProc(); }

// How often a preview pass looks for keys after its first row: a look into
// the queue can cost more than a preview row, and a key is still seen well
// within a frame.
constexpr DWORD kKeyPollInterval = 10;
DWORD gLastKeyLook;
bool gLookAtNextPoll = true;

// A key pressed in the dialog during a preview: Esc stops the pass, Pause
// asks whether to go on. Other keys stay queued for the dialog (Enter, the
// value boxes' typing), which handles them after the pass.
std::int32_t PollPreviewKeys() {
  const DWORD now = GetTickCount();
  if (!gLookAtNextPoll && now - gLastKeyLook < kKeyPollInterval) return gFrame->result;
  gLookAtNextPoll = false;
  gLastKeyLook = now;
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE)) return gFrame->result;
  if (msg.wParam != VK_ESCAPE && msg.wParam != VK_PAUSE) return 0;
  PeekMessageA(&msg, msg.hwnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
  if (msg.wParam == VK_ESCAPE) return userCanceledErr;
  if (msg.wParam == VK_PAUSE) {
    const int answer = MessageBoxA(gDialogWindow, "Continue?", "Pause", MB_YESNO | MB_ICONEXCLAMATION | MB_TASKMODAL);
    return answer == IDNO ? userCanceledErr : 0;
  }
  return 0;
}

bool KeyDownWaiting() {
  MSG msg;
  return PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) != 0;
}

}  // namespace

void PausePass(std::int32_t milliseconds) {
  const DWORD length = milliseconds > 0 ? DWORD(milliseconds) : 0;
  if (gContext.previewActive) {
    Sleep(length);  // a preview pass takes its own keys at its rows
    return;
  }
  if (gFrame->result != 0) return;
  // The time left is counted from the waits themselves; the clock, coarse
  // on some systems, is read only when a key cut a wait short.
  DWORD left = length;
  while (left > 0) {
    const bool keyWaiting = KeyDownWaiting();
    if (keyWaiting && HostReportsAbort()) {
      gFrame->result = userCanceledErr;
      return;
    }
    // A host may look into the queue only now and then: a key it has not
    // taken yet is put to it again soon.
    const DWORD wait = keyWaiting ? std::min(left, kKeyPollInterval) : left;
    const DWORD before = GetTickCount();
    const bool woken = MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_KEY) == WAIT_OBJECT_0;
    left -= woken ? std::min(left, GetTickCount() - before) : wait;
  }
}

void LookForKeysAtNextPoll() { gLookAtNextPoll = true; }

std::int32_t PollAbort() {
  if (gContext.previewActive) return PollPreviewKeys();
  if (HostReportsAbort()) gFrame->result = userCanceledErr;
  return gFrame->result;
}

std::int32_t UpdateProgress(std::int32_t done, std::int32_t total) {
  if (total <= 0) total = 1;
  if (gContext.previewActive) {
    const std::int32_t percent = std::int32_t(std::int64_t(done) * 100 / total);
    // Only a template with a progress bar has one to move; the product's
    // shows its progress in its own picture.
    const HWND dialog = gDialogWindow;
    if (HWND bar = dialog ? GetDlgItem(dialog, IDC_PROGRESS_BAR) : nullptr)
      SendMessageA(bar, PBM_SETPOS, WPARAM(percent), 0);
    gContext.ctlValue[kSlotProgressBar] = percent;
    return PollAbort();
  }
  if (gStuff->progressProc) gStuff->progressProc(done, total);
  if (HostReportsAbort()) gFrame->result = userCanceledErr;
  return gFrame->result;
}
