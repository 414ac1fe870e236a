/*
 * Paints the dialog's background, supplies colours for its controls and draws the masked pictures.
 * A background image is only named at first, by MakeBackgroundPending; EraseDialogBackground loads
 * it on the next erase and then paints either the image or the colours, with the preview margin on
 * top. Masked pictures are likewise loaded when first drawn and kept in the slot's resources.
 * ReleasePaintingResources lets go of what both paths have loaded.
 */
#include "DialogPainting.h"

#include <cstdio>

#include "CallFrame.h"
#include "ControlEvents.h"
#include "DialogServices.h"
#include "ControlSlots.h"
#include "DialogWindow.h"
#include "FilterContext.h"
#include "OwnedHandles.h"
#include "Messages.h"
#include "SlotResources.h"
#include "ControlRules.h"
#include "KindTraits.h"
#include "LayoutRules.h"

namespace {

constexpr DWORD kClearKeyColour = 0x220326;  // destination AND NOT source

// The loaded background and its size in pixels. A name in pending means that a picture still waits
// to be loaded; an empty one means nothing is to be done.
struct Background {
  MemoryPicture picture;
  int width = 0, height = 0;
  char pending[261] = "";
};

Background gBackground;

void DropBackgroundName() {
  gBackground.pending[0] = '\0';
  gParams->dialog.imageSet = 0;
}

void LoadPendingBackground(HWND dialog, HDC dc) {
  if (!gBackground.pending[0]) return;
  HBITMAP bitmap = LoadNamedBitmap(gBackground.pending);
  // Cleared before the outcome is known, so a picture that cannot be loaded is tried once and not
  // again at every erase.
  gBackground.pending[0] = '\0';
  gBackground.picture.Reset();
  if (!bitmap) {
    gParams->dialog.imageSet = 0;
    return;
  }
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  if (!gBackground.picture.Take(bitmap, dc)) {
    DropBackgroundName();
    ShowError("Could not create memory DC for background image");
    return;
  }
  // Gives the source the same mapping mode as the dialog's device context, so that one set of
  // coordinates fits both sides of the later copies.
  SetMapMode(gBackground.picture.dc(), GetMapMode(dc));
  gBackground.width = info.bmWidth;
  gBackground.height = info.bmHeight;
  (void)dialog;
}

void FillSolid(HDC dc, const RECT& r, std::int32_t color) {
  OwnedBrush brush(CreateSolidBrush(COLORREF(color)));
  if (brush) FillRect(dc, &r, brush.get());
}

void PaintColours(HDC dc, const RECT& client) {
  const DialogSettings& d = gParams->dialog;
  if (d.backColorA == d.backColorB) {
    FillSolid(dc, client, d.backColorA);
    return;
  }
  // A direction other than 0 runs the gradient from left to right in upright strips; 0 runs it
  // from top to bottom.
  const bool across = d.gradientDirection != 0;
  const std::int32_t extent = across ? client.right : client.bottom;
  for (int k = 0; k < kGradientBands; ++k) {
    const BandSpan span = GradientBandSpan(k, extent);
    RECT band = across ? RECT{span.begin, 0, span.end, client.bottom} : RECT{0, span.begin, client.right, span.end};
    FillSolid(dc, band, GradientBandColor(d.backColorA, d.backColorB, k));
  }
}

void PaintBitmap(HDC dc, const RECT& client) {
  const DialogSettings& d = gParams->dialog;
  HDC source = gBackground.picture.dc();
  const int w = gBackground.width, h = gBackground.height;
  if (d.imageMode == 2) {
    const int previous = SetStretchBltMode(dc, d.stretchMode);
    StretchBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, w, h, SRCCOPY);
    SetStretchBltMode(dc, previous);
  } else if (d.imageMode == 1 && w > 0 && h > 0) {
    // Tiles from the top left corner: a picture 100 wide in a client area 250 wide is drawn at 0,
    // 100 and 200, the last one clipped. The test for positive sizes above matters, since a step
    // of 0 would never end the loops.
    for (int y = 0; y < client.bottom; y += h)
      for (int x = 0; x < client.right; x += w) BitBlt(dc, x, y, w, h, source, 0, 0, SRCCOPY);
  } else {
    BitBlt(dc, 0, 0, w, h, source, 0, 0, SRCCOPY);
  }
}

void FillPreviewMargin(HWND dialog, HDC dc) {
  const ControlRecord& preview = gParams->controls[kSlotPreviewArea];
  const FilterContext& c = gContext;
  // The margin is filled only if the context's range covers the full extent on at least one axis,
  // as with xStart at 0 and xEnd equal to X. A colour of -1 turns it off.
  const bool wholeWidth = c.xStart == 0 && c.xEnd == c.X;
  const bool wholeHeight = c.yStart == 0 && c.yEnd == c.Y;
  if (preview.backColor == -1 || !(wholeWidth || wholeHeight)) return;
  HWND area = GetDlgItem(dialog, kItemPreviewArea);
  if (!area) return;
  RECT r;
  GetWindowRect(area, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  FillSolid(dc, r, preview.backColor);
}

// The picture of a masked bitmap, its key colour cleared, and its mask.
bool LoadMaskedPicture(ControlRecord& c, SlotResources& r, HDC dc) {
  HBITMAP bitmap = LoadNamedBitmap(c.imageName, true);
  if (!bitmap) return false;
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  if (!r.masked.Take(bitmap, dc)) return false;
  const int w = info.bmWidth, h = info.bmHeight;
  if (!r.mask.Take(CreateBitmap(w, h, 1, 1, nullptr), dc)) {
    r.masked.Reset();
    return false;
  }
  // The top left pixel decides the key colour. When a colour bitmap is copied to a monochrome one,
  // pixels equal to the source's background colour become white and all others black, so setting
  // that colour to the key makes the copy produce the mask.
  const COLORREF key = GetPixel(r.masked.dc(), 0, 0);
  const COLORREF previousBack = SetBkColor(r.masked.dc(), key);
  BitBlt(r.mask.dc(), 0, 0, w, h, r.masked.dc(), 0, 0, SRCCOPY);
  // Must be restored before the next copy, which goes from the mask back to colour and uses this
  // background colour for the mask's white pixels. With white there, key pixels turn black and the
  // rest stay.
  SetBkColor(r.masked.dc(), previousBack);
  BitBlt(r.masked.dc(), 0, 0, w, h, r.mask.dc(), 0, 0, kClearKeyColour);
  c.maskedWidth = w;
  c.maskedHeight = h;
  return true;
}

BOOL DrawMaskedPicture(int slot, ControlRecord& c, const DRAWITEMSTRUCT& item) {
  SlotResources& r = ResourcesOf(slot);
  if (!r.masked) {
    // Loading is tried only when the whole item is to be drawn, and a failure is remembered so
    // that later paints do not repeat it.
    if (r.maskedFailed || !(item.itemAction & ODA_DRAWENTIRE)) return FALSE;
    if (!LoadMaskedPicture(c, r, item.hDC)) {
      r.maskedFailed = true;
      return FALSE;
    }
  }
  const RECT& to = item.rcItem;
  const int previousMode = SetStretchBltMode(item.hDC, COLORONCOLOR);
  const COLORREF previousText = SetTextColor(item.hDC, RGB(0, 0, 0));
  const COLORREF previousBack = SetBkColor(item.hDC, RGB(255, 255, 255));
  // The mask is combined by AND, then the picture by OR. At a key pixel the mask is white and the
  // picture black, so the background survives; at a picture pixel the mask blackens the background
  // and the OR puts in the picture's colour. This needs the black text and white background
  // colours set above.
  StretchBlt(item.hDC, to.left, to.top, to.right - to.left, to.bottom - to.top, r.mask.dc(), 0, 0, c.maskedWidth,
             c.maskedHeight, SRCAND);
  StretchBlt(item.hDC, to.left, to.top, to.right - to.left, to.bottom - to.top, r.masked.dc(), 0, 0, c.maskedWidth,
             c.maskedHeight, SRCPAINT);
  SetBkColor(item.hDC, previousBack);
  SetTextColor(item.hDC, previousText);
  SetStretchBltMode(item.hDC, previousMode);
  return TRUE;
}

}  // namespace

void MakeBackgroundPending(const char* name) { CopyBoundedText(gBackground.pending, name); }

BOOL EraseDialogBackground(HWND dialog, HDC dc) {
  LoadPendingBackground(dialog, dc);
  RECT client;
  GetClientRect(dialog, &client);
  // Tested after the load, because a failed load clears imageSet and the colours then take over in
  // the same erase.
  if (gBackground.picture && gParams->dialog.imageSet)
    PaintBitmap(dc, client);
  else
    PaintColours(dc, client);
  FillPreviewMargin(dialog, dc);
  return TRUE;
}

HBRUSH ControlColor(HDC dc, HWND control) {
  const int id = GetDlgCtrlID(control);
  if (id >= kMainIdBase && id < kMainIdBase + kControlCount) {
    ControlRecord* c = UsedSlot(id - kMainIdBase);
    if (!c || MainWindow(*c) != control) return nullptr;
    if (c->backColor == -1) {
      // A slider without its own colour gets no brush from here, while other kinds go on with
      // transparent text and their slot's brush.
      if (IsSliderKind(c->kind)) return nullptr;
      SetBkMode(dc, TRANSPARENT);
    } else {
      SetBkMode(dc, OPAQUE);
      SetBkColor(dc, COLORREF(c->backColor));
    }
    SetTextColor(dc, COLORREF(c->textColor));
    return BackBrushOf(id - kMainIdBase);
  }
  if (id >= kLabelIdBase && id < kLabelIdBase + kControlCount) {
    ControlRecord* c = UsedSlot(id - kLabelIdBase);
    if (!c) return nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, COLORREF(c->textColor));
    // The hollow brush paints nothing, so the dialog's background shows through behind the label.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
  return nullptr;
}

BOOL DrawControlItem(const DRAWITEMSTRUCT& item) {
  const int id = int(item.CtlID);
  if (id < kMainIdBase || id >= kMainIdBase + kControlCount) return FALSE;
  const int slot = id - kMainIdBase;
  ControlRecord* c = UsedSlot(slot);
  if (!c) return FALSE;
  // The owner-draw event goes out first, so a masked picture is drawn over whatever its handler
  // has painted.
  if ((c->properties & PROP_OWNER_DRAW) && c->visibility == kFullyVisible)
    DispatchControlEvent(slot, EV_DRAWITEM, 0, WM_DRAWITEM, LPARAM(&item), false, 0, false);
  if (TraitsOf(c->kind).picture == KindPicture::Masked && c->imageName[0]) return DrawMaskedPicture(slot, *c, item);
  return TRUE;
}

void ReleasePaintingResources() {
  gBackground.picture.Reset();
  // The background does not depend on the parameter block, but the slots' records live in it, so
  // without one there is nothing more to walk.
  if (!gStuff || !gStuff->parameters) return;
  for (int slot = 0; slot < kControlCount; ++slot) {
    ControlRecord& c = gParams->controls[slot];
    if (c.inUse) ReleaseSlotResources(slot, c);
  }
}
