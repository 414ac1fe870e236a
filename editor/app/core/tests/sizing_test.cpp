/*
 * Checks the arithmetic behind the image windows and the texts shown with them. Zoom steps are
 * whole factors from 1 to 32 and their reciprocals down to 1/20. The sizing cases combine an image
 * size, a scale and the main window's size with the shared kMetrics, and expect the scale or
 * window that results. Most checks are tables of cases run through one parameterized test; the
 * walks over many zoom steps are written as loops.
 */
#include <gtest/gtest.h>

#include <string>

#include "AppTexts.h"
#include "WindowSizing.h"
#include "ZoomSteps.h"

namespace {
// Narrows character by character so that failures print readably; it suits only the ASCII texts
// used here.
std::string Str(const std::wstring& w) { return std::string(w.begin(), w.end()); }
}  // namespace

struct ZoomCase {
  float from;
  float in, out;
};
class Zoom : public ::testing::TestWithParam<ZoomCase> {};
TEST_P(Zoom, OneStep) {
  const ZoomCase c = GetParam();
  EXPECT_FLOAT_EQ(ZoomInStep(c.from), c.in);
  EXPECT_FLOAT_EQ(ZoomOutStep(c.from), c.out);
}
// At either end the step stays where it is: 32 in gives 32, 0.05 out gives 0.05. From 1/30, below
// the range, zooming out gives 0.05 as well, which is larger than the scale it started from.
INSTANTIATE_TEST_SUITE_P(All, Zoom,
                         ::testing::Values(ZoomCase{1.0f, 2.0f, 0.5f}, ZoomCase{2.0f, 3.0f, 1.0f},
                                           ZoomCase{31.0f, 32.0f, 30.0f}, ZoomCase{32.0f, 32.0f, 31.0f},
                                           ZoomCase{0.5f, 1.0f, 1.0f / 3}, ZoomCase{1.0f / 3, 0.5f, 0.25f},
                                           ZoomCase{1.0f / 19, 1.0f / 18, 0.05f}, ZoomCase{0.05f, 1.0f / 19, 0.05f},
                                           // opened below the lowest step
                                           ZoomCase{1.0f / 30, 1.0f / 29, 0.05f}));

TEST(Zoom, WalksUpToThirtyTwoAndDownToOneTwentiethWithoutDrift) {
  float s = 1.0f;
  for (int k = 2; k <= 32; ++k) {
    // Each result feeds the next step, and the comparisons are exact, so a rounding error that
    // built up over the walk would fail.
    s = ZoomInStep(s);
    EXPECT_EQ(s, float(k));
  }
  EXPECT_EQ(ZoomInStep(s), 32.0f);
  for (int k = 31; k >= 1; --k) s = ZoomOutStep(s);
  EXPECT_EQ(s, 1.0f);
  for (int k = 2; k <= 20; ++k) {
    s = ZoomOutStep(s);
    EXPECT_EQ(s, 1.0f / float(k)) << k;
    // The percentage is cut off, not rounded: at 1/6 the status shows 16, although 16.67 is nearer
    // to 17.
    EXPECT_EQ(Str(texts::StatusText(true, 10, 10, s)), "10 x 10 pixels - " + std::to_string(100 / k) + "% zoom");
  }
  EXPECT_EQ(ZoomOutStep(s), 0.05f);
  for (int k = 19; k >= 1; --k) s = ZoomInStep(s);
  EXPECT_EQ(s, 1.0f);
  EXPECT_EQ(ZoomInStep(s), 2.0f);
}

TEST(Zoom, FromOneThirdInGoesHalfThenOneThenTwo) {
  float s = ZoomInStep(1.0f / 3);
  EXPECT_EQ(s, 0.5f);
  s = ZoomInStep(s);
  EXPECT_EQ(s, 1.0f);
  EXPECT_EQ(ZoomInStep(s), 2.0f);
}

struct StatusCase {
  bool has;
  int w, h;
  float s;
  const char* text;
};
class Status : public ::testing::TestWithParam<StatusCase> {};
TEST_P(Status, Text) {
  const StatusCase c = GetParam();
  EXPECT_EQ(Str(texts::StatusText(c.has, c.w, c.h, c.s)), c.text);
}
// Without an image the sizes and the scale are ignored. 1/3 and 1/7 show as 33 and 14 percent.
INSTANTIATE_TEST_SUITE_P(All, Status,
                         ::testing::Values(StatusCase{false, 0, 0, 1, "No Image Loaded."},
                                           StatusCase{true, 640, 480, 1, "640 x 480 pixels - 100% zoom"},
                                           StatusCase{true, 3000, 1000, 1.0f / 3, "3000 x 1000 pixels - 33% zoom"},
                                           StatusCase{true, 1, 1, 32, "1 x 1 pixels - 3200% zoom"},
                                           StatusCase{true, 6000, 4000, 1.0f / 7, "6000 x 4000 pixels - 14% zoom"},
                                           StatusCase{true, 5, 6, 0.05f, "5 x 6 pixels - 5% zoom"}));

// frameW 30, frameH 50, chromeH 170.
constexpr FrameMetrics kMetrics{30, 50, 170};

struct OpenCase {
  const char* name;
  Size2 image, main;
  float scale;
  Size2 window;
};
class OpenSizing : public ::testing::TestWithParam<OpenCase> {};
// The window is the scaled image, rounded up to whole pixels, plus the frame of 30 x 50, with the
// height limited to the room. For 3000 x 1000 at 1/3 that is 1000 + 30 by 334 + 50. The last case
// has 1450 rows after scaling but room for 980, so its window is 980 + 50 = 1030 high.
TEST_P(OpenSizing, ScaleAndWindow) {
  const OpenCase& c = GetParam();
  const OpenPlacement p = PlaceOpenedImage(c.image, c.main, kMetrics);
  EXPECT_FLOAT_EQ(p.scale, c.scale);
  EXPECT_EQ(p.window, c.window);
}
// main 1030 x 1400: availW 1000, availH 1180.
INSTANTIATE_TEST_SUITE_P(All, OpenSizing,
                         ::testing::Values(OpenCase{"fits", {640, 480}, {1030, 1400}, 1.0f, {670, 530}},
                                           OpenCase{"just_fits", {999, 1179}, {1030, 1400}, 1.0f, {1029, 1229}},
                                           OpenCase{"too_wide", {3000, 1000}, {1030, 1400}, 1.0f / 3, {1030, 384}},
                                           OpenCase{"width_equal_to_room", {1000, 10}, {1030, 1400}, 1.0f, {1030, 60}},
                                           OpenCase{"too_tall", {500, 2400}, {1030, 1400}, 1.0f / 3, {197, 850}},
                                           // both too large, wider than tall: k from the width
                                           OpenCase{"both_wide", {4000, 3000}, {1030, 1400}, 0.25f, {1030, 800}},
                                           // both too large, taller: k from the height less the frame only, so
                                           // 1180 rows (above the room) -> the window stops at the frame
                                           OpenCase{"both_tall", {1200, 2360}, {1030, 1400}, 0.5f, {630, 1230}},
                                           // wider than tall but the height after scaling still exceeds the room
                                           OpenCase{
                                               "both_wide_still_tall", {3000, 2900}, {2030, 1200}, 0.5f, {1530, 1030}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FitCase {
  const char* name;
  Size2 image;
  float scale;
  Size2 main;
  Size2 window;
};
class Fit : public ::testing::TestWithParam<FitCase> {};
// Partial pixels round up: 100 at 1/3 becomes 34, so the window is 64 x 84. An image that reaches
// the room gets a window of just the room, without the frame added: 500 at 2 is 1000 wide and
// stays 1000, where PlaceOpenedImage gives 1030.
TEST_P(Fit, ClampsToTheMainWindow) {
  const FitCase& c = GetParam();
  EXPECT_EQ(FitWindowToImage(c.image, c.scale, c.main, kMetrics), c.window);
}
INSTANTIATE_TEST_SUITE_P(All, Fit,
                         ::testing::Values(FitCase{"fits", {100, 80}, 2.0f, {1030, 1400}, {230, 210}},
                                           FitCase{"rounds_up", {100, 100}, 1.0f / 3, {1030, 1400}, {64, 84}},
                                           FitCase{"too_wide", {600, 80}, 2.0f, {1030, 1400}, {1000, 210}},
                                           FitCase{"too_tall", {100, 700}, 2.0f, {1030, 1400}, {230, 1180}},
                                           FitCase{"width_at_limit", {500, 10}, 2.0f, {1030, 1400}, {1000, 70}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FitScaleCase {
  const char* name;
  Size2 image;
  float scale;
};
class FitZoom : public ::testing::TestWithParam<FitScaleCase> {};
// Room of 1000 x 1180 pixels (main 1030 x 1400).
TEST_P(FitZoom, LargestStepThatShowsTheWholeImage) {
  const FitScaleCase& c = GetParam();
  // The image must stay below the room, not merely equal it. 100 pixels would be exactly 1000 at
  // step 10, so the answer is 9; likewise 3000 at 1/3 is 1000, so 1/4 is taken.
  const float scale = FitScale(c.image, {1030, 1400}, kMetrics);
  EXPECT_FLOAT_EQ(scale, c.scale);
  // The window for that step shows it all, without scroll bars' worth of room lost.
  const Size2 window = FitWindowToImage(c.image, scale, {1030, 1400}, kMetrics);
  // Left out at the smallest step, where the image need not fit: 60000 pixels at 1/20 are still
  // 3000.
  if (c.scale > kMinZoom) EXPECT_LT(window.width, 1000 + kMetrics.frameW);
}
// These limits differ from those for opening: an image 1000 wide opens at 1 but is fitted at 0.5,
// and a small one is enlarged here, up to 32.
INSTANTIATE_TEST_SUITE_P(All, FitZoom,
                         ::testing::Values(FitScaleCase{"small_grows", {100, 80}, 9.0f},
                                           FitScaleCase{"tiny_stops_at_the_largest_step", {10, 10}, 32.0f},
                                           FitScaleCase{"just_fits", {999, 1179}, 1.0f},
                                           FitScaleCase{"width_equal_to_room", {1000, 10}, 0.5f},
                                           FitScaleCase{"too_wide", {3000, 1000}, 1.0f / 4},
                                           FitScaleCase{"too_tall", {500, 2400}, 1.0f / 3},
                                           FitScaleCase{"huge", {60000, 60000}, kMinZoom}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Texts, FixedTexts) {
  EXPECT_EQ(Str(texts::Title()), "quorvane Photo Editor");
  EXPECT_EQ(Str(texts::ReplaceQuestion(L"C:\\a\\b.png")), "C:\\a\\b.png already exists.\r\nDo you want to replace it?");
  // rfind with position 0 looks only at the start, so this checks that the text begins with these
  // words.
  EXPECT_EQ(Str(texts::AboutText()).rfind("quorvane Photo Editor, Version 1.05\r\n\r\n", 0), 0u);
  EXPECT_NE(Str(texts::AboutText()).find("\r\nAll Rights Reserved.\r\n\r\n"), std::string::npos);
  EXPECT_EQ(Str(texts::SupportPagesAddress()), "https://www.quorvane.com/support/");
  EXPECT_EQ(Str(texts::MorePluginsAddress()), "https://www.quorvane.com/design/?app=photoeditor&ver=1.05");
}

struct NameCase {
  const wchar_t* path;
  const char* name;
};
class FileName : public ::testing::TestWithParam<NameCase> {};
TEST_P(FileName, WithoutFolder) { EXPECT_EQ(Str(texts::FileNameOnly(GetParam().path)), GetParam().name); }
// A backslash, a slash and a drive's colon each end the folder part; a name without any of them is
// returned whole.
INSTANTIATE_TEST_SUITE_P(All, FileName,
                         ::testing::Values(NameCase{L"C:\\pics\\cat.png", "cat.png"},
                                           NameCase{L"Z:/tmp/x.jpg", "x.jpg"}, NameCase{L"D:dog.bmp", "dog.bmp"},
                                           NameCase{L"plain.tif", "plain.tif"}));

TEST(Fit, ExactThirdsAddNoPixel) {
  // 1.0f / 3 is slightly more than a third, so 300 times it comes out just over 100. Plain
  // rounding up could give 101 and a window of 131; the expected width is 100 + 30.
  EXPECT_EQ(FitWindowToImage({300, 2400}, 1.0f / 3, {2030, 2400}, kMetrics), (Size2{130, 850}));
}

struct InsideCase {
  const char* name;
  Point2 at;
  Size2 size;
  Point2 expected;
};
class Inside : public ::testing::TestWithParam<InsideCase> {};
TEST_P(Inside, KeepsTheWindowInTheWorkspace) {
  const InsideCase& c = GetParam();
  EXPECT_EQ(KeepInside(c.at, c.size, {800, 600}), c.expected);
}
// In a workspace of 800 x 600 a window 300 wide can start at 500 at the most. For one 900 wide
// that limit would be -100, so 0 takes precedence and the top left corner stays in view. Each
// direction is handled by itself, as too_wide_only shows.
INSTANTIATE_TEST_SUITE_P(All, Inside,
                         ::testing::Values(InsideCase{"inside_stays", {40, 30}, {300, 200}, {40, 30}},
                                           InsideCase{"touching_edges_stays", {500, 400}, {300, 200}, {500, 400}},
                                           InsideCase{"past_right", {600, 30}, {300, 200}, {500, 30}},
                                           InsideCase{"past_bottom", {40, 500}, {300, 200}, {40, 400}},
                                           InsideCase{"past_both", {700, 550}, {300, 200}, {500, 400}},
                                           InsideCase{"above_and_left", {-50, -20}, {300, 200}, {0, 0}},
                                           // larger than the workspace: the caption stays in
                                           InsideCase{"too_large", {120, 90}, {900, 700}, {0, 0}},
                                           InsideCase{"too_wide_only", {120, 90}, {900, 100}, {0, 90}}),
                         [](const auto& info) { return std::string(info.param.name); });
