// The catalogue's own list: ownership, positions and the sort order.
#include <gtest/gtest.h>

#include <vector>

#include "PSPIPL.h"
#include "catalogue_order.h"

namespace {

// Fills just the two fields the sort tests compare. The caller owns the entry until it is moved
// into a list.
std::unique_ptr<TPSPluginInfo> Entry(std::string category, std::string name) {
  auto entry = std::make_unique<TPSPluginInfo>();
  entry->Category = std::move(category);
  entry->Name = std::move(name);
  return entry;
}

// The label becomes part of the test's name, so it may hold only letters, digits and underscores.
// The expected strings are in the form category/name.
struct SortCase {
  const char* label;
  std::vector<std::pair<std::string, std::string>> entries;
  std::vector<std::string> expected;
};

class CatalogueSort : public testing::TestWithParam<SortCase> {};

TEST_P(CatalogueSort, OrdersByCategoryThenNameOrdinally) {
  TPSPluginList list;
  for (const auto& [category, name] : GetParam().entries) list.Add(Entry(category, name));
  list.Sort();
  EXPECT_EQ(Order(list), GetParam().expected);
}

// Each case with entries lists them out of order, so a Sort that did nothing would fail it. In
// CategoryBeforeName, comparing names first would wrongly put b/a ahead of a/b.
const SortCase kSortCases[] = {
    {"CapitalsBeforeSmallLetters", {{"b", "x"}, {"B", "x"}, {"a", "x"}}, {"B/x", "a/x", "b/x"}},
    {"PrefixFirst", {{"ab", "x"}, {"a", "x"}, {"", "x"}}, {"/x", "a/x", "ab/x"}},
    {"NameWithinCategory",
     {{"Fx", "wave"}, {"Fx", "Wave"}, {"Blur", "z"}, {"Fx", "Ripple"}},
     {"Blur/z", "Fx/Ripple", "Fx/Wave", "Fx/wave"}},
    {"CategoryBeforeName", {{"b", "a"}, {"a", "b"}}, {"a/b", "b/a"}},
    // Bytes compare unsigned: a character above 127 sorts after every ASCII one.
    {"HighBytesLast", {{"\xE9t\xE9", "x"}, {"z", "x"}}, {"z/x", "\xE9t\xE9/x"}},
    {"Empty", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Orders, CatalogueSort, testing::ValuesIn(kSortCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The pointers are taken from Add before sorting and compared afterwards: Sort may reorder the
// list's slots but must not move the entries themselves, or callers' pointers would dangle.
TEST(CatalogueList, EntriesKeepTheirAddressAcrossSorting) {
  TPSPluginList list;
  TPSPluginInfo* b = list.Add(Entry("b", "x"));
  TPSPluginInfo* a = list.Add(Entry("a", "x"));
  list.Sort();
  EXPECT_EQ(list.Items(0), a);
  EXPECT_EQ(list.Items(1), b);
  EXPECT_EQ(list.Last(), b);
}

// Last answers an empty list with null, unlike Items, which throws for a position outside the
// list.
TEST(CatalogueList, StartsEmptyAndClearEmpties) {
  TPSPluginList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Last(), nullptr);
  list.Add(Entry("a", "x"));
  list.Add(Entry("b", "y"));
  EXPECT_EQ(list.Count(), 2);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Last(), nullptr);
}

// With one entry, 1 is the first position past the end, and -1 catches a check that looks at the
// upper bound alone.
TEST(CatalogueList, PositionsOutsideTheListThrow) {
  TPSPluginList list;
  list.Add(Entry("a", "x"));
  EXPECT_THROW(list.Items(1), std::out_of_range);
  EXPECT_THROW(list.Items(-1), std::out_of_range);
}

TEST(CatalogueList, NewEntriesStartZeroed) {
  // Declared without an initialiser, so the zeros have to come from the type itself.
  const TPSPluginInfo entry;
  EXPECT_EQ(entry.FoundProperties, 0);
  EXPECT_EQ(entry.Kind, 0);
  EXPECT_EQ(entry.RequiredVersion, 0);
  EXPECT_EQ(entry.SupportedModes, 0u);
  // The four values combined by OR are zero only if each of them is.
  for (const TFilterCaseRecord& record : entry.FilterCaseInfo)
    EXPECT_EQ(record.InputHandling | record.OutputHandling | record.Flags1 | record.Flags2, 0);
  EXPECT_FALSE(entry.Has(ppKind));
}

}  // namespace
