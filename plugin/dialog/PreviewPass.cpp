#include "PreviewPass.h"

#include <algorithm>

#include "CallFrame.h"
#include "DialogWindow.h"
#include "FilterContext.h"
#include "FilterRun.h"
#include "GdiHandles.h"
#include "Messages.h"
#include "core/ControlTypes.h"
#include "core/ProxyRules.h"

namespace {

std::int32_t gPreviewZoom = kFitZoom;
std::int32_t gMagnification = 1;
// What the last invalidation showed, to know whether the area needs erasing.
std::int32_t gShownZoom = kFitZoom, gShownMagnification = 1;
constexpr std::int16_t kNoPadding = -2;

RECT PreviewItemRect() {
    RECT r{};
    if (HWND area = GetDlgItem(gDialogWindow, kItemPreviewArea)) {
        GetWindowRect(area, &r);
        MapWindowPoints(nullptr, gDialogWindow, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

bool IsSixteenBit() { return IsSixteenBitMode(gStuff->imageMode); }

}  // namespace

void RefreshProxyRect() {
    const RECT r = PreviewItemRect();
    gFrame->proxyRect = {std::int16_t(r.top), std::int16_t(r.left), std::int16_t(r.bottom), std::int16_t(r.right)};
}

void RequestPreview() {
    FilterRecord& s = *gStuff;
    gContext.previewActive = true;
    if (!s.advanceState || gFrame->result != noErr) return;
    const Rect& area = gFrame->proxyRect;
    const std::int32_t areaHeight = area.bottom - area.top, areaWidth = area.right - area.left;
    const ProxyRect filter{s.filterRect.top, s.filterRect.left, s.filterRect.bottom, s.filterRect.right};
    if (gPreviewZoom == kFitZoom)
        gPreviewZoom = FitDivisor(filter.bottom - filter.top, filter.right - filter.left, areaHeight, areaWidth);
    gPreviewZoom = ClampZoomDivisor(gPreviewZoom);
    const ProxyRect r = CroppedScaledRect(filter, gPreviewZoom, areaHeight, areaWidth);
    s.inRect = {std::int16_t(r.top), std::int16_t(r.left), std::int16_t(r.bottom), std::int16_t(r.right)};
    s.outRect = s.inRect;
    s.maskRect = s.haveMask ? s.inRect : Rect{0, 0, 0, 0};
    s.inLoPlane = s.outLoPlane = 0;
    s.inHiPlane = s.outHiPlane = std::int16_t(s.planes - 1);
    s.inputRate = s.maskRate = gPreviewZoom << 16;
    s.inputPadding = s.outputPadding = s.maskPadding = kNoPadding;
    gFrame->result = s.advanceState();
    if (gFrame->result == memFullErr)
        ShowFormattedMessage(MB_SYSTEMMODAL | MB_ICONERROR, gContext.filterTexts[kFilterTitleText],
                             "Not enough memory to generate a preview\nimage at this zoom level.");
    else if (gFrame->result != noErr)
        ShowFormattedMessage(MB_SYSTEMMODAL | MB_ICONERROR, gContext.filterTexts[kFilterTitleText],
                             "Unknown error (%d) while trying to generate\na preview image.", int(gFrame->result));
    s.inColumnBytes = (s.inHiPlane - s.inLoPlane + 1) * (IsSixteenBit() ? 2 : 1);
}

void UpdatePreview() {
    // Without advanceState no preview part was ever delivered.
    if (gDialog.dragging || gFrame->result != noErr || !gContext.previewActive || !gStuff->advanceState) return;
    DoFilterRect();
    InvalidatePreviewArea();
}

void RefreshProxy() {
    RefreshProxyRect();
    RequestPreview();
}

void InvalidatePreviewArea() {
    if (!gDialogWindow) return;
    // A smaller picture leaves parts of the larger one behind.
    const bool erase = gPreviewZoom > gShownZoom || gMagnification != gShownMagnification;
    gShownZoom = gPreviewZoom;
    gShownMagnification = gMagnification;
    const RECT r = PreviewItemRect();
    InvalidateRect(gDialogWindow, &r, erase);
}

void SetPreviewZoom(std::int32_t divisor, std::int32_t magnification) {
    if (divisor == gPreviewZoom && magnification == gMagnification) return;
    gPreviewZoom = divisor;
    gMagnification = magnification;
    RefreshProxy();
    if (!gDialog.dragging && gFrame->result == noErr && gStuff->advanceState) DoFilterRect();
    InvalidatePreviewArea();
}

void RequestPreviewZoom(std::int32_t divisor, std::int32_t magnification) {
    if (!gContext.previewActive) return;
    if (divisor <= 0 && divisor != kFitZoom) divisor = 1;
    if (divisor > 16) divisor = 16;
    SetPreviewZoom(divisor, magnification);
}

std::int32_t PreviewZoom() { return gPreviewZoom; }

void PaintPreview(HWND dialog, bool showInput) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    const FilterRecord& s = *gStuff;
    const Rect& source = s.outRect;
    const int sourceHeight = source.bottom - source.top, sourceWidth = source.right - source.left;
    const RECT item = PreviewItemRect();
    // 16-bit pictures need an 8-bit copy for the host; not painted here.
    if (gFrame->result == noErr && s.displayPixels && sourceHeight > 0 && sourceWidth > 0 && !IsSixteenBit()) {
        RECT to;
        to.top = sourceHeight <= item.bottom - item.top ? (item.top + item.bottom - sourceHeight) / 2 : item.top;
        to.bottom = sourceHeight <= item.bottom - item.top ? to.top + sourceHeight : item.bottom;
        to.left = sourceWidth <= item.right - item.left ? (item.left + item.right - sourceWidth) / 2 : item.left;
        to.right = sourceWidth <= item.right - item.left ? to.left + sourceWidth : item.right;
        RECT frame{to.left - 1, to.top - 1, to.right + 1, to.bottom + 1};
        RECT meet;
        if (IntersectRect(&meet, &frame, &paint.rcPaint)) {
            FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            PSPixelMap map{};
            map.version = 1;
            map.bounds = {source.top, source.left, std::min<std::int32_t>(source.bottom, source.top + (to.bottom - to.top)),
                          std::min<std::int32_t>(source.right, source.left + (to.right - to.left))};
            map.imageMode = s.imageMode;
            map.planeBytes = 1;
            if (showInput) {
                map.baseAddr = const_cast<void*>(s.inData);
                map.rowBytes = s.inRowBytes;
                map.colBytes = s.inHiPlane - s.inLoPlane + 1;
            } else {
                map.baseAddr = s.outData;
                map.rowBytes = s.outRowBytes;
                map.colBytes = s.outHiPlane - s.outLoPlane + 1;
            }
            if (map.baseAddr) s.displayPixels(&map, &map.bounds, to.top, to.left, dc);
        }
    }
    EndPaint(dialog, &paint);
}
