#include "ControlEvents.h"

#include "CallFrame.h"
#include "ControlSlots.h"
#include "DialogWindow.h"
#include "FilterContext.h"
#include "PreviewPass.h"
#include "ProductEvents.h"

namespace {

constexpr UINT kCommandFromAction = 13;
constexpr UINT kSizeMessage = WM_SIZE;
constexpr UINT kSizeDoneMessage = WM_EXITSIZEMOVE;

void WriteEventRecord(int slot, std::int32_t event, std::int32_t previousValue, UINT message, std::intptr_t extra,
                      std::int32_t kind) {
  gContext.controlEvent = {slot, event, previousValue, message, extra, kind};
}

std::int32_t KindOfSlot(int slot) {
  const ControlRecord* c = SlotRecord(slot);
  return c ? c->kind : 0;
}

}  // namespace

INT_PTR DispatchControlEvent(int slot, std::int32_t event, std::int32_t previousValue, UINT message,
                             std::intptr_t extra, bool runAction, INT_PTR defaultResult, bool force) {
  if (slot < 0 || slot >= kControlCount) return 0;
  if (gDialog.dispatchDepth > 0 && !force) return 0;
  WriteEventRecord(slot, event, previousValue, message, extra, KindOfSlot(slot));
  ++gDialog.dispatchDepth;
  INT_PTR result = defaultResult;
  struct DepthGuard {
    ~DepthGuard() { --gDialog.dispatchDepth; }
  } guard;
  if (DispatchProductEvent(OnControlEvent) != 0) {
    result = 1;
  } else if (runAction) {
    if (const ControlRecord* c = SlotRecord(slot)) RunControlAction(c->action);
  }
  return result;
}

void RunControlAction(std::int32_t action) {
  if (!gDialogWindow) return;
  switch (action) {
    case ACTION_CANCEL:
      gDialog.cancelRequested = true;
      SendMessageA(gDialogWindow, WM_COMMAND, IDCANCEL, -1);
      break;
    case ACTION_OK:
      SendMessageA(gDialogWindow, WM_COMMAND, IDOK, -1);
      break;
    case ACTION_UPDATE_PREVIEW:
      UpdatePreview();
      break;
    case ACTION_COMMAND_13:
      SendMessageA(gDialogWindow, WM_COMMAND, kCommandFromAction, -1);
      break;
    case ACTION_REFRESH_PREVIEW:
      WriteEventRecord(0, EV_SIZE, 0, kSizeMessage, 0, KindOfSlot(0));
      DispatchProductEvent(OnControlEvent);
      RefreshProxy();
      WriteEventRecord(0, EV_SIZEDONE, 0, kSizeDoneMessage, 0, KindOfSlot(0));
      DispatchProductEvent(OnControlEvent);
      break;
    default:
      break;
  }
}

std::int32_t CallControlHandler(int slot, std::int32_t event, std::int32_t previousValue) {
  if (event != EV_USER && (slot < 0 || slot >= kControlCount)) return 0;
  const ControlEventRecord saved = gContext.controlEvent;
  WriteEventRecord(slot, event, previousValue, UINT(event), 0, event == EV_USER ? 0 : KindOfSlot(slot));
  const std::int32_t answer = DispatchProductEvent(OnControlEvent);
  gContext.controlEvent = saved;
  return answer;
}

std::int32_t StartUserTimer(int n, UINT milliseconds, std::int32_t on) {
  if (n < 0 || n > 9 || !gDialogWindow) return 0;
  KillTimer(gDialogWindow, TIMER_USER_FIRST + n);
  if (on == 1) return SetTimer(gDialogWindow, TIMER_USER_FIRST + n, milliseconds, nullptr) ? 1 : 0;
  return 1;
}

void StartActionTimer(int slot, UINT_PTR timer, UINT milliseconds) {
  gDialog.actionSlot = slot;
  if (!SetTimer(gDialogWindow, timer, milliseconds, nullptr)) RunRememberedAction();
}

void RunRememberedAction() {
  if (const ControlRecord* c = SlotRecord(gDialog.actionSlot)) RunControlAction(c->action);
}
