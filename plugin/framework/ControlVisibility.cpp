/*
 * Applies a control's effective visibility to its windows and carries the change down to the
 * controls attached to it. ApplyControlVisibility and ApplyAttachedVisibility call each other to
 * walk from an owner to its attached controls, and gVisibilityDepth counts the nesting so that a
 * ring of owners comes to an end instead of recursing forever.
 */
#include "ControlVisibility.h"

#include <initializer_list>

#include "CallFrame.h"
#include "ControlSlots.h"
#include "DialogWindow.h"
#include "KindTraits.h"
#include "Visibility.h"

namespace {

// Owner chains deeper than this are taken for a cycle.
constexpr int kMaxOwnerDepth = 16;
int gVisibilityDepth;

void ApplyWindowVisibility(HWND w, std::int32_t visibility) {
  if (!w) return;
  EnableWindow(w, (visibility & kEnabled) != 0);
  // SW_SHOWNA shows the window without activating it, so revealing a page does not take the
  // activation from the window that has it.
  ShowWindow(w, (visibility & kShown) ? SW_SHOWNA : SW_HIDE);
}

}  // namespace

std::int32_t GetEffectiveVisibility(int slot) {
  if (!SlotRecord(slot)) return 0;
  return EffectiveVisibility(gParams->controls, slot);
}

void ApplyControlVisibility(int slot) {
  ControlRecord* record = SlotRecord(slot);
  if (!record || !gDialogWindow || gVisibilityDepth > kMaxOwnerDepth) return;
  ControlRecord& c = *record;
  const std::int32_t visibility = GetEffectiveVisibility(slot);
  ApplyWindowVisibility(WindowOfSlot(slot), visibility);
  if (c.inUse) {
    ApplyWindowVisibility(ValueBox(c), visibility);
    ApplyWindowVisibility(Label(c), visibility);
  }
  if (slot == kSlotZoomBox)
    for (int id : {kItemZoomIn, kItemZoomOut}) ApplyWindowVisibility(GetDlgItem(gDialogWindow, id), visibility);
  if (c.inUse && TraitsOf(c.kind).ownsPages) ApplyAttachedVisibility(slot);
}

void ApplyAttachedVisibility(int owner) {
  ++gVisibilityDepth;
  for (int n = 0; n < kControlCount; ++n) {
    const ControlRecord& c = gParams->controls[n];
    if (n != owner && c.inUse && c.tabOwner == owner) ApplyControlVisibility(n);
  }
  --gVisibilityDepth;
}
