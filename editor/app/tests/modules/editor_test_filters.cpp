// Filter modules for the editor's tests, one source for all of them: each
// exported entry is one filter, and each module's PiPL names the entries it
// offers. Some fail on purpose, after writing half of their output. Each
// call leaves the DPI awareness it ran in where the test reads it.
#include <windows.h>

#include <cstdint>

#include "FilterInterface.h"
#include "ThreadDpiAwareness.h"

namespace {

enum class Effect { Invert, Swap };
enum class Failure { None, ErrorCode, AccessViolation, DivideByZero, StackOverflow, FaultOnAThread };

bool Empty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

// Asks for rows [top, bottom) of the whole width, three planes.
void Request(FilterRecord& r, int top, int bottom) {
  const Rect rows{std::int16_t(top), r.filterRect.left, std::int16_t(bottom), r.filterRect.right};
  r.inRect = rows;
  r.outRect = rows;
  r.inLoPlane = r.outLoPlane = 0;
  r.inHiPlane = r.outHiPlane = 2;
}

void RequestNothing(FilterRecord& r) { r.inRect = r.outRect = r.maskRect = Rect{}; }

void Apply(const FilterRecord& r, Effect effect) {
  if (Empty(r.outRect) || !r.inData || !r.outData) return;
  const int rows = r.outRect.bottom - r.outRect.top, columns = r.outRect.right - r.outRect.left;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      const auto* in = static_cast<const std::uint8_t*>(r.inData) + y * r.inRowBytes + x * r.inColumnBytes;
      auto* out = static_cast<std::uint8_t*>(r.outData) + y * r.outRowBytes + x * r.outColumnBytes;
      for (int plane = 0; plane < 3; ++plane)
        out[plane * r.outPlaneBytes] = effect == Effect::Invert ? std::uint8_t(255 - in[plane * r.inPlaneBytes])
                                                                : in[(2 - plane) * r.inPlaneBytes];
    }
}

// Never reached: the recursion ends only by overflowing the stack.
volatile int gDepthLimit = -1;

__attribute__((noinline)) int Deeper(int depth) {
  volatile char block[4096];
  block[0] = char(depth);
  if (depth == gDepthLimit) return 0;
  return Deeper(depth + 1) + block[0];
}

// A fault on a thread of the module's own, beyond the host's guard.
DWORD WINAPI FaultingThread(void*) {
  *static_cast<volatile int*>(nullptr) = 1;
  return 0;
}

void Fail(Failure failure, std::int16_t* result) {
  switch (failure) {
    case Failure::None:
      break;
    case Failure::ErrorCode:
      *result = filterBadParameters;
      break;
    case Failure::AccessViolation:
      *static_cast<volatile int*>(nullptr) = 1;
      break;
    case Failure::DivideByZero: {
      volatile int zero = 0;
      *result = std::int16_t(100 / zero);
      break;
    }
    case Failure::StackOverflow:
      *result = std::int16_t(Deeper(0));
      break;
    case Failure::FaultOnAThread:
      if (HANDLE thread = CreateThread(nullptr, 0, FaultingThread, nullptr, 0, nullptr)) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
      }
      break;
  }
}

// The whole image in one request.
void RunWhole(std::int16_t selector, FilterRecord* r, Effect effect) {
  if (selector == filterSelectorStart) Request(*r, r->filterRect.top, r->filterRect.bottom);
  if (selector == filterSelectorContinue) {
    Apply(*r, effect);
    RequestNothing(*r);
  }
}

// Bands of `band` rows, one per continue call, with progress, a pause and
// the host's abort test after each band.
void RunBands(std::int16_t selector, FilterRecord* r, std::int16_t* result) {
  const int band = 4;
  if (selector == filterSelectorStart) Request(*r, r->filterRect.top, r->filterRect.top + band);
  if (selector != filterSelectorContinue) return;
  Apply(*r, Effect::Invert);
  const int next = r->outRect.bottom, total = r->filterRect.bottom - r->filterRect.top;
  r->progressProc(next - r->filterRect.top, total);
  Sleep(15);
  if (r->abortProc()) {
    *result = userCanceledErr;
    return;
  }
  if (next >= r->filterRect.bottom)
    RequestNothing(*r);
  else
    Request(*r, next, next + band < r->filterRect.bottom ? next + band : r->filterRect.bottom);
}

// Inverts the top half, asks for the bottom half (which makes the host write
// the top half into the image) and then fails.
void RunAndFail(std::int16_t selector, FilterRecord* r, std::int16_t* result, Failure failure) {
  const int middle = (r->filterRect.top + r->filterRect.bottom) / 2;
  if (selector == filterSelectorStart) Request(*r, r->filterRect.top, middle);
  if (selector != filterSelectorContinue) return;
  if (r->outRect.top == r->filterRect.top) {
    Apply(*r, Effect::Invert);
    Request(*r, middle, r->filterRect.bottom);
    return;
  }
  Fail(failure, result);
}

}  // namespace

#define TEST_FILTER(name, body)                                                                  \
  extern "C" __declspec(dllexport) void name(std::int16_t selector, void* block, std::intptr_t*, \
                                             std::int16_t* result) {                             \
    *result = noErr;                                                                             \
    SetEnvironmentVariableA(kCallDpiAwarenessVariable, ThreadDpiAwareness());                    \
    if (selector == filterSelectorAbout) return;                                                 \
    FilterRecord* r = static_cast<FilterRecord*>(block);                                         \
    (void)r;                                                                                     \
    body;                                                                                        \
  }

TEST_FILTER(Invert, RunWhole(selector, r, Effect::Invert))
TEST_FILTER(Swap, RunWhole(selector, r, Effect::Swap))
TEST_FILTER(SlowInvert, RunBands(selector, r, result))
TEST_FILTER(FailHalfway, RunAndFail(selector, r, result, Failure::ErrorCode))
TEST_FILTER(CrashAccess, RunAndFail(selector, r, result, Failure::AccessViolation))
TEST_FILTER(CrashDivide, RunAndFail(selector, r, result, Failure::DivideByZero))
TEST_FILTER(CrashStack, RunAndFail(selector, r, result, Failure::StackOverflow))
TEST_FILTER(CrashThread, RunAndFail(selector, r, result, Failure::FaultOnAThread))
