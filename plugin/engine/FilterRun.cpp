/*
 * Drives one filtering run over the host's image. DoStart makes sure the parameter block exists,
 * fills gContext, takes values from the dialog or a script and, with advanceState, filters the
 * whole rectangle in that one call, so DoContinue only empties the rectangles. Without
 * advanceState an error is shown and the host is led through the rectangle row by row. Failures
 * travel in gFrame->result.
 */
#include "FilterRun.h"

#include <initializer_list>

#include <cstring>

#include "CallFrame.h"
#include "FilterContext.h"
#include "FilterRect.h"
#include "Messages.h"
#include "ParameterDialog.h"
#include "ParameterStore.h"
#include "PixelAccess.h"
#include "ProductEvents.h"
#include "Progress.h"
#include "ScriptParameters.h"
#include "ScriptTables.h"
#include "TileCopy.h"
#include "PluginResources.h"

namespace {

constexpr Rect kEmptyRect = {0, 0, 0, 0};
constexpr Fixed kUnitRate = 0x10000;
constexpr std::int16_t kNoPadding = -2;

HWND HostWindow() {
  auto platform = static_cast<const PlatformData*>(gStuff->platformData);
  return platform ? static_cast<HWND>(platform->hwnd) : nullptr;
}

bool HostReportsAbort() { return gStuff->abortProc && gStuff->abortProc(); }

// The reset comes first because ChoosePixelAccess picks its routines by the image mode in
// gContext. The saved variables copied in here are copied back at the end of DoStart.
void FillContextFromHost(const ParameterBlock& params) {
  const FilterRecord& s = *gStuff;
  ResetContextForStart(params, s.imageMode, s.hostSig);
  ChoosePixelAccess(gContext);
  gContext.imageWidth = s.imageSize.h;
  gContext.imageHeight = s.imageSize.v;
  gContext.planes = s.planes;
  gContext.previewMagnification = 1;
  gContext.filterRectDepth = 0;
  std::memcpy(gContext.savedVariables, params.savedVariables, sizeof gContext.savedVariables);
  std::memcpy(gContext.filterTexts, params.filterTexts, sizeof gContext.filterTexts);
}

// Runs the parameter dialog; false when the run must stop.
bool AskForParameters() {
  const bool haveDisplay = gStuff->displayPixels != nullptr;
  const bool haveAdvance = gStuff->advanceState != nullptr;
  if (!haveDisplay)
    ReportResourceError(IDS_HOST_NEEDS_DISPLAY_PIXELS);
  else if (!haveAdvance)
    ReportResourceError(IDS_HOST_NEEDS_ADVANCE_STATE);
  const int answer = RunParameterDialog(HostWindow());
  if (haveDisplay && haveAdvance && (answer == IDCANCEL || answer == -1)) gFrame->result = 1;
  if (gFrame->result != 0) return false;
  gParams->queryForParameters = 0;
  return true;
}

void StartWithAdvanceState() {
  FilterRecord& s = *gStuff;
  s.inRect = s.outRect = s.filterRect;
  s.maskRect = s.haveMask ? s.filterRect : kEmptyRect;
  s.inLoPlane = s.outLoPlane = 0;
  s.inHiPlane = s.outHiPlane = std::int16_t(s.planes - 1);
  s.inputRate = s.maskRate = kUnitRate;
  s.inputPadding = s.outputPadding = s.maskPadding = kNoPadding;
  if (HostReportsAbort()) {
    gFrame->result = userCanceledErr;
  } else {
    gFrame->result = s.advanceState();
    const int sampleBytes = IsSixteenBitMode(gContext.imageMode) ? 2 : 1;
    // Distance between neighbouring pixels: planes 0 to 2 at 2 bytes a sample give (2 - 0 + 1) * 2
    // = 6.
    s.inColumnBytes = (s.inHiPlane - s.inLoPlane + 1) * sampleBytes;
    if (gFrame->result == noErr) DoFilterRect();
  }
  s.inRect = s.outRect = s.maskRect = kEmptyRect;
  // kDefaultParameterFlags, 0x840724, has bit 8 (0x100) set, so by default a successful run
  // advances once more with the rectangles empty.
  if (gFrame->result == noErr && (gParams->flags & kFlagFinalEmptyAdvance)) gFrame->result = s.advanceState();
}

// Reduced protocol for hosts without advanceState: the host is walked
// through the filter rectangle one row at a time, and nothing is computed.
void DoInitialRect() {
  FilterRecord& s = *gStuff;
  s.inRect = s.filterRect;
  s.inRect.bottom = std::int16_t(s.inRect.top + 1);
  s.outRect = s.inRect;
  s.inLoPlane = s.outLoPlane = 0;
  s.inHiPlane = s.outHiPlane = std::int16_t(s.planes - 1);
}

// Moves both rectangles down a row and tells whether there is one left: for a filter rectangle
// from 10 to 13, tops 11 and 12 give true and 13 ends the walk.
bool DoNextRect() {
  FilterRecord& s = *gStuff;
  for (Rect* r : {&s.inRect, &s.outRect}) {
    ++r->top;
    ++r->bottom;
  }
  return s.inRect.top < s.filterRect.bottom;
}

}  // namespace

void DoStart() {
  EnsureParameterBlock();
  if (gFrame->result != noErr) return;
  ParameterBlock& params = *gParams;
  FillContextFromHost(params);
  gFrame->result = noErr;
  ClearScriptTables();
  bool showDialog = false;
  ReadScriptParameters(*gStuff, params.queryForParameters, showDialog);
  gContext.dialogShown = showDialog;
  if (showDialog) {
    // A refused dialog leaves before the final pass, and the saved variables are not written back.
    if (!AskForParameters()) return;
  } else if (gScript.count > 0) {
    ApplyScriptedValues(params);
  }
  // Cleared before the events, so that faults and aborts set the run's result and progress goes to
  // the host.
  gContext.previewActive = false;
  RefreshControlValues(params);
  DispatchProductEvent(OnBeforePassEvent);
  if (gStuff->advanceState) {
    StartWithAdvanceState();
  } else {
    ReportResourceError(IDS_HOST_NEEDS_ADVANCE_STATE);
    DoInitialRect();
  }
  DispatchProductEvent(OnAfterPassEvent);
  std::memcpy(params.savedVariables, gContext.savedVariables, sizeof params.savedVariables);
}

void DoContinue() {
  FilterRecord& s = *gStuff;
  if (HostReportsAbort()) {
    gFrame->result = 1;
  } else if (!s.advanceState) {
    ReportResourceError(IDS_HOST_NEEDS_ADVANCE_STATE);
    // While rows remain, the rectangles must stay as DoNextRect set them; emptying them below ends
    // the walk.
    if (DoNextRect()) return;
  }
  s.inRect = s.outRect = kEmptyRect;
}

void DoFinish() { WriteScriptParameters(*gStuff); }
