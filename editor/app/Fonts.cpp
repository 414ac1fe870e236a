#include "Fonts.h"

#include <vector>

namespace app {
namespace {
using DpiForWindowProc = UINT(WINAPI*)(HWND);
using MetricsForDpiProc = int(WINAPI*)(int, UINT);

SIZE Measured(HDC dc, HFONT font, const std::wstring& text) {
  SelectedObject usingFont(dc, font);
  RECT r{};
  DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  return {r.right - r.left, r.bottom - r.top};
}
}  // namespace

int ScreenDpi() { return GetDeviceCaps(WindowDc(nullptr).get(), LOGPIXELSY); }

int DpiOf(HWND window) {
  // Missing before Windows 10's per-monitor scaling.
  static const auto dpiForWindow = reinterpret_cast<DpiForWindowProc>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (dpiForWindow && window)
    if (const UINT dpi = dpiForWindow(window)) return int(dpi);
  return ScreenDpi();
}

int SystemMetricFor(HWND window, int index) {
  static const auto metricsForDpi = reinterpret_cast<MetricsForDpiProc>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
  return metricsForDpi ? metricsForDpi(index, UINT(DpiOf(window))) : GetSystemMetrics(index);
}

OwnedFont MakeFont(const wchar_t* face, int points, int weight, int dpi) {
  const int height = -MulDiv(points, dpi > 0 ? dpi : ScreenDpi(), 72);
  return OwnedFont(CreateFontW(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, face));
}

TLayoutScale LayoutScaleFor(int dpi, HFONT font, const wchar_t* face, int points,
                            const std::vector<std::wstring>& texts) {
  const OwnedFont design = MakeFont(face, points, FW_NORMAL, kDesignDpi);
  WindowDc screen(nullptr);
  std::vector<TLayoutScale::TextGrowth> growth;
  for (const std::wstring& text : texts) {
    const SIZE was = Measured(screen.get(), design.get(), text), now = Measured(screen.get(), font, text);
    growth.push_back({int(was.cx), int(was.cy), int(now.cx), int(now.cy)});
  }
  return TLayoutScale(dpi, growth);
}
}  // namespace app
