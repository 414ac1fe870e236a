/*
 * Checks ExpandBgrRow and PackBgrRow on rows of many lengths, each apart against the component
 * accessors and then as a round trip. The separate tests pin the channel order, which the round
 * trip cannot: the same swap in both functions would cancel out. A guard element behind the output
 * shows writes past the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BgrRows.h"

namespace {
constexpr std::uint8_t kGuard = 0xA5;
constexpr TColor32 kGuardPixel = 0x5A5A5A5Au;

// Every byte of a row distinct from its neighbours, all 256 values used.
std::vector<std::uint8_t> BgrBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count * 3);
  // 7 shares no factor with 256, so each full run of 256 bytes holds every value once; i / 256
  // shifts the next run by one.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7 + i / 256);
  return bytes;
}

class BgrRows : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BgrRows, ExpandPutsBlueGreenRedInPlaceAndMakesThePixelOpaque) {
  const std::size_t count = GetParam();
  const std::vector<std::uint8_t> in = BgrBytes(count);
  std::vector<TColor32> out(count + 1, kGuardPixel);
  ExpandBgrRow(in.data(), out.data(), count);
  for (std::size_t i = 0; i < count; ++i) {
    ASSERT_EQ(BlueComponent(out[i]), in[i * 3]) << i;
    ASSERT_EQ(GreenComponent(out[i]), in[i * 3 + 1]) << i;
    ASSERT_EQ(RedComponent(out[i]), in[i * 3 + 2]) << i;
    ASSERT_EQ(AlphaComponent(out[i]), 0xFF) << i;
  }
  EXPECT_EQ(out[count], kGuardPixel);
}

TEST_P(BgrRows, PackKeepsBlueGreenRedAndDropsTheAlpha) {
  const std::size_t count = GetParam();
  std::vector<TColor32> in(count);
  // The odd multiplier spreads bits into all four bytes: the first pixel is 0x9E3779B9, whose
  // alpha 0x9E must not reach the output.
  for (std::size_t i = 0; i < count; ++i) in[i] = TColor32(0x9E3779B9u * std::uint32_t(i + 1));
  // At count 0 the guard is the whole buffer, so even an empty row is checked for stray writes.
  std::vector<std::uint8_t> out(count * 3 + 1, kGuard);
  PackBgrRow(in.data(), out.data(), count);
  for (std::size_t i = 0; i < count; ++i) {
    ASSERT_EQ(out[i * 3], BlueComponent(in[i])) << i;
    ASSERT_EQ(out[i * 3 + 1], GreenComponent(in[i])) << i;
    ASSERT_EQ(out[i * 3 + 2], RedComponent(in[i])) << i;
  }
  EXPECT_EQ(out[count * 3], kGuard);
}

TEST_P(BgrRows, PackingAnExpandedRowGivesItsBytesBack) {
  const std::size_t count = GetParam();
  const std::vector<std::uint8_t> in = BgrBytes(count);
  std::vector<TColor32> pixels(count);
  std::vector<std::uint8_t> back(count * 3);
  ExpandBgrRow(in.data(), pixels.data(), count);
  PackBgrRow(pixels.data(), back.data(), count);
  EXPECT_EQ(back, in);
}

// Empty and single pixels, and lengths around the vector widths a compiler
// may choose, where a tail loop would go wrong.
INSTANTIATE_TEST_SUITE_P(Lengths, BgrRows, ::testing::Values(0, 1, 2, 3, 4, 5, 7, 8, 15, 16, 17, 31, 33, 6000));
}  // namespace
