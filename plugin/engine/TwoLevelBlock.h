// Blocks handed to the host: a pointer to a small record whose first field
// points at the block itself, both in movable zero-filled global memory,
// locked for life and never freed by the module (the host owns them).
#pragma once

#include <cstddef>

// Returns the outer reference, or null when memory runs out.
void** NewTwoLevelBlock(std::size_t size);
