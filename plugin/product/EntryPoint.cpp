// The module's only export: every selector of the filter interface arrives
// here with the host's record, the host's per-module data slot and a place
// for the result.
#include <windows.h>

#include <cstring>

#include "AboutBox.h"
#include "CallFrame.h"
#include "FaultGuard.h"
#include "FilterRun.h"
#include "Messages.h"
#include "ParameterStore.h"
#include "TwoLevelBlock.h"
#include "PluginResources.h"

CallFrame* gFrame;

namespace {

// Without platform data the about box gets no owner window.
HWND AboutOwner(const AboutRecord* about) {
  auto platform = static_cast<const PlatformData*>(about->platformData);
  return platform ? static_cast<HWND>(platform->hwnd) : nullptr;
}

void DoParameters() {
  EnsureParameterBlock();
  // EnsureParameterBlock reports failure through gFrame->result, so gParams is touched only after
  // checking it.
  if (gFrame->result == noErr) gParams->queryForParameters = 1;
}

void DoPrepare() {
  EnsureParameterBlock();
  if (gFrame->result == noErr) gStuff->bufferSpace = 0;
}

void Dispatch(std::int16_t selector) {
  switch (selector) {
    case filterSelectorAbout:
      ShowAboutBox(AboutOwner(static_cast<const AboutRecord*>(gFrame->stuff)));
      break;
    case filterSelectorParameters:
      DoParameters();
      break;
    case filterSelectorPrepare:
      DoPrepare();
      break;
    case filterSelectorStart:
      DoStart();
      break;
    case filterSelectorContinue:
      DoContinue();
      break;
    case filterSelectorFinish:
      DoFinish();
      break;
    default:
      // RunCall turns this into a message to the user and the result 1.
      gFrame->result = filterBadParameters;
      break;
  }
}

struct Call {
  std::int16_t selector;
  void* record;
  CallFrame* saved;
  std::int16_t* result;
};

// Runs one selector on a local copy of the frame, with gFrame pointing at it. Record and result
// are set anew for the call, while the other fields carry over from the last one. The copy is
// written back only at the end, so a fault in Dispatch leaves the saved frame as it was.
void RunCall(void* arg) {
  const Call& call = *static_cast<Call*>(arg);
  CallFrame frame;
  std::memcpy(&frame, call.saved, sizeof frame);
  gFrame = &frame;
  frame.stuff = call.record;
  frame.result = noErr;
  Dispatch(call.selector);
  if (frame.result == filterBadParameters) {
    ReportResourceError(IDS_INTERFACE_PROBLEM);
    frame.result = 1;
  }
  *call.result = frame.result;
  std::memcpy(call.saved, &frame, sizeof frame);
}

}  // namespace

extern "C" PI_CDECL void ENTRYPOINT(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result) {
  // A zero data slot marks the first call. The block made then stays in the slot for later calls,
  // and a failed allocation leaves the slot at zero, so the next call tries again.
  if (*data == 0) {
    void** block = NewTwoLevelBlock(sizeof(CallFrame));
    if (!block) {
      *result = memFullErr;
      return;
    }
    *data = reinterpret_cast<std::intptr_t>(block);
  }
  // The slot holds a pointer to a pointer, so it takes two steps to reach the saved frame.
  Call call{selector, record, static_cast<CallFrame*>(*reinterpret_cast<void**>(*data)), result};
  std::uint32_t code = 0;
  if (!RunGuarded(AnyFault, RunCall, &call, code)) {
    try {
      ShowError("Sorry, a framework error occured.");
    } catch (...) {
      // Nothing may unwind into the host.
    }
  }
}
