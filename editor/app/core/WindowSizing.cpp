#include "WindowSizing.h"

#include <algorithm>
#include <cmath>

#include "ZoomSteps.h"

namespace {
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 1; }

}  // namespace

int ScaledLength(int length, float scale) {
  const double exact = double(length) * double(scale);
  return int(std::ceil(exact - exact * 1e-6));
}

OpenPlacement PlaceOpenedImage(Size2 image, Size2 main, const FrameMetrics& m) {
  const int availW = main.width - m.frameW;
  const int availH = main.height - m.frameH - m.chromeH;
  const int W = image.width, H = image.height;
  if (W < availW && H < availH) return {1.0f, {W + m.frameW, H + m.frameH}};

  int k;
  if (H < availH) {
    k = CeilDiv(W, availW);
  } else if (W < availW) {
    k = CeilDiv(H, availH);
  } else if (W > H) {
    k = CeilDiv(W, availW);
  } else {
    k = CeilDiv(H, main.height - m.frameH);
  }
  k = std::max(k, 1);
  const float scale = 1.0f / float(k);
  Size2 window{CeilDiv(W, k) + m.frameW, CeilDiv(H, k) + m.frameH};
  // With both sides too large the scale follows one side only, so the other
  // may still be larger than the frame; the window then stops at the frame
  // and its scroll bars reach the rest.
  window.width = std::min(window.width, std::max(main.width, m.frameW));
  window.height = std::min(window.height, std::max(main.height - m.chromeH, m.frameH));
  return {scale, window};
}

Size2 FitWindowToImage(Size2 image, float scale, Size2 main, const FrameMetrics& m) {
  const int w = ScaledLength(image.width, scale);
  const int h = ScaledLength(image.height, scale);
  const int roomW = main.width - m.frameW;
  const int roomH = main.height - m.frameH - m.chromeH;
  return {w < roomW ? m.frameW + w : roomW, h < roomH ? m.frameH + h : roomH};
}

float FitScale(Size2 image, Size2 main, const FrameMetrics& m) {
  const int roomW = main.width - m.frameW;
  const int roomH = main.height - m.frameH - m.chromeH;
  float scale = kMaxZoom;
  // Down the steps from the largest; each step is exact, so this ends.
  while (scale > kMinZoom && (ScaledLength(image.width, scale) >= roomW || ScaledLength(image.height, scale) >= roomH))
    scale = ZoomOutStep(scale);
  return scale;
}

Point2 KeepInside(Point2 at, Size2 size, Size2 workspace) {
  return {std::max(0, std::min(at.x, workspace.width - size.width)),
          std::max(0, std::min(at.y, workspace.height - size.height))};
}
