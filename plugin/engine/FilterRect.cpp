/*
 * Runs the effect over one delivered rectangle: it takes a snapshot of the host's record, sets the
 * pass fields from it, polls for an abort and sends the tile event with the input-to-output copy
 * still pending. For the final run DoStart sends the before and after events itself, whereas a
 * preview pass sends them here.
 */
#include "FilterRect.h"

#include "CallFrame.h"
#include "FilterContext.h"
#include "Messages.h"
#include "ProductEvents.h"
#include "Progress.h"
#include "TileCopy.h"

namespace {

DeliveredTile TileFromHost() {
  const FilterRecord& s = *gStuff;
  DeliveredTile t{};
  t.inputRate = s.inputRate;
  t.filterTop = s.filterRect.top;
  t.filterLeft = s.filterRect.left;
  t.filterBottom = s.filterRect.bottom;
  t.filterRight = s.filterRect.right;
  t.inTop = s.inRect.top;
  t.inLeft = s.inRect.left;
  t.outTop = s.outRect.top;
  t.outLeft = s.outRect.left;
  t.outBottom = s.outRect.bottom;
  t.outRight = s.outRect.right;
  t.inLoPlane = s.inLoPlane;
  t.inHiPlane = s.inHiPlane;
  t.inData = s.inData;
  t.inRowBytes = s.inRowBytes;
  t.outData = s.outData;
  t.outRowBytes = s.outRowBytes;
  return t;
}

}  // namespace

void DoFilterRect() {
  if (gFrame->result != noErr) return;
  // A nested call while a pass is under way is counted and dropped, since gContext still holds the
  // outer pass's fields.
  if (gContext.filterRectDepth > 0) {
    ++gContext.skippedReentries;
    return;
  }
  if (!gStuff->outData) {
    ++gContext.nullOutputCount;
    ShowInfo("Unexpected NULL outData, count = %d", gContext.nullOutputCount);
    return;
  }
  ++gContext.filterRectDepth;
  if (gContext.previewActive) {
    RefreshControlValues(*gParams);
    DispatchProductEvent(OnBeforePassEvent);
    LookForKeysAtNextPoll();
  }
  const DeliveredTile tile = TileFromHost();
  SetPassFields(tile);
  if (PollRowsAndDeferCopy(tile, PollAbort)) {
    SetPassEnds(tile);
    DispatchProductEvent(OnFilterTileEvent);
    CompleteOutputCopy();  // for an effect that left the output alone
  }
  // Sent even when polling stopped the pass, so the progress display is still reset.
  if (gContext.previewActive) DispatchProductEvent(OnAfterPassEvent);
  --gContext.filterRectDepth;
}
