#include "QuarterTurns.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// One thread: the copy is bound by memory, which more threads share rather
// than add to. Bands of 128 source rows, taken 16 columns (one cache line of each row) at
// a time: those lines stay in the first-level cache while four target rows
// at a time are written from one end of the band to the other, and the next
// lines are fetched meanwhile. A plain column walk would miss the cache on
// every pixel.
constexpr int kBand = 128;
constexpr int kTileColumns = 16;

using Four = std::uint32_t __attribute__((vector_size(16)));

Four Load(const TColor32* p) {
  Four v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The target is not read again here: aligned stores bypass the cache, which
// saves reading every target line before it is overwritten.
void Store(TColor32* p, Four v) {
#if defined(__SSE2__)
  if ((reinterpret_cast<std::uintptr_t>(p) & 15) == 0) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(p), __m128i(v));
    return;
  }
#endif
  std::memcpy(p, &v, sizeof v);
}

// Makes the bypassing stores visible before the bitmap is used elsewhere.
void StoresDone() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

// Columns of a 4 x 4 block given as four rows: out[i] = {r0[i], r1[i], r2[i], r3[i]}.
void Transpose(Four r0, Four r1, Four r2, Four r3, Four out[4]) {
  const Four t0 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5);
  const Four t1 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
  const Four t2 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7);
  const Four t3 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
  out[0] = __builtin_shufflevector(t0, t1, 0, 1, 4, 5);
  out[1] = __builtin_shufflevector(t0, t1, 2, 3, 6, 7);
  out[2] = __builtin_shufflevector(t2, t3, 0, 1, 4, 5);
  out[3] = __builtin_shufflevector(t2, t3, 2, 3, 6, 7);
}

// Where source pixel (x, y) goes in a quarter turn.
struct Turn {
  bool right;
  int w, h;
  int TargetX(int y) const { return right ? h - 1 - y : y; }
  int TargetY(int x) const { return right ? x : w - 1 - x; }
};

void TurnPixels(const TBitmap32& source, const Turn& turn, TBitmap32& target, int x0, int x1, int y0, int y1) {
  for (int y = y0; y < y1; ++y) {
    const TColor32* in = source.ScanLine(y);
    for (int x = x0; x < x1; ++x) target.ScanLine(turn.TargetY(x))[turn.TargetX(y)] = in[x];
  }
}

// Source rows [y0, y1) turned through 4 x 4 blocks in vector registers;
// `y1 - y0` is a multiple of 4.
void TurnBand(const TBitmap32& source, const Turn& turn, TBitmap32& target, int y0, int y1) {
  const int w4 = source.Width() & ~3;
  const std::ptrdiff_t stride = source.Width();
  for (int tx = 0; tx < w4; tx += kTileColumns) {
    const int tx1 = std::min(w4, tx + kTileColumns);
    for (int x = tx; x < tx1; x += 4) {
      for (int y = y0; y < y1; y += 4) {
        const TColor32* r = source.ScanLine(y) + x;
        if (x == tx && tx1 < w4)  // these rows' next lines
          for (int k = 0; k < 4; ++k) __builtin_prefetch(r + k * stride + kTileColumns);
        Four columns[4];
        if (turn.right) {
          // The rows bottom up, so that each column comes out in target order.
          Transpose(Load(r + 3 * stride), Load(r + 2 * stride), Load(r + stride), Load(r), columns);
          for (int i = 0; i < 4; ++i) Store(target.ScanLine(x + i) + turn.TargetX(y + 3), columns[i]);
        } else {
          Transpose(Load(r), Load(r + stride), Load(r + 2 * stride), Load(r + 3 * stride), columns);
          for (int i = 0; i < 4; ++i) Store(target.ScanLine(turn.TargetY(x + i)) + y, columns[i]);
        }
      }
    }
  }
  TurnPixels(source, turn, target, w4, source.Width(), y0, y1);
  StoresDone();
}

void TurnQuarter(const TBitmap32& source, const Turn& turn, TBitmap32& target) {
  // Groups of four rows that start on a multiple of four target columns, so
  // that their stores can be aligned.
  const int h = source.Height();
  const int first = turn.right ? h % 4 : 0;
  const int last = first + ((h - first) & ~3);
  const int bands = (last - first + kBand - 1) / kBand;
  for (int b = 0; b < bands; ++b)
    TurnBand(source, turn, target, first + b * kBand, std::min(last, first + (b + 1) * kBand));
  TurnPixels(source, turn, target, 0, source.Width(), 0, first);
  TurnPixels(source, turn, target, 0, source.Width(), last, h);
}

void Reverse(const TColor32* in, TColor32* out, int w) {
  // Pixels before the first aligned group of four in the target, then
  // groups of four, then the rest.
  int x = 0;
  while (x + 4 <= w && (reinterpret_cast<std::uintptr_t>(out + (w - 4 - x)) & 15) != 0) out[w - 1 - x] = in[x], ++x;
  for (; x + 4 <= w; x += 4) Store(out + (w - 4 - x), __builtin_shufflevector(Load(in + x), Load(in + x), 3, 2, 1, 0));
  for (; x < w; ++x) out[w - 1 - x] = in[x];
}
}  // namespace

void RotateQuarter(const TBitmap32& source, QuarterTurn turn, TBitmap32& target) {
  const int w = source.Width(), h = source.Height();
  const bool sidesSwap = turn != QuarterTurn::Turn180;
  const int tw = sidesSwap ? h : w, th = sidesSwap ? w : h;
  if (target.Width() != tw || target.Height() != th) target.SetSize(tw, th);
  if (target.Empty()) return;
  if (sidesSwap) {
    TurnQuarter(source, Turn{turn == QuarterTurn::Right90, w, h}, target);
  } else {
    // Rows stay rows: each is copied reversed.
    for (int y = 0; y < h; ++y) Reverse(source.ScanLine(y), target.ScanLine(h - 1 - y), w);
    StoresDone();
  }
  target.Changed();
}
