// Sizes of image windows inside the main window, from the system's frame
// metrics; the Windows layer reads the metrics and applies the results.
#pragma once

struct FrameMetrics {
  int frameW;   // child window border, sizing frame and vertical scroll bar, both sides
  int frameH;   // the same vertically, with the caption
  int chromeH;  // menu bar height, toolbar pager and status bar of the main window
};

struct Size2 {
  int width;
  int height;
  bool operator==(const Size2&) const = default;
};

struct Point2 {
  int x;
  int y;
  bool operator==(const Point2&) const = default;
};

struct OpenPlacement {
  float scale;
  Size2 window;
  bool operator==(const OpenPlacement&) const = default;
};

// ceiling(length x scale), without the extra pixel that the rounding error of
// a single-precision scale such as 1/3 would add to an exact product.
int ScaledLength(int length, float scale);

// Scale and window size for a newly opened image of `image` pixels in a main
// window whose client area is `main`.
OpenPlacement PlaceOpenedImage(Size2 image, Size2 main, const FrameMetrics& m);

// Window size that shows `image` at `scale`, no larger than the main window allows.
Size2 FitWindowToImage(Size2 image, float scale, Size2 main, const FrameMetrics& m);

// The largest zoom step (ZoomSteps.h) at which the whole image fits the room
// FitWindowToImage gives it, enlarging small images too; the smallest step
// when even that is too large.
float FitScale(Size2 image, Size2 main, const FrameMetrics& m);

// Where a window of `size` whose top left corner is at `at` goes so that it
// lies inside a workspace of `workspace` pixels: moved left and up as far
// as needed, never past the top left corner, so that a window larger than
// the workspace still shows its caption.
Point2 KeepInside(Point2 at, Size2 size, Size2 workspace);
