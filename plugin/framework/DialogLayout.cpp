/*
 * Places controls and the dialog window, converting between the dialog units kept in the records
 * and the pixels Windows works in. SetControlPosition stores a rectangle and moves the window,
 * SetControlAnchor derives distances to the dialog's edges from it, and ApplyAnchorLayout turns
 * those distances back into rectangles for a given client size. The flag gDialog.layingOut
 * separates the two uses of SetControlPosition: a direct call renews the distances, a layout pass
 * must leave them alone. The later functions shape the dialog window or store its background
 * settings and repaint.
 */
#include "DialogLayout.h"

#include <windows.h>
#include <commctrl.h>

#include "CallFrame.h"
#include "ControlKinds.h"
#include "ControlParts.h"
#include "DialogPainting.h"
#include "DialogUnits.h"
#include "ControlSlots.h"
#include "DialogWindow.h"
#include "FilterContext.h"
#include "OwnedHandles.h"
#include "PreviewPass.h"
#include "TextCodes.h"
#include "Theming.h"
#include "ControlRules.h"
#include "KindTraits.h"

namespace {

int AnchorItemOf(int slot) {
  switch (slot) {
    case kSlotPreviewArea:
      return kItemPreviewArea;
    case kSlotProgressBar:
      return kItemProgressBar;
    case kSlotZoomBox:
      return kItemZoomOut;
    default:
      return 0;
  }
}

// Copies where the item stands now into the record. If the dialog has no such item, the record
// stays untouched.
bool StoreUnitRectOf(int item, ControlRecord& c) {
  HWND w = GetDlgItem(gDialogWindow, item);
  if (!w) return false;
  const UnitRect u = WindowUnitRect(w);
  c.x = u.x;
  c.y = u.y;
  c.width = u.width;
  c.height = u.height;
  return true;
}

void MovePreviewArea(ControlRecord& c) {
  HWND area = GetDlgItem(gDialogWindow, kItemPreviewArea);
  const RECT r = UnitsToPixels({c.x, c.y, c.width, c.height});
  // The frame surrounds the area by 3 pixels on the left, 9 on top and 4 on the right and bottom.
  // An area from (100, 50) to (300, 250) gets a frame from (97, 41) to (304, 254).
  if (HWND frame = GetDlgItem(gDialogWindow, kItemPreviewFrame))
    SetWindowPos(frame, nullptr, r.left - 3, r.top - 9, r.right - r.left + 7, r.bottom - r.top + 13, kControlMoveFlags);
  if (!area) return;
  // The old rectangle is taken and invalidated before the move; afterwards the area's window no
  // longer tells which part of the dialog it has uncovered.
  RECT old;
  GetWindowRect(area, &old);
  MapWindowPoints(nullptr, gDialogWindow, reinterpret_cast<POINT*>(&old), 2);
  InvalidateRect(gDialogWindow, &old, TRUE);
  SetWindowPos(area, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, kControlMoveFlags);
  RefreshProxyRect();
  InvalidatePreviewArea();
}

}  // namespace

std::int32_t SetControlPosition(int slot, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  ControlRecord* record = SlotRecord(slot);
  if (!record || (!record->inUse && !IsTemplateSlot(slot))) return 0;
  ControlRecord& c = *record;
  UINT flags = kControlMoveFlags;
  if (IsTemplateSlot(slot)) {
    if (x < 0 || y < 0) flags |= SWP_NOMOVE;
    if (width < 0 || height < 0) flags |= SWP_NOSIZE;
  }
  // A negative value leaves the stored one as it is, so (-1, -1, 50, 14) changes the size alone.
  if (x >= 0) c.x = x;
  if (y >= 0) c.y = y;
  if (width >= 0) c.width = width;
  if (height >= 0) c.height = height;
  if (!gDialogWindow) return 1;
  if (HasValueBox(c.kind) || c.kind == CTL_LISTBAR) PlaceControlParts(slot);
  if (slot == kSlotPreviewArea) {
    MovePreviewArea(c);
    // The -1 keeps the anchor bits and only measures the distances again from the new place.
    // During a layout pass this would replace the very distances the layout is computed from, and
    // errors of rounding could add up with each resize.
    if (!gDialog.layingOut) SetControlAnchor(slot, -1);
    return 1;
  }
  if (slot == kSlotZoomBox) {
    if (!gDialog.layingOut) SetControlAnchor(slot, -1);
    return 1;
  }
  HWND w = WindowOfSlot(slot);
  const BOOL moved = w ? MoveToUnits(w, {c.x, c.y, c.width, c.height}, flags) : FALSE;
  if (gDialog.layingOut) {
    if (TraitsOf(c.kind).bar == BarMessages::ScrollBar && w && GetFocus() == w)
      ShowAndKeepValue(slot, c, gContext.ctlValue[slot], OpsOf(c.kind).applyValue);
  } else {
    SetControlAnchor(slot, -1);
  }
  return moved;
}

// The argument which picks x, y, width or height as 0 to 3. Anything else, or a bad slot, gives 0,
// which is also a possible coordinate. The preview area is measured from its window while the
// dialog is open.
std::int32_t GetControlPosition(int slot, int which) {
  ControlRecord* c = SlotRecord(slot);
  if (!c || which < 0 || which > 3) return 0;
  UnitRect u{c->x, c->y, c->width, c->height};
  if (slot == kSlotPreviewArea && gDialogWindow)
    if (HWND area = GetDlgItem(gDialogWindow, kItemPreviewArea)) u = WindowUnitRect(area);
  const std::int32_t values[] = {u.x, u.y, u.width, u.height};
  return values[which];
}

std::int32_t SetControlAnchor(int slot, std::int32_t bits) {
  ControlRecord* record = SlotRecord(slot);
  const bool reserved = slot == kSlotZoomBox || slot == kSlotProgressBar || slot == kSlotPreviewArea;
  if (!record || (!record->inUse && !reserved)) return 0;
  ControlRecord& c = *record;
  if (bits != -1) c.anchor = bits;
  // An anchor set before the dialog opens is only stored, because the distances need a client size
  // to be measured against.
  if (c.anchor == 0 || !gDialogWindow) return 1;
  const SIZE client = ClientSizeInUnits();
  // Slots backed by a template item are measured from the window itself, so the record follows
  // what is on screen. This is why SetControlPosition moves the window first and calls here
  // afterwards.
  if (const int item = AnchorItemOf(slot)) StoreUnitRectOf(item, c);
  const AnchorDistance d = AnchorDistances(c.anchor, {c.x, c.y, c.width, c.height}, client.cx, client.cy);
  c.anchorDistanceX = d.x;
  c.anchorDistanceY = d.y;
  return 1;
}

void ApplyAnchorLayout(std::int32_t width, std::int32_t height) {
  if (!gContext.previewActive || !gDialogWindow) return;
  if (width < 0 || height < 0) {
    const SIZE client = ClientSizeInUnits();
    width = client.cx;
    height = client.cy;
  }
  gDialog.layingOut = true;
  SendMessageA(gDialogWindow, WM_SETREDRAW, FALSE, 0);
  for (int slot = 0; slot < kControlCount; ++slot) {
    const ControlRecord& c = gParams->controls[slot];
    const bool reserved = slot == kSlotZoomBox || slot == kSlotProgressBar || slot == kSlotPreviewArea;
    if ((!c.inUse && !reserved) || c.anchor <= 0) continue;
    const UnitRect r = AnchoredRect(c.anchor, {c.x, c.y, c.width, c.height}, {c.anchorDistanceX, c.anchorDistanceY},
                                    width, height, slot == kSlotPreviewArea);
    SetControlPosition(slot, r.x, r.y, r.width, r.height);
  }
  SendMessageA(gDialogWindow, WM_SETREDRAW, TRUE, 0);
  gDialog.layingOut = false;
}

// Enters items that the dialog template already contains into the record table, measured as they
// stand. The preview area is anchored to all four edges, the progress bar and zoom box to the
// bottom.
void AdoptTemplateItems() {
  ParameterBlock& p = *gParams;
  const bool themed = p.dialog.themeMode == 1;
  for (int item : {kItemProgressBar, kItemZoomIn, kItemZoomOut, kItemPreviewFrame})
    if (HWND w = GetDlgItem(gDialogWindow, item)) ApplyTheme(w, themed);
  if (HWND bar = GetDlgItem(gDialogWindow, kItemProgressBar)) {
    p.controls[kSlotProgressBar].window = bar;
    p.controls[kSlotProgressBar].visibility = kFullyVisible;
  }
  const struct {
    int slot, item, anchor;
  } adopted[] = {{kSlotPreviewArea, kItemPreviewArea, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM},
                 {kSlotProgressBar, kItemProgressBar, ANCHOR_BOTTOM},
                 {kSlotZoomBox, kItemZoomIn, ANCHOR_BOTTOM}};
  for (const auto& a : adopted) {
    ControlRecord& c = p.controls[a.slot];
    if (!StoreUnitRectOf(a.item, c)) continue;
    c.recordValue = 0;
    SetControlAnchor(a.slot, a.anchor);
  }
}

void SetDialogSize(bool onScreen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  HWND dialog = gDialogWindow;
  if (!dialog) return;
  // Negative values pass through unscaled, so that -1 can still be recognised below after the
  // conversion.
  auto toX = [](std::int32_t n) { return n < 0 ? n : DialogToPixelsX(n); };
  auto toY = [](std::int32_t n) { return n < 0 ? n : DialogToPixelsY(n); };
  x = toX(x);
  y = toY(y);
  width = toX(width);
  height = toY(height);
  RECT window, client;
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  int w = window.right - window.left, h = window.bottom - window.top;
  // The sizes asked for are those of the client area, so the frame is added. With a window of 410
  // by 330 around a client area of 400 by 300, asking for 500 by 350 pixels gives 510 by 380. If
  // either size is negative, the window keeps both.
  if (width >= 0 && height >= 0) {
    w = width + (w - client.right);
    h = height + (h - client.bottom);
  }
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  HWND parent = GetParent(dialog);
  // Two values of -1 centre the dialog, over the desktop or over its parent. Any other negative
  // coordinate leaves it where it is. Otherwise the point is taken on the screen or, without
  // onScreen, from the corner of the parent's client area.
  if (x == -1 && y == -1) {
    RECT area;
    HWND host = onScreen || !parent ? GetDesktopWindow() : parent;
    GetClientRect(host, &area);
    MapWindowPoints(host, nullptr, reinterpret_cast<POINT*>(&area), 2);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const PixelPoint p = CentredWindowOrigin({area.left, area.top, area.right, area.bottom}, w, h,
                                             work.right - work.left, work.bottom - work.top);
    x = p.x;
    y = p.y;
  } else if (x < 0 || y < 0) {
    flags |= SWP_NOMOVE;
  } else if (!onScreen && parent) {
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    x += origin.x;
    y += origin.y;
  }
  SetWindowPos(dialog, nullptr, x, y, w, h, flags);
}

// The limits arrive as client sizes in dialog units but are kept as outer window sizes in pixels:
// a frame of 16 pixels and a width that converts to 300 are stored as 316. A limit of zero or less
// is stored as 0, without the frame.
void SetDialogSizeLimits(std::int32_t minWidth, std::int32_t minHeight, std::int32_t maxWidth, std::int32_t maxHeight) {
  if (!gDialogWindow) return;
  RECT window, client;
  GetWindowRect(gDialogWindow, &window);
  GetClientRect(gDialogWindow, &client);
  const int frameX = window.right - window.left - client.right;
  const int frameY = window.bottom - window.top - client.bottom;
  gDialog.minTrack = {minWidth > 0 ? frameX + DialogToPixelsX(minWidth) : 0,
                      minHeight > 0 ? frameY + DialogToPixelsY(minHeight) : 0};
  gDialog.maxTrack = {maxWidth > 0 ? frameX + DialogToPixelsX(maxWidth) : 0,
                      maxHeight > 0 ? frameY + DialogToPixelsY(maxHeight) : 0};
}

void RemoveDialogStyle(std::uint32_t bits) {
  if (!gDialogWindow) return;
  SetWindowLongPtrA(gDialogWindow, GWL_STYLE, GetWindowLongPtrA(gDialogWindow, GWL_STYLE) & ~LONG_PTR(bits));
  // Windows keeps using the old frame after a style change until SWP_FRAMECHANGED makes it work
  // the frame out again. The zeros are ignored because of the other flags.
  SetWindowPos(gDialogWindow, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetDialogTitle(const char* titleTemplate) {
  // The template is stored with its codes intact and expanded only for the window's caption.
  CopyBoundedText(gParams->dialog.titleTemplate, titleTemplate);
  if (gDialogWindow) SetWindowTextA(gDialogWindow, ExpandTextCodes(gParams->dialog.titleTemplate));
}

void RedrawDialog() {
  if (gDialogWindow)
    RedrawWindow(gDialogWindow, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void SetBackgroundColors(std::int32_t a, std::int32_t b, std::int32_t direction) {
  DialogSettings& d = gParams->dialog;
  if (d.backColorA == a && d.backColorB == b && d.gradientDirection == direction) return;
  d.backColorA = a;
  d.backColorB = b;
  d.gradientDirection = direction;
  RedrawDialog();
}

// With both colours equal PaintColours fills in one piece, so the direction has no effect.
void SetBackgroundColor(std::int32_t color) { SetBackgroundColors(color, color, 0); }

void SetBackgroundImage(const char* name) {
  DialogSettings& d = gParams->dialog;
  CopyBoundedText(d.imageName, name);
  d.imageSet = 1;
  // The name and imageSet must be in place before the redraw, which erases the background at once:
  // that is when the picture is loaded, and a failed load clears imageSet again.
  MakeBackgroundPending(d.imageName);
  RedrawDialog();
}

void SetBackgroundMode(std::int32_t imageMode, std::int32_t stretchMode) {
  DialogSettings& d = gParams->dialog;
  d.imageMode = imageMode;
  // A stretch mode of 0 keeps the one already set.
  if (stretchMode != 0) d.stretchMode = stretchMode;
  RedrawDialog();
}

void SetCaptionDrag(std::int32_t mode) { gParams->dialog.captionDragMode = mode; }
void DisableAnchoring(std::int32_t flag) { gParams->dialog.anchoringOff = flag; }
