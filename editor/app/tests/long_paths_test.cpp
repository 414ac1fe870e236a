// Paths longer than the system's old limit: opened, saved and refused
// through the real dialogs, without a crash.
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <string>

#include "AppTexts.h"
#include "Application.h"
#include "EditorFixture.h"
#include "ImageFiles.h"
#include "LongFolders.h"
#include "UserSettings.h"

namespace {
class LongPathTest : public EditorTest {
 protected:
  void TearDown() override {
    CloseEditor();
    RemoveTree(FFolder + L"\\deep");
    EditorTest::TearDown();
  }
  // A file name of 40 characters in a folder that makes the path `length` long.
  std::wstring LongTarget(std::size_t length, const wchar_t* extension) {
    const std::wstring name = std::wstring(36, L'n') + extension;
    return MakeLongFolder(FFolder + L"\\deep", length - name.size() - 1) + L"\\" + name;
  }
};

TEST_F(LongPathTest, SaveAsWritesAFileOfA380CharacterPathFromTheDialog) {
  StartEditor();
  ASSERT_TRUE(Open(MakeImage(L"in.png", 21, 13)));
  const std::wstring target = LongTarget(380, L".png");
  ASSERT_EQ(target.size(), 380u);
  ModalScript script({ModalScript::ChooseFile(target)});
  FMain->ClickSaveImageFile();
  ASSERT_EQ(script.Seen().size(), 1u);
  const TBitmap32 saved = app::ReadImageFile(target);
  EXPECT_EQ(saved.Width(), 21);
  EXPECT_EQ(saved.Height(), 13);

  // Again onto the file now there: asked, and replaced on Yes.
  ASSERT_TRUE(Open(MakeImage(L"other.png", 5, 7)));
  ModalScript again({ModalScript::ChooseFile(target), ModalScript::Press(IDYES)});
  FMain->ClickSaveImageFile();
  ASSERT_EQ(again.Seen().size(), 2u);
  EXPECT_EQ(again.Seen()[1].text, target + L" already exists.\r\nDo you want to replace it?");
  EXPECT_EQ(app::ReadImageFile(target).Width(), 5);
}

TEST_F(LongPathTest, TheOpenDialogAndTheCommandLineOpenA380CharacterPath) {
  const std::wstring path = LongTarget(380, L".bmp");
  app::WriteImageFile(path, TestPattern(12, 34), app::kDefaultJpegQuality);
  StartEditor(path);
  ASSERT_EQ(FMain->Children().size(), 1u) << "from the command line";
  ModalScript script({ModalScript::ChooseFile(path)});
  FMain->ClickOpenImageFile();
  ASSERT_EQ(FMain->Children().size(), 2u) << "from the open dialog";
  EXPECT_EQ(WindowCaption(FMain->ActiveChild()->Handle()), texts::FileNameOnly(path));
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"12 x 34 pixels - 100% zoom");
}

// The longest text the name box takes, and a folder that is not there:
// each refused with a message while the dialog stays open, and nothing saved.
TEST_F(LongPathTest, PathsTheSystemCannotTakeAreRefusedWithAMessage) {
  StartEditor();
  ASSERT_TRUE(Open(MakeImage(L"in.png", 8, 8)));
  std::wstring longest;
  const auto typeTheLongest = [&](HWND dialog) {
    HWND box = GetDlgItem(dialog, cmb13);
    HWND edit = FindWindowExW(box, nullptr, L"Edit", nullptr);
    const LRESULT limit = SendMessageW(edit ? edit : box, EM_GETLIMITTEXT, 0, 0);
    longest.assign(std::size_t(limit > 0 ? limit : 30000), L'x');
    ModalScript::ChooseFile(longest)(dialog);
  };
  const std::wstring nowhere = LongTarget(300, L".png") + L"\\missing\\out.png";
  ModalScript script({typeTheLongest, ModalScript::Press(IDOK), ModalScript::ChooseFile(nowhere),
                      ModalScript::Press(IDOK), ModalScript::Press(IDCANCEL)});
  FMain->ClickSaveImageFile();
  ASSERT_EQ(script.Seen().size(), 5u);
  EXPECT_GE(longest.size(), 30000u);
  EXPECT_EQ(script.Seen()[1].caption, L"Sorry");
  EXPECT_NE(script.Seen()[1].text.find(L"a file name may have at most 255 characters."), std::wstring::npos)
      << app::Narrow(script.Seen()[1].text);
  EXPECT_LT(script.Seen()[1].text.size(), 300u) << "the path is shown shortened";
  EXPECT_EQ(script.Seen()[3].caption, L"Sorry");
  EXPECT_EQ(script.Seen()[3].text.substr(0, 14), L"The folder of ");
  EXPECT_TRUE(script.Seen()[3].text.ends_with(L" does not exist.")) << app::Narrow(script.Seen()[3].text);
  EXPECT_EQ(FMain->Children().size(), 1u);
}
}  // namespace
