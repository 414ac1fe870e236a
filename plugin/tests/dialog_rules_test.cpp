// The parameter dialog's arithmetic that needs no window: control defaults,
// clamping, inverted ranges, thumbs, the value box both ways, visibility
// through owners, anchoring, placement, unit conversions, the gradient and
// the metafile and preview-zoom checks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ParameterBlock.h"
#include "ControlRules.h"
#include "KindTraits.h"
#include "LayoutRules.h"
#include "MetafileRules.h"
#include "PreviewDepth.h"
#include "ProxyRules.h"
#include "Visibility.h"
#include "ZoomSteps.h"

namespace {

// One row of the table below: a slot and the place it must get when no position was set for it.
struct PositionCase {
  int slot;
  std::int32_t x, y;
};

TEST(ControlDefaults, PositionsBySlot) {
  // The rows fit a grid that steps left by 5 per ten slots and down by 10 per unit: slot 37 gives
  // 350 - 3 * 5 = 335 and 5 + 7 * 10 = 75. Hundreds drop out, so slot 120 lands at 350 - 2 * 5 =
  // 340. Slots 251, 254 and 255 have places of their own outside this grid.
  const PositionCase cases[] = {{37, 335, 75}, {0, 350, 5},     {99, 305, 95},  {120, 340, 5},
                                {251, 5, 5},   {254, 446, 160}, {255, 408, 160}};
  for (const PositionCase& c : cases) {
    const ControlPoint p = DefaultControlPosition(c.slot);
    EXPECT_EQ(p.x, c.x) << c.slot;
    EXPECT_EQ(p.y, c.y) << c.slot;
  }
}

struct SizeCase {
  std::int32_t kind;
  bool vertical;
  int slot;
  std::int32_t width, height;
};

TEST(ControlDefaults, SizesByKindDirectionAndPictureSlot) {
  // Direction swaps the sides of a slider (90 x 8 becomes 8 x 90) but leaves a list bar at 90 x
  // 10. Slot 252 makes a bitmap 43 high instead of 32 and changes nothing for a text, so slot and
  // kind must be judged together. The unknown kind 99 falls back to 90 x 8.
  const SizeCase cases[] = {
      {CTL_SLIDER, false, 37, 90, 8},
      {CTL_SLIDER, true, 37, 8, 90},
      {CTL_TRACKBAR_SLIDER, true, 3, 10, 90},
      {CTL_PUSHBUTTON, false, 3, 34, 14},
      {CTL_GROUPBOX, false, 3, 100, 32},
      {CTL_COMBOBOX, false, 3, 90, 32},
      {CTL_TAB, false, 3, 120, 60},
      {CTL_LISTBAR, true, 3, 90, 10},
      {CTL_BITMAP, false, 3, 32, 32},
      {CTL_BITMAP, false, 252, 32, 43},
      {CTL_TEXT, false, 252, 90, 8},
      {25, false, 3, 228, 154},
      {CTL_STANDARD_TRACKBAR, false, 3, 90, 8},
      {99, false, 3, 90, 8},
  };
  for (const SizeCase& c : cases) {
    const ControlSize s = DefaultControlSize(c.kind, c.vertical, c.slot);
    EXPECT_EQ(s.width, c.width) << c.kind << " slot " << c.slot;
    EXPECT_EQ(s.height, c.height) << c.kind << " slot " << c.slot;
  }
}

TEST(ControlDefaults, ActionsByKindAndSlot) {
  for (std::int32_t kind : {CTL_RADIOBUTTON, CTL_GROUPBOX, CTL_LISTBOX, CTL_COMBOBOX, CTL_EDIT, CTL_TAB})
    EXPECT_EQ(DefaultControlAction(kind, 3), ACTION_NONE) << kind;
  // A range-for over a braced list needs one element type, so the named kinds are cast to stand
  // beside the bare number 4.
  for (std::int32_t kind :
       {std::int32_t(CTL_SLIDER), std::int32_t(CTL_PUSHBUTTON), std::int32_t(CTL_LISTBAR), std::int32_t(CTL_BITMAP), 4})
    EXPECT_EQ(DefaultControlAction(kind, 3), ACTION_UPDATE_PREVIEW) << kind;
  // For a push button the slot overrides the kind's default: slot 3 above updates the preview,
  // while 254 and 255 cancel and confirm.
  EXPECT_EQ(DefaultControlAction(CTL_PUSHBUTTON, 254), ACTION_CANCEL);
  EXPECT_EQ(DefaultControlAction(CTL_PUSHBUTTON, 255), ACTION_OK);
  for (std::int32_t kind : {4, 5, 14, 23, 24, 25, 26, 29}) EXPECT_FALSE(KindHasWindow(kind)) << kind;
}

// Every kind number a parameter block may hold, and some it may not.
constexpr std::int32_t kAllKinds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,       15,
                                      16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 33333333, -1};

// One trait and the kinds that must have it. The test is a plain function pointer, so the lambdas
// in the table may capture nothing.
struct KindSetCase {
  const char* what;
  bool (*has)(const KindTraits&);
  std::vector<std::int32_t> kinds;
};

TEST(KindTraits, EachTraitBelongsToItsKinds) {
  // Each list must follow the order of kAllKinds, because the vectors are compared element by
  // element; 33333333 therefore comes last. Kinds 0 and -1 stand in no row, so a number that is no
  // real kind must come back with every one of these traits off.
  const KindSetCase cases[] = {
      {"window", [](const KindTraits& t) { return t.hasWindow; }, {1,  2,  3,  6,  7,  8,  9,  10, 11, 12, 13,
                                                                   15, 16, 17, 18, 19, 20, 21, 22, 27, 28, 33333333}},
      {"scroll-bar messages", [](const KindTraits& t) { return t.bar == BarMessages::ScrollBar; }, {1, 2}},
      {"trackbar messages", [](const KindTraits& t) { return t.bar == BarMessages::Trackbar; }, {3, 13, 33333333}},
      {"clamped value", [](const KindTraits& t) { return t.clampedValue; }, {1, 2, 13}},
      {"value box", [](const KindTraits& t) { return t.hasValueBox; }, {1, 13}},
      {"trackbar settings", [](const KindTraits& t) { return t.trackbarSettings; }, {3, 13}},
      {"wheel", [](const KindTraits& t) { return t.turnsWithWheel; }, {1, 2, 3, 13}},
      {"list", [](const KindTraits& t) { return t.isList; }, {11, 12, 28}},
      {"picture", [](const KindTraits& t) { return t.isPicture; }, {17, 18, 19, 20, 21, 22, 24}},
      {"clicks", [](const KindTraits& t) { return t.clickable; }, {6, 7, 8, 9, 10, 16, 17, 18, 19, 20, 21, 22}},
      {"pages", [](const KindTraits& t) { return t.ownsPages; }, {27, 28}},
      {"named picture", [](const KindTraits& t) { return t.picture != KindPicture::None; }, {6, 19, 20, 21, 22}},
  };
  // Scanning all kinds, not just the listed ones, makes a trait fail both when a kind lost it and
  // when a kind gained it. A new kind has to be entered in kAllKinds before any row can notice it.
  for (const KindSetCase& c : cases) {
    std::vector<std::int32_t> found;
    for (std::int32_t kind : kAllKinds)
      if (c.has(TraitsOf(kind))) found.push_back(kind);
    EXPECT_EQ(found, c.kinds) << c.what;
  }
}

TEST(KindTraits, OnlyBarsStandUpright) {
  // These are implications between traits, checked per kind, so they hold for a kind added later
  // without another table row. They run one way: a bar needs a window, but a window need not be a
  // bar.
  for (std::int32_t kind : kAllKinds) {
    const KindTraits& t = TraitsOf(kind);
    if (t.verticalStyle) EXPECT_NE(t.bar, BarMessages::None) << kind;
    if (t.hasValueBox) EXPECT_TRUE(t.clampedValue && t.verticalStyle) << kind;
    if (t.bar != BarMessages::None || t.isList || t.clickable) EXPECT_TRUE(t.hasWindow) << kind;
  }
  // Scroll bars and trackbars are different window classes with their own style bits, so the
  // upright style has to come from the kind and cannot be shared.
  EXPECT_EQ(TraitsOf(CTL_SLIDER).verticalStyle, kScrollBarVerticalStyle);
  EXPECT_EQ(TraitsOf(CTL_TRACKBAR_SLIDER).verticalStyle, kTrackbarVerticalStyle);
}

// A range as stored (min may exceed max), a thumb size and a raw value, with the value after
// clamping and the bar position that follows from it.
struct BarCase {
  const char* name;
  std::int32_t min, max, thumb, value;
  std::int32_t clamped, position;
};

TEST(SliderValues, ClampInvertAndThumbScaling) {
  // An inverted range is mirrored: 100 + 0 - 30 = 70. A thumb shortens the track, so 50 of 0..100
  // with thumb 10 sits at 44. With both, the scaling comes first and the mirror second: 50 becomes
  // 44, then 100 - 44 = 56; the other order would give 44.
  const BarCase cases[] = {
      {"inverted range", 100, 0, 0, 30, 30, 70},
      {"proportional thumb", 0, 100, 10, 50, 50, 44},
      {"plain", 0, 255, 0, 77, 77, 77},
      {"below the range", 10, 20, 0, 3, 10, 10},
      {"inverted, above", 100, 0, 0, 130, 100, 0},
      {"inverted with thumb", 100, 0, 10, 50, 50, 56},
  };
  for (const BarCase& c : cases) {
    // The position is computed from the clamped value, not the raw one: 130 in the range 100..0
    // becomes 100 first and then position 0.
    const std::int32_t v = ClampToRange(c.value, c.min, c.max);
    EXPECT_EQ(v, c.clamped) << c.name;
    EXPECT_EQ(BarPositionForValue(v, c.min, c.max, c.thumb), c.position) << c.name;
  }
  // A dragged thumb back to values: the mirror, then the thumb's scale undone.
  EXPECT_EQ(ValueForBarPosition(70, 100, 0, 0, true), 30);
  // The way back is not exact, since whole numbers lose the fraction: value 50 went to position 44
  // above and returns as 49. With the last argument false, as in the next check, the thumb's scale
  // is left in and 44 stays 44.
  EXPECT_EQ(ValueForBarPosition(44, 0, 100, 10, true), 49);
  EXPECT_EQ(ValueForBarPosition(44, 0, 100, 10, false), 44);
  EXPECT_EQ(ScaledBackThumbValue(5, 0, 3, 5), 5);  // no usable track: unscaled
}

TEST(SliderValues, StepsFollowTheRangesDirection) {
  // The step's own sign is ignored: its size is kept and the range gives the direction, so -10 in
  // 0..100 becomes 10 and 1 in 100..0 becomes -1.
  EXPECT_EQ(StepForRange(1, 100, 0), -1);
  EXPECT_EQ(StepForRange(10, 100, 0), -10);
  EXPECT_EQ(StepForRange(-10, 0, 100), 10);
  EXPECT_EQ(StepForRange(-1, 100, 0), -1);
  // The size of INT_MIN does not fit in an int, so it is capped at INT_MAX; a plain negation would
  // overflow.
  EXPECT_EQ(StepForRange(INT_MIN, 0, 1), INT_MAX);
}

struct RangeCase {
  std::int32_t kind, min, max, wantMin, wantMax;
};

TEST(SliderValues, KindRangesAndThumbLimit) {
  // The limits narrow a range and do not replace it: a push button's -5..9 is cut to 0..1, while a
  // radio button's 0..1 stays. A combo box may go down to -1. A slider's range passes unchanged,
  // even where it is wider than the combo box's.
  const RangeCase cases[] = {{CTL_PUSHBUTTON, -5, 9, 0, 1},
                             {CTL_CHECKBOX, -1, 3, 0, 2},
                             {CTL_RADIOBUTTON, 0, 1, 0, 1},
                             {CTL_COMBOBOX, -9, 70000, -1, 65535},
                             {CTL_SLIDER, -9, 70000, -9, 70000}};
  for (const RangeCase& c : cases) {
    // ClampRangeForKind changes both ends in place, so it works on copies and the table row stays
    // as written.
    std::int32_t lo = c.min, hi = c.max;
    ClampRangeForKind(c.kind, lo, hi);
    EXPECT_EQ(lo, c.wantMin) << c.kind;
    EXPECT_EQ(hi, c.wantMax) << c.kind;
  }
  // The largest thumb is the length of the range less 2, here 100 - 2 = 98, so the track keeps
  // some room to move. The length is taken without regard to direction, which the inverted ranges
  // below confirm.
  EXPECT_EQ(ClampThumbSize(500, 0, 100), 98);
  EXPECT_EQ(ClampThumbSize(10, 0, 100), 10);
  EXPECT_EQ(ClampThumbSize(10, 100, 0), 10);
  EXPECT_EQ(ClampThumbSize(500, 100, 0), 98);
}

struct TextCase {
  std::int32_t value, divisor;
  const char* text;
};

TEST(ValueBox, TextWithDivisors) {
  // The divisor sets the number of decimals: 10 gives one, 100 two, 1000 three. A divisor that is
  // no power of ten rounds that count up, so 101 gives three and 7 / 101 = 0.0693 shows as 0.069.
  const TextCase cases[] = {{1234, 100, "12.34"}, {1234, 1000, "1.234"}, {1234, 1, "1234"},
                            {1234, 10, "123.4"},  {-5, 10, "-0.5"},      {7, 101, "0.069"}};
  for (const TextCase& c : cases) {
    char text[64];
    FormatValueBoxText(c.value, c.divisor, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.value << "/" << c.divisor;
  }
}

struct TypedCase {
  const char* text;
  std::int32_t divisor;
  std::int32_t value;
};

TEST(ValueBox, TypingRules) {
  // With divisor 1 the text must be a whole number, so 4.2 and abc are unreadable. With a larger
  // divisor the leading number counts: 7x gives 7 * 10 = 70, and abc gives 0, though an empty box
  // is still unreadable. Halves round away from zero, so -0.05 * 10 = -0.5 becomes -1. Values too
  // large for 32 bits stop at INT_MAX or INT_MIN.
  const TypedCase cases[] = {
      {"12.5", 10, 125},
      {"-0.05", 10, -1},
      {"0.05", 10, 1},
      {"abc", 1, kUnreadableValue},
      {"", 10, kUnreadableValue},
      {"  ", 1, kUnreadableValue},
      {"abc", 10, 0},
      {"7x", 10, 70},
      {"42", 1, 42},
      {" -3", 1, -3},
      {"4.2", 1, kUnreadableValue},
      {"1e99", 100, INT_MAX},
      {"-1e99", 100, INT_MIN},
      {"99999999999", 1, INT_MAX},
  };
  for (const TypedCase& c : cases) EXPECT_EQ(ParseValueBoxText(c.text, c.divisor), c.value) << c.text;
  // An unreadable box becomes the range's lower end through the clamp.
  EXPECT_EQ(ClampToRange(ParseValueBoxText("abc", 1), 5, 100), 5);
  // The lower end is found by size, not by place: with 100 stored first and 5 second the result is
  // still 5.
  EXPECT_EQ(ClampToRange(ParseValueBoxText("abc", 1), 100, 5), 5);
  // Over-long texts are read as far as the box's first 31 characters.
  EXPECT_EQ(ParseValueBoxText("1234567890123456789012345678901234", 1), INT_MAX);
}

// A key about to be typed into a text. The selection from selStart to selEnd is what the key would
// replace; equal ends mean a bare caret.
struct KeyCase {
  const char* text;
  std::size_t selStart, selEnd;
  char key;
  std::int32_t rangeMin, rangeMax, divisor;
  bool taken;
};

TEST(ValueBox, TakesOnlyWhatTheRangeAllows) {
  // A key is judged against the text left once the selection is gone, so a second minus or point
  // is fine when it replaces the first. The range decides whether a minus may be typed, not how
  // large the number gets: a 0 typed after 15 makes 150, beyond 100, and is still taken.
  const KeyCase cases[] = {
      {"15", 2, 2, '0', 0, 100, 1, true},   {"1", 1, 1, 'x', 0, 100, 1, false},
      {"", 0, 0, '-', 0, 100, 1, false},     // no negative values in the range
      {"", 0, 0, '-', -50, 50, 1, true},     // a leading minus
      {"", 0, 0, '-', 50, -50, 1, true},     // an inverted range reaches below 0 too
      {"3", 1, 1, '-', -50, 50, 1, false},   // only at the front
      {"-3", 0, 0, '-', -50, 50, 1, false},  // only once
      {"-3", 0, 2, '-', -50, 50, 1, true},   // replacing the whole text
      {"-3", 0, 0, '4', -50, 50, 1, false},  // nothing before the minus
      {"1", 1, 1, '.', 0, 100, 1, false},    // whole numbers only
      {"1", 1, 1, '.', 0, 100, 10, true},   {"1.5", 3, 3, '.', 0, 100, 10, false},  // one point
      {"1.5", 1, 2, '.', 0, 100, 10, true},                                         // replacing the point
      {"12", 0, 2, ' ', 0, 100, 1, false},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(ValueBoxTakes(c.text, c.selStart, c.selEnd, c.key, c.rangeMin, c.rangeMax, c.divisor), c.taken)
        << "'" << c.key << "' into \"" << c.text << "\" at " << c.selStart << ".." << c.selEnd;
}

// Gives each caller a block of its own, with the defaults set. The wipe has to come before
// InitParameterBlock, or it would erase those defaults, and it demands a block of plain data,
// since memset would destroy any member that manages itself.
std::unique_ptr<ParameterBlock> FreshBlock() {
  auto block = std::make_unique<ParameterBlock>();
  std::memset(block.get(), 0, sizeof *block);
  InitParameterBlock(*block, 0x00C0C0C0);
  return block;
}

// An owner in slot 10 and a child in slot 11 that sits on the given page of it, with the
// visibility the child must end up with.
struct VisibilityCase {
  const char* name;
  std::int32_t ownerKind, ownerValue, ownerVisibility, page, ownVisibility;
  bool ownerInUse;
  std::int32_t expected;
};

TEST(Visibility, ThroughTabAndListBarOwners) {
  // The child shows only while its page equals the owner's value, and then with the lower of the
  // two visibilities: owner 1 and child 3 give 1. An owner that is not in use, or is neither a tab
  // nor a list bar, hides the child even when the page matches.
  const VisibilityCase cases[] = {
      {"tab on another page", CTL_TAB, 0, 3, 2, 3, true, 0},
      {"tab on its page", CTL_TAB, 2, 3, 2, 3, true, 3},
      {"own visibility kept", CTL_TAB, 2, 3, 2, 1, true, 1},
      {"disabled owner", CTL_TAB, 2, 1, 2, 3, true, 1},
      {"list bar owner", CTL_LISTBAR, 1, 3, 1, 3, true, 3},
      {"owner of another kind", CTL_LISTBOX, 1, 3, 1, 3, true, 0},
      {"owner not in use", CTL_TAB, 2, 3, 2, 3, false, 0},
  };
  for (const VisibilityCase& c : cases) {
    // A new block per row keeps one row's owner settings from leaking into the next.
    auto block = FreshBlock();
    ControlRecord& owner = block->controls[10];
    owner.kind = c.ownerKind;
    owner.inUse = c.ownerInUse;
    owner.value = c.ownerValue;
    owner.visibility = std::uint8_t(c.ownerVisibility);
    ControlRecord& child = block->controls[11];
    child.inUse = 1;
    child.tabOwner = 10;
    child.tabPage = c.page;
    child.visibility = std::uint8_t(c.ownVisibility);
    EXPECT_EQ(EffectiveVisibility(block->controls, 11), c.expected) << c.name;
  }
}

TEST(Visibility, NestedOwnersAndCycles) {
  auto block = FreshBlock();
  ControlRecord* c = block->controls;
  // Copying one untouched record gives the three slots identical starting values, so the owner
  // links set below are the only ones among them.
  c[1] = c[2] = c[3] = c[0];
  for (int n : {1, 2}) {
    c[n].kind = CTL_TAB;
    c[n].inUse = 1;
    c[n].value = 0;
  }
  c[2].tabOwner = 1;
  c[2].tabPage = 0;
  c[3].inUse = 1;
  c[3].tabOwner = 2;
  c[3].tabPage = 0;
  EXPECT_EQ(EffectiveVisibility(block->controls, 3), 3);
  // Control 3 is still on the current page of tab 2, but tab 2 itself is now hidden, so the check
  // must climb through every owner and not stop at the nearest.
  c[1].value = 1;  // the outer tab turns to another page
  EXPECT_EQ(EffectiveVisibility(block->controls, 3), 0);
  c[1].tabOwner = 2;  // a cycle of owners ends instead of recursing forever
  c[1].tabPage = 0;
  // Turning the outer tab back makes every page in the ring match its owner again. The 0 expected
  // next can then come from the cycle alone; with the value left at 1 a page mismatch would give
  // the same answer and prove nothing.
  c[1].value = 0;
  EXPECT_EQ(EffectiveVisibility(block->controls, 3), 0);
}

TEST(RecordTexts, ListBarLabelKeepsThirtyTwoCharactersAndTheTooltip) {
  auto block = FreshBlock();
  ControlRecord& c = block->controls[20];
  // The tooltip is written before the over-long label so that a label copy running on into it
  // would show in the comparison below.
  CopyBoundedText(c.tooltip, "Choose a page");
  const std::string label(40, 'L');
  CopyBoundedText(c.listBarLabel, label.c_str());
  EXPECT_EQ(std::string(c.listBarLabel), std::string(32, 'L'));
  EXPECT_STREQ(c.tooltip, "Choose a page");
  const std::string tip(200, 't');
  CopyBoundedText(c.tooltip, tip.c_str());
  EXPECT_EQ(std::strlen(c.tooltip), 127u);
  // A null text clears the field; it does not leave the previous tooltip standing.
  CopyBoundedText(c.tooltip, nullptr);
  EXPECT_STREQ(c.tooltip, "");
}

// A control's rectangle in a dialog of w0 x h0, the distances measured there, and the rectangle it
// must have once the dialog is w1 x h1.
struct AnchorCase {
  const char* name;
  std::int32_t bits;
  UnitRect start;
  std::int32_t w0, h0, w1, h1;
  AnchorDistance distance;
  UnitRect expected;
  bool preview;
};

TEST(Anchoring, DistancesAndNewPlaces) {
  // Bit 2 holds the right edge: 414 - (300 + 90) = 24 is kept, so x becomes 500 - 24 - 90 = 386.
  // Bit 8 does the same at the bottom. The preview with all four low bits grows instead of moving:
  // 500 - 180 - 5 = 315 wide. For 0x30 the distance runs from the dialog's middle: 200 - 207 = -7,
  // then 300 - 7 = 293. A preview squeezed below zero stops at 10 x 10.
  const AnchorCase cases[] = {
      {"right edge", 2, {300, 10, 90, 8}, 414, 210, 500, 210, {24, 192}, {386, 10, 90, 8}, false},
      {"preview stretched", 15, {5, 5, 229, 196}, 414, 210, 500, 300, {180, 9}, {5, 5, 315, 286}, true},
      {"left and bottom", 9, {5, 190, 50, 12}, 414, 210, 414, 260, {359, 8}, {5, 240, 50, 12}, false},
      {"centred", 0x30, {200, 100, 20, 10}, 414, 210, 600, 400, {-7, -5}, {293, 195, 20, 10}, false},
      {"preview shrinks to the floor", 15, {5, 5, 229, 196}, 414, 210, 100, 12, {180, 9}, {5, 5, 10, 10}, true},
  };
  for (const AnchorCase& c : cases) {
    // The distances come from the starting size and are handed on to AnchoredRect, which needs
    // them unchanged whatever the new size is. Measuring them again after a resize would lose the
    // original gap.
    const AnchorDistance d = AnchorDistances(c.bits, c.start, c.w0, c.h0);
    EXPECT_EQ(d.x, c.distance.x) << c.name;
    EXPECT_EQ(d.y, c.distance.y) << c.name;
    const UnitRect r = AnchoredRect(c.bits, c.start, d, c.w1, c.h1, c.preview);
    EXPECT_EQ(r.x, c.expected.x) << c.name;
    EXPECT_EQ(r.y, c.expected.y) << c.name;
    EXPECT_EQ(r.width, c.expected.width) << c.name;
    EXPECT_EQ(r.height, c.expected.height) << c.name;
  }
}

TEST(Placement, SliderPartsAroundTheBar) {
  // A level bar has its box 5 units to the right, centred on its height: 284 + 90 + 5 = 379 and 57
  // + (8 - 10) / 2 = 56. An upright bar has it 2 units below, centred on its width: 100 + (10 -
  // 24) / 2 = 93 and 20 + 90 + 2 = 112.
  const UnitRect box = ValueBoxRect({284, 57, 90, 8}, 24, 10, false);
  EXPECT_EQ(box.x, 379);
  EXPECT_EQ(box.y, 56);
  const UnitRect below = ValueBoxRect({100, 20, 10, 90}, 24, 10, true);
  EXPECT_EQ(below.x, 93);
  EXPECT_EQ(below.y, 112);
  const PixelPoint left = LabelUnitOrigin({284, 57, 90, 8}, false);
  EXPECT_EQ(left.x, 279);
  EXPECT_EQ(left.y, 57);
  // right-aligned to the bar's left, centred on its height
  const PixelPoint label = LabelPixelOrigin({420, 93}, 135, 13, 50, 13, false);
  EXPECT_EQ(label.x, 370);
  EXPECT_EQ(label.y, 93);
  // centred above a vertical bar
  const PixelPoint above = LabelPixelOrigin({150, 16}, 15, 146, 41, 13, true);
  EXPECT_EQ(above.x, 137);
  EXPECT_EQ(above.y, 16);
}

TEST(Placement, DialogUnitsFromPixels) {
  EXPECT_EQ(PixelsToDialogX(60, 312), 40);  // average width 12: base 6
  EXPECT_EQ(PixelsToDialogX(0, 312), 0);
  // A font measure of zero gives 0 instead of a division by zero, here and for the height below.
  EXPECT_EQ(PixelsToDialogX(60, 0), 0);
  EXPECT_EQ(PixelsToDialogY(26, 13), 16);
  EXPECT_EQ(PixelsToDialogY(26, 0), 0);
}

// The system maps units to pixels rounding half away from zero; measuring
// the pixels must give back the units, or a place stored, shown and
// measured again creeps.
TEST(Placement, MeasuredPixelsGiveBackTheirUnits) {
  // Stands in for the system's mapping: llround rounds halves away from zero, for negative units
  // too.
  auto mapped = [](int units, int base, int per) { return int(std::llround(double(units) * base / per)); };
  // Every base here is above 4, and every height below is above 8, so no two units share a pixel
  // and the way back is unique. It still has to round: at base 5 one unit is 1.25, shown as 1
  // pixel, and 1 * 4 / 5 = 0.8 would be cut to 0.
  for (int base : {5, 6, 7, 8, 9, 11}) {
    const int alphabet = 52 * base;  // an average width of base
    for (int units = -40; units <= 500; ++units)
      ASSERT_EQ(PixelsToDialogX(mapped(units, base, 4), alphabet), units) << "base " << base;
  }
  for (int height : {13, 15, 16, 19, 20}) {
    for (int units = -40; units <= 500; ++units)
      ASSERT_EQ(PixelsToDialogY(mapped(units, height, 8), height), units) << "height " << height;
  }
}

TEST(Placement, CentringKeepsTheWindowOnTheWorkArea) {
  // The width is centred, (1024 - 640) / 2 = 192, but only a third of the spare height goes above
  // the window: (768 - 380) / 3 = 129. The last two arguments are the work area; a window larger
  // than it starts at 0, 0, so its top left stays reachable.
  const PixelPoint p = CentredWindowOrigin({0, 0, 1024, 768}, 640, 380, 1024, 738);
  EXPECT_EQ(p.x, 192);
  EXPECT_EQ(p.y, 129);
  const PixelPoint wide = CentredWindowOrigin({0, 0, 1024, 768}, 1100, 900, 1024, 738);
  EXPECT_EQ(wide.x, 0);
  EXPECT_EQ(wide.y, 0);
  const PixelPoint inParent = CentredWindowOrigin({100, 50, 700, 650}, 400, 300, 1024, 738);
  EXPECT_EQ(inParent.x, 200);
  EXPECT_EQ(inParent.y, 150);
}

TEST(Gradient, SixtyFourBandsFromAToB) {
  const std::int32_t a = 0, b = 0x00BD7E3F;  // RGB(63, 126, 189)
  for (int k = 0; k < kGradientBands; ++k) {
    // The colours run over 63 steps, not 64, so the first band is exactly a and the last exactly
    // b; these ends make each step 1, 2 and 3 in the three channels.
    const std::int32_t c = GradientBandColor(a, b, k);
    EXPECT_EQ(c & 0xFF, k) << k;
    EXPECT_EQ((c >> 8) & 0xFF, 2 * k) << k;
    EXPECT_EQ((c >> 16) & 0xFF, 3 * k) << k;
    const BandSpan span = GradientBandSpan(k, 128);
    EXPECT_EQ(span.begin, 2 * k);
    EXPECT_EQ(span.end, 2 * k + 2);
  }
  EXPECT_EQ(GradientBandColor(a, b, 63), b);
  EXPECT_EQ(GradientBandColor(0x00FFFFFF, 0, 0), 0x00FFFFFF);  // falling channels
  // 100 does not divide by 64, yet the last band must end at 100, or a strip would stay unpainted.
  EXPECT_EQ(GradientBandSpan(63, 100).end, 100);
}

std::vector<std::uint8_t> Bytes(std::size_t n) { return std::vector<std::uint8_t>(n, 0); }
// Writes the value lowest byte first, one byte at a time, so odd offsets such as 6 and 28 need no
// alignment. The caller must leave four bytes from the offset on.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

TEST(Metafiles, SignaturesAndSizes) {
  auto enhanced = Bytes(120);
  Put32(enhanced, 0, 1);
  Put32(enhanced, 40, 0x464D4520);
  EXPECT_EQ(CheckMetafile(enhanced.data(), enhanced.size()).kind, MetafileKind::Enhanced);

  auto plain = Bytes(120);
  // The size field counts 16-bit words, so 60 words need 120 bytes, exactly the buffer's length;
  // needing the whole buffer is still accepted.
  Put32(plain, 6, 60);  // 60 words
  const MetafileCheck p = CheckMetafile(plain.data(), plain.size());
  EXPECT_EQ(p.kind, MetafileKind::Windows);
  EXPECT_EQ(p.offset, 0u);
  EXPECT_EQ(p.needed, 120u);

  auto placeable = Bytes(150);
  Put32(placeable, 0, 0x9AC6CDD7);
  Put32(placeable, 22 + 6, 64);  // 128 bytes, exactly what follows the header
  const MetafileCheck q = CheckMetafile(placeable.data(), placeable.size());
  EXPECT_EQ(q.kind, MetafileKind::Windows);
  EXPECT_EQ(q.offset, 22u);
  // One word more needs 130 bytes where 128 follow the header, so the header's 22 bytes must not
  // be counted as picture data.
  Put32(placeable, 22 + 6, 65);
  EXPECT_EQ(CheckMetafile(placeable.data(), placeable.size()).kind, MetafileKind::TooSmall);

  // 99 bytes is one short of the minimum, which is tested before any field is read; 100 bytes get
  // past it to the size check.
  auto tiny = Bytes(99);
  EXPECT_EQ(CheckMetafile(tiny.data(), tiny.size()).kind, MetafileKind::TooShort);
  auto huge = Bytes(100);
  // The count must be taken as unsigned: read as signed it would be -1, and twice that would seem
  // to fit in 100 bytes.
  Put32(huge, 6, 0xFFFFFFFF);
  EXPECT_EQ(CheckMetafile(huge.data(), huge.size()).kind, MetafileKind::TooSmall);
}

TEST(PreviewZoom, FitAndClamps) {
  // The arguments are height before width. Each side is divided by its room and rounded up, and
  // the larger wins: 2000 / 160 gives 13, 3000 / 230 gives 14.
  EXPECT_EQ(FitDivisor(2000, 3000, 160, 230), 14);
  EXPECT_EQ(FitDivisor(100, 100, 160, 230), 1);
  EXPECT_EQ(FitDivisor(3, 5000, 160, 230), 3);  // never scales a side to nothing
  // Values below 1 become 1 and values above 16 become 16; beyond 12 the odd ones move up to the
  // next even divisor.
  const std::int32_t requested[] = {-888, 0, 1, 12, 13, 14, 15, 16, 20};
  const std::int32_t used[] = {1, 1, 1, 12, 14, 14, 16, 16, 16};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(ClampZoomDivisor(requested[i]), used[i]) << requested[i];
  const ProxyRect r = CroppedScaledRect({0, 0, 2000, 3000}, 2, 154, 228);
  EXPECT_EQ(r.left, (1500 - 228) / 2);
  EXPECT_EQ(r.right - r.left, 228);
  EXPECT_EQ(r.top, (1000 - 154) / 2);
  EXPECT_EQ(r.bottom - r.top, 154);
}

TEST(PreviewDepth, SixteenBitSamplesAndModes) {
  // 128 steps of a sample make one byte step, and the result is capped: 32768 / 128 = 256 has to
  // become 255 and must not wrap to 0.
  const std::uint16_t samples[] = {0, 127, 128, 16384, 32767, 32768, 65535};
  const std::uint8_t bytes[] = {0, 0, 1, 128, 255, 255, 255};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(EightBitSample(samples[i]), bytes[i]) << samples[i];
  // Modes 10 to 15 each have an eight-bit counterpart; others, here 3 and 1, come back as 0 and
  // not unchanged.
  const std::int32_t modes[][2] = {{10, 1}, {11, 3}, {12, 9}, {13, 4}, {14, 7}, {15, 8}, {3, 0}, {1, 0}};
  for (const auto& m : modes) EXPECT_EQ(EightBitModeFor(m[0]), m[1]) << m[0];
  // 2 x 2 pixels of 3 planes with row padding and a fourth plane skipped
  std::vector<std::uint16_t> source(2 * (2 * 4) + 4, 0);
  // The samples are 128 times 0 to 11 in reading order, so the copy must hold exactly 0 to 11. A
  // row is 10 samples apart though its pixels fill 8, and the fourth plane stays 0, so a wrong
  // stride breaks the sequence.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      for (int z = 0; z < 3; ++z) source[std::size_t(y) * 10 + x * 4 + z] = std::uint16_t(128 * (y * 6 + x * 3 + z));
  // The fill value lies outside the expected 0 to 11, so a byte left unwritten shows up.
  std::vector<std::uint8_t> copy(12, 0xEE);
  // The row and pixel distances are in bytes: 10 samples are 20 and 4 samples are 8. The output is
  // packed, with no padding.
  CopyToEightBits(reinterpret_cast<const std::uint8_t*>(source.data()), 20, 8, 3, 2, 2, copy.data());
  for (int i = 0; i < 12; ++i) EXPECT_EQ(copy[i], i) << i;
}

struct PanCase {
  const char* name;
  std::int32_t divisor;
  PanOffset pan;
  std::int32_t left, top;
  PanOffset corrected;
};

TEST(PreviewZoom, PanningStopsAtTheEdgesAndCorrectsTheOffset) {
  // 3000 x 2000 at divisor 2 is 1500 x 1000; the area shows 228 x 154 of it.
  const ProxyRect filter{0, 0, 2000, 3000};
  // The offset is in pixels of the unscaled picture: 100 / 2 moves the left edge from 636 to 686.
  // At an edge the offset is cut to what was really moved: 636 * 2 = 1272. Otherwise it would keep
  // growing unseen, and dragging back would do nothing at first. Inside the edges it is kept
  // whole, so 3 stays 3 although it moves the picture by 1.
  const PanCase cases[] = {
      {"centred", 2, {0, 0}, 636, 423, {0, 0}},
      {"inside", 2, {100, -60}, 686, 393, {100, -60}},
      {"past the left edge", 2, {-2000, 0}, 0, 423, {-1272, 0}},
      {"past the right edge", 2, {2000, 0}, 1272, 423, {1272, 0}},
      {"past the bottom", 2, {0, 5000}, 636, 846, {0, 846}},
      {"odd offsets round toward zero", 2, {3, -3}, 637, 422, {3, -3}},
  };
  for (const PanCase& c : cases) {
    const ProxyRect cropped = CroppedScaledRect(filter, c.divisor, 154, 228);
    // PannedRect writes the corrected offset back into its last argument, so it gets a copy.
    PanOffset pan = c.pan;
    const ProxyRect r = PannedRect(cropped, ScaledRect(filter, c.divisor), c.divisor, pan);
    EXPECT_EQ(r.left, c.left) << c.name;
    EXPECT_EQ(r.top, c.top) << c.name;
    EXPECT_EQ(r.right - r.left, 228) << c.name;
    EXPECT_EQ(r.bottom - r.top, 154) << c.name;
    EXPECT_EQ(pan.x, c.corrected.x) << c.name;
    EXPECT_EQ(pan.y, c.corrected.y) << c.name;
  }
  // A picture that fits does not move.
  PanOffset pan{500, 500};
  const ProxyRect small{0, 0, 100, 120};
  const ProxyRect r = PannedRect(CroppedScaledRect(small, 1, 154, 228), ScaledRect(small, 1), 1, pan);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(pan.x, 0);
  EXPECT_EQ(pan.y, 0);
}

struct ZoomCase {
  const char* name;
  ZoomStep (*step)(std::int32_t);
  std::int32_t from;
  ZoomStep to;
};

TEST(ZoomButtons, StepsAndDisabledEnds) {
  // Entry 0 is the closest view and 12 the farthest, so zooming in counts down. The button flags
  // describe the entry arrived at, not the one left: stepping in from 1 reaches 0 and already
  // disables plus. A step at either end stays where it is.
  const ZoomCase cases[] = {
      {"in from 5", ZoomIn, 5, {4, true, true}},         {"in from 2", ZoomIn, 2, {1, true, true}},
      {"in from 1", ZoomIn, 1, {0, false, true}},        {"in at 0", ZoomIn, 0, {0, false, true}},
      {"out from 5", ZoomOut, 5, {6, true, true}},       {"out from 11", ZoomOut, 11, {12, true, false}},
      {"out at 12", ZoomOut, 12, {12, true, false}},     {"list at 0", ZoomChosen, 0, {0, false, true}},
      {"list at 12", ZoomChosen, 12, {12, true, false}}, {"list at 6", ZoomChosen, 6, {6, true, true}},
  };
  for (const ZoomCase& c : cases) {
    const ZoomStep s = c.step(c.from);
    EXPECT_EQ(s.entry, c.to.entry) << c.name;
    EXPECT_EQ(s.plusEnabled, c.to.plusEnabled) << c.name;
    EXPECT_EQ(s.minusEnabled, c.to.minusEnabled) << c.name;
  }
}

TEST(ZoomButtons, FirstEntryFollowsTheShorterSide) {
  // Swapping width and height leaves the entry the same. Huge pictures stop at 12, the last entry,
  // and an area of zero size gives 0 instead of dividing by it.
  EXPECT_EQ(FirstZoomEntry(1200, 800, 344, 318), 1);
  EXPECT_EQ(FirstZoomEntry(800, 1200, 344, 318), 1);
  EXPECT_EQ(FirstZoomEntry(300, 200, 344, 318), 0);
  EXPECT_EQ(FirstZoomEntry(60000, 30000, 344, 318), 12);
  EXPECT_EQ(FirstZoomEntry(100, 100, 0, 0), 0);
}

}  // namespace
