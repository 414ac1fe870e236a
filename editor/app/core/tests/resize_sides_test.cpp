/*
 * Checks the arithmetic behind a resize dialog: deriving one side from the other, the session
 * state that keeps width and height in step, and the filter and parser for typed numbers. The
 * Session suite starts one ResizeSides per case and replays the case's steps on it, so each
 * expected pair depends on the steps before it. A typed side is clamped to 1..32000 at once, while
 * the side derived from it may lie outside that range until Limit is called.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "ResizeSides.h"

namespace {
// The expected value is side * numerator / denominator, rounded to the nearest integer, with ties
// going to the even neighbour.
struct ScaleCase {
  int side, numerator, denominator, expected;
};
class Scale : public ::testing::TestWithParam<ScaleCase> {};
TEST_P(Scale, RoundsHalvesToEvenWithoutOverflow) {
  const ScaleCase c = GetParam();
  EXPECT_EQ(ScaleOtherSide(c.side, c.numerator, c.denominator), c.expected);
}
// Ties tell this rounding from half-up: 5 / 2 = 2.5 must give 2, while 7 / 2 = 3.5 gives 4. A
// result past the int range stops at INT_MAX, and a zero denominator returns the side unchanged,
// 17 here, instead of dividing.
INSTANTIATE_TEST_SUITE_P(Cases, Scale,
                         ::testing::Values(ScaleCase{320, 480, 640, 240}, ScaleCase{100, 640, 480, 133},  // 133.33
                                           ScaleCase{5, 1, 2, 2},                                         // 2.5 -> 2
                                           ScaleCase{7, 1, 2, 4},                                         // 3.5 -> 4
                                           ScaleCase{3, 3, 2, 4},                                         // 4.5 -> 4
                                           ScaleCase{1, 5, 2, 2},                                         // 2.5 -> 2
                                           ScaleCase{11, 1, 2, 6},                                        // 5.5 -> 6
                                           ScaleCase{1, 2, 3, 1}, ScaleCase{1, 1, 3, 0},                  // 0.33 -> 0
                                           // Products far beyond 32 bits: 32000 x (2^29 - 1) and back.
                                           ScaleCase{32000, 536870911, 1, INT_MAX}, ScaleCase{32000, 1, 536870911, 0},
                                           ScaleCase{32000, 32000, 1, 1024000000},
                                           ScaleCase{32000, 2000000000, 2000000000, 32000}, ScaleCase{17, 5, 0, 17}));

// One step of a session with the dialog: a mode switch or a typed side.
struct Step {
  // A Mode step reads mode and ignores value; Width and Height steps do the reverse, so the {}
  // they give for mode has no effect.
  enum Kind { Width, Height, Mode } kind;
  int value;
  Proportions mode = Proportions::Keep;
  int width, height;  // shown afterwards
};
struct SessionCase {
  const char* name;
  int width, height;
  std::vector<Step> steps;
};
class Session : public ::testing::TestWithParam<SessionCase> {};
TEST_P(Session, SidesFollowTheMode) {
  const SessionCase& c = GetParam();
  ResizeSides sides;
  sides.Start(c.width, c.height);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    switch (s.kind) {
      case Step::Width:
        sides.SetWidth(s.value);
        break;
      case Step::Height:
        sides.SetHeight(s.value);
        break;
      case Step::Mode:
        // The mode is stored first because ProportionsChanged works from the mode in force. Free
        // does not tie the sides together, so both stay as they are and the call is left out.
        sides.Mode = s.mode;
        if (s.mode != Proportions::Free) sides.ProportionsChanged();
        break;
    }
    EXPECT_EQ(sides.Width(), s.width) << c.name << " step " << i;
    EXPECT_EQ(sides.Height(), s.height) << c.name << " step " << i;
  }
}
using S = Step;
// Keep uses the ratio given to Start, not the sides on show: "square" goes down to 7 x 7, yet
// returning to Keep holds the height and gives 7 * 640 / 480 = 9.33, so 9. In "limit" the height
// 40000 becomes 32000 and the width follows as 42666.67, so 42667. "no pixels" has a zero
// denominator, which makes the other side equal to the typed one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Session,
    ::testing::Values(
        SessionCase{"keep", 640, 480, {{S::Width, 320, {}, 320, 240}, {S::Height, 100, {}, 133, 100}}},
        SessionCase{"zero", 640, 480, {{S::Width, 0, {}, 1, 1}, {S::Height, 0, {}, 1, 1}}},
        SessionCase{"limit", 640, 480, {{S::Width, 40000, {}, 32000, 24000}, {S::Height, 40000, {}, 42667, 32000}}},
        SessionCase{"negative", 640, 480, {{S::Height, -5, {}, 1, 1}}},
        SessionCase{"square",
                    640,
                    480,
                    {{S::Mode, 0, Proportions::Square, 480, 480},
                     {S::Width, 300, {}, 300, 300},
                     {S::Height, 7, {}, 7, 7},
                     {S::Mode, 0, Proportions::Keep, 9, 7}}},
        SessionCase{"free",
                    640,
                    480,
                    {{S::Mode, 0, Proportions::Free, 640, 480},
                     {S::Width, 100, {}, 100, 480},
                     {S::Height, 50, {}, 100, 50},
                     {S::Width, 40000, {}, 32000, 50}}},
        SessionCase{"tall", 3, 32000, {{S::Width, 32000, {}, 32000, 341333333}}},
        SessionCase{"no pixels", 0, 0, {{S::Width, 100, {}, 100, 100}, {S::Mode, 0, Proportions::Keep, 100, 100}}}),
    [](const auto& info) {
      // GoogleTest accepts letters, digits and underscores in these names, so the space in "no
      // pixels" has to be replaced.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(ResizeSides, SettingTheSameValueChangesNothing) {
  ResizeSides sides;
  sides.Start(640, 480);
  EXPECT_FALSE(sides.SetWidth(640));
  EXPECT_TRUE(sides.SetWidth(641));
  EXPECT_EQ(sides.Height(), 481);  // 480.75
}

// A width of 32000 on a 3 x 32000 image derives a height of 341333333, which Limit cuts to 32000.
// In the other direction 5 * 1 / 32000 rounds to 0 and Limit raises it to 1. The other side is
// left alone, so the ratio is not kept.
TEST(ResizeSides, LimitHoldsBothSidesInRange) {
  ResizeSides sides;
  sides.Start(3, 32000);
  sides.SetWidth(32000);
  sides.Limit();
  EXPECT_EQ(sides.Width(), 32000);
  EXPECT_EQ(sides.Height(), 32000);
  sides.Start(32000, 1);
  sides.SetWidth(5);
  EXPECT_EQ(sides.Height(), 0);
  sides.Limit();
  EXPECT_EQ(sides.Height(), 1);
}

// The range goes past ASCII so that digits of other scripts, such as the Arabic-Indic ones at
// 0x0660, are shown to be refused. The minus sign is refused too, although WholeNumber can read
// one.
TEST(SizeEdit, TakesDigitsAndBackspaceOnly) {
  for (wchar_t c = 0; c < 0x3000; ++c) EXPECT_EQ(IsSizeEditCharacter(c), (c >= L'0' && c <= L'9') || c == 8) << int(c);
}

// An empty optional means the text is not a whole number that fits in an int. A sign and leading
// zeros are accepted; a leading space, trailing letters or a lone sign are not, and one past
// INT_MAX is refused rather than clamped.
struct NumberCase {
  const wchar_t* text;
  std::optional<int> value;
};
class Number : public ::testing::TestWithParam<NumberCase> {};
TEST_P(Number, ReadsWholeNumbersOnly) { EXPECT_EQ(WholeNumber(GetParam().text), GetParam().value); }
INSTANTIATE_TEST_SUITE_P(Cases, Number,
                         ::testing::Values(NumberCase{L"0", 0}, NumberCase{L"320", 320}, NumberCase{L"007", 7},
                                           NumberCase{L"-12", -12}, NumberCase{L"+5", 5},
                                           NumberCase{L"2147483647", INT_MAX}, NumberCase{L"-2147483648", INT_MIN},
                                           NumberCase{L"2147483648", std::nullopt},
                                           NumberCase{L"99999999999999999999", std::nullopt},
                                           NumberCase{L"", std::nullopt}, NumberCase{L"-", std::nullopt},
                                           NumberCase{L"12a", std::nullopt}, NumberCase{L"abc", std::nullopt},
                                           NumberCase{L" 12", std::nullopt}, NumberCase{L"1.5", std::nullopt}));
}  // namespace
