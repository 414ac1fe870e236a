#include "RunPacing.h"

#include <algorithm>

namespace pacing {

int DrawnPosition(std::int64_t done, std::int64_t total, int pixels) {
  if (total <= 0) total = 1;
  done = std::clamp<std::int64_t>(done, 0, total);
  return int(done * pixels / total);
}

void TIntervalGate::Reset() {
  FFresh = true;
  FOwed = false;
}

bool TIntervalGate::Pass(std::uint32_t now) {
  if (!FFresh && now - FLastPass < FInterval) {
    FOwed = true;
    return false;
  }
  FFresh = false;
  FOwed = false;
  FLastPass = now;
  return true;
}

void TBarPacing::Reset() {
  FFresh = true;
  FPaint.Reset();
}

TBarPacing::TStep TBarPacing::Report(std::int32_t done, std::int32_t total, std::uint32_t now) {
  TStep step{};
  step.Position = DrawnPosition(done, total, FPixels);
  // The end of the run is always shown, whenever it comes.
  const bool last = done >= total;
  step.Paint = FPaint.Pass(now) || last;
  // Nothing done, once the bar shows progress, only starts a count afresh
  // (a module resetting its display after its pass, the host's own start
  // report): drawn, the bar would blink empty at the end of every run. It
  // keeps its fill until the new count shows progress.
  const bool restart = !FFresh && !last && done <= 0 && FDrawn > 0;
  // Some bars repaint as soon as they are moved: moved only when the paint
  // is let through, the bar is drawn no more often than that.
  step.SetPosition = step.Paint && !restart && (FFresh || step.Position != FDrawn);
  FFresh = false;
  if (step.SetPosition) FDrawn = step.Position;
  return step;
}

}  // namespace pacing
