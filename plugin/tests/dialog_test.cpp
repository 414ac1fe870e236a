// The module's parameter dialog as a host shows it: the product's controls
// made by the framework, driven by real input messages inside the dialog's
// modal loop, and what the run keeps of them.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AccessibleFacts.h"
#include "DialogPump.h"
#include "OwnedHandles.h"
#include "WindowFacts.h"
#include "TestHost.h"

namespace {

// A slot number serves two purposes here: it is the index into the kept parameters' controls
// array, and it is added to the three bases below to give dialog ids. Slot 2 has its slider at
// 2002, its value box at 5002 and its label at 6002.
constexpr int kStrength = 2, kThickness = 3;
constexpr int Main(int slot) { return 2000 + slot; }
constexpr int Box(int slot) { return 5000 + slot; }
constexpr int Label(int slot) { return 6000 + slot; }

// Takes a position and size in dialog units and returns pixels. MapDialogRect converts the four
// edges, so the pixel width is the difference of two converted edges and can vary by a pixel with
// x.
RECT Units(HWND dialog, int x, int y, int w, int h) {
  RECT r{x, y, x + w, y + h};
  MapDialogRect(dialog, &r);
  return r;
}

// Replaces the box's text as typing would. The selection is set at once, but the characters are
// only posted, so nothing changes until the caller runs the dialog's messages. Control characters
// go the same way: "\b" deletes the selected text and "\r" is Enter.
void TypeInto(HWND box, const char* text) {
  SetFocus(box);
  SendMessageA(box, EM_SETSEL, 0, -1);
  for (const char* p = text; *p; ++p) PostMessageA(box, WM_CHAR, WPARAM(*p), 1);
}

// Posts a click and returns before it is handled. The release has to follow the press inside the
// button, or the button reports no click. The id must exist in the dialog: with a null window the
// messages would go to the thread's queue and press nothing.
void Press(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

// Takes the host up to the point where filterSelectorStart can open the dialog. The ASSERT macros
// need a function returning void, and a failing one leaves only this helper, not the test that
// called it.
void StartRun(TestHost& host) {
  ASSERT_EQ(host.Call(filterSelectorParameters), 0);
  ASSERT_EQ(host.Call(filterSelectorPrepare), 0);
}

struct SliderExpectation {
  int slot;
  // In dialog units, the slider's top. The value box beside it is expected one unit higher.
  int y;
  int rangeMin, rangeMax, value;
};

TEST(ParameterDialog, ProductSlidersAndButtonsAreRealControlsInPlace) {
  TestHost host;
  StartRun(host);
  // Set as the last check of the script. An ASSERT inside the lambda leaves only the lambda, so
  // this flag is how the test notices a script that stopped early or was not run.
  bool checked = false;
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    EXPECT_EQ(TextOf(dialog), "Rivelstrand Free");
    const SliderExpectation sliders[] = {{kStrength, 57, 0, 100, 25}, {kThickness, 77, 1, 100, 2}};
    for (const SliderExpectation& s : sliders) {
      SCOPED_TRACE(s.slot);
      HWND bar = GetDlgItem(dialog, Main(s.slot));
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(ClassOf(bar), "ScrollBar");
      const LONG_PTR style = GetWindowLongPtrA(bar, GWL_STYLE);
      // Masking first and comparing with the same mask demands all three bits; a plain truth test
      // would pass with just one of them.
      EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_TABSTOP), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
      EXPECT_EQ(style & WS_BORDER, 0);
      const RECT want = Units(dialog, 284, s.y, 90, 8);
      const RECT got = PlaceIn(dialog, bar);
      EXPECT_TRUE(EqualRect(&want, &got)) << got.left << "," << got.top << " " << got.right << "," << got.bottom;
      int lo = 0, hi = 0;
      GetScrollRange(bar, SB_CTL, &lo, &hi);
      EXPECT_EQ(lo, s.rangeMin);
      EXPECT_EQ(hi, s.rangeMax);
      EXPECT_EQ(GetScrollPos(bar, SB_CTL), s.value);

      HWND box = GetDlgItem(dialog, Box(s.slot));
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(ClassOf(box), "Edit");
      const LONG_PTR boxStyle = GetWindowLongPtrA(box, GWL_STYLE);
      // In a dialog, a multi-line edit with ES_WANTRETURN receives Enter itself instead of handing
      // it to the default button. The value box needs this so that Enter can apply the typed value
      // and leave the dialog open.
      EXPECT_EQ(boxStyle & (ES_MULTILINE | ES_WANTRETURN | WS_BORDER), ES_MULTILINE | ES_WANTRETURN | WS_BORDER);
      EXPECT_EQ(TextOf(box), std::to_string(s.value));
      const RECT boxWant = Units(dialog, 379, s.y - 1, 24, 10);
      const RECT boxGot = PlaceIn(dialog, box);
      EXPECT_TRUE(EqualRect(&boxWant, &boxGot));
      HWND label = GetDlgItem(dialog, Label(s.slot));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(ClassOf(label), "Static");
      // A static control reports clicks and double clicks to its parent only with SS_NOTIFY. The
      // double-click test posts that notification itself, so this is the check that a real label
      // would send it.
      EXPECT_TRUE(GetWindowLongPtrA(label, GWL_STYLE) & SS_NOTIFY);
    }
    const struct {
      int slot;
      const char* text;
      int x;
    } buttons[] = {{255, "OK", 359}, {254, "Cancel", 300}};
    for (const auto& b : buttons) {
      HWND button = GetDlgItem(dialog, Main(b.slot));
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(ClassOf(button), "Button");
      EXPECT_EQ(TextOf(button), b.text);
      // The buttons end at unit 205 + 12 = 217, below the 210 units the window was sized for. They
      // fit only because the client area is taller than that, which is checked further down.
      const RECT want = Units(dialog, b.x, 205, 50, 12);
      const RECT got = PlaceIn(dialog, button);
      EXPECT_TRUE(EqualRect(&want, &got)) << b.text;
    }
    // Caption-less: the window sized for a 414 x 210 client keeps its size,
    // so the caption's height goes to the client and the bottom row fits.
    EXPECT_EQ(GetWindowLongPtrA(dialog, GWL_STYLE) & WS_CAPTION, 0);
    RECT client;
    GetClientRect(dialog, &client);
    const RECT size = Units(dialog, 0, 0, 414, 210);
    // The width must match exactly while the height must exceed the mapped 210 units, as only the
    // caption's height was gained.
    EXPECT_EQ(client.right, size.right);
    EXPECT_GT(client.bottom, size.bottom);
    for (int slot : {255, 254, 43, 74, 76, 75, 49}) {
      HWND control = GetDlgItem(dialog, Main(slot));
      ASSERT_NE(control, nullptr) << slot;
      const RECT place = PlaceIn(dialog, control);
      RECT inside;
      // The intersection equals the control's own rectangle only when the control lies wholly
      // inside the client area. One that sticks out by a single pixel gives a smaller rectangle
      // and fails.
      IntersectRect(&inside, &place, &client);
      if (slot != 76) {  // the list's height includes its drop-down
        EXPECT_TRUE(EqualRect(&inside, &place)) << slot << " bottom " << place.bottom;
      }
    }
    // The stretched background picture carries the title in white over the
    // navy; a plain colour fill would have no light pixels there.
    HDC dc = GetDC(dialog);
    // The sampled area is given as fractions of the client, so it follows the dialog's pixel size.
    // At 621 by 360 it would cover rows 35 to 64 and every second column from 362 to 598. The red
    // channel alone separates white from navy.
    int light = 0;
    for (int y = client.bottom * 35 / 360; y < client.bottom * 65 / 360; ++y)
      for (int x = client.right * 362 / 621; x < client.right * 600 / 621; x += 2)
        if (GetRValue(GetPixel(dc, x, y)) > 200) ++light;
    ReleaseDC(dialog, dc);
    EXPECT_GT(light, 50);
    checked = true;
    // The click waits in the queue until messages are handled again, so it ends the dialog only
    // after the checks above are done.
    Press(dialog, Main(255));
  };
  EXPECT_EQ(host.Call(filterSelectorStart), 0);
  EXPECT_TRUE(checked);
  EXPECT_GE(host.displayCalls, 1);
}

constexpr int kPreviewItem = 101;

// Checks what the screen shows of the preview against the effect computed
// here: the part of the picture painted is every divisor-th pixel of the
// image, its odd bands of scaled rows darkened, centred in the preview area
// in a one-pixel black frame.
// Pixel (x, y) of the part of the preview last painted, as the effect
// makes it: every divisor-th pixel of the image, its odd bands of scaled
// rows darkened.
std::uint32_t FilteredPreviewPixel(const TestHost& host, int strength, int thickness, int x, int y) {
  const int d = host.Divisor();
  const VRect& part = host.displayedPart;
  // The band height shrinks with the picture but never below one row. Thickness 2 at divisor 2
  // gives 1; at divisor 4 the division gives 0, which the maximum raises to 1 so that row / t
  // stays defined.
  const int t = std::max(1, thickness / d);
  // Rows are counted from the top of the whole scaled picture, not of the painted part, so the
  // bands stay with the picture wherever the part begins. With part.top 10 and y 3 the row is 13,
  // read from image row 26 at divisor 2.
  const int row = part.top + y;
  std::uint32_t want = 0;
  for (int z = 0; z < 3; ++z) {
    int v = host.image.at((part.left + x) * d, row * d, z);
    // Bands are numbered from 0 and the odd ones are darkened, so the picture's first band stays
    // as it is. At strength 25 a value of 200 becomes 75 * 200 / 100 = 150, with the fraction cut
    // off.
    if ((row / t) % 2 == 1) v = (100 - strength) * v / 100;
    // Packs the channels with the first one highest, as 0x00RRGGBB for an RGB image. Each value
    // must fit eight bits, so this function suits 8-bit images. The tests compare the result
    // directly with the host's displayedPixels.
    want = want << 8 | std::uint32_t(v);
  }
  return want;
}

// Compares a shot of the dialog's client area with the computed effect, so it covers what reached
// the screen and not just what was handed to the host. A result equal to WrongPixels{} is the
// match the tests ask for.
WrongPixels WrongPreviewPixels(HWND dialog, const TestHost& host, int strength, int thickness) {
  const VRect& part = host.displayedPart;
  const int width = part.right - part.left, height = part.bottom - part.top;
  const RECT area = PlaceIn(dialog, GetDlgItem(dialog, kPreviewItem));
  // Centring by the sum of both edges: an area from 10 to 210 with a part 150 wide puts it at (220
  // - 150) / 2 = 35, leaving 25 pixels on either side.
  EXPECT_EQ(host.displayedAt.x, (area.left + area.right - width) / 2);
  EXPECT_EQ(host.displayedAt.y, (area.top + area.bottom - height) / 2);
  return WrongFramedPicture(ShootClient(dialog), host.displayedAt, width, height,
                            [&](int x, int y) { return FilteredPreviewPixel(host, strength, thickness, x, y); });
}

struct PreviewCase {
  const char* name;
  int width, height;
  int divisor;  // of the first zoom
};

TEST(ParameterDialog, PreviewShowsTheFilteredPictureAtTheFirstZoom) {
  // The second image is too large for the area even at half size, so only a part of it is shown
  // and the offsets below have something to prove.
  const PreviewCase cases[] = {{"fits at 100 %", 150, 100, 1}, {"cut at 50 %", 1200, 800, 2}};
  for (const PreviewCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    host.SetImage(TestImage::Random(c.width, c.height, 3, false, 5));
    StartRun(host);
    host.dialogScript = [&](HWND dialog) {
      host.SettlePreview(dialog);
      EXPECT_EQ(host.Divisor(), c.divisor);
      // The shown part is the middle of the scaled picture.
      const VRect& part = host.displayedPart;
      // An image 1200 wide at divisor 2 is 600 wide when scaled; a part 400 wide must then begin
      // at (600 - 400) / 2 = 100.
      EXPECT_EQ(part.left, (c.width / c.divisor - (part.right - part.left)) / 2);
      EXPECT_EQ(part.top, (c.height / c.divisor - (part.bottom - part.top)) / 2);
      // 25 and 2 are the values the two sliders open with.
      EXPECT_EQ(WrongPreviewPixels(dialog, host, 25, 2), WrongPixels{});
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(host.Call(filterSelectorStart), 1);
  }
}

// Before the first pass has run, the output buffer holds no picture: the
// area shows the dialog's background until the filtered picture is there.
TEST(ParameterDialog, EveryPaintShowsTheFilteredPicture) {
  TestHost host;
  host.SetImage(TestImage::Random(1200, 800, 3, false, 7));
  StartRun(host);
  int paints = 0, wrongPaints = 0;
  // Checks every paint as it happens. Looking only at the settled picture would miss an unfiltered
  // one that was shown briefly before it.
  host.onDisplay = [&] {
    ++paints;
    const VRect& part = host.displayedPart;
    const int width = part.right - part.left;
    // The pixels are stored row after row without padding, so with width 400 index 850 is column
    // 50 of row 2. The break counts a bad paint once, however many of its pixels differ.
    for (std::size_t i = 0; i < host.displayedPixels.size(); ++i)
      if (host.displayedPixels[i] != FilteredPreviewPixel(host, 25, 2, int(i % width), int(i / width))) {
        ++wrongPaints;
        break;
      }
  };
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(host.Call(filterSelectorStart), 1);
  // Without this, a run that painted nothing would pass with zero wrong paints.
  EXPECT_GT(paints, 0);
  EXPECT_EQ(wrongPaints, 0);
}

struct SliderMove {
  const char* name;
  std::function<void(HWND dialog, HWND bar)> move;
  DWORD quiet;  // how long no pass follows
  int strength;
};

TEST(ParameterDialog, SliderMovesShowOnePassAfterTheirDelay) {
  // The moves run in this order in one dialog and build on each other: the drag leaves the slider
  // at 50, and one wheel notch adds a page of 10 to reach 60. A new entry changes the start of
  // those after it.
  const SliderMove moves[] = {
      {"thumb dragged",
       [](HWND dialog, HWND bar) {
         for (int pos : {30, 40, 50}) {
           // The position is set on the bar and also sent in the message's high word, so both
           // sources agree whichever one the dialog reads.
           SetScrollPos(bar, SB_CTL, pos, TRUE);
           PostMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, pos), LPARAM(bar));
         }
         // A drag closes with the final position and then the end of scrolling. All these messages
         // together may cause only one pass.
         PostMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), LPARAM(bar));
         PostMessageA(dialog, WM_HSCROLL, SB_ENDSCROLL, LPARAM(bar));
       },
       0, 50},
      {"wheel",
       [](HWND dialog, HWND bar) {
         // The wheel message is posted to the dialog itself, so the focus has to say which slider
         // it is meant for.
         SetFocus(bar);
         // The high word carries the signed distance: -120 is stored as 0xFF88 and read back as a
         // negative number, one notch downwards.
         PostMessageA(dialog, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
       },
       300, 60},
  };
  TestHost host;
  host.SetImage(TestImage::Random(1200, 800, 3, false, 6));
  StartRun(host);
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    HWND bar = GetDlgItem(dialog, Main(kStrength));
    for (const SliderMove& m : moves) {
      SCOPED_TRACE(m.name);
      const int before = host.displayCalls;
      m.move(dialog, bar);
      // The delay before the pass is what this checks: nothing in its time.
      if (m.quiet) {
        RunDialogFor(dialog, m.quiet);
        EXPECT_EQ(host.displayCalls, before);
      }
      // Waits for the first new picture, then until the dialog is idle. Stopping at the first one
      // would let a second pass go unnoticed by the exact count below.
      RunDialogUntil(
          dialog, [&] { return host.displayCalls > before; }, 5000);
      ASSERT_TRUE(RunDialogUntilIdle(dialog));
      EXPECT_EQ(host.displayCalls, before + 1);
      EXPECT_EQ(WrongPreviewPixels(dialog, host, m.strength, 2), WrongPixels{});
    }
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(host.Call(filterSelectorStart), 1);
}

TEST(ParameterDialog, EscQueuedForAPassStopsItAndNotTheDialog) {
  TestHost host;
  host.SetImage(TestImage::Random(1200, 800, 3, false, 7));
  StartRun(host);
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    HWND bar = GetDlgItem(dialog, Main(kStrength));
    const int before = host.displayCalls;
    // The slider's delay timer, answered at once, runs the pass while the
    // key waits in the queue.
    SetScrollPos(bar, SB_CTL, 70, TRUE);
    PostMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 70), LPARAM(bar));
    // Posted by hand so that the pass starts without waiting for the real delay. It must come
    // before the Esc key in the queue: the key is then already waiting when the pass runs and can
    // stop it.
    PostMessageA(dialog, WM_TIMER, 1001, 0);
    PostMessageA(bar, WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_TRUE(RunDialogUntilIdle(dialog));
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_EQ(host.displayCalls, before + 1);
    // The slider stands at 70, but the pass for 70 was stopped, so the screen must still show the
    // picture made with 25.
    EXPECT_EQ(WrongPreviewPixels(dialog, host, 25, 2), WrongPixels{}) << "the last finished picture";
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(host.Call(filterSelectorStart), 1);
}

TEST(ParameterDialog, TypedBurstRunsOnePreviewPassAfterTheLastKey) {
  TestHost host;
  StartRun(host);
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    const int before = host.displayCalls;
    // The leading zero is part of the test: the three characters must end as the number 45.
    TypeInto(GetDlgItem(dialog, Box(kStrength)), "045");
    // This time has to stay shorter than the dialog's own pause after typing. If that pause is
    // made shorter than 250 ms, the check that follows fails.
    RunDialogFor(dialog, 250);  // the typing's pause before its pass
    EXPECT_EQ(host.displayCalls, before) << "no pass while typing goes on";
    // The slider follows the typing at once; only the preview pass is held back.
    EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, Main(kStrength)), SB_CTL), 45);
    RunDialogUntil(
        dialog, [&] { return host.displayCalls > before; }, 5000);
    ASSERT_TRUE(RunDialogUntilIdle(dialog));
    EXPECT_EQ(host.displayCalls, before + 1) << "one pass for the burst";
    Press(dialog, Main(255));
  };
  EXPECT_EQ(host.Call(filterSelectorStart), 0);
  EXPECT_EQ(host.Parameters()->controls[kStrength].value, 45);
}

struct BoxCase {
  const char* keys;   // typed over the whole box; \b deletes
  int value;          // the slider's value after them
  const char* shown;  // the box's text once the focus has left it
};

// The box takes what the range 0 to 100 can hold and, once the focus
// leaves it or Enter is pressed, says what the slider took.
TEST(ParameterDialog, ValueBoxesShowTheAppliedValue) {
  // The cases share one dialog and run in order. 150 is cut to the upper limit, the minus sign and
  // the letters are not taken, and an emptied box counts as 0. "abc" changes nothing, so its
  // expected 63 is what the case before it left.
  const BoxCase cases[] = {{"150", 100, "100"}, {"-3", 3, "3"},   {"1x", 1, "1"},
                           {"\b", 0, "0"},      {"63", 63, "63"}, {"abc", 63, "63"}};
  TestHost host;
  StartRun(host);
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    HWND box = GetDlgItem(dialog, Box(kStrength)), bar = GetDlgItem(dialog, Main(kStrength));
    for (const BoxCase& c : cases) {
      SCOPED_TRACE(c.keys);
      TypeInto(box, c.keys);
      RunDialogUntil(
          dialog, [&] { return GetScrollPos(bar, SB_CTL) == c.value; }, 2000);
      // The wait above may also end by its time limit and its result is not used, so the value is
      // checked again here to report that.
      EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.value);
      // The change of focus is delivered before SetFocus returns, so the box's text can be read
      // straight away on the next line.
      SetFocus(bar);
      EXPECT_EQ(TextOf(box), c.shown);
    }
    // Enter says it too, and leaves the focus in the box.
    TypeInto(box, "250\r");
    RunDialogUntil(
        dialog, [&] { return TextOf(box) == "100"; }, 2000);
    EXPECT_EQ(TextOf(box), "100");
    // The focus is still in the box, so the text became 100 through Enter and not through the box
    // losing the focus.
    EXPECT_EQ(GetFocus(), box);
    TypeInto(box, "63");
    RunDialogUntil(
        dialog, [&] { return GetScrollPos(bar, SB_CTL) == 63; }, 2000);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(host.Call(filterSelectorStart), 0);
  EXPECT_EQ(host.Parameters()->controls[kStrength].value, 63);
}

// What the screen shows of a control once its pending paints are done
// equals a full redraw of it: nothing of an earlier state is left.
bool ShowsAsRedrawn(HWND dialog, HWND control) {
  // Ends when the control has no area left to paint. Passing FALSE to GetUpdateRect only asks; the
  // pending paint is left as it is.
  RunDialogUntil(
      dialog,
      [&] {
        RECT pending;
        return !GetUpdateRect(control, &pending, FALSE);
      },
      2000);
  // This shot has to come before the forced redraw, which would wipe out any leftovers and leave
  // nothing to compare. RDW_UPDATENOW makes the control paint before RedrawWindow returns, so the
  // second shot shows the finished redraw.
  const ClientShot shown = ShootClient(control);
  RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return shown.pixels == ShootClient(control).pixels;
}

TEST(ParameterDialog, WheelOverTheFocusedSliderMovesItAPage) {
  TestHost host;
  StartRun(host);
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    HWND bar = GetDlgItem(dialog, Main(kThickness));
    SetFocus(bar);
    PostMessageA(dialog, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    ASSERT_TRUE(RunDialogUntilIdle(dialog));
    // The slider opens at 2 and a page is 10, so one notch down gives 12 and the notch back up
    // gives 2 again.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 12);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Box(kThickness))), "12");
    // The focus mark moved with the thumb.
    EXPECT_TRUE(ShowsAsRedrawn(dialog, bar));
    PostMessageA(dialog, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(WHEEL_DELTA)), 0);
    ASSERT_TRUE(RunDialogUntilIdle(dialog));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 2);
    // scrolling by a line, as the bar's arrows do
    PostMessageA(dialog, WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar));
    ASSERT_TRUE(RunDialogUntilIdle(dialog));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 3);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(host.Call(filterSelectorStart), 0);
  EXPECT_EQ(host.Parameters()->controls[kThickness].value, 3);
}

TEST(ParameterDialog, LabelDoubleClickRestoresTheDefault) {
  TestHost host;
  StartRun(host);
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    HWND bar = GetDlgItem(dialog, Main(kStrength));
    PostMessageA(dialog, WM_HSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar));
    ASSERT_TRUE(RunDialogUntilIdle(dialog));
    // 25 plus a page of 10. This is an ASSERT because restoring the default proves nothing if the
    // slider never left it.
    ASSERT_EQ(GetScrollPos(bar, SB_CTL), 35);
    // Built as a label would send it: the control id in the low word, the notification code in the
    // high word and the label's window as the last argument.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(Label(kStrength), STN_DBLCLK),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, Label(kStrength))));
    ASSERT_TRUE(RunDialogUntilIdle(dialog));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 25);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Box(kStrength))), "25");
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(host.Call(filterSelectorStart), 0);
}

struct CloseCase {
  const char* name;
  std::function<void(HWND)> close;
  // What filterSelectorStart returns: 0 when the dialog was confirmed, 1 when it was cancelled.
  std::int16_t startResult;
};

TEST(ParameterDialog, EscCancelAndOkEndTheDialog) {
  const CloseCase cases[] = {
      {"Esc", [](HWND dialog) { PostMessageA(GetDlgItem(dialog, Main(kStrength)), WM_KEYDOWN, VK_ESCAPE, 1); }, 1},
      {"Cancel button", [](HWND dialog) { Press(dialog, Main(254)); }, 1},
      {"OK button", [](HWND dialog) { Press(dialog, Main(255)); }, 0},
      {"Enter", [](HWND dialog) { PostMessageA(GetDlgItem(dialog, Main(kStrength)), WM_KEYDOWN, VK_RETURN, 1); }, 0},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host for each case, so that firstRun, checked at the end, was cleared by this case's
    // dialog and not by an earlier one.
    TestHost host;
    StartRun(host);
    bool closed = false;
    host.dialogScript = [&](HWND dialog) {
      host.SettlePreview(dialog);
      c.close(dialog);
      // Ending a modal dialog hides its window first; it is destroyed only once the modal loop has
      // returned. The script runs inside that loop, so a hidden window counts as closed too.
      closed = RunDialogUntil(
          dialog, [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 3000);
    };
    EXPECT_EQ(host.Call(filterSelectorStart), c.startResult);
    EXPECT_TRUE(closed);
    // Cleared by cancelling as well as by confirming.
    EXPECT_EQ(host.Parameters()->dialog.firstRun, 0);
  }
}

TEST(ParameterDialog, SecondOpeningRebuildsTheControlsWithTheirLastValuesInPlace) {
  TestHost host;
  StartRun(host);
  RECT firstPlace{};
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    // Moves the dialog away from where it opened, so that finding it there again shows that the
    // position was kept. The two zeros for the size are ignored because of SWP_NOSIZE.
    SetWindowPos(dialog, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Each value is taken once its slider shows it.
    TypeInto(GetDlgItem(dialog, Box(kStrength)), "70");
    RunDialogUntil(
        dialog, [&] { return GetScrollPos(GetDlgItem(dialog, Main(kStrength)), SB_CTL) == 70; }, 5000);
    TypeInto(GetDlgItem(dialog, Box(kThickness)), "9");
    RunDialogUntil(
        dialog, [&] { return GetScrollPos(GetDlgItem(dialog, Main(kThickness)), SB_CTL) == 9; }, 5000);
    // Has to be read before OK is posted, as the window does not outlive the dialog.
    GetWindowRect(dialog, &firstPlace);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  };
  ASSERT_EQ(host.Call(filterSelectorStart), 0);
  while (host.record.inRect.bottom > host.record.inRect.top) ASSERT_EQ(host.Call(filterSelectorContinue), 0);
  // The first run is carried through to its end before the next begins. The same host is used
  // again, so the second opening works from what this run kept.
  ASSERT_EQ(host.Call(filterSelectorFinish), 0);

  StartRun(host);
  bool rebuilt = false;
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    RECT place;
    GetWindowRect(dialog, &place);
    EXPECT_TRUE(EqualRect(&place, &firstPlace));
    EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, Main(kStrength)), SB_CTL), 70);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Box(kStrength))), "70");
    EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, Main(kThickness)), SB_CTL), 9);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Main(255))), "OK");
    EXPECT_EQ(TextOf(dialog), "Rivelstrand Free");
    HWND bar = GetDlgItem(dialog, Main(kStrength));
    const RECT want = Units(dialog, 284, 57, 90, 8);
    const RECT got = PlaceIn(dialog, bar);
    EXPECT_TRUE(EqualRect(&want, &got));
    rebuilt = true;
    Press(dialog, Main(254));
  };
  EXPECT_EQ(host.Call(filterSelectorStart), 1);
  EXPECT_TRUE(rebuilt);
}

TEST(ParameterDialog, ScriptedValuesReachTheRecordedControlsAtOpening) {
  TestHost host;
  // The value 81 under the key '0002' belongs to the strength slider. It differs from the default
  // 25, so the checks below can tell a scripted value from an untouched control.
  host.SetDescriptor({{FourCC('0', '0', '0', '2'), 81}}, plugInDialogDisplay);
  StartRun(host);
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, Main(kStrength)), SB_CTL), 81);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Box(kStrength))), "81");
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(host.Call(filterSelectorStart), 0);
}

TEST(ParameterDialog, SixteenBitPreviewIsShownAsEightBits) {
  TestHost host;
  TestImage image = TestImage::Random(6, 4, 3, true, 5);
  // Sixteen-bit channels run from 0 to 32768 here, and shifting right by 7 makes them eight-bit.
  // 32768 gives 256, which is held at 255; 16384 gives exactly 128. The three values cover the
  // top, the middle and the bottom.
  image.at(0, 0, 0) = 32768;
  image.at(0, 0, 1) = 16384;
  image.at(0, 0, 2) = 0;
  host.SetImage(image);
  StartRun(host);
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(host.Call(filterSelectorStart), 0);
  EXPECT_EQ(host.displayedMode, plugInModeRGBColor);
  ASSERT_EQ(host.displayedFirstRow.size(), 6u * 3u);
  EXPECT_EQ(host.displayedFirstRow[0], 255);
  EXPECT_EQ(host.displayedFirstRow[1], 128);
  EXPECT_EQ(host.displayedFirstRow[2], 0);
  // Starts at 1 because pixel 0 was set by hand and is checked above. The first row lies in band
  // 0, which the effect does not darken, so plain converted image values are expected.
  for (int x = 1; x < 6; ++x) EXPECT_EQ(host.displayedFirstRow[3 * x], std::min(255, image.at(x, 0, 0) >> 7)) << x;
}

// Uses the system's input rather than a posted message, because only that changes the key state a
// poll can see. Each press needs its release, or the key stays down for whatever runs next.
void PressKey(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

// Held, the keypad's add key steps the zoom once per tick of its poll: the
// steps show the unfiltered picture at once, and the one pass runs when the
// key is let go.
TEST(ParameterDialog, HeldKeypadPlusZoomsInStepByStepWithOnePassAtTheEnd) {
  TestHost host;
  host.SetImage(TestImage::Random(1600, 1200, 3, false, 11));
  StartRun(host);
  struct Paint {
    int divisor;
    bool filtered;
  };
  std::vector<Paint> paints;
  host.onDisplay = [&] {
    const int width = host.displayedPart.right - host.displayedPart.left;
    // The flag begins as true and the loop stops at the first pixel that differs from the effect,
    // so a paint counts as filtered only if all its pixels match.
    bool filtered = true;
    for (std::size_t i = 0; i < host.displayedPixels.size() && filtered; ++i)
      filtered = host.displayedPixels[i] == FilteredPreviewPixel(host, 25, 2, int(i % width), int(i / width));
    paints.push_back({host.Divisor(), filtered});
  };
  int startDivisor = 0;
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    HWND list = GetDlgItem(dialog, Main(76));
    // The list's first entry is full size, so entry 0 stands for divisor 1 and entry 2 for divisor
    // 3.
    startDivisor = int(SendMessageA(list, CB_GETCURSEL, 0, 0)) + 1;
    // Drops the paints of the opening, leaving only those caused by the key.
    paints.clear();
    PressKey(VK_ADD, true);
    RunDialogUntil(
        dialog, [&] { return SendMessageA(list, CB_GETCURSEL, 0, 0) == 0; }, 5000);
    // Let go as soon as the list reaches full size; the filtered pass waited for next is due only
    // after this.
    PressKey(VK_ADD, false);
    RunDialogUntil(
        dialog, [&] { return !paints.empty() && paints.back().divisor == 1 && paints.back().filtered; }, 5000);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(host.Call(filterSelectorStart), 1);
  // A start at 3 or more guarantees at least one step between it and full size; otherwise there
  // would be no in-between picture to check.
  ASSERT_GT(startDivisor, 2);
  // Every step between was shown, none filtered.
  std::vector<int> stepsShown;
  for (const Paint& p : paints) {
    if (p.divisor > 1) EXPECT_FALSE(p.filtered) << "a pass ran at 1/" << p.divisor;
    // Repeated paints at one scale are counted once: divisors 3, 2, 1, 1 are kept as 3, 2, 1. At
    // divisor 1 both the unfiltered step and the filtered pass may be painted.
    if (stepsShown.empty() || stepsShown.back() != p.divisor) stepsShown.push_back(p.divisor);
  }
  std::vector<int> expected;
  for (int d = startDivisor - 1; d >= 1; --d) expected.push_back(d);
  EXPECT_EQ(stepsShown, expected);
  // Must precede back(), which is undefined on an empty vector.
  ASSERT_FALSE(paints.empty());
  EXPECT_TRUE(paints.back().filtered);
}

TEST(ParameterDialog, ZoomButtonsAndListAskForTheirScale) {
  TestHost host;
  host.SetImage(TestImage::Random(1600, 1200, 3, false, 9));
  StartRun(host);
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    HWND plus = GetDlgItem(dialog, Main(74)), minus = GetDlgItem(dialog, Main(75)), list = GetDlgItem(dialog, Main(76));
    ASSERT_TRUE(plus && minus && list);
    // The first preview fits the shorter side: 1200 rows over the area's height.
    RECT area;
    GetClientRect(GetDlgItem(dialog, 101), &area);
    // The result is a list entry, one less than the divisor, kept between 0 and 12. An area 330
    // pixels high gives 1200 / 330 = 3, so entry 2 and divisor 3.
    const int first = std::min(12, std::max(0, 1200 / int(area.bottom) - 1));
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), first);
    // inputRate is a fixed-point number with 16 fraction bits, so divisor 3 is 3 << 16.
    EXPECT_EQ(host.record.inputRate, (first + 1) << 16);
    // Each step starts from the scale the one before it left. Opening at entry 2, the first press
    // leads to entry 1 and divisor 2, the second to entry 0 and divisor 1. As the second row
    // expects entry 0, the opening entry must be at most 2.
    const struct {
      const char* name;
      std::function<void()> act;
      int entry, divisor;
      bool plusEnabled, minusEnabled;
    } steps[] = {
        {"+", [&] { Press(dialog, Main(74)); }, std::max(0, first - 1), std::max(1, first), first - 1 > 0, true},
        {"+ again", [&] { Press(dialog, Main(74)); }, 0, 1, false, true},
        {"-", [&] { Press(dialog, Main(75)); }, 1, 2, true, true},
        {"list at 7%",
         [&] {
           // CB_SETCURSEL changes the selection without telling the parent, so the notification a
           // user's choice would cause is posted after it. The last entry breaks the pattern of
           // entry plus one: entry 12 stands for divisor 14, about 7 %.
           SendMessageA(list, CB_SETCURSEL, 12, 0);
           PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(Main(76), CBN_SELENDOK), reinterpret_cast<LPARAM>(list));
         },
         12, 14, true, false},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.name);
      step.act();
      RunDialogUntil(
          dialog,
          [&] {
            // Both are needed: the list shows the new scale asked for, and inputRate shows that
            // the image was requested at it.
            return SendMessageA(list, CB_GETCURSEL, 0, 0) == step.entry && host.record.inputRate == step.divisor << 16;
          },
          5000);
      ASSERT_TRUE(RunDialogUntilIdle(dialog));
      EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), step.entry);
      EXPECT_EQ(host.record.inputRate, step.divisor << 16);
      // IsWindowEnabled promises only a nonzero value for true, so it is turned into a bool before
      // the comparison. Plus is off at entry 0 and minus at the last entry, where no further step
      // exists.
      EXPECT_EQ(IsWindowEnabled(plus) != FALSE, step.plusEnabled);
      EXPECT_EQ(IsWindowEnabled(minus) != FALSE, step.minusEnabled);
    }
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(host.Call(filterSelectorStart), 1);
}

constexpr int kWebButton = 49;

// The colour of the web button's face beside its logo.
COLORREF WebButtonFace(HWND dialog) {
  HWND button = GetDlgItem(dialog, Main(kWebButton));
  RECT r;
  GetClientRect(button, &r);
  HDC dc = GetDC(button);
  // Five pixels in from the left at half height, a point on the face that the logo does not cover.
  const COLORREF face = GetPixel(dc, 5, r.bottom / 2);
  ReleaseDC(button, dc);
  return face;
}

struct TipCase {
  int slot;
  const char* text;
};

// Called for one window after another. Returning TRUE goes on to the next; FALSE ends the search
// with the found window stored through out. When none fits, out is left untouched, so the caller
// has to start it as null.
BOOL CALLBACK FindShownTip(HWND window, LPARAM out) {
  if (ClassOf(window) != "tooltips_class32" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(out) = window;
  return FALSE;
}

// The text of the tooltip on show, or "" when none is.
std::string ShownTip() {
  HWND tip = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindShownTip, reinterpret_cast<LPARAM>(&tip));
  return tip ? TextOf(tip) : "";
}

// The mouse moved by the system's input, as a user moves it.
void MoveMouseTo(POINT screen) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute input divides the screen into 65536 steps. Adding 32768, half a pixel, keeps the
  // rounding from landing one pixel short: on a screen 1920 wide, x 100 becomes 3430 and maps back
  // to 100, whereas without it 3413 would map back to 99.
  input.mi.dx = (screen.x * 65536 + 32768) / GetSystemMetrics(SM_CXSCREEN);
  input.mi.dy = (screen.y * 65536 + 32768) / GetSystemMetrics(SM_CYSCREEN);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

TEST(ParameterDialog, TooltipsShowWhereTheMouseRests) {
  const TipCase cases[] = {{kWebButton, "Visit quorvane online"}, {43, "Progress Bar"}};
  for (const TipCase& c : cases) {
    SCOPED_TRACE(c.text);
    TestHost host;
    StartRun(host);
    std::string shown;
    host.dialogScript = [&](HWND dialog) {
      host.SettlePreview(dialog);
      RECT r;
      GetWindowRect(GetDlgItem(dialog, Main(c.slot)), &r);
      // Arriving from outside, then resting in the middle.
      const POINT outside{r.left - 30, r.top - 30};
      MoveMouseTo(outside);
      // Injected input arrives later, so the test waits until the cursor is really outside.
      // Otherwise the two moves could run together and the control would not see the mouse arrive.
      RunDialogUntil(
          dialog,
          [&] {
            POINT at;
            return GetCursorPos(&at) && at.x == outside.x && at.y == outside.y;
          },
          2000);
      MoveMouseTo({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      RunDialogUntil(
          dialog, [&] { return ShownTip() == c.text; }, 5000);
      // Copied while the dialog is still open, since the tooltip is gone by the time the text is
      // compared after the call.
      shown = ShownTip();
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(host.Call(filterSelectorStart), 1);
    EXPECT_EQ(shown, c.text);
  }
}

struct SpokenCase {
  int id;
  const char* name;
  const char* shown;  // the control's own text, which stays as it was
};

// What a screen reader says of every control that takes input, on the first
// opening and on the rebuilt one; the picture's captions and the signs stay.
void ExpectSpokenNames(HWND dialog) {
  // A slider and its value box share one spoken name. The sliders have no text of their own, and
  // the zoom buttons show only a sign, so those names cannot come from the window text.
  const SpokenCase cases[] = {
      {Main(kStrength), "Opacity", ""}, {Box(kStrength), "Opacity", "25"}, {Main(kThickness), "Width", ""},
      {Box(kThickness), "Width", "2"},  {Main(74), "Zoom in", "+"},        {Main(76), "Zoom", "100%"},
      {Main(75), "Zoom out", "-"},      {Main(255), "OK", "OK"},           {Main(254), "Cancel", "Cancel"},
  };
  for (const SpokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    HWND control = GetDlgItem(dialog, c.id);
    ASSERT_NE(control, nullptr);
    const AccessibleFacts facts = AccessibleFactsOf(control);
    EXPECT_TRUE(facts.answered);
    EXPECT_EQ(facts.name, c.name);
    EXPECT_EQ(TextOf(control), c.shown);
  }
  // The system's own object still answers the rest: the kind and the value.
  for (int id : {Main(74), Main(76), Box(kStrength)}) {
    HWND control = GetDlgItem(dialog, id);
    EXPECT_EQ(AccessibleFactsOf(control).role, SystemRoleOf(control)) << id;
    // Without this, a lookup that gave 0 on both sides would pass the comparison above.
    EXPECT_NE(SystemRoleOf(control), 0) << id;
  }
  EXPECT_EQ(AccessibleFactsOf(GetDlgItem(dialog, Box(kStrength))).value, "25");
}

TEST(ParameterDialog, ScreenReadersSayWhatEveryControlIsForOnEveryOpening) {
  // Declared first so that it is destroyed last: COM stays initialised on this thread for both
  // openings and for the host's clean-up.
  const ComApartment com(COINIT_APARTMENTTHREADED);
  TestHost host;
  // Both openings use one host and end by Cancel, so the second must show the default values 25
  // and 2 again.
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    StartRun(host);
    bool checked = false;
    host.dialogScript = [&](HWND dialog) {
      host.SettlePreview(dialog);
      ExpectSpokenNames(dialog);
      checked = true;
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(host.Call(filterSelectorStart), 1);
    EXPECT_TRUE(checked);
  }
}

TEST(ParameterDialog, WebButtonLightsUnderTheMouse) {
  TestHost host;
  StartRun(host);
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    HWND button = GetDlgItem(dialog, Main(kWebButton));
    ASSERT_NE(button, nullptr);
    RECT r;
    GetWindowRect(button, &r);
    // The third step goes back to the first one's place and colour, which shows that the light
    // also goes out when the mouse leaves.
    const struct {
      const char* name;
      POINT cursor;
      COLORREF face;
    } steps[] = {{"away", {r.left - 200, r.bottom + 150}, RGB(0x1a, 0x1a, 0x80)},
                 {"over", {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, RGB(0x3a, 0x46, 0xc8)},
                 {"left again", {r.left - 200, r.bottom + 150}, RGB(0x1a, 0x1a, 0x80)}};
    for (const auto& step : steps) {
      SCOPED_TRACE(step.name);
      SetCursorPos(step.cursor.x, step.cursor.y);
      RunDialogUntil(
          dialog, [&] { return WebButtonFace(dialog) == step.face; }, 5000);
      EXPECT_EQ(WebButtonFace(dialog), step.face);
    }
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(host.Call(filterSelectorStart), 1);
}

TEST(ParameterDialog, WebLinksWebButtonOpensTheMakersSite) {
  // The path of the file in which the surrounding test run records opened addresses. It is checked
  // before the dialog opens, so the button is not pressed when nothing would record it.
  const char* log = std::getenv("QV_URL_LOG");
  ASSERT_NE(log, nullptr) << "run through web-links-test, which records the opened addresses";
  TestHost host;
  StartRun(host);
  std::string opened;
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    Press(dialog, Main(kWebButton));
    RunDialogUntil(
        dialog,
        [&] {
          // Opened anew on each poll, because the file may not exist or may still be empty when
          // the wait begins. The wait ends once a first line can be read; if none comes within 20
          // seconds, opened fails the comparison at the end.
          std::ifstream in(log);
          return static_cast<bool>(std::getline(in, opened));
        },
        20000);
    // The dialog stays open and shows the button unlit.
    EXPECT_TRUE(IsWindowVisible(dialog));
    // The click was posted without moving the cursor, so a button still lit here would have kept
    // its pressed or hovered look.
    EXPECT_EQ(WebButtonFace(dialog), RGB(0x1a, 0x1a, 0x80));
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(host.Call(filterSelectorStart), 1);
  EXPECT_EQ(opened, "https://www.quorvane.com/?app=rivstrfree32&ver=1.30");
}

}  // namespace
