// Copy and Paste through the real clipboard: the standard bitmap with the
// alpha block beside it, and bitmaps that other programs put there.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "EG_ClipboardBitmap32.h"
#include "EditorFixture.h"

namespace {
// A bitmap as another program hands it over: a 3 x 2 bottom-up DIB with
// known colours.
constexpr int kOtherWidth = 3, kOtherHeight = 2;
const TColor32 kOtherPixels[kOtherHeight][kOtherWidth] = {
    {Color32(255, 0, 0), Color32(0, 255, 0), Color32(0, 0, 255)},
    {Color32(10, 20, 30), Color32(200, 100, 50), Color32(255, 255, 255)}};

bool PutTextOnClipboard(HWND owner, const wchar_t* text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  const std::size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(block), text, bytes);
  GlobalUnlock(block);
  const bool put = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
  CloseClipboard();
  return put;
}

std::wstring ClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return text;
  if (HGLOBAL block = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const wchar_t*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

struct ClipboardContents {
  std::vector<unsigned char> alphaBlock;
  SIZE bitmapSize{-1, -1};
};
ClipboardContents ReadContents() {
  ClipboardContents out;
  if (!OpenClipboard(nullptr)) return out;
  if (HGLOBAL block = GetClipboardData(RegisterClipboardFormatW(L"G32 Bitmap32 Alpha Channel"))) {
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
    out.alphaBlock.assign(bytes, bytes + GlobalSize(block));
    GlobalUnlock(block);
  }
  if (auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof(info), &info);
    out.bitmapSize = {info.bmWidth, info.bmHeight};
  }
  CloseClipboard();
  return out;
}

// Runs this test program once more, as another program, with only the
// named disabled test.
DWORD RunOtherProgram(const wchar_t* test) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line = L"\"" + std::wstring(self) + L"\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return DWORD(-1);
  WaitForSingleObject(process.hProcess, 20000);
  DWORD code = DWORD(-1);
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}
}  // namespace

// Run by RunOtherProgram only: puts a device-independent bitmap on the
// clipboard the way painting programs do, and exits.
TEST(OtherProgram, DISABLED_PutsABitmap) {
  HWND owner = CreateWindowExW(0, L"STATIC", L"other", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  const std::size_t pixels = kOtherWidth * kOtherHeight * 4;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + pixels);
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
  *header = {};
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = kOtherWidth;
  header->biHeight = kOtherHeight;  // bottom-up
  header->biPlanes = 1;
  header->biBitCount = 32;
  header->biCompression = BI_RGB;
  auto* bits = reinterpret_cast<TColor32*>(header + 1);
  for (int y = 0; y < kOtherHeight; ++y)
    for (int x = 0; x < kOtherWidth; ++x)
      bits[(kOtherHeight - 1 - y) * kOtherWidth + x] = kOtherPixels[y][x] & 0xFFFFFF;
  GlobalUnlock(block);
  EXPECT_TRUE(SetClipboardData(CF_DIB, block));
  CloseClipboard();
  DestroyWindow(owner);
}

class ClipboardTest : public EditorTest {};

TEST_F(ClipboardTest, CopyPutsTheAlphaBlockBesideTheStandardBitmap) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"small.png", 2, 2));
  ASSERT_TRUE(child);
  TBitmap32 image(2, 2);
  image.SetPixel(0, 0, Color32(1, 2, 3, 0));
  image.SetPixel(1, 0, Color32(4, 5, 6, 64));
  image.SetPixel(0, 1, Color32(7, 8, 9, 128));
  image.SetPixel(1, 1, Color32(10, 11, 12, 255));
  child->ImgView().Bitmap() = image;
  ModalScript script({});
  FMain->ClickToolButtonCopy();
  const ClipboardContents contents = ReadContents();
  EXPECT_EQ(contents.alphaBlock, (std::vector<unsigned char>{4, 0, 0, 0, 0, 64, 128, 255}));
  EXPECT_EQ(contents.bitmapSize.cx, 2);
  EXPECT_EQ(contents.bitmapSize.cy, 2);
  EXPECT_TRUE(script.Seen().empty());

  // A second copy keeps the format's number: it is registered once.
  const UINT format = app::AlphaChannelFormat();
  FMain->ClickToolButtonCopy();
  EXPECT_EQ(app::AlphaChannelFormat(), format);
  EXPECT_EQ(format, RegisterClipboardFormatW(app::kAlphaChannelFormatName));
  EXPECT_EQ(ReadContents().alphaBlock.size(), 8u);
}

TEST_F(ClipboardTest, CopyOfALargerImageCountsEveryPixelTopRowFirst) {
  StartEditor();
  TChildForm* child = Open(MakeImage(L"wide.png", 300, 7));
  ASSERT_TRUE(child);
  TBitmap32 image(300, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 300; ++x) image.SetPixel(x, y, Color32(0, 0, 0, std::uint8_t(x + y * 31)));
  child->ImgView().Bitmap() = image;
  FMain->ClickToolButtonCopy();
  const ClipboardContents contents = ReadContents();
  ASSERT_EQ(contents.alphaBlock.size(), 4u + 2100u);
  EXPECT_EQ(contents.alphaBlock[0] | (contents.alphaBlock[1] << 8), 2100);
  for (int i = 0; i < 2100; ++i) ASSERT_EQ(contents.alphaBlock[4 + i], std::uint8_t(i % 300 + i / 300 * 31)) << i;
}

TEST_F(ClipboardTest, PasteOfTheEditorsCopyMakesAnUntitledWindowWithAFreshHistory) {
  StartEditor();
  TChildForm* source = Open(MakeImage(L"copy.png", 40, 30));
  ASSERT_TRUE(source);
  FMain->ClickToolButtonCopy();
  ModalScript script({});
  FMain->ClickToolButtonPaste();
  Pump(30);
  ASSERT_EQ(FMain->Children().size(), 2u);
  TChildForm* pasted = FMain->ActiveChild();
  ASSERT_NE(pasted, source);
  EXPECT_EQ(WindowCaption(pasted->Handle()), L"Untitled Image");
  EXPECT_TRUE(pasted->ImgView().Bitmap().SamePixels(source->ImgView().Bitmap()));
  EXPECT_FALSE(pasted->Undo().CanUndo());
  EXPECT_FLOAT_EQ(pasted->ImgView().Scale(), 1.0f);
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"40 x 30 pixels - 100% zoom");
  EXPECT_TRUE(script.Seen().empty());
}

TEST_F(ClipboardTest, PasteOfAnotherProgramsBitmap) {
  StartEditor();
  ASSERT_EQ(RunOtherProgram(L"OtherProgram.DISABLED_PutsABitmap"), 0u);
  ModalScript script({});
  FMain->ClickToolButtonPaste();
  Pump(30);
  ASSERT_EQ(FMain->Children().size(), 1u);
  const TBitmap32& image = FMain->ActiveChild()->ImgView().Bitmap();
  ASSERT_EQ(image.Width(), kOtherWidth);
  ASSERT_EQ(image.Height(), kOtherHeight);
  for (int y = 0; y < kOtherHeight; ++y)
    for (int x = 0; x < kOtherWidth; ++x) EXPECT_EQ(image.Pixel(x, y), kOtherPixels[y][x]) << x << "," << y;
  EXPECT_TRUE(script.Seen().empty());
}

TEST_F(ClipboardTest, PasteWithOnlyTextSaysSorryAndOpensNothing) {
  StartEditor();
  ASSERT_TRUE(PutTextOnClipboard(FMain->Handle(), L"just words"));
  ModalScript script({ModalScript::Press(IDOK)});
  FMain->ClickToolButtonPaste();
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].text, L"There is no image on the clipboard, or it is in an incompatible format.");
  EXPECT_EQ(script.Seen()[0].caption, L"Sorry");
  EXPECT_EQ(script.Seen()[0].owner, FMain->Handle());
  EXPECT_TRUE(FMain->Children().empty());
}

TEST_F(ClipboardTest, CopyWithoutAnImageLeavesTheClipboardAlone) {
  StartEditor();
  ASSERT_TRUE(PutTextOnClipboard(FMain->Handle(), L"keep me"));
  ModalScript script({});
  FMain->ClickToolButtonCopy();
  EXPECT_EQ(ClipboardText(), L"keep me");
  EXPECT_TRUE(script.Seen().empty());
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"No Image Loaded.");
}

TEST_F(ClipboardTest, ShortcutsReachCopyAndPaste) {
  StartEditor();
  ASSERT_TRUE(Open(MakeImage(L"keys.png", 12, 9)));
  ASSERT_TRUE(PutTextOnClipboard(FMain->Handle(), L"before"));
  for (WORD key : {WORD('C'), WORD('V')}) {
    MSG msg{FMain->ActiveChild()->Handle(), WM_KEYDOWN, key, 1, 0, {}};
    const BYTE ctrlDown[256] = {};
    BYTE state[256];
    std::memcpy(state, ctrlDown, sizeof state);
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    EXPECT_TRUE(FMain->TranslateShortcut(msg));
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
  }
  Pump(30);
  EXPECT_EQ(ReadContents().bitmapSize.cx, 12);
  EXPECT_EQ(FMain->Children().size(), 2u);
}
