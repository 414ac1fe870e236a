#include "TwoLevelBlock.h"

#include <windows.h>

namespace {

void* NewLockedBlock(std::size_t size, HGLOBAL& handle) {
    handle = GlobalAlloc(GHND, size);
    if (!handle) return nullptr;
    void* p = GlobalLock(handle);
    if (!p) GlobalFree(handle);
    return p;
}

}  // namespace

void** NewTwoLevelBlock(std::size_t size) {
    HGLOBAL outerHandle, innerHandle;
    auto outer = static_cast<void**>(NewLockedBlock(sizeof(void*), outerHandle));
    if (!outer) return nullptr;
    void* inner = NewLockedBlock(size, innerHandle);
    if (!inner) {
        GlobalUnlock(outerHandle);
        GlobalFree(outerHandle);
        return nullptr;
    }
    *outer = inner;
    return outer;
}
