/*
 * Collects the dialog's child windows that belong to the given slots, sorts them by slot and sends
 * them to the bottom of the z-order one by one.
 */
#include "TabOrder.h"

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ControlSlots.h"
#include "DialogWindow.h"

namespace {

bool IsWindowOf(const ControlRecord& c, HWND w) { return w == MainWindow(c) || w == Label(c) || w == ValueBox(c); }

// The place of the child's slot in the list, or -1.
int RankOf(HWND w, std::span<const int> slots) {
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (const ControlRecord* c = UsedSlot(slots[i]); c && IsWindowOf(*c, w)) return int(i);
  return -1;
}

}  // namespace

void ArrangeTabOrder(std::span<const int> slots) {
  if (!gDialogWindow) return;
  std::vector<std::pair<int, HWND>> ranked;
  // The list is complete before anything moves, since moving windows during the walk would change
  // what GW_HWNDNEXT finds.
  for (HWND w = GetWindow(gDialogWindow, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (const int rank = RankOf(w, slots); rank >= 0) ranked.emplace_back(rank, w);
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Each window goes below the one before: with ranks 0, 1, 2 the window of rank 2 ends up last.
  for (const auto& [rank, w] : ranked)
    SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}
