// The main window and image windows, driven in process through their real
// windows and commands.
#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>
#include <shlobj.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "CommandTable.h"
#include "EditorFixture.h"
#include "Application.h"
#include "IdleMemory.h"
#include "ImageView.h"
#include "OwnedHandles.h"
#include "PixelPool.h"
#include "StartUp.h"
#include "WindowFacts.h"
#include "ZoomSteps.h"

namespace {
// Gives the top left corner of the window's frame in its parent's client coordinates. For an image
// window the parent is the MDI client, so 0,0 is the workspace's corner.
POINT PlaceInWorkspace(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  POINT p{r.left, r.top};
  ScreenToClient(GetParent(child), &p);
  return p;
}
// The outer size with frame and caption, which is why the tests add frameW and frameH to the
// image's size before comparing.
SIZE WindowSize(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// What the screen shows of a window's client area now. It lags the windows
// by their pending paints and Wine's flush of them, the more on a loaded
// machine: tests pump until it shows what they wait for.
TBitmap32 ScreenShotOf(HWND window) {
  // The copy takes as many bytes as the new bitmap holds, so the shot must carry the same width x
  // height of 32-bit pixels in the same row order.
  const ClientShot shot = ShootClient(window);
  TBitmap32 bitmap(shot.width, shot.height);
  memcpy(bitmap.Bits(), shot.pixels.data(), bitmap.ByteSize());
  return bitmap;
}

// Pixels of `shot` inside `area` and outside `except` that are not `color`.
int PixelsNotOf(const TBitmap32& shot, COLORREF color, const RECT& area, const RECT& except = {}) {
  // A COLORREF has red in its lowest byte, so the channels are taken out and packed again as the
  // bitmap stores them. The top byte is masked off here and below, so alpha doesn't count as a
  // difference.
  const TColor32 want = Color32(GetRValue(color), GetGValue(color), GetBValue(color)) & 0xFFFFFF;
  int wrong = 0;
  // The area is clipped to the shot, so parts of it beyond the edges count nothing. The default
  // `except` is an empty rectangle, which contains no point, and so leaves out no pixel.
  for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, shot.Height()); ++y)
    for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, shot.Width()); ++x) {
      const POINT p{x, y};
      if (!PtInRect(&except, p) && (shot.Pixel(x, y) & 0xFFFFFF) != want) ++wrong;
    }
  return wrong;
}
}  // namespace

TEST_F(EditorTest, StartsWithTitleAndNoImageStatus) {
  StartEditor();
  EXPECT_EQ(WindowCaption(FMain->Handle()), L"quorvane Photo Editor");
  EXPECT_EQ(FMain->Pager().Caption(), L"quorvane Photo Editor");
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"No Image Loaded.");
  EXPECT_TRUE(IsZoomed(FMain->Handle()));
  // The place the window returns to when restored: 94% of the work area's height, centred.
  WINDOWPLACEMENT placement{};
  // GetWindowPlacement fails unless the structure's length is set first.
  placement.length = sizeof(placement);
  GetWindowPlacement(FMain->Handle(), &placement);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // With a work area 1000 pixels high the height is 940 and the top (1000 - 940) / 2 = 30. The
  // placement is given relative to the work area, so work.top is not added.
  const int height = (work.bottom - work.top) * 94 / 100;
  EXPECT_EQ(placement.rcNormalPosition.bottom - placement.rcNormalPosition.top, height);
  EXPECT_EQ(placement.rcNormalPosition.top, ((work.bottom - work.top) - height) / 2);
  EXPECT_EQ(placement.rcNormalPosition.right - placement.rcNormalPosition.left, TMainForm::kDesignWidth);
}

TEST_F(EditorTest, CommandLineFileOpensOnceAtFirstActivation) {
  const std::wstring path = MakeImage(L"first.png", 64, 48);
  StartEditor(path);
  // The file is opened while messages are handled, not inside StartEditor's caller, so the test
  // pumps until the window is there.
  ASSERT_TRUE(PumpUntil([&] { return FMain->Children().size() == 1; }));
  EXPECT_EQ(WindowCaption(FMain->ActiveChild()->Handle()), L"first.png");
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"64 x 48 pixels - 100% zoom");
  // Activating the main window again neither reopens the file nor moves it.
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
  // Takes the activation away and gives it back, with a pump after each step so that the messages
  // are handled. A second WM_ACTIVATE must not be taken for the first one.
  SetActiveWindow(other);
  Pump(50);
  SetActiveWindow(FMain->Handle());
  Pump(100);
  DestroyWindow(other);
  EXPECT_EQ(FMain->Children().size(), 1u);
  EXPECT_TRUE(IsZoomed(FMain->Handle()));
}

TEST_F(EditorTest, EveryFileOnTheCommandLineOpensInAWindowOfItsOwn) {
  const std::wstring first = MakeImage(L"first.png", 64, 48), second = MakeImage(L"second.jpg", 30, 20);
  StartEditor(std::vector<std::wstring>{first, second});
  ASSERT_TRUE(PumpUntil([&] { return FMain->Children().size() == 2; }));
  std::vector<std::wstring> captions;
  // The order of Children() is not part of what is tested, so the captions are sorted. Which
  // window is in front is checked on its own below.
  for (TChildForm* child : FMain->Children()) captions.push_back(WindowCaption(child->Handle()));
  std::sort(captions.begin(), captions.end());
  EXPECT_EQ(captions, (std::vector<std::wstring>{L"first.png", L"second.jpg"}));
  EXPECT_EQ(WindowCaption(FMain->ActiveChild()->Handle()), L"second.jpg") << "the last one named is in front";
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"30 x 20 pixels - 100% zoom");
}

// Names that open nothing, each with the system's reason or the editor's.
struct UnopenableCase {
  const char* what;
  std::wstring path;  // below the test's folder when relative
};
std::vector<UnopenableCase> UnopenableNames() {
  return {{"a file that does not exist", L"no-such-file.png"},
          {"a folder that does not exist", L"no-such-folder\\a.png"},
          {"a network path that is not reached", L"\\\\no-such-server.invalid\\share\\a.png"},
          {"a name the system refuses", L"bad<name>.png"},
          {"a folder", L"."}};
}

TEST_F(EditorTest, AFileThatDoesNotOpenFromTheCommandLineOrADropSaysWhy) {
  // A path starting with two backslashes is a network path and stays as it is; the other names are
  // put below the test's folder. The folder case "." becomes the test folder followed by "\.".
  const auto full = [&](const std::wstring& path) { return path.rfind(L"\\\\", 0) == 0 ? path : PathOf(path); };
  std::vector<std::wstring> paths;
  for (const UnopenableCase& c : UnopenableNames()) paths.push_back(full(c.path));
  const std::wstring good = MakeImage(L"good.png", 20, 10);
  for (const bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "dropped" : "command line");
    // The good file among them still opens.
    std::vector<std::wstring> named = paths;
    // The good file goes in at index 2, between names that fail: a failure before it must not stop
    // it from opening, and the names after it must still be reported.
    named.insert(named.begin() + 2, good);
    // The list of actions is empty, so the second argument answers each box with OK, however many
    // come.
    ModalScript script({}, ModalScript::Press(IDOK));
    if (dropped) {
      StartEditor();
      SendMessageW(FMain->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(named)), 0);
    } else {
      StartEditor(named);
    }
    // One box is expected for each name that fails. The good file adds none, so box i belongs to
    // paths[i] below, provided that the names are handled in order.
    ASSERT_TRUE(PumpUntil([&] { return script.Seen().size() == paths.size(); }));
    ASSERT_TRUE(PumpUntil([&] { return FMain->Children().size() == 1; }));
    for (std::size_t i = 0; i < paths.size(); ++i) {
      SCOPED_TRACE(UnopenableNames()[i].what);
      const std::wstring start = L"Cannot open \"" + paths[i] + L"\": ";
      const std::wstring& text = script.Seen()[i].text;
      EXPECT_EQ(text.substr(0, start.size()), start) << app::Narrow(text);
      // Demands more than four characters after the colon and space, so that an empty or stub
      // reason fails the test.
      EXPECT_GT(text.size(), start.size() + 4) << "a reason follows: " << app::Narrow(text);
      EXPECT_EQ(script.Seen()[i].owner, FMain->Handle());
    }
    EXPECT_EQ(WindowCaption(FMain->ActiveChild()->Handle()), L"good.png");
    // Ends this round's editor, since the next round starts one of its own and counts children and
    // boxes from zero.
    CloseEditor();
  }
}

struct CommandLineCase {
  const wchar_t* line;
  std::vector<std::wstring> arguments;
};
class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};
// The program's own name is dropped and quotes are taken off. In the last case the quoted path
// with spaces stays one argument, so two arguments come back and not four.
TEST_P(CommandLine, EveryArgumentAfterTheProgramCounts) {
  EXPECT_EQ(app::CommandLineArguments(GetParam().line), GetParam().arguments);
}
INSTANTIATE_TEST_SUITE_P(All, CommandLine,
                         ::testing::Values(CommandLineCase{L"Pictavo.exe", {}},
                                           CommandLineCase{L"Pictavo.exe a.png", {L"a.png"}},
                                           CommandLineCase{L"Pictavo.exe a.png b.png", {L"a.png", L"b.png"}},
                                           CommandLineCase{L"\"C:\\my pics\\Pictavo.exe\" \"C:\\my pics\\a b.png\" c",
                                                           {L"C:\\my pics\\a b.png", L"c"}}));

TEST_F(EditorTest, DroppedFilesOpenEachAtTheTopLeft) {
  StartEditor();
  std::vector<std::wstring> paths;
  for (const wchar_t* name : {L"one.png", L"two.bmp", L"three.png"}) paths.push_back(MakeImage(name, 40, 30));
  HGLOBAL drop = DropOf(paths);
  // An empty script answers nothing but still records a box that opens, so the check of Seen()
  // below proves that the drop was silent.
  ModalScript script({});
  EXPECT_EQ(SendMessageW(FMain->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0), 0);
  Pump(50);
  const auto children = FMain->Children();
  ASSERT_EQ(children.size(), 3u);
  // Windows opened by a drop lie on top of each other at 0,0 and are not cascaded, so each is held
  // to the same place.
  for (TChildForm* child : children) {
    const POINT p = PlaceInWorkspace(child->Handle());
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
  }
  EXPECT_TRUE(script.Seen().empty());
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"40 x 30 pixels - 100% zoom");
}

TEST_F(EditorTest, FittingImageOpensAtFullSizeWithTheFrameAround) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"fit.png", 120, 90));
  ASSERT_TRUE(child);
  const FrameMetrics m = FMain->ReadMetrics();
  const SIZE size = WindowSize(child->Handle());
  EXPECT_EQ(size.cx, 120 + m.frameW);
  EXPECT_EQ(size.cy, 90 + m.frameH);
  EXPECT_FLOAT_EQ(child->ImgView().Scale(), 1.0f);
  // The view shows the whole image: nothing to scroll.
  const POINT origin = child->ImgView().Origin();
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  RECT client;
  // The view's client area is exactly the image's size: a scroll bar inside it would have taken
  // some of the 120 x 90 pixels.
  GetClientRect(child->ImgView().Handle(), &client);
  EXPECT_EQ(client.right, 120);
  EXPECT_EQ(client.bottom, 90);
}

TEST_F(EditorTest, WideImageOpensScaledDown) {
  StartEditor();
  const Size2 main = FMain->MainSize();
  const FrameMetrics m = FMain->ReadMetrics();
  const int availW = main.width - m.frameW;
  // Three times as wide as the room, and short.
  TChildForm* child = Open(MakeImage(L"wide.png", availW * 3 - 5, 50));
  ASSERT_TRUE(child);
  EXPECT_FLOAT_EQ(child->ImgView().Scale(), 1.0f / 3);
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), std::to_wstring(availW * 3 - 5) + L" x 50 pixels - 33% zoom");
}

TEST_F(EditorTest, ZoomStepsLimitsAndWindowGrowth) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"zoom.png", 150, 100));
  ASSERT_TRUE(child);
  const FrameMetrics m = FMain->ReadMetrics();
  FMain->ClickZoomIn();
  EXPECT_FLOAT_EQ(child->ImgView().Scale(), 2.0f);
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"150 x 100 pixels - 200% zoom");
  EXPECT_EQ(WindowSize(child->Handle()).cx, 300 + m.frameW);
  EXPECT_EQ(WindowSize(child->Handle()).cy, 200 + m.frameH);
  // More steps than the scale has, so the zoom must stop at its upper limit of 32 and further
  // clicks must do nothing.
  for (int i = 0; i < 40; ++i) FMain->ClickZoomIn();
  EXPECT_FLOAT_EQ(child->ImgView().Scale(), 32.0f);
  // 4800 x 3200 pixels on screen: the window stops at the room the frame has.
  const Size2 main = FMain->MainSize();
  EXPECT_EQ(WindowSize(child->Handle()).cx, main.width - m.frameW);
  EXPECT_EQ(WindowSize(child->Handle()).cy, main.height - m.frameH - m.chromeH);
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  GetScrollInfo(child->ImgView().Handle(), SB_HORZ, &si);
  // A scroll range includes its last position, so an image shown 150 * 32 = 4800 pixels wide runs
  // from 0 to 4799. The page must be smaller than that, or there would be nothing to scroll.
  EXPECT_EQ(si.nMax, 4799);
  EXPECT_LT(int(si.nPage), 4800);
  // Likewise more steps than needed, down to the lower limit of 0.05.
  for (int i = 0; i < 60; ++i) FMain->ClickZoomOut();
  EXPECT_FLOAT_EQ(child->ImgView().Scale(), 0.05f);
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"150 x 100 pixels - 5% zoom");
}

TEST_F(EditorTest, MaximisedImageWindowKeepsItsSizeWhenZooming) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"max.png", 30, 20));
  ASSERT_TRUE(child);
  // Maximised through the MDI client, as MDI children are. Zooming normally fits the window to the
  // image, which must not happen in this state.
  SendMessageW(FMain->MdiClient(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child->Handle()), 0);
  Pump(30);
  const SIZE before = WindowSize(child->Handle());
  FMain->ClickZoomIn();
  EXPECT_FLOAT_EQ(child->ImgView().Scale(), 2.0f);
  EXPECT_EQ(WindowSize(child->Handle()).cx, before.cx);
  EXPECT_EQ(WindowSize(child->Handle()).cy, before.cy);
}

TEST_F(EditorTest, MouseWheelZooms) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"wheel.png", 30, 20));
  ASSERT_TRUE(child);
  // The wheel's movement is the high word of the first parameter, read as signed: WORD(-120) is
  // 65416 and comes back as -120. One notch is one zoom step, so the scale goes 1, 2, 1, 0.5.
  SendMessageW(child->ImgView().Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_FLOAT_EQ(child->ImgView().Scale(), 2.0f);
  SendMessageW(child->ImgView().Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
  SendMessageW(child->ImgView().Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
  EXPECT_FLOAT_EQ(child->ImgView().Scale(), 0.5f);
}

TEST_F(EditorTest, CommandsWithoutImageOnlyUpdateTheStatus) {
  StartEditor();
  ModalScript script({});
  // With no image window these commands have nothing to work on and must open no box. With an
  // image but no history, Undo and Redo do show a notice, as tested further down.
  FMain->ClickUndo();
  FMain->ClickRedo();
  FMain->ClickZoomIn();
  FMain->ClickZoomOut();
  EXPECT_TRUE(script.Seen().empty());
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"No Image Loaded.");
}

// Memory kept for repeated work goes back to the system after a tick of the
// idle timer with no large allocation or release in it, and only then.
TEST_F(EditorTest, KeptImageMemoryIsGivenBackAfterAnIdleTick) {
  StartEditor();
  // Empties the pool first, so that the bytes counted below come from this test's own blocks.
  pixelpool::Trim();
  // A window of the test's own carries this second idle timer. No message is pumped in this test,
  // so timers don't tick by themselves and the calls to Tick below are the ones that count.
  const HWND timerWindow = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(timerWindow);
  std::optional<TIdleMemory> idle(std::in_place, timerWindow);
  // Takes a block of the smallest size the pool keeps and returns it at once. Acquire fills in the
  // capacity, and the same value must go back to Release.
  const auto keep = [] {
    std::size_t capacity = 0;
    void* block = pixelpool::Acquire(pixelpool::kMinKeptBytes, capacity);
    pixelpool::Release(block, capacity);
  };
  keep();
  idle->Tick();  // the release happened since the last tick: busy
  EXPECT_GT(pixelpool::KeptBytes(), 0u);
  // Nothing was acquired or released since the previous tick, so this one counts as idle and
  // empties the pool.
  idle->Tick();
  EXPECT_EQ(pixelpool::KeptBytes(), 0u);
  // Fills the pool again and lets one busy tick pass, so that there is memory left for the last
  // check to see released.
  keep();
  idle->Tick();
  EXPECT_GT(pixelpool::KeptBytes(), 0u);
  // The idle object was built on this window, so it is destroyed before the window is.
  idle.reset();
  DestroyWindow(timerWindow);
  // The system saying memory is short empties the pool at once.
  SendMessageW(FMain->Handle(), WM_COMPACTING, 0x8000, 0);
  EXPECT_EQ(pixelpool::KeptBytes(), 0u);
}

TEST_F(EditorTest, UndoAndRedoNoticesWhenNothingToDo) {
  StartEditor();
  ASSERT_TRUE(Open(MakeImage(L"u.png", 20, 20)));
  // One press for each of the two notices. Both clicks wait in their box, so the script has to be
  // in place before the first.
  ModalScript script({ModalScript::Press(IDOK), ModalScript::Press(IDOK)});
  FMain->ClickUndo();
  FMain->ClickRedo();
  ASSERT_EQ(script.Seen().size(), 2u);
  EXPECT_EQ(script.Seen()[0].text, L"There is nothing to undo.");
  EXPECT_EQ(script.Seen()[0].caption, L"Sorry!");
  EXPECT_EQ(script.Seen()[1].text, L"There is nothing to redo.");
  EXPECT_EQ(script.Seen()[1].caption, L"Sorry!");
}

TEST_F(EditorTest, UndoBringsBackTheFormerImageAndSize) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"resize.png", 140, 130));
  ASSERT_TRUE(child);
  // A copy taken before the change, to compare pixel by pixel after Undo.
  const TBitmap32 original = child->ImgView().Bitmap();
  const SIZE before = WindowSize(child->Handle());
  // A change of size, as a resize makes it.
  child->ImgView().Bitmap() = TestPattern(280, 170);
  // PushUndo comes after the change because it records the new state; the opened image is already
  // the history's first. Writing to the bitmap alone would leave nothing to undo.
  child->PushUndo();
  // Changing the bitmap directly doesn't touch the window, so it is fitted here. Undo has to refit
  // it without this help, which the sizes below check.
  FMain->FitActiveWindow();
  EXPECT_NE(WindowSize(child->Handle()).cx, before.cx);
  FMain->ClickUndo();
  EXPECT_TRUE(child->ImgView().Bitmap().SamePixels(original));
  EXPECT_EQ(WindowSize(child->Handle()).cx, before.cx);
  EXPECT_EQ(WindowSize(child->Handle()).cy, before.cy);
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"140 x 130 pixels - 100% zoom");
  FMain->ClickRedo();
  EXPECT_EQ(child->ImgView().Bitmap().Width(), 280);
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"280 x 170 pixels - 100% zoom");
}

// Tab moves between the toolbar and the workspace; collapsing has Ctrl+F1.
TEST_F(EditorTest, CtrlF1CollapsesAndRestoresTheToolbar) {
  StartEditor();
  RECT before;
  GetWindowRect(FMain->Pager().Handle(), &before);
  EXPECT_EQ(before.bottom - before.top, 122);
  // Sets Ctrl as pressed in this thread's keyboard state, with the high bit 0x80 meaning down.
  // Accelerators read their modifiers from that state and not from the message.
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  // Despite its name this is a press of F1. It is used twice while Ctrl stays down: once to
  // collapse, once to restore.
  MSG tab{FMain->Handle(), WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
  ASSERT_TRUE(FMain->TranslateShortcut(tab));
  RECT collapsed;
  GetWindowRect(FMain->Pager().Handle(), &collapsed);
  EXPECT_EQ(collapsed.bottom - collapsed.top, 24);
  EXPECT_FALSE(IsWindowVisible(FMain->StatusBar()));
  EXPECT_FALSE(FMain->Pager().AppButtonVisible());
  RECT workspace;
  GetWindowRect(FMain->MdiClient(), &workspace);
  // The workspace must move up to the collapsed toolbar's lower edge, leaving no gap and no
  // overlap.
  EXPECT_EQ(workspace.top, collapsed.bottom);
  ASSERT_TRUE(FMain->TranslateShortcut(tab));
  // Ctrl is released again, or the thread would go on reading later keys as Ctrl combinations.
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  RECT restored;
  GetWindowRect(FMain->Pager().Handle(), &restored);
  EXPECT_EQ(restored.bottom - restored.top, 122);
  EXPECT_TRUE(IsWindowVisible(FMain->StatusBar()));
  EXPECT_TRUE(FMain->Pager().AppButtonVisible());
}

struct ShortcutCase {
  const char* name;
  BYTE modifiers;  // FCONTROL, FSHIFT
  WORD key;
  WORD command;
};
class Shortcuts : public ::testing::TestWithParam<ShortcutCase> {};
// Looks for an entry with the same key, command and exact modifiers. FVIRTKEY is masked out, but
// an extra Shift or Alt makes an entry differ: Ctrl+Z does not match the Ctrl+Shift+Z of Redo.
TEST_P(Shortcuts, EveryShortcutOfTheCommandTableIsBound) {
  const ShortcutCase& c = GetParam();
  bool found = false;
  for (const ACCEL& a : cmd::Shortcuts())
    if (a.key == c.key && (a.fVirt & (FCONTROL | FSHIFT | FALT)) == c.modifiers && a.cmd == c.command) found = true;
  EXPECT_TRUE(found);
}
// Several keys share a command, so each combination is a case of its own. The names become part of
// the test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, Shortcuts,
                         ::testing::Values(ShortcutCase{"open", FCONTROL, 'O', cmd::FileOpen},
                                           ShortcutCase{"save", FCONTROL, 'S', cmd::FileSaveAs},
                                           ShortcutCase{"undo", FCONTROL, 'Z', cmd::EditUndo},
                                           ShortcutCase{"redo", FCONTROL | FSHIFT, 'Z', cmd::EditRedo},
                                           ShortcutCase{"copy", FCONTROL, 'C', cmd::EditCopy},
                                           ShortcutCase{"paste", FCONTROL, 'V', cmd::EditPaste},
                                           ShortcutCase{"zoomin", 0, VK_ADD, cmd::ZoomIn},
                                           ShortcutCase{"zoomout", 0, VK_SUBTRACT, cmd::ZoomOut},
                                           ShortcutCase{"lastfilter", FCONTROL, 'F', cmd::LastFilter},
                                           ShortcutCase{"collapse", FCONTROL, VK_F1, cmd::CollapseToolbar},
                                           ShortcutCase{"zoomin_equals", FCONTROL, VK_OEM_PLUS, cmd::ZoomIn},
                                           ShortcutCase{"zoomin_plus", FCONTROL | FSHIFT, VK_OEM_PLUS, cmd::ZoomIn},
                                           ShortcutCase{"zoomin_ctrl_keypad", FCONTROL, VK_ADD, cmd::ZoomIn},
                                           ShortcutCase{"zoomout_minus", FCONTROL, VK_OEM_MINUS, cmd::ZoomOut},
                                           ShortcutCase{"zoomout_ctrl_keypad", FCONTROL, VK_SUBTRACT, cmd::ZoomOut},
                                           ShortcutCase{"fit", FCONTROL, '0', cmd::ZoomToFit},
                                           ShortcutCase{"fit_keypad", FCONTROL, VK_NUMPAD0, cmd::ZoomToFit},
                                           ShortcutCase{"next_pane", 0, VK_TAB, cmd::NextPane},
                                           ShortcutCase{"previous_pane", FSHIFT, VK_TAB, cmd::NextPane},
                                           ShortcutCase{"next_pane_f6", 0, VK_F6, cmd::NextPane}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, KeypadPlusZoomsThroughTheShortcutTable) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"k.png", 30, 20));
  ASSERT_TRUE(child);
  // The message is addressed to the image view, which is where the focus would be, yet the main
  // form's shortcut table must take it.
  MSG plus{child->ImgView().Handle(), WM_KEYDOWN, VK_ADD, 0, 0, {0, 0}};
  ASSERT_TRUE(FMain->TranslateShortcut(plus));
  EXPECT_FLOAT_EQ(child->ImgView().Scale(), 2.0f);
}

struct ScrollCase {
  const char* name;
  WORD key;
  bool ctrl;
  LONG dx, dy;
};
// EditorTest already brings the fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second ::testing::Test base.
class KeyboardScrolling : public EditorTest, public ::testing::WithParamInterface<ScrollCase> {};
TEST_P(KeyboardScrolling, ArrowKeysMoveTheView) {
  const ScrollCase& c = GetParam();
  StartEditor();
  TChildForm* child = Open(MakeImage(L"big.png", 2400, 2400));
  ASSERT_TRUE(child);
  // An image of 2400 x 2400 may open scaled down to fit. At full size it is larger than the view,
  // which gives the keys something to scroll.
  child->ImgView().SetScale(1.0f);
  const POINT start = child->ImgView().Origin();
  // The largest step is 250 pixels. With more than that above and to the left, a step isn't cut
  // short at the edge and the exact distances can be compared.
  ASSERT_GT(start.x, 250);  // room to scroll either way
  ASSERT_GT(start.y, 250);
  BYTE keys[256];
  GetKeyboardState(keys);
  // The key message carries no modifiers, so Ctrl is put into the thread's keyboard state for the
  // view to read, and taken out again after the key.
  keys[VK_CONTROL] = c.ctrl ? 0x80 : 0;
  SetKeyboardState(keys);
  SendMessageW(child->ImgView().Handle(), WM_KEYDOWN, c.key, 0);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  const POINT end = child->ImgView().Origin();
  EXPECT_EQ(end.x - start.x, c.dx);
  EXPECT_EQ(end.y - start.y, c.dy);
}
// A plain arrow moves the view by 25 pixels and one with Ctrl by 250, ten times as far. The sign
// is the origin's: Up lowers y. A key that is no arrow moves nothing.
INSTANTIATE_TEST_SUITE_P(
    All, KeyboardScrolling,
    ::testing::Values(ScrollCase{"up", VK_UP, false, 0, -25}, ScrollCase{"down", VK_DOWN, false, 0, 25},
                      ScrollCase{"left", VK_LEFT, false, -25, 0}, ScrollCase{"right", VK_RIGHT, false, 25, 0},
                      ScrollCase{"ctrl_up", VK_UP, true, 0, -250}, ScrollCase{"ctrl_right", VK_RIGHT, true, 250, 0},
                      ScrollCase{"other_key", 'A', false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, LeftDragPansByThePointerMovementRightDragDoesNot) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"pan.png", 2000, 2000));
  ASSERT_TRUE(child);
  TImageView& view = child->ImgView();
  view.SetScale(1.0f);
  const POINT start = view.Origin();
  HWND v = view.Handle();
  // Pressing the right button shows the four-way arrow, but moving with it held leaves the image
  // where it is and brings back the hand.
  SendMessageW(v, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
  EXPECT_EQ(view.Cursor(), LoadCursorW(nullptr, IDC_SIZEALL));
  SendMessageW(v, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(60, 50));
  EXPECT_EQ(view.Origin().x, start.x);
  EXPECT_EQ(view.Cursor(), app::HandCursor());
  SendMessageW(v, WM_RBUTTONUP, 0, MAKELPARAM(60, 50));
  SendMessageW(v, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  // The image follows the pointer, so the origin moves the other way: from 100,100 to 90,80 the
  // pointer goes 10 left and 20 up, and the origin gains 10 and 20.
  SendMessageW(v, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 80));
  EXPECT_EQ(view.Origin().x, start.x + 10);
  EXPECT_EQ(view.Origin().y, start.y + 20);
  // The total counts from where the button went down, not from the last move on top of it: 120,90
  // is 20 right and 10 down less... of 100,100, hence -20 and +10 from the start.
  SendMessageW(v, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 90));
  EXPECT_EQ(view.Origin().x, start.x - 20);
  EXPECT_EQ(view.Origin().y, start.y + 10);
  SendMessageW(v, WM_LBUTTONUP, 0, MAKELPARAM(120, 90));
  EXPECT_EQ(view.Cursor(), app::HandCursor());
  EXPECT_NE(app::HandCursor(), LoadCursorW(nullptr, IDC_HAND));  // the program's own "DRAGHAND"
}

TEST_F(EditorTest, FreshImageClosesWithoutQuestion) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"c.png", 20, 20));
  ASSERT_TRUE(child);
  // An unchanged image must close without asking; a box would be recorded here and fail the check
  // below.
  ModalScript script({});
  SendMessageW(child->Handle(), WM_CLOSE, 0, 0);
  Pump(30);
  EXPECT_TRUE(FMain->Children().empty());
  EXPECT_TRUE(script.Seen().empty());
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"No Image Loaded.");
}

namespace {
// A changed image with a state to redo: two changes, one undone.
struct ChangedImage {
  TChildForm* child = nullptr;
  TBitmap32 shown;  // the image on show, state 1 of 2
};

// Builds the history 0 (as opened), 1 (first colour), 2 (second colour) and steps back to 1. Each
// PushUndo follows its change, since it records the state just made. ClickUndo works on the active
// window, so `child` must be the active one when this is called.
ChangedImage ChangeWithRedo(TMainForm& main, TChildForm* child, TColor32 first, TColor32 second) {
  child->ImgView().Bitmap().Clear(first);
  child->PushUndo();
  child->ImgView().Bitmap().Clear(second);
  child->PushUndo();
  main.ClickUndo();
  return {child, child->ImgView().Bitmap()};
}

// Save As's dialog, by its file name box, rather than a message box.
bool IsFileDialog(const SeenBox& box) { return box.ChildIds().count(cmb13) > 0; }

// The window still open with its image and its whole history: Undo and Redo
// reach the same states as before.
void ExpectKept(TMainForm& main, const ChangedImage& kept, TColor32 second) {
  // A failed ASSERT leaves this helper but not the calling test. It stops here because the lines
  // below use the window.
  ASSERT_TRUE(IsWindow(kept.child->Handle()));
  const TUndoUnit& undo = kept.child->Undo();
  EXPECT_EQ(undo.Index(), 1);
  EXPECT_EQ(undo.Top(), 2);
  EXPECT_TRUE(kept.child->ImgView().Bitmap().SamePixels(kept.shown));
  // Undo and Redo act on the active image window, so with several open this one is brought to the
  // front first.
  SendMessageW(main.MdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(kept.child->Handle()), 0);
  // Walks the whole history: Redo goes from state 1 to 2, whose colour is checked, and two Undos
  // go back to 0, where nothing is left to undo. The image is therefore in state 0 when this
  // returns, no longer in the state on show before.
  main.ClickRedo();
  EXPECT_EQ(kept.child->ImgView().Bitmap().Pixel(0, 0), second);
  main.ClickUndo();
  main.ClickUndo();
  EXPECT_FALSE(undo.CanUndo());
}
}  // namespace

struct CloseCase {
  const char* name;
  int answer;
  bool stays;
  bool replaceExisting = false;  // Yes: a name chosen whose file exists, and its replacing refused
};
class CloseQuestion : public EditorTest, public ::testing::WithParamInterface<CloseCase> {};
// Each case lists the boxes it expects as answers, then closes the window with WM_CLOSE. A refused
// or cancelled save must count as "don't close", exactly as Cancel does.
TEST_P(CloseQuestion, ChangedImageAsksBeforeClosing) {
  const CloseCase& c = GetParam();
  StartEditor();
  TChildForm* opened = Open(MakeImage(L"q.png", 20, 20));
  ASSERT_TRUE(opened);
  const TColor32 second = Color32(4, 5, 6);
  const ChangedImage changed = ChangeWithRedo(*FMain, opened, Color32(1, 2, 3), second);
  const std::wstring existing = MakeImage(L"existing.png", 10, 10);
  const std::string existingBytes = FileBytes(existing);
  // The answers are used in the order in which the boxes appear. Yes with a refused replace needs
  // three: the question, the file dialog and the replace prompt. Yes alone needs two, No and
  // Cancel one.
  std::vector<ModalScript::Action> answers{ModalScript::Press(c.answer)};
  if (c.answer == IDYES && c.replaceExisting) {
    answers.push_back(ModalScript::ChooseFile(existing));
    answers.push_back(ModalScript::Press(IDNO));  // "Do you want to replace it?"
  } else if (c.answer == IDYES) {
    answers.push_back(ModalScript::Press(IDCANCEL));  // the save dialog
  }
  ModalScript script(answers);
  // The handle is kept apart from the form, because in the "no" case the window is gone by the
  // time it is looked at.
  HWND handle = opened->Handle();
  // Sent and not posted: the call returns after the questions have been answered, so the script's
  // record is complete.
  SendMessageW(handle, WM_CLOSE, 0, 0);
  Pump(50);
  ASSERT_EQ(script.Seen().size(), answers.size());
  EXPECT_EQ(script.Seen()[0].text, L"Save changes to this photo?");
  EXPECT_EQ(script.Seen()[0].caption, L"Photo Editor");
  if (c.answer == IDYES) EXPECT_TRUE(IsFileDialog(script.Seen()[1]));
  if (c.replaceExisting) EXPECT_NE(script.Seen()[2].text.find(L"already exists."), std::wstring::npos);
  // Refusing the replacement must leave the existing file byte for byte as it was. In the cases
  // that never name the file this holds as well.
  EXPECT_EQ(FileBytes(existing), existingBytes);
  EXPECT_EQ(IsWindow(handle) != 0, c.stays);
  // Looked at just when the window stays, since otherwise the form behind `changed` has been
  // closed.
  if (c.stays) ExpectKept(*FMain, changed, second);
}
INSTANTIATE_TEST_SUITE_P(All, CloseQuestion,
                         ::testing::Values(CloseCase{"cancel_keeps", IDCANCEL, true},
                                           CloseCase{"no_closes", IDNO, false},
                                           CloseCase{"yes_then_cancelled_save_keeps", IDYES, true},
                                           CloseCase{"yes_then_refused_replace_keeps", IDYES, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The editor's exit stops at a save that did not happen, cancelled or
// failed, whichever window asked: every window stays open with its changes
// and its history.
struct ExitCase {
  const char* name;
  std::vector<int> questionAnswers;  // to each window's question in turn
  bool saveFails;                    // Yes: the file chosen cannot be written; else Save As is cancelled
};
class ExitWithChanges : public EditorTest, public ::testing::WithParamInterface<ExitCase> {};
// Both windows get changes and a state to redo. Closing the editor then runs into a save that does
// not happen, and the test checks that no window was closed on the way, not even one whose
// question was already answered with No.
TEST_P(ExitWithChanges, AnUnsavedImageKeepsTheEditorAndEveryWindow) {
  const ExitCase& c = GetParam();
  StartEditor();
  const TColor32 second = Color32(40, 50, 60);
  std::vector<ChangedImage> changed;
  for (const wchar_t* name : {L"e1.png", L"e2.png"}) {
    TChildForm* child = Open(MakeImage(name, 30, 20));
    ASSERT_TRUE(child);
    changed.push_back(ChangeWithRedo(*FMain, child, Color32(10, 20, 30), second));
  }
  // Another program has the target open and lets nobody write it.
  const std::wstring target = MakeImage(L"held.png", 10, 10);
  // Sharing for reading alone makes an attempt to open the file for writing fail while this handle
  // lives, which is until the end of the test.
  const OwnedFile held(CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(held);
  std::vector<ModalScript::Action> answers;
  // Works out the boxes from the answers. {IDNO, IDYES} with a cancelled save gives three: No,
  // Yes, Cancel. {IDYES} with a failing save gives four: Yes, the file, Yes to replacing it, OK to
  // the error.
  for (int answer : c.questionAnswers) {
    answers.push_back(ModalScript::Press(answer));
    if (answer != IDYES) continue;
    if (c.saveFails) {
      answers.push_back(ModalScript::ChooseFile(target));
      answers.push_back(ModalScript::Press(IDYES));  // replace it
      answers.push_back(ModalScript::Press(IDOK));   // the error
    } else {
      answers.push_back(ModalScript::Press(IDCANCEL));
    }
  }
  ModalScript script(answers);
  HWND main = FMain->Handle();
  SendMessageW(main, WM_CLOSE, 0, 0);
  Pump(50);
  // Checks both ways: each prepared answer was used, and by the count below no further box
  // appeared.
  EXPECT_TRUE(script.Finished());
  ASSERT_EQ(script.Seen().size(), answers.size());  // no question after the save that did not happen
  if (c.saveFails)
    EXPECT_NE(script.Seen().back().text.find(L"held.png"), std::wstring::npos);
  else
    EXPECT_TRUE(IsFileDialog(script.Seen().back()));
  ASSERT_TRUE(IsWindow(main));
  // In the second case the first window was answered with No. It must still be open, because the
  // exit as a whole was called off.
  EXPECT_EQ(FMain->Children().size(), 2u);
  // Takes each window in turn through its history, so changes or redo states thrown away during
  // the abandoned exit would show up.
  for (const ChangedImage& kept : changed) ExpectKept(*FMain, kept, second);
}
INSTANTIATE_TEST_SUITE_P(All, ExitWithChanges,
                         ::testing::Values(ExitCase{"first_window_yes_then_cancel", {IDYES}, false},
                                           ExitCase{"first_no_second_yes_then_cancel", {IDNO, IDYES}, false},
                                           ExitCase{"first_window_yes_and_the_save_fails", {IDYES}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, UndoingEveryChangeClosesWithoutQuestionRedoAsksAgain) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"r.png", 20, 20));
  ASSERT_TRUE(child);
  child->ImgView().Bitmap().Clear(Color32(9, 9, 9));
  child->PushUndo();
  FMain->ClickUndo();
  {
    // The script ends with this block, so that it is gone before the one that answers the real
    // question is set up.
    ModalScript silent({});
    // Calls the query directly: it gives the answer to "may this close?" without closing the
    // window, so the same window can be asked again after Redo.
    EXPECT_TRUE(child->FormCloseQuery());
    EXPECT_TRUE(silent.Seen().empty());
  }
  FMain->ClickRedo();
  ModalScript script({ModalScript::Press(IDCANCEL)});
  // Redo makes the image differ from the opened one again, so the question returns, and Cancel
  // makes the query say no.
  EXPECT_FALSE(child->FormCloseQuery());
  EXPECT_EQ(script.Seen().size(), 1u);
}

TEST_F(EditorTest, CancelWhileTheEditorClosesKeepsItOpen) {
  StartEditor();
  TChildForm* first = Open(MakeImage(L"a.png", 20, 20));
  ASSERT_TRUE(first);
  first->ImgView().Bitmap().Clear(Color32(1, 1, 1));
  first->PushUndo();
  // The second image stays unchanged. The single question counted below therefore belongs to the
  // first, and the unchanged window must stay open too.
  ASSERT_TRUE(Open(MakeImage(L"b.png", 20, 20)));
  ModalScript script({ModalScript::Press(IDCANCEL)});
  SendMessageW(FMain->Handle(), WM_CLOSE, 0, 0);
  Pump(50);
  EXPECT_TRUE(IsWindow(FMain->Handle()));
  EXPECT_EQ(FMain->Children().size(), 2u);
  EXPECT_EQ(script.Seen().size(), 1u);
}

TEST_F(EditorTest, ClosingTheEditorWithUnchangedImagesAsksNothing) {
  StartEditor();
  ASSERT_TRUE(Open(MakeImage(L"a.png", 20, 20)));
  ModalScript script({});
  // Read before closing: the test needs the handle afterwards to ask whether the window still
  // exists.
  HWND main = FMain->Handle();
  SendMessageW(main, WM_CLOSE, 0, 0);
  Pump(30);
  EXPECT_FALSE(IsWindow(main));
  EXPECT_TRUE(script.Seen().empty());
}

TEST_F(EditorTest, FailedSaveFromTheCloseQuestionKeepsTheWindow) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"keep.png", 20, 20));
  ASSERT_TRUE(child);
  child->ImgView().Bitmap().Clear(Color32(7, 7, 7));
  child->PushUndo();
  const std::wstring target = MakeImage(L"held.png", 10, 10);
  // Keeps the file open without sharing it for writing, so that the save fails after the user has
  // agreed to replace it.
  HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ModalScript script({ModalScript::Press(IDYES), ModalScript::ChooseFile(target), ModalScript::Press(IDYES),
                      ModalScript::Press(IDOK)});
  HWND handle = child->Handle();
  SendMessageW(handle, WM_CLOSE, 0, 0);
  Pump(50);
  // Released after the close attempt has run its course; earlier, the save could have succeeded.
  CloseHandle(held);
  ASSERT_EQ(script.Seen().size(), 4u);  // question, save dialog, replace question, error
  EXPECT_NE(script.Seen()[3].text.find(L"held.png"), std::wstring::npos);
  EXPECT_TRUE(IsWindow(handle));  // the changes were not saved, so the window stays
}

TEST_F(EditorTest, CornerBetweenTheScrollBarsIsASizeGrip) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"grip.png", 200, 150));
  ASSERT_TRUE(child);
  HWND view = child->ImgView().Handle();
  RECT client;
  GetClientRect(view, &client);
  // Two pixels beyond the client area on both axes, so the point belongs to the window's
  // non-client part.
  POINT corner{client.right + 2, client.bottom + 2};  // inside the box below the vertical bar
  ClientToScreen(view, &corner);
  // The hit test takes screen coordinates, hence the conversion above. Answering HTBOTTOMRIGHT is
  // what makes the system treat a drag there as resizing; a point in the middle of the image must
  // stay plain client area.
  EXPECT_EQ(SendMessageW(view, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTBOTTOMRIGHT);
  POINT inside{client.right / 2, client.bottom / 2};
  ClientToScreen(view, &inside);
  EXPECT_EQ(SendMessageW(view, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
}

TEST_F(EditorTest, ZoomingOutLeavesNoStaleImageOnTheWorkspace) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"bright.png", 160, 120));
  ASSERT_TRUE(child);
  for (int i = 0; i < 3; ++i) FMain->ClickZoomIn();
  RECT large;
  GetWindowRect(child->Handle(), &large);
  // Moves the rectangle from the screen's coordinates to the workspace's, which are those of the
  // screenshot. Given two points, the call converts both corners.
  MapWindowPoints(nullptr, FMain->MdiClient(), reinterpret_cast<POINT*>(&large), 2);
  ASSERT_GT(large.right - large.left, 600);
  const COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);
  // More than half of the window's area has to differ from the workspace colour before the zoom
  // out. This makes sure that the large image was really drawn and could have left something
  // behind.
  const int largeArea = (large.right - large.left) * (large.bottom - large.top);
  // The large window is on the screen.
  ASSERT_TRUE(
      PumpUntil([&] { return PixelsNotOf(ScreenShotOf(FMain->MdiClient()), workspace, large) > largeArea / 2; }));
  for (int i = 0; i < 3; ++i) FMain->ClickZoomOut();
  RECT small;
  GetWindowRect(child->Handle(), &small);
  MapWindowPoints(nullptr, FMain->MdiClient(), reinterpret_cast<POINT*>(&small), 2);
  ASSERT_LT(small.right - small.left, 300);
  // Where the large window was and the small one is not, only the workspace shows.
  int stale = -1;
  // The lambda keeps the latest count. If the wait runs out, the check below reports how many
  // wrong pixels were left; -1 would mean that no picture was taken.
  PumpUntil([&] { return (stale = PixelsNotOf(ScreenShotOf(FMain->MdiClient()), workspace, large, small)) == 0; });
  EXPECT_EQ(stale, 0);
}

TEST_F(EditorTest, StatusBarShowsOneSizeGripAfterTheEditorGrows) {
  StartEditor();
  // The editor starts maximised, so it is restored before being given sizes of its own.
  ShowWindow(FMain->Handle(), SW_RESTORE);
  SetWindowPos(FMain->Handle(), nullptr, 50, 50, 800, 600, SWP_NOZORDER);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The width of a vertical scroll bar is used as the width of the grip in the corner.
  const int grip = GetSystemMetrics(SM_CXVSCROLL);
  // The grip is on the screen at the right edge.
  ASSERT_TRUE(PumpUntil([&] {
    const TBitmap32 shot = ScreenShotOf(FMain->StatusBar());
    return PixelsNotOf(shot, face, {shot.Width() - grip, 0, shot.Width(), shot.Height()}) > 0;
  }));
  SetWindowPos(FMain->Handle(), nullptr, 50, 50, 1150, 600, SWP_NOZORDER);
  // Between the text and the grip at the right edge the bar is plain: no
  // grip is left where the right edge was before.
  int stale = -1;
  PumpUntil([&] {
    const TBitmap32 shot = ScreenShotOf(FMain->StatusBar());
    // With the bar about 1150 pixels wide, the stretch starts near 383 and ends two grip widths
    // before the right edge. The former edge near 800 lies well inside, so a grip left there would
    // be counted. The 4 pixels at top and bottom leave out the bar's borders.
    const RECT middle = {shot.Width() / 3, 4, shot.Width() - 2 * grip, shot.Height() - 4};
    return (stale = PixelsNotOf(shot, face, middle)) == 0;
  });
  EXPECT_EQ(stale, 0);
}

TEST_F(EditorTest, EachCloseQuestionAtExitShowsItsImageWindowInFront) {
  StartEditor();
  std::vector<HWND> changed;
  for (const wchar_t* name : {L"w1.png", L"w2.png", L"w3.png", L"w4.png"}) {
    TChildForm* child = Open(MakeImage(name, 60, 40));
    ASSERT_TRUE(child);
    child->ImgView().Bitmap().Clear(Color32(5, 6, 7));
    child->PushUndo();
    changed.push_back(child->Handle());
  }
  std::vector<HWND> activeWhenAsked;
  // Notes the active image window while the question is still open, then answers No. The order
  // matters: after the answer the window closes and another becomes active.
  const ModalScript::Action recordAndSayNo = [&](HWND box) {
    TChildForm* active = FMain->ActiveChild();
    activeWhenAsked.push_back(active ? active->Handle() : nullptr);
    ModalScript::Press(IDNO)(box);
  };
  // The empty list makes the recording action answer each question, so it runs once for every box.
  ModalScript script({}, recordAndSayNo);
  HWND main = FMain->Handle();
  SendMessageW(main, WM_CLOSE, 0, 0);
  Pump(30);
  EXPECT_FALSE(IsWindow(main));
  ASSERT_EQ(script.Seen().size(), 4u);
  for (const SeenBox& box : script.Seen()) EXPECT_EQ(box.text, L"Save changes to this photo?");
  // Each question came with another image window active, in front of the
  // others: every changed window in turn.
  std::sort(activeWhenAsked.begin(), activeWhenAsked.end());
  std::sort(changed.begin(), changed.end());
  EXPECT_EQ(activeWhenAsked, changed);
}

namespace {
// Takes the window's outer rectangle in the workspace's client coordinates, where the visible part
// starts at 0,0. Right and bottom are exclusive, so touching the edge still counts as inside.
// `where` is filled on failure too, for the test's message.
bool InsideWorkspace(HWND child, RECT* where = nullptr) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  RECT workspace;
  GetClientRect(GetParent(child), &workspace);
  if (where) *where = r;
  return r.left >= 0 && r.top >= 0 && r.right <= workspace.right && r.bottom <= workspace.bottom;
}

// True when both bars are there; a workspace with just one of them counts as having none.
bool HasScrollBars(HWND window) {
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  return (style & WS_HSCROLL) && (style & WS_VSCROLL);
}
}  // namespace

TEST_F(EditorTest, NewWindowsStayWithinTheWorkspace) {
  StartEditor();
  TChildForm* large = Open(MakeImage(L"large.png", 1200, 1600));
  ASSERT_TRUE(large);
  EXPECT_TRUE(InsideWorkspace(large->Handle()));
  // Copies the image in the active window, so each paste makes a window for another picture of
  // 1200 x 1600.
  FMain->ClickToolButtonCopy();
  // Each paste lands at the next cascade place, further right and down.
  ModalScript script({});
  for (int i = 0; i < 6; ++i) {
    FMain->ClickToolButtonPaste();
    Pump(20);
    TChildForm* pasted = FMain->ActiveChild();
    // The paste must have opened and activated a new window; otherwise the checks would measure
    // the first one again.
    ASSERT_NE(pasted, large);
    RECT r;
    EXPECT_TRUE(InsideWorkspace(pasted->Handle(), &r))
        << "paste " << i << ": " << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
    // A window grown by zooming in stays within reach as well.
    FMain->ClickZoomIn();
    EXPECT_TRUE(InsideWorkspace(pasted->Handle(), &r))
        << "zoomed " << i << ": " << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
  }
  EXPECT_TRUE(script.Seen().empty());
  // The workspace shows scroll bars when a child lies beyond its edges, so their absence confirms
  // the rectangles checked above.
  EXPECT_FALSE(HasScrollBars(FMain->MdiClient()));
}
TEST_F(EditorTest, WorkspaceScrollsToAWindowMovedBeyondItsEdges) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"moved.png", 200, 150));
  ASSERT_TRUE(child);
  HWND workspace = FMain->MdiClient();
  RECT area;
  GetClientRect(workspace, &area);
  // Dragged by its caption most of the way out at the bottom right.
  SetWindowPos(child->Handle(), nullptr, area.right - 60, area.bottom - 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The bars appear while messages are handled, after the move itself, so the test waits for them
  // before scrolling.
  ASSERT_TRUE(PumpUntil([&] { return HasScrollBars(workspace); }));
  // Scrolls to the far end both ways. The window's place is measured from the visible corner, so
  // scrolling brings it inside although nobody moved it.
  SendMessageW(workspace, WM_HSCROLL, SB_RIGHT, 0);
  SendMessageW(workspace, WM_VSCROLL, SB_BOTTOM, 0);
  Pump(30);
  RECT r;
  EXPECT_TRUE(InsideWorkspace(child->Handle(), &r)) << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
}

namespace {
// The sum of the differences in the three colour channels, from 0 to 765; the top byte is ignored.
// 0x102030 and 0x102040 differ by 16.
int Distance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift : {0, 8, 16}) d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
  return d;
}
// The sum of the three colour channels, from 0 for black to 765 for white.
int Brightness(std::uint32_t c) { return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF); }

// The pixels of a glyph (well darker than its button's face, the commonest
// colour inside it), and how many of them have a mirror image across its
// middle, left to right and top to bottom.
struct GlyphShape {
  // The mirrored counts reach `dark` when the glyph is fully symmetric that way. inUpperHalf is
  // measured against the button and not against the glyph, so it tells where in the button the
  // glyph sits.
  int dark = 0, mirroredLeftRight = 0, mirroredTopBottom = 0, inUpperHalf = 0;
};
// Finds the face colour, then the bounds of the dark pixels, then counts within those bounds.
// `inside` must hold at least one pixel, since the commonest colour is taken from the pixels
// counted.
GlyphShape ShapeOf(const ClientShot& shot, const RECT& inside) {
  std::map<std::uint32_t, int> colours;
  for (int y = inside.top; y < inside.bottom; ++y)
    for (int x = inside.left; x < inside.right; ++x) ++colours[shot.At(x, y)];
  const std::uint32_t face =
      std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  // Well darker means at least 151 of the 765 steps of brightness below the face, so slight
  // shading and the faint rims of smoothed edges are left out.
  const auto Dark = [&](std::uint32_t c) { return Brightness(c) < Brightness(face) - 150; };
  // Starts inside out, so that the first dark pixel sets all four sides. With no dark pixel it
  // stays that way, the loops below don't run, and the shape comes back with zeros.
  RECT box{inside.right, inside.bottom, inside.left, inside.top};  // the dark pixels' bounds
  for (int y = inside.top; y < inside.bottom; ++y)
    for (int x = inside.left; x < inside.right; ++x)
      if (Dark(shot.At(x, y)))
        box = {std::min(box.left, LONG(x)), std::min(box.top, LONG(y)), std::max(box.right, LONG(x + 1)),
               std::max(box.bottom, LONG(y + 1))};
  GlyphShape shape;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      if (!Dark(shot.At(x, y))) continue;
      ++shape.dark;
      // Mirrors within the glyph's own bounds, so an off-centre glyph can still be symmetric. With
      // left 4 and right 9, x = 4 is compared with 4 + 9 - 1 - 4 = 8, the last column inside.
      shape.mirroredLeftRight += Dark(shot.At(box.left + box.right - 1 - x, y));
      shape.mirroredTopBottom += Dark(shot.At(x, box.top + box.bottom - 1 - y));
      // Doubling avoids a rounded half: in a button 15 rows high, rows 0 to 7 count as upper,
      // since 2 * 7 = 14 is below 15.
      shape.inUpperHalf += 2 * (y - inside.top) < inside.bottom - inside.top;
    }
  return shape;
}
}  // namespace

// The caption buttons as the screen shows them: a minimise bar low in its
// button, a maximise box and a close cross, symmetric as drawn with the
// symbol font, not the letters "0", "1" and "r" that stand in for it when
// the font is missing.
TEST_F(EditorTest, AnImageWindowsCaptionButtonsShowTheirSymbolsOnTheScreen) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"caption.png", 300, 200));
  ASSERT_TRUE(child);
  TITLEBARINFO bar{sizeof(bar)};
  ASSERT_TRUE(GetTitleBarInfo(child->Handle(), &bar));
  const RECT& title = bar.rcTitleBar;
  ASSERT_GT(title.bottom - title.top, 8);
  ClientShot shot;
  std::vector<RECT> buttons;  // right to left, in the shot's coordinates
  const int middle = (title.bottom - title.top) / 2;
  // The buttons are runs of pixels unlike the caption's own colour along
  // the caption's middle row, reaching up and down to the caption's; the
  // close button stands apart, the other two may touch (one run of two).
  ASSERT_TRUE(PumpUntil([&] {
    // Each attempt takes a new picture and starts the list afresh, because an earlier one may show
    // a caption that is half drawn.
    shot = ShootScreen(title);
    buttons.clear();
    // The pixel at the right end of the middle row serves as the caption's own colour, so it must
    // lie beside the buttons and not on one.
    const std::uint32_t caption = shot.At(shot.width - 1, middle);
    int x = shot.width - 1, width = 0;
    while (buttons.size() < 3 && x > 0) {
      while (x > 0 && Distance(shot.At(x, middle), caption) < 60) --x;
      // The scan goes left and stops on the run's last pixel, so x + 1 is its exclusive right
      // edge. The same step after the second loop gives the inclusive left edge.
      const int right = x + 1;
      while (x > 0 && Distance(shot.At(x, middle), caption) >= 60) --x;
      const int left = x + 1;
      // Runs narrower than 8 pixels are no buttons and are passed over. The first run that is wide
      // enough is the close button, whose width becomes the measure for the others.
      if (right - left < 8) continue;
      if (!width) width = right - left;
      // Rounds the run's length to whole buttons. With a width of 16, a run of 32 gives (64 + 16)
      // / 32 = 2 parts and one of 16 gives 48 / 32 = 1.
      const int parts = std::max(1, ((right - left) * 2 + width) / (2 * width));
      for (int part = 0; part < parts && buttons.size() < 3; ++part) {
        // Cuts the run into equal parts from the right. A run from 48 to 80 in two parts gives 64
        // to 80, then 48 to 64, which keeps the list in right to left order.
        const int r = right - part * (right - left) / parts, l = right - (part + 1) * (right - left) / parts;
        const int centre = (l + r) / 2;
        // Grows up and down from the middle row along the part's centre column until the caption's
        // colour begins, stopping at the picture's edges.
        int top = middle, bottom = middle;
        while (top > 0 && Distance(shot.At(centre, top - 1), caption) >= 60) --top;
        while (bottom < shot.height - 1 && Distance(shot.At(centre, bottom + 1), caption) >= 60) ++bottom;
        buttons.push_back({l, top, r, bottom + 1});
      }
    }
    return buttons.size() == 3;
  }));
  // The buttons' own edges aside.
  for (RECT& b : buttons) InflateRect(&b, -3, -3);
  // The buttons were collected from right to left, so index 0 is close, 1 maximise and 2 minimise.
  const GlyphShape close = ShapeOf(shot, buttons[0]), maximise = ShapeOf(shot, buttons[1]),
                   minimise = ShapeOf(shot, buttons[2]);
  ASSERT_GT(close.dark, 4);
  // Nine in ten dark pixels need a dark mirror image, written without fractions: of 20 dark pixels
  // at least 18. The slack allows for uneven smoothing of the glyph.
  EXPECT_GE(close.mirroredLeftRight * 10, close.dark * 9) << "a cross";
  EXPECT_GE(close.mirroredTopBottom * 10, close.dark * 9) << "a cross";
  ASSERT_GT(maximise.dark, 4);
  EXPECT_GE(maximise.mirroredLeftRight * 10, maximise.dark * 9) << "a box";
  // At least one dark pixel is required, or an empty button would pass the next check.
  ASSERT_GT(minimise.dark, 0);
  EXPECT_EQ(minimise.inUpperHalf, 0) << "a bar low in the button";
}
