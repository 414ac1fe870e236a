#include "ProductControl.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "CallFrame.h"
#include "ControlEvents.h"
#include "ControlTable.h"
#include "DialogLayout.h"
#include "DialogUnits.h"
#include "DialogWindow.h"
#include "FilterContext.h"
#include "Messages.h"
#include "PreviewPass.h"
#include "ProductSlots.h"
#include "ControlTypes.h"
#include "ZoomSteps.h"

namespace {

constexpr int kZoomInEvent = 250, kZoomOutEvent = 251;
constexpr UINT kKeypadPoll = 50;
constexpr std::int32_t kImageTag = 66;

// The maker's home page; the only place that names its host.
constexpr char kMakerSite[] = "https://www.quorvane.com";
constexpr char kWebButtonOff[] = "newurloff.bmp";
constexpr char kWebButtonLit[] = "newurlon.bmp";
constexpr char kProgressStart[] = "progress0.bmp";

// Prepared before every pass; identifies this build to the maker's site.
std::string gWebQuery;

// Set when the module is loaded; the first preview of a later run keeps
// the zoom the user left.
bool gFirstPass = true;

void ShowZoom(const ZoomStep& step) {
  SetControlVisibility(kSlotZoomPlus, step.plusEnabled ? kFullyVisible : kShown);
  SetControlVisibility(kSlotZoomMinus, step.minusEnabled ? kFullyVisible : kShown);
  SetControlValue(kSlotZoomList, step.entry);
  RequestPreviewZoom(gContext.ctlValue[kSlotZoomList] + 1, 1);
}

// Swaps a picture without letting the dialog show the half-done change.
void ShowWebButton(const char* picture) {
  const BOOL locked = LockWindowUpdate(gDialogWindow);
  SetControlImage(kSlotWebButton, picture, kImageTag);
  if (locked) LockWindowUpdate(nullptr);
}

void VisitMakerSite() {
  const std::string address = std::string(kMakerSite) + "/?" + gWebQuery;
  const auto result =
      reinterpret_cast<INT_PTR>(ShellExecuteA(gDialogWindow, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32)
    ShowFormattedMessage(MB_ICONEXCLAMATION, "Sorry...",
                         "I was unable to establish a connection to the\nquorvane website. Are you sure you're\n"
                         "currently connected to the Internet?");
}

}  // namespace

std::int32_t OnProductControl() {
  const ControlEventRecord& e = gContext.controlEvent;
  if (e.event == EV_TIMER && e.slot == 0) {
    // A held key steps once per tick; the picture is filtered at the first
    // tick without a step (the key let go, or the last zoom reached).
    const std::int32_t entry = gContext.ctlValue[kSlotZoomList];
    {
      const DeferredPreviewPasses stepping;
      if (GetAsyncKeyState(VK_ADD) < 0) CallControlHandler(kZoomInEvent, EV_USER, 0);
      if (GetAsyncKeyState(VK_SUBTRACT) < 0) CallControlHandler(kZoomOutEvent, EV_USER, 0);
    }
    if (gContext.ctlValue[kSlotZoomList] == entry) RunPendingPreviewPass();
    return 1;
  }
  if (e.slot == kSlotWebButton) {
    if (e.event == EV_CHANGED) {
      VisitMakerSite();
      ShowWebButton(kWebButtonOff);
    } else if (e.event == EV_MOUSEENTER) {
      ShowWebButton(kWebButtonLit);
    } else if (e.event == EV_MOUSELEAVE) {
      ShowWebButton(kWebButtonOff);
    }
    return 0;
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
  gWebQuery = "app=rivstrfree32&ver=1.30";
  if (!gContext.previewActive || !gFirstPass) return 1;
  gFirstPass = false;
  SetControlImage(kSlotWebButton, kWebButtonOff, kImageTag);
  SetControlImage(kSlotProgressPicture, kProgressStart, kImageTag);
  const std::int32_t width = DialogToPixelsX(GetControlPosition(kSlotPreviewArea, 2));
  const std::int32_t height = DialogToPixelsY(GetControlPosition(kSlotPreviewArea, 3));
  const std::int32_t entry = FirstZoomEntry(gContext.imageWidth, gContext.imageHeight, width, height);
  ShowZoom(ZoomChosen(entry));
  StartUserTimer(0, kKeypadPoll, 1);
  return 1;
}
