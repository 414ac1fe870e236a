/*
 * Checks how progress reports turn into bar movement: DrawnPosition maps a count to a pixel
 * column, TIntervalGate lets calls through at a minimum spacing, and TBarPacing decides for each
 * report whether to move the bar and whether to paint. Times are passed in as millisecond ticks,
 * so no test waits on a clock. Gates and bars carry state from call to call, which makes the order
 * of reports within a case part of what it tests. The bar is 246 pixels wide throughout, so the
 * same columns recur across the suites.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RunPacing.h"

using pacing::DrawnPosition;
using pacing::TBarPacing;
using pacing::TIntervalGate;

struct DrawnCase {
  std::int64_t done, total;
  int pixels, drawn;
};
class Drawn : public ::testing::TestWithParam<DrawnCase> {};
TEST_P(Drawn, Position) {
  const DrawnCase c = GetParam();
  EXPECT_EQ(DrawnPosition(c.done, c.total, c.pixels), c.drawn);
}
// The column is done * pixels / total rounded down: 16 * 246 / 4000 = 0.98 stays at 0 and 17 gives
// 1.05, so 1. Rounding down also keeps 3999 of 4000 at 245, so a full bar means the work is done.
// Counts outside 0..total are clamped. With a total of zero or less the cases expect a full bar
// for 1 done and an empty one for 0.
INSTANTIATE_TEST_SUITE_P(All, Drawn,
                         ::testing::Values(DrawnCase{0, 4000, 246, 0}, DrawnCase{16, 4000, 246, 0},
                                           DrawnCase{17, 4000, 246, 1}, DrawnCase{3999, 4000, 246, 245},
                                           DrawnCase{4000, 4000, 246, 246}, DrawnCase{5000, 4000, 246, 246},
                                           DrawnCase{-3, 4000, 246, 0}, DrawnCase{1, 0, 246, 246},
                                           DrawnCase{0, -7, 246, 0}, DrawnCase{1, 3, 246, 82},
                                           // no overflow for the largest counts a module can report
                                           DrawnCase{0x7FFFFFFF, 0x7FFFFFFF, 246, 246},
                                           DrawnCase{0x7FFFFFFE, 0x7FFFFFFF, 246, 245}));

// calls and passes run in parallel: passes[i] is the expected answer to calls[i]. owed is expected
// when the last call was turned away.
struct GateCase {
  const char* name;
  std::vector<std::uint32_t> calls;  // times in milliseconds
  std::vector<bool> passes;
  bool owed;  // after the last call
};
class Gate : public ::testing::TestWithParam<GateCase> {};
TEST_P(Gate, PassesTheFirstCallThenOnePerInterval) {
  const GateCase& c = GetParam();
  TIntervalGate gate(10);
  std::vector<bool> passes;
  for (std::uint32_t t : c.calls) passes.push_back(gate.Pass(t));
  EXPECT_EQ(passes, c.passes);
  EXPECT_EQ(gate.Owed(), c.owed);
}
// The 10 ms count from the last call let through. TickWrapsAround starts five ticks before the
// 32-bit counter returns to 0, so tick 4 is 9 ms later and is refused, while tick 5 is 10 ms later
// and passes. Comparing raw tick values instead of the wrapped difference would break this case.
INSTANTIATE_TEST_SUITE_P(
    All, Gate,
    ::testing::Values(GateCase{"FirstCallAtAnyTime", {123456}, {true}, false},
                      GateCase{"EveryTenMilliseconds",
                               {0, 1, 9, 10, 15, 19, 20},
                               {true, false, false, true, false, false, true},
                               false},
                      GateCase{"TurnedAwayCallIsOwed", {0, 3}, {true, false}, true},
                      GateCase{"SameTick", {5, 5, 5}, {true, false, false}, true},
                      GateCase{"TickWrapsAround", {0xFFFFFFFBu, 0xFFFFFFFFu, 4, 5}, {true, false, false, true}, false},
                      GateCase{"LongGaps", {0, 1000, 1001, 5000}, {true, true, false, true}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Tick 102 is 2 ms after the call that passed, so it gets through because of Reset alone; the
// refusal at 103 shows that the gate is pacing again.
TEST(Gate, ResetLetsTheNextCallThroughAndForgetsWhatWasOwed) {
  TIntervalGate gate(10);
  EXPECT_TRUE(gate.Pass(100));
  EXPECT_FALSE(gate.Pass(101));
  EXPECT_TRUE(gate.Owed());
  gate.Reset();
  EXPECT_FALSE(gate.Owed());
  EXPECT_TRUE(gate.Pass(102));
  EXPECT_FALSE(gate.Pass(103));
}

// A module reporting every row of 4,000 within 100 ms: paint is let through
// at the first report, every 16 ms and at the end, and the bar is moved only
// then, each time to a new column.
TEST(BarPacing, RowByRowReportsMoveTheBarOnlyWhenPaintIsLetThrough) {
  TBarPacing bar(246);
  int positions = 0, paints = 0;
  bool lastPainted = false, lastMoved = false;
  for (int row = 0; row <= 4000; ++row) {
    // Forty rows share a millisecond, which spreads the reports over ticks 0 to 100.
    const TBarPacing::TStep step = bar.Report(row, 4000, std::uint32_t(row / 40));
    positions += step.SetPosition;
    paints += step.Paint;
    EXPECT_TRUE(step.Paint || !step.SetPosition) << row;
    lastPainted = step.Paint;
    lastMoved = step.SetPosition;
    if (step.SetPosition) EXPECT_EQ(step.Position, row * 246 / 4000) << row;
  }
  // Paints fall at ticks 0, 16, 32, 48, 64, 80 and 96, and the last row adds one at tick 100
  // although 4 ms have passed. The bar advances about 39 columns in 16 ms (640 * 246 / 4000), so
  // each paint finds a new column to set.
  EXPECT_EQ(paints, 1 + 100 / 16 + 1);
  EXPECT_EQ(positions, paints);
  EXPECT_TRUE(lastPainted);
  EXPECT_TRUE(lastMoved);
}

// Row 17 is column 1, but ticks 5 and 9 lie inside the 16 ms interval, so the move is held back.
// The comparison has to be with the column last set, not the one last reported, or the third
// report of the same row would look like no change.
TEST(BarPacing, AColumnReachedBetweenPaintsIsSetAtTheNextPaint) {
  TBarPacing bar(246);
  bar.Report(0, 4000, 0);
  EXPECT_FALSE(bar.Report(17, 4000, 5).SetPosition);
  EXPECT_FALSE(bar.Report(17, 4000, 9).SetPosition);
  const TBarPacing::TStep step = bar.Report(17, 4000, 16);
  EXPECT_TRUE(step.Paint);
  EXPECT_TRUE(step.SetPosition);
  EXPECT_FALSE(bar.Report(17, 4000, 40).SetPosition);  // already there
}

struct StepCase {
  const char* name;
  std::int32_t done, total;
  std::uint32_t now;
  bool position, paint;
};
class BarStep : public ::testing::TestWithParam<StepCase> {};
// Each case follows a first report of (0, 4000) at time 0.
TEST_P(BarStep, AfterAFirstReport) {
  const StepCase& c = GetParam();
  TBarPacing bar(246);
  const TBarPacing::TStep first = bar.Report(0, 4000, 0);
  // The first report sets a position even though the fill is 0, because nothing has been set yet.
  EXPECT_TRUE(first.SetPosition && first.Paint);
  EXPECT_EQ(first.Position, 0);
  const TBarPacing::TStep step = bar.Report(c.done, c.total, c.now);
  EXPECT_EQ(step.SetPosition, c.position);
  EXPECT_EQ(step.Paint, c.paint);
}
// Paint needs a full interval or a finished run; SetPosition needs a different column as well. Row
// 10 is 10 * 246 / 4000 = 0.6, still column 0, so at tick 16 it is painted without moving the bar.
// LastRowAtOnce and NewTotalDone pass at tick 1 because done has reached total.
INSTANTIATE_TEST_SUITE_P(All, BarStep,
                         ::testing::Values(StepCase{"SameColumnSoon", 10, 4000, 5, false, false},
                                           StepCase{"NextColumnSoon", 17, 4000, 5, false, false},
                                           StepCase{"SameColumnAFrameLater", 10, 4000, 16, false, true},
                                           StepCase{"NextColumnAFrameLater", 17, 4000, 16, true, true},
                                           StepCase{"LastRowAtOnce", 4000, 4000, 1, true, true},
                                           // a new total moves nothing that looks the same
                                           StepCase{"NewTotalSameFillAFrameLater", 0, 1, 16, false, true},
                                           StepCase{"NewTotalDone", 1, 1, 1, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both reports fall on column 246, and a column already set is not set again, so the second
// SetPosition depends on Reset having cleared the remembered column.
TEST(BarPacing, ResetStartsARunAfresh) {
  TBarPacing bar(246);
  bar.Report(4000, 4000, 0);
  bar.Reset();
  const TBarPacing::TStep step = bar.Report(4000, 4000, 1);
  EXPECT_TRUE(step.SetPosition && step.Paint);
  EXPECT_EQ(step.Position, 246);
}

// Reports of a run after its first one, each a frame after the last: the
// fills the bar is set to.
struct Report {
  std::int32_t done, total;
};
struct SequenceCase {
  const char* name;
  std::vector<Report> reports;
  std::vector<int> set;
};
class BarSequence : public ::testing::TestWithParam<SequenceCase> {};
TEST_P(BarSequence, SetsTheseFills) {
  const SequenceCase& c = GetParam();
  TBarPacing bar(246);
  std::vector<int> set;
  std::uint32_t now = 0;
  for (const Report& r : c.reports) {
    const TBarPacing::TStep step = bar.Report(r.done, r.total, now);
    if (step.SetPosition) set.push_back(step.Position);
    // A full interval between reports keeps time from holding any of them back, so a fill missing
    // from the list was left out because of its value.
    now += 16;
  }
  EXPECT_EQ(set, c.set);
}
// A report of 0 done after the first one does not pull the bar back to empty. The bar may still
// move backwards: in SecondPass it stands at 9 * 246 / 10 = 221, skips the 0, then drops to 24 at
// 1 of 10.
INSTANTIATE_TEST_SUITE_P(
    All, BarSequence,
    ::testing::Values(
        // the shipped module's last row, its reset after the pass, the host's
        // start and end reports: full, never empty in between
        SequenceCase{"ModuleResetThenHostEnd", {{0, 4000}, {3999, 4000}, {0, 100}, {0, 1}, {1, 1}}, {0, 245, 246}},
        SequenceCase{"ResetAsTheLastReport", {{0, 4000}, {2000, 4000}, {0, 100}}, {0, 123}},
        // a second pass is drawn from its first progress on
        SequenceCase{"SecondPass", {{0, 10}, {9, 10}, {0, 10}, {1, 10}, {10, 10}}, {0, 221, 24, 246}},
        SequenceCase{"NothingDoneYet", {{0, 10}, {0, 5}, {1, 5}}, {0, 49}}),
    [](const auto& info) { return std::string(info.param.name); });
