/*
 * Routes a product event number to its handler inside a fault guard and returns the handler's
 * answer. The number and the answer travel in an EventCall, because the guard runs a function that
 * takes one pointer and returns nothing. A processor fault is shown to the user and ends as a
 * cancel, while a C++ exception is passed on to the caller.
 */
#include "ProductEvents.h"

#include <windows.h>

#include <stdexcept>

#include "CallFrame.h"
#include "ControlImages.h"
#include "FaultGuard.h"
#include "FaultNames.h"
#include "FilterContext.h"
#include "InterlaceEffect.h"
#include "Messages.h"
#include "ProductControl.h"
#include "ProductSetup.h"
#include "Progress.h"

namespace {

constexpr int kProgressPictureSlot = 43;
constexpr int kProgressPictureTag = 66;

// The progress picture goes to its slot, whose picture control shows it
// while the dialog is open.
void ShowProgressImage(const char* name) { SetControlImage(kProgressPictureSlot, name, kProgressPictureTag); }

const EffectServices kServices = {UpdateProgress, ShowProgressImage, PausePass};

struct EventCall {
  int event;
  std::int32_t answer;
};

void RunEvent(void* arg) {
  auto& call = *static_cast<EventCall*>(arg);
  switch (call.event) {
    case OnSetupEvent:
      call.answer = SetUpProductControls();
      break;
    case OnControlEvent:
      call.answer = OnProductControl();
      break;
    case OnBeforePassEvent:
      call.answer = OnProductBeforePass();
      break;
    case OnFilterTileEvent:
      call.answer = OnFilterTile(kServices);
      break;
    case OnAfterPassEvent:
      call.answer = OnAfterPass(kServices);
      break;
    case OnRebuiltEvent:
      call.answer = ArrangeProductControls();
      break;
    default:
      // An unknown event is no error; it answers 0.
      call.answer = 0;
      break;
  }
}

// Accepts the codes that have a message text, plus kControlCExit.
bool ProductFaultFilter(std::uint32_t code) { return FaultMessage(code) != nullptr || code == kControlCExit; }

}  // namespace

std::int32_t DispatchProductEvent(int event) {
  EventCall call{event, 0};
  std::uint32_t code = 0;
  // On failure, code still at 0 means that no processor fault was recorded, and the failure is
  // thrown on as a runtime_error.
  if (RunGuarded(ProductFaultFilter, RunEvent, &call, code)) return call.answer;
  // Only processor faults are the product's own to report.
  if (code == 0) throw std::runtime_error("exception in product event");
  // An accepted code without a text cancels without a message.
  if (const char* text = FaultMessage(code)) ShowFormattedMessage(MB_ICONERROR, "Error Message", "%s\n\n", text);
  // During a preview the cancel goes back as the answer alone, and the result for the host stays
  // untouched.
  if (!gContext.previewActive) gFrame->result = userCanceledErr;
  return userCanceledErr;
}
