// Gives the memory kept for repeated work on large images back to the system
// once the editor has not used it for a while.
#pragma once

#include <windows.h>

#include <cstdint>

class TIdleMemory {
 public:
  // Ticks through a timer of `window`, which hands WM_TIMER with kTimerId to Tick.
  explicit TIdleMemory(HWND window);
  ~TIdleMemory();
  TIdleMemory(const TIdleMemory&) = delete;
  TIdleMemory& operator=(const TIdleMemory&) = delete;

  // Trims when nothing took or gave back large memory since the last tick.
  void Tick() noexcept;

  static constexpr UINT_PTR kTimerId = 0x5154;
  static constexpr UINT kPeriod = 15000;  // milliseconds

 private:
  HWND FWindow;
  std::uint64_t FSeen = 0;
};
