// Access keys of the menus' items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccessKeys.h"

namespace {
// One menu: its captions in order, and the same captions with their keys marked. `name` becomes
// part of the test's name, so keep it to letters, digits and underscores.
struct KeysCase {
  const char* name;
  std::vector<std::wstring> items;
  std::vector<std::wstring> expected;
};
class Keys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(Keys, EveryItemGetsAFreeLetterAndKeepsItsOwn) {
  EXPECT_EQ(keys::WithAccessKeys(GetParam().items), GetParam().expected);
}

// In "inner_letter_when_words_are_taken" the third item's only word starts with A, which "&Ab"
// holds, so it falls back to b. In "none_left" the lower-case a counts as the taken A, and the
// item stays unmarked.
INSTANTIATE_TEST_SUITE_P(
    All, Keys,
    ::testing::Values(
        KeysCase{"kept", {L"&Open...\tCtrl+O", L"Save &As..."}, {L"&Open...\tCtrl+O", L"Save &As..."}},
        KeysCase{"first_letter", {L"Rivelstrand Free"}, {L"&Rivelstrand Free"}},
        KeysCase{"word_start_before_inner_letter",
                 {L"&About Photo Editor...", L"About Rivelstrand Free"},
                 {L"&About Photo Editor...", L"About &Rivelstrand Free"}},
        KeysCase{"inner_letter_when_words_are_taken", {L"&Ab", L"&Cd", L"Ab"}, {L"&Ab", L"&Cd", L"A&b"}},
        KeysCase{"taken_by_an_earlier_new_key", {L"Twin One", L"Twin Two"}, {L"&Twin One", L"T&win Two"}},
        KeysCase{"escaped_ampersand_is_no_letter", {L"&&x"}, {L"&&&x"}},
        KeysCase{"shortcut_column_unmarked", {L"&Fit\tCtrl+0", L"..\tCtrl+0"}, {L"&Fit\tCtrl+0", L"..\tCtrl+0"}},
        KeysCase{"none_left", {L"&A", L"a"}, {L"&A", L"a"}}, KeysCase{"separator", {L""}, {L""}}),
    [](const auto& info) { return std::string(info.param.name); });

// The key comes back in upper case, 0 for none. "&&" is a literal ampersand, and a mark after the
// tab, in the shortcut column, does not count.
TEST(AccessKeys, KeyOfAnItem) {
  EXPECT_EQ(keys::AccessKeyOf(L"R&otate..."), L'O');
  EXPECT_EQ(keys::AccessKeyOf(L"Salt && Pepper"), 0);
  EXPECT_EQ(keys::AccessKeyOf(L"Salt && &Pepper"), L'P');
  EXPECT_EQ(keys::AccessKeyOf(L"Zoom\t&X"), 0);
}

// Shown must undo both steps: drop the single '&' that marks a key and turn "&&" back into one
// ampersand.
TEST(AccessKeys, EscapedCaptionsShowAsTheyWere) {
  const std::wstring name = L"Salt & Pepper";
  EXPECT_EQ(keys::Escaped(name), L"Salt && Pepper");
  EXPECT_EQ(keys::Shown(keys::Escaped(name)), name);
  EXPECT_EQ(keys::Shown(keys::WithAccessKeys({keys::Escaped(name)})[0]), name);
  EXPECT_EQ(keys::Shown(L"&Last Filter\tCtrl+F"), L"Last Filter\tCtrl+F");
}
}  // namespace
