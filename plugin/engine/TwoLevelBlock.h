// Blocks handed to the host: a pointer to a small record whose first field
// points at the block itself, in movable zero-filled global memory, locked
// for life and never freed by the module (the host owns them).
#pragma once

#include <cstddef>

// Room before the block for the reference record; keeps the block aligned
// for any of its fields on both 32-bit and 64-bit Windows.
constexpr std::size_t kTwoLevelHeaderSize = 16;

// Returns the outer reference, or null when memory runs out. The record and
// the block share one allocation, so that a host freeing the reference by
// its global-memory handle releases the block too.
void** NewTwoLevelBlock(std::size_t size);
