// The window tests' own operator new can refuse allocations of one size for
// a scope, so that a test can run the editor out of memory at one point.
#pragma once

#include <cstddef>

// Allocations of exactly this many bytes throw std::bad_alloc; 0 refuses none.
extern std::size_t gRefusedAllocationSize;

class RefuseAllocations {
 public:
  explicit RefuseAllocations(std::size_t bytes) { gRefusedAllocationSize = bytes; }
  ~RefuseAllocations() { gRefusedAllocationSize = 0; }
  RefuseAllocations(const RefuseAllocations&) = delete;
  RefuseAllocations& operator=(const RefuseAllocations&) = delete;
};
