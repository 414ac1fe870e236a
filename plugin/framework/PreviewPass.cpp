/*
 * Turns the zoom and pan into a request for a scaled part of the host's image, runs the effect
 * over it and paints input or output through the host's displayPixels. The order is request, pass,
 * invalidate: the pass and the paint work on the rectangles and buffers that the last request left
 * in gStuff. Zoom, pan and the kind of picture that may be shown are file-level state shared by
 * these steps. An error stays in gFrame->result, and while it stands no request, pass or picture
 * follows.
 */
#include "PreviewPass.h"

#include <algorithm>

#include "CallFrame.h"
#include "DialogWindow.h"
#include "FilterContext.h"
#include "FilterRect.h"
#include "OwnedHandles.h"
#include "Messages.h"
#include "ControlTypes.h"
#include "PreviewDepth.h"
#include "ProxyRules.h"

#include <new>
#include <vector>

namespace {

std::int32_t gPreviewZoom = kFitZoom;
// Counted in full-size pixels, so the offset means the same distance in the image at each zoom.
PanOffset gPan{0, 0};
std::int32_t gMagnification = 1;
// What the last invalidation showed, to know whether the area needs erasing.
std::int32_t gShownZoom = kFitZoom, gShownMagnification = 1;
constexpr std::int16_t kNoPadding = -2;
// What the preview area can show. Until a pass has run on a request, the
// output buffer holds whatever the host put there, not the picture: before
// the opening's first pass the area keeps the dialog's background, and
// while a deferred pass waits the unfiltered input is shown.
enum class Picture { None, Input, Output };
Picture gPicture = Picture::None;
// A count and not a flag, so that scopes may nest: passes are put off until the last one ends.
int gDeferredPasses = 0;
bool gPassPending = false;

// In the dialog's client coordinates; an empty rectangle when the dialog has no preview item.
RECT PreviewItemRect() {
  RECT r{};
  if (HWND area = GetDlgItem(gDialogWindow, kItemPreviewArea)) {
    GetWindowRect(area, &r);
    MapWindowPoints(nullptr, gDialogWindow, reinterpret_cast<POINT*>(&r), 2);
  }
  return r;
}

bool IsSixteenBit() { return IsSixteenBitMode(gStuff->imageMode); }

// The version and the count are tested before the pointers are read, since a shorter table need
// not hold the later members.
bool HostBuffersUsable(const BufferProcs* p) {
  return p && p->bufferProcsVersion == 2 && p->numBufferProcs >= 5 && p->allocateProc && p->lockProc && p->unlockProc &&
         p->freeProc && p->spaceProc;
}

// The 8-bit copy of a 16-bit preview: from the host's buffers when it
// offers them, else from the heap; kept while its size stays the same.
class ConversionBuffer {
 public:
  ~ConversionBuffer() { Release(); }
  // Null when no memory is to be had. A change of size releases the old buffer first, so a pointer
  // from an earlier call is dead after it. If the host offers buffers but refuses this one, the
  // heap is not tried.
  std::uint8_t* Get(std::size_t bytes) {
    if (data_ && size_ == bytes) return data_;
    Release();
    const BufferProcs* procs = gStuff->bufferProcs;
    if (HostBuffersUsable(procs)) {
      if (procs->allocateProc(std::int32_t(bytes), &id_) == noErr && id_) {
        data_ = reinterpret_cast<std::uint8_t*>(procs->lockProc(id_, 1));
        // Set even when the lock gave null, so that Release still frees the id.
        procs_ = procs;
      }
    } else {
      try {
        heap_.assign(bytes, 0);
        data_ = heap_.data();
      } catch (const std::bad_alloc&) {
        data_ = nullptr;
      }
    }
    size_ = data_ ? bytes : 0;
    return data_;
  }
  void Release() {
    if (procs_ && id_) {
      procs_->unlockProc(id_);
      procs_->freeProc(id_);
    }
    procs_ = nullptr;
    id_ = nullptr;
    // The swap gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(heap_);
    data_ = nullptr;
    size_ = 0;
  }

 private:
  const BufferProcs* procs_ = nullptr;
  BufferID id_ = nullptr;
  std::vector<std::uint8_t> heap_;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

ConversionBuffer gConversion;

const char* BufferFailureText(std::int32_t mode) {
  switch (mode) {
    case 10:
      return "Can't allocate proxy preview buffer for Gray16 image!";
    case 13:
      return "Can't allocate proxy preview buffer for CMYK64 image!";
    case 15:
      return "Can't allocate proxy preview buffer for Duotone16 image!";
    default:
      return "Can't allocate proxy preview buffer for 48-bit image!";
  }
}

// Points the pixel map at an 8-bit copy of its 16-bit picture; false when
// no buffer is to be had.
bool UseEightBitCopy(PSPixelMap& map, const RECT& item) {
  const FilterRecord& s = *gStuff;
  const std::int32_t planes = s.inHiPlane + 1;
  const std::int32_t width = map.bounds.right - map.bounds.left, height = map.bounds.bottom - map.bounds.top;
  // Sized by the preview item and not by the picture, so that zooming does not reallocate: a 200
  // by 150 item with 3 planes takes 90000 bytes whatever part of it is filled.
  const std::size_t bytes =
      std::size_t(item.right - item.left) * std::size_t(item.bottom - item.top) * std::size_t(planes);
  // The copy must fit the buffer. PaintPreview keeps to this by cutting the map's bounds to the
  // item before the call.
  std::uint8_t* copy = bytes >= std::size_t(width) * height * planes ? gConversion.Get(bytes) : nullptr;
  if (!copy) {
    ShowError("%s", BufferFailureText(s.imageMode));
    return false;
  }
  CopyToEightBits(static_cast<const std::uint8_t*>(map.baseAddr), map.rowBytes, map.colBytes, planes, width, height,
                  copy);
  map.baseAddr = copy;
  // The copy has no gaps between rows: 200 pixels of 3 planes make a row of 600 bytes.
  map.rowBytes = planes * width;
  map.colBytes = planes;
  map.imageMode = EightBitModeFor(s.imageMode);
  return true;
}

}  // namespace

void RefreshProxyRect() {
  const RECT r = PreviewItemRect();
  // Rect lists top before left, RECT left before top.
  gFrame->proxyRect = {std::int16_t(r.top), std::int16_t(r.left), std::int16_t(r.bottom), std::int16_t(r.right)};
}

void RequestPreview() {
  FilterRecord& s = *gStuff;
  gContext.previewActive = true;
  if (!s.advanceState || gFrame->result != noErr) return;
  const Rect& area = gFrame->proxyRect;
  const std::int32_t areaHeight = area.bottom - area.top, areaWidth = area.right - area.left;
  const ProxyRect filter{s.filterRect.top, s.filterRect.left, s.filterRect.bottom, s.filterRect.right};
  // Fit is worked out once: the divisor found replaces kFitZoom, and later requests keep it until
  // fit is asked for again.
  if (gPreviewZoom == kFitZoom)
    gPreviewZoom = FitDivisor(filter.bottom - filter.top, filter.right - filter.left, areaHeight, areaWidth);
  gPreviewZoom = ClampZoomDivisor(gPreviewZoom);
  const ProxyRect cropped = CroppedScaledRect(filter, gPreviewZoom, areaHeight, areaWidth);
  const ProxyRect r = PannedRect(cropped, ScaledRect(filter, gPreviewZoom), gPreviewZoom, gPan);
  s.inRect = {std::int16_t(r.top), std::int16_t(r.left), std::int16_t(r.bottom), std::int16_t(r.right)};
  // While the picture is dragged the host delivers input only.
  const std::uint32_t inputOnly = kFlagPreviewDragging | kFlagInputOnlyWhileDragging;
  // Both flags must be set; with one alone the output is still requested.
  s.outRect = (gParams->flags & inputOnly) == inputOnly ? Rect{0, 0, 0, 0} : s.inRect;
  s.maskRect = s.haveMask ? s.inRect : Rect{0, 0, 0, 0};
  s.inLoPlane = s.outLoPlane = 0;
  s.inHiPlane = s.outHiPlane = std::int16_t(s.planes - 1);
  // The rates are 16.16 fixed point: divisor 4 becomes 0x00040000, one sample for every four
  // pixels.
  s.inputRate = s.maskRate = gPreviewZoom << 16;
  s.inputPadding = s.outputPadding = s.maskPadding = kNoPadding;
  gFrame->result = s.advanceState();
  if (gFrame->result == memFullErr)
    ShowFormattedMessage(MB_SYSTEMMODAL | MB_ICONERROR, gContext.filterTexts[kFilterTitleText],
                         "Not enough memory to generate a preview\nimage at this zoom level.");
  else if (gFrame->result != noErr)
    ShowFormattedMessage(MB_SYSTEMMODAL | MB_ICONERROR, gContext.filterTexts[kFilterTitleText],
                         "Unknown error (%d) while trying to generate\na preview image.", int(gFrame->result));
  // The step from one pixel to the next: 3 planes of 16 bits give 6 bytes.
  s.inColumnBytes = (s.inHiPlane - s.inLoPlane + 1) * (IsSixteenBit() ? 2 : 1);
  // Also fills in the rectangle left empty for an input-only request, because PaintPreview takes
  // the picture's size from outRect.
  s.outRect = s.inRect;  // the painted area
}

// At divisor 4, a drag of 10 pixels to the right lowers gPan.x by 40. Only the offset changes
// here; the picture follows at the next RequestPreview.
void PanPreview(std::int32_t dx, std::int32_t dy) {
  gPan.x -= dx * gPreviewZoom;
  gPan.y -= dy * gPreviewZoom;
}

void ResetPreviewPicture() {
  gPicture = Picture::None;
  gPassPending = false;
}

void RunPendingPreviewPass() {
  // If UpdatePreview returns early the flag stays set, and a later call can still run the pass.
  if (gPassPending) UpdatePreview();
}

DeferredPreviewPasses::DeferredPreviewPasses() { ++gDeferredPasses; }
// The end of a scope does not run the waiting pass; that takes a call to RunPendingPreviewPass.
DeferredPreviewPasses::~DeferredPreviewPasses() { --gDeferredPasses; }

namespace {

void RunPass() {
  // Any pass settles the waiting one, and a failed pass is not left pending.
  gPassPending = false;
  DoFilterRect();
  if (gFrame->result == noErr) gPicture = Picture::Output;
}

}  // namespace

void UpdatePreview() {
  // Without advanceState no preview part was ever delivered.
  if (gDialog.dragging || gFrame->result != noErr || !gContext.previewActive || !gStuff->advanceState) return;
  RunPass();
  InvalidatePreviewArea();
}

void RefreshProxy() {
  // Must come first: RequestPreview reads the area's size from proxyRect.
  RefreshProxyRect();
  RequestPreview();
}

void InvalidatePreviewArea() {
  if (!gDialogWindow) return;
  // A smaller picture leaves parts of the larger one behind.
  const bool erase = gPreviewZoom > gShownZoom || gMagnification != gShownMagnification;
  // Remembered for the next comparison: going from divisor 2 to 4 halves the picture's sides and
  // needs an erase, going back covers the old picture.
  gShownZoom = gPreviewZoom;
  gShownMagnification = gMagnification;
  // The frame of a picture that fills the area lies just outside it.
  RECT r = PreviewItemRect();
  InflateRect(&r, 1, 1);
  InvalidateRect(gDialogWindow, &r, erase);
}

void SetPreviewZoom(std::int32_t divisor, std::int32_t magnification) {
  if (divisor == gPreviewZoom && magnification == gMagnification) return;
  gPreviewZoom = divisor;
  gMagnification = magnification;
  RefreshProxy();
  // Deferring needs a picture already on show. Before the opening's first pass the else branch
  // runs the pass at once, even inside a deferring scope.
  if (gDeferredPasses > 0 && gPicture != Picture::None) {
    gPicture = Picture::Input;
    gPassPending = true;
  } else if (!gDialog.dragging && gFrame->result == noErr && gStuff->advanceState) {
    RunPass();
  }
  InvalidatePreviewArea();
}

void RequestPreviewZoom(std::int32_t divisor, std::int32_t magnification) {
  if (!gContext.previewActive) return;
  // Fit passes through unchanged for RequestPreview to resolve; 40 becomes 16.
  if (divisor <= 0 && divisor != kFitZoom) divisor = 1;
  if (divisor > 16) divisor = 16;
  SetPreviewZoom(divisor, magnification);
}

std::int32_t PreviewZoom() { return gPreviewZoom; }

// Host buffers go back through the host's own procs, so this has to run while those can still be
// called.
void ReleasePreviewBuffer() { gConversion.Release(); }

void PaintPreview(HWND dialog, bool showInput) {
  const PaintScope paint(dialog);
  const HDC dc = paint.dc();
  const FilterRecord& s = *gStuff;
  const Rect& source = s.outRect;
  const int sourceHeight = source.bottom - source.top, sourceWidth = source.right - source.left;
  const RECT item = PreviewItemRect();
  showInput = showInput || gPicture == Picture::Input;
  if (gPicture != Picture::None && gFrame->result == noErr && s.displayPixels && sourceHeight > 0 && sourceWidth > 0) {
    RECT to;
    // A picture smaller than the item is centred, a larger one starts at the item's edge and is
    // cut. With the item from 10 to 210 and a height of 100, top is (10 + 210 - 100) / 2 = 60 and
    // bottom 160.
    to.top = sourceHeight <= item.bottom - item.top ? (item.top + item.bottom - sourceHeight) / 2 : item.top;
    to.bottom = sourceHeight <= item.bottom - item.top ? to.top + sourceHeight : item.bottom;
    to.left = sourceWidth <= item.right - item.left ? (item.left + item.right - sourceWidth) / 2 : item.left;
    to.right = sourceWidth <= item.right - item.left ? to.left + sourceWidth : item.right;
    RECT frame{to.left - 1, to.top - 1, to.right + 1, to.bottom + 1};
    RECT meet;
    if (IntersectRect(&meet, &frame, &paint.dirty())) {
      FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      PSPixelMap map{};
      map.version = 1;
      // The bounds stay in the source's coordinates, cut to what fits: rows 100 to 400 in an item
      // 200 high end at 300.
      map.bounds = {source.top, source.left, std::min<std::int32_t>(source.bottom, source.top + (to.bottom - to.top)),
                    std::min<std::int32_t>(source.right, source.left + (to.right - to.left))};
      map.imageMode = s.imageMode;
      map.planeBytes = 1;
      const int sampleBytes = IsSixteenBit() ? 2 : 1;
      if (showInput) {
        map.baseAddr = const_cast<void*>(s.inData);
        map.rowBytes = s.inRowBytes;
        map.colBytes = (s.inHiPlane - s.inLoPlane + 1) * sampleBytes;
      } else {
        map.baseAddr = s.outData;
        map.rowBytes = s.outRowBytes;
        map.colBytes = (s.outHiPlane - s.outLoPlane + 1) * sampleBytes;
      }
      // When the 8-bit copy fails, the frame is drawn without a picture.
      const bool shown = map.baseAddr && (!IsSixteenBit() || UseEightBitCopy(map, item));
      if (shown) s.displayPixels(&map, &map.bounds, to.top, to.left, dc);
    }
  }
}
