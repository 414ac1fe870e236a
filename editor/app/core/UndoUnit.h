// Linear undo history of one image window: one whole image per state; state
// 0 is the image as opened. A state shares its pixels with the image it was
// taken from, so recording one copies nothing.
#pragma once

#include <vector>

#include "Bitmap32.h"

class TUndoUnit {
 public:
  TUndoUnit();

  // Records `image` as the state after the current one and makes it the
  // newest; states Redo could have reached are released. Needs memory only
  // to grow the slot array: when that runs out the history is left exactly
  // as it was and std::bad_alloc propagates.
  void Push(const TBitmap32& image);
  // Makes `image` state 0; positions unchanged.
  void SetBase(const TBitmap32& image) noexcept;
  // Releases every stored state (slots keep placeholders); positions unchanged.
  void Reset() noexcept;

  bool CanUndo() const { return FIndex > 0; }
  bool CanRedo() const { return FIndex < FTop; }
  // Move one state and return it, for the caller to copy (share) from.
  // Throw std::logic_error when there is no such state.
  const TBitmap32& StepBack();
  const TBitmap32& StepForward();

  int Index() const { return FIndex; }
  int Top() const { return FTop; }
  int SlotCount() const { return int(FSlots.size()); }
  const TBitmap32& Slot(int i) const { return FSlots.at(std::size_t(i)); }

  static constexpr int kInitialSlots = 4;
  static constexpr int kPlaceholderSize = 10;

 private:
  int FIndex = 0;
  int FTop = 0;
  // What a slot without a state holds; every such slot shares its pixels.
  TBitmap32 FPlaceholder;
  std::vector<TBitmap32> FSlots;
};
