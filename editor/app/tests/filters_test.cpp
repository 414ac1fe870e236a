// Filter runs from the editor's menus: the menus built from a folder tree of
// real modules (the shipped one and the test modules), runs through the real
// menu items, progress and Escape, Last Filter, the plug-ins' about boxes,
// and plug-ins that fail or crash.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "AccessKeys.h"
#include "AllocationLimit.h"
#include "Application.h"
#include "CommandTable.h"
#include "DialogPump.h"
#include "EditorFixture.h"
#include "ImportRedirect.h"
#include "ImageView.h"
#include "LanczosResampler.h"
#include "OwnedHandles.h"
#include "ProcessUsage.h"
#include "QVDialogIds.h"
#include "RunCounters.h"
#include "RunTrace.h"
#include "WindowFacts.h"
#include "program_folder.h"

namespace {

// The caption as the user reads it, without the access keys' markers.
std::wstring MenuText(HMENU menu, int position) {
  wchar_t text[128] = L"";
  GetMenuStringW(menu, UINT(position), text, 128, MF_BYPOSITION);
  return keys::Shown(text);
}

std::vector<std::wstring> MenuTexts(HMENU menu, int from) {
  std::vector<std::wstring> texts;
  for (int i = from; i < GetMenuItemCount(menu); ++i) texts.push_back(MenuText(menu, i));
  return texts;
}

// The command number of the first item with this caption, or 0.
WORD ItemId(HMENU menu, const std::wstring& caption) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    if (MenuText(menu, i) == caption) return WORD(GetMenuItemID(menu, i));
  return 0;
}

// Holds Ctrl down in this thread's keyboard state for a scope.
class CtrlHeld {
 public:
  CtrlHeld() { Set(0x80); }
  ~CtrlHeld() { Set(0); }

 private:
  static void Set(BYTE state) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = state;
    SetKeyboardState(keys);
  }
};

// The image with every colour sample inverted or red and blue swapped.
TBitmap32 Inverted(const TBitmap32& image) {
  TBitmap32 out = image;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const TColor32 c = image.Pixel(x, y);
      out.SetPixel(x, y,
                   Color32(255 - RedComponent(c), 255 - GreenComponent(c), 255 - BlueComponent(c), AlphaComponent(c)));
    }
  return out;
}

TBitmap32 Swapped(const TBitmap32& image) {
  TBitmap32 out = image;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const TColor32 c = image.Pixel(x, y);
      out.SetPixel(x, y, Color32(BlueComponent(c), GreenComponent(c), RedComponent(c), AlphaComponent(c)));
    }
  return out;
}

bool SameColours(const TBitmap32& a, const TBitmap32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if ((a.Pixel(x, y) & 0xFFFFFF) != (b.Pixel(x, y) & 0xFFFFFF)) return false;
  return true;
}

class FilterMenuTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    for (const wchar_t* sub : {L"Install", L"Sub", L"Crash", L"Sub\\Deeper", L"Second", L"Changed"})
      CreateDirectoryW(PathOf(sub).c_str(), nullptr);
    Copy("qv-rivelstrandfree.8bf", L"Install");
    Copy("qvtest-slow.8bf", L"Install");
    Copy("qvtest-other.8bf", L"Sub");
    Copy("qvtest-twins.8bf", L"Sub");
    Copy("qvtest-slow.8bf", L"Sub\\Deeper");  // two levels down: never found
    for (const char* module : {"qvtest-fail.8bf", "qvtest-crash-access.8bf", "qvtest-crash-divide.8bf",
                               "qvtest-crash-stack.8bf", "qvtest-twins.8bf"})
      Copy(module, L"Crash");
  }
  void TearDown() override {
    CloseEditor();
    for (const std::wstring& file : FCopied) DeleteFileW(file.c_str());
    for (const wchar_t* sub : {L"Sub\\Deeper", L"Install", L"Sub", L"Crash", L"Second", L"Changed"})
      RemoveDirectoryW(PathOf(sub).c_str());
    EditorTest::TearDown();
  }
  void Copy(const char* module, const std::wstring& folder) {
    const std::wstring from = app::Widen(ProgramFolder() + module, CP_ACP);
    const std::wstring to = PathOf(folder + L"\\" + app::Widen(module, CP_ACP));
    ASSERT_TRUE(CopyFileW(from.c_str(), to.c_str(), FALSE)) << module;
    FCopied.push_back(to);
  }
  void StartWith(const std::vector<std::wstring>& folders) {
    StartEditor();
    std::vector<std::wstring> paths;
    for (const std::wstring& f : folders) paths.push_back(PathOf(f));
    FMain->BuildFiltersMenu(paths, false);
  }
  // Clicks a generated item the way the drop-down reports it.
  void Click(HMENU menu, const std::wstring& caption) {
    const WORD id = ItemId(menu, caption);
    ASSERT_NE(id, 0) << "no item " << app::Narrow(caption);
    SendMessageW(FMain->Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  }
  TChildForm* OpenPattern(const std::wstring& name) { return Open(MakeImage(name, 41, 27)); }
  // A run of the shipped module through its dialog, so that Last Filter repeats it.
  TChildForm* OpenAfterAShippedRun(const std::wstring& name, int width, int height) {
    StartWith({L"Install"});
    TChildForm* child = Open(MakeImage(name, width, height));
    if (!child) return nullptr;
    ModalScript script({}, ModalScript::Key(VK_RETURN));
    Click(FMain->FiltersMenu(), L"Rivelstrand Free...");
    return child;
  }

  std::vector<std::wstring> FCopied;
};

}  // namespace

// A name with an "&" shows it in both drop-downs, with an access key of its own.
TEST_F(FilterMenuTest, AnAmpersandInAFiltersNameShowsAsItself) {
  Copy("qvtest-ampersand.8bf", L"Second");
  StartWith({L"Second"});
  EXPECT_EQ(MenuTexts(FMain->FiltersMenu(), 4), std::vector<std::wstring>{L"Salt & Pepper"});
  EXPECT_EQ(MenuTexts(FMain->HelpMenu(), 5), std::vector<std::wstring>{L"About Salt & Pepper"});
  wchar_t raw[64] = L"";
  GetMenuStringW(FMain->FiltersMenu(), 4, raw, 64, MF_BYPOSITION);
  EXPECT_EQ(keys::AccessKeyOf(raw), L'S');
  EXPECT_NE(std::wstring(raw).find(L"&&"), std::wstring::npos);
}

TEST_F(FilterMenuTest, MenusListTheMakersModulesOncePerPathInFolderOrder) {
  // The install folder twice and once more differently cased, as the
  // registry and the program folder can name it.
  StartWith({L"Install", L"Sub", L"Install", L"INSTALL"});
  const std::vector<std::wstring> filters = MenuTexts(FMain->FiltersMenu(), 4);
  const std::vector<std::wstring> expected = {L"Rivelstrand Free...", L"Slow Invert...", L"Twin Swap",
                                              L"Rivelstrand Free...", L"Slow Invert..."};
  EXPECT_EQ(filters, expected);
  std::vector<std::wstring> abouts = MenuTexts(FMain->HelpMenu(), 5);
  ASSERT_EQ(abouts.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(abouts[i], L"About " + expected[i]);
  // The catalogue holds the chosen modules' entries, module by module: the
  // twins' module adds both of its filters.
  ASSERT_EQ(FMain->PluginList().Count(), 6);
  EXPECT_EQ(FMain->PluginList().Items(2)->Name, "Twin Invert");
  EXPECT_EQ(FMain->PluginList().Items(3)->Name, "Twin Swap");
  // The fixed items stay in front.
  EXPECT_EQ(MenuText(FMain->FiltersMenu(), 0), L"Last Filter\tCtrl+F");
  EXPECT_EQ(MenuText(FMain->FiltersMenu(), 1), L"Apply Last Filter to Files...\tCtrl+Shift+F");
  EXPECT_EQ(MenuText(FMain->HelpMenu(), 3), L"About Photo Editor...");
}

// Both setups installed: the editor's Plugins folder and the filter's own
// folder hold the same module file. A changed file of the same name is
// another module.
TEST_F(FilterMenuTest, AnIdenticalCopyInAnotherFolderIsListedOnce) {
  Copy("qv-rivelstrandfree.8bf", L"Second");
  const std::wstring changed = PathOf(L"Changed\\qvtest-slow.8bf");
  ASSERT_TRUE(CopyFileW(app::Widen(ProgramFolder() + "qvtest-slow.8bf", CP_ACP).c_str(), changed.c_str(), FALSE));
  FCopied.push_back(changed);
  {
    std::ofstream append(std::filesystem::path(changed), std::ios::binary | std::ios::app);
    append.put('\0');  // data after the image: the module still loads
  }
  StartWith({L"Install", L"Second", L"Changed"});
  const std::vector<std::wstring> expected = {L"Rivelstrand Free...", L"Slow Invert...", L"Slow Invert..."};
  EXPECT_EQ(MenuTexts(FMain->FiltersMenu(), 4), expected);
}

TEST_F(FilterMenuTest, CtrlHeldAtStartListsEveryCategory) {
  CtrlHeld ctrl;
  StartWith({L"Install", L"Sub", L"Install"});
  const std::vector<std::wstring> expected = {L"Rivelstrand Free...", L"Slow Invert...", L"Invert Colours",
                                              L"Twin Swap"};
  EXPECT_EQ(MenuTexts(FMain->FiltersMenu(), 4), expected);
}

TEST_F(FilterMenuTest, FoldersWithoutTheMakersModulesAddNoItems) {
  StartWith({L"Sub\\Deeper\\Missing", L"", L"Sub\\Deeper\\.."});
  // Only "Sub" itself is scanned, through the path that climbs back to it.
  EXPECT_EQ(MenuTexts(FMain->FiltersMenu(), 4), std::vector<std::wstring>{L"Twin Swap"});
  StartWith({L"Sub\\Deeper\\Missing", L""});
  EXPECT_EQ(GetMenuItemCount(FMain->FiltersMenu()), 4);
  EXPECT_EQ(GetMenuItemCount(FMain->HelpMenu()), 5);
}

// What the screen shows of the module's preview once its first pass is done,
// against the image filtered here with the dialog's first values (strength
// 25, bands of two rows): the whole small image at 100 %, centred in the
// preview area in a black frame. Returns the number of wrong pixels, looked
// at until there are none or the pass has had time enough on a loaded machine.
int WrongPreviewPixels(HWND dialog, const TBitmap32& image) {
  const auto wrongNow = [&] {
    const RECT area = PlaceIn(dialog, GetDlgItem(dialog, 101));
    const int width = image.Width(), height = image.Height();
    const POINT at{(area.left + area.right - width) / 2, (area.top + area.bottom - height) / 2};
    const WrongPixels wrong = WrongFramedPicture(ShootClient(dialog), at, width, height, [&](int x, int y) {
      const TColor32 c = image.Pixel(x, y);
      std::uint32_t want = 0;
      for (int shift : {16, 8, 0}) {
        std::uint32_t v = c >> shift & 0xFF;
        if ((y / 2) % 2 == 1) v = 75 * v / 100;
        want |= v << shift;
      }
      return want;
    });
    return wrong.picture + wrong.frame;
  };
  int wrong = -1;
  RunDialogUntil(
      dialog, [&] { return (wrong = wrongNow()) == 0; }, 15000);
  return wrong;
}

TEST_F(FilterMenuTest, ShippedFilterRunsThroughItsMenuItemAndRepeatsWithCtrlF) {
  StartWith({L"Install"});
  TChildForm* child = OpenPattern(L"run.png");
  ASSERT_TRUE(child);
  const TBitmap32 before = child->ImgView().Bitmap();
  {
    int wrongPreview = -1;
    // The module's dialog: its preview looked at, then answered OK.
    ModalScript script({[&](HWND dialog) {
      wrongPreview = WrongPreviewPixels(dialog, before);
      ModalScript::Key(VK_RETURN)(dialog);
    }});
    Click(FMain->FiltersMenu(), L"Rivelstrand Free...");
    ASSERT_GE(script.Seen().size(), 1u);
    EXPECT_EQ(script.Seen()[0].owner, FMain->Handle());
    EXPECT_EQ(wrongPreview, 0);
  }
  const TBitmap32 once = child->ImgView().Bitmap();
  EXPECT_FALSE(once.SamePixels(before));
  EXPECT_TRUE(child->Undo().CanUndo());
  EXPECT_FALSE(FMain->ProgressForm().Visible());
  EXPECT_EQ(MenuText(FMain->FiltersMenu(), 0), L"Execute last filter\tCtrl+F");
  EXPECT_FALSE(GetMenuState(FMain->FiltersMenu(), 0, MF_BYPOSITION) & MF_GRAYED);

  // Ctrl+F repeats it without the dialog.
  {
    ModalScript script({}, ModalScript::Key(VK_ESCAPE));
    CtrlHeld ctrl;
    MSG key{child->ImgView().Handle(), WM_KEYDOWN, 'F', 0, 0, {0, 0}};
    ASSERT_TRUE(FMain->TranslateShortcut(key));
    EXPECT_TRUE(script.Seen().empty());
  }
  EXPECT_FALSE(child->ImgView().Bitmap().SamePixels(once));
  // Each run is one history step.
  FMain->ClickUndo();
  EXPECT_TRUE(child->ImgView().Bitmap().SamePixels(once));
  FMain->ClickUndo();
  EXPECT_TRUE(child->ImgView().Bitmap().SamePixels(before));
  EXPECT_FALSE(child->Undo().CanUndo());
}

TEST_F(FilterMenuTest, CtrlFBeforeAnyRunDoesNothing) {
  StartWith({L"Install", L"Sub"});
  TChildForm* child = OpenPattern(L"none.png");
  ASSERT_TRUE(child);
  const TBitmap32 before = child->ImgView().Bitmap();
  ModalScript script({}, ModalScript::Key(VK_ESCAPE));
  CtrlHeld ctrl;
  MSG key{child->ImgView().Handle(), WM_KEYDOWN, 'F', 0, 0, {0, 0}};
  FMain->TranslateShortcut(key);
  FMain->Execute(cmd::LastFilter);
  Pump(50);
  EXPECT_TRUE(script.Seen().empty());
  EXPECT_TRUE(child->ImgView().Bitmap().SamePixels(before));
  EXPECT_FALSE(child->Undo().CanUndo());
  EXPECT_TRUE(GetMenuState(FMain->FiltersMenu(), 0, MF_BYPOSITION) & MF_GRAYED);
}

TEST_F(FilterMenuTest, TheMenuItemOfATwoFilterModuleRunsItsLastFilter) {
  StartWith({L"Sub"});
  TChildForm* child = OpenPattern(L"twins.png");
  ASSERT_TRUE(child);
  const TBitmap32 before = child->ImgView().Bitmap();
  Click(FMain->FiltersMenu(), L"Twin Swap");
  EXPECT_TRUE(SameColours(child->ImgView().Bitmap(), Swapped(before)));
}

TEST_F(FilterMenuTest, EscapeDuringALongRunCancelsAndAddsNoStep) {
  StartWith({L"Install"});
  // Long enough (about five seconds) to be still running under load.
  TChildForm* child = Open(MakeImage(L"slow.png", 30, 1400));
  ASSERT_TRUE(child);
  const TBitmap32 before = child->ImgView().Bitmap();
  const HWND progress = FMain->ProgressForm().Handle();
  const HWND view = child->ImgView().Handle();
  std::atomic<bool> pressed{false};
  std::atomic<bool> escapePosted{false};
  // The user presses Escape once the progress window shows; the keys wait in
  // the queue for the run's next look.
  std::thread user([&] {
    for (int i = 0; i < 2000 && !IsWindowVisible(progress); ++i) Sleep(5);
    pressed = IsWindowVisible(progress) != 0;
    PostMessageW(view, WM_KEYDOWN, 'A', 0);  // other keys are dropped
    PostMessageW(view, WM_KEYDOWN, VK_ESCAPE, 0);
    escapePosted = true;
  });
  // Each band of the module reports progress, pauses and then tests for
  // abort: Escape ends the run at the first test after it, so no more than
  // the band under way when it came may report.
  TPSFilterHost& host = FMain->PSFilterHost();
  const TProgressEvent shown = host.OnProgress;
  int reportsAfterEscape = 0;
  host.OnProgress = [&](TPSFilterHost* sender, std::int32_t done, std::int32_t total) {
    shown(sender, done, total);
    if (escapePosted && total > 1) ++reportsAfterEscape;
  };
  Click(FMain->FiltersMenu(), L"Slow Invert...");
  host.OnProgress = shown;
  user.join();
  EXPECT_TRUE(pressed);
  EXPECT_LE(reportsAfterEscape, 1) << "the run went on after Escape";
  EXPECT_EQ(FMain->ProgressForm().Label(), L"Applying Filter Slow Invert...");
  EXPECT_FALSE(FMain->ProgressForm().Visible());
  EXPECT_TRUE(child->ImgView().Bitmap().SamePixels(before));
  EXPECT_FALSE(child->Undo().CanUndo());
  // Last Filter refers to the cancelled filter.
  EXPECT_TRUE(FMain->LastFilterEnabled());
  MSG left;
  EXPECT_FALSE(PeekMessageW(&left, view, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
}

// The shipped module's waits, passed through to the real calls: how many
// began after the host had told the module to stop, and Escape pressed as
// the wait at the end of the run begins.
struct ModuleWaits {
  bool Aborted = false;
  bool EscapeInLastWait = false;
  bool LastRowReported = false;
  HWND View = nullptr;
  int AfterAbort = 0;
};
ModuleWaits gWaits;

void WINAPI CountedSleep(DWORD milliseconds) {
  if (gWaits.Aborted) ++gWaits.AfterAbort;
  Sleep(milliseconds);
}

DWORD WINAPI CountedInputWait(DWORD count, const HANDLE* handles, BOOL all, DWORD milliseconds, DWORD mask) {
  if (gWaits.Aborted) ++gWaits.AfterAbort;
  if (gWaits.EscapeInLastWait && gWaits.LastRowReported) {
    gWaits.EscapeInLastWait = false;
    PostMessageW(gWaits.View, WM_KEYDOWN, VK_ESCAPE, 0);
  }
  return MsgWaitForMultipleObjects(count, handles, all, milliseconds, mask);
}

struct EscapeCase {
  const char* name;
  bool atMiddleRow;  // else as the wait at the end of the run begins
};

class ShippedModuleEscape : public FilterMenuTest, public ::testing::WithParamInterface<EscapeCase> {};

// Escape ends a run of the shipped module at once: after the host says stop,
// the module waits no more (it still finishes its rows, which cost little),
// the progress window stays hidden, and the image is as before.
TEST_P(ShippedModuleEscape, EndsTheRunWithoutFurtherWaitsOrProgressWindow) {
  constexpr int kRows = 2000;
  TChildForm* child = OpenAfterAShippedRun(L"escape-rows.png", 40, kRows);
  ASSERT_TRUE(child);
  const TBitmap32 before = child->ImgView().Bitmap();
  std::string path;
  for (int i = 0; i < FMain->PluginList().Count(); ++i)
    if (FMain->PluginList().Items(i)->Name == "Rivelstrand Free...") path = FMain->PluginList().Items(i)->FileName;
  // Held loaded across the editor's loading and unloading around the run.
  const HMODULE module = LoadLibraryA(path.c_str());
  ASSERT_TRUE(module);
  ASSERT_TRUE(RedirectImport(module, "kernel32.dll", "Sleep", reinterpret_cast<const void*>(&CountedSleep)));
  ASSERT_TRUE(RedirectImport(module, "user32.dll", "MsgWaitForMultipleObjects",
                             reinterpret_cast<const void*>(&CountedInputWait)));
  gWaits = ModuleWaits{};
  gWaits.View = child->ImgView().Handle();
  gWaits.EscapeInLastWait = !GetParam().atMiddleRow;

  TPSFilterHost& host = FMain->PSFilterHost();
  const TProgressEvent shown = host.OnProgress;
  const TTestAbortEvent test = host.OnTestAbort;
  const HWND progress = FMain->ProgressForm().Handle();
  int shownAfterAbort = 0;
  host.OnProgress = [&](TPSFilterHost* sender, std::int32_t done, std::int32_t total) {
    shown(sender, done, total);
    if (gWaits.Aborted && IsWindowVisible(progress)) ++shownAfterAbort;
    if (total != kRows) return;
    if (done == total - 1) gWaits.LastRowReported = true;
    if (GetParam().atMiddleRow && done == total / 2) {
      PostMessageW(gWaits.View, WM_KEYDOWN, 'A', 0);  // other keys are dropped
      PostMessageW(gWaits.View, WM_KEYDOWN, VK_ESCAPE, 0);
    }
  };
  host.OnTestAbort = [&](TPSFilterHost* sender, bool& abort) {
    test(sender, abort);
    if (abort) gWaits.Aborted = true;
  };
  FMain->ClickLastFilter();
  host.OnProgress = shown;
  host.OnTestAbort = test;
  FreeLibrary(module);

  EXPECT_TRUE(gWaits.Aborted);
  EXPECT_EQ(gWaits.AfterAbort, 0);
  EXPECT_EQ(shownAfterAbort, 0);
  EXPECT_FALSE(FMain->ProgressForm().Visible());
  EXPECT_TRUE(child->ImgView().Bitmap().SamePixels(before));
  // The first run's state is still the last one.
  EXPECT_EQ(child->Undo().Index(), 1);
  EXPECT_EQ(child->Undo().Top(), 1);
  MSG left;
  EXPECT_FALSE(PeekMessageW(&left, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
}

INSTANTIATE_TEST_SUITE_P(All, ShippedModuleEscape,
                         ::testing::Values(EscapeCase{"AtTheMiddleRow", true}, EscapeCase{"InTheLastWait", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shipped module reports progress and tests for abort at every row: the
// editor answers 4,000 rows with a bounded number of bar moves and looks
// into the queue, the bar still ends at its final position, and keys typed
// during the rows are gone afterwards, as a look at every row would leave it.
TEST_F(FilterMenuTest, ARowByRowRunMovesTheBarAndLooksForKeysABoundedNumberOfTimes) {
  constexpr int kRows = 4000;
  TChildForm* child = OpenAfterAShippedRun(L"rows.png", 40, kRows);
  ASSERT_TRUE(child);
  const TBitmap32 before = child->ImgView().Bitmap();
  const HWND view = child->ImgView().Handle();
  TProgressForm& progress = FMain->ProgressForm();
  const HWND bar = FindWindowExW(progress.Handle(), nullptr, PROGRESS_CLASSW, nullptr);
  ASSERT_TRUE(bar);
  TPSFilterHost& host = FMain->PSFilterHost();
  const TProgressEvent shown = host.OnProgress;
  int rowReports = 0, keyLooks = 0, paintLooks = 0;
  std::vector<WPARAM> barMoves;
  {
    WindowMessageCounter moves(bar, PBM_SETPOS);
    QueueLookCounter looks(GetModuleHandleW(nullptr));
    ASSERT_TRUE(looks.Installed());
    host.OnProgress = [&](TPSFilterHost* sender, std::int32_t done, std::int32_t total) {
      shown(sender, done, total);
      if (total != kRows) return;  // the host's start and end, the module's reset after its pass
      ++rowReports;
      if (done % 500 == 0 || done == total - 1) PostMessageW(view, WM_KEYDOWN, VK_RIGHT, 0);
    };
    FMain->ClickLastFilter();
    host.OnProgress = shown;
    barMoves = moves.Arguments();
    keyLooks = looks.KeyLooks();
    paintLooks = looks.PaintLooks();
  }
  EXPECT_EQ(rowReports, kRows);
  EXPECT_FALSE(child->ImgView().Bitmap().SamePixels(before));
  EXPECT_EQ(progress.Position(), progress.Maximum());
  EXPECT_GE(barMoves.size(), 2u);
  EXPECT_LE(barMoves.size(), 300u);
  // The module resets its count after its pass and the host reports its own
  // start and end: the bar goes on to full, never back to empty between.
  ASSERT_FALSE(barMoves.empty());
  EXPECT_EQ(int(barMoves.back()), progress.Maximum());
  const auto filling = std::find_if(barMoves.begin(), barMoves.end(), [](WPARAM p) { return p > 0; });
  EXPECT_TRUE(std::is_sorted(filling, barMoves.end()));
  EXPECT_GE(keyLooks, 1);
  EXPECT_LE(keyLooks, 300);
  EXPECT_GE(paintLooks, 2);
  EXPECT_LE(paintLooks, 300);
  MSG left;
  EXPECT_FALSE(PeekMessageW(&left, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
}

TEST_F(FilterMenuTest, ProgressWindowShowsTheRunAndItsEnd) {
  StartWith({L"Install"});
  TChildForm* child = Open(MakeImage(L"progress.png", 30, 40));
  ASSERT_TRUE(child);
  const TBitmap32 before = child->ImgView().Bitmap();
  Click(FMain->FiltersMenu(), L"Slow Invert...");
  EXPECT_TRUE(SameColours(child->ImgView().Bitmap(), Inverted(before)));
  TProgressForm& progress = FMain->ProgressForm();
  EXPECT_FALSE(progress.Visible());
  EXPECT_EQ(progress.Position(), progress.Maximum());
  // Caption-less, centred on the screen.
  EXPECT_FALSE(GetWindowLongPtrW(progress.Handle(), GWL_STYLE) & WS_CAPTION & ~WS_DLGFRAME & ~WS_BORDER);
  RECT r;
  GetWindowRect(progress.Handle(), &r);
  EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
}

namespace {
// What the display shows of the image window as the progress window starts
// to hide, read from the screen itself (a screen copy by the system reads
// the X display), not from the window's own bitmap.
struct ScreenAtHide {
  HWND view = nullptr;
  std::vector<ClientShot> shots;
};
ScreenAtHide gScreenAtHide;
void ShootAtHide(const char* phase) {
  if (std::strcmp(phase, "progress window hides") == 0 && gScreenAtHide.view)
    gScreenAtHide.shots.push_back(ShootClient(gScreenAtHide.view));
}
}  // namespace

// Pixels of `shot` that differ from `picture` laid at `at`.
int WrongPixelsAt(const ClientShot& shot, const TBitmap32& picture, POINT at) {
  if (at.x < 0 || at.y < 0 || at.x + picture.Width() > shot.width || at.y + picture.Height() > shot.height)
    return picture.Width() * picture.Height();
  int wrong = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) wrong += shot.At(at.x + x, at.y + y) != (picture.Pixel(x, y) & 0xFFFFFF);
  return wrong;
}

TEST_F(FilterMenuTest, TheChangedPictureIsOnTheScreenBeforeTheProgressWindowGoes) {
  StartWith({L"Install"});
  TChildForm* child = Open(MakeImage(L"screen.png", 60, 40));
  ASSERT_TRUE(child);
  const TBitmap32 before = child->ImgView().Bitmap(), want = Inverted(before);
  // The picture as it was is on the screen before the run, centred in the
  // view where the view is larger.
  POINT at{};
  ASSERT_TRUE(PumpUntil([&] {
    const ClientShot shot = ShootClient(child->ImgView().Handle());
    at = {(shot.width - before.Width()) / 2, (shot.height - before.Height()) / 2};
    return WrongPixelsAt(shot, before, at) == 0;
  }));
  gScreenAtHide = {child->ImgView().Handle(), {}};
  runtrace::SetSink(&ShootAtHide);
  Click(FMain->FiltersMenu(), L"Slow Invert...");
  runtrace::SetSink(nullptr);
  ASSERT_EQ(gScreenAtHide.shots.size(), 1u) << "the progress window showed, and went once";
  EXPECT_EQ(WrongPixelsAt(gScreenAtHide.shots[0], want, at), 0)
      << "pixels of the screen not showing the run's result yet";
  EXPECT_TRUE(SameColours(child->ImgView().Bitmap(), want));
  gScreenAtHide = {};
}

TEST_F(FilterMenuTest, AboutItemShowsTheModulesOwnBox) {
  StartWith({L"Install"});
  ModalScript script({}, ModalScript::Key(VK_RETURN));
  Click(FMain->HelpMenu(), L"About Rivelstrand Free...");
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].owner, FMain->Handle());
  EXPECT_FALSE(script.Seen()[0].forcedClosed);
}

TEST_F(FilterMenuTest, NoImageOpenMeansANotice) {
  StartWith({L"Install"});
  ModalScript script({ModalScript::Press(IDOK)});
  Click(FMain->FiltersMenu(), L"Slow Invert...");
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].text, L"You must have an image open first.");
  EXPECT_EQ(script.Seen()[0].caption, L"Sorry");
}

struct FailureCase {
  const char* name;
  const wchar_t* item;
  const wchar_t* message;  // part of the error box's text
};
class FilterFailure : public FilterMenuTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FilterFailure, CostsNothingButAnErrorBox) {
  const FailureCase& c = GetParam();
  StartWith({L"Crash"});
  TChildForm* other = OpenPattern(L"other.png");
  ASSERT_TRUE(other);
  Click(FMain->FiltersMenu(), L"Twin Swap");
  const TBitmap32 otherImage = other->ImgView().Bitmap();
  TChildForm* child = OpenPattern(L"victim.png");
  ASSERT_TRUE(child);
  const TBitmap32 before = child->ImgView().Bitmap();
  // Twice: the first failure leaves the editor able to survive the next.
  for (int run = 0; run < 2; ++run) {
    ModalScript script({ModalScript::Press(IDOK)});
    Click(FMain->FiltersMenu(), c.item);
    ASSERT_EQ(script.Seen().size(), 1u);
    EXPECT_NE(script.Seen()[0].text.find(c.message), std::wstring::npos) << app::Narrow(script.Seen()[0].text);
    // The half the plug-in wrote before failing is gone again, and the
    // history has no step for the run.
    EXPECT_TRUE(child->ImgView().Bitmap().SamePixels(before));
    EXPECT_FALSE(child->Undo().CanUndo());
  }
  EXPECT_FALSE(FMain->ProgressForm().Visible());
  EXPECT_TRUE(other->ImgView().Bitmap().SamePixels(otherImage));
  EXPECT_TRUE(other->Undo().CanUndo());
  // Last Filter still refers to the run before.
  EXPECT_EQ(FMain->PluginList().Items(FMain->PluginList().Count() - 1)->Name, "Twin Swap");
  // Other filters still run.
  Click(FMain->FiltersMenu(), L"Twin Swap");
  EXPECT_TRUE(SameColours(child->ImgView().Bitmap(), Swapped(before)));
  FMain->ClickLastFilter();
  EXPECT_TRUE(SameColours(child->ImgView().Bitmap(), before));
}

INSTANTIATE_TEST_SUITE_P(All, FilterFailure,
                         ::testing::Values(FailureCase{"ErrorCode", L"Fail Halfway",
                                                       L"The plug-in received an erroneous parameter block."},
                                           FailureCase{"AccessViolation", L"Crash Access", L"access violation"},
                                           FailureCase{"DivisionByZero", L"Crash Divide", L"division by zero"},
                                           FailureCase{"StackOverflow", L"Crash Stack", L"stack overflow"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run that ends without a result (Escape during the run, the plug-in's
// dialog cancelled, a failure, a module gone since the menu was made) leaves
// the history exactly as it was: the state shown, and an undone Rotate that
// Redo still brings back.
enum class RunEnd { EscapeDuringTheRun, DialogCancelButton, DialogEscape, Failure, ModuleGone };
struct UnfinishedCase {
  const char* name;
  const wchar_t* item;
  RunEnd end;
};
class UnfinishedRun : public FilterMenuTest, public ::testing::WithParamInterface<UnfinishedCase> {};

TEST_P(UnfinishedRun, LeavesTheHistoryAsItWas) {
  const UnfinishedCase& c = GetParam();
  StartWith({L"Install", L"Crash"});
  TChildForm* child = Open(MakeImage(L"kept.png", 30, 40));
  ASSERT_TRUE(child);
  const TBitmap32& shown = child->ImgView().Bitmap();
  const TBitmap32 opened = shown;
  {
    ModalScript rotate({ModalScript::Press(IDOK)});
    FMain->ClickRotateImage();
  }
  const TBitmap32 rotated = shown;
  ASSERT_EQ(rotated.Width(), 40);
  FMain->ClickUndo();
  ASSERT_TRUE(shown.SamePixels(opened));

  TPSFilterHost& host = FMain->PSFilterHost();
  const TProgressEvent progress = host.OnProgress;
  if (c.end == RunEnd::EscapeDuringTheRun)
    host.OnProgress = [&](TPSFilterHost* sender, std::int32_t done, std::int32_t total) {
      progress(sender, done, total);
      PostMessageW(child->ImgView().Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
  std::vector<ModalScript::Action> answers;
  if (c.end == RunEnd::DialogCancelButton) answers.push_back(ModalScript::Press(2000 + 254));
  if (c.end == RunEnd::DialogEscape) answers.push_back(ModalScript::Key(VK_ESCAPE));
  if (c.end == RunEnd::Failure) answers.push_back(ModalScript::Press(IDOK));  // the error box
  if (c.end == RunEnd::ModuleGone) ASSERT_TRUE(DeleteFileW(PathOf(L"Install\\qvtest-slow.8bf").c_str()));
  ModalScript script(answers);
  Click(FMain->FiltersMenu(), c.item);
  host.OnProgress = progress;
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(script.Seen().size(), answers.size());

  EXPECT_TRUE(shown.SamePixels(opened));
  EXPECT_EQ(child->Undo().Index(), 0);
  EXPECT_EQ(child->Undo().Top(), 1);
  // A cancelled run still counts as the last filter (so does a module that
  // did not load, which runs nothing); a failed one does not.
  EXPECT_EQ(FMain->LastFilterEnabled(), c.end != RunEnd::Failure);
  if (FMain->LastFilterEnabled())
    EXPECT_EQ(FMain->PluginList().Items(FMain->LastFilterIndex())->Name, app::Narrow(c.item));
  FMain->ClickRedo();
  EXPECT_TRUE(shown.SamePixels(rotated));
  FMain->ClickUndo();
  EXPECT_TRUE(shown.SamePixels(opened));
  EXPECT_FALSE(child->Undo().CanUndo());
}

INSTANTIATE_TEST_SUITE_P(
    All, UnfinishedRun,
    ::testing::Values(UnfinishedCase{"EscapeDuringTheRun", L"Slow Invert...", RunEnd::EscapeDuringTheRun},
                      UnfinishedCase{"DialogCancelButton", L"Rivelstrand Free...", RunEnd::DialogCancelButton},
                      UnfinishedCase{"DialogEscape", L"Rivelstrand Free...", RunEnd::DialogEscape},
                      UnfinishedCase{"ModuleGone", L"Slow Invert...", RunEnd::ModuleGone},
                      UnfinishedCase{"Failure", L"Fail Halfway", RunEnd::Failure}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilterMenuTest, AResultTheHistoryHasNoRoomForIsNotKept) {
  StartWith({L"Sub"});
  TChildForm* child = OpenPattern(L"memory.png");
  ASSERT_TRUE(child);
  Click(FMain->FiltersMenu(), L"Twin Swap");
  const TBitmap32 before = child->ImgView().Bitmap();
  {
    // The filtered image's own pixels.
    RefuseAllocations refuse(before.ByteSize());
    ModalScript script({ModalScript::Press(IDOK)});
    Click(FMain->FiltersMenu(), L"Twin Swap");
    ASSERT_EQ(script.Seen().size(), 1u);
    EXPECT_EQ(script.Seen()[0].text, L"There is not enough memory for this operation.");
  }
  EXPECT_TRUE(child->ImgView().Bitmap().SamePixels(before));
  FMain->ClickUndo();
  EXPECT_FALSE(child->Undo().CanUndo());
}

namespace {
// A bit-for-bit record of an image: its own memory, so that a write into
// pixels it was taken from cannot hide.
struct Record {
  int width = 0, height = 0;
  std::vector<TColor32> pixels;
  explicit Record(const TBitmap32& b)
      : width(b.Width()), height(b.Height()), pixels(b.Bits(), b.Bits() + b.PixelCount()) {}
  bool Holds(const TBitmap32& b) const { return Record(b).pixels == pixels && b.Width() == width; }
  TColor32 At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The image on show is the history's current state itself, not a copy.
void ExpectOneCopy(TChildForm* child) {
  const TUndoUnit& undo = child->Undo();
  EXPECT_TRUE(undo.Slot(undo.Index()).SharesPixelsWith(child->ImgView().Bitmap())) << "state " << undo.Index();
}
}  // namespace

TEST_F(FilterMenuTest, EveryChangeUndoAndRedoKeepsOneCopyOfThePixelsAndEveryStateExact) {
  StartWith({L"Sub"});
  TChildForm* child = OpenPattern(L"steps.png");
  ASSERT_TRUE(child);
  const TBitmap32& shown = child->ImgView().Bitmap();
  std::vector<Record> states{Record(shown)};
  ExpectOneCopy(child);

  // A filter: red and blue swapped, alpha kept.
  Click(FMain->FiltersMenu(), L"Twin Swap");
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x) {
      const TColor32 was = states[0].At(x, y);
      ASSERT_EQ(shown.Pixel(x, y),
                Color32(BlueComponent(was), GreenComponent(was), RedComponent(was), AlphaComponent(was)))
          << x << "," << y;
    }
  states.emplace_back(shown);
  ExpectOneCopy(child);
  EXPECT_TRUE(states[0].Holds(child->Undo().Slot(0)));

  // Resize to 20 pixels wide, the height following.
  const TBitmap32 beforeResize = shown;
  ModalScript resize({[](HWND box) {
    SetDlgItemTextW(box, IDC_RESIZEWIDTHEDIT, L"20");
    SendDlgItemMessageW(box, IDOK, BM_CLICK, 0, 0);
  }});
  FMain->ClickResizeImage();
  ASSERT_EQ(shown.Width(), 20);
  TBitmap32 resized(20, shown.Height());
  ResampleLanczos(beforeResize, resized);
  EXPECT_TRUE(shown.SamePixels(resized));
  states.emplace_back(shown);
  ExpectOneCopy(child);

  // A right turn: source (x, y) goes to (h - 1 - y, x).
  ModalScript rotate({ModalScript::Press(IDOK)});
  FMain->ClickRotateImage();
  const Record& turned = states.back();
  ASSERT_EQ(shown.Width(), turned.height);
  for (int y = 0; y < turned.height; ++y)
    for (int x = 0; x < turned.width; ++x) ASSERT_EQ(shown.Pixel(turned.height - 1 - y, x), turned.At(x, y));
  states.emplace_back(shown);
  ExpectOneCopy(child);

  // Back to the opened image and forward again, each state exact and shown
  // without a copy.
  for (int i = int(states.size()) - 2; i >= 0; --i) {
    FMain->ClickUndo();
    EXPECT_TRUE(states[std::size_t(i)].Holds(shown)) << "undo to " << i;
    ExpectOneCopy(child);
  }
  for (std::size_t i = 1; i < states.size(); ++i) {
    FMain->ClickRedo();
    EXPECT_TRUE(states[i].Holds(shown)) << "redo to " << i;
    ExpectOneCopy(child);
  }

  // A change after an undo replaces the state Redo could have reached.
  FMain->ClickUndo();
  Click(FMain->FiltersMenu(), L"Twin Swap");
  EXPECT_FALSE(child->Undo().CanRedo());
  EXPECT_TRUE(SameColours(shown, Swapped(child->Undo().Slot(2))));
  EXPECT_TRUE(states[2].Holds(child->Undo().Slot(2)));
  ExpectOneCopy(child);

  // Paste makes a window whose first state is its image.
  const Record copied(shown);
  FMain->ClickToolButtonCopy();
  FMain->ClickToolButtonPaste();
  TChildForm* pasted = FMain->ActiveChild();
  ASSERT_NE(pasted, child);
  const TBitmap32& paste = pasted->ImgView().Bitmap();
  ASSERT_EQ(paste.Width(), copied.width);
  for (int y = 0; y < copied.height; ++y)
    for (int x = 0; x < copied.width; ++x) ASSERT_EQ(paste.Pixel(x, y), copied.At(x, y) | 0xFF000000u);
  ExpectOneCopy(pasted);
  EXPECT_TRUE(copied.Holds(shown));
}

TEST_F(FilterMenuTest, ColourRequestsUseTheSystemColourDialog) {
  StartWith({});
  TColorServicesInfo info{};
  info.selector = 0;
  info.colorComponents[0] = info.colorComponents[1] = info.colorComponents[2] = 99;
  info.colorComponents[3] = 7;
  {
    ModalScript script({ModalScript::Press(IDCANCEL)});
    FMain->FilterHostColorServices(info);
    ASSERT_EQ(script.Seen().size(), 1u);
    EXPECT_EQ(script.Seen()[0].owner, FMain->Handle());
  }
  EXPECT_EQ(info.colorComponents[0], 99);
  {
    ModalScript script({ModalScript::Press(IDOK)});
    FMain->FilterHostColorServices(info);
    ASSERT_EQ(script.Seen().size(), 1u);
  }
  // The dialog starts at black, not at the requested colour.
  EXPECT_EQ(info.colorComponents[0], 0);
  EXPECT_EQ(info.colorComponents[1], 0);
  EXPECT_EQ(info.colorComponents[2], 0);
  EXPECT_EQ(info.colorComponents[3], 7);
  // Other requests are left alone.
  info.selector = 1;
  info.colorComponents[0] = 55;
  ModalScript none({});
  FMain->FilterHostColorServices(info);
  EXPECT_TRUE(none.Seen().empty());
  EXPECT_EQ(info.colorComponents[0], 55);
}

// The zoom row under the preview: "+", the closed zoom list, "-".
struct ZoomRow {
  RECT plus{}, list{}, minus{};
  // Pixels of the list's selection field left beside its widest entry.
  int spareBesideText = -1;
};

int SpareBesideWidestEntry(HWND list) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (!GetComboBoxInfo(list, &info)) return -1;
  const WindowDc dc(list);
  const SelectedObject font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
  int widest = 0;
  const int entries = int(SendMessageW(list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < entries; ++i) {
    wchar_t text[32]{};
    if (SendMessageW(list, CB_GETLBTEXTLEN, i, 0) >= LRESULT(std::size(text))) return -1;
    const int length = int(SendMessageW(list, CB_GETLBTEXT, i, LPARAM(text)));
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text, length, &size);
    widest = std::max(widest, int(size.cx));
  }
  return int(info.rcItem.right - info.rcItem.left) - widest;
}

ZoomRow ZoomRowOf(HWND dialog) {
  ZoomRow row;
  row.plus = PlaceIn(dialog, GetDlgItem(dialog, 2074));
  row.list = PlaceIn(dialog, GetDlgItem(dialog, 2076));
  row.minus = PlaceIn(dialog, GetDlgItem(dialog, 2075));
  row.spareBesideText = SpareBesideWidestEntry(GetDlgItem(dialog, 2076));
  return row;
}

// One row: the three side by side without gaps or overlaps, one height,
// and the widest zoom entry clear of the list's frame and drop-down button
// by at least a system edge on each side.
void ExpectTidyZoomRow(const ZoomRow& row) {
  for (const RECT* r : {&row.list, &row.minus}) {
    EXPECT_EQ(r->top, row.plus.top);
    EXPECT_EQ(r->bottom, row.plus.bottom);
  }
  EXPECT_GT(row.plus.bottom, row.plus.top);
  EXPECT_EQ(row.plus.right, row.list.left);
  EXPECT_EQ(row.list.right, row.minus.left);
  EXPECT_GE(row.spareBesideText, 2 * GetSystemMetrics(SM_CXEDGE));
}

// What a user meets of the module's dialog.
struct DialogFacts {
  RECT area{};
  std::string zoom;
  bool frameShown = true;
  int wrongPreview = -1;
  ZoomRow zoomRow;
  std::vector<int> tabOrder;
};

DialogFacts FactsOf(HWND dialog, const TBitmap32& image) {
  DialogFacts f;
  f.wrongPreview = WrongPreviewPixels(dialog, image);
  f.area = PlaceIn(dialog, GetDlgItem(dialog, 101));
  f.zoom = TextOf(GetDlgItem(dialog, 2076));
  f.frameShown = IsWindowVisible(GetDlgItem(dialog, 497)) != 0;
  f.zoomRow = ZoomRowOf(dialog);
  f.tabOrder = TabOrderFromFocus(dialog);
  return f;
}

// Cancel keeps the dialog's stored state; Last Filter then opens it again
// from that state, in a freshly loaded module, and it must be the same
// dialog.
TEST_F(FilterMenuTest, LastFilterAfterCancelOpensTheSameDialogAsTheFirstOpening) {
  StartWith({L"Install"});
  TChildForm* child = OpenPattern(L"again.png");
  ASSERT_TRUE(child);
  const TBitmap32 before = child->ImgView().Bitmap();
  DialogFacts first, again;
  {
    ModalScript script({[&](HWND dialog) {
      first = FactsOf(dialog, before);
      ModalScript::Key(VK_ESCAPE)(dialog);
    }});
    Click(FMain->FiltersMenu(), L"Rivelstrand Free...");
    ASSERT_EQ(script.Seen().size(), 1u);
  }
  EXPECT_TRUE(child->ImgView().Bitmap().SamePixels(before));
  {
    ModalScript script({[&](HWND dialog) {
      again = FactsOf(dialog, before);
      ModalScript::Key(VK_ESCAPE)(dialog);
    }});
    CtrlHeld ctrl;
    MSG key{child->ImgView().Handle(), WM_KEYDOWN, 'F', 0, 0, {0, 0}};
    ASSERT_TRUE(FMain->TranslateShortcut(key));
    ASSERT_EQ(script.Seen().size(), 1u);
  }
  EXPECT_EQ(first.wrongPreview, 0);
  EXPECT_EQ(again.wrongPreview, 0);
  EXPECT_TRUE(EqualRect(&first.area, &again.area));
  EXPECT_EQ(first.zoom, "100%");
  EXPECT_EQ(again.zoom, first.zoom);
  EXPECT_FALSE(first.frameShown);
  EXPECT_FALSE(again.frameShown);
  for (const DialogFacts* facts : {&first, &again}) {
    SCOPED_TRACE(facts == &first ? "first opening" : "after Cancel");
    ExpectTidyZoomRow(facts->zoomRow);
  }
  for (auto side : {&ZoomRow::plus, &ZoomRow::list, &ZoomRow::minus})
    EXPECT_TRUE(EqualRect(&(first.zoomRow.*side), &(again.zoomRow.*side)));
  // OK has the focus, and Tab goes on to Cancel, the sliders and the zoom row.
  ASSERT_GE(first.tabOrder.size(), 2u);
  EXPECT_EQ(first.tabOrder[0], 2000 + 255);
  EXPECT_EQ(first.tabOrder[1], 2000 + 254);
  EXPECT_EQ(again.tabOrder, first.tabOrder);
}

// A preview pass works on the host's buffers only: neither a scaled one nor
// a repaint of the image window while the dialog is open shows it in the
// document.
TEST_F(FilterMenuTest, PreviewPassesNeverReachTheDocument) {
  StartWith({L"Install"});
  TChildForm* child = Open(MakeImage(L"preview.png", 600, 400));
  ASSERT_TRUE(child);
  const TBitmap32 before = child->ImgView().Bitmap();
  std::vector<bool> unchanged;
  ModalScript script({[&](HWND dialog) {
    HWND list = GetDlgItem(dialog, 2076);
    // The first pass chooses the zoom.
    RunDialogUntil(
        dialog, [&] { return !TextOf(list).empty(); }, 5000);
    for (int entry : {1, 11}) {  // 50 % and 8 %: every second and every twelfth pixel
      SendMessageA(list, CB_SETCURSEL, WPARAM(entry), 0);
      // The pass of a chosen zoom runs before the notice returns.
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(2076, CBN_SELENDOK), LPARAM(list));
      RedrawWindow(child->ImgView().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      unchanged.push_back(child->ImgView().Bitmap().SamePixels(before));
    }
    ModalScript::Key(VK_ESCAPE)(dialog);
  }});
  Click(FMain->FiltersMenu(), L"Rivelstrand Free...");
  EXPECT_EQ(unchanged, (std::vector<bool>{true, true}));
  EXPECT_TRUE(child->ImgView().Bitmap().SamePixels(before));
}

// A lost preview-sized picture is about 500 kB, the background 220 kB, the
// block the module's C++ runtime sets aside at every load 73 kB (19 kB in the
// 32-bit build); the history's copies of the tiny image and the system's
// bookkeeping stay far below this.
constexpr std::size_t kAllowedBytesPerOpening = 16 * 1024;

// The dialog's pictures (its background alone is 621 x 360 pixels), brushes,
// windows and the module itself are released by every opening, whichever
// way it ends. The image is tiny, so that the history's copies of it do not
// count.
TEST_F(FilterMenuTest, OpeningsOfTheDialogLeaveNothingBehind) {
  StartWith({L"Install"});
  TChildForm* child = Open(MakeImage(L"openings.png", 16, 12));
  ASSERT_TRUE(child);
  auto open = [&](WPARAM answer) {
    ModalScript script({[&](HWND dialog) {
      // Answered once its first pass has chosen the zoom.
      RunDialogUntil(
          dialog, [&] { return !TextOf(GetDlgItem(dialog, 2076)).empty(); }, 5000);
      ModalScript::Key(answer)(dialog);
    }});
    Click(FMain->FiltersMenu(), L"Rivelstrand Free...");
    if (answer == VK_RETURN) FMain->ClickUndo();
  };
  // The first openings settle what the process keeps for good (fonts,
  // classes, the system's caches).
  for (WPARAM answer : {VK_ESCAPE, VK_RETURN, VK_ESCAPE, VK_RETURN}) open(answer);
  const ProcessUsage settled = UsageNow();
  constexpr int kOpenings = 50;
  for (int i = 0; i < kOpenings; ++i) open(VK_ESCAPE);
  for (int i = 0; i < kOpenings; ++i) open(VK_RETURN);
  const ProcessUsage after = UsageNow();
  ASSERT_GT(settled.gdiObjects, 0);
  ASSERT_GT(settled.userObjects, 0);
  EXPECT_LE(after.gdiObjects, settled.gdiObjects);
  EXPECT_LE(after.userObjects, settled.userObjects);
  ASSERT_GT(settled.privateBytes, 0u);
  EXPECT_LT(after.privateBytes, settled.privateBytes + 2 * kOpenings * kAllowedBytesPerOpening)
      << "grew by " << (after.privateBytes - settled.privateBytes) / 1024 << " kB";
}
