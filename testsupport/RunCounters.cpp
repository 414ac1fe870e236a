/*
 * Two independent counters that let each call through to its real target. The queue counter swaps
 * a module's import slots for wrappers that count and then forward; its counts and the real
 * addresses are file-wide, which is why only one may live at a time. The window counter swaps a
 * window procedure and finds its object again through a window property.
 */
#include "RunCounters.h"

#include "ImportRedirect.h"

namespace {

using PeekW = BOOL(WINAPI*)(LPMSG, HWND, UINT, UINT, UINT);
PeekW gPeekW = nullptr;
PeekW gPeekA = nullptr;
int gKeyLooks = 0;
int gPaintLooks = 0;

// Only the lower bound of the message filter is looked at, so an unfiltered look, with 0, adds to
// neither count.
void Count(UINT from) {
  if (from == WM_KEYDOWN) ++gKeyLooks;
  if (from == WM_PAINT) ++gPaintLooks;
}

BOOL WINAPI CountedPeekW(LPMSG msg, HWND window, UINT from, UINT to, UINT remove) {
  Count(from);
  return gPeekW(msg, window, from, to, remove);
}

BOOL WINAPI CountedPeekA(LPMSG msg, HWND window, UINT from, UINT to, UINT remove) {
  Count(from);
  return gPeekA(msg, window, from, to, remove);
}

const wchar_t kCounterProperty[] = L"WindowMessageCounter";

}  // namespace

QueueLookCounter::QueueLookCounter(HMODULE module) : FModule(module) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  // Fetched before the slots change, because the wrappers call through these pointers from the
  // first redirected look on.
  gPeekW = reinterpret_cast<PeekW>(reinterpret_cast<void*>(GetProcAddress(user32, "PeekMessageW")));
  gPeekA = reinterpret_cast<PeekW>(reinterpret_cast<void*>(GetProcAddress(user32, "PeekMessageA")));
  Clear();
  // A module may import only one of the two.
  const bool w = RedirectImport(module, "user32.dll", "PeekMessageW", reinterpret_cast<const void*>(&CountedPeekW));
  const bool a = RedirectImport(module, "user32.dll", "PeekMessageA", reinterpret_cast<const void*>(&CountedPeekA));
  FInstalled = w || a;
}

QueueLookCounter::~QueueLookCounter() {
  RedirectImport(FModule, "user32.dll", "PeekMessageW", reinterpret_cast<const void*>(gPeekW));
  RedirectImport(FModule, "user32.dll", "PeekMessageA", reinterpret_cast<const void*>(gPeekA));
}

int QueueLookCounter::KeyLooks() const { return gKeyLooks; }
int QueueLookCounter::PaintLooks() const { return gPaintLooks; }
void QueueLookCounter::Clear() { gKeyLooks = gPaintLooks = 0; }

WindowMessageCounter::WindowMessageCounter(HWND window, UINT message) : FWindow(window), FMessage(message) {
  // Set before the procedure is swapped, since Procedure reads it on its first message.
  SetPropW(window, kCounterProperty, this);
  FOriginal = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowMessageCounter::Procedure)));
}

WindowMessageCounter::~WindowMessageCounter() {
  if (!IsWindow(FWindow)) return;
  // Undone in reverse: the property goes last, as Procedure needs it while installed.
  SetWindowLongPtrW(FWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOriginal));
  RemovePropW(FWindow, kCounterProperty);
}

LRESULT CALLBACK WindowMessageCounter::Procedure(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  auto* self = static_cast<WindowMessageCounter*>(GetPropW(window, kCounterProperty));
  if (message == self->FMessage) self->FArguments.push_back(wp);
  return CallWindowProcW(self->FOriginal, window, message, wp, lp);
}
