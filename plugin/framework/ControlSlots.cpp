#include "ControlSlots.h"

#include "CallFrame.h"

#include "DialogWindow.h"
#include "ControlTypes.h"

ControlRecord* SlotRecord(int slot) {
  if (slot < 0 || slot >= kControlCount || !gFrame || !gFrame->stuff || !gStuff->parameters) return nullptr;
  return &gParams->controls[slot];
}

ControlRecord* UsedSlot(int slot) {
  ControlRecord* c = SlotRecord(slot);
  return c && c->inUse ? c : nullptr;
}

bool IsTemplateSlot(int slot) {
  return slot == kSlotPreviewFrame || slot == kSlotZoomBox || slot == kSlotProgressBar || slot == kSlotPreviewArea;
}

HWND TemplateItemOf(int slot) {
  if (!gDialogWindow) return nullptr;
  switch (slot) {
    case kSlotPreviewFrame:
      return GetDlgItem(gDialogWindow, kItemPreviewFrame);
    case kSlotZoomBox:
      return GetDlgItem(gDialogWindow, kItemZoomText);
    case kSlotProgressBar:
      return GetDlgItem(gDialogWindow, kItemProgressBar);
    case kSlotPreviewArea:
      return GetDlgItem(gDialogWindow, kItemPreviewArea);
    default:
      return nullptr;
  }
}

HWND WindowOfSlot(int slot) {
  const ControlRecord* c = SlotRecord(slot);
  if (!c) return nullptr;
  if (c->window && c->inUse) return MainWindow(*c);
  return TemplateItemOf(slot);
}
