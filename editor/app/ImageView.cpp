/*
 * Shows a bitmap in a child window at a scale and lets the user scroll over it. A change of the
 * bitmap, scale, offset or window size updates the shared offset and the scroll bars and
 * invalidates the window; the drawing waits for WM_PAINT. Opaque pixels that need no colour
 * conversion are then blitted straight from the bitmap, while others go through FShown, a finished
 * copy of the view that is reused as long as its key matches. Mouse, key and wheel input is handed
 * to callbacks, so the owner decides what a click means.
 */
#include "ImageView.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Fonts.h"
#include "Application.h"
#include "Bitmap32Draw.h"
#include "Checkerboard.h"
#include "NearestResampler.h"
#include "ParallelRows.h"
#include "ShiftPixels.h"
#include "OwnedHandles.h"
#include "RunTrace.h"
#include "ScreenColours.h"
#include "WindowClass.h"
#include "WindowObject.h"
#include "WindowSizing.h"

namespace {
constexpr TColor32 kBackground = Color32(0, 0, 0);
// In screen pixels, so an arrow click moves the view equally far at any scale.
constexpr int kLineStep = 16;
// The checkerboard's squares at 96 dots per inch.
constexpr int kCheckerSquare = 8;
constexpr int kConvertingThreads = 4;

}  // namespace

TImageView::TImageView(HWND parent) {
  // No class cursor or background: the view answers WM_SETCURSOR and paints every pixel itself.
  app::RegisterWindowClass({.name = ClassName(), .procedure = &TImageView::WindowProc, .style = CS_DBLCLKS});
  FCursor = app::HandCursor();
  RECT r;
  GetClientRect(parent, &r);
  CreateWindowExW(0, ClassName(), L"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | WS_CLIPSIBLINGS, 0, 0, r.right,
                  r.bottom, parent, nullptr, app::Instance(), this);
  // The result of CreateWindowExW is not used: WindowProc gets `this` through the creation
  // parameter and FWindow is filled there, so an empty FWindow means that creation failed.
  if (!FWindow) throw std::runtime_error("Cannot create the image view.");
  // The counter makes FShown stale even when the bitmap keeps its address and size. A smaller
  // bitmap can leave the offset past its end, so the offset is clamped before the bars read it.
  FBitmap.OnChange = [this] {
    ++FGeneration;
    FTranslucent.reset();
    ClampOffset();
    UpdateScrollBars();
    InvalidateRect(Handle(), nullptr, FALSE);
  };
  UpdateScrollBars();
}

// Members go in reverse order, the window before the bitmap; a change reported by the bitmap after
// that would reach a window that is gone.
TImageView::~TImageView() { FBitmap.OnChange = nullptr; }

SIZE TImageView::ContentSize() const {
  return {ScaledLength(FBitmap.Width(), FScale), ScaledLength(FBitmap.Height(), FScale)};
}

SIZE TImageView::ClientSize() const {
  RECT r;
  GetClientRect(Handle(), &r);
  return {r.right, r.bottom};
}

// An axis on which the image fits is centred and ignores FOffset: an image 200 wide in a view of
// 500 gives -(500 - 200) / 2 = -150, so it starts 150 pixels from the left edge.
POINT TImageView::Origin() const {
  const SIZE content = ContentSize(), client = ClientSize();
  POINT p;
  p.x = content.cx <= client.cx ? -(client.cx - content.cx) / 2 : FOffset.x;
  p.y = content.cy <= client.cy ? -(client.cy - content.cy) / 2 : FOffset.y;
  return p;
}

// Content of 1000 in a view of 300 allows offsets 0 to 700. The inner max keeps the upper bound
// from falling below 0, which std::clamp does not allow.
void TImageView::ClampOffset() {
  const SIZE content = ContentSize(), client = ClientSize();
  FOffset.x = std::clamp<LONG>(FOffset.x, 0, std::max<LONG>(0, content.cx - client.cx));
  FOffset.y = std::clamp<LONG>(FOffset.y, 0, std::max<LONG>(0, content.cy - client.cy));
}

void TImageView::UpdateScrollBars() {
  const SIZE content = ContentSize(), client = ClientSize();
  SetScrollBar(SB_HORZ, content.cx, client.cx, FOffset.x);
  SetScrollBar(SB_VERT, content.cy, client.cy, FOffset.y);
}

void TImageView::SetScrollBar(int bar, LONG content, LONG client, LONG position) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  // SIF_DISABLENOSCROLL greys a bar that has nothing to scroll instead of removing it, so the
  // client area keeps its size.
  si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  si.nMax = std::max<LONG>(0, content - 1);
  si.nPage = UINT(std::max<LONG>(0, client));
  si.nPos = position;
  // Setting a bar redraws it even when nothing changed, which under Wine
  // costs more than a frame; every change of the image calls this. The bar
  // stores its page capped at the range and its position within it, so the
  // request is compared in that form.
  const UINT storedPage = std::min<UINT>(si.nPage, UINT(si.nMax - si.nMin + 1));
  // For content 1000 and a view of 300 the range is 0 to 999 and the last position 999 - 299 =
  // 700, the same limit as in ClampOffset.
  const int storedPos = std::clamp<int>(si.nPos, si.nMin, si.nMax - std::max(int(storedPage) - 1, 0));
  SCROLLINFO now{};
  now.cbSize = sizeof(now);
  now.fMask = SIF_ALL;
  if (GetScrollInfo(Handle(), bar, &now) && now.nMin == si.nMin && now.nMax == si.nMax && now.nPage == storedPage &&
      now.nPos == storedPos)
    return;
  SetScrollInfo(Handle(), bar, &si, TRUE);
}

void TImageView::SetColourProfile(const std::vector<std::uint8_t>& profile) {
  const WindowDc dc(Handle());
  FScreenColours = ScreenConversion(profile, dc.get());
  // The profile is not part of ShownKey; only this count tells PrepareShown that the colours
  // changed.
  ++FGeneration;
  InvalidateRect(Handle(), nullptr, FALSE);
}

// Works from Origin, which also holds for a centred image. For a view 400 wide at scale 1 and
// origin 100, the middle is image point 300; at scale 2 the offset becomes 300 * 2 - 200 = 400.
// The scale must not be 0, as the next call divides by it.
void TImageView::SetScale(float scale) {
  const SIZE client = ClientSize();
  const POINT origin = Origin();
  // Image point at the middle of the view, kept there.
  const double cx = (origin.x + client.cx / 2.0) / FScale;
  const double cy = (origin.y + client.cy / 2.0) / FScale;
  FScale = scale;
  FOffset.x = LONG(std::lround(cx * scale - client.cx / 2.0));
  FOffset.y = LONG(std::lround(cy * scale - client.cy / 2.0));
  ClampOffset();
  UpdateScrollBars();
  InvalidateRect(Handle(), nullptr, FALSE);
}

// Nothing is repainted when the clamp takes back the whole move, as at an edge or on an axis where
// the image is centred.
void TImageView::Scroll(int dx, int dy) {
  const POINT before = Origin();
  FOffset = before;
  FOffset.x += dx;
  FOffset.y += dy;
  ClampOffset();
  if (Origin().x != before.x || Origin().y != before.y) {
    UpdateScrollBars();
    InvalidateRect(Handle(), nullptr, FALSE);
  }
}

// Turns a request into a wanted position and hands Scroll the difference. The SB_ names for up and
// down have the same values as those for left and right, so one switch serves both bars.
void TImageView::OnScroll(int bar, WORD request) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  GetScrollInfo(Handle(), bar, &si);
  int pos = si.nPos;
  const int page = int(si.nPage);
  switch (request) {
    case SB_LINEUP:
      pos -= kLineStep;
      break;
    case SB_LINEDOWN:
      pos += kLineStep;
      break;
    case SB_PAGEUP:
      pos -= page;
      break;
    case SB_PAGEDOWN:
      pos += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // The message itself carries only 16 bits of the position; nTrackPos has all 32.
      pos = si.nTrackPos;
      break;
    case SB_TOP:
      pos = 0;
      break;
    case SB_BOTTOM:
      // Past the last valid position; ClampOffset brings it back.
      pos = si.nMax;
      break;
    default:
      return;
  }
  const POINT origin = Origin();
  if (bar == SB_HORZ)
    Scroll(pos - std::max<LONG>(origin.x, 0), 0);
  else
    Scroll(0, pos - std::max<LONG>(origin.y, 0));
}

RECT TImageView::GripRect() const {
  RECT window, client;
  GetWindowRect(Handle(), &window);
  GetClientRect(Handle(), &client);
  POINT corner{client.right, client.bottom};
  ClientToScreen(Handle(), &corner);
  return {corner.x - window.left, corner.y - window.top,
          corner.x - window.left + app::SystemMetricFor(Handle(), SM_CXVSCROLL),
          corner.y - window.top + app::SystemMetricFor(Handle(), SM_CYHSCROLL)};
}

void TImageView::ConvertShown(TBitmap32& pixels) const {
  if (!FScreenColours || pixels.Empty()) return;
  // The conversion is the one costly step: a few cores share it.
  const int width = pixels.Width();
  TColor32* const bits = pixels.Bits();
  // Rows lie one after another in memory, so a band begins at first * width; the size_t casts keep
  // that product from overflowing int.
  ParallelRows(pixels.Height(), std::min(kConvertingThreads, DefaultThreadCount()), [&](int first, int last) {
    FScreenColours->Apply(bits + std::size_t(first) * width, std::size_t(last - first) * width);
  });
}

// Shifting the origin by the part's corner samples the same image points as a whole drawing would.
// An empty part is normal: a scroll along one axis leaves the other strip without width or height.
void TImageView::ShowPart(const RECT& part, POINT origin) {
  const int w = part.right - part.left, h = part.bottom - part.top;
  if (w <= 0 || h <= 0) return;
  TBitmap32 piece(w, h);
  ResampleNearest(FBitmap, FScale, origin.x + part.left, origin.y + part.top, kBackground, piece);
  ConvertShown(piece);
  for (int y = 0; y < h; ++y) std::copy_n(piece.ScanLine(y), w, FShown.ScanLine(part.top + y) + part.left);
}

// FTranslucent must hold a value here; Paint sees to that before it calls.
void TImageView::PrepareShown(POINT origin, int square) {
  const SIZE client = ClientSize();
  const TBitmap32& document = FBitmap;
  const ShownKey key{document.Bits(), document.Width(), document.Height(), FScale, origin.x,
                     origin.y,        client.cx,        client.cy,         square, FGeneration};
  if (key == FShownKey) return;
  // After a scroll of an opaque picture, what was drawn moves and only the
  // strips it uncovers are drawn afresh; the checkerboard stays put on the
  // screen, so a picture with one behind it is drawn whole.
  ShownKey moved = FShownKey;
  // With the new origin put in, the old key equals the new one only if scrolling is all that
  // happened.
  moved.originX = key.originX;
  moved.originY = key.originY;
  const LONG dx = origin.x - FShownKey.originX, dy = origin.y - FShownKey.originY;
  const bool shifts = moved == key && !*FTranslucent && std::abs(dx) < client.cx && std::abs(dy) < client.cy;
  // Emptied while FShown is being changed, so an exception midway cannot leave a half-drawn view
  // that passes for finished.
  FShownKey = {};
  if (shifts) {
    ShiftPixels(FShown, int(dx), int(dy));
    // In a view of 400 x 300 with dx = 10 and dy = 20, the first strip is rows 280 to 300 over the
    // full width and the second is columns 390 to 400 of rows 0 to 280, so the shared corner is
    // drawn once.
    const LONG top = dy >= 0 ? 0 : -dy, bottom = dy >= 0 ? client.cy - dy : client.cy;
    ShowPart(dy >= 0 ? RECT{0, client.cy - dy, client.cx, client.cy} : RECT{0, 0, client.cx, -dy}, origin);
    ShowPart(dx >= 0 ? RECT{client.cx - dx, top, client.cx, bottom} : RECT{0, top, -dx, bottom}, origin);
  } else {
    if (FShown.Width() != client.cx || FShown.Height() != client.cy) FShown.SetSize(client.cx, client.cy);
    ResampleNearest(document, FScale, origin.x, origin.y, kBackground, FShown);
    ConvertShown(FShown);
    // Laid on after the conversion, so the board's own colours are not converted.
    if (*FTranslucent) LayOnCheckerboard(FShown, 0, 0, square);
  }
  FShownKey = key;
}

void TImageView::Paint() {
  runtrace::Mark("image window paints");
  PaintScope paint(Handle());
  const RECT& area = paint.dirty();
  const POINT origin = Origin();
  // The bitmap's change handler empties this, so the pixels are searched once per change and not
  // at each paint.
  if (!FTranslucent) FTranslucent = AnyTranslucent(FBitmap);
  if (!FScreenColours && !*FTranslucent) {
    // One blit of the area to repaint, nothing erased first, so nothing
    // flickers; only that area is sampled, so a window uncovering part of a
    // large picture costs only that part.
    DrawBitmap32Scaled(paint.dc(), area, FBitmap, FScale, origin.x + area.left, origin.y + area.top, kBackground);
  } else {
    // The checkerboard keeps to the window, as the picture scrolls over it.
    PrepareShown(origin, MulDiv(kCheckerSquare, GetDeviceCaps(paint.dc(), LOGPIXELSX), 96));
    DrawBitmap32Part(paint.dc(), area, FShown, area.left, area.top);
  }
  runtrace::Mark("image window painted");
}

LRESULT CALLBACK TImageView::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = app::WindowObject(hwnd, msg, lp, &TImageView::FWindow);
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  return app::GuardedResult([&] { return self->HandleMessage(msg, wp, lp); });
}

LRESULT TImageView::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // Read as signed values: positions are negative on a screen left of the primary one, or while a
  // captured mouse is left of the view.
  const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SIZE:
      ClampOffset();
      UpdateScrollBars();
      InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    case WM_HSCROLL:
      OnScroll(SB_HORZ, LOWORD(wp));
      return 0;
    case WM_VSCROLL:
      OnScroll(SB_VERT, LOWORD(wp));
      return 0;
    case WM_NCHITTEST: {
      const LRESULT hit = DefWindowProcW(Handle(), msg, wp, lp);
      RECT window, grip = GripRect();
      GetWindowRect(Handle(), &window);
      const POINT p{x - window.left, y - window.top};
      return PtInRect(&grip, p) ? HTBOTTOMRIGHT : hit;
    }
    case WM_NCLBUTTONDOWN:
      if (wp == HTBOTTOMRIGHT) {
        // The grip sizes the image window that holds the view.
        SendMessageW(GetParent(Handle()), WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, lp);
        return 0;
      }
      break;
    case WM_NCPAINT: {
      // The default handling draws the bars first; the grip goes over the corner they leave.
      DefWindowProcW(Handle(), msg, wp, lp);
      WindowDc dc(Handle(), DcArea::Whole);
      RECT grip = GripRect();
      DrawFrameControl(dc.get(), &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT) {
        if (!app::ApplyOverrideCursor()) ::SetCursor(FCursor);
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      SetFocus(Handle());
      // With the capture, a drag that leaves the view still sends its moves and its button release
      // here.
      SetCapture(Handle());
      if (OnMouseDown)
        OnMouseDown(msg == WM_LBUTTONDOWN ? MK_LBUTTON : msg == WM_RBUTTONDOWN ? MK_RBUTTON : MK_MBUTTON, x, y);
      return 0;
    case WM_MOUSEMOVE:
      if (OnMouseMove) OnMouseMove((wp & MK_LBUTTON) != 0, x, y);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // `wp` names the buttons still down. When left and right are held and left is released,
      // MK_RBUTTON remains and so does the capture.
      if (!(wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) ReleaseCapture();
      if (OnMouseUp) OnMouseUp(msg == WM_LBUTTONUP ? MK_LBUTTON : msg == WM_RBUTTONUP ? MK_RBUTTON : MK_MBUTTON, x, y);
      return 0;
    case WM_KEYDOWN:
      if (OnKeyDown) OnKeyDown(wp);
      return 0;
    case WM_MOUSEWHEEL:
      if (OnMouseWheel) OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wp));
      return 0;
  }
  return DefWindowProcW(Handle(), msg, wp, lp);
}
