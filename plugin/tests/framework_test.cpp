// The dialog framework of the module driven by a product of the test's own:
// every control kind made, shown and read back, tab pages and their reset,
// themes per control, and the dialog's background painting checked in the
// pixels on the screen. The framework's code is the module's; the dialog
// template and pictures come from the module itself.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CallFrame.h"
#include "ControlTable.h"
#include "DialogLayout.h"
#include "DialogPump.h"
#include "WindowFacts.h"
#include "DialogWindow.h"
#include "FilterContext.h"
#include "Module.h"
#include "ParameterDialog.h"
#include "PreviewPass.h"
#include "ProductEvents.h"
#include "ProxyRules.h"
#include "ScriptTables.h"
#include "Theming.h"
#include "TwoLevelBlock.h"
#include "ControlTypes.h"

// Opens the module's modal parameter dialog over a fresh filter record in each test and checks it
// from inside its own message loop. The fixture links record, frame and parameter block; Open then
// starts a timer and enters the dialog, whose set-up event runs gSetup to make the controls. Once
// the dialog is visible the timer runs the test's script, which drives it by calls and messages
// and ends by posting the message that closes it. Control events and host requests pile up in
// global vectors, so tests clear these before the step they measure.
CallFrame* gFrame;

namespace {

// One control event as the product saw it. For EV_PREVIEW_DRAG, previous tells the phase: 0 when
// the drag starts, 1 when it ends after a movement.
struct Event {
  std::int32_t slot, event, previous;
};

// Builds the controls when the set-up event arrives. A test that leaves it empty gets the dialog
// as the template makes it.
std::function<void()> gSetup;
std::vector<Event> gEvents;

// Copies of the rectangles and the rate, because the next request overwrites them in the shared
// record. The rate is 16.16 fixed point, so a zoom divisor of 5 reads 5 << 16.
struct Request {
  Rect in, out;
  Fixed rate;
};
std::vector<Request> gRequests;
// The record keeps raw pointers into these after RecordingAdvance returns, so they live at
// namespace scope. The next request refills them, which ends the use of the earlier pointers.
std::vector<std::uint8_t> gIn, gOut;

// A host's advanceState that records the request and lends buffers of
// the requested size.
OSErr PI_CDECL RecordingAdvance() {
  FilterRecord& s = *gStuff;
  gRequests.push_back({s.inRect, s.outRect, s.inputRate});
  // Plane numbers are inclusive: planes 0 to 2 give 3.
  const int planes = s.inHiPlane - s.inLoPlane + 1;
  const int w = s.inRect.right - s.inRect.left, h = s.inRect.bottom - s.inRect.top;
  // Both buffers are sized by the input rectangle, so a request with an empty output rectangle
  // still gets an output buffer. Rows are packed without padding, which is why one row size, w *
  // planes, serves both.
  gIn.assign(std::size_t(w) * h * planes, 90);
  gOut.assign(gIn.size(), 0);
  s.inData = gIn.data();
  s.outData = gOut.data();
  s.inRowBytes = s.outRowBytes = w * planes;
  return noErr;
}

}  // namespace

// The test's product: it builds the dialog at set-up and records every
// control event, leaving them all to the controls' actions.
std::int32_t DispatchProductEvent(int event) {
  if (event == OnSetupEvent && gSetup) gSetup();
  if (event == OnControlEvent) {
    // The event's details come through gContext and not as arguments, so they are copied here
    // before a later event can replace them.
    const ControlEventRecord& e = gContext.controlEvent;
    gEvents.push_back({e.slot, e.event, e.previousValue});
  }
  return 0;
}

namespace {

// Gives each test its own record, frame, owner window and cleared globals. Tests call Open with a
// script and, where they need controls, set gSetup before that.
class Framework : public ::testing::Test {
 protected:
  void SetUp() override {
    gModule = LoadLibraryA("qv-rivelstrandfree.8bf");
    ASSERT_NE(gModule, nullptr);
    owner_ = CreateWindowA("STATIC", "Framework host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 400, 300, nullptr,
                           nullptr, nullptr, nullptr);
    record_.parameters = NewTwoLevelBlock(sizeof(ParameterBlock));
    // The chain from gFrame to the record and its parameter block is complete before gParams is
    // first used two lines below; keep this order.
    frame_.stuff = &record_;
    gFrame = &frame_;
    InitParameterBlock(*gParams, std::int32_t(GetSysColor(COLOR_BTNFACE)));
    // Wipes what an earlier test left in the context. The two fields set next must therefore come
    // after it.
    std::memset(&gContext, 0, sizeof gContext);
    gContext.dialogShown = true;
    gContext.scaleFactor = 1;
    ClearScriptTables();  // as every start does
    gRequests.clear();
    gEvents.clear();
  }
  void TearDown() override {
    DestroyWindow(owner_);
    FreeLibrary(gModule);
    gModule = nullptr;
    // Lambdas put here by one test would otherwise build their controls in the next test's dialog.
    gSetup = nullptr;
  }

  // Opens the dialog, runs the script on it once it is up, and returns the
  // dialog's result.
  INT_PTR Open(const std::function<void(HWND)>& script) {
    // Only the address is kept. That holds because RunParameterDialog returns after the dialog has
    // closed, and a temporary passed by the caller lives until Open returns.
    script_ = &script;
    // A timer without a window: its WM_TIMER messages are dispatched to Start by the dialog's own
    // modal loop, which is how code gets to run while RunParameterDialog blocks.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, Start);
    const INT_PTR result = RunParameterDialog(owner_);
    // Covers a dialog that closed before the script could start; otherwise Start has already
    // stopped the timer.
    KillTimer(nullptr, timer);
    return result;
  }

  // The modal loop shows the dialog once it is idle; the script waits for that.
  static void CALLBACK Start(HWND, UINT, UINT_PTR timer, DWORD) {
    // Returning early leaves the timer running, so the check repeats about every 50 ms until the
    // dialog is visible.
    if (!gDialogWindow || !script_ || !IsWindowVisible(gDialogWindow)) return;
    // The timer is stopped and script_ cleared before the script runs, because scripts pump
    // messages themselves and another tick would start the same script a second time inside the
    // first.
    KillTimer(nullptr, timer);
    const auto* script = script_;
    script_ = nullptr;
    (*script)(gDialogWindow);
  }

  // A 900 x 600 RGB image behind a host that records its requests.
  void UseRecordingHost() {
    record_.advanceState = RecordingAdvance;
    // Rectangles are ordered top, left, bottom, right, and sizes go height first: 600 high, 900
    // wide.
    record_.filterRect = {0, 0, 600, 900};
    record_.imageSize = {600, 900};
    record_.planes = 3;
    record_.imageMode = plugInModeRGBColor;
  }

  FilterRecord record_{};
  CallFrame frame_{};
  HWND owner_ = nullptr;
  // Static because a timer callback receives no pointer to the fixture.
  static inline const std::function<void(HWND)>* script_ = nullptr;
};

// One control to make and what its window must look like. Place and size are in dialog units;
// style is what CreateControl is given, addedStyle the bits that must be found on the window
// afterwards.
struct KindCase {
  int slot;
  std::int32_t kind;
  const char* text;
  int x, y, w, h;
  DWORD style;
  const char* className;
  DWORD addedStyle;
};

// A control's window has the id 2000 + slot; a slider's value box is at 5000 + slot and a label at
// 6000 + slot. Line breaks in the text separate items, so "a\nb\nc" fills a list with three.
const KindCase kKinds[] = {
    {10, CTL_SLIDER, "Level", 60, 10, 90, 8, 0, "ScrollBar", WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {11, CTL_SCROLLBAR, "", 60, 25, 90, 8, 0, "ScrollBar", WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {12, CTL_TRACKBAR, "", 60, 40, 90, 10, 0, "msctls_trackbar32",
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS},
    {13, CTL_PUSHBUTTON, "Push", 60, 55, 34, 14, BS_PUSHBUTTON, "Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {14, CTL_CHECKBOX, "Check", 60, 75, 90, 8, BS_AUTOCHECKBOX, "Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {15, CTL_RADIOBUTTON, "Radio", 60, 85, 90, 8, BS_AUTORADIOBUTTON, "Button", WS_CHILD | WS_VISIBLE},
    {16, CTL_GROUPBOX, "Group", 160, 10, 100, 32, BS_GROUPBOX, "Button", WS_CHILD | WS_VISIBLE},
    {17, CTL_OWNERBUTTON, "", 160, 45, 90, 8, BS_OWNERDRAW, "Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {18, CTL_LISTBOX, "a\nb\nc", 160, 55, 90, 32, 0, "ListBox", WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY},
    {19, CTL_COMBOBOX, "x\ny", 160, 90, 90, 40, CBS_DROPDOWNLIST, "ComboBox", WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {20, CTL_TRACKBAR_SLIDER, "Track", 60, 100, 90, 10, 0, "msctls_trackbar32",
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS},
    {21, CTL_EDIT, "hello", 270, 10, 90, 10, 0, "Edit", WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {22, CTL_TEXT, "Text", 270, 25, 90, 8, 0, "Static", WS_CHILD | WS_VISIBLE},
    {23, CTL_FRAME, "", 270, 40, 32, 32, SS_ETCHEDFRAME, "Static", WS_CHILD | WS_VISIBLE},
    {24, CTL_RECT, "", 310, 40, 32, 32, SS_BLACKRECT, "Static", WS_CHILD | WS_VISIBLE},
    {25, CTL_MASKED_BITMAP, "", 350, 40, 32, 32, 0, "Static", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW},
    {26, CTL_BITMAP, "", 270, 80, 60, 10, SS_BITMAP, "Static", WS_CHILD | WS_VISIBLE},
    {27, CTL_ICON, "", 340, 80, 32, 32, SS_ICON, "Static", WS_CHILD | WS_VISIBLE},
    {28, CTL_METAFILE, "", 380, 80, 32, 32, SS_ENHMETAFILE, "Static", WS_CHILD | WS_VISIBLE},
    {29, CTL_TAB, "One\nTwo\nThree", 270, 120, 120, 50, 0, "SysTabControl32", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS},
    {30, CTL_LISTBAR, "p\nq", 60, 120, 90, 10, 0, "ListBox",
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY | LBS_MULTICOLUMN},
    {31, CTL_STANDARD_TRACKBAR, "", 160, 135, 90, 8, 0, "msctls_trackbar32", WS_CHILD | WS_VISIBLE | WS_TABSTOP},
};

void CreateAllKinds() {
  for (const KindCase& k : kKinds) CreateControl(k.slot, k.kind, k.text, k.x, k.y, k.w, k.h, k.style, 0, 0, 3);
  CreateControl(32, 4, "", -1, -1, -1, -1, 0, 0, 0, 3);  // a kind with no window
}

// Runs through kKinds with the dialog open and compares class, style bits and place of each
// window, then looks at the companion windows and items that some kinds bring along.
TEST_F(Framework, EveryKindIsMadeOfItsWindowsInPlace) {
  gSetup = CreateAllKinds;
  bool ran = false;
  const INT_PTR result = Open([&](HWND dialog) {
    ASSERT_TRUE(RunDialogUntilIdle(dialog));
    for (const KindCase& k : kKinds) {
      SCOPED_TRACE(k.slot);
      HWND w = GetDlgItem(dialog, 2000 + k.slot);
      ASSERT_NE(w, nullptr);
      // Compared without regard to case, as Windows treats class names.
      EXPECT_EQ(lstrcmpiA(ClassOf(w).c_str(), k.className), 0) << ClassOf(w);
      // Masked, so further style bits on the window do not fail the check.
      EXPECT_EQ(DWORD(GetWindowLongPtrA(w, GWL_STYLE)) & k.addedStyle, k.addedStyle);
      // MapDialogRect turns dialog units into pixels with the dialog's font. Slot 13, for
      // instance, goes in as 60, 55, 94, 69: left, top, right, bottom.
      RECT want{k.x, k.y, k.x + k.w, k.y + k.h};
      MapDialogRect(dialog, &want);
      const RECT got = PlaceIn(dialog, w);
      EXPECT_EQ(got.left, want.left);
      EXPECT_EQ(got.top, want.top);
      // Lists keep whole lines; pictures take their picture's size.
      const bool ownHeight = k.kind == CTL_COMBOBOX || k.kind == CTL_LISTBOX || k.kind == CTL_LISTBAR;
      const bool picture = k.kind == CTL_BITMAP || k.kind == CTL_ICON || k.kind == CTL_METAFILE;
      if (!picture) {
        EXPECT_EQ(got.right, want.right);
      }
      if (!picture && !ownHeight) {
        EXPECT_EQ(got.bottom, want.bottom);
      }
      EXPECT_TRUE(IsWindowVisible(w));
    }
    EXPECT_EQ(GetWindowLongPtrA(GetDlgItem(dialog, 2010), GWL_STYLE) & WS_BORDER, 0);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, 6010)), "Level");  // slider label
    EXPECT_EQ(TextOf(GetDlgItem(dialog, 5010)), "0");      // slider value box
    EXPECT_NE(GetDlgItem(dialog, 6030), nullptr);          // list bar label
    EXPECT_EQ(GetDlgItem(dialog, 2032), nullptr);
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 2018), LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 2019), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 2029), TCM_GETITEMCOUNT, 0, 0), 3);
    char item[32] = "";
    // Item numbers start at 0, so 2 is the third tab.
    EXPECT_EQ(GetItemText(29, 2, item, sizeof item), 1);
    EXPECT_STREQ(item, "Three");
    EXPECT_EQ(GetItemText(18, 1, item, sizeof item), 1);
    EXPECT_STREQ(item, "b");
    ran = true;
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(ran);
}

// A value to set and what must remain of it. With query 0 only the stored value is checked, not
// the window.
struct ValueCase {
  int slot;
  std::int32_t value, stored;
  UINT query;  // message that reads the window's value back, 0 for none
  LRESULT shown;
};

TEST_F(Framework, ValuesReachTheWindowsAndComeBackClamped) {
  gSetup = CreateAllKinds;
  // The odd rows show the limits: a slider cuts 300 to 255, a check box cuts 6 to 2, a combo box
  // with two items turns 9 into -1, and a push button keeps 5 as it is. Order counts, because the
  // checks after the loop expect the last value given to slots 10 and 20.
  const ValueCase cases[] = {
      {10, 300, 255, 0, 0},
      {10, 40, 40, 0, 0},
      {12, 77, 77, TBM_GETPOS, 77},
      {14, 1, 1, BM_GETCHECK, 1},
      {14, 6, 2, 0, 0},
      {18, 2, 2, LB_GETCURSEL, 2},
      {19, 1, 1, CB_GETCURSEL, 1},
      {19, 9, -1, 0, 0},
      {20, 30, 30, TBM_GETPOS, 30},
      {29, 2, 2, TCM_GETCURSEL, 2},
      {30, 1, 1, LB_GETCURSEL, 1},
      {13, 5, 5, 0, 0},
  };
  Open([&](HWND dialog) {
    ASSERT_TRUE(RunDialogUntilIdle(dialog));
    for (const ValueCase& c : cases) {
      SCOPED_TRACE(c.slot);
      SetControlValue(c.slot, c.value);
      EXPECT_EQ(gParams->controls[c.slot].value, c.stored);
      EXPECT_EQ(GetControlValue(c.slot), c.stored);
      if (c.query) {
        EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 2000 + c.slot), c.query, 0, 0), c.shown);
      }
    }
    // Slot 10 was set to 300 and then to 40; scroll bar and value box must both show the later
    // value.
    EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, 2010), SB_CTL), 40);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, 5010)), "40");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, 5020)), "30");
    // inverted range with a proportional thumb
    SetControlRange(11, 100, 0);
    SetControlThumbSize(11, 10);
    SetControlValue(11, 30);
    // The integer division gives 89 * 30 / 100 = 26, so the thumb stands at 100 - 26 = 74: in an
    // inverted range a larger value moves it towards 0.
    EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, 2011), SB_CTL), 100 + 0 - (89 * 30 / 100));
    EXPECT_LT(gParams->controls[11].lineSize, 0);
    EXPECT_LT(gParams->controls[11].pageSize, 0);
    // divisors in the value box
    SetControlRange(10, 0, 5000);
    // Needs the wider range set just before; the slider's former limit of 255 would have cut 1234.
    SetControlValue(10, 1234);
    const struct {
      std::int32_t divisor;
      const char* text;
    } divisors[] = {{100, "12.34"}, {1000, "1.234"}, {1, "1234"}};
    // The divisor changes only the text: 1234 with divisor 100 shows as 12.34, one decimal place
    // for each power of ten.
    for (const auto& d : divisors) {
      EXPECT_EQ(SetControlDivisor(10, d.divisor), 1);
      EXPECT_EQ(TextOf(GetDlgItem(dialog, 5010)), d.text);
    }
    // Two kinds of refusal: 0 for a divisor of 1001 or a control that is a push button, -1 for
    // slot 99, which no control occupies.
    EXPECT_EQ(SetControlDivisor(10, 1001), 0);
    EXPECT_EQ(SetControlDivisor(13, 10), 0);
    EXPECT_EQ(SetControlDivisor(99, 10), -1);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
}

TEST_F(Framework, TabPagesShowTheirControlsAndShiftClickResetsThePage) {
  gSetup = [] {
    CreateAllKinds();
    // Control 22 goes on page 2 of tab control 29, and 14 and 21 on page 1. The tab opens on page
    // 0, so control 22 has an effective visibility of 0 although it was created with 3.
    EXPECT_EQ(AttachControl(22, 29, 2), 1);
    EXPECT_EQ(AttachControl(14, 29, 1), 1);
    EXPECT_EQ(AttachControl(21, 29, 1), 1);
    EXPECT_EQ(GetEffectiveVisibility(22), 0);
    // Different defaults, 0 and 7, so that the reset further down can be told from one that merely
    // clears values.
    SetControlDefault(14, 0);
    SetControlDefault(21, 7);
  };
  Open([&](HWND dialog) {
    ASSERT_TRUE(RunDialogUntilIdle(dialog));
    HWND text = GetDlgItem(dialog, 2022);
    EXPECT_FALSE(IsWindowVisible(text));
    HWND tab = GetDlgItem(dialog, 2029);
    // TCM_SETCURSEL sends the parent no notification, so the selection change and the click that a
    // user would cause are sent by hand.
    SendMessageA(tab, TCM_SETCURSEL, 2, 0);
    NMHDR change{tab, 2029, UINT(TCN_SELCHANGE)};
    SendMessageA(dialog, WM_NOTIFY, 2029, reinterpret_cast<LPARAM>(&change));
    NMHDR click{tab, 2029, UINT(NM_CLICK)};
    SendMessageA(dialog, WM_NOTIFY, 2029, reinterpret_cast<LPARAM>(&click));
    EXPECT_TRUE(IsWindowVisible(text));
    // Effective visibility as these checks show it: 0 hidden, 1 shown but disabled, 3 shown and
    // enabled.
    EXPECT_EQ(GetEffectiveVisibility(22), 3);
    SetControlVisibility(22, 1);  // shown but disabled
    EXPECT_EQ(GetEffectiveVisibility(22), 1);
    EXPECT_FALSE(IsWindowEnabled(text));

    // page 1, with values away from the defaults
    SendMessageA(tab, TCM_SETCURSEL, 1, 0);
    SendMessageA(dialog, WM_NOTIFY, 2029, reinterpret_cast<LPARAM>(&change));
    SendMessageA(dialog, WM_NOTIFY, 2029, reinterpret_cast<LPARAM>(&click));
    EXPECT_FALSE(IsWindowVisible(text));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 2014)));
    SetControlValue(14, 1);
    SetControlValue(21, 3);
    // Drops the events of the page changes and value settings, so the last event recorded below
    // belongs to the reset.
    gEvents.clear();
    BYTE keys[256];
    GetKeyboardState(keys);
    // The high bit marks a key as down in the thread's key table. SendMessage handles the click
    // before it returns, so Shift can be released right after it and does not affect later
    // messages.
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(dialog, WM_NOTIFY, 2029, reinterpret_cast<LPARAM>(&click));
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(gParams->controls[14].value, 0);
    EXPECT_EQ(gParams->controls[21].value, 7);
    // The reset must reach the window as well as the stored value.
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 2014), BM_GETCHECK, 0, 0), 0);
    // back() on an empty vector is undefined, hence an assertion that stops here.
    ASSERT_FALSE(gEvents.empty());
    EXPECT_EQ(gEvents.back().slot, 29);
    EXPECT_EQ(gEvents.back().event, EV_TABRESET);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
}

// Both ways out end with IDCANCEL and one EV_CHANGED. With Esc the event names slot 254 although
// its button was not pressed; with a click it is the button's own event, and closing must not add
// a second.
TEST_F(Framework, EscTellsTheProductAboutCancelButTheCancelButtonDoesNot) {
  gSetup = [] { CreateControl(254, CTL_PUSHBUTTON, "Cancel", -1, -1, -1, -1, 0, 0, 0, 3); };
  EXPECT_EQ(Open([](HWND dialog) { PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 1); }), IDCANCEL);
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0].slot, 254);
  EXPECT_EQ(gEvents[0].event, EV_CHANGED);

  gEvents.clear();
  // The second opening reuses the test's parameter block, so firstRun is set by hand before it.
  gParams->dialog.firstRun = 1;
  EXPECT_EQ(Open([](HWND dialog) {
              HWND button = GetDlgItem(dialog, 2254);
              // The message a real click sends: id and notification code in one parameter, the
              // button's handle in the other.
              PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(2254, BN_CLICKED), reinterpret_cast<LPARAM>(button));
            }),
            IDCANCEL);
  ASSERT_EQ(gEvents.size(), 1u);  // the click only; the action closes the dialog
  EXPECT_EQ(gEvents[0].event, EV_CHANGED);
}

TEST_F(Framework, ThemesSwitchPerControl) {
  gSetup = CreateAllKinds;
  Open([&](HWND dialog) {
    ASSERT_TRUE(RunDialogUntilIdle(dialog));
    HWND button = GetDlgItem(dialog, 2013);
    // What the system answers for the themed and the unthemed strings.
    const std::int32_t themed = SetWindowThemeOptional(button, nullptr, nullptr);
    const std::int32_t unthemed = SetWindowThemeOptional(button, L"", L"");
    const struct { std::int32_t state, answer; } cases[] = {{1, themed}, {0, unthemed}, {-1, unthemed}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.state);
      EXPECT_EQ(SetControlTheme(13, c.state), c.answer);
      EXPECT_EQ(gParams->controls[13].themeState, c.state);
    }
    EXPECT_EQ(SetControlTheme(99, 1), -1);  // not in use
    SetDialogTheme(1);
    EXPECT_EQ(gParams->dialog.themeMode, 1);
    SetDialogTheme(0);
    EXPECT_EQ(gParams->dialog.themeMode, 0);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
}

// Reads the screen itself rather than the window's own device context, so the dialog must be
// painted and uncovered at that point. Takes client coordinates.
COLORREF ScreenPixel(HWND dialog, int x, int y) {
  POINT p{x, y};
  ClientToScreen(dialog, &p);
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, p.x, p.y);
  ReleaseDC(nullptr, screen);
  return c;
}

// The end colour is chosen so that each of the 64 bands adds exactly 1, 2 and 3 to red, green and
// blue: band 20 must be RGB(20, 40, 60).
TEST_F(Framework, GradientBackgroundHasSixtyFourBands) {
  Open([&](HWND dialog) {
    SetForegroundWindow(dialog);
    SetBackgroundColors(RGB(0, 0, 0), RGB(63, 126, 189), 0);
    RECT client;
    GetClientRect(dialog, &client);
    const int x = client.right - 4;
    // The middle of band k, away from its rounded edges. In a client area 640 high, band 20 runs
    // from 200 to 210 and is read at 205.
    const auto bandY = [&](int k) { return (k * client.bottom / 64 + (k + 1) * client.bottom / 64) / 2; };
    // The screen shows the bands once the dialog has painted them.
    RunDialogUntil(
        dialog, [&] { return ScreenPixel(dialog, x, bandY(63)) == RGB(63, 126, 189); }, 5000);
    for (int k : {0, 1, 20, 40, 63}) EXPECT_EQ(ScreenPixel(dialog, x, bandY(k)), RGB(k, 2 * k, 3 * k)) << "band " << k;
    // across
    SetBackgroundColors(RGB(0, 0, 0), RGB(63, 126, 189), 1);
    // The same for columns: in a client area 640 wide, band 10 is read at x = 105. The point lies
    // near the bottom, where the vertical gradient was close to its end colour, so the wait below
    // cannot be satisfied by the old painting.
    const int column = (10 * client.right / 64 + 11 * client.right / 64) / 2;
    RunDialogUntil(
        dialog, [&] { return ScreenPixel(dialog, column, client.bottom - 3) == RGB(10, 20, 30); }, 5000);
    EXPECT_EQ(ScreenPixel(dialog, column, client.bottom - 3), RGB(10, 20, 30));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
}

// A 2 x 2 bitmap file: red, green on top; blue, white below.
std::string WriteQuadrantBitmap() {
  char dir[MAX_PATH];
  // The path comes back with a trailing backslash, so the name is appended directly.
  GetTempPathA(sizeof dir, dir);
  const std::string path = std::string(dir) + "qv-quadrants.bmp";
  // A positive height stores the bottom row first, and rows are padded to a multiple of 4 bytes:
  // two pixels take 6, plus 2 of padding.
  const std::uint8_t rows[2][8] = {{255, 0, 0, 255, 255, 255, 0, 0},  // bottom row: blue, white (BGR) + pad
                                   {0, 0, 255, 0, 255, 0, 0, 0}};     // top row: red, green
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = 2;
  info.biHeight = 2;
  info.biPlanes = 1;
  info.biBitCount = 24;
  file.bfType = 0x4D42;
  // The pixels follow the two headers: 14 + 40 = 54 bytes in, 70 bytes in the whole file.
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + sizeof rows;
  // Binary mode keeps bytes from being changed as line ends. The stream closes when the function
  // returns, so the file is complete by the time the caller loads it.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(reinterpret_cast<const char*>(rows), sizeof rows);
  return path;
}

TEST_F(Framework, StretchedBackgroundBitmapFillsTheClient) {
  const std::string path = WriteQuadrantBitmap();
  Open([&](HWND dialog) {
    SetForegroundWindow(dialog);
    // Removed so that it does not lie over the picture; its window has the id 497 and must be gone
    // as well.
    DestroyControl(247);  // the template's preview frame
    EXPECT_EQ(GetDlgItem(dialog, 497), nullptr);
    SetBackgroundImage(path.c_str());
    // COLORONCOLOR repeats pixels when enlarging and does not blend them, so the four quadrants
    // keep their pure colours up to the corners tested.
    SetBackgroundMode(2, COLORONCOLOR);
    RECT client;
    GetClientRect(dialog, &client);
    const int right = client.right - 6, bottom = client.bottom - 6;
    // The screen shows the picture once the dialog has painted it.
    RunDialogUntil(
        dialog, [&] { return ScreenPixel(dialog, right, bottom) == RGB(255, 255, 255); }, 5000);
    EXPECT_EQ(ScreenPixel(dialog, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(ScreenPixel(dialog, right, 5), RGB(0, 255, 0));
    EXPECT_EQ(ScreenPixel(dialog, 5, bottom), RGB(0, 0, 255));
    EXPECT_EQ(ScreenPixel(dialog, right, bottom), RGB(255, 255, 255));
    EXPECT_EQ(gParams->dialog.imageSet, 1);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  DeleteFileA(path.c_str());
}

TEST_F(Framework, ZoomRequestsAskTheHostForTheScaledPicture) {
  UseRecordingHost();
  Open([&](HWND dialog) {
    // The opening's request fits the whole picture into the preview area.
    ASSERT_FALSE(gRequests.empty());
    RECT area;
    GetClientRect(GetDlgItem(dialog, 101), &area);
    // Height comes before width in both pairs, the picture's and the area's.
    const std::int32_t fit = FitDivisor(600, 900, area.bottom, area.right);
    EXPECT_EQ(gRequests[0].rate, fit << 16);
    EXPECT_EQ(PreviewZoom(), fit);
    // Requested divisors and the ones that take effect: 13 becomes 14, 0 is raised to 1, 40 is cut
    // to 16, and 5 stays. The row with 5 must be last, since the check after the loop repeats that
    // zoom.
    const struct { std::int32_t requested, used; } zooms[] = {{13, 14}, {0, 1}, {40, 16}, {5, 5}};
    for (const auto& z : zooms) {
      SCOPED_TRACE(z.requested);
      RequestPreviewZoom(z.requested, 1);
      EXPECT_EQ(PreviewZoom(), z.used);
      EXPECT_EQ(gRequests.back().rate, z.used << 16);
      // the scaled picture, cropped to the area around its centre
      const ProxyRect r = CroppedScaledRect({0, 0, 600, 900}, z.used, area.bottom, area.right);
      EXPECT_EQ(gRequests.back().in.left, r.left);
      EXPECT_EQ(gRequests.back().in.bottom, r.bottom);
    }
    const std::size_t requests = gRequests.size();
    RequestPreviewZoom(5, 1);  // no change, no request
    EXPECT_EQ(gRequests.size(), requests);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
}

POINT CentreOnScreen(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(Framework, HoverEntersAndLeavesTrackedControls) {
  gSetup = [] {
    CreateControl(40, CTL_PUSHBUTTON, "A", 20, 20, 40, 14, 0, 0, PROP_ENTER_LEAVE, 3);
    CreateControl(41, CTL_PUSHBUTTON, "B", 70, 20, 40, 14, 0, 0, PROP_ENTER_LEAVE, 3);
    CreateControl(42, CTL_PUSHBUTTON, "C", 120, 20, 40, 14, 0, 0, 0, 3);  // not tracked
  };
  std::vector<std::pair<int, int>> seen;
  // Rebuilds the list from all events so far and returns the running total, which is what the wait
  // in the loop compares.
  const auto hovers = [&] {
    seen.clear();
    for (const Event& e : gEvents)
      if (e.event == EV_MOUSEENTER || e.event == EV_MOUSELEAVE) seen.emplace_back(e.slot, e.event);
    return seen.size();
  };
  Open([&](HWND dialog) {
    SetForegroundWindow(dialog);
    ASSERT_TRUE(RunDialogUntilIdle(dialog));
    // Each move has met its events once the next one would: the enter of a
    // tracked control, else the leave of the one before.
    const struct {
      int slot;
      // Running totals: entering 40 gives 1, moving to 41 adds a leave and an enter for 3, moving
      // to the untracked 42 adds only a leave for 4.
      std::size_t events;
    } moves[] = {{40, 1}, {41, 3}, {42, 4}};
    for (const auto& m : moves) {
      const POINT p = CentreOnScreen(GetDlgItem(dialog, 2000 + m.slot));
      // Moves the real cursor, so the enter and leave events arise from the system's own mouse
      // messages.
      SetCursorPos(p.x, p.y);
      RunDialogUntil(
          dialog, [&] { return hovers() >= m.events; }, 5000);
    }
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  const std::vector<std::pair<int, int>> expected = {
      {40, EV_MOUSEENTER}, {40, EV_MOUSELEAVE}, {41, EV_MOUSEENTER}, {41, EV_MOUSELEAVE}};
  EXPECT_EQ(seen, expected);
}

TEST_F(Framework, CaptionDragModesDecideWhereTheDialogIsHeld) {
  gSetup = [] { CreateControl(40, CTL_PUSHBUTTON, "A", 20, 40, 40, 14, 0, 0, 0, 3); };
  Open([&](HWND dialog) {
    RECT window, button;
    GetWindowRect(dialog, &window);
    GetWindowRect(GetDlgItem(dialog, 2040), &button);
    // WM_NCHITTEST takes screen coordinates, which is what GetWindowRect delivers. The two points
    // below share one x near the right edge and lie on either side of the bottom edge of control
    // 40.
    const LPARAM caption = MAKELPARAM(window.left + 60, window.top + 10);
    const LPARAM aboveButton = MAKELPARAM(window.right - 20, button.bottom - 2);
    const LPARAM belowButton = MAKELPARAM(window.right - 20, button.bottom + 10);
    auto hit = [&](LPARAM at) { return SendMessageA(dialog, WM_NCHITTEST, 0, at); };
    SetCaptionDrag(0);
    EXPECT_EQ(hit(caption), HTCAPTION);
    EXPECT_EQ(hit(belowButton), HTCLIENT);
    SetCaptionDrag(2);
    EXPECT_EQ(hit(caption), HTCLIENT);
    // Here the number is a control's slot: the dialog can be held anywhere down to that control's
    // bottom edge, and below it the answer is the client area again.
    SetCaptionDrag(40);
    EXPECT_EQ(hit(aboveButton), HTCAPTION);
    EXPECT_EQ(hit(belowButton), HTCLIENT);
    SetCaptionDrag(1);
    EXPECT_EQ(hit(belowButton), HTCLIENT);  // no button held
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
}

TEST_F(Framework, DraggingThePreviewPansWithInputOnlyAndOnePassAtTheEnd) {
  UseRecordingHost();
  gSetup = [] { AddControlProperties(kSlotPreviewArea, PROP_PREVIEW_DRAG); };
  Open([&](HWND dialog) {
    RequestPreviewZoom(1, 1);  // the picture is larger than the area
    ASSERT_TRUE(RunDialogUntilIdle(dialog));
    const Rect start = gRequests.back().in;
    // A reference to the live rectangle in the frame, not a copy. Its centre is used as the point
    // to press.
    const Rect& area = gFrame->proxyRect;
    const int x = (area.left + area.right) / 2, y = (area.top + area.bottom) / 2;
    const std::size_t before = gRequests.size();
    gEvents.clear();
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 20, y + 10));
    ASSERT_EQ(gRequests.size(), before + 1);
    // At zoom 1 a pixel of mouse movement is a pixel of picture: dragging 20 to the right brings
    // the part 20 further left into view.
    EXPECT_EQ(gRequests.back().in.left, start.left - 20);
    EXPECT_EQ(gRequests.back().in.top, start.top - 10);
    EXPECT_EQ(gRequests.back().out.bottom, 0) << "input only while dragging";
    SendMessageA(dialog, WM_LBUTTONUP, 0, MAKELPARAM(x + 30, y + 10));
    ASSERT_EQ(gRequests.size(), before + 2);
    // Measured from where the button went down, not from the last move: 30 in total, not 20 + 30.
    EXPECT_EQ(gRequests.back().in.left, start.left - 30);
    EXPECT_EQ(gRequests.back().out.right, gRequests.back().in.right) << "output again for the pass";
    std::vector<std::int32_t> drags;
    for (const Event& e : gEvents)
      if (e.event == EV_PREVIEW_DRAG) drags.push_back(e.previous);
    // One start and one end; the move between them reports nothing under this event.
    EXPECT_EQ(drags, (std::vector<std::int32_t>{0, 1}));
    EXPECT_FALSE(gParams->flags & kFlagPreviewDragging);

    // A click without movement ends the drag without the end event.
    gEvents.clear();
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(dialog, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    drags.clear();
    for (const Event& e : gEvents)
      if (e.event == EV_PREVIEW_DRAG) drags.push_back(e.previous);
    EXPECT_EQ(drags, (std::vector<std::int32_t>{0}));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
}

}  // namespace
