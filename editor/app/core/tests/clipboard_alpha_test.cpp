// The private alpha block beside a copied bitmap, read back as a paste
// reads what another program may have put there.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ClipboardAlpha.h"

// A block is the pixel count in four bytes, lowest first, then one alpha byte per pixel. Color32
// without a fourth argument is opaque, hence the 255.
TEST(ClipboardAlpha, ABlockComesBackForItsOwnBitmapOnly) {
  const std::vector<TColor32> pixels = {Color32(1, 2, 3, 0), Color32(4, 5, 6, 128), Color32(7, 8, 9)};
  const auto block = clipboard::AlphaBlock(pixels);
  ASSERT_TRUE(block);
  EXPECT_EQ(*block, (std::vector<std::uint8_t>{3, 0, 0, 0, 0, 128, 255}));
  EXPECT_EQ(clipboard::AlphaOf(*block, 3), (std::vector<std::uint8_t>{0, 128, 255}));
  std::vector<std::uint8_t> longer = *block;
  longer.resize(16, 0xAA);  // the system may round a block up
  EXPECT_EQ(clipboard::AlphaOf(longer, 3), (std::vector<std::uint8_t>{0, 128, 255}));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> block;
    std::uint64_t pixels;
  };
  // The last case asks for the very count the block states, so only the block's length can refuse
  // it. In 32 bits, 4 + 0xFFFFFFFF wraps to 3, less than the four bytes present.
  const Case refused[] = {
      {"no count", {3, 0, 0}, 3},
      {"another bitmap's count", *block, 4},
      {"cut short", {3, 0, 0, 0, 1, 2}, 3},
      {"a count beyond any block", {0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFFu},
  };
  for (const Case& c : refused) EXPECT_THROW(clipboard::AlphaOf(c.block, c.pixels), std::runtime_error) << c.what;
}

// The alpha the pixels had before, 9 here, is always replaced. Without a block all become opaque,
// and with one that is too short the pixels beyond its end do.
TEST(ClipboardAlpha, APastedBitmapTakesItsBlocksAlphaOrIsOpaque) {
  std::vector<TColor32> pixels = {Color32(1, 2, 3, 9), Color32(4, 5, 6, 9)};
  const std::vector<std::uint8_t> alpha = {0, 200};
  clipboard::JoinAlpha(pixels, &alpha);
  EXPECT_EQ(pixels, (std::vector<TColor32>{Color32(1, 2, 3, 0), Color32(4, 5, 6, 200)}));
  clipboard::JoinAlpha(pixels, nullptr);
  EXPECT_EQ(pixels, (std::vector<TColor32>{Color32(1, 2, 3), Color32(4, 5, 6)}));
  const std::vector<std::uint8_t> shorter = {7};
  clipboard::JoinAlpha(pixels, &shorter);
  EXPECT_EQ(pixels, (std::vector<TColor32>{Color32(1, 2, 3, 7), Color32(4, 5, 6)}));
}
