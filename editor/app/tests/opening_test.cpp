// Opening crafted and unreadable files: the editor refuses them with a
// message naming the file and the reason, opens no window for them and keeps
// its other images; the Open dialog's preview shows "No preview" for them.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <set>
#include <string>
#include <vector>

#include "AllocationLimit.h"
#include "CommandTable.h"
#include "EditorFixture.h"
#include "Application.h"
#include "FileDialogs.h"
#include "crafted_headers.h"
#include "WindowFacts.h"
#include "program_folder.h"

namespace {
// Replaces whatever file is at `path` and hands the path back, so a call can stand where the path
// itself is wanted.
std::wstring WriteBytes(const std::wstring& path, const crafted::Bytes& bytes) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  // With no bytes the write is skipped, and CREATE_ALWAYS alone leaves a file of length zero,
  // which the empty-file cases need.
  if (!bytes.empty()) WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  CloseHandle(f);
  return path;
}

crafted::Bytes BytesOf(const std::wstring& path) {
  const std::string s = FileBytes(path);
  return crafted::Bytes(s.begin(), s.end());
}

// Searching backwards from position 0 can match only at the very start, so the rest of a long
// message is never scanned.
bool StartsWith(const std::wstring& text, const std::wstring& start) { return text.rfind(start, 0) == 0; }

}  // namespace

// `file` and `bytes` are chosen separately, so a case can give one format's bytes another format's
// extension.
struct CraftedCase {
  const char* name;
  const wchar_t* file;
  crafted::Bytes bytes;
  const wchar_t* claim;  // the start of the reason after the file's name
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as a dump of the struct's bytes.
void PrintTo(const CraftedCase& c, std::ostream* os) { *os << c.name; }

class CraftedFile : public EditorTest, public ::testing::WithParamInterface<CraftedCase> {};
TEST_P(CraftedFile, IsRefusedBeforeDecodingAndTheOtherImagesStay) {
  StartEditor();
  TChildForm* kept = Open(MakeImage(L"kept.png", 30, 20));
  ASSERT_TRUE(kept);
  // Held by value from before the refused open, so the comparison at the end is against the
  // earlier pixels.
  const TBitmap32 keptPixels = kept->ImgView().Bitmap();
  const std::wstring path = WriteBytes(PathOf(GetParam().file), GetParam().bytes);
  // One step for each modal window, in the order they appear. The script must exist before the
  // command is sent, because SendMessageW returns only once the command has been handled, dialogs
  // included.
  ModalScript script({ModalScript::ChooseFile(path), ModalScript::Press(IDOK)});
  SendMessageW(FMain->Handle(), WM_COMMAND, MAKEWPARAM(cmd::FileOpen, 0), 0);
  Pump(50);
  ASSERT_EQ(script.Seen().size(), 2u);  // the Open dialog, then the message
  // Only the start is compared, so whatever the message says after the claimed size is left open.
  EXPECT_TRUE(StartsWith(script.Seen()[1].text, L"Cannot open \"" + path + L"\": " + GetParam().claim))
      << std::string(script.Seen()[1].text.begin(), script.Seen()[1].text.end());
  ASSERT_EQ(FMain->Children().size(), 1u);
  EXPECT_EQ(FMain->ActiveChild(), kept);
  EXPECT_TRUE(kept->ImgView().Bitmap().SamePixels(keptPixels));
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"30 x 20 pixels - 100% zoom");
}
// 65500 x 21859 is 1,431,764,500 pixels; at three bytes each that is 4,295,293,500 bytes, 326,204
// past 2^32, so a 32-bit size would wrap to a small one. The BMP height of -50000 must be reported
// without its sign, and the TIFF width of 0xFFFFFFFF as 4294967295 rather than -1. Each `name`
// becomes part of a test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    All, CraftedFile,
    ::testing::Values(CraftedCase{"png", L"huge.png", crafted::Png(65500, 21859),
                                  L"the image is too large. Its PNG header gives 65500 x 21859 pixels"},
                      CraftedCase{"jpeg", L"huge.jpg", crafted::Jpeg(65500, 21859),
                                  L"the image is too large. Its JPEG header gives 65500 x 21859 pixels"},
                      CraftedCase{"jpeg_square", L"square.jpg", crafted::Jpeg(65000, 65000),
                                  L"the image is too large. Its JPEG header gives 65000 x 65000 pixels"},
                      // The name says PNG; the bytes decide.
                      CraftedCase{"jpeg_named_png", L"named.png", crafted::Jpeg(65500, 21859),
                                  L"the image is too large. Its JPEG header gives 65500 x 21859 pixels"},
                      CraftedCase{"gif_frame", L"frame.gif", crafted::Gif(16, 16, 65535, 65535),
                                  L"the image is too large. Its GIF header gives 65535 x 65535 pixels"},
                      CraftedCase{"bmp", L"huge.bmp", crafted::Bmp(50000, -50000),
                                  L"the image is too large. Its BMP header gives 50000 x 50000 pixels"},
                      CraftedCase{"tiff", L"long.tif", crafted::Tiff(true, 0xFFFFFFFF, 1),
                                  L"the image is too large. Its TIFF header gives 4294967295 x 1 pixels"},
                      CraftedCase{"truncated_png_header", L"cut.png", crafted::Cut(crafted::Png(10, 10), 14),
                                  L"the file is damaged. Its PNG header is incomplete or malformed."}),
    [](const auto& info) { return std::string(info.param.name); });

// Here `reason` is the whole text after the file's name, compared exactly, unlike the prefix in
// CraftedCase.
struct UnreadableCase {
  const char* name;
  const wchar_t* file;
  int kind;  // what the file holds, made in the test
  const wchar_t* reason;
};
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableFile : public EditorTest, public ::testing::WithParamInterface<UnreadableCase> {
 protected:
  // The case table below gives these as plain numbers 0 to 3, since the enum is protected in the
  // fixture. Reordering them would silently give cases the wrong contents.
  enum { kEmpty, kTruncatedPng, kNoise, kText };
  std::wstring Make(const UnreadableCase& c) {
    const std::wstring path = PathOf(c.file);
    switch (c.kind) {
      case kEmpty:
        return WriteBytes(path, {});
      case kTruncatedPng: {
        // A real image is saved beside the target and its first half is used, so the header is
        // whole and the damage shows only in what follows. That sets this apart from the PNG cut
        // inside its header.
        const crafted::Bytes whole = BytesOf(MakeImage(L"whole.png", 64, 64));
        return WriteBytes(path, crafted::Cut(whole, whole.size() / 2));
      }
      case kNoise: {
        crafted::Bytes noise(4096);
        // A xorshift generator with a fixed seed, so the noise is the same on each run. The seed
        // must not be zero, as zero would stay zero and fill the file with zero bytes.
        std::uint32_t x = 2463534242u;
        for (auto& b : noise) {
          x ^= x << 13, x ^= x >> 17, x ^= x << 5;
          b = std::uint8_t(x);
        }
        return WriteBytes(path, noise);
      }
      default:
        return WriteBytes(path, crafted::Text("This is a letter, not a picture.\r\n"));
    }
  }
};
TEST_P(UnreadableFile, GivesTheNameAndTheReasonAndOpensNoWindow) {
  const std::wstring path = Make(GetParam());
  // In place before the editor starts, since the file is opened as part of starting and the
  // message could already come then.
  ModalScript script({ModalScript::Press(IDOK)});
  StartEditor(path);  // as the command line opens it
  // The message may come after StartEditor returns, so wait for it; the further pumping then gives
  // a second, unwanted message time to be counted.
  ASSERT_TRUE(PumpUntil([&] { return !script.Seen().empty(); }));
  Pump(50);
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].text, L"Cannot open \"" + path + L"\": " + GetParam().reason);
  EXPECT_EQ(script.Seen()[0].caption, L"quorvane Photo Editor");
  EXPECT_TRUE(FMain->Children().empty());
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"No Image Loaded.");
}
INSTANTIATE_TEST_SUITE_P(
    All, UnreadableFile,
    ::testing::Values(UnreadableCase{"empty", L"empty.png", 0, L"the file is empty."},
                      UnreadableCase{"truncated_png", L"half.png", 1, L"the file is damaged or incomplete."},
                      UnreadableCase{"random_bytes", L"noise.jpg", 2,
                                     L"its contents are not in an image format this editor reads."},
                      UnreadableCase{"text_named_bmp", L"letter.bmp", 3,
                                     L"its contents are not in an image format this editor reads."}),
    [](const auto& info) { return std::string(info.param.name); });

// The refused files lie between two good ones, so last.bmp opens only if a refusal does not end
// the handling of the drop. The messages must come in the order of the files.
TEST_F(EditorTest, DroppedFilesOpenAroundTheOnesRefused) {
  StartEditor();
  const std::wstring first = MakeImage(L"first.png", 40, 30);
  const std::wstring huge = WriteBytes(PathOf(L"huge.png"), crafted::Png(65500, 21859));
  const std::wstring empty = WriteBytes(PathOf(L"empty.bmp"), {});
  const std::wstring last = MakeImage(L"last.bmp", 50, 20);
  ModalScript script({ModalScript::Press(IDOK), ModalScript::Press(IDOK)});
  EXPECT_EQ(
      SendMessageW(FMain->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({first, huge, empty, last})), 0), 0);
  Pump(50);
  ASSERT_EQ(script.Seen().size(), 2u);
  EXPECT_TRUE(StartsWith(script.Seen()[0].text, L"Cannot open \"" + huge + L"\": the image is too large."));
  EXPECT_EQ(script.Seen()[1].text, L"Cannot open \"" + empty + L"\": the file is empty.");
  const auto children = FMain->Children();
  ASSERT_EQ(children.size(), 2u);
  // A set, so the check does not depend on the order in which the children are listed.
  std::set<std::wstring> captions;
  for (TChildForm* child : children) captions.insert(WindowCaption(child->Handle()));
  EXPECT_EQ(captions, (std::set<std::wstring>{L"first.png", L"last.bmp"}));
}

TEST_F(EditorTest, OpenDialogPreviewSaysNoPreviewForARefusedFile) {
  StartEditor();
  MakeImage(L"fine.png", 60, 40);
  WriteBytes(PathOf(L"huge.png"), crafted::Png(65500, 21859));
  std::vector<std::wstring> captions;
  ModalScript script({[&](HWND dialog) {
    // Into the folder, then select each file in the list as a user would.
    SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(FFolder.c_str()));
    // The file name box has the id edt1 or cmb13 depending on the dialog's style, so the text is
    // sent to both. OK on a folder's name then moves into that folder instead of closing the
    // dialog.
    SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(FFolder.c_str()));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDOK)));
    Pump(200);
    // The good file goes first, so "No preview" has to replace a caption already shown and cannot
    // be just the pane's initial state.
    for (const wchar_t* name : {L"fine.png", L"huge.png"}) {
      SelectInFileList(dialog, name);
      Pump(100);
      captions.push_back(WindowCaption(GetDlgItem(dialog, app::kPreviewPaneId)));
    }
    // Posted, not sent, so this function finishes with the dialog's controls before the dialog
    // handles Cancel and closes.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDCANCEL)));
  }});
  FMain->ClickOpenImageFile();
  ASSERT_EQ(script.Seen().size(), 1u);  // only the dialog: no message, no crash
  EXPECT_EQ(captions, (std::vector<std::wstring>{L"60 x 40 pixels", L"No preview"}));
  EXPECT_TRUE(FMain->Children().empty());
}

// The editor is started and the image written before allocations are limited, so neither is
// affected. The limit is 300 x 200 = 60,000 pixels times the size of a TColor32.
TEST_F(EditorTest, RunningOutOfMemoryWhileOpeningSaysSoAndOpensNoWindow) {
  StartEditor();
  const std::wstring path = MakeImage(L"large.png", 300, 200);
  ModalScript script({ModalScript::Press(IDOK)});
  {
    // Memory runs out where the image's pixels are taken.
    RefuseAllocations refuse(300 * 200 * sizeof(TColor32));
    // The send returns after the drop is handled, so the opening falls inside this block and the
    // limit is gone before the checks below.
    SendMessageW(FMain->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({path})), 0);
  }
  Pump(50);
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].text,
            L"Cannot open \"" + path + L"\": there is not enough memory for its 300 x 200 pixels.");
  EXPECT_TRUE(FMain->Children().empty());
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"No Image Loaded.");
}

// A file of several pages or frames opens as its first one, and the editor
// says so once, from each way of opening it.
struct PagesCase {
  const char* name;
  const char* file;  // beside the program: three parts, red, green and blue
  bool dropped;      // else opened as Open does
  const wchar_t* notice;
};
class SeveralPages : public EditorTest, public ::testing::WithParamInterface<PagesCase> {};
TEST_P(SeveralPages, OpenAsTheFirstAndSaySoOnce) {
  const PagesCase& c = GetParam();
  const std::wstring path = PathOf(app::Widen(c.file));
  // Copied into the test's own folder under the same name, which the notice must repeat. A source
  // that is not there stops the test here.
  ASSERT_TRUE(CopyFileW(app::Widen(ProgramFolder() + c.file, CP_ACP).c_str(), path.c_str(), FALSE));
  StartEditor();
  ModalScript script({ModalScript::Press(IDOK)});
  if (c.dropped) {
    SendMessageW(FMain->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({path})), 0);
    Pump(30);
  } else {
    // The result is not needed: the count of children below covers both ways of opening.
    Open(path);
  }
  ASSERT_EQ(FMain->Children().size(), 1u);
  const TBitmap32& image = FMain->ActiveChild()->ImgView().Bitmap();
  EXPECT_EQ(image.Width(), 6);
  EXPECT_EQ(image.Height(), 4);
  // The last pixel of the 6 x 4 image, at column 5 and row 3. Red means the first part was taken;
  // the mask leaves alpha out of the comparison.
  EXPECT_EQ(image.Pixel(5, 3) & 0xFFFFFF, Color32(255, 0, 0) & 0xFFFFFF);
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].text, c.notice);
  EXPECT_EQ(script.Seen()[0].owner, FMain->Handle());
  // Dropping the other parts must not count as an edit, so a freshly opened image has nothing to
  // undo.
  EXPECT_FALSE(FMain->ActiveChild()->Undo().CanUndo());
}
INSTANTIATE_TEST_SUITE_P(All, SeveralPages,
                         ::testing::Values(PagesCase{"TiffOpened", "three-pages.tif", false,
                                                     L"three-pages.tif: only the first of 3 pages is opened."},
                                           PagesCase{"TiffDropped", "three-pages.tif", true,
                                                     L"three-pages.tif: only the first of 3 pages is opened."},
                                           PagesCase{"GifOpened", "three-frames.gif", false,
                                                     L"three-frames.gif: only the first of 3 frames is opened."}),
                         [](const auto& info) { return std::string(info.param.name); });
