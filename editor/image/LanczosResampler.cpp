#include "LanczosResampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "ParallelRows.h"

namespace {
constexpr int kLobes = 3;

// Four channels of one pixel, in memory order; the compiler maps it onto
// the processor's vector registers.
using Channels = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));

// Source bytes per band of the vertical pass: the partial sums of one band
// stay in the first-level cache while every tap row is added in.
constexpr int kBandBytes = 2048;

double Sinc(double x) {
  if (x == 0.0) return 1.0;
  const double px = std::numbers::pi * x;
  return std::sin(px) / px;
}

// One row of source width, filtered vertically: 4 floats per pixel.
void FilterColumns(const TBitmap32& source, const ResampleTaps& taps, int targetRow, float* out) {
  const std::size_t bytes = std::size_t(source.Width()) * 4;
  const float* w = taps.weights.data() + std::size_t(targetRow) * std::size_t(taps.count);
  const int first = taps.first[std::size_t(targetRow)];
  for (std::size_t band = 0; band < bytes; band += kBandBytes) {
    const std::size_t end = std::min(bytes, band + kBandBytes);
    const auto* row = reinterpret_cast<const std::uint8_t*>(source.ScanLine(first));
    const float w0 = w[0];
    for (std::size_t i = band; i < end; ++i) out[i] = w0 * float(row[i]);
    for (int k = 1; k < taps.count; ++k) {
      row = reinterpret_cast<const std::uint8_t*>(source.ScanLine(first + k));
      const float wk = w[k];
      for (std::size_t i = band; i < end; ++i) out[i] += wk * float(row[i]);
    }
  }
}

TColor32 ToPixel(Channels sum) {
  // Clamped first, so that the truncation below rounds halves up.
  const Channels low = {0.0f, 0.0f, 0.0f, 0.0f};
  const Channels high = {255.0f, 255.0f, 255.0f, 255.0f};
  sum += 0.5f;
  sum = sum < low ? low : sum;
  sum = sum > high ? high : sum;
  const Ints v = __builtin_convertvector(sum, Ints);
  return TColor32(v[0]) | (TColor32(v[1]) << 8) | (TColor32(v[2]) << 16) | (TColor32(v[3]) << 24);
}

void FilterRow(const Channels* in, const ResampleTaps& taps, TColor32* out, int width) {
  const float* w = taps.weights.data();
  for (int x = 0; x < width; ++x, w += taps.count) {
    const Channels* p = in + taps.first[std::size_t(x)];
    Channels sum = w[0] * p[0];
    for (int k = 1; k < taps.count; ++k) sum += w[k] * p[k];
    out[x] = ToPixel(sum);
  }
}
}  // namespace

double LanczosKernel(double x, int lobes) {
  if (x <= -lobes || x >= lobes) return 0.0;
  return Sinc(x) * Sinc(x / lobes);
}

ResampleTaps LanczosTaps(int sourceLength, int targetLength) {
  const double factor = double(targetLength) / double(sourceLength);
  // Reducing widens the kernel so that it also smooths away what the
  // smaller image cannot hold.
  const double stretch = std::max(1.0, 1.0 / factor);
  const double support = kLobes * stretch;

  struct Span {
    int first, last;
    double centre;
  };
  std::vector<Span> spans(static_cast<std::size_t>(targetLength));
  int count = 1;
  for (int t = 0; t < targetLength; ++t) {
    const double centre = (t + 0.5) / factor;
    const int first = std::max(0, int(std::floor(centre - support + 0.5)));
    const int last = std::min(sourceLength, int(std::floor(centre + support + 0.5)));
    spans[std::size_t(t)] = {first, std::max(first + 1, last), centre};
    count = std::max(count, spans[std::size_t(t)].last - first);
  }
  count = std::min(count, sourceLength);

  ResampleTaps taps;
  taps.count = count;
  taps.first.resize(std::size_t(targetLength));
  taps.weights.assign(std::size_t(targetLength) * std::size_t(count), 0.0f);
  std::vector<double> w(static_cast<std::size_t>(count));
  for (int t = 0; t < targetLength; ++t) {
    const Span& s = spans[std::size_t(t)];
    // A fixed-length window that stays inside the source; the taps beyond
    // this pixel's own span get weight 0.
    const int first = std::min(s.first, sourceLength - count);
    double sum = 0.0;
    for (int k = 0; k < count; ++k) {
      const int j = first + k;
      w[std::size_t(k)] = (j < s.first || j >= s.last) ? 0.0 : LanczosKernel((j + 0.5 - s.centre) / stretch);
      sum += w[std::size_t(k)];
    }
    if (sum == 0.0) {
      // Only for spans narrower than a pixel: take the nearest pixel.
      const int nearest = std::clamp(int(s.centre), s.first, s.last - 1) - first;
      w[std::size_t(nearest)] = sum = 1.0;
    }
    taps.first[std::size_t(t)] = first;
    float* out = taps.weights.data() + std::size_t(t) * std::size_t(count);
    for (int k = 0; k < count; ++k) out[k] = float(w[std::size_t(k)] / sum);
  }
  return taps;
}

void ResampleLanczos(const TBitmap32& source, TBitmap32& target, int threads) {
  if (target.Empty()) return;
  if (source.Empty()) {
    target.Clear(0);
    return;
  }
  const ResampleTaps rows = LanczosTaps(source.Height(), target.Height());
  const ResampleTaps columns = LanczosTaps(source.Width(), target.Width());
  // Pixels of its own before the threads start writing.
  TColor32* const out = target.Bits();
  const std::size_t width = std::size_t(target.Width());
  ParallelRows(target.Height(), threads, [&](int firstRow, int lastRow) {
    std::vector<Channels> filtered(std::size_t(source.Width()));
    for (int y = firstRow; y < lastRow; ++y) {
      FilterColumns(source, rows, y, reinterpret_cast<float*>(filtered.data()));
      FilterRow(filtered.data(), columns, out + std::size_t(y) * width, target.Width());
    }
  });
  target.Changed();
}
