// The Filters menu's choice of modules and the progress window's label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTexts.h"
#include "FilterMenuChoice.h"

namespace {

// Exact comparison, as the system's case-sensitive comparison sees plain
// ASCII paths.
bool Same(std::string_view a, std::string_view b) { return a == b; }

// An empty folder list entry, as in NothingOfTheMaker, is a folder without modules; it must add
// nothing.
struct ChoiceCase {
  const char* name;
  std::vector<std::vector<TModuleEntry>> folders;  // catalogue entries per folder, in folder order
  bool showAll;
  std::vector<std::string> expected;
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, ListsTheRightModulesInFolderOrder) {
  const ChoiceCase& c = GetParam();
  std::vector<std::string> chosen;
  // The same list goes through every call, so ChooseModules has to append to it and compare with
  // what earlier folders left there. That is how a folder listed twice adds its modules once.
  for (const auto& folder : c.folders) ChooseModules(folder, c.showAll, Same, chosen);
  EXPECT_EQ(chosen, c.expected);
}

// The second field is the category. The twins are two entries of one module file and share its
// path; kOwnUpper differs from kOwn only in the case of its path, and kMixedCase from the accepted
// category only in its first letter.
const TModuleEntry kOwn{"C:\\p\\own.8bf", "quorvane"};
const TModuleEntry kOther{"C:\\p\\other.8bf", "Acme"};
const TModuleEntry kTwinA{"C:\\p\\twins.8bf", "quorvane"};
const TModuleEntry kTwinB{"C:\\p\\twins.8bf", "quorvane"};
const TModuleEntry kOwnUpper{"C:\\P\\OWN.8bf", "quorvane"};
const TModuleEntry kMixedCase{"C:\\p\\mixed.8bf", "Quorvane"};
const TModuleEntry kSecond{"D:\\i\\second.8bf", "quorvane"};

INSTANTIATE_TEST_SUITE_P(
    All, Choice,
    ::testing::Values(
        ChoiceCase{"OnlyTheMakersCategory", {{kOther, kOwn}}, false, {"C:\\p\\own.8bf"}},
        ChoiceCase{"CtrlListsEveryCategory", {{kOther, kOwn}}, true, {"C:\\p\\other.8bf", "C:\\p\\own.8bf"}},
        ChoiceCase{"CategoryIsCaseSensitive", {{kMixedCase}}, false, {}},
        ChoiceCase{"NothingOfTheMaker", {{kOther}, {}}, false, {}},
        ChoiceCase{"TwoFiltersOneModuleOnce", {{kTwinA, kTwinB}}, false, {"C:\\p\\twins.8bf"}},
        ChoiceCase{"DuplicateFolderListsOnceAtFirstPlace",
                   {{kSecond}, {kOwn}, {kSecond}, {kOwn}},
                   false,
                   {"D:\\i\\second.8bf", "C:\\p\\own.8bf"}},
        ChoiceCase{
            "DifferentlyCasedPathsCountTwice", {{kOwn}, {kOwnUpper}}, false, {"C:\\p\\own.8bf", "C:\\P\\OWN.8bf"}},
        ChoiceCase{
            "CtrlStillOncePerFile", {{kOther, kOwn}, {kOwn, kOther}}, true, {"C:\\p\\other.8bf", "C:\\p\\own.8bf"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Choice, AsksTheGivenComparisonAboutPaths) {
  // A comparison that ignores case joins the two spellings into one module.
  auto ignoringCase = [](std::string_view a, std::string_view b) {
    // The sizes must match first, as the loop indexes b with positions taken from a.
    if (a.size() != b.size()) return false;
    // The cast to unsigned char matters: std::tolower is undefined for a negative value other than
    // EOF, which a plain char above 127 may be.
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  };
  std::vector<std::string> chosen;
  const std::vector<TModuleEntry> folder{kOwn, kOwnUpper};
  ChooseModules(folder, false, ignoringCase, chosen);
  // The spelling met first stays in the list; the later one is dropped, not put in its place.
  EXPECT_EQ(chosen, std::vector<std::string>{"C:\\p\\own.8bf"});
}

struct LabelCase {
  std::wstring name;
  std::wstring label;
};
class Label : public ::testing::TestWithParam<LabelCase> {};
TEST_P(Label, EndsInOneEllipsis) { EXPECT_TRUE(texts::ProgressLabel(GetParam().name) == GetParam().label); }
// Exactly three dots at the end count as an ellipsis and are left alone. Two do not, so "Dots.."
// gains three more and ends in five. The check is on the name itself: an empty name still gets its
// dots, while "..." gets no others.
INSTANTIATE_TEST_SUITE_P(All, Label,
                         ::testing::Values(LabelCase{L"Rivelstrand Free...", L"Applying Filter Rivelstrand Free..."},
                                           LabelCase{L"Twin Swap", L"Applying Filter Twin Swap..."},
                                           LabelCase{L"Dots..", L"Applying Filter Dots....."},
                                           LabelCase{L"..", L"Applying Filter ....."},
                                           LabelCase{L"...", L"Applying Filter ..."},
                                           LabelCase{L"", L"Applying Filter ..."}));

}  // namespace
