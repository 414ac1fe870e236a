// The workspace's scroll bars: the area its image windows cover beyond its
// visible part, and where a scroll request takes the view.
#pragma once

#include <optional>

#include "WindowSizing.h"

struct Rect2 {
  int left, top, right, bottom;
};

// One scroll bar. The visible part always starts at position 0: scrolling
// moves the windows, not the workspace.
struct ScrollAxis {
  bool shown = false;
  int min = 0;
  int max = 0;  // last position covered
  int page = 0;
  bool operator==(const ScrollAxis&) const = default;
};

struct WorkspaceScrollBars {
  ScrollAxis horizontal, vertical;
  bool operator==(const WorkspaceScrollBars&) const = default;
};

// Bars for a workspace of `client` pixels (without bars) whose windows
// together cover `windows` (nullopt: no window shown, or one maximised). A
// bar is shown only where a window reaches beyond the edges; showing one
// narrows the room for the other. `bar` is a scroll bar's thickness.
WorkspaceScrollBars ScrollBarsFor(std::optional<Rect2> windows, Size2 client, Size2 bar);

enum class ScrollRequest { LineBack, LineForward, PageBack, PageForward, Start, End, To };

// The position a request takes the view to, within the bar's range; `to`
// is the position dragged to, `line` one step.
int ScrollTarget(const ScrollAxis& axis, ScrollRequest request, int to, int line);
