/*
 * Decides which scroll bars the workspace needs from the rectangle its windows cover, and turns a
 * scroll request into a position on one of those bars. Each bar's max is the last position
 * covered, not one past it, and ScrollTarget counts on that.
 */
#include "WorkspaceScroll.h"

#include <algorithm>

namespace {
bool Beyond(int low, int high, int length) { return low < 0 || high > length; }

ScrollAxis Axis(bool shown, int low, int high, int length) {
  if (!shown) return {};
  return {true, std::min(low, 0), std::max(high, length) - 1, length};
}
}  // namespace

WorkspaceScrollBars ScrollBarsFor(std::optional<Rect2> windows, Size2 client, Size2 bar) {
  if (!windows) return {};
  const Rect2 w = *windows;
  int width = client.width, height = client.height;
  bool horizontal = false, vertical = false;
  // Each bar shown takes room from the other direction: settled in two rounds.
  for (int round = 0; round < 2; ++round) {
    // Round two catches a bar forced by the other one. With client 800 x 600, bars 17 thick and
    // windows to 790 x 700, round one shows only the vertical bar, which cuts the width to 783;
    // 790 no longer fits, so round two adds the horizontal one.
    horizontal = Beyond(w.left, w.right, width);
    vertical = Beyond(w.top, w.bottom, height);
    width = client.width - (vertical ? bar.width : 0);
    height = client.height - (horizontal ? bar.height : 0);
  }
  return {Axis(horizontal, w.left, w.right, width), Axis(vertical, w.top, w.bottom, height)};
}

int ScrollTarget(const ScrollAxis& axis, ScrollRequest request, int to, int line) {
  // The last position still fills a page: min -50, max 899, page 800 gives 100. std::clamp needs
  // last >= min, hence the std::max.
  const int last = std::max(axis.min, axis.max - axis.page + 1);
  int target = 0;
  switch (request) {
    case ScrollRequest::LineBack:
      target = -line;
      break;
    case ScrollRequest::LineForward:
      target = line;
      break;
    case ScrollRequest::PageBack:
      target = -axis.page;
      break;
    case ScrollRequest::PageForward:
      target = axis.page;
      break;
    case ScrollRequest::Start:
      target = axis.min;
      break;
    case ScrollRequest::End:
      target = last;
      break;
    case ScrollRequest::To:
      target = to;
      break;
  }
  return std::clamp(target, axis.min, last);
}
