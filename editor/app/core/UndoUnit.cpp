#include "UndoUnit.h"

#include <stdexcept>
#include <utility>

std::unique_ptr<TBitmap32> TUndoUnit::NewPlaceholder() {
  return std::make_unique<TBitmap32>(kPlaceholderSize, kPlaceholderSize);
}

TUndoUnit::TUndoUnit() {
  FSlots.reserve(kInitialSlots);
  for (int i = 0; i < kInitialSlots; ++i) FSlots.push_back(NewPlaceholder());
}

void TUndoUnit::Push(const TBitmap32& image) {
  // Everything that can fail happens before the history is touched.
  auto copy = std::make_unique<TBitmap32>(image);
  const int next = FIndex + 1;
  const int released = FTop > next ? FTop - next : 0;
  std::vector<std::unique_ptr<TBitmap32>> placeholders;
  placeholders.reserve(std::size_t(released));
  for (int i = 0; i < released; ++i) placeholders.push_back(NewPlaceholder());
  if (next >= SlotCount()) FSlots.reserve(std::size_t(next) + 1);  // grows one slot at a time

  if (next >= SlotCount()) FSlots.emplace_back();
  FSlots[std::size_t(next)] = std::move(copy);
  for (int i = 0; i < released; ++i) FSlots[std::size_t(next + 1 + i)] = std::move(placeholders[std::size_t(i)]);
  FIndex = next;
  FTop = next;
}

void TUndoUnit::SetBase(const TBitmap32& image) {
  auto copy = std::make_unique<TBitmap32>(image);
  FSlots[0] = std::move(copy);
}

void TUndoUnit::Reset() {
  std::vector<std::unique_ptr<TBitmap32>> fresh;
  fresh.reserve(FSlots.size());
  for (std::size_t i = 0; i < FSlots.size(); ++i) fresh.push_back(NewPlaceholder());
  FSlots.swap(fresh);
}

const TBitmap32& TUndoUnit::StepBack() {
  if (!CanUndo()) throw std::logic_error("There is no earlier state.");
  --FIndex;
  return *FSlots[std::size_t(FIndex)];
}

const TBitmap32& TUndoUnit::StepForward() {
  if (!CanRedo()) throw std::logic_error("There is no later state.");
  ++FIndex;
  return *FSlots[std::size_t(FIndex)];
}
