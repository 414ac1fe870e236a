/*
 * Subclasses the workspace window and sets its scroll bars from where the image windows stand.
 * Procedure finds the object in the window's user data and hands messages to HandleMessage, which
 * answers scrolling and recounts itself and leaves the rest to the original procedure. A bar's
 * position is set to 0 for the view as it is now; Scroll moves the windows by a distance from
 * there, and Update then measures afresh.
 */
#include "WorkspaceScrolling.h"

#include <algorithm>
#include <optional>

#include "Application.h"
#include "Fonts.h"
#include "WorkspaceScroll.h"

namespace {
// The area the shown image windows cover, in workspace coordinates; none
// while a window is maximised, which fills the workspace.
std::optional<Rect2> WindowsArea(HWND workspace) {
  std::optional<Rect2> area;
  for (HWND w = GetWindow(workspace, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w)) continue;
    if (IsZoomed(w)) return std::nullopt;
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, workspace, reinterpret_cast<POINT*>(&r), 2);
    if (!area) area = Rect2{r.left, r.top, r.right, r.bottom};
    area = Rect2{std::min<int>(area->left, r.left), std::min<int>(area->top, r.top),
                 std::max<int>(area->right, r.right), std::max<int>(area->bottom, r.bottom)};
  }
  return area;
}

void Apply(HWND workspace, int bar, const ScrollAxis& axis) {
  if (axis.shown) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = axis.min;
    info.nMax = axis.max;
    info.nPage = UINT(axis.page);
    info.nPos = 0;
    SetScrollInfo(workspace, bar, &info, TRUE);
  }
  ShowScrollBar(workspace, bar, axis.shown);
}

// The vertical names serve both bars: SB_LINELEFT, SB_PAGELEFT, SB_LEFT and their opposites have
// the same values.
std::optional<ScrollRequest> RequestOf(WORD code) {
  switch (code) {
    case SB_LINEUP:
      return ScrollRequest::LineBack;
    case SB_LINEDOWN:
      return ScrollRequest::LineForward;
    case SB_PAGEUP:
      return ScrollRequest::PageBack;
    case SB_PAGEDOWN:
      return ScrollRequest::PageForward;
    case SB_TOP:
      return ScrollRequest::Start;
    case SB_BOTTOM:
      return ScrollRequest::End;
    case SB_THUMBPOSITION:
      return ScrollRequest::To;
    default:  // the windows follow the thumb once it is let go
      return std::nullopt;
  }
}
}  // namespace

TWorkspaceScroller::TWorkspaceScroller(HWND workspace) : FWorkspace(workspace) {
  // Stored before the procedure is swapped, since Procedure looks the object up here. Update comes
  // last because a bar it shows sends WM_SIZE, which needs FOriginal.
  SetWindowLongPtrW(FWorkspace, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  FOriginal = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(FWorkspace, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWorkspaceScroller::Procedure)));
  Update();
}

TWorkspaceScroller::~TWorkspaceScroller() {
  // Once the window is gone, or WM_NCDESTROY has cleared its user data, there is nothing left to
  // restore.
  if (!IsWindow(FWorkspace) || GetWindowLongPtrW(FWorkspace, GWLP_USERDATA) != reinterpret_cast<LONG_PTR>(this)) return;
  SetWindowLongPtrW(FWorkspace, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOriginal));
  SetWindowLongPtrW(FWorkspace, GWLP_USERDATA, 0);
}

void TWorkspaceScroller::Update() {
  // Showing or hiding a bar resizes the workspace, which asks again.
  if (FUpdating) return;
  FUpdating = true;
  // Clears the flag on every way out, an exception included; left set, it would stop all later
  // updates.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{FUpdating};
  RECT client;
  GetClientRect(FWorkspace, &client);
  const LONG style = GetWindowLongW(FWorkspace, GWL_STYLE);
  const Size2 bar{app::SystemMetricFor(FWorkspace, SM_CXVSCROLL), app::SystemMetricFor(FWorkspace, SM_CYHSCROLL)};
  // The client area as it would be with neither bar shown, so that a bar's own presence does not
  // sway the decision: 983 pixels beside a 17 pixel vertical bar count as 1000.
  const Size2 room{client.right + ((style & WS_VSCROLL) ? bar.width : 0),
                   client.bottom + ((style & WS_HSCROLL) ? bar.height : 0)};
  const WorkspaceScrollBars bars = ScrollBarsFor(WindowsArea(FWorkspace), room, bar);
  Apply(FWorkspace, SB_HORZ, bars.horizontal);
  Apply(FWorkspace, SB_VERT, bars.vertical);
}

void TWorkspaceScroller::Scroll(int bar, WORD code) {
  const std::optional<ScrollRequest> request = RequestOf(code);
  if (!request) return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  if (!GetScrollInfo(FWorkspace, bar, &info)) return;
  const ScrollAxis axis{true, info.nMin, info.nMax, int(info.nPage)};
  const int line = app::SystemMetricFor(FWorkspace, bar == SB_HORZ ? SM_CXHSCROLL : SM_CYVSCROLL);
  // The thumb's place comes from nTrackPos, which has 32 bits; the scroll message itself carries
  // only 16.
  const int target = ScrollTarget(axis, *request, info.nTrackPos, line);
  if (target == 0) return;
  // Scrolling forward moves the windows back, hence the minus: a target of 120 on the horizontal
  // bar shifts them 120 pixels left.
  ScrollWindowEx(FWorkspace, bar == SB_HORZ ? -target : 0, bar == SB_VERT ? -target : 0, nullptr, nullptr, nullptr,
                 nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  Update();
}

LRESULT TWorkspaceScroller::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (lp != 0) break;  // a scroll bar control's, not the workspace's own
      Scroll(msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wp));
      return 0;
    case kRecountMessage:
      Update();
      return 0;
    case WM_SIZE: {
      // The original procedure goes first, so that Update measures the windows after it has dealt
      // with the new size.
      const LRESULT result = CallWindowProcW(FOriginal, FWorkspace, msg, wp, lp);
      Update();
      return result;
    }
  }
  return CallWindowProcW(FOriginal, FWorkspace, msg, wp, lp);
}

LRESULT CALLBACK TWorkspaceScroller::Procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<TWorkspaceScroller*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  const WNDPROC original = self->FOriginal;
  if (msg == WM_NCDESTROY) {
    // The workspace goes first: its own procedure finishes it.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    // Zero also tells the destructor, should the object outlive the window, to leave it alone.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return CallWindowProcW(original, hwnd, msg, wp, lp);
  }
  return app::GuardedResult([&] { return self->HandleMessage(msg, wp, lp); });
}
