// The bytes that carry a filter's recorded settings in a descriptor handle and
// in the editor's saved settings.
#include <gtest/gtest.h>

#include "FilterInterface.h"
#include "ScriptValues.h"

// The tests check two byte forms of one item list: the bare items and the descriptor block that
// puts a count in front of them. An item takes 12 bytes: four of key, four of type and four of
// value, so four items make 48. Each form is written by its encoder and read back, then damaged
// copies must be refused.
TEST(ScriptValuesTest, ItemsSurviveTheirBytesInOrder) {
  const TScriptValues values = {{FourCC('0', '0', '0', '3'), 3},
                                {FourCC('0', '0', '0', '2'), 40},
                                {FourCC('0', '2', '5', '5'), -7},
                                {FourCC('0', '0', '0', '0'), INT32_MIN}};
  const std::vector<std::uint8_t> bytes = EncodeScriptValues(values);
  ASSERT_EQ(bytes.size(), 48u);
  // The key's first character is its most significant byte, stored last.
  EXPECT_EQ(bytes[3], '0');
  EXPECT_EQ(bytes[0], '3');
  EXPECT_EQ(DecodeScriptValues(bytes), values);
  // No bytes at all is a valid list with no items, which differs from a refusal.
  EXPECT_EQ(DecodeScriptValues({}), TScriptValues{});
}

TEST(ScriptValuesTest, BytesThatAreNotWholeIntegerItemsAreRefused) {
  std::vector<std::uint8_t> bytes = EncodeScriptValues({{FourCC('0', '0', '0', '2'), 40}});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 1);
  std::vector<std::uint8_t> longer = bytes;
  longer.push_back(0);
  std::vector<std::uint8_t> otherType = bytes;
  // Offset 4 is the first byte of the type field, so the length stays at 12 and only the type can
  // cause the refusal.
  otherType[4] = 'X';
  for (const Case& c : {Case{"one byte short", cut}, Case{"one byte over", longer}, Case{"not an integer", otherType}})
    EXPECT_FALSE(DecodeScriptValues(c.bytes)) << c.what;
}

TEST(ScriptValuesTest, ADescriptorBlockCountsItsItemsAndMayBeLongerThanThey) {
  const TScriptValues values = {{FourCC('0', '0', '0', '2'), 40}, {FourCC('0', '0', '0', '3'), 3}};
  std::vector<std::uint8_t> block = EncodeDescriptorBlock(values);
  ASSERT_EQ(block.size(), 28u);
  // The leading four bytes count the item bytes, not the items and not themselves: 2 * 12 = 24, in
  // a block of 28.
  EXPECT_EQ(block[0], 24u);
  EXPECT_EQ(DecodeDescriptorBlock(block), values);
  block.resize(32, 0xEE);  // rounded up by the system
  EXPECT_EQ(DecodeDescriptorBlock(block), values);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> block;
  };
  // After the resize the block is 32 bytes, so the second case claims 32 bytes with none
  // following. The third has its 5 bytes present, but 5 is no multiple of 12.
  const Case refused[] = {
      {"no count", {24, 0, 0}},
      {"a count past the end", {std::uint8_t(block.size()), 0, 0, 0}},
      {"a count of no whole item", {5, 0, 0, 0, 1, 2, 3, 4, 5}},
      {"a huge count", {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : refused) EXPECT_EQ(DecodeDescriptorBlock(c.block), std::nullopt) << c.what;
  EXPECT_EQ(DecodeDescriptorBlock(std::vector<std::uint8_t>{0, 0, 0, 0}), TScriptValues{});
}
