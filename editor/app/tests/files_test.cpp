// Image files through the system's codecs, and Save As with its dialog and
// questions.
#include <windows.h>
#include <commdlg.h>
#include <wincodec.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "Application.h"
#include "BusyWork.h"
#include "CommandTable.h"
#include "EditorFixture.h"
#include "FileDialogs.h"
#include "ImageFiles.h"
#include "OwnedHandles.h"
#include "ProgressUnit.h"
#include "RecentFilesMenu.h"
#include "RunTrace.h"
#include "UserSettings.h"

namespace {
// The first frame of an image file as the system's codecs decode it.
struct CodecFrame {
  // Members are destroyed in reverse order, so the frame goes first, then the decoder, then the
  // factory that made them.
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  // Each step runs only if the one before it succeeded, and nothing is thrown. After a failure the
  // frame stays empty, so users of this struct test it before use. CoCreateInstance needs COM to
  // be initialised on the calling thread.
  explicit CodecFrame(const std::wstring& path) {
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   reinterpret_cast<void**>(factory.put()))) &&
        SUCCEEDED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                     WICDecodeMetadataCacheOnDemand, decoder.put())))
      decoder->GetFrame(0, frame.put());
  }
};

// A file that can't be decoded gives GUID_NULL, which Is24Bit answers with false.
GUID SavedPixelFormat(const std::wstring& path) {
  const CodecFrame file(path);
  GUID format = GUID_NULL;
  if (file.frame) file.frame->GetPixelFormat(&format);
  return format;
}

// The frame converted to 32-bit pixels by the codecs themselves, in one piece.
TBitmap32 CodecsOwnPixels(const std::wstring& path) {
  const CodecFrame file(path);
  ComPtr<IWICBitmapSource> bgra;
  UINT w = 0, h = 0;
  // The conversion gives blue, green, red, alpha byte order, which is how a TBitmap32 is compared
  // here. Any failure returns an empty bitmap, so callers check the size before they compare
  // pixels.
  if (!file.frame || FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, file.frame.get(), bgra.put())) ||
      FAILED(bgra->GetSize(&w, &h)))
    return {};
  TBitmap32 pixels{int(w), int(h)};
  // Rows are packed without padding: the stride is w * 4 and the buffer w * h * 4 bytes. A picture
  // of 1001 by 1500 has a stride of 4004 and takes 6006000 bytes in one call.
  if (FAILED(bgra->CopyPixels(nullptr, w * 4, w * h * 4, reinterpret_cast<BYTE*>(pixels.Bits())))) return {};
  return pixels;
}

bool Is24Bit(const GUID& f) {
  return IsEqualGUID(f, GUID_WICPixelFormat24bppBGR) || IsEqualGUID(f, GUID_WICPixelFormat24bppRGB);
}

// Walks the size of the first picture, so the second must be at least as large. Alpha is left out,
// because the formats differ in whether they keep it; tests that care about alpha compare it
// themselves.
int LargestChannelDifference(const TBitmap32& a, const TBitmap32& b) {
  int worst = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const TColor32 p = a.Pixel(x, y), q = b.Pixel(x, y);
      // The shifts pick the three colour bytes and skip the one at 24. Both bytes become int
      // before the subtraction, so 0x10 against 0x14 gives -4 and then 4, where unsigned
      // arithmetic would wrap to a huge number.
      for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
    }
  return worst;
}

// Colours rise by two per pixel, gentle enough for JPEG to stay near them, and alpha equals the
// column. The casts to uint8_t wrap once a side passes 128 pixels; at 97 by 61 the largest values
// are 192, 120 and alpha 96.
TBitmap32 SmoothPicture(int w, int h) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 2), uint8_t(y * 2), uint8_t(128), uint8_t(x)));
  return b;
}
}  // namespace

struct RoundTrip {
  const char* name;
  const wchar_t* file;
  int tolerance;    // largest channel difference after writing and reading back
  bool keepsAlpha;  // PNG and TIFF keep a picture's transparency
};
// Each row of the table below runs every TEST_P of this fixture, so a new format needs only a new
// row.
class WicRoundTrip : public EditorTest, public ::testing::WithParamInterface<RoundTrip> {};
TEST_P(WicRoundTrip, WritesThePicturesAlphaWhereTheFormatKeepsIt) {
  const TBitmap32 picture = SmoothPicture(97, 61);  // odd width: padded rows; alpha 0 to 96
  const std::wstring path = PathOf(GetParam().file);
  app::WriteImageFile(path, picture, app::kDefaultJpegQuality);
  const GUID format = SavedPixelFormat(path);
  // The picture has alpha below 255 in every pixel, so a format that can keep it must not choose
  // 24 bits, and one that can't must.
  EXPECT_EQ(Is24Bit(format), !GetParam().keepsAlpha);
  const TBitmap32 back = app::ReadImageFile(path);
  // The sizes are fatal checks, because the loops below index both pictures alike and would read
  // past a smaller one.
  ASSERT_EQ(back.Width(), 97);
  ASSERT_EQ(back.Height(), 61);
  EXPECT_LE(LargestChannelDifference(picture, back), GetParam().tolerance);
  // With equal sizes, index i is the same pixel in both pictures. The pixel in column 5 must come
  // back with alpha 5 from PNG or TIFF, and with 255 from BMP or JPEG, which hold no alpha.
  for (int i = 0; i < back.Width() * back.Height(); ++i)
    ASSERT_EQ(AlphaComponent(back.Bits()[i]), GetParam().keepsAlpha ? AlphaComponent(picture.Bits()[i]) : 255) << i;
}
TEST_P(WicRoundTrip, WritesAnOpaquePictureWithTwentyFourBits) {
  TBitmap32 picture = SmoothPicture(33, 20);
  // Setting the top byte makes every pixel opaque and leaves the colours alone. With no
  // transparency to keep, PNG and TIFF are expected to drop to 24 bits as well.
  for (int i = 0; i < 33 * 20; ++i) picture.Bits()[i] |= 0xFF000000u;
  const std::wstring path = PathOf(GetParam().file);
  app::WriteImageFile(path, picture, app::kDefaultJpegQuality);
  EXPECT_TRUE(Is24Bit(SavedPixelFormat(path)));
  const TBitmap32 back = app::ReadImageFile(path);
  ASSERT_EQ(back.Width(), 33);
  EXPECT_LE(LargestChannelDifference(picture, back), GetParam().tolerance);
}
// Tolerance 0 demands exact colours from the lossless formats, while JPEG may be off by 24 per
// channel. The upper-case names and the longer spellings check that the extension picks the format
// whatever its case. The lambda's result becomes part of the test name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, WicRoundTrip,
                         ::testing::Values(RoundTrip{"bmp", L"rt.bmp", 0, false}, RoundTrip{"png", L"rt.png", 0, true},
                                           RoundTrip{"tif", L"rt.tif", 0, true}, RoundTrip{"jpg", L"rt.jpg", 24, false},
                                           RoundTrip{"jpeg_upper", L"RT.JPEG", 24, false},
                                           RoundTrip{"png_upper", L"RT.PNG", 0, true},
                                           RoundTrip{"tiff", L"rt.tiff", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Saving hands the encoder a band of rows at a time, and opening reads most
// photos in the codecs' own 3-byte pixels and widens them itself, also a band
// at a time. A lossless file must give the picture back, and what opening
// shows must be exactly the codecs' own conversion, from memory alike.
struct OpeningCase {
  const char* name;
  const wchar_t* file;
  bool transparent;
  bool lossless;
};
class OpenedPixels : public EditorTest, public ::testing::WithParamInterface<OpeningCase> {};
TEST_P(OpenedPixels, AreTheCodecsOwnConversionBitForBit) {
  // A row of 1001 pixels takes 3003 bytes at 3 bytes each, not a multiple of four, so a mistake in
  // row padding would shift the rows that follow.
  constexpr int kWidth = 1001, kHeight = 1500;  // odd rows, more than one band
  TBitmap32 picture(kWidth, kHeight);
  // The fixed seed gives the same noise on every run, so a failure can be repeated. The
  // multiplication wraps at 32 bits, which is well defined for an unsigned type.
  std::uint32_t noise = 12345;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    noise = noise * 1664525u + 1013904223u;
    // The upper 24 bits of the noise become the colour. For a transparent case the low byte
    // becomes alpha; it passes through all 256 values every 256 pixels, so fully clear, partly
    // clear and opaque pixels all occur.
    picture.Bits()[i] = (noise >> 8) | (GetParam().transparent ? (noise << 24) : 0xFF000000u);
  }
  const std::wstring path = PathOf(GetParam().file);
  app::WriteImageFile(path, picture, app::kDefaultJpegQuality);
  // The expected pixels come from the written file, not from the noise. That lets JPEG take part
  // in an exact comparison, since both sides decode the same lossy data.
  const TBitmap32 expected = CodecsOwnPixels(path);
  // An unreadable file gives an empty bitmap here, and these fatal checks stop the test before it
  // is compared with anything.
  ASSERT_EQ(expected.Width(), kWidth);
  ASSERT_EQ(expected.Height(), kHeight);
  if (GetParam().lossless) EXPECT_TRUE(expected.SamePixels(picture));
  EXPECT_TRUE(app::ReadImageFile(path).SamePixels(expected));
  // The same file contents go through the entry that reads from memory, which must give the same
  // pixels as reading by path.
  const std::string bytes = FileBytes(path);
  EXPECT_TRUE(app::ReadImageBytes({bytes.begin(), bytes.end()}, L"copied").SamePixels(expected));
}
INSTANTIATE_TEST_SUITE_P(All, OpenedPixels,
                         ::testing::Values(OpeningCase{"jpg", L"open.jpg", false},
                                           OpeningCase{"bmp", L"open.bmp", false},
                                           OpeningCase{"png", L"open.png", false},
                                           OpeningCase{"tif", L"open.tif", false},
                                           OpeningCase{"png_alpha", L"alpha.png", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, UnknownExtensionIsRefusedWithAMessage) {
  try {
    app::WriteImageFile(PathOf(L"x.xyz"), SmoothPicture(4, 4), app::kDefaultJpegQuality);
    // FAIL records the failure and returns from the test, so reaching this line can't be mistaken
    // for the expected exception.
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // The message must name the file, so that the user can tell which save was refused.
    EXPECT_NE(std::string(e.what()).find("x.xyz"), std::string::npos);
  }
  // The refusal must come without leaving even an empty file behind.
  EXPECT_EQ(GetFileAttributesW(PathOf(L"x.xyz").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(EditorTest, FailedWriteLeavesTheExistingFileAndNoTemporaryFile) {
  const std::wstring path = MakeImage(L"keep.png", 10, 10);
  const std::string before = FileBytes(path);
  // Another program holds the file open and allows no replacing.
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // The handle shares reading only, so opening the file for writing, deleting it or renaming
  // another file over it fails until the handle is closed.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_THROW(app::WriteImageFile(path, SmoothPicture(30, 30), app::kDefaultJpegQuality), std::runtime_error);
  CloseHandle(held);
  EXPECT_EQ(FileBytes(path), before);
  // Counts the files in the test's folder. The pattern also finds the entries "." and "..", which
  // are directories and are skipped. The loop tests at its end because FindFirstFileW has already
  // delivered the first entry.
  int files = 0;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((FFolder + L"\\*").c_str(), &found);
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
  } while (FindNextFileW(find, &found));
  FindClose(find);
  // The one file is keep.png itself; a second would be a leftover of the failed write.
  EXPECT_EQ(files, 1);
}

TEST_F(EditorTest, SaveAsWithoutImageSaysSo) {
  StartEditor();
  // The script must exist before the click, because the click runs a modal box and returns only
  // once that box is closed. The actions answer the boxes in order, and Seen() holds one record
  // for each box.
  ModalScript script({ModalScript::Press(IDOK)});
  FMain->ClickSaveImageFile();
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].text, L"You must have an image open first.");
  EXPECT_EQ(script.Seen()[0].caption, L"Sorry");
}

TEST_F(EditorTest, SaveAsWritesTheActiveImageFromTheDialog) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"in.png", 33, 21));
  ASSERT_TRUE(child);
  // The pixel is changed only in memory, so finding it in out.png proves that the open image was
  // written and not a copy of in.png.
  child->ImgView().Bitmap().SetPixel(0, 0, Color32(250, 1, 2));
  const std::wstring target = PathOf(L"out.png");
  int filterIndex = -1;
  bool hasPreview = false;
  // These values can be read only while the dialog is up, so the action reads them first and then
  // passes the dialog on to ChooseFile, which ends it.
  ModalScript script({[&](HWND dialog) {
    filterIndex = int(SendDlgItemMessageW(dialog, 0x470 /* cmb1, the file types */, CB_GETCURSEL, 0, 0));
    hasPreview = GetDlgItem(dialog, app::kPreviewPaneId) != nullptr;
    ModalScript::ChooseFile(target)(dialog);
  }});
  FMain->ClickSaveImageFile();
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(filterIndex, 2);  // the third type of the list
  EXPECT_TRUE(hasPreview);
  const TBitmap32 saved = app::ReadImageFile(target);
  // The mask drops alpha, so only the colour is compared.
  EXPECT_EQ(saved.Pixel(0, 0) & 0xFFFFFF, Color32(250, 1, 2) & 0xFFFFFF);
  EXPECT_EQ(saved.Width(), 33);
  EXPECT_TRUE(Is24Bit(SavedPixelFormat(target)));
  EXPECT_EQ(WindowCaption(child->Handle()), L"in.png");  // Save As renames nothing
  // Setting the pixel directly made no undo step, and saving must not add one either.
  EXPECT_FALSE(child->Undo().CanUndo());
}

TEST_F(EditorTest, NameWithoutExtensionGetsTheChosenType) {
  StartEditor();
  ASSERT_TRUE(Open(MakeImage(L"in.png", 8, 8)));
  // The list of types stands at its third entry when nothing is chosen, and the name has no
  // extension of its own, so "plain" must be written as plain.jpg.
  ModalScript script({ModalScript::ChooseFile(PathOf(L"plain"))});
  FMain->ClickSaveImageFile();
  EXPECT_NE(GetFileAttributesW(PathOf(L"plain.jpg").c_str()), INVALID_FILE_ATTRIBUTES);
}

// One answer to the replace question and whether the old file should be gone after it.
struct ReplaceCase {
  const char* name;
  int answer;
  bool replaced;
};
class ReplaceQuestion : public EditorTest, public ::testing::WithParamInterface<ReplaceCase> {};
TEST_P(ReplaceQuestion, ExistingFileIsReplacedOnlyOnYes) {
  StartEditor();
  ASSERT_TRUE(Open(MakeImage(L"new.png", 50, 40)));
  // The two pictures differ in size, so the width read back at the end, 50 or 10, tells which of
  // them the file holds.
  const std::wstring target = MakeImage(L"old.png", 10, 10);
  const std::string before = FileBytes(target);
  ModalScript script({ModalScript::ChooseFile(target), ModalScript::Press(GetParam().answer)});
  FMain->ClickSaveImageFile();
  // Two boxes are expected, the dialog and then the question. The fatal check also guards the
  // access to the second record below.
  ASSERT_EQ(script.Seen().size(), 2u);
  EXPECT_EQ(script.Seen()[1].text, target + L" already exists.\r\nDo you want to replace it?");
  EXPECT_EQ(script.Seen()[1].caption, L"Save As");
  EXPECT_EQ(FileBytes(target) != before, GetParam().replaced);
  EXPECT_EQ(app::ReadImageFile(target).Width(), GetParam().replaced ? 50 : 10);
}
INSTANTIATE_TEST_SUITE_P(All, ReplaceQuestion,
                         ::testing::Values(ReplaceCase{"no_writes_nothing", IDNO, false},
                                           ReplaceCase{"yes_replaces", IDYES, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, WriteErrorReachesTheErrorReporterAndTheEditorKeepsRunning) {
  StartEditor();
  ASSERT_TRUE(Open(MakeImage(L"new.png", 50, 40)));
  const std::wstring target = MakeImage(L"locked.png", 10, 10);
  // Sharing only reading makes the replacement fail after the user has already said Yes, so the
  // third action is there for the error box.
  HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ModalScript script({ModalScript::ChooseFile(target), ModalScript::Press(IDYES), ModalScript::Press(IDOK)});
  // Through the window's command message, as the toolbar and the shortcuts do.
  SendMessageW(FMain->Handle(), WM_COMMAND, MAKEWPARAM(cmd::FileSaveAs, 0), 0);
  // The dialog, the replace question and the error message, in that order.
  ASSERT_EQ(script.Seen().size(), 3u);
  EXPECT_EQ(script.Seen()[2].caption, L"quorvane Photo Editor");
  EXPECT_NE(script.Seen()[2].text.find(L"locked.png"), std::wstring::npos);
  // The handle is released only after the save has failed; closing it sooner would let the write
  // succeed.
  CloseHandle(held);
  EXPECT_TRUE(IsWindow(FMain->Handle()));
  // The width is still 10, so the old picture survived the failed write.
  EXPECT_EQ(app::ReadImageFile(target).Width(), 10);
}

TEST_F(EditorTest, OpenDialogOpensTheChosenFile) {
  StartEditor();
  const std::wstring path = MakeImage(L"pick.bmp", 12, 34);
  int filterIndex = -1;
  ModalScript script({[&](HWND dialog) {
    filterIndex = int(SendDlgItemMessageW(dialog, 0x470, CB_GETCURSEL, 0, 0));
    ModalScript::ChooseFile(path)(dialog);
  }});
  FMain->ClickOpenImageFile();
  ASSERT_EQ(FMain->Children().size(), 1u);
  // CB_GETCURSEL counts from 0, so the open dialog starts at its first type, unlike Save As, which
  // starts at index 2.
  EXPECT_EQ(filterIndex, 0);
  EXPECT_EQ(WindowCaption(FMain->ActiveChild()->Handle()), L"pick.bmp");
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"12 x 34 pixels - 100% zoom");
}

TEST_F(EditorTest, SavingOverAReadOnlyFileIsDeniedAndLeavesItAsItWas) {
  StartEditor();
  ASSERT_TRUE(Open(MakeImage(L"new.png", 50, 40)));
  const std::wstring target = MakeImage(L"readonly.png", 10, 10);
  // The attribute lets the file be read but not written, so this failure comes from the file
  // itself and not from another open handle.
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::string before = FileBytes(target);
  ModalScript script({ModalScript::ChooseFile(target), ModalScript::Press(IDYES), ModalScript::Press(IDOK)});
  SendMessageW(FMain->Handle(), WM_COMMAND, MAKEWPARAM(cmd::FileSaveAs, 0), 0);
  ASSERT_EQ(script.Seen().size(), 3u);  // dialog, replace question, error
  wchar_t* denied = nullptr;
  // The expected text is asked from the system, so the test holds in whatever language Windows
  // runs. With FORMAT_MESSAGE_ALLOCATE_BUFFER the function stores a pointer to memory it
  // allocates, hence the cast of the pointer's address and the LocalFree below. System messages
  // end in a line break, which is trimmed before the comparison.
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 ERROR_ACCESS_DENIED, 0, reinterpret_cast<wchar_t*>(&denied), 0, nullptr);
  // If no text was found the pointer is still null, and building a string from null would be
  // undefined.
  std::wstring deniedText = denied ? denied : L"?";
  LocalFree(denied);
  while (!deniedText.empty() && (deniedText.back() == L'\n' || deniedText.back() == L'\r')) deniedText.pop_back();
  EXPECT_EQ(script.Seen()[2].text, L"Cannot write \"" + target + L"\".\r\n" + deniedText);
  EXPECT_EQ(FileBytes(target), before);
  // A failed save must not have cleared the attribute on the way.
  EXPECT_TRUE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY);
}

namespace {
// The user's remembered quality, put back as it was after each test.
class RememberedQuality {
 public:
  // Read fills FValue and reports whether a value existed. Both are taken at construction, so an
  // object of this class must be made before the test changes the setting.
  RememberedQuality() : FHad(Read(FValue)) {}
  // A value that existed is written back. One that didn't is deleted again, since storing the
  // default would leave a setting the user never had. Being a destructor, this also runs when a
  // fatal check leaves the test early.
  ~RememberedQuality() {
    if (FHad)
      Set(int(FValue));
    else
      RegDeleteKeyValueW(HKEY_CURRENT_USER, app::kSettingsKey, app::kJpegQualityValue);
  }
  // Returns false when the value is missing or isn't a DWORD. The size is both input and output,
  // so it must start as the room available.
  static bool Read(DWORD& value) {
    DWORD size = sizeof(value);
    return RegGetValueW(HKEY_CURRENT_USER, app::kSettingsKey, app::kJpegQualityValue, RRF_RT_REG_DWORD, nullptr, &value,
                        &size) == ERROR_SUCCESS;
  }
  static void Set(int quality) { app::SetJpegQuality(quality); }
  // Deleting a value that isn't there only returns an error, which is ignored, so this can be
  // called in either state.
  static void Forget() { RegDeleteKeyValueW(HKEY_CURRENT_USER, app::kSettingsKey, app::kJpegQualityValue); }

 private:
  // This must stay declared before FHad. Members are initialised in order of declaration, so in
  // the other order the 0 here would overwrite what Read had just stored.
  DWORD FValue = 0;
  bool FHad;
};

struct QualityRow {
  std::wstring shown;
  bool enabled = false;
  RECT dialog{};
};
}  // namespace

TEST_F(EditorTest, JpegQualityStartsAtNinetyAndIsRememberedFromTheSaveDialog) {
  // Made before Forget, or it would remember the setting as missing and delete the user's value at
  // the end.
  RememberedQuality keep;
  RememberedQuality::Forget();
  EXPECT_EQ(app::JpegQuality(), app::kDefaultJpegQuality);
  StartEditor();
  ASSERT_TRUE(Open(MakeImage(L"photo.png", 120, 90)));
  // Runs one Save As and returns what the quality field showed when the dialog came up. The field
  // is read before anything is typed, and typing comes before ChooseFile because that accepts the
  // dialog. A null for the typed text leaves the number as it is.
  auto SaveAt = [&](const std::wstring& target, const wchar_t* typed) {
    QualityRow row;
    ModalScript script({[&, typed, target](HWND dialog) {
      HWND edit = GetDlgItem(dialog, app::kJpegQualityEditId);
      row.shown = WindowCaption(edit);
      row.enabled = IsWindowEnabled(edit) != 0;
      GetWindowRect(dialog, &row.dialog);
      if (typed) SetWindowTextW(edit, typed);
      ModalScript::ChooseFile(target)(dialog);
    }});
    FMain->ClickSaveImageFile();
    return row;
  };
  const QualityRow first = SaveAt(PathOf(L"low.jpg"), L"10");
  EXPECT_EQ(first.shown, L"90");
  EXPECT_TRUE(first.enabled);  // JPEG is the type chosen at first
  EXPECT_EQ(app::JpegQuality(), 10);
  const QualityRow second = SaveAt(PathOf(L"high.jpg"), L"98");
  // The second dialog starts with the 10 typed into the first, so the number went through the
  // stored setting.
  EXPECT_EQ(second.shown, L"10");
  EXPECT_EQ(app::JpegQuality(), 98);
  // Both were written as JPEG. (Wine's encoder takes the quality option but
  // writes every quality alike, so the sizes tell nothing here.)
  EXPECT_EQ(app::ReadImageFile(PathOf(L"low.jpg")).Width(), 120);
  EXPECT_EQ(app::ReadImageFile(PathOf(L"high.jpg")).Width(), 120);
  // Beyond the range, the quality is held to 100.
  SaveAt(PathOf(L"max.jpg"), L"250");
  EXPECT_EQ(app::JpegQuality(), 100);
}

TEST_F(EditorTest, FileDialogsOpenCentredOverTheEditor) {
  StartEditor();
  ASSERT_TRUE(Open(MakeImage(L"photo.png", 40, 30)));
  // A maximised or minimised window is restored first, so that the position and size set next are
  // the ones it really has.
  ShowWindow(FMain->Handle(), SW_RESTORE);
  SetWindowPos(FMain->Handle(), nullptr, 300, 200, 900, 700, SWP_NOZORDER);
  Pump(100);
  RECT main;
  // The window is measured instead of trusting the numbers asked for, which the system may adjust.
  GetWindowRect(FMain->Handle(), &main);
  for (const bool save : {false, true}) {
    RECT box{};
    ModalScript script({[&](HWND dialog) {
      GetWindowRect(dialog, &box);
      // Cancel is posted, not sent, so this action returns before the dialog begins to close.
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDCANCEL)));
    }});
    if (save)
      FMain->ClickSaveImageFile();
    else
      FMain->ClickOpenImageFile();
    ASSERT_EQ(script.Seen().size(), 1u);
    // Centres are compared with two pixels to spare, because halving odd sizes rounds. A window
    // from 300 to 1200 has its centre at 750, and so has a box from 500 to 1001 after integer
    // division.
    EXPECT_NEAR((box.left + box.right) / 2, (main.left + main.right) / 2, 2) << (save ? "save" : "open");
    EXPECT_NEAR((box.top + box.bottom) / 2, (main.top + main.bottom) / 2, 2) << (save ? "save" : "open");
  }
}

namespace {
// Where a Save As dialog starts, read from the dialog itself.
struct SaveStart {
  std::wstring folder;
  std::wstring name;
  int filterIndex = -1;
};
// The result is filled in through a reference while the dialog is up, so the SaveStart must
// outlive the script. The follow-up action is copied and must end the dialog, since reading leaves
// it open.
ModalScript::Action ReadStart(SaveStart& start, ModalScript::Action then) {
  return [&start, then](HWND dialog) {
    wchar_t text[4096] = L"";
    SendMessageW(dialog, CDM_GETFOLDERPATH, 4096, reinterpret_cast<LPARAM>(text));
    // Trailing backslashes are removed, so the folder compares equal to a path written without
    // one.
    start.folder = text;
    while (!start.folder.empty() && start.folder.back() == L'\\') start.folder.pop_back();
    // The buffer is cleared between the two reads, so the folder can't pass for the file name if
    // the second read fails.
    text[0] = L'\0';
    GetDlgItemTextW(dialog, 0x47C /* cmb13, the file name */, text, 4096);
    start.name = text;
    start.filterIndex = int(SendDlgItemMessageW(dialog, 0x470 /* cmb1, the file types */, CB_GETCURSEL, 0, 0));
    then(dialog);
  };
}

struct OpenedSaveCase {
  const char* name;
  const wchar_t* file;
  std::string signature;  // the written file's first bytes
};
// GoogleTest finds this by the namespace of its argument, so it has to stay in the same namespace
// as the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const OpenedSaveCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class SaveAsOfAnOpenedFile : public EditorTest, public ::testing::WithParamInterface<OpenedSaveCase> {};
TEST_P(SaveAsOfAnOpenedFile, StartsInItsFolderWithItsNameAndWritesItsFormatWhenAcceptedAtOnce) {
  StartEditor();
  const std::wstring path = MakeImage(GetParam().file, 30, 20);
  TChildForm* child = Open(path);
  ASSERT_TRUE(child);
  // One colour all over, which JPEG keeps too.
  TBitmap32& image = child->ImgView().Bitmap();
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) image.SetPixel(x, y, Color32(250, 1, 2));
  SaveStart start;
  // The first action touches neither name nor type, so the save rests wholly on what the dialog
  // proposed. That is the file's own path, which is why the replace question must follow.
  ModalScript script({ReadStart(start, ModalScript::Press(IDOK)), ModalScript::Press(IDYES)});
  FMain->ClickSaveImageFile();
  ASSERT_EQ(script.Seen().size(), 2u);
  // Compared without regard to case, as Windows treats paths.
  EXPECT_EQ(lstrcmpiW(start.folder.c_str(), FFolder.c_str()), 0) << app::Narrow(start.folder);
  EXPECT_EQ(start.name, GetParam().file);
  EXPECT_EQ(start.filterIndex, 2) << "the list's type stays the third";
  EXPECT_EQ(script.Seen()[1].text, path + L" already exists.\r\nDo you want to replace it?");
  // The list stands at the third type for both cases, yet sample.png must come out as PNG: the
  // extension in the proposed name decides the format. Only the first bytes are compared, because
  // the rest depends on the encoder.
  EXPECT_EQ(FileBytes(path).substr(0, GetParam().signature.size()), GetParam().signature);
  TBitmap32 want(30, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) want.SetPixel(x, y, Color32(250, 1, 2));
  // JPEG may shift even a single flat colour slightly through its colour conversion, so a
  // difference of up to 4 is allowed.
  EXPECT_LE(LargestChannelDifference(app::ReadImageFile(path), want), 4);
  EXPECT_EQ(WindowCaption(child->Handle()), GetParam().file);
}
INSTANTIATE_TEST_SUITE_P(All, SaveAsOfAnOpenedFile,
                         ::testing::Values(OpenedSaveCase{"png", L"sample.png", "\x89PNG"},
                                           OpenedSaveCase{"jpeg", L"photo.jpg", "\xFF\xD8\xFF"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, SaveAsOfAPastedImageStartsWithNoNameInTheFolderLastUsed) {
  StartEditor();
  ASSERT_TRUE(Open(MakeImage(L"copied.png", 12, 9)));
  const std::wstring elsewhere = PathOf(L"elsewhere");
  ASSERT_TRUE(CreateDirectoryW(elsewhere.c_str(), nullptr));
  {
    // This save makes the new folder the one last used. The block ends the script before the next
    // one is set up.
    ModalScript save({ModalScript::ChooseFile(elsewhere + L"\\kept.png")});
    FMain->ClickSaveImageFile();
    ASSERT_EQ(save.Seen().size(), 1u);
  }
  FMain->ClickToolButtonCopy();
  FMain->ClickToolButtonPaste();
  ASSERT_EQ(FMain->Children().size(), 2u);
  // A pasted image has no path, so the dialog has neither a name nor a folder of its own to offer
  // and must fall back on the last folder.
  ASSERT_TRUE(FMain->ActiveChild()->FilePath().empty());
  SaveStart start;
  ModalScript script({ReadStart(start, ModalScript::Press(IDCANCEL))});
  FMain->ClickSaveImageFile();
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(lstrcmpiW(start.folder.c_str(), elsewhere.c_str()), 0) << app::Narrow(start.folder);
  EXPECT_EQ(start.name, L"");
  EXPECT_EQ(start.filterIndex, 2);
}

// The drop-down as the user sees it, read when it shows, then answered by
// an item's access key.
TEST_F(EditorTest, RecentFilesOutliveARestartNewestFirstWithTheirKeysAndMissingOnesGreyed) {
  // Starts from an empty list, so the entries and their numbers below depend only on what this
  // test opens and saves.
  RegDeleteKeyValueW(HKEY_CURRENT_USER, app::kSettingsKey, app::kRecentFilesValue);
  StartEditor();
  const std::wstring gone = MakeImage(L"gone.png", 8, 8), first = MakeImage(L"first.png", 20, 10),
                     second = MakeImage(L"Tom & Jerry.png", 12, 6);
  // Each opening puts its file at the front, and the save below adds saved.png. Newest first, that
  // gives saved.png, Tom & Jerry.png, first.png and gone.png.
  for (const std::wstring& path : {gone, first, second}) ASSERT_TRUE(Open(path));
  {
    ModalScript save({ModalScript::ChooseFile(PathOf(L"saved.png"))});
    FMain->ClickSaveImageFile();
    ASSERT_EQ(save.Seen().size(), 1u);
  }
  // The editor is closed and started again, so the list must come from storage. The file is
  // deleted in between, so the new run finds it missing.
  CloseEditor();
  ASSERT_TRUE(DeleteFileW(gone.c_str()));

  StartEditor();
  struct Item {
    std::wstring text;
    bool greyed;
    bool operator==(const Item&) const = default;
  };
  std::vector<Item> items;
  ModalScript script({[&](HWND popup) {
    // A menu on screen is a window of its own, and MN_GETHMENU asks it for the menu it shows. The
    // items are read by position, since they are wanted in the order the user sees.
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t text[1024] = L"";
      GetMenuStringW(menu, UINT(i), text, 1024, MF_BYPOSITION);
      items.push_back({text, (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_GRAYED) != 0});
    }
    // The key is posted so that the menu's own loop picks it up after this action returns. It
    // matches the access key "&2" and so chooses the second entry.
    PostMessageW(popup, WM_KEYDOWN, '2', 1);
  }});
  // This is the system's window class for menus, which the script has to be told to answer besides
  // dialogs.
  script.AlsoAnswer(L"#32768");
  FMain->Execute(cmd::RecentFiles);
  // The chosen file may open only after the menu has closed, so messages are pumped until its
  // window is there.
  ASSERT_TRUE(PumpUntil([&] { return FMain->Children().size() == 1; }));
  // A single ampersand in a menu marks the access key, so the one in the file name has to be
  // doubled to be shown. The window caption further down shows it once, as it is in the name.
  const std::vector<Item> want = {{L"&1 " + PathOf(L"saved.png"), false},
                                  {L"&2 " + PathOf(L"Tom && Jerry.png"), false},
                                  {L"&3 " + first, false},
                                  {L"&4 " + gone, true}};
  ASSERT_EQ(items.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(items[i].text, want[i].text) << i;
    EXPECT_EQ(items[i].greyed, want[i].greyed) << i;
  }
  EXPECT_EQ(WindowCaption(FMain->ActiveChild()->Handle()), L"Tom & Jerry.png");
  EXPECT_EQ(app::RecentFiles().front(), second) << "the file opened from the list comes first again";

  // The Alt+F drop-down ends with the same entries, in their new order.
  std::vector<std::wstring> fileItems;
  ModalScript altF({[&](HWND popup) {
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t text[1024] = L"";
      GetMenuStringW(menu, UINT(i), text, 1024, MF_BYPOSITION);
      fileItems.push_back(text);
    }
    // Esc closes the drop-down without choosing anything, so the order of the list stays as it was
    // read.
    PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 1);
  }});
  altF.AlsoAnswer(L"#32768");
  FMain->MenuKeys().OnOpen(*cmd::GroupOf(cmd::Menu::File));
  // Four recent files and at least one entry of the menu's own. It also makes the step back of
  // four from the end below valid.
  ASSERT_GE(fileItems.size(), 5u);
  const std::vector<std::wstring> tail(fileItems.end() - 4, fileItems.end());
  // Opening Tom & Jerry.png moved it from second to first place and saved.png down to second. The
  // other two kept their places.
  EXPECT_EQ(tail, (std::vector<std::wstring>{L"&1 " + PathOf(L"Tom && Jerry.png"), L"&2 " + PathOf(L"saved.png"),
                                             L"&3 " + first, L"&4 " + gone}));
}

namespace {
// The progress window and the cursor as the progress window comes up.
struct BusySeen {
  int shown = 0;
  HCURSOR cursor = nullptr;
  std::wstring label;
};
// These are globals because the trace sink is a plain function pointer and can carry no object
// along.
BusySeen gBusySeen;
TProgressForm* gBusyForm = nullptr;
// Called for each traced phase, but only the one that brings up the progress window is noted. The
// count grows with each showing, while cursor and label are those of the last. Without a form,
// before Start or after TearDown, nothing is recorded.
void NoteBusy(const char* phase) {
  if (std::strcmp(phase, "progress window shown in front") == 0 && gBusyForm)
    gBusySeen = {gBusySeen.shown + 1, app::OverrideCursor(), gBusyForm->Label()};
}

// Shows the progress window at once rather than after half a second, and
// notes it, for the length of a test.
class BusyTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    app::SetBusyProgressDelay(0);
    gBusySeen = {};
    // The sink is set last, so nothing from the fixture's own setting up is counted.
    runtrace::SetSink(&NoteBusy);
  }
  void TearDown() override {
    // The sink goes first and then the pointer, both before the base class tears down, so no late
    // trace can reach a form that is gone. The delay is restored because it would otherwise carry
    // over into later tests.
    runtrace::SetSink(nullptr);
    gBusyForm = nullptr;
    app::SetBusyProgressDelay(500);
    EditorTest::TearDown();
  }
  void Start() {
    StartEditor();
    // The form belongs to the main window, so its address can be taken only once the editor has
    // started.
    gBusyForm = &FMain->ProgressForm();
  }
  // A set sorts the names, so two listings compare equal whatever order the directory gives them
  // in.
  std::set<std::wstring> FilesInFolder() const {
    std::set<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(FFolder)))
      names.insert(entry.path().filename().wstring());
    return names;
  }
};
}  // namespace

TEST_F(BusyTest, OpeningAndSavingShowTheBusyCursorAndTheProgressWindowWithTheFilesName) {
  Start();
  const std::wstring path = MakeImage(L"busy.png", 900, 700);
  TChildForm* child = Open(path);
  ASSERT_TRUE(child);
  EXPECT_EQ(gBusySeen.shown, 1);
  // The system's own cursors are shared, so loading the wait cursor again gives the same handle
  // and the two can be compared directly.
  EXPECT_EQ(gBusySeen.cursor, LoadCursorW(nullptr, IDC_WAIT));
  EXPECT_EQ(gBusySeen.label, L"Opening busy.png...");
  EXPECT_FALSE(FMain->ProgressForm().Visible());
  EXPECT_EQ(FMain->ProgressForm().Position(), FMain->ProgressForm().Maximum()) << "every row reported";
  EXPECT_EQ(app::OverrideCursor(), nullptr) << "the cursor is the window's own again";

  // Cleared so that the count of 1 below belongs to the saving alone.
  gBusySeen = {};
  ModalScript script({ModalScript::ChooseFile(PathOf(L"saved.png"))});
  FMain->ClickSaveImageFile();
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(gBusySeen.shown, 1);
  EXPECT_EQ(gBusySeen.cursor, LoadCursorW(nullptr, IDC_WAIT));
  EXPECT_EQ(gBusySeen.label, L"Saving saved.png...");
  EXPECT_FALSE(FMain->ProgressForm().Visible());
  EXPECT_EQ(app::OverrideCursor(), nullptr);
  EXPECT_TRUE(app::ReadImageFile(PathOf(L"saved.png")).SamePixels(child->ImgView().Bitmap()));
}

// Esc pressed while the file is read or written: the opening opens nothing
// and says nothing; the save leaves the file it would replace as it was,
// nothing beside it, and the image open.
TEST_F(BusyTest, EscStopsAnOpeningAndASaveAndNothingIsLost) {
  Start();
  const std::wstring big = MakeImage(L"big.png", 2000, 1500);
  // Taken while big.png is the only image made, so other.png, created later, has to be removed
  // from the second listing before the two are compared.
  const std::set<std::wstring> before = FilesInFolder();
  ModalScript none({});
  // Posted before the opening starts, so the key is already waiting in the queue when the file is
  // being read.
  PostMessageW(FMain->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(Open(big), nullptr);
  EXPECT_TRUE(none.Seen().empty());
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"No Image Loaded.");

  TChildForm* child = Open(MakeImage(L"other.png", 2000, 1500));
  ASSERT_TRUE(child);
  // The bytes are kept because big.png is about to be chosen as the target of a save that must not
  // touch it.
  const std::string original = FileBytes(big);
  const HWND main = FMain->Handle();
  ModalScript script({ModalScript::ChooseFile(big), [main](HWND box) {
                        // Esc waits behind the Yes, for the save to meet it.
                        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), LPARAM(GetDlgItem(box, IDYES)));
                        PostMessageW(main, WM_KEYDOWN, VK_ESCAPE, 1);
                      }});
  // A save stopped by the user reports false, so a caller can tell that the image was not written.
  EXPECT_FALSE(FMain->SaveImageOf(child));
  ASSERT_EQ(script.Seen().size(), 2u);
  EXPECT_EQ(FileBytes(big), original);
  std::set<std::wstring> now = FilesInFolder();
  now.erase(L"other.png");
  EXPECT_EQ(now, before) << "no temporary file left";
  // Only other.png is open: the stopped opening added no window, and the stopped save closed none.
  EXPECT_EQ(FMain->Children().size(), 1u);
}
