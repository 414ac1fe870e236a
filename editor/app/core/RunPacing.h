// How often a filter run's per-row reports reach the screen and the message
// queue. A module reports every row; under Wine a look into the queue or a
// repaint of the bar costs far more than a row, so the editor acts on a
// report only when the user could tell the difference.
#pragma once

#include <cstdint>

namespace pacing {

// Milliseconds between paint dispatches while the bar moves: about a frame.
constexpr std::uint32_t kPaintInterval = 16;
// Milliseconds between looks for keys: Escape is still seen at once.
constexpr std::uint32_t kKeyLookInterval = 10;

// The pixel column where the fill of a bar `pixels` wide ends for `done` of
// `total` (a total of 0 or less counts as 1; the result stays in [0, pixels]).
int DrawnPosition(std::int64_t done, std::int64_t total, int pixels);

// Lets the first call through, then at most one call per interval. Times are
// millisecond ticks that may wrap around.
class TIntervalGate {
 public:
  explicit TIntervalGate(std::uint32_t interval) : FInterval(interval) {}
  // The next call passes whatever the time.
  void Reset();
  bool Pass(std::uint32_t now);
  // True when a call was turned away since the last one that passed: what
  // that call would have done is still owed.
  bool Owed() const { return FOwed; }

 private:
  std::uint32_t FInterval;
  std::uint32_t FLastPass = 0;
  bool FFresh = true;
  bool FOwed = false;
};

// The progress bar of one run: which reports move the drawn bar, and when
// the waiting paint messages are let through. The bar's range is its width
// in pixels, so a new total never costs a repaint of its own: only a fill
// that the eye could tell apart is set. A count that starts afresh is drawn
// from its first progress on, not as an empty bar.
class TBarPacing {
 public:
  explicit TBarPacing(int pixels) : FPixels(pixels) {}
  int Pixels() const { return FPixels; }
  void Reset();
  struct TStep {
    bool SetPosition;  // the drawn fill changed since it was last set, and it is time to paint
    int Position;      // the fill, in pixels
    bool Paint;        // dispatch the waiting paint messages now
  };
  TStep Report(std::int32_t done, std::int32_t total, std::uint32_t now);

 private:
  int FPixels;
  bool FFresh = true;
  int FDrawn = 0;  // as last set
  TIntervalGate FPaint{kPaintInterval};
};

}  // namespace pacing
