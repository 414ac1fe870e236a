/*
 * Holds image states in a row of slots, with FIndex at the current one and FTop at the last that
 * Push stored. Stepping moves FIndex only, so undone states stay available until the next Push.
 */
#include "UndoUnit.h"

#include <stdexcept>

TUndoUnit::TUndoUnit() : FPlaceholder(kPlaceholderSize, kPlaceholderSize), FSlots(kInitialSlots, FPlaceholder) {}

void TUndoUnit::Push(const TBitmap32& image) {
  const int next = FIndex + 1;
  if (next >= SlotCount()) {
    // Grows one slot at a time; the only step that can fail comes first.
    FSlots.reserve(std::size_t(next) + 1);
    FSlots.push_back(FPlaceholder);
  }
  FSlots[std::size_t(next)] = image;
  // Overwrites the undone states beyond the new one, which can no longer be reached.
  for (int i = next + 1; i <= FTop; ++i) FSlots[std::size_t(i)] = FPlaceholder;
  FIndex = next;
  FTop = next;
}

void TUndoUnit::SetBase(const TBitmap32& image) noexcept { FSlots[0] = image; }

void TUndoUnit::Reset() noexcept {
  for (TBitmap32& slot : FSlots) slot = FPlaceholder;
}

const TBitmap32& TUndoUnit::StepBack() {
  if (!CanUndo()) throw std::logic_error("There is no earlier state.");
  --FIndex;
  // Refers to the slot itself, so a later Push that grows FSlots can invalidate it.
  return FSlots[std::size_t(FIndex)];
}

const TBitmap32& TUndoUnit::StepForward() {
  if (!CanRedo()) throw std::logic_error("There is no later state.");
  ++FIndex;
  return FSlots[std::size_t(FIndex)];
}
