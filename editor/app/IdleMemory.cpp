/*
 * Compares the pool's activity count from tick to tick and trims its kept memory after one
 * unchanged interval.
 */
#include "IdleMemory.h"

#include "PixelPool.h"

TIdleMemory::TIdleMemory(HWND window) : FWindow(window), FSeen(pixelpool::Activity()) {
  SetTimer(FWindow, kTimerId, kPeriod, nullptr);
}

TIdleMemory::~TIdleMemory() {
  if (IsWindow(FWindow)) KillTimer(FWindow, kTimerId);
}

void TIdleMemory::Tick() noexcept {
  const std::uint64_t now = pixelpool::Activity();
  if (now == FSeen && pixelpool::KeptBytes() != 0) pixelpool::Trim();
  // Read again after the trim, so that any activity counted by trimming itself does not pass for
  // use at the next tick.
  FSeen = pixelpool::Activity();
}
