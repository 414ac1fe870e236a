// The GDI objects a slot's control owns while the dialog is open: its back
// brush, its picture and a masked picture with its mask. They live only
// here; the control records keep no copies of their handles.
#pragma once

#include "OwnedHandles.h"
#include "ParameterBlock.h"

struct SlotResources {
  OwnedBrush backBrush;
  OwnedBitmap bitmap;
  OwnedIcon icon;
  OwnedMetafile metafile;
  MemoryPicture masked;
  MemoryPicture mask;
  bool maskedFailed = false;
};

SlotResources& ResourcesOf(int slot);

// Replaces the slot's back brush: null brush for colour -1, else a solid one.
void SetBackBrush(int slot, int color);
// The brush answered for the control's colour messages.
HBRUSH BackBrushOf(int slot);
// Takes the slot's picture out of its window and deletes it.
void ReleaseSlotImage(int slot, ControlRecord& c);
// Everything the slot owns (at destroy of the control or of the dialog).
void ReleaseSlotResources(int slot, ControlRecord& c);
