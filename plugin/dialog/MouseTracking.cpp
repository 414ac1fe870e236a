#include "MouseTracking.h"

#include <commctrl.h>
#include <windowsx.h>

#include "CallFrame.h"
#include "ControlEvents.h"
#include "ControlSlots.h"
#include "ControlTable.h"
#include "DialogWindow.h"
#include "core/ControlRules.h"

namespace {

int gHovered = -1;
POINT gLastCursor{-1, -1};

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
    if (cursor.x == gLastCursor.x && cursor.y == gLastCursor.y) return;
    gLastCursor = cursor;
    for (int slot = 0; slot < kControlCount; ++slot) {
        const ControlRecord* c = UsedSlot(slot);
        if (!c || !(c->properties & (PROP_MOUSE_MOVE | PROP_ENTER_LEAVE)) || !SlotContains(slot, *c, cursor)) continue;
        if (c->properties & PROP_MOUSE_MOVE) DispatchControlEvent(slot, EV_MOUSEMOVE, 0, WM_TIMER, 0, false, 0, false);
        if ((c->properties & PROP_ENTER_LEAVE) && slot != gHovered) {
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

LRESULT HitTest(HWND dialog, LPARAM lParam) {
    const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    POINT client = screen;
    ScreenToClient(dialog, &client);
    const Rect& preview = gFrame->proxyRect;
    if (client.x >= preview.left && client.x < preview.right && client.y >= preview.top && client.y < preview.bottom)
        return HTCLIENT;
    const LRESULT standard = DefWindowProcA(dialog, WM_NCHITTEST, 0, lParam);
    const std::int32_t mode = gParams->dialog.captionDragMode;
    if (mode == 2) return standard == HTCAPTION ? HTCLIENT : standard;
    if (standard != HTCLIENT) return standard;
    if (mode == 1) {
        const int primary = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
        return GetAsyncKeyState(primary) < 0 ? HTCAPTION : HTCLIENT;
    }
    if (mode >= 3 && mode < kControlCount) {
        RECT band;
        HWND w = WindowOfSlot(mode);
        if (w && GetWindowRect(w, &band) && screen.y < band.bottom) return HTCAPTION;
    }
    return HTCLIENT;
}
