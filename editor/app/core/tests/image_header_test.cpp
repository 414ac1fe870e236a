// The header reader over real files written by an encoder and over crafted
// headers of each format, and the limits applied to what they claim.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Bitmap32.h"
#include "ImageHeader.h"
#include "ImageLimits.h"
#include "crafted_headers.h"

namespace {
using namespace crafted;

// A file that cannot be opened gives no bytes rather than an error. The header then reads as
// Unknown, as in the "empty" case below, so a missing sample shows up as a failed format check.
Bytes FileBytes(const std::string& name) {
  std::ifstream in(std::string(QV_HEADER_SAMPLES) + "/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A twelfth of this is about 91.6 billion pixels, far above the image layer's own limit, so in
// cases that use it the fixed limits decide.
constexpr std::uint64_t kBig = 1ull << 40;  // an address space that limits nothing
}  // namespace

struct HeaderCase {
  const char* name;
  Bytes bytes;
  ImageFormat format;
  bool sized;
  std::uint64_t width, height;
};
// GoogleTest finds this through the argument's namespace and prints the case name on failure
// instead of the bytes of the struct. It has to stay in the same namespace as HeaderCase.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class HeaderTable : public ::testing::TestWithParam<HeaderCase> {};
// Width and height are checked for unsized headers too: they must be 0 there, so a reader that
// fails halfway may not leave the one side it had already read.
TEST_P(HeaderTable, ReadsTheClaimedSize) {
  const HeaderCase& c = GetParam();
  const ImageHeader h = ReadImageHeader(c.bytes);
  EXPECT_EQ(h.format, c.format);
  EXPECT_EQ(h.sized, c.sized);
  EXPECT_EQ(h.width, c.width);
  EXPECT_EQ(h.height, c.height);
}
// The sides differ so that a reader that swaps width and height fails. The case names become part
// of the test names, so they may hold only letters, digits and underscores and must be unique
// within one table; "png" may appear in both tables because the prefixes differ.
INSTANTIATE_TEST_SUITE_P(
    RealFiles, HeaderTable,
    ::testing::Values(HeaderCase{"png", FileBytes("real-37x23.png"), ImageFormat::Png, true, 37, 23},
                      HeaderCase{"jpeg", FileBytes("real-37x23.jpg"), ImageFormat::Jpeg, true, 37, 23},
                      HeaderCase{"progressive_jpeg", FileBytes("real-37x23-progressive.jpg"), ImageFormat::Jpeg, true,
                                 37, 23},
                      HeaderCase{"gif", FileBytes("real-37x23.gif"), ImageFormat::Gif, true, 37, 23},
                      HeaderCase{"bmp", FileBytes("real-37x23.bmp"), ImageFormat::Bmp, true, 37, 23},
                      HeaderCase{"tiff", FileBytes("real-37x23.tif"), ImageFormat::Tiff, true, 37, 23},
                      HeaderCase{"tiff_msb", FileBytes("real-37x23-msb.tif"), ImageFormat::Tiff, true, 37, 23}),
    [](const auto& info) { return std::string(info.param.name); });
// Zero and enormous sizes still count as sized: the reader reports the claim and RefusalReason
// judges it. A GIF takes the larger of screen and frame for each side, so screen 20 x 10 with
// frame 65535 x 9 gives 65535 x 10. A BMP height may be negative and counts by magnitude;
// INT32_MIN gives 2147483648, which a signed 32-bit negation cannot hold. The 12-byte BMP header
// has unsigned 16-bit sides, so 65535 is not -1. JPEG marker 0xC4 lies among the frame markers but
// starts a Huffman table. TIFF tags 256 and 257 are width and height, and text (type 2) is no
// number.
INSTANTIATE_TEST_SUITE_P(
    Crafted, HeaderTable,
    ::testing::Values(
        HeaderCase{"png", Png(640, 480), ImageFormat::Png, true, 640, 480},
        HeaderCase{"png_huge", Png(65500, 21859), ImageFormat::Png, true, 65500, 21859},
        HeaderCase{"png_overflowing", Png(0xFFFFFFFF, 0xFFFFFFFF), ImageFormat::Png, true, 0xFFFFFFFF, 0xFFFFFFFF},
        HeaderCase{"png_zero", Png(0, 480), ImageFormat::Png, true, 0, 480},
        HeaderCase{"png_truncated", Cut(Png(640, 480), 20), ImageFormat::Png, false, 0, 0},
        HeaderCase{"png_other_first_chunk", Png(640, 480, "IDAT"), ImageFormat::Png, false, 0, 0},
        HeaderCase{"png_signature_only", Cut(Png(1, 1), 8), ImageFormat::Png, false, 0, 0},
        HeaderCase{"jpeg", Jpeg(640, 480), ImageFormat::Jpeg, true, 640, 480},
        HeaderCase{"jpeg_progressive", Jpeg(33, 44, 0xC2), ImageFormat::Jpeg, true, 33, 44},
        HeaderCase{"jpeg_huge", Jpeg(65500, 21859), ImageFormat::Jpeg, true, 65500, 21859},
        HeaderCase{"jpeg_largest", Jpeg(65535, 65535), ImageFormat::Jpeg, true, 65535, 65535},
        HeaderCase{"jpeg_zero_height", Jpeg(640, 0), ImageFormat::Jpeg, true, 640, 0},
        HeaderCase{"jpeg_truncated_in_segment", Cut(Jpeg(640, 480), 200), ImageFormat::Jpeg, false, 0, 0},
        HeaderCase{"jpeg_truncated_in_frame", Cut(Jpeg(640, 480), Jpeg(640, 480).size() - 14), ImageFormat::Jpeg, false,
                   0, 0},
        HeaderCase{"jpeg_soi_only", Bytes{0xFF, 0xD8, 0xFF}, ImageFormat::Jpeg, false, 0, 0},
        HeaderCase{"jpeg_huffman_table_is_no_frame", Jpeg(640, 480, 0xC4), ImageFormat::Jpeg, false, 0, 0},
        HeaderCase{"gif", Gif(20, 10, 20, 10), ImageFormat::Gif, true, 20, 10},
        HeaderCase{"gif_frame_larger_than_screen", Gif(20, 10, 65535, 9), ImageFormat::Gif, true, 65535, 10},
        HeaderCase{"gif_largest", Gif(65535, 65535, 1, 1), ImageFormat::Gif, true, 65535, 65535},
        HeaderCase{"gif_zero", Gif(0, 0, 0, 0), ImageFormat::Gif, true, 0, 0},
        HeaderCase{"gif_truncated", Cut(Gif(20, 10, 20, 10), 30), ImageFormat::Gif, false, 0, 0},
        HeaderCase{"gif_no_frame", Bytes{'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}, ImageFormat::Gif,
                   false, 0, 0},
        HeaderCase{"bmp", Bmp(640, 480), ImageFormat::Bmp, true, 640, 480},
        HeaderCase{"bmp_negative_height", Bmp(640, -480), ImageFormat::Bmp, true, 640, 480},
        HeaderCase{"bmp_most_negative_height", Bmp(640, INT32_MIN), ImageFormat::Bmp, true, 640, 0x80000000u},
        HeaderCase{"bmp_negative_width", Bmp(-640, 480), ImageFormat::Bmp, false, 0, 0},
        HeaderCase{"bmp_huge", Bmp(INT32_MAX, INT32_MAX), ImageFormat::Bmp, true, INT32_MAX, INT32_MAX},
        HeaderCase{"bmp_zero", Bmp(0, 0), ImageFormat::Bmp, true, 0, 0},
        HeaderCase{"bmp_core_header", Bmp(65535, 2, 12), ImageFormat::Bmp, true, 65535, 2},
        HeaderCase{"bmp_v5_header", Bmp(7, -9, 124), ImageFormat::Bmp, true, 7, 9},
        HeaderCase{"bmp_truncated", Cut(Bmp(640, 480), 24), ImageFormat::Bmp, false, 0, 0},
        HeaderCase{"bmp_tiny_info_size", Bmp(640, 480, 8), ImageFormat::Bmp, false, 0, 0},
        HeaderCase{"tiff_le", Tiff(false, 640, 480), ImageFormat::Tiff, true, 640, 480},
        HeaderCase{"tiff_be", Tiff(true, 640, 480), ImageFormat::Tiff, true, 640, 480},
        HeaderCase{"tiff_huge", Tiff(true, 0xFFFFFFFF, 65535), ImageFormat::Tiff, true, 0xFFFFFFFF, 65535},
        HeaderCase{"tiff_zero", Tiff(false, 0, 480), ImageFormat::Tiff, true, 0, 480},
        HeaderCase{"tiff_no_height", Tiff(false, false, {{256, 4, 640}}), ImageFormat::Tiff, false, 0, 0},
        HeaderCase{"tiff_text_width", Tiff(false, false, {{256, 2, 640}, {257, 3, 480}}), ImageFormat::Tiff, false, 0,
                   0},
        HeaderCase{"tiff_truncated", Cut(Tiff(false, 640, 480), 60), ImageFormat::Tiff, false, 0, 0},
        HeaderCase{"tiff_directory_beyond_end", Cut(Tiff(true, 640, 480), 8), ImageFormat::Tiff, false, 0, 0},
        HeaderCase{"bigtiff", Tiff(false, true, {{256, 16, 70000}, {257, 4, 5}}), ImageFormat::Tiff, true, 70000, 5},
        HeaderCase{"bigtiff_be_overflowing", Tiff(true, true, {{256, 16, ~0ull}, {257, 16, ~0ull}}), ImageFormat::Tiff,
                   true, ~0ull, ~0ull},
        HeaderCase{"empty", Bytes{}, ImageFormat::Unknown, false, 0, 0},
        HeaderCase{"text", Text("just some words, not an image"), ImageFormat::Unknown, false, 0, 0},
        HeaderCase{"icon_is_left_to_the_decoder", Bytes{0, 0, 1, 0, 1, 0, 16, 16, 0, 0}, ImageFormat::Unknown, false, 0,
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageHeader, ReadsThroughAnyReaderInSmallPieces) {
  // A reader that returns at most three bytes a call, as a slow device might.
  const Bytes jpeg = Jpeg(1234, 567);
  int calls = 0;
  // Only 0 means the end. A short count means "ask again for the rest"; a header reader that took
  // it for the end would fail on the first field longer than three bytes.
  const ReadAt read = [&](std::uint64_t offset, std::uint8_t* out, std::size_t size) -> std::size_t {
    ++calls;
    if (offset >= jpeg.size()) return 0;
    // The check above keeps offset below the size, so this subtraction cannot wrap.
    const std::size_t n = std::min<std::size_t>({size, 3, std::size_t(jpeg.size() - offset)});
    std::copy_n(jpeg.begin() + std::ptrdiff_t(offset), n, out);
    return n;
  };
  const ImageHeader h = ReadImageHeader(read);
  EXPECT_TRUE(h.sized);
  EXPECT_EQ(h.width, 1234u);
  EXPECT_EQ(h.height, 567u);
}

TEST(ImageHeader, JpegWalkGivesUpOnEndlessGarbage) {
  // Start of image, then a comment segment whose length of 2 counts only the length field itself,
  // so the segment is empty and the zeros that follow stand where the next marker should be.
  Bytes b = {0xFF, 0xD8, 0xFF, 0xFE, 0, 2};
  b.insert(b.end(), (2u << 20), 0x00);  // two megabytes without a marker
  const Bytes frame = Jpeg(9, 9);
  // The first two bytes are skipped because b already has its start-of-image marker. What follows
  // is a valid 9 x 9 frame.
  b.insert(b.end(), frame.begin() + 2, frame.end());
  // The frame after the zeros is readable, so a walk without a bound would reach it and report a
  // size. False shows that the search stops earlier, which keeps a large damaged file from being
  // read through.
  EXPECT_FALSE(ReadImageHeader(b).sized);
}

struct LimitCase {
  const char* name;
  ImageHeader header;
  std::uint64_t addressSpace;
  const char* reason;  // nullptr: decoded
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
class Limits : public ::testing::TestWithParam<LimitCase> {};
TEST_P(Limits, RefusesWhatTheEditorCannotHold) {
  const LimitCase& c = GetParam();
  const auto reason = RefusalReason(c.header, PixelBudget(c.addressSpace));
  if (!c.reason) {
    // The streamed text is evaluated only when the check fails, that is when reason holds a value,
    // so the dereference is valid. Copying character by character narrows the wide text, which is
    // enough for the plain ASCII messages expected here.
    EXPECT_FALSE(reason) << std::string(reason->begin(), reason->end());
    return;
  }
  // ASSERT rather than EXPECT, as the next line dereferences reason.
  ASSERT_TRUE(reason);
  EXPECT_EQ(std::string(reason->begin(), reason->end()), c.reason);
}
// The sides are checked before their product: 18446744073709551615 squared wraps to 1 in 64 bits
// and would pass as a tiny image. A zero side needs its own check too, as 640 x 0 is within any
// pixel budget. At 4 GB the budget is 4294967296 / 12 = 357,913,941 pixels, so 18000 x 18000
// (324,000,000) is decoded and 20000 x 20000 (400,000,000) is refused. An unknown format without a
// size goes on to the decoder; with a size, as the decoder reports it, the same limits apply and
// the message names no header.
INSTANTIATE_TEST_SUITE_P(
    All, Limits,
    ::testing::Values(
        LimitCase{"ordinary", {ImageFormat::Jpeg, true, 6000, 4000}, 4ull << 30, nullptr},
        LimitCase{"unknown_format_goes_to_the_decoder", {}, 4ull << 30, nullptr},
        LimitCase{"claimed_huge",
                  {ImageFormat::Png, true, 65500, 21859},
                  kBig,
                  "the image is too large. Its PNG header gives 65500 x 21859 pixels (1,431,764,500 in all); this "
                  "editor can hold at most 536,870,911 pixels."},
        LimitCase{"too_long_a_side",
                  {ImageFormat::Tiff, true, 0xFFFFFFFF, 1},
                  kBig,
                  "the image is too large. Its TIFF header gives 4294967295 x 1 pixels; this editor supports at "
                  "most 67,108,863 pixels a side."},
        LimitCase{"sides_whose_product_overflows",
                  {ImageFormat::Tiff, true, ~0ull, ~0ull},
                  kBig,
                  "the image is too large. Its TIFF header gives 18446744073709551615 x 18446744073709551615 "
                  "pixels; this editor supports at most 67,108,863 pixels a side."},
        // 20000 x 20000 fits the image layer but not three copies in 4 GB.
        LimitCase{"beyond_a_32_bit_address_space",
                  {ImageFormat::Png, true, 20000, 20000},
                  4ull << 30,
                  "the image is too large. Its PNG header gives 20000 x 20000 pixels (400,000,000 in all); this "
                  "editor can hold at most 357,913,941 pixels."},
        LimitCase{"within_a_32_bit_address_space", {ImageFormat::Png, true, 18000, 18000}, 4ull << 30, nullptr},
        LimitCase{"decoder_reported_size",
                  {ImageFormat::Unknown, true, 40000, 40000},
                  kBig,
                  "the image is too large. It has 40000 x 40000 pixels (1,600,000,000 in all); this editor can "
                  "hold at most 536,870,911 pixels."},
        LimitCase{"zero",
                  {ImageFormat::Jpeg, true, 640, 0},
                  kBig,
                  "the file is damaged. Its JPEG header gives 640 x 0 pixels."},
        LimitCase{"malformed",
                  {ImageFormat::Gif, false, 0, 0},
                  kBig,
                  "the file is damaged. Its GIF header is incomplete or malformed."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Limits, BudgetIsTheImageLayersLimitOrAThirdOfTheAddressSpace) {
  EXPECT_EQ(PixelBudget(kBig), TBitmap32::kMaxPixels);
  // The 12 is three copies at four bytes a pixel. For 2 GB that gives 178,956,970 pixels, rounded
  // down and below the image layer's limit, so here the address space decides.
  EXPECT_EQ(PixelBudget(2ull << 30), (2ull << 30) / 12);
  EXPECT_EQ(PixelBudget(0), 0u);
}

TEST(Limits, MessageNamesTheFile) {
  EXPECT_EQ(texts::CannotOpen(L"C:\\a\\b.png", L"the file is empty."),
            L"Cannot open \"C:\\a\\b.png\": the file is empty.");
  // Commas stand only between groups of three, so 999 has none and 1000 has one. The largest
  // 64-bit value has 20 digits, which leaves a first group of two and checks that nothing is cut
  // off or wraps.
  EXPECT_EQ(texts::GroupedNumber(0), L"0");
  EXPECT_EQ(texts::GroupedNumber(999), L"999");
  EXPECT_EQ(texts::GroupedNumber(1000), L"1,000");
  EXPECT_EQ(texts::GroupedNumber(18446744073709551615ull), L"18,446,744,073,709,551,615");
}
