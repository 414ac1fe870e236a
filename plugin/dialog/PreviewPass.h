// The dialog's live preview of the effect: the request for a scaled part of
// the host's image, the pass over it and its painting through the host.
#pragma once

#include <windows.h>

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
void PaintPreview(HWND dialog, bool showInput);
