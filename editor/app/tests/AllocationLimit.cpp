/*
 * Replaces the global allocation operators with malloc and free, throwing std::bad_alloc for a
 * request whose size equals a nonzero gRefusedAllocationSize.
 */
#include "AllocationLimit.h"

#include <cstdlib>
#include <new>

std::size_t gRefusedAllocationSize = 0;

void* operator new(std::size_t size) {
  if (gRefusedAllocationSize && size == gRefusedAllocationSize) throw std::bad_alloc();
  // malloc(0) may return null, which would look like exhaustion, so zero bytes become one.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
