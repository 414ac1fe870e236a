/*
 * Divides the performance counter by its frequency, which is fetched once, on the first call.
 */
#include "precise_clock.h"

#include <windows.h>

double Seconds() {
  static const LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return double(now.QuadPart) / double(frequency.QuadPart);
}
