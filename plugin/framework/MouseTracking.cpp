/*
 * Follows the mouse in two ways. ScanHover, driven by a timer, finds the control under the cursor
 * and sends move, enter and leave events, while the message handlers drag the preview and report
 * clicks. A drag runs from MouseButton through MouseMove to EndDrag, and these share gDragAnchor,
 * gMoved and gDialog.dragging. HitTest decides which parts of the window move the dialog itself.
 */
#include "MouseTracking.h"

#include <commctrl.h>
#include <windowsx.h>

#include "CallFrame.h"
#include "ControlEvents.h"
#include "ControlSlots.h"
#include "ControlTable.h"
#include "DialogWindow.h"
#include "FilterContext.h"
#include "PreviewPass.h"
#include "ControlRules.h"

namespace {

// The slot that last got EV_MOUSEENTER, or -1; Leave sends the matching EV_MOUSELEAVE to it.
int gHovered = -1;
POINT gLastCursor{-1, -1};
// Client position of the last drag step, not of the button press.
POINT gDragAnchor;
// Set once a drag has shifted a partly shown picture; EndDrag sends its end event and updates only
// then.
bool gMoved;

bool InPreview(POINT client) {
  const Rect& r = gFrame->proxyRect;
  return client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom;
}

// The preview shows only part of the scaled picture.
bool ShowsPart() {
  const FilterContext& c = gContext;
  return c.xStart != 0 || c.xEnd != c.X || c.yStart != 0 || c.yEnd != c.Y;
}

bool PreviewDragEvents() { return (gParams->controls[kSlotPreviewArea].properties & PROP_PREVIEW_DRAG) != 0; }

// The dialog gets the mouse messages of the controls that let them through
// (pictures and texts without notification): the tooltip is told of them
// as the control's own, where its tool is registered.
void Relay(HWND dialog, UINT message, LPARAM lParam) {
  if (!gDialog.tooltip) return;
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  HWND under = ChildWindowFromPointEx(dialog, p, CWP_SKIPINVISIBLE);
  // No window is found for a point outside the dialog, as happens while the mouse is captured; the
  // message then counts as the dialog's own.
  if (!under) under = dialog;
  MapWindowPoints(dialog, under, &p, 1);
  POINT screen = p;
  ClientToScreen(under, &screen);
  MSG msg{under, message, 0, MAKELPARAM(p.x, p.y), DWORD(GetMessageTime()), screen};
  SendMessageA(gDialog.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

// A request for the moved picture; while it all shows, the output is asked
// for as well, so that the pass can follow.
void RequestMovedPreview() {
  RefreshProxyRect();
  const bool whole = !ShowsPart() && (gParams->flags & kFlagInputOnlyWhileDragging);
  // Lifted for this single request and put back right after it, so the setting itself survives.
  if (whole) gParams->flags &= ~kFlagInputOnlyWhileDragging;
  RequestPreview();
  if (whole) gParams->flags |= kFlagInputOnlyWhileDragging;
}

// Pans by the step since the last call. With the anchor at (100,80) and the mouse at (103,78) the
// step is (3,-2), and (103,78) becomes the anchor. While the whole picture shows, only the anchor
// moves.
void FollowMouse(POINT p) {
  if (ShowsPart()) {
    gMoved = gMoved || p.x != gDragAnchor.x || p.y != gDragAnchor.y;
    PanPreview(p.x - gDragAnchor.x, p.y - gDragAnchor.y);
  }
  gDragAnchor = p;
}

void EndDrag(POINT p) {
  ReleaseCapture();
  // Both drag marks go off before the last request, so code reached from it already sees the drag
  // as over.
  gDialog.dragging = false;
  gParams->flags &= ~kFlagPreviewDragging;
  FollowMouse(p);
  RequestMovedPreview();
  if (gFrame->result != noErr) return;
  // A press and release without movement sends no end event and needs no update. The 1 in the
  // event marks the end of a drag, as the 0 in MouseButton marks its start.
  if (gMoved) {
    if (PreviewDragEvents())
      DispatchControlEvent(kSlotPreviewArea, EV_PREVIEW_DRAG, 1, WM_LBUTTONUP, 0, false, 0, true);
    UpdatePreview();
    gMoved = false;
  }
  InvalidatePreviewArea();
}

bool ScreenRectContains(HWND w, POINT p) {
  RECT r;
  return w && IsWindowVisible(w) && GetWindowRect(w, &r) && PtInRect(&r, p);
}

// A tab is hit over its strip of headers only.
bool TabHeadersContain(HWND tab, POINT p) {
  const int count = int(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
  RECT last{};
  if (count <= 0 || !SendMessageA(tab, TCM_GETITEMRECT, WPARAM(count - 1), reinterpret_cast<LPARAM>(&last)))
    return false;
  RECT strip;
  GetWindowRect(tab, &strip);
  // The last header's lower right corner closes the strip. For a client area starting at screen
  // (200,100) and a last header ending at (180,22), the strip ends at (380,122).
  POINT corner{last.right, last.bottom};
  ClientToScreen(tab, &corner);
  strip.right = corner.x;
  strip.bottom = corner.y;
  return PtInRect(&strip, p) != FALSE;
}

bool SlotContains(int slot, const ControlRecord& c, POINT p) {
  if (slot == kSlotPreviewArea) return ScreenRectContains(TemplateItemOf(slot), p);
  if (c.kind == CTL_TAB) return TabHeadersContain(MainWindow(c), p);
  if (ScreenRectContains(MainWindow(c), p)) return true;
  // The value box and label count as part of their control, so moving straight from one to another
  // is no leave.
  return HasValueBox(c.kind) && (ScreenRectContains(ValueBox(c), p) || ScreenRectContains(Label(c), p));
}

void Leave() {
  if (gHovered >= 0) DispatchControlEvent(gHovered, EV_MOUSELEAVE, 0, WM_TIMER, 0, false, 0, false);
  gHovered = -1;
}

}  // namespace

void ScanHover(HWND dialog) {
  POINT cursor;
  if (GetForegroundWindow() != dialog || !GetCursorPos(&cursor)) return;
  // A resting cursor causes no events, even if the controls beneath it change; the next movement
  // picks that up.
  if (cursor.x == gLastCursor.x && cursor.y == gLastCursor.y) return;
  gLastCursor = cursor;
  // The lowest matching slot wins where tracked controls overlap, since the loop returns at the
  // first hit.
  for (int slot = 0; slot < kControlCount; ++slot) {
    const ControlRecord* c = UsedSlot(slot);
    if (!c || !(c->properties & (PROP_MOUSE_MOVE | PROP_ENTER_LEAVE)) || !SlotContains(slot, *c, cursor)) continue;
    if (c->properties & PROP_MOUSE_MOVE) DispatchControlEvent(slot, EV_MOUSEMOVE, 0, WM_TIMER, 0, false, 0, false);
    if ((c->properties & PROP_ENTER_LEAVE) && slot != gHovered) {
      // The old control is told of the leave before the new one hears of the enter.
      Leave();
      DispatchControlEvent(slot, EV_MOUSEENTER, 0, WM_TIMER, 0, false, 0, false);
      gHovered = slot;
    }
    return;
  }
  Leave();
}

INT_PTR ContextMenu(POINT screen) {
  for (int slot = 0; slot < kControlCount; ++slot) {
    const ControlRecord* c = UsedSlot(slot);
    if (!c || !(c->properties & PROP_CONTEXT_MENU) || c->visibility != kFullyVisible) continue;
    if (!ScreenRectContains(MainWindow(*c), screen)) continue;
    DispatchControlEvent(slot, EV_CONTEXTMENU, 0, WM_CONTEXTMENU, 0, false, 0, false);
    break;
  }
  return FALSE;
}

INT_PTR MouseButton(HWND dialog, UINT message, LPARAM lParam) {
  Relay(dialog, message, lParam);
  const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const bool inside = InPreview(p);
  switch (message) {
    case WM_LBUTTONDOWN:
      if (!inside) return FALSE;
      // Capture keeps the mouse messages coming when the cursor leaves the dialog; EndDrag
      // releases it.
      SetCapture(dialog);
      SetCursor(LoadCursorA(nullptr, IDC_SIZEALL));
      gDialog.dragging = true;
      gDragAnchor = p;
      gMoved = false;
      if (PreviewDragEvents()) DispatchControlEvent(kSlotPreviewArea, EV_PREVIEW_DRAG, 0, message, 0, false, 0, false);
      gParams->flags |= kFlagPreviewDragging;
      InvalidatePreviewArea();
      return TRUE;
    case WM_RBUTTONDOWN:
      if (inside)
        DispatchControlEvent(kSlotPreviewArea, EV_PREVIEW_RDOWN, 0, message, 0, false, 0, false);
      else
        DispatchControlEvent(kSlotContextMenu, EV_CONTEXTMENU, 0, message, 0, false, 0, false);
      return TRUE;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      // Either button's release ends a running drag, as both messages come here. Without a drag a
      // release is an event only inside the preview.
      if (!gDialog.dragging) {
        if (inside)
          DispatchControlEvent(kSlotPreviewArea, message == WM_LBUTTONUP ? EV_PREVIEW_LUP : EV_PREVIEW_RUP, 0, message,
                               0, false, 0, true);
        return inside;
      }
      if (inside && gDialog.previewCursor) SetCursor(gDialog.previewCursor);
      EndDrag(p);
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR MouseMove(HWND dialog, LPARAM lParam) {
  Relay(dialog, WM_MOUSEMOVE, lParam);
  const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (!gDialog.dragging) {
    if (!InPreview(p)) return FALSE;
    if (gDialog.previewCursor) SetCursor(gDialog.previewCursor);
    if (gParams->controls[kSlotPreviewArea].properties & PROP_MOUSE_MOVE)
      DispatchControlEvent(kSlotPreviewArea, EV_MOUSEMOVE, 0, WM_MOUSEMOVE, 0, false, 0, false);
    return TRUE;
  }
  SetCursor(LoadCursorA(nullptr, IDC_SIZEALL));
  FollowMouse(p);
  RequestMovedPreview();
  if (gFrame->result == noErr) InvalidatePreviewArea();
  Leave();
  return TRUE;
}

LRESULT HitTest(HWND dialog, LPARAM lParam) {
  const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  POINT client = screen;
  ScreenToClient(dialog, &client);
  const Rect& preview = gFrame->proxyRect;
  // The preview answers HTCLIENT in every mode; as caption it would move the dialog, and no
  // picture drag could start.
  if (client.x >= preview.left && client.x < preview.right && client.y >= preview.top && client.y < preview.bottom)
    return HTCLIENT;
  const LRESULT standard = DefWindowProcA(dialog, WM_NCHITTEST, 0, lParam);
  const std::int32_t mode = gParams->dialog.captionDragMode;
  // Mode 2 reports the title bar as client area, so it no longer moves the dialog.
  if (mode == 2) return standard == HTCAPTION ? HTCLIENT : standard;
  if (standard != HTCLIENT) return standard;
  if (mode == 1) {
    // GetAsyncKeyState reads the physical buttons, so swapped buttons have to be allowed for here.
    // Caption is answered only while the button is down; otherwise the dialog keeps its client
    // mouse messages.
    const int primary = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return GetAsyncKeyState(primary) < 0 ? HTCAPTION : HTCLIENT;
  }
  // From 3 up the mode is a slot number, and the client area above that control's lower edge drags
  // the dialog, at any x. If the control ends at screen y 140, 139 is caption and 140 is client.
  if (mode >= 3 && mode < kControlCount) {
    RECT band;
    HWND w = WindowOfSlot(mode);
    if (w && GetWindowRect(w, &band) && screen.y < band.bottom) return HTCAPTION;
  }
  return HTCLIENT;
}
