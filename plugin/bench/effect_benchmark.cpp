// Time of the effect's final pass (the framework's per-rectangle work and the
// interlace pass, pauses excluded) on a 6000 x 4000 RGB image, 8-bit and
// 16-bit, as ratios to memcpy of the image's bytes measured side by side;
// next to it the same pass sample by sample through the pixel-access table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FilterContext.h"
#include "InterlaceEffect.h"
#include "PixelAccess.h"
#include "RowDarkening.h"
#include "TileCopy.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000, kPlanes = 3, kRounds = 5;
constexpr std::int32_t kStrength = 25, kThickness = 2;

std::int32_t NoProgress(std::int32_t, std::int32_t) { return 0; }
void NoPicture(const char*) {}
void NoPause(std::int32_t) {}
std::int32_t NeverAbort() { return 0; }

// Median of kRounds runs.
template <class F>
double MedianSeconds(F f) {
  std::vector<double> times;
  for (int i = 0; i < kRounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void Measure(int mode) {
  const int sampleBytes = mode >= 10 ? 2 : 1;
  const std::size_t rowBytes = std::size_t(kWidth) * kPlanes * sampleBytes;
  const std::size_t bytes = rowBytes * kHeight;
  std::vector<std::uint8_t> in(bytes), out(bytes);
  for (std::size_t i = 0; i < bytes; ++i) in[i] = std::uint8_t(i * 2654435761u >> 24);
  if (sampleBytes == 2)  // 16-bit samples within 0..32768
    for (std::size_t i = 1; i < bytes; i += 2) in[i] &= 0x7F;

  DeliveredTile tile{};
  tile.inputRate = 0x10000;
  tile.filterBottom = tile.outBottom = kHeight;
  tile.filterRight = tile.outRight = kWidth;
  tile.inHiPlane = kPlanes - 1;
  tile.inData = in.data();
  tile.outData = out.data();
  tile.inRowBytes = tile.outRowBytes = std::int32_t(rowBytes);
  gContext.imageMode = mode;
  gContext.planes = kPlanes;
  ChoosePixelAccess(gContext);
  gContext.ctlValue[kStrengthControl] = kStrength;
  gContext.ctlValue[kThicknessControl] = kThickness;
  const EffectServices services = {NoProgress, NoPicture, NoPause};

  const double copy = MedianSeconds([&] {
    std::memcpy(out.data(), in.data(), bytes);
    __asm__ volatile("" : : "r"(out.data()) : "memory");
  });
  // As the module's per-rectangle routine runs it.
  const double pass = MedianSeconds([&] {
    SetPassFields(tile);
    PollRowsAndDeferCopy(tile, NeverAbort);
    SetPassEnds(tile);
    OnFilterTile(services);
    CompleteOutputCopy();
  });
  const double table = MedianSeconds([&] {
    SetPassFields(tile);
    PollRowsAndDeferCopy(tile, NeverAbort);
    SetPassEnds(tile);
    for (std::int32_t y = 0; y < kHeight; ++y)
      if (IsDarkenedRow(y, kThickness)) DarkenRowThroughTable(y, kStrength);
    CompleteOutputCopy();
  });
  // Every row through one kernel: what a processor without SSE2 gets.
  const auto everyRow = [&](void (*kernel)(const RowDarkening&, const std::uint8_t*, std::uint8_t*, std::int32_t)) {
    const RowDarkening d = {kStrength, sampleBytes == 1 ? 255 : 32768, kPlanes};
    return MedianSeconds([&] {
      for (int y = 0; y < kHeight; ++y) kernel(d, &in[y * rowBytes], &out[y * rowBytes], kWidth);
    });
  };
  using namespace RowDarkeningDetail;
  const double portable = everyRow(sampleBytes == 1 ? DarkenRow8Portable : DarkenRow16Portable);
  const double vectors = HaveSse2() ? everyRow(sampleBytes == 1 ? DarkenRow8Sse2 : DarkenRow16Sse2) : 0;
  std::printf("%d-bit: %d x %d, %d planes, %zu bytes; memcpy %.2f ms\n", 8 * sampleBytes, kWidth, kHeight, kPlanes,
              bytes, copy * 1e3);
  std::printf("  final pass (whole rows): %.2f ms, ratio to memcpy %.2f\n", pass * 1e3, pass / copy);
  std::printf("  through the table:       %.2f ms, ratio to memcpy %.2f\n", table * 1e3, table / copy);
  std::printf("  every row darkened, portable kernel: ratio to memcpy %.2f; SSE2 kernel: %.2f\n", portable / copy,
              vectors / copy);
}

}  // namespace

int main() {
  std::printf("medians of %d runs; SSE2 row kernels %s\n", kRounds,
              RowDarkeningDetail::HaveSse2() ? "in use" : "not available");
  Measure(3);   // RGB, 8 bits
  Measure(11);  // RGB, 16 bits
  return 0;
}
