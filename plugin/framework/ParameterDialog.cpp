/*
 * Runs the modal parameter dialog from opening to close. HandleMessage routes each message to one
 * function; there user input is stored as a control value, then sent as an event, and often
 * followed by a short timer that runs the remembered action. gParams carries controls and settings
 * between openings: Close stores placement, styles and region, and InitDialog rebuilds from them,
 * or lets the product set up a first run. gDialogWindow is set first and cleared at close, because
 * the helpers work on it.
 */
#include "ParameterDialog.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstring>

#include "CallFrame.h"
#include "ControlEvents.h"
#include "ControlImages.h"
#include "ControlKinds.h"
#include "ControlTable.h"
#include "ControlTooltips.h"
#include "DialogBoundary.h"
#include "DialogLayout.h"
#include "DialogPainting.h"
#include "DialogServices.h"
#include "DialogUnits.h"
#include "ControlSlots.h"
#include "DialogWindow.h"
#include "FilterContext.h"
#include "OwnedHandles.h"
#include "Module.h"
#include "MouseTracking.h"
#include "PreviewPass.h"
#include "ProductEvents.h"
#include "ScriptTables.h"
#include "Theming.h"
#include "ThreadDpiContext.h"
#include "ValueBoxTyping.h"
#include "ControlRules.h"
#include "KindTraits.h"

namespace {

constexpr int kPreviewCursor = 103;
constexpr UINT kFirstPreviewDelay = 100;
constexpr UINT kTypingDelay = 500;
constexpr UINT kScrollDelay = 20;
constexpr UINT kWheelDelay = 500;
constexpr UINT kHoverScan = 20;
// RefreshAfterSize passes this also after maximizing or restoring, so the product sees one kind of
// finished resize.
constexpr UINT kSizeDoneMessage = WM_EXITSIZEMOVE;
// The first opening's client size in dialog units.
constexpr std::int32_t kFirstClientWidth = 485, kFirstClientHeight = 178;

// Owns the region between openings. The parameter block holds the same handle without owning it,
// so ApplyStoredRegion compares the two before use.
OwnedRegion gStoredRegion;

// The slot behind a window id, or -1 when the id lies outside the kControlCount ids that start at
// the base.
int SlotOfId(int id, int base) { return id >= base && id < base + kControlCount ? id - base : -1; }

bool ShiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

// --- building -------------------------------------------------------------

void ReplayControl(int slot) {
  ControlRecord& c = gParams->controls[slot];
  // A copy is needed because the calls below rewrite this same record while they read the old
  // values.
  const ControlRecord saved = c;
  // The slot must count as free before the control is created in it again.
  c.inUse = 0;
  CreateControl(slot, saved.kind, saved.text, saved.x, saved.y, saved.width, saved.height, saved.style, saved.exStyle,
                saved.properties, saved.visibility);
  SetControlTheme(slot, saved.themeState);
  AttachControl(slot, saved.tabOwner, saved.tabPage);
  c.createValue = saved.createValue;
  // The range goes in before the value, so the value meets its own range and not that of a newly
  // made control.
  SetControlRange(slot, saved.rangeMin, saved.rangeMax);
  SetControlLineSize(slot, saved.lineSize);
  SetControlPageSize(slot, saved.pageSize);
  SetControlThumbSize(slot, saved.thumbSize);
  SetControlAction(slot, saved.action);
  SetControlValue(slot, saved.value);
  SetControlTextColor(slot, saved.textColor);
  SetControlBackColor(slot, saved.backColor);
  SetControlTooltip(slot, saved.tooltip[0] ? saved.tooltip : nullptr, 0);
  SetControlImage(slot, saved.imageName, saved.imageTag);
  SetControlDivisor(slot, saved.divisor);
  SetControlAnchor(slot, saved.anchor);
  SetControlRecorded(slot, saved.recordValue);
  if (HasValueBox(saved.kind)) {
    c.labelStyle = saved.labelStyle;
    c.labelExStyle = saved.labelExStyle;
    c.editStyle = saved.editStyle;
    c.editExStyle = saved.editExStyle;
    for (HWND w : {Label(c), ValueBox(c)}) {
      const bool box = w == ValueBox(c);
      if (!w) continue;
      // The styles were taken from the record's old contents, so they are written to the record
      // and to the new windows alike. Changed frame styles take effect only through the
      // SWP_FRAMECHANGED call below.
      SetWindowLongPtrA(w, GWL_STYLE, LONG_PTR(box ? c.editStyle : c.labelStyle));
      SetWindowLongPtrA(w, GWL_EXSTYLE, LONG_PTR(box ? c.editExStyle : c.labelExStyle));
      SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // The window styles written above include the visible bit, so visibility is applied again
    // after them.
    ApplyControlVisibility(slot);
  }
  if (IsTrackbarKind(saved.kind)) SetTickFrequency(slot, saved.tickFrequency);
  if (saved.kind == CTL_LISTBAR) SetListBarLabel(slot, saved.listBarLabel);
}

// The template's own items come back as the last opening left them: the
// preview area where the product put it, the frame hidden or shown as it
// said. The preview area's item stays a hidden placeholder: the dialog
// paints the picture itself, and a shown static would cover it.
void RestoreTemplateItem(int slot) {
  const ControlRecord saved = gParams->controls[slot];
  // A negative width or height leaves the item where the template put it.
  if (saved.width >= 0 && saved.height >= 0) SetControlPosition(slot, saved.x, saved.y, saved.width, saved.height);
  if (slot != kSlotPreviewArea) SetControlVisibility(slot, saved.visibility);
  SetControlAnchor(slot, saved.anchor);
  // The tooltip window is new: the tool is added again.
  gParams->controls[slot].tooltip[0] = '\0';
  if (saved.tooltip[0]) SetControlTooltip(slot, saved.tooltip, 0);
}

void RebuildControls() {
  for (int slot : {kSlotPreviewFrame, kSlotZoomBox, kSlotProgressBar, kSlotPreviewArea}) RestoreTemplateItem(slot);
  // Tabs are built in the first pass and everything else in the second, so a control attached to a
  // tab finds its owner in place whatever their slot numbers.
  for (int pass = 0; pass < 2; ++pass)
    for (int slot = 0; slot < kControlCount; ++slot) {
      const ControlRecord& c = gParams->controls[slot];
      if (c.inUse && !IsTemplateSlot(slot) && (c.kind == CTL_TAB) == (pass == 0)) ReplayControl(slot);
    }
}

void ApplyScriptedValues() {
  for (int n = 0; n < kControlCount; ++n) {
    const ControlRecord& c = gParams->controls[n];
    // A scripted value reaches a control only if the script has one for that slot, the slot is in
    // use and the control is recorded.
    if (gScript.flag[n] && c.inUse && c.recordValue != 0) SetControlValue(n, gScript.value[n]);
  }
}

void PlaceAtStoredRectangle(HWND dialog) {
  const DialogSettings& d = gParams->dialog;
  // The style was read while the dialog was on the screen. Its visible bit is dropped, or the
  // window would count as shown while it is still being built.
  SetWindowLongPtrA(dialog, GWL_STYLE, LONG_PTR(d.windowStyle & ~WS_VISIBLE));
  SetWindowLongPtrA(dialog, GWL_EXSTYLE, LONG_PTR(d.windowExStyle));
  SetWindowPos(dialog, nullptr, d.windowLeft, d.windowTop, d.windowRight - d.windowLeft, d.windowBottom - d.windowTop,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void ApplyStoredRegion(HWND dialog) {
  // Nothing is applied when the block's handle is not the one owned here, since only that one is
  // known to be alive.
  if (!gStoredRegion || gParams->dialog.windowRegion != gStoredRegion.get()) return;
  // The window takes its own copy of the region.
  OwnedRegion copy(CreateRectRgn(0, 0, 0, 0));
  if (copy && CombineRgn(copy.get(), gStoredRegion.get(), nullptr, RGN_COPY) != ERROR &&
      SetWindowRgn(dialog, copy.get(), FALSE))
    copy.release();  // the window's now
}

void InitDialog(HWND dialog) {
  // Set before anything else: the tooltip, unit, and control functions called below work on this
  // global.
  gDialogWindow = dialog;
  gDialog.cancelRequested = false;
  // Until the first WM_PAINT sets this, Size ignores the size messages that the setup below
  // causes.
  gDialog.painted = false;
  gDialog.dispatchDepth = 0;
  INITCOMMONCONTROLSEX init{sizeof init, 0xFF};
  InitCommonControlsEx(&init);
  CreateDialogTooltip(dialog);

  ParameterBlock& p = *gParams;
  const bool firstRun = p.dialog.firstRun != 0;
  if (firstRun) {
    // On a first run nothing is stored yet, so the template's styles become the stored ones.
    p.dialog.windowStyle = DWORD(GetWindowLongPtrA(dialog, GWL_STYLE));
    p.dialog.windowExStyle = DWORD(GetWindowLongPtrA(dialog, GWL_EXSTYLE));
    SetDialogSize(false, -2, -2, kFirstClientWidth, kFirstClientHeight);
    AdoptTemplateItems();
  } else {
    PlaceAtStoredRectangle(dialog);
  }
  SetDialogTheme(p.dialog.themeMode);
  if (p.dialog.imageSet) MakeBackgroundPending(p.dialog.imageName);
  ApplyStoredRegion(dialog);
  gDialog.previewCursor = LoadCursorA(gModule, MAKEINTRESOURCEA(kPreviewCursor));
  ResetPreviewPicture();
  if (firstRun) {
    DispatchProductEvent(OnSetupEvent);
  } else {
    RebuildControls();
    // The rebuild goes by slot number, which says nothing of the order the
    // product made its controls in; the product puts back its own, so that
    // the focus and Tab order a keyboard user knows stay the same.
    DispatchProductEvent(OnRebuiltEvent);
  }
  // Asked for once the preview area has its place, so that the picture is
  // cut to the area the user sees.
  RefreshProxyRect();
  RequestPreview();
  // Comes after setup or rebuild, so scripted values win over those the product or the last
  // opening set.
  if (gScript.count > 0) ApplyScriptedValues();
  SetDialogTitle(p.dialog.titleTemplate);
  SetControlTheme(kSlotPreviewFrame, p.controls[kSlotPreviewFrame].themeState);
  SetTimer(dialog, TIMER_HOVER, kHoverScan, nullptr);
  if (WindowsVersionCode() > 10)
    for (int slot = 0; slot < kControlCount; ++slot) SetPenServiceProperty(slot);
  // If the timer cannot be started, the preview is made at once, as no timer message would ever
  // ask for it.
  if (gFrame->result == noErr && !SetTimer(dialog, TIMER_PREVIEW, kFirstPreviewDelay, nullptr) && !gDialog.dragging)
    UpdatePreview();
}

// --- closing --------------------------------------------------------------

void StoreRegion(HWND dialog) {
  DialogSettings& d = gParams->dialog;
  // GetWindowRgn copies into a region that must already exist, hence the empty one. ERROR also
  // means that the window has no region; the stored one is then dropped and the next opening is a
  // plain rectangle.
  OwnedRegion region(CreateRectRgn(0, 0, 0, 0));
  if (region && GetWindowRgn(dialog, region.get()) != ERROR) {
    gStoredRegion = std::move(region);
    d.windowRegion = gStoredRegion.get();
  } else {
    gStoredRegion.reset();
    d.windowRegion = nullptr;
  }
}

void Close(HWND dialog, int command) {
  ParameterBlock& p = *gParams;
  // The dialog can close in the middle of a drag, for example by Escape. These marks outlive the
  // window and would make the next opening start as if dragging.
  if (gDialog.dragging) {
    ReleaseCapture();
    gDialog.dragging = false;
    p.flags &= ~kFlagPreviewDragging;
  }
  // Whichever way the dialog is accepted, the host records its values.
  if (command == IDOK) RecordControlsForScript(p);
  std::memcpy(p.savedVariables, gContext.savedVariables, sizeof p.savedVariables);
  std::memcpy(p.filterTexts, gContext.filterTexts, sizeof p.filterTexts);
  RECT r;
  GetWindowRect(dialog, &r);
  p.dialog.windowLeft = r.left;
  p.dialog.windowTop = r.top;
  p.dialog.windowRight = r.right;
  p.dialog.windowBottom = r.bottom;
  p.dialog.windowStyle = DWORD(GetWindowLongPtrA(dialog, GWL_STYLE));
  p.dialog.windowExStyle = DWORD(GetWindowLongPtrA(dialog, GWL_EXSTYLE));
  // Set on cancel as well as on OK, so each later opening takes the rebuild path.
  p.dialog.firstRun = 0;
  StoreRegion(dialog);
  // Cleared before EndDialog, so helpers that test the handle do nothing while the window goes
  // away.
  gDialogWindow = nullptr;
  EndDialog(dialog, command);
}

// --- commands -------------------------------------------------------------

INT_PTR LabelCommand(int slot, WORD code) {
  ControlRecord* c = UsedSlot(slot);
  if (!c) return FALSE;
  if (code == STN_CLICKED) return DispatchControlEvent(slot, EV_CHANGED, 0, WM_COMMAND, code, false, 0, false);
  if (code != STN_DBLCLK) return FALSE;
  // A default of -1 means there is none to go back to. With value 30 and default 50 a double click
  // sets 50, sends EV_EDITED with 30 as the previous value, then EV_DOUBLECLICK with the action.
  // Already at 50, only the double click is sent, without the action.
  if (c->defaultValue == -1 || c->value == c->defaultValue)
    return DispatchControlEvent(slot, EV_DOUBLECLICK, 0, WM_COMMAND, code, false, 0, false);
  if (GetFocus() != ValueBox(*c)) SetFocus(MainWindow(*c));
  const std::int32_t previous = SetControlValue(slot, c->defaultValue);
  DispatchControlEvent(slot, EV_EDITED, previous, WM_COMMAND, code, false, 0, false);
  return DispatchControlEvent(slot, EV_DOUBLECLICK, previous, WM_COMMAND, code, true, 0, false);
}

std::int32_t ReadValueBox(const ControlRecord& c) {
  // Longer text is cut to 31 characters and the closing null.
  char text[32] = "";
  GetWindowTextA(ValueBox(c), text, sizeof text);
  return ParseValueBoxText(text, c.divisor);
}

INT_PTR ValueBoxCommand(int slot, WORD code) {
  ControlRecord* c = UsedSlot(slot);
  if (!c || !ValueBox(*c)) return FALSE;
  switch (code) {
    case EN_CHANGE: {
      // The framework's own writing of the box is no typing.
      if (GetFocus() != ValueBox(*c) || WritingValueBox()) return TRUE;
      const std::int32_t previous = SetControlValue(slot, ReadValueBox(*c));
      DispatchControlEvent(slot, EV_EDITED, previous, WM_COMMAND, code, false, 0, false);
      // The value is taken at each keystroke, but the action waits until the delay has passed.
      if (!gDialog.dragging) StartActionTimer(slot, TIMER_ACTION_FAST, kTypingDelay);
      return TRUE;
    }
    case EN_SETFOCUS:
    case EN_KILLFOCUS:
      // Leaving the box shows what the slider took of the typing.
      if (code == EN_KILLFOCUS) ShowAppliedValue(slot);
      if (c->properties & PROP_ENTER_LEAVE)
        DispatchControlEvent(slot, code == EN_SETFOCUS ? EV_FOCUS : EV_UNFOCUS, 0, WM_COMMAND, code, false, 0, false);
      return TRUE;
    // The box refuses more text here, so what it holds is taken and the preview updated at once,
    // without the typing delay.
    case EN_MAXTEXT: {
      const std::int32_t previous = SetControlValue(slot, ReadValueBox(*c));
      DispatchControlEvent(slot, EV_EDITED, previous, WM_COMMAND, code, false, 0, false);
      if (!gDialog.dragging && gFrame->result == noErr) UpdatePreview();
      return TRUE;
    }
    default:
      return FALSE;
  }
}

INT_PTR ControlCommand(int slot, WORD code) {
  ControlRecord* c = UsedSlot(slot);
  if (!c) return FALSE;
  // BN_CLICKED and STN_CLICKED are both 0, a code that other kinds may use differently, so the
  // kind has to be clickable too.
  const bool click = TraitsOf(c->kind).clickable && (code == BN_CLICKED || code == STN_CLICKED);
  // A click that arrives while another one's handler is still running, as when that handler pumps
  // messages, is counted and dropped instead of nested.
  if (click && gDialog.clickDepth > 0) {
    ++gDialog.skippedClicks;
    return TRUE;
  }
  if (click) ++gDialog.clickDepth;
  const ControlNotice n = OpsOf(c->kind).notice(slot, *c, code);
  if (slot == kSlotOk && n.event == EV_CHANGED) RecordControlsForScript(*gParams);
  const INT_PTR result = DispatchControlEvent(slot, n.event, n.previousValue, WM_COMMAND, code, n.runAction, 0, false);
  // The depth must come down again on each path out; a return added between here and the increment
  // would block all later clicks.
  if (click) --gDialog.clickDepth;
  return result;
}

INT_PTR Command(HWND dialog, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  // Without a control handle the message comes from a menu or an accelerator. IDCANCEL is 2, so
  // this covers ids from 3 up, and the id itself is passed as the event's slot.
  if (lParam == 0 && id > IDCANCEL && id < kControlCount)
    DispatchControlEvent(id, EV_COMMAND, 0, WM_COMMAND, 0, false, 0, false);
  if (id == IDOK || id == IDCANCEL) {
    // Escape and the close box arrive as IDCANCEL without a click on the button, so the cancel
    // handler is called from here, unless cancelRequested is already set.
    if (id == IDCANCEL && !gDialog.cancelRequested) CallControlHandler(kSlotCancel, EV_CHANGED, 0);
    Close(dialog, id);
    return TRUE;
  }
  // Each slot owns one id in each of three bands: kLabelIdBase + 5, kValueBoxIdBase + 5 and
  // kMainIdBase + 5 all belong to slot 5.
  if (int slot = SlotOfId(id, kLabelIdBase); slot >= 0) return LabelCommand(slot, code);
  if (int slot = SlotOfId(id, kValueBoxIdBase); slot >= 0) return ValueBoxCommand(slot, code);
  if (int slot = SlotOfId(id, kMainIdBase); slot >= 0) return ControlCommand(slot, code);
  return FALSE;
}

// --- tabs -----------------------------------------------------------------

void ResetTabPage(int tab) {
  const std::int32_t page = gParams->controls[tab].value;
  bool updatePreview = false;
  for (int n = 0; n < kControlCount; ++n) {
    ControlRecord& c = gParams->controls[n];
    // Only fully visible controls on the tab's current page are reset; those on other pages keep
    // their values.
    if (!c.inUse || c.visibility != kFullyVisible || c.tabOwner != tab || c.tabPage != page) continue;
    const std::int32_t previous = SetControlValue(n, c.defaultValue);
    // An owner-drawn button's default serves as its colour too, so both are set back.
    if (c.kind == CTL_OWNERBUTTON) SetControlBackColor(n, c.defaultValue);
    if (c.kind == CTL_CHECKBOX || c.kind == CTL_COMBOBOX)
      DispatchControlEvent(n, EV_CHANGED, previous, WM_NOTIFY, NM_CLICK, false, 0, false);
    if (c.action == ACTION_UPDATE_PREVIEW) updatePreview = true;
  }
  DispatchControlEvent(tab, EV_TABRESET, page, WM_NOTIFY, NM_CLICK, false, 0, false);
  // Run once after the loop, however many of the controls ask for it.
  if (updatePreview) RunControlAction(ACTION_UPDATE_PREVIEW);
}

INT_PTR Notify(const NMHDR& header) {
  const int slot = SlotOfId(int(header.idFrom), kMainIdBase);
  ControlRecord* c = slot >= 0 ? UsedSlot(slot) : nullptr;
  if (!c || c->kind != CTL_TAB) return FALSE;
  if (header.code == UINT(TCN_SELCHANGE)) {
    const std::int32_t page = std::int32_t(SendMessageA(MainWindow(*c), TCM_GETCURSEL, 0, 0));
    if (page == -1) return TRUE;
    // Clicking another header sends TCN_SELCHANGE and then NM_CLICK. The flag ties the two
    // together, so a Shift click resets only a page that was already open.
    gDialog.tabChanging = true;
    const std::int32_t previous = SetControlValue(slot, page);
    // The new page is stored just above; attached controls are shown or hidden by it before the
    // product hears of the change.
    ApplyAttachedVisibility(slot);
    return DispatchControlEvent(slot, EV_CHANGED, previous, WM_NOTIFY, TCN_SELCHANGE, false, 0, false);
  }
  if (header.code == UINT(NM_CLICK)) {
    if (ShiftHeld() && !gDialog.tabChanging) ResetTabPage(slot);
    gDialog.tabChanging = false;
  }
  return TRUE;
}

// --- scrolling --------------------------------------------------------------

INT_PTR Scroll(HWND bar, WORD request) {
  const int slot = SlotOfId(GetDlgCtrlID(bar), kMainIdBase);
  ControlRecord* record = slot >= 0 ? UsedSlot(slot) : nullptr;
  if (!record) return FALSE;
  ControlRecord& c = *record;
  // Steps start from the stored value, not from the bar's position, so they need neither mirroring
  // nor scaling.
  const std::int32_t previous = c.value;
  std::int32_t value = previous;
  bool thumb = false;
  switch (request) {
    case SB_LINEUP:
      value = previous - c.lineSize;
      break;
    case SB_LINEDOWN:
      value = previous + c.lineSize;
      break;
    case SB_PAGEUP:
      value = previous - c.pageSize;
      break;
    case SB_PAGEDOWN:
      value = previous + c.pageSize;
      break;
    case SB_TOP:
      value = c.rangeMin;
      break;
    case SB_BOTTOM:
      value = c.rangeMax;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      thumb = true;
      if (TraitsOf(c.kind).bar == BarMessages::Trackbar) {
        value = std::int32_t(SendMessageA(bar, TBM_GETPOS, 0, 0));
      } else {
        // The message carries only 16 bits of the thumb position; the scroll info gives all 32.
        SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(bar, SB_CTL, &info);
        value = info.nTrackPos;
      }
      // Mirrored back before ScaledBackThumbValue below, which takes a position already in the
      // control's own direction.
      if (IsSliderKind(c.kind)) value = MirroredPosition(value, c.rangeMin, c.rangeMax);
      break;
    }
    default:
      return FALSE;
  }
  if (value != previous) {
    if (thumb) value = ScaledBackThumbValue(value, c.rangeMin, c.rangeMax, c.thumbSize);
    SetControlValue(slot, value);
    DispatchControlEvent(slot, EV_EDITED, previous, WM_HSCROLL, request, false, 0, false);
  }
  // While the thumb moves, Shift reverses the property. Without the property the action waits for
  // the release unless Shift is held; with it the action runs along unless Shift is held. The
  // value and its event have gone out already in each case.
  if (request == SB_THUMBTRACK && ShiftHeld() == ((c.properties & PROP_ACTION_WHILE_TRACKING) != 0)) return TRUE;
  StartActionTimer(slot, TIMER_ACTION_FAST, kScrollDelay);
  return TRUE;
}

INT_PTR Wheel(WPARAM wParam) {
  const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  HWND focus = GetFocus();
  for (int slot = 0; slot < kControlCount; ++slot) {
    ControlRecord& c = gParams->controls[slot];
    // The wheel turns the control that has the focus, wherever the cursor is.
    if (!c.inUse || c.visibility != kFullyVisible || !TraitsOf(c.kind).turnsWithWheel || !focus ||
        MainWindow(c) != focus)
      continue;
    const std::int32_t previous = c.value;
    // Only the sign of the turn counts: a delta of 240 moves one page, just as 120 does. Turning
    // away from the user lowers the value.
    SetControlValue(slot, delta < 0 ? previous + c.pageSize : previous - c.pageSize);
    DispatchControlEvent(slot, EV_EDITED, previous, WM_MOUSEWHEEL, 0, false, 0, false);
    // Shift shortens the wait before the action from 500 to 20 milliseconds.
    if (ShiftHeld())
      StartActionTimer(slot, TIMER_ACTION_FAST, kScrollDelay);
    else
      StartActionTimer(slot, TIMER_ACTION_SLOW, kWheelDelay);
  }
  return FALSE;
}

// --- timers and size --------------------------------------------------------

void Timer(HWND dialog, UINT_PTR timer) {
  if (timer == TIMER_PREVIEW) {
    // Windows timers repeat, so this one is stopped at its first tick to make it run once.
    KillTimer(dialog, timer);
    if (gFrame->result == noErr && !gDialog.dragging) UpdatePreview();
  } else if (timer == TIMER_HOVER) {
    ScanHover(dialog);
  } else if (timer >= TIMER_USER_FIRST && timer <= TIMER_USER_LAST) {
    // User timers are numbered from 0: timer 5 reaches the product as 5 - 3 = 2, in the place
    // where other events carry a slot.
    DispatchControlEvent(int(timer - TIMER_USER_FIRST), EV_TIMER, 0, WM_TIMER, 0, false, 0, false);
  } else if (timer == TIMER_ACTION_SLOW || timer == TIMER_ACTION_FAST) {
    // Stopped before the action runs, so a slow action is not started again by the next tick.
    KillTimer(dialog, timer);
    RunRememberedAction();
  }
}

void RefreshAfterSize() {
  // The preview's rectangle has to follow the new size before a picture is requested for it.
  RefreshProxyRect();
  RequestPreview();
  DispatchControlEvent(0, EV_SIZEDONE, 0, kSizeDoneMessage, 0, false, 0, false);
  RedrawDialog();
  UpdatePreview();
}

INT_PTR Size(WPARAM type, LPARAM lParam) {
  if (!gDialog.painted) return FALSE;
  const std::int32_t width = PixelsToDialogX(LOWORD(lParam));
  const std::int32_t height = PixelsToDialogY(HIWORD(lParam));
  if (!gParams->dialog.anchoringOff) ApplyAnchorLayout(width, height);
  gDialog.sizeChanged = true;
  DispatchControlEvent(int(type), EV_SIZE, std::int32_t(type), WM_SIZE, 0, false, 0, false);
  // Maximizing and restoring end without WM_EXITSIZEMOVE, so the refresh is made here. A drag of
  // the border returns below, and its refresh waits until the button is released.
  if (type == SIZE_MAXIMIZED) {
    gDialog.maximized = true;
  } else if (gDialog.maximized) {
    gDialog.maximized = false;
  } else {
    return FALSE;
  }
  RefreshAfterSize();
  return TRUE;
}

void MinMaxInfo(MINMAXINFO& info) {
  // Both coordinates must be positive for a limit to count; otherwise the system's own stays.
  if (gDialog.minTrack.x > 0 && gDialog.minTrack.y > 0) info.ptMinTrackSize = gDialog.minTrack;
  if (gDialog.maxTrack.x > 0 && gDialog.maxTrack.y > 0) info.ptMaxTrackSize = gDialog.maxTrack;
}

void Destroy(HWND dialog) {
  for (UINT_PTR timer :
       {UINT_PTR(TIMER_PREVIEW), UINT_PTR(TIMER_HOVER), UINT_PTR(TIMER_ACTION_SLOW), UINT_PTR(TIMER_ACTION_FAST)})
    KillTimer(dialog, timer);
  // Killing a timer that is not running does no harm, so none is checked first.
  for (UINT_PTR timer = TIMER_USER_FIRST; timer <= TIMER_USER_LAST; ++timer) KillTimer(dialog, timer);
  ReleasePaintingResources();
  ReleasePreviewBuffer();
  gDialog.tooltip = nullptr;
  // Close has normally cleared this already; the test covers a window destroyed without it and
  // spares the handle of another dialog.
  if (gDialogWindow == dialog) gDialogWindow = nullptr;
}

INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      // FALSE keeps the system from setting the focus itself, so it stays where the setup left it.
      return FALSE;
    case WM_COMMAND:
      return Command(dialog, wParam, lParam);
    case WM_NOTIFY:
      return Notify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_HSCROLL:
    case WM_VSCROLL:
      return Scroll(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
    case WM_MOUSEWHEEL:
      return Wheel(wParam);
    case WM_TIMER:
      Timer(dialog, wParam);
      return TRUE;
    case WM_SIZE:
      return Size(wParam, lParam);
    case WM_EXITSIZEMOVE:
      // WM_EXITSIZEMOVE ends a plain move too; the flag limits the refresh to real changes of
      // size.
      if (gDialog.sizeChanged) {
        gDialog.sizeChanged = false;
        RefreshAfterSize();
      }
      return TRUE;
    case WM_GETMINMAXINFO:
      MinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return TRUE;
    case WM_PAINT:
      gDialog.painted = true;
      PaintPreview(dialog, gDialog.dragging);
      return TRUE;
    case WM_ERASEBKGND:
      // A dialog procedure returns only whether it handled the message; the message's own result
      // has to go through DWLP_MSGRESULT.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, EraseDialogBackground(dialog, reinterpret_cast<HDC>(wParam)));
      return TRUE;
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // The colour messages are an exception: the brush is returned directly, and 0 leaves the
      // control to the default colours.
      return reinterpret_cast<INT_PTR>(ControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
    case WM_DRAWITEM:
      return DrawControlItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return MouseButton(dialog, message, lParam);
    case WM_MOUSEMOVE:
      return MouseMove(dialog, lParam);
    case WM_CONTEXTMENU:
      return ContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCHITTEST:
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, HitTest(dialog, lParam));
      return TRUE;
    case WM_DESTROY:
      Destroy(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK FilterDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunDialogHandler(HandleMessage, dialog, message, wParam, lParam);
}

}  // namespace

INT_PTR RunParameterDialog(HWND owner) {
  // The dialog lays itself out from its DPI, whatever context the host
  // calls the module in.
  const ThreadDpiContext ownScale(ThreadDpiContext::kPerMonitorV2, ThreadDpiContext::kSystemAware);
  // Returns only after the dialog has ended, so the DPI context above holds for the whole of its
  // life.
  return DialogBoxParamA(gModule, "FILTERPARAM", owner, FilterDialogProc, reinterpret_cast<LPARAM>(gFrame));
}
