/*
 * Keeps one set of GDI objects per control slot, and takes a picture out of its window before
 * deleting it, so that the control does not draw with a dead handle.
 */
#include "SlotResources.h"

#include "DialogWindow.h"
#include "ControlTypes.h"
#include "KindTraits.h"

namespace {

SlotResources gResources[kControlCount];

}  // namespace

SlotResources& ResourcesOf(int slot) { return gResources[slot]; }

void SetBackBrush(int slot, int color) {
  gResources[slot].backBrush.reset(color == -1 ? nullptr : CreateSolidBrush(COLORREF(color)));
}

HBRUSH BackBrushOf(int slot) {
  const OwnedBrush& brush = gResources[slot].backBrush;
  // The stock brush is not owned by the slot and must not be deleted.
  return brush ? brush.get() : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void ReleaseSlotImage(int slot, ControlRecord& c) {
  SlotResources& r = gResources[slot];
  if (HWND w = MainWindow(c)) {
    if (r.bitmap) {
      const bool onButton = TraitsOf(c.kind).picture == KindPicture::ButtonBitmap;
      SendMessageA(w, onButton ? BM_SETIMAGE : STM_SETIMAGE, IMAGE_BITMAP, 0);
    }
    if (r.icon) SendMessageA(w, STM_SETIMAGE, IMAGE_ICON, 0);
    if (r.metafile) SendMessageA(w, STM_SETIMAGE, IMAGE_ENHMETAFILE, 0);
  }
  r.bitmap.reset();
  r.icon.reset();
  r.metafile.reset();
  r.masked.Reset();
  r.mask.Reset();
  // Cleared with the picture, so that an old failure does not count against the next one.
  r.maskedFailed = false;
  c.maskedWidth = c.maskedHeight = 0;
}

void ReleaseSlotResources(int slot, ControlRecord& c) {
  ReleaseSlotImage(slot, c);
  gResources[slot].backBrush.reset();
}
