// Every window and dialog of the editor at the screen's scale: each text fits
// its control and no two controls overlap. The scaling tests run once per
// DPI, each in a Wine prefix of its own whose display has that DPI
// (editor/app/tests/scaling-test), and check that this process sees it.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Application.h"
#include "BatchDialog.h"
#include "CommandTable.h"
#include "DialogPump.h"
#include "EditorFixture.h"
#include "FileDialogs.h"
#include "LayoutFacts.h"
#include "LayoutScale.h"
#include "QVAboutBox.h"
#include "QVDialogIds.h"
#include "WindowFacts.h"
#include "program_folder.h"

namespace {
using Faults = std::vector<std::string>;

Faults LayoutFaults(HWND window, const std::set<int>& only = {}) {
  Faults faults = CutTexts(window, only);
  for (std::string& overlap : OverlappingControls(window, only)) faults.push_back(std::move(overlap));
  return faults;
}

// Records what an open modal window shows, then closes it.
ModalScript::Action Inspect(Faults& faults, int closeWith = IDCANCEL) {
  return [&faults, closeWith](HWND box) {
    faults = LayoutFaults(box);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(closeWith, BN_CLICKED), 0);
  };
}

// The picture of the filter dialog's progress bar, once it has one.
HBITMAP ProgressPicture(HWND dialog) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (ClassOf(c) == "Static" && (GetWindowLongPtrW(c, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP)
      return reinterpret_cast<HBITMAP>(SendMessageW(c, STM_GETIMAGE, IMAGE_BITMAP, 0));
  return nullptr;
}

std::string Lines(const Faults& faults) {
  std::string text;
  for (const std::string& f : faults) text += "\n  " + f;
  return text;
}

class ScalingTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    const char* wanted = std::getenv("QV_SCALING_DPI");
    ASSERT_TRUE(wanted) << "run through the scaling test's script, which names the display's DPI";
    FDpi = std::atoi(wanted);
    StartEditor();
    ASSERT_EQ(DpiOfWindow(FMain->Handle()), FDpi) << "the prefix's display has another DPI";
    FChild = Open(MakeImage(L"scaled.png", 400, 300));
    ASSERT_TRUE(FChild);
  }
  void TearDown() override {
    CloseEditor();
    if (!FModule.empty()) DeleteFileW(FModule.c_str());
    RemoveDirectoryW(PathOf(L"Install").c_str());
    EditorTest::TearDown();
  }
  void InstallShippedModule() {
    CreateDirectoryW(PathOf(L"Install").c_str(), nullptr);
    FModule = PathOf(L"Install\\qv-rivelstrandfree.8bf");
    ASSERT_TRUE(
        CopyFileW(app::Widen(ProgramFolder() + "qv-rivelstrandfree.8bf", CP_ACP).c_str(), FModule.c_str(), FALSE));
    FMain->BuildFiltersMenu({PathOf(L"Install")}, false);
  }
  void ClickMenuItem(HMENU menu, const std::wstring& caption) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t text[128] = L"";
      GetMenuStringW(menu, UINT(i), text, 128, MF_BYPOSITION);
      std::wstring shown(text);  // without its access key's mark
      std::erase(shown, L'&');
      if (caption == shown) {
        SendMessageW(FMain->Handle(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(menu, i), 0), 0);
        return;
      }
    }
    ADD_FAILURE() << "no item " << app::Narrow(caption);
  }

  int FDpi = 0;
  TChildForm* FChild = nullptr;
  std::wstring FModule;
};
}  // namespace

TEST_F(ScalingTest, ResizeDialog) {
  Faults faults{"not shown"};
  ModalScript script({Inspect(faults)});
  FMain->ClickResizeImage();
  EXPECT_TRUE(faults.empty()) << FDpi << " DPI:" << Lines(faults);
}

TEST_F(ScalingTest, RotateDialog) {
  Faults faults{"not shown"};
  ModalScript script({Inspect(faults)});
  FMain->ClickRotateImage();
  EXPECT_TRUE(faults.empty()) << FDpi << " DPI:" << Lines(faults);
}

TEST_F(ScalingTest, BatchDialog) {
  Faults faults{"not shown"};
  ModalScript script({Inspect(faults)});
  app::AskBatchFolder(FMain->Handle(), L"Rivelstrand Free...", 120, L"C:\\Users\\someone\\Pictures\\filtered");
  EXPECT_TRUE(faults.empty()) << FDpi << " DPI:" << Lines(faults);
}

TEST_F(ScalingTest, SaveAsDialogWithItsQualityRow) {
  Faults faults{"not shown"};
  ModalScript script({[&](HWND box) {
    // The system's own controls are its own; the quality row and the preview
    // pane are the editor's, and lie beside the system's.
    faults = LayoutFaults(
        box, {app::kPreviewPaneId, app::kJpegQualityEditId, app::kJpegQualityArrowsId, app::kJpegQualityLabelId});
    const HWND quality = GetDlgItem(box, app::kJpegQualityEditId);
    if (!quality || !IsWindowVisible(quality)) faults.push_back("no JPEG quality row");
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }});
  FMain->ClickSaveImageFile();
  EXPECT_TRUE(faults.empty()) << FDpi << " DPI:" << Lines(faults);
}

TEST_F(ScalingTest, ProgressWindow) {
  TProgressForm& progress = FMain->ProgressForm();
  progress.ShowWithLabel(L"Applying Filter \"Rivelstrand Free\"", 1, 3);
  const Faults faults = LayoutFaults(progress.Handle());
  progress.Hide();
  EXPECT_TRUE(faults.empty()) << FDpi << " DPI:" << Lines(faults);
}

TEST_F(ScalingTest, EditorsAboutBox) {
  Faults faults{"not shown"};
  ModalScript script({[&](HWND box) {
    faults = LayoutFaults(box);
    PostMessageW(box, WM_CLOSE, 0, 0);
  }});
  script.AlsoAnswer(app::AboutBoxClassName());
  FMain->ClickAbout();
  EXPECT_TRUE(faults.empty()) << FDpi << " DPI:" << Lines(faults);
}

TEST_F(ScalingTest, ModulesAboutBox) {
  InstallShippedModule();
  Faults faults{"not shown"};
  ModalScript script({Inspect(faults, IDOK)});
  ClickMenuItem(FMain->HelpMenu(), L"About Rivelstrand Free...");
  EXPECT_TRUE(faults.empty()) << FDpi << " DPI:" << Lines(faults);
}

TEST_F(ScalingTest, MainWindowWithAnImage) {
  Faults faults = LayoutFaults(FMain->Handle());
  for (std::string& f : LayoutFaults(FMain->MdiClient())) faults.push_back(f);
  // The toolbar draws its own texts and pictures.
  const TToolbarPager& pager = FMain->Pager();
  RECT client;
  GetClientRect(pager.Handle(), &client);
  const int picture = pager.PictureSize();
  if (picture < MulDiv(32, FDpi, 96)) faults.push_back("pictures of " + std::to_string(picture) + " pixels");
  for (const auto& group : pager.Groups()) {
    const RECT band = pager.GroupCaptionRect(group);
    const SIZE caption = TextExtent(pager.Font(), group.caption);
    if (caption.cx > band.right - band.left || caption.cy > band.bottom - band.top)
      faults.push_back("group caption " + app::Narrow(group.caption) + " cut");
    if (group.rect.bottom > client.bottom)
      faults.push_back("group " + app::Narrow(group.caption) + " below the toolbar");
    for (const auto& button : group.buttons) {
      const RECT text = pager.CaptionRect(button), image = pager.PictureRect(button);
      const SIZE label = TextExtent(pager.Font(), button.caption);
      RECT both;
      if (label.cx > text.right - text.left || label.cy > text.bottom - text.top)
        faults.push_back("button " + app::Narrow(button.caption) + " cut: needs " + std::to_string(label.cx) + " x " +
                         std::to_string(label.cy));
      if (IntersectRect(&both, &text, &image))
        faults.push_back("button " + app::Narrow(button.caption) + ": picture over its label");
      RECT inButton;
      if (!IntersectRect(&inButton, &image, &button.rect) || !EqualRect(&inButton, &image))
        faults.push_back("button " + app::Narrow(button.caption) + ": picture outside it");
    }
    for (const auto& other : pager.Groups()) {
      RECT both;
      if (&other != &group && IntersectRect(&both, &other.rect, &group.rect))
        faults.push_back("groups " + app::Narrow(group.caption) + " and " + app::Narrow(other.caption) + " overlap");
    }
  }
  // The status bar's text within its panel.
  RECT panel{};
  SendMessageW(FMain->StatusBar(), SB_GETRECT, 0, reinterpret_cast<LPARAM>(&panel));
  const SIZE status = TextExtent(reinterpret_cast<HFONT>(SendMessageW(FMain->StatusBar(), WM_GETFONT, 0, 0)),
                                 StatusBarText(FMain->StatusBar()));
  if (status.cy > panel.bottom - panel.top) faults.push_back("status bar text cut");
  EXPECT_TRUE(faults.empty()) << FDpi << " DPI:" << Lines(faults);
}

// The host calls modules DPI-unaware; the shipped module opts back in around
// its own dialog, which lays itself out from its DPI and shows its pictures
// at the screen's size.
TEST_F(ScalingTest, ModulesFilterDialogTakesTheScreensDpi) {
  InstallShippedModule();
  int dialogDpi = 0;
  SIZE progressPicture{};
  std::vector<RECT> zoomRow;  // the list, then its buttons
  ModalScript script({[&](HWND box) {
    dialogDpi = DpiOfWindow(box);
    // The progress bar's picture, drawn for 100 % and 200 %, at the screen's
    // size once the first preview has shown it.
    HBITMAP picture = nullptr;
    RunDialogUntil(
        box, [&] { return (picture = ProgressPicture(box)) != nullptr; }, 5000);
    BITMAP info{};
    if (picture && GetObjectW(picture, sizeof info, &info)) progressPicture = {info.bmWidth, info.bmHeight};
    // The zoom list and its + and - buttons on one line.
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (ClassOf(c) == "ComboBox") zoomRow.push_back(PlaceIn(box, c));
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (ClassOf(c) == "Button" && (TextOf(c) == "+" || TextOf(c) == "-")) zoomRow.push_back(PlaceIn(box, c));
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }});
  ClickMenuItem(FMain->FiltersMenu(), L"Rivelstrand Free...");
  EXPECT_EQ(dialogDpi, FDpi);
  EXPECT_EQ(progressPicture.cx, MulDiv(254, FDpi, 96));
  EXPECT_EQ(progressPicture.cy, MulDiv(21, FDpi, 96));
  ASSERT_EQ(zoomRow.size(), 3u);
  for (std::size_t i = 1; i < zoomRow.size(); ++i) {
    EXPECT_EQ(zoomRow[i].top, zoomRow[0].top) << i;
    EXPECT_EQ(zoomRow[i].bottom, zoomRow[0].bottom) << i;
  }
}

// A window moved to a screen of another scale gets WM_DPICHANGED with the
// new DPI and the rectangle the system suggests; the toolbar is drawn for it,
// and drawn back when the window comes home.
TEST_F(ScalingTest, TheToolbarFollowsTheMainWindowToAScreenOfAnotherScale) {
  ShowWindow(FMain->Handle(), SW_RESTORE);
  const TToolbarPager& pager = FMain->Pager();
  const int homeHeight = pager.Height(), homePicture = pager.PictureSize();
  const int otherDpi = FDpi == 192 ? 96 : 192;
  // The work area: within the screen and above the window's least size.
  RECT suggested;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &suggested, 0);
  SendMessageW(FMain->Handle(), WM_DPICHANGED, MAKEWPARAM(otherDpi, otherDpi), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(pager.PictureSize(), ScaledForDpi(32, otherDpi));
  EXPECT_GE(pager.Height(), ScaledForDpi(122, otherDpi));
  RECT placed;
  GetWindowRect(FMain->Handle(), &placed);
  EXPECT_TRUE(EqualRect(&placed, &suggested))
      << placed.left << "," << placed.top << "," << placed.right << "," << placed.bottom;
  RECT pagerRect;
  GetWindowRect(pager.Handle(), &pagerRect);
  EXPECT_EQ(pagerRect.bottom - pagerRect.top, pager.Height());
  SendMessageW(FMain->Handle(), WM_DPICHANGED, MAKEWPARAM(FDpi, FDpi), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(pager.Height(), homeHeight);
  EXPECT_EQ(pager.PictureSize(), homePicture);
}
