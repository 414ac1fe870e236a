#include "SlotResources.h"

#include "DialogWindow.h"
#include "ControlTypes.h"
#include "KindTraits.h"

namespace {

SlotResources gResources[kControlCount];

}  // namespace

SlotResources& ResourcesOf(int slot) { return gResources[slot]; }

void SetBackBrush(int slot, ControlRecord& c, int color) {
  SlotResources& r = gResources[slot];
  if (color == -1) {
    r.backBrush.reset();
    c.backBrush = GetStockObject(NULL_BRUSH);
    return;
  }
  r.backBrush.reset(CreateSolidBrush(COLORREF(color)));
  c.backBrush = r.backBrush ? r.backBrush.get() : GetStockObject(NULL_BRUSH);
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
  r.maskedFailed = false;
  c.maskedBitmap = c.maskBitmap = c.maskedDC = c.maskDC = nullptr;
  c.maskedDCOldBitmap = c.maskDCOldBitmap = nullptr;
  c.maskedWidth = c.maskedHeight = 0;
}

void ReleaseSlotResources(int slot, ControlRecord& c) {
  ReleaseSlotImage(slot, c);
  gResources[slot].backBrush.reset();
  c.backBrush = GetStockObject(NULL_BRUSH);
}
