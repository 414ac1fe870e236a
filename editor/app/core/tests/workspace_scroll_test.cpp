#include <gtest/gtest.h>

#include <string>

#include "WorkspaceScroll.h"

namespace {
constexpr Size2 kClient{800, 600};
constexpr Size2 kBar{17, 15};  // vertical bar's width, horizontal bar's height

struct BarsCase {
  const char* name;
  std::optional<Rect2> windows;
  WorkspaceScrollBars expected;
};
class Bars : public ::testing::TestWithParam<BarsCase> {};
TEST_P(Bars, ShownOnlyWhereAWindowReachesBeyond) {
  EXPECT_EQ(ScrollBarsFor(GetParam().windows, kClient, kBar), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    All, Bars,
    ::testing::Values(
        BarsCase{"no_window", std::nullopt, {}}, BarsCase{"inside", Rect2{10, 10, 700, 500}, {}},
        BarsCase{"filling_exactly", Rect2{0, 0, 800, 600}, {}},
        // past the right edge: the horizontal bar takes 15 rows, which still fit
        BarsCase{"past_right", Rect2{100, 20, 900, 400}, {{true, 0, 899, 800}, {}}},
        BarsCase{"past_bottom", Rect2{100, 20, 500, 700}, {{}, {true, 0, 699, 600}}},
        BarsCase{"above_and_left", Rect2{-50, -30, 300, 200}, {{true, -50, 782, 783}, {true, -30, 584, 585}}},
        // the horizontal bar's rows push the window's bottom beyond as well
        BarsCase{"past_right_touching_bottom", Rect2{100, 0, 900, 595}, {{true, 0, 899, 783}, {true, 0, 594, 585}}},
        // the vertical bar's columns push the right edge beyond as well
        BarsCase{"past_bottom_touching_right", Rect2{0, 100, 790, 700}, {{true, 0, 789, 783}, {true, 0, 699, 585}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TargetCase {
  const char* name;
  ScrollRequest request;
  int to;
  int expected;
};
// 300 pixels beyond the right, 50 beyond the left of an 800 pixel view.
constexpr ScrollAxis kAxis{true, -50, 1099, 800};
class Target : public ::testing::TestWithParam<TargetCase> {};
TEST_P(Target, StaysInRange) {
  EXPECT_EQ(ScrollTarget(kAxis, GetParam().request, GetParam().to, 16), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(All, Target,
                         ::testing::Values(TargetCase{"line_back", ScrollRequest::LineBack, 0, -16},
                                           TargetCase{"line_forward", ScrollRequest::LineForward, 0, 16},
                                           TargetCase{"page_back_stops_at_start", ScrollRequest::PageBack, 0, -50},
                                           TargetCase{"page_forward_stops_at_end", ScrollRequest::PageForward, 0, 300},
                                           TargetCase{"start", ScrollRequest::Start, 0, -50},
                                           TargetCase{"end_shows_the_right_edge", ScrollRequest::End, 0, 300},
                                           TargetCase{"dragged", ScrollRequest::To, 120, 120},
                                           TargetCase{"dragged_beyond", ScrollRequest::To, 5000, 300}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
