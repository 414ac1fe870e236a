// The GDI objects a slot's control owns while the dialog is open: its back
// brush, its picture and a masked picture with its mask. The control
// records keep plain copies of the handles; ownership stays here.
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
void SetBackBrush(int slot, ControlRecord& c, int color);
// Takes the slot's picture out of its window and deletes it.
void ReleaseSlotImage(int slot, ControlRecord& c);
// Everything the slot owns (at destroy of the control or of the dialog).
void ReleaseSlotResources(int slot, ControlRecord& c);
