// Saving onto a disk that fills up, on a real small file system: a save
// replaces or creates a file only when every byte of it was written, and
// says that the disk is full.
#include <string>

#include "Application.h"
#include "CommandTable.h"
#include "EditorFixture.h"
#include "FullDisk.h"
#include "ImageFiles.h"
#include "UserSettings.h"

namespace {
// Room for a small file, not for the picture saved over it.
constexpr std::uint64_t kLeftFree = 48 * 1024;
constexpr int kSavedWidth = 400, kSavedHeight = 300;

class FullDiskTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    FDisk = FullDiskFolder();
    if (FDisk.empty()) GTEST_SKIP() << "runs on the file system that full-disk-test mounts";
    EmptyFolder(FDisk);
  }
  void TearDown() override {
    CloseEditor();
    if (!FDisk.empty()) EmptyFolder(FDisk);
    EditorTest::TearDown();
  }
  // The original written while there is room, then the disk filled.
  std::string OriginalOnAFullDisk(const std::wstring& target) {
    app::WriteImageFile(target, TestPattern(40, 30), app::kDefaultJpegQuality);
    LeaveFree(FDisk, kLeftFree);
    EXPECT_LE(FreeBytes(FDisk), kLeftFree + 4096);
    return FileBytes(target);
  }
  TChildForm* OpenNoise() {
    const std::wstring path = PathOf(L"noise.png");
    app::WriteImageFile(path, Noise(kSavedWidth, kSavedHeight), app::kDefaultJpegQuality);
    return Open(path);
  }

  std::wstring FDisk;
};

std::wstring FullDiskMessage(const std::wstring& target) {
  return L"Cannot write \"" + target + L"\".\r\nThe disk is full.";
}

struct FormatCase {
  const char* name;
  const wchar_t* file;
};
class SaveAsOnAFullDisk : public FullDiskTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(SaveAsOnAFullDisk, KeepsTheOriginalByteForByteAndSaysTheDiskIsFull) {
  const std::wstring target = FDisk + L"\\" + GetParam().file;
  const std::string before = OriginalOnAFullDisk(target);
  StartEditor();
  ASSERT_TRUE(OpenNoise());
  ModalScript script({ModalScript::ChooseFile(target), ModalScript::Press(IDYES), ModalScript::Press(IDOK)});
  SendMessageW(FMain->Handle(), WM_COMMAND, MAKEWPARAM(cmd::FileSaveAs, 0), 0);
  EXPECT_TRUE(FileBytes(target) == before) << "the original is no longer what it was";
  EXPECT_EQ(FilesIn(FDisk), (std::set<std::wstring>{L"filler", GetParam().file}));
  ASSERT_EQ(script.Seen().size(), 3u);  // the dialog, the replace question, the error
  EXPECT_EQ(script.Seen()[2].text, FullDiskMessage(target));
}

TEST_P(SaveAsOnAFullDisk, CreatesNoFileWhereNoneWas) {
  const std::wstring target = FDisk + L"\\new-" + GetParam().file;
  LeaveFree(FDisk, kLeftFree);
  EXPECT_THROW(
      {
        try {
          app::WriteImageFile(target, Noise(kSavedWidth, kSavedHeight), app::kDefaultJpegQuality);
        } catch (const std::runtime_error& e) {
          EXPECT_EQ(app::Widen(e.what()), FullDiskMessage(target));
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(FilesIn(FDisk), std::set<std::wstring>{L"filler"});
}

INSTANTIATE_TEST_SUITE_P(All, SaveAsOnAFullDisk,
                         ::testing::Values(FormatCase{"bmp", L"photo.bmp"}, FormatCase{"png", L"photo.png"},
                                           FormatCase{"jpeg", L"photo.jpg"}, FormatCase{"tiff", L"photo.tif"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Yes to "Save changes to this photo?", a save that fails: the window stays
// with its changes, and the file it was to replace stays whole.
TEST_F(FullDiskTest, TheCloseQuestionsSaveKeepsTheWindowAndTheOriginal) {
  const std::wstring target = FDisk + L"\\photo.tif";
  const std::string before = OriginalOnAFullDisk(target);
  StartEditor();
  TChildForm* child = OpenNoise();
  ASSERT_TRUE(child);
  child->ImgView().Bitmap().SetPixel(0, 0, Color32(1, 2, 3));
  child->PushUndo();
  ModalScript script({ModalScript::Press(IDYES), ModalScript::ChooseFile(target), ModalScript::Press(IDYES),
                      ModalScript::Press(IDOK)});
  const HWND window = child->Handle();
  SendMessageW(window, WM_CLOSE, 0, 0);
  Pump(50);
  EXPECT_TRUE(FileBytes(target) == before) << "the original is no longer what it was";
  EXPECT_EQ(FilesIn(FDisk), (std::set<std::wstring>{L"filler", L"photo.tif"}));
  ASSERT_TRUE(IsWindow(window));
  EXPECT_TRUE(child->Undo().CanUndo());
  ASSERT_EQ(script.Seen().size(), 4u);
  EXPECT_EQ(script.Seen()[3].text, FullDiskMessage(target));
}
}  // namespace
