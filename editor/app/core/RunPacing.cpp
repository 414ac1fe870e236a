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
  const int drawn = DrawnPosition(done, total, FPixels);
  TStep step{};
  // The end of the run is always shown, whenever it comes.
  const bool last = done >= total;
  step.Paint = FPaint.Pass(now) || last;
  step.SetRange = FFresh || total != FTotal;
  // Some bars repaint as soon as they are moved: moved only when the paint
  // is let through, the bar is drawn no more often than that.
  step.SetPosition = step.SetRange || (step.Paint && drawn != FDrawn);
  FFresh = false;
  FTotal = total;
  if (step.SetPosition) FDrawn = drawn;
  return step;
}

}  // namespace pacing
