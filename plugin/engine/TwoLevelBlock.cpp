#include "TwoLevelBlock.h"

#include <windows.h>

void** NewTwoLevelBlock(std::size_t size) {
  const HGLOBAL handle = GlobalAlloc(GHND, kTwoLevelHeaderSize + size);
  if (!handle) return nullptr;
  auto outer = static_cast<void**>(GlobalLock(handle));
  if (!outer) {
    GlobalFree(handle);
    return nullptr;
  }
  *outer = reinterpret_cast<char*>(outer) + kTwoLevelHeaderSize;
  return outer;
}
