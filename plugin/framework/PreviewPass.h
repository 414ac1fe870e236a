// The dialog's live preview of the effect: the request for a scaled part of
// the host's image, the pass over it and its painting through the host.
#pragma once

#include <windows.h>

#include <cstdint>

// proxyRect from the preview item's place in the dialog.
void RefreshProxyRect();
// Asks the host for the preview's input and output at the current zoom.
void RequestPreview();
// Runs the effect over the requested part and repaints it, unless the
// preview is dragged or a request failed.
void UpdatePreview();
// Refresh proxy: proxyRect and a new request.
void RefreshProxy();
void InvalidatePreviewArea();
// A new zoom divisor (1 to 16, or fit) and magnification: a new request,
// a pass and a repaint, unless nothing changed.
void SetPreviewZoom(std::int32_t divisor, std::int32_t magnification);
// The product's zoom request while the preview is active; the divisor is
// kept within 1 to 16 (fit stays fit).
void RequestPreviewZoom(std::int32_t divisor, std::int32_t magnification);
// Moves the picture with the mouse: the pan offset goes the other way, in
// full-size pixels.
void PanPreview(std::int32_t dx, std::int32_t dy);
// The zoom divisor the preview uses.
std::int32_t PreviewZoom();
void PaintPreview(HWND dialog, bool showInput);
// A new opening: no picture is shown until its first pass has run.
void ResetPreviewPicture();
// While one lives, zoom changes show the unfiltered picture at once and
// leave the pass for later, so that a run of quick changes costs one pass.
class DeferredPreviewPasses {
 public:
  DeferredPreviewPasses();
  ~DeferredPreviewPasses();
  DeferredPreviewPasses(const DeferredPreviewPasses&) = delete;
  DeferredPreviewPasses& operator=(const DeferredPreviewPasses&) = delete;
};
// Runs the pass the deferred changes left, if any.
void RunPendingPreviewPass();
// The 8-bit copy of a 16-bit preview, kept between paints.
void ReleasePreviewBuffer();
