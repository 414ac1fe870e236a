// Linear undo history of one image window: whole copies of the image, one per
// state; state 0 is the image as opened.
#pragma once

#include <memory>
#include <vector>

#include "Bitmap32.h"

class TUndoUnit {
 public:
  TUndoUnit();

  // Stores a copy of `image` as the state after the current one and makes it
  // the newest; states Redo could have reached are released. When memory runs
  // out the history is left exactly as it was and std::bad_alloc propagates.
  void Push(const TBitmap32& image);
  // Replaces state 0 with a copy of `image`; positions unchanged.
  void SetBase(const TBitmap32& image);
  // Releases every stored state (slots keep placeholders); positions unchanged.
  void Reset();

  bool CanUndo() const { return FIndex > 0; }
  bool CanRedo() const { return FIndex < FTop; }
  // Move one state and return it, for the caller to copy from. Throw
  // std::logic_error when there is no such state.
  const TBitmap32& StepBack();
  const TBitmap32& StepForward();

  int Index() const { return FIndex; }
  int Top() const { return FTop; }
  int SlotCount() const { return int(FSlots.size()); }
  const TBitmap32& Slot(int i) const { return *FSlots.at(std::size_t(i)); }

  static constexpr int kInitialSlots = 4;
  static constexpr int kPlaceholderSize = 10;

 private:
  static std::unique_ptr<TBitmap32> NewPlaceholder();

  int FIndex = 0;
  int FTop = 0;
  std::vector<std::unique_ptr<TBitmap32>> FSlots;
};
