#include "TwoLevelBlock.h"

#include <windows.h>

#include "OwnedHandles.h"

void** NewTwoLevelBlock(std::size_t size) {
  OwnedGlobal handle(GlobalAlloc(GHND, kTwoLevelHeaderSize + size));
  auto outer = static_cast<void**>(handle ? GlobalLock(handle.get()) : nullptr);
  if (!outer) return nullptr;
  // Locked for good: the block is the host's to keep, never freed by the module.
  handle.release();
  *outer = reinterpret_cast<char*>(outer) + kTwoLevelHeaderSize;
  return outer;
}
