// Copy and Paste through the real clipboard: the standard bitmap with the
// alpha block beside it, and bitmaps that other programs put there.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Application.h"
#include "EG_ClipboardBitmap32.h"
#include "EditorFixture.h"
#include "ImageFiles.h"

namespace {
// A bitmap as another program hands it over: a 3 x 2 bottom-up DIB with
// known colours.
constexpr int kOtherWidth = 3, kOtherHeight = 2;
// Rows are listed top first, so a writer of the bottom-up DIB has to flip them, while a pasted
// image compares directly as [y][x].
const TColor32 kOtherPixels[kOtherHeight][kOtherWidth] = {
    {Color32(255, 0, 0), Color32(0, 255, 0), Color32(0, 0, 255)},
    {Color32(10, 20, 30), Color32(200, 100, 50), Color32(255, 255, 255)}};

// Opening with a window and then emptying makes that window the clipboard's owner. With a null
// owner, SetClipboardData would fail after EmptyClipboard.
bool PutTextOnClipboard(HWND owner, const wchar_t* text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  // The terminating null is counted, since CF_UNICODETEXT readers find the end of the text by it:
  // "just words" takes (10 + 1) * 2 = 22 bytes.
  const std::size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(block), text, bytes);
  GlobalUnlock(block);
  // Once this succeeds the system owns the block, so it is not freed here.
  const bool put = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
  CloseClipboard();
  return put;
}

// An empty result can mean that the clipboard did not open, that it holds no text, or that the
// text itself is empty.
std::wstring ClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return text;
  if (HGLOBAL block = GetClipboardData(CF_UNICODETEXT)) {
    // The handle stays the clipboard's property, so the text is copied out before the clipboard is
    // closed, and the block is not freed.
    text = static_cast<const wchar_t*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

// The defaults mark what was not found: an empty alphaBlock and a bitmapSize of -1 by -1.
struct ClipboardContents {
  std::vector<unsigned char> alphaBlock;
  SIZE bitmapSize{-1, -1};
};
ClipboardContents ReadContents() {
  ClipboardContents out;
  if (!OpenClipboard(nullptr)) return out;
  // The format name is spelled out here rather than taken from app::kAlphaChannelFormatName, so
  // the tests that expect an alpha block also pin the name itself. Windows gives the same number
  // for the same name in each program.
  if (HGLOBAL block = GetClipboardData(RegisterClipboardFormatW(L"G32 Bitmap32 Alpha Channel"))) {
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
    out.alphaBlock.assign(bytes, bytes + GlobalSize(block));
    GlobalUnlock(block);
  }
  // CF_BITMAP is a GDI handle and not a memory block, so its size comes from GetObjectW and there
  // is nothing to lock. Windows also makes this format from a DIB when only that was put there.
  if (auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof(info), &info);
    out.bitmapSize = {info.bmWidth, info.bmHeight};
  }
  CloseClipboard();
  return out;
}

// A picture with every alpha from 0 to 255 and colours that differ under
// each, hidden colours of fully transparent pixels included.
TBitmap32 VariedAlpha(int w, int h) {
  TBitmap32 b(w, h);
  // Alpha counts the pixels in row order and wraps at 256, so only a picture of at least 256
  // pixels has the full range: 23 x 17 = 391 does, 2 x 2 holds just 0 to 3. At width 23, pixel (5,
  // 1) becomes red 35, green 13, blue 5 ^ 1 = 4, alpha 5 + 23 = 28.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y,
                 Color32(std::uint8_t(x * 7), std::uint8_t(y * 13), std::uint8_t(x ^ y), std::uint8_t(x + y * w)));
  return b;
}

// PNG lengths, sizes and checksums, and the checksum that ends a zlib stream, put the highest byte
// first: 300 is appended as 00 00 01 2C.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// A PNG file as another program writes one: 8-bit RGBA, its image data in
// stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> HandMadePng(const TBitmap32& picture) {
  // Each row is one filter byte followed by four bytes a pixel, so a 40 x 12 picture gives 12 * (1
  // + 160) = 1932 bytes.
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < picture.Height(); ++y) {
    raw.push_back(0);  // no row filter
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor32 p = picture.Pixel(x, y);
      raw.insert(raw.end(), {RedComponent(p), GreenComponent(p), BlueComponent(p), AlphaComponent(p)});
    }
  }
  // The two zlib header bytes, read as one big-endian number, must divide by 31: 0x7801 is 30721 =
  // 31 * 991.
  std::vector<std::uint8_t> zlib = {0x78, 0x01};
  // A stored block has a 16-bit length, hence the steps of 65535. The test for at == 0 still
  // writes one final block when there is no data, because a deflate stream needs one.
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    // The low bit marks the last block and the zero bits above it mean "stored". Stored data ends
    // on a byte boundary, so this block header can be written as a whole byte.
    zlib.push_back(at + n >= raw.size() ? 1 : 0);
    // The length goes low byte first, followed by its complement, which decoders check. For 1932 =
    // 0x078C the bytes are 8C 07 73 F8.
    zlib.insert(zlib.end(), {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n), std::uint8_t(~n >> 8)});
    zlib.insert(zlib.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
  }
  // This is Adler-32, taken over the uncompressed bytes and not over the stored blocks. A single
  // byte of 1 gives a = 2 and b = 2, so 0x00020002 is written.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(zlib, (b << 16) | a);

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // A chunk is length, type, data and checksum. The length counts the data alone while the
  // checksum covers type and data, which is why start is taken after the length has been written.
  const auto chunk = [&png](const char* type, const std::vector<std::uint8_t>& data) {
    PutBigEndian(png, std::uint32_t(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = start; i < png.size(); ++i) {
      crc ^= png[i];
      // One step of the bitwise CRC-32: 0u - (crc & 1) is all ones when the low bit is set and
      // zero otherwise, so the polynomial is mixed in only for a set bit.
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    PutBigEndian(png, ~crc);
  };
  std::vector<std::uint8_t> header;
  PutBigEndian(header, std::uint32_t(picture.Width()));
  PutBigEndian(header, std::uint32_t(picture.Height()));
  // The three zeros choose the standard compression, the standard filtering and no interlacing.
  // With the two sizes they make the 13 bytes that IHDR must have.
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
  chunk("IHDR", header);
  chunk("IDAT", zlib);
  chunk("IEND", {});
  return png;
}

// The block is moveable because SetClipboardData requires that, and it is meant to be handed over
// there, so nothing here frees it. The input must not be empty: a moveable block of zero bytes
// cannot be locked.
HGLOBAL BlockOf(const std::vector<std::uint8_t>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// A 32-bit device-independent bitmap block of one colour, bottom-up.
HGLOBAL DibBlock(int w, int h, TColor32 colour) {
  // The vector starts zeroed, so the header fields not set below are 0, as the format allows. No
  // row padding is needed, because rows of 32-bit pixels already end on a four-byte boundary.
  std::vector<std::uint8_t> bytes(sizeof(BITMAPINFOHEADER) + std::size_t(w) * std::size_t(h) * 4);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(bytes.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = w;
  header->biHeight = h;
  header->biPlanes = 1;
  header->biBitCount = 32;
  header->biCompression = BI_RGB;
  // A 32-bit BI_RGB bitmap has no colour table, so its pixels begin right behind the header.
  auto* bits = reinterpret_cast<TColor32*>(header + 1);
  std::fill(bits, bits + w * h, colour);
  return BlockOf(bytes);
}

// The stated count, written low byte first, is independent of how many alpha bytes follow, so
// blocks that contradict themselves can be built. AlphaBlockBytes(3, 3) gives 3 0 0 0 0 50 100.
std::vector<std::uint8_t> AlphaBlockBytes(std::uint32_t count, std::size_t alphaBytes) {
  std::vector<std::uint8_t> bytes = {std::uint8_t(count), std::uint8_t(count >> 8), std::uint8_t(count >> 16),
                                     std::uint8_t(count >> 24)};
  for (std::size_t i = 0; i < alphaBytes; ++i) bytes.push_back(std::uint8_t(i * 50));
  return bytes;
}

// Replaces the clipboard's contents with the given blocks and bitmaps, as
// another program would; the clipboard owns them afterwards.
struct Offer {
  UINT format;
  // Either a global memory block or, for CF_BITMAP, an HBITMAP.
  HANDLE data;
};
bool PutOnClipboard(HWND owner, const std::vector<Offer>& offers) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  bool all = true;
  // The call stands to the left of &&, so the remaining offers are still put on the clipboard
  // after one has failed.
  for (const Offer& o : offers) all = SetClipboardData(o.format, o.data) != nullptr && all;
  CloseClipboard();
  return all;
}

UINT Registered(const wchar_t* name) { return RegisterClipboardFormatW(name); }

// An empty result means that the clipboard did not open or that it has no data in this format.
std::vector<std::uint8_t> ClipboardBlock(UINT format) {
  std::vector<std::uint8_t> out;
  if (!OpenClipboard(nullptr)) return out;
  if (HGLOBAL block = GetClipboardData(format)) {
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block));
    out.assign(bytes, bytes + GlobalSize(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return out;
}

// Runs this test program once more, as another program, with only the
// named disabled test.
DWORD RunOtherProgram(const wchar_t* test) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // The path is quoted because it may contain spaces. The extra flag is needed because the test
  // framework skips tests whose names start with DISABLED_, which is what keeps the helper test
  // out of ordinary runs.
  std::wstring line = L"\"" + std::wstring(self) + L"\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command line, so it gets the string's own buffer and not a
  // literal.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return DWORD(-1);
  // After 20 seconds the wait gives up. The exit code then reads STILL_ACTIVE, which is 259, so a
  // caller that expects 0 fails instead of hanging.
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
  // The window exists to own the clipboard. The data outlives both window and process, because the
  // block itself is handed over and not a promise to render it later.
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
  // The flip to bottom-up order: picture row 0 goes to the last stored row, so kOtherPixels[0][0]
  // lands at index (2 - 1 - 0) * 3 + 0 = 3. The mask leaves the top byte of each stored pixel
  // zero.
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
  // With no steps in the script, the check of Seen() further down states that Copy showed no
  // message.
  ModalScript script({});
  FMain->ClickToolButtonCopy();
  const ClipboardContents contents = ReadContents();
  // The block is the pixel count as four bytes, low byte first, then one alpha a pixel, row by row
  // from the top.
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
  // Neighbouring rows start 31 levels apart, so swapped or shifted rows would show up in the
  // comparison below.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 300; ++x) image.SetPixel(x, y, Color32(0, 0, 0, std::uint8_t(x + y * 31)));
  child->ImgView().Bitmap() = image;
  FMain->ClickToolButtonCopy();
  const ClipboardContents contents = ReadContents();
  ASSERT_EQ(contents.alphaBlock.size(), 4u + 2100u);
  // 2100 is 0x0834, so the count needs its second byte: 0x34 | 0x08 << 8. An image under 256
  // pixels would not show whether that byte is written.
  EXPECT_EQ(contents.alphaBlock[0] | (contents.alphaBlock[1] << 8), 2100);
  // Index i is turned back into column i % 300 and row i / 300: i = 301 is pixel (1, 1), whose
  // alpha is 1 + 31 = 32.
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
  // The pasted picture is the window's starting state, so there is no earlier one to undo to.
  EXPECT_FALSE(pasted->Undo().CanUndo());
  EXPECT_FLOAT_EQ(pasted->ImgView().Scale(), 1.0f);
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"40 x 30 pixels - 100% zoom");
  EXPECT_TRUE(script.Seen().empty());
}

TEST_F(ClipboardTest, PasteOfAnotherProgramsBitmap) {
  StartEditor();
  // The bitmap comes from a separate process, so the paste cannot depend on anything this process
  // kept from a copy. Exit code 0 means the helper test passed there.
  ASSERT_EQ(RunOtherProgram(L"OtherProgram.DISABLED_PutsABitmap"), 0u);
  ModalScript script({});
  FMain->ClickToolButtonPaste();
  Pump(30);
  ASSERT_EQ(FMain->Children().size(), 1u);
  const TBitmap32& image = FMain->ActiveChild()->ImgView().Bitmap();
  ASSERT_EQ(image.Width(), kOtherWidth);
  ASSERT_EQ(image.Height(), kOtherHeight);
  // The other program stored a zero top byte, but the comparison is with the whole colour value,
  // so the alpha that the paste supplies is checked too.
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
  // The full text is compared: with no image format present the notice stands alone, while the
  // CraftedClipboard cases expect a reason after it.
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
  // Finding the text again shows that Copy did not even empty the clipboard when there was nothing
  // to copy.
  EXPECT_EQ(ClipboardText(), L"keep me");
  EXPECT_TRUE(script.Seen().empty());
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"No Image Loaded.");
}

TEST_F(ClipboardTest, ShortcutsReachCopyAndPaste) {
  StartEditor();
  ASSERT_TRUE(Open(MakeImage(L"keys.png", 12, 9)));
  // Text replaces whatever was there before, so the 12-pixel-wide bitmap found at the end can only
  // come from Ctrl+C.
  ASSERT_TRUE(PutTextOnClipboard(FMain->Handle(), L"before"));
  for (WORD key : {WORD('C'), WORD('V')}) {
    MSG msg{FMain->ActiveChild()->Handle(), WM_KEYDOWN, key, 1, 0, {}};
    const BYTE ctrlDown[256] = {};
    BYTE state[256];
    std::memcpy(state, ctrlDown, sizeof state);
    // The high bit of an entry means that the key is down. Ctrl is set for the one call and
    // cleared again below, so that this thread does not go on seeing it held.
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

TEST_F(ClipboardTest, CopyAndPasteBackKeepEveryPixelAndItsAlpha) {
  StartEditor();
  TChildForm* source = Open(MakeImage(L"alpha.png", 23, 17));
  ASSERT_TRUE(source);
  // The picture is replaced in the open window, so the file only provides the window. At 391
  // pixels it contains each alpha value at least once.
  source->ImgView().Bitmap() = VariedAlpha(23, 17);
  FMain->ClickToolButtonCopy();
  ModalScript script({});
  FMain->ClickToolButtonPaste();
  Pump(30);
  ASSERT_EQ(FMain->Children().size(), 2u);
  TChildForm* pasted = FMain->ActiveChild();
  ASSERT_NE(pasted, source);
  // The comparison is with a newly built picture and not with the source window, so a Copy that
  // altered its own source could not hide the change.
  EXPECT_TRUE(pasted->ImgView().Bitmap().SamePixels(VariedAlpha(23, 17)));
  EXPECT_TRUE(script.Seen().empty());
}

TEST_F(ClipboardTest, CopyOffersAPngWithTheAlphaToOtherPrograms) {
  StartEditor();
  TChildForm* source = Open(MakeImage(L"alpha.png", 31, 9));
  ASSERT_TRUE(source);
  source->ImgView().Bitmap() = VariedAlpha(31, 9);
  FMain->ClickToolButtonCopy();
  const std::vector<std::uint8_t> png = ClipboardBlock(Registered(L"PNG"));
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 4), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
  EXPECT_TRUE(app::ReadImageBytes(png, L"PNG").SamePixels(VariedAlpha(31, 9)));
  // The two formats every copy has are still there beside it.
  EXPECT_EQ(ReadContents().bitmapSize.cx, 31);
  // Four count bytes and 31 * 9 = 279 alphas, 283 bytes in all.
  EXPECT_EQ(ReadContents().alphaBlock.size(), 4u + 31u * 9u);
}

TEST_F(ClipboardTest, PasteOfAnotherProgramsPngKeepsItsAlphaOverItsBitmap) {
  StartEditor();
  const TBitmap32 picture = VariedAlpha(40, 12);
  // Browsers offer a bitmap beside the PNG; its pixels cannot hold the alpha.
  ASSERT_TRUE(PutOnClipboard(
      FMain->Handle(), {{Registered(L"PNG"), BlockOf(HandMadePng(picture))}, {CF_DIB, DibBlock(40, 12, 0x00808080u)}}));
  ModalScript script({});
  FMain->ClickToolButtonPaste();
  Pump(30);
  ASSERT_EQ(FMain->Children().size(), 1u);
  // The DIB offered beside the PNG is plain grey, so the pixels can match only if the PNG was the
  // one pasted.
  EXPECT_TRUE(FMain->ActiveChild()->ImgView().Bitmap().SamePixels(picture));
  EXPECT_EQ(WindowCaption(FMain->ActiveChild()->Handle()), L"Untitled Image");
  EXPECT_TRUE(script.Seen().empty());
}

TEST_F(ClipboardTest, PasteOfABitmapWithTheAlphaBlockOfItsCopyRestoresTheAlpha) {
  StartEditor();
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  // The top bytes are zero, so an alpha seen after the paste must come from the separate block.
  const TColor32 pixels[4] = {0x00102030u, 0x00405060u, 0x00708090u, 0x00A0B0C0u};
  SetBitmapBits(bitmap, sizeof pixels, pixels);
  ASSERT_TRUE(PutOnClipboard(
      FMain->Handle(),
      {{CF_BITMAP, bitmap}, {Registered(app::kAlphaChannelFormatName), BlockOf({4, 0, 0, 0, 0, 64, 128, 255})}}));
  ModalScript script({});
  FMain->ClickToolButtonPaste();
  Pump(30);
  ASSERT_EQ(FMain->Children().size(), 1u);
  const TBitmap32& image = FMain->ActiveChild()->ImgView().Bitmap();
  EXPECT_EQ(image.Pixel(0, 0), 0x00102030u);
  // The second alpha, 64 = 0x40, becomes the top byte and the colour stays: 0x00405060 turns into
  // 0x40405060.
  EXPECT_EQ(image.Pixel(1, 0), 0x40405060u);
  EXPECT_EQ(image.Pixel(0, 1), 0x80708090u);
  EXPECT_EQ(image.Pixel(1, 1), 0xFFA0B0C0u);
  EXPECT_TRUE(script.Seen().empty());
}

struct CraftedClipboardCase {
  const char* name;
  // A function and not a finished list: the handles are created only when the test runs, and after
  // that they belong to the clipboard.
  std::function<std::vector<Offer>()> offers;
};
class CraftedClipboard : public EditorTest, public ::testing::WithParamInterface<CraftedClipboardCase> {};
TEST_P(CraftedClipboard, SaysSorryAndOpensNothing) {
  StartEditor();
  ASSERT_TRUE(PutOnClipboard(FMain->Handle(), GetParam().offers()));
  ModalScript script({ModalScript::Press(IDOK)});
  FMain->ClickToolButtonPaste();
  Pump(30);
  ASSERT_EQ(script.Seen().size(), 1u);
  // The notice for no image, then why this one is none.
  const std::wstring notice = L"There is no image on the clipboard, or it is in an incompatible format.\r\n";
  const std::wstring& text = script.Seen()[0].text;
  EXPECT_EQ(text.substr(0, notice.size()), notice);
  // More than ten further characters are required, so that a bare notice without a reason fails.
  // The wording of the reason is left open.
  EXPECT_GT(text.size(), notice.size() + 10) << app::Narrow(text);
  EXPECT_EQ(script.Seen()[0].caption, L"Sorry");
  EXPECT_TRUE(FMain->Children().empty());
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"No Image Loaded.");
}

// The bitmap has four pixels, so only a count of 4 with four alphas fits it. The cases below miss
// that in different ways; the count 0xFFFFFFFF also makes count + 4 wrap to 3 in 32-bit
// arithmetic.
std::vector<Offer> TwoByTwoBitmapWithAlpha(std::vector<std::uint8_t> alphaBlock) {
  return {{CF_BITMAP, CreateBitmap(2, 2, 1, 32, nullptr)},
          {Registered(app::kAlphaChannelFormatName), BlockOf(alphaBlock)}};
}

INSTANTIATE_TEST_SUITE_P(
    All, CraftedClipboard,
    ::testing::Values(CraftedClipboardCase{"png_of_noise",
                                           [] {
                                             std::vector<std::uint8_t> png = HandMadePng(VariedAlpha(20, 20));
                                             // The first 33 bytes, the 8-byte signature and the
                                             // 25-byte IHDR chunk, stay valid, so the damage is
                                             // met only after the header has been accepted.
                                             for (std::size_t i = 33; i < png.size(); ++i)
                                               png[i] = std::uint8_t(i * 31);
                                             return std::vector<Offer>{{Registered(L"PNG"), BlockOf(png)}};
                                           }},
                      CraftedClipboardCase{"png_cut_short",
                                           [] {
                                             std::vector<std::uint8_t> png = HandMadePng(VariedAlpha(20, 20));
                                             // The cut falls inside the image data: 33 bytes of
                                             // signature and header, 8 of IDAT length and type,
                                             // and just 19 of the data.
                                             png.resize(60);
                                             return std::vector<Offer>{{Registered(L"PNG"), BlockOf(png)}};
                                           }},
                      CraftedClipboardCase{"png_claiming_a_huge_size",
                                           [] {
                                             std::vector<std::uint8_t> png = HandMadePng(VariedAlpha(2, 2));
                                             // Bytes 16 and 20 are the highest bytes of width and
                                             // height, so each 2 becomes 0x7F000002 = 2130706434.
                                             png[16] = png[20] = 0x7F;  // width and height above two thousand million
                                             return std::vector<Offer>{{Registered(L"PNG"), BlockOf(png)}};
                                           }},
                      CraftedClipboardCase{"empty_png_block",
                                           [] {
                                             // One zero byte stands for an empty block, because
                                             // BlockOf cannot lock a block of no bytes.
                                             return std::vector<Offer>{{Registered(L"PNG"), BlockOf({0})}};
                                           }},
                      CraftedClipboardCase{
                          "bitmap_wider_than_the_editor_holds",
                          [] {
                            // At one bit a pixel this row takes under 9 MB, so the system can
                            // create it, whereas 32 bits a pixel would take 280 MB.
                            return std::vector<Offer>{{CF_BITMAP, CreateBitmap(70000000, 1, 1, 1, nullptr)}};
                          }},
                      CraftedClipboardCase{"alpha_block_counting_more_pixels",
                                           [] { return TwoByTwoBitmapWithAlpha(AlphaBlockBytes(5, 5)); }},
                      CraftedClipboardCase{"alpha_block_counting_fewer_pixels",
                                           [] { return TwoByTwoBitmapWithAlpha(AlphaBlockBytes(3, 3)); }},
                      CraftedClipboardCase{"alpha_block_without_its_bytes",
                                           [] { return TwoByTwoBitmapWithAlpha(AlphaBlockBytes(0xFFFFFFFFu, 4)); }},
                      CraftedClipboardCase{"alpha_block_of_two_bytes",
                                           [] {
                                             // Too short even for the four-byte count, so a reader
                                             // has to check the size before it reads the count.
                                             return TwoByTwoBitmapWithAlpha({4, 0});
                                           }}),
    [](const auto& info) { return std::string(info.param.name); });
