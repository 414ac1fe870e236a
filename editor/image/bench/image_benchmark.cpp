// Times the Lanczos reduction to half size and the quarter turns of a raw
// BGRA picture, and memcpy of the same bytes. Prints one line per
// measurement: "name milliseconds" (best of several runs).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "LanczosResampler.h"
#include "ParallelRows.h"
#include "QuarterTurns.h"

namespace {
using Clock = std::chrono::steady_clock;

template <class F>
double Best(int runs, F&& f) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: image_benchmark picture.bgra width height\n");
    return 2;
  }
  const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
  TBitmap32 picture(w, h);
  FILE* file = std::fopen(argv[1], "rb");
  if (!file || std::fread(picture.Bits(), 1, picture.ByteSize(), file) != picture.ByteSize()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  std::fclose(file);

  const int runs = 7;
  TBitmap32 half(w / 2, h / 2);
  std::printf("threads %d\n", DefaultThreadCount());
  std::printf("resize_all %.2f\n", Best(runs, [&] { ResampleLanczos(picture, half, 0); }));
  std::printf("resize_one %.2f\n", Best(3, [&] { ResampleLanczos(picture, half, 1); }));

  TBitmap32 turned;
  RotateQuarter(picture, QuarterTurn::Right90, turned);  // sized once, as a copy target is
  std::vector<TColor32> copy(std::size_t(w) * std::size_t(h));
  std::memcpy(copy.data(), picture.Bits(), picture.ByteSize());
  std::printf("memcpy %.2f\n", Best(runs, [&] { std::memcpy(copy.data(), picture.Bits(), picture.ByteSize()); }));
  TBitmap32 flipped(w, h);
  const struct {
    const char* name;
    QuarterTurn turn;
    TBitmap32& target;
  } turns[] = {{"rotate_right", QuarterTurn::Right90, turned},
               {"rotate_left", QuarterTurn::Left90, turned},
               {"rotate_180", QuarterTurn::Turn180, flipped}};
  for (const auto& t : turns)
    std::printf("%s %.2f\n", t.name, Best(runs, [&] { RotateQuarter(picture, t.turn, t.target); }));
  // Keeps the results alive, so that no work is left out.
  std::printf("check %08x\n", unsigned(half.Pixel(1, 1) ^ turned.Pixel(1, 1) ^ flipped.Pixel(1, 1) ^ copy[7]));
  return 0;
}
