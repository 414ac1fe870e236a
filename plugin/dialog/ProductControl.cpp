#include "ProductControl.h"

#include <windows.h>

#include "CallFrame.h"
#include "ControlEvents.h"
#include "ControlTable.h"
#include "DialogLayout.h"
#include "DialogUnits.h"
#include "FilterContext.h"
#include "PreviewPass.h"
#include "ProductSlots.h"
#include "core/ControlTypes.h"
#include "core/ZoomSteps.h"

namespace {

constexpr int kZoomInEvent = 250, kZoomOutEvent = 251;
constexpr UINT kKeypadPoll = 50;

// Set when the module is loaded; the first preview of a later run keeps
// the zoom the user left.
bool gFirstPass = true;

void ShowZoom(const ZoomStep& step) {
  SetControlVisibility(kSlotZoomPlus, step.plusEnabled ? kFullyVisible : kShown);
  SetControlVisibility(kSlotZoomMinus, step.minusEnabled ? kFullyVisible : kShown);
  SetControlValue(kSlotZoomList, step.entry);
  RequestPreviewZoom(gContext.ctlValue[kSlotZoomList] + 1, 1);
}

}  // namespace

std::int32_t OnProductControl() {
  const ControlEventRecord& e = gContext.controlEvent;
  if (e.event == EV_TIMER && e.slot == 0) {
    if (GetAsyncKeyState(VK_ADD) < 0) CallControlHandler(kZoomInEvent, EV_USER, 0);
    if (GetAsyncKeyState(VK_SUBTRACT) < 0) CallControlHandler(kZoomOutEvent, EV_USER, 0);
    return 1;
  }
  const std::int32_t entry = gContext.ctlValue[kSlotZoomList];
  if (e.event == EV_USER && e.slot == kZoomInEvent)
    ShowZoom(ZoomIn(entry));
  else if (e.event == EV_USER && e.slot == kZoomOutEvent)
    ShowZoom(ZoomOut(entry));
  else if (e.event == EV_CHANGED && e.slot == kSlotZoomPlus)
    CallControlHandler(kZoomInEvent, EV_USER, 0);
  else if (e.event == EV_CHANGED && e.slot == kSlotZoomMinus)
    CallControlHandler(kZoomOutEvent, EV_USER, 0);
  else if (e.event == EV_CHANGED && e.slot == kSlotZoomList)
    ShowZoom(ZoomChosen(entry));
  return 0;
}

std::int32_t OnProductBeforePass() {
  if (!gContext.previewActive || !gFirstPass) return 1;
  gFirstPass = false;
  const std::int32_t width = DialogToPixelsX(GetControlPosition(kSlotPreviewArea, 2));
  const std::int32_t height = DialogToPixelsY(GetControlPosition(kSlotPreviewArea, 3));
  const std::int32_t entry = FirstZoomEntry(gContext.imageWidth, gContext.imageHeight, width, height);
  ShowZoom(ZoomChosen(entry));
  StartUserTimer(0, kKeypadPoll, 1);
  return 1;
}
