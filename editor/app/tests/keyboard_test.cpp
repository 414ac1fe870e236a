// The editor from the keyboard alone: real key presses, sent as the keyboard
// sends them, into the program's own message loop, from a fresh start with
// an image to the dialogs, drop-downs, boxes and zoom they reach.
#include <windows.h>

#include <string>
#include <vector>

#include "AccessKeys.h"
#include "Application.h"
#include "CommandTable.h"
#include "EditorFixture.h"
#include "ImageView.h"
#include "KeyDrive.h"
#include "QVAboutBox.h"
#include "QVDialogIds.h"
#include "WindowFacts.h"
#include "WindowSizing.h"
#include "program_folder.h"

namespace {
constexpr UINT kGetMenuOfWindow = 0x01E1;  // MN_GETHMENU

struct Found {
  const wchar_t* className;
  HWND window = nullptr;
};
BOOL CALLBACK FindShown(HWND w, LPARAM lp) {
  auto* found = reinterpret_cast<Found*>(lp);
  wchar_t name[64] = L"";
  GetClassNameW(w, name, 64);
  if (IsWindowVisible(w) && lstrcmpW(name, found->className) == 0) {
    found->window = w;
    return FALSE;
  }
  return TRUE;
}
// A shown top-level window of this thread of that class.
HWND Shown(const wchar_t* className) {
  Found found{className};
  EnumThreadWindows(GetCurrentThreadId(), FindShown, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

// The drop-down on the screen, or null.
HMENU OpenMenu() {
  HWND w = Shown(L"#32768");
  return w ? reinterpret_cast<HMENU>(SendMessageW(w, kGetMenuOfWindow, 0, 0)) : nullptr;
}

std::wstring ItemText(HMENU menu, int position) {
  wchar_t text[128] = L"";
  GetMenuStringW(menu, UINT(position), text, 128, MF_BYPOSITION);
  return text;
}

// The access key of the item the user reads as `shown`; 0 when none has it.
WORD KeyOf(HMENU menu, const std::wstring& shown) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const std::wstring text = ItemText(menu, i);
    if (keys::Shown(text).starts_with(shown)) return WORD(keys::AccessKeyOf(text));
  }
  return 0;
}

std::wstring Text(HWND w) {
  wchar_t text[128] = L"";
  GetWindowTextW(w, text, 128);
  return text;
}

// A shown dialog of this thread with that caption (any caption when empty)
// whose control `id` exists.
HWND DialogWith(const std::wstring& caption, int id) {
  HWND dialog = Shown(L"#32770");
  if (!dialog || !IsWindowEnabled(dialog) || (!caption.empty() && Text(dialog) != caption)) return nullptr;
  return GetDlgItem(dialog, id) ? dialog : nullptr;
}

class KeyboardTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    CreateDirectoryW(PathOf(L"Plugins").c_str(), nullptr);
    FModule = PathOf(L"Plugins\\qv-rivelstrandfree.8bf");
    ASSERT_TRUE(
        CopyFileW(app::Widen(ProgramFolder() + "qv-rivelstrandfree.8bf", CP_ACP).c_str(), FModule.c_str(), FALSE));
  }
  void TearDown() override {
    CloseEditor();
    DeleteFileW(FModule.c_str());
    RemoveDirectoryW(PathOf(L"Plugins").c_str());
    EditorTest::TearDown();
  }

  // A fresh start with an image named on the command line, its window
  // active and the keyboard in its view.
  TChildForm* FreshStart() {
    const std::wstring image = MakeImage(L"keys.png", 41, 27);
    StartEditor(image);
    FMain->BuildFiltersMenu({PathOf(L"Plugins")}, false);
    EXPECT_TRUE(RunEditorUntil([&] {
      TChildForm* child = FMain->ActiveChild();
      return child && GetFocus() == child->ImgView().Handle() && GetForegroundWindow() == FMain->Handle();
    }));
    return FMain->ActiveChild();
  }

  // Runs the program's loop until the drive is done and `done` holds.
  void Drive(std::vector<KeyStep> steps, const std::function<bool()>& done) {
    KeyDrive drive(std::move(steps));
    const bool finished =
        RunEditorUntil([&] { return (drive.Finished() && done()) || (drive.GaveUp() && MainActive()); });
    EXPECT_TRUE(finished && drive.Finished())
        << "waiting for: " << (drive.Finished() ? "the end state" : drive.Waiting());
  }

  bool MainActive() const { return GetActiveWindow() == FMain->Handle() && !OpenMenu(); }
  HMENU MenuOf(cmd::Menu menu) { return FMain->MenuKeys().Of(menu); }

  std::wstring FModule;
};
}  // namespace

TEST_F(KeyboardTest, FilterRunsThroughItsDialogFromAltT) {
  TChildForm* child = FreshStart();
  ASSERT_TRUE(child);
  const TBitmap32 before = child->ImgView().Bitmap();
  const WORD filterKey = KeyOf(FMain->FiltersMenu(), L"Rivelstrand Free");
  ASSERT_NE(filterKey, 0);
  Drive({{"the main window", [&] { return MainActive(); }, {{VK_MENU, 'T'}}},
         {"the Filters drop-down", [&] { return OpenMenu() == FMain->FiltersMenu(); }, {{filterKey}}},
         // The filter's dialog, its OK button in focus.
         {"the filter's dialog",
          [&] {
            HWND dialog = DialogWith(L"", 2000 + 255);
            return dialog && GetFocus() == GetDlgItem(dialog, 2000 + 255);
          },
          {{VK_RETURN}}}},
        [&] { return FMain->LastFilterEnabled() && !Shown(L"#32770") && MainActive(); });
  EXPECT_FALSE(child->ImgView().Bitmap().SamePixels(before));
  EXPECT_TRUE(child->Undo().CanUndo());
}

TEST_F(KeyboardTest, ResizeFromAltIStartsInTheWidthBox) {
  TChildForm* child = FreshStart();
  ASSERT_TRUE(child);
  HWND dialog = nullptr;
  Drive({{"the main window", [&] { return MainActive(); }, {{VK_MENU, 'I'}}},
         {"the Image drop-down", [&] { return OpenMenu() == MenuOf(cmd::Menu::Image); }, {{'R'}}},
         // The width box in focus with the image's width, all of it selected.
         {"the resize dialog on its width box",
          [&] {
            dialog = DialogWith(L"Resize Image", IDC_RESIZEWIDTHEDIT);
            if (!dialog) return false;
            HWND width = GetDlgItem(dialog, IDC_RESIZEWIDTHEDIT);
            DWORD from = 0, to = 0;
            SendMessageW(width, EM_GETSEL, WPARAM(&from), LPARAM(&to));
            return GetFocus() == width && Text(width) == L"41" && from == 0 && to == 2;
          },
          KeyDrive::Typing(L"20")},
         {"the typed width and the height that follows it",
          [&] {
            return Text(GetDlgItem(dialog, IDC_RESIZEWIDTHEDIT)) == L"20" &&
                   Text(GetDlgItem(dialog, IDC_RESIZEHEIGHTEDIT)) == L"13";
          },
          {{VK_RETURN}}}},
        [&] { return child->ImgView().Bitmap().Width() == 20 && MainActive(); });
  EXPECT_EQ(child->ImgView().Bitmap().Height(), 13);
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"20 x 13 pixels - 100% zoom");
}

TEST_F(KeyboardTest, RotateFromAltIStartsOnTheChosenDirection) {
  TChildForm* child = FreshStart();
  ASSERT_TRUE(child);
  Drive({{"the main window", [&] { return MainActive(); }, {{VK_MENU, 'I'}}},
         {"the Image drop-down", [&] { return OpenMenu() == MenuOf(cmd::Menu::Image); }, {{'O'}}},
         {"the rotate dialog on its chosen direction",
          [&] {
            HWND dialog = DialogWith(L"Rotate Image", IDC_ROTATERIGHT90BUTTON);
            return dialog && GetFocus() == GetDlgItem(dialog, IDC_ROTATERIGHT90BUTTON);
          },
          // Up chooses "Rotate left 90 degrees"; Enter presses OK.
          {{VK_UP}, {VK_RETURN}}}},
        [&] { return child->ImgView().Bitmap().Width() == 27 && MainActive(); });
  EXPECT_EQ(child->ImgView().Bitmap().Height(), 41);
  // Turned left: the source's top right pixel is now the top left one.
  EXPECT_EQ(child->ImgView().Bitmap().Pixel(0, 0), TestPattern(41, 27).Pixel(40, 0));
}

TEST_F(KeyboardTest, AboutPhotoEditorFromAltHClosesWithEnter) {
  ASSERT_TRUE(FreshStart());
  Drive({{"the main window", [&] { return MainActive(); }, {{VK_MENU, 'H'}}},
         {"the Help drop-down", [&] { return OpenMenu() == FMain->HelpMenu(); }, {{'A'}}},
         {"the about box", [&] { return Shown(app::AboutBoxClassName()) != nullptr; }, {{VK_RETURN}}}},
        [&] { return !Shown(app::AboutBoxClassName()) && MainActive(); });
}

TEST_F(KeyboardTest, APlugInsAboutBoxFromAltHClosesWithEsc) {
  ASSERT_TRUE(FreshStart());
  const WORD aboutKey = KeyOf(FMain->HelpMenu(), L"About Rivelstrand Free");
  ASSERT_NE(aboutKey, 0);
  ASSERT_NE(aboutKey, 'A');  // About Photo Editor's
  bool seen = false;
  Drive({{"the main window", [&] { return MainActive(); }, {{VK_MENU, 'H'}}},
         {"the Help drop-down", [&] { return OpenMenu() == FMain->HelpMenu(); }, {{aboutKey}}},
         {"the plug-in's about box",
          [&] {
            HWND box = Shown(L"#32770");
            seen = seen || (box && GetWindow(box, GW_OWNER) == FMain->Handle());
            return seen;
          },
          {{VK_ESCAPE}}}},
        [&] { return !Shown(L"#32770") && MainActive(); });
}

TEST_F(KeyboardTest, F10OrAltAloneShowKeyTipsThenALetterOpensItsDropDown) {
  ASSERT_TRUE(FreshStart());
  const auto tipsShown = [&] { return FMain->Pager().KeyTips().size() == cmd::MenuGroups().size(); };
  for (WORD armingKey : {WORD(VK_F10), WORD(VK_MENU)}) {
    SCOPED_TRACE(armingKey == VK_F10 ? "F10" : "Alt");
    Drive({{"the main window", [&] { return MainActive(); }, {{armingKey}}},
           {"the key tips", [&] { return tipsShown() && FMain->MenuKeys().Armed(); }, {{'T'}}},
           // The tips go when the drop-down opens; Esc closes it.
           {"the Filters drop-down", [&] { return OpenMenu() == FMain->FiltersMenu() && !tipsShown(); }, {{VK_ESCAPE}}},
           // Esc also leaves the key tips without opening anything.
           {"the drop-down closed", [&] { return MainActive(); }, {{armingKey}}},
           {"the key tips again", [&] { return tipsShown(); }, {{VK_ESCAPE}}}},
          [&] { return MainActive() && !tipsShown() && !FMain->MenuKeys().Armed(); });
  }
  // None of it touched the image.
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"41 x 27 pixels - 100% zoom");
}

// Every group letter opens its own drop-down, made from the command table.
TEST_F(KeyboardTest, EachGroupLetterOpensItsDropDownAndLeftRightMoveAlong) {
  ASSERT_TRUE(FreshStart());
  for (const cmd::MenuGroup& g : cmd::MenuGroups()) {
    SCOPED_TRACE(std::string(1, char(g.key)));
    Drive({{"the main window", [&] { return MainActive(); }, {{VK_MENU, WORD(g.key)}}},
           {"its drop-down", [&] { return OpenMenu() == MenuOf(g.menu); }, {{VK_ESCAPE}}}},
          [&] { return MainActive(); });
  }
  // Along the toolbar: File, right to Edit, left twice round to Help.
  Drive({{"the main window", [&] { return MainActive(); }, {{VK_MENU, 'F'}}},
         {"the File drop-down", [&] { return OpenMenu() == MenuOf(cmd::Menu::File); }, {{VK_RIGHT}}},
         {"the Edit drop-down", [&] { return OpenMenu() == MenuOf(cmd::Menu::Edit); }, {{VK_LEFT}}},
         {"the File drop-down again", [&] { return OpenMenu() == MenuOf(cmd::Menu::File); }, {{VK_LEFT}}},
         {"the Help drop-down", [&] { return OpenMenu() == FMain->HelpMenu(); }, {{VK_ESCAPE}}}},
        [&] { return MainActive(); });
}

TEST_F(KeyboardTest, TheViewDropDownZoomsAndFits) {
  TChildForm* child = FreshStart();
  ASSERT_TRUE(child);
  Drive({{"the main window", [&] { return MainActive(); }, {{VK_MENU, 'V'}}},
         {"the View drop-down", [&] { return OpenMenu() == MenuOf(cmd::Menu::View); }, {{'I'}}},
         {"zoomed in", [&] { return child->ImgView().Scale() == 2.0f && MainActive(); }, {{VK_MENU, 'V'}}},
         {"the View drop-down again", [&] { return OpenMenu() == MenuOf(cmd::Menu::View); }, {{'F'}}}},
        [&] { return child->ImgView().Scale() > 2.0f && MainActive(); });
  const TBitmap32& image = child->ImgView().Bitmap();
  EXPECT_FLOAT_EQ(child->ImgView().Scale(),
                  FitScale({image.Width(), image.Height()}, FMain->MainSize(), FMain->ReadMetrics()));
}

TEST_F(KeyboardTest, MainKeyboardZoomsBesideTheKeypad) {
  TChildForm* child = FreshStart();
  ASSERT_TRUE(child);
  const auto scaleIs = [&](float s) { return [&, s] { return child->ImgView().Scale() == s; }; };
  Drive({{"the image at 100 %", scaleIs(1.0f), {{VK_CONTROL, VK_OEM_PLUS}}},  // Ctrl+=
         {"200 %", scaleIs(2.0f), {{VK_CONTROL, VK_SHIFT, VK_OEM_PLUS}}},     // Ctrl++
         {"300 %", scaleIs(3.0f), {{VK_CONTROL, VK_OEM_MINUS}}},              // Ctrl+-
         {"back to 200 %", scaleIs(2.0f), {{VK_ADD}}},                        // the keypad's +
         {"300 % again", scaleIs(3.0f), {{VK_SUBTRACT}, {VK_CONTROL, VK_OEM_MINUS}, {VK_CONTROL, VK_OEM_MINUS}}},
         {"50 %", scaleIs(0.5f), {{VK_CONTROL, '0'}}}},  // Ctrl+0, fit
        [&] { return child->ImgView().Scale() > 3.0f; });
  const TBitmap32& image = child->ImgView().Bitmap();
  EXPECT_FLOAT_EQ(child->ImgView().Scale(),
                  FitScale({image.Width(), image.Height()}, FMain->MainSize(), FMain->ReadMetrics()));
  EXPECT_EQ(StatusBarText(FMain->StatusBar()).rfind(L"41 x 27 pixels - ", 0), 0u);
}

TEST_F(KeyboardTest, TabMovesBetweenTheToolbarAndTheWorkspaceWithoutCollapsing) {
  TChildForm* child = FreshStart();
  ASSERT_TRUE(child);
  HWND view = child->ImgView().Handle();
  TToolbarPager& pager = FMain->Pager();
  const auto whole = [&] { return !pager.Collapsed() && IsWindowVisible(FMain->StatusBar()); };
  Drive({{"the view in focus", [&] { return GetFocus() == view; }, {{VK_TAB}}},
         // The first button, then the next along.
         {"the toolbar's first button", [&] { return pager.FocusedItem() == cmd::FileOpen && whole(); }, {{VK_RIGHT}}},
         {"the second button", [&] { return pager.FocusedItem() == cmd::FileSaveAs; }, {{VK_TAB}}},
         {"the view again", [&] { return GetFocus() == view && whole(); }, {{VK_SHIFT, VK_TAB}}},
         // The focus comes back to the button it left.
         {"the toolbar again", [&] { return pager.FocusedItem() == cmd::FileSaveAs && whole(); }, {{VK_ESCAPE}}}},
        [&] { return GetFocus() == view && whole(); });
}

TEST_F(KeyboardTest, ToolbarButtonsPressFromTheKeyboard) {
  TChildForm* child = FreshStart();
  ASSERT_TRUE(child);
  TToolbarPager& pager = FMain->Pager();
  Drive(
      {{"the view in focus", [&] { return GetFocus() == child->ImgView().Handle(); }, {{VK_TAB}, {VK_END}}},
       // The last button opens the Help drop-down from the keyboard.
       {"the Help button", [&] { return pager.FocusedItem() == cmd::Help; }, {{VK_RETURN}}},
       {"the Help drop-down", [&] { return OpenMenu() == FMain->HelpMenu(); }, {{VK_ESCAPE}, {VK_HOME}}},
       // The "Home" tab collapses and expands the toolbar.
       {"the Home tab", [&] { return !OpenMenu() && pager.FocusedItem() == TToolbarPager::kTabCommand; }, {{VK_SPACE}}},
       {"collapsed", [&] { return pager.Collapsed(); }, {{VK_RETURN}}}},
      [&] { return !pager.Collapsed() && GetFocus() == pager.Handle(); });
}
