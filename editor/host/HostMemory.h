// The memory figure offered to plug-ins (maxSpace and the space routine).
#pragma once

#include <cstdint>

// The total physical memory when below 214,783,648 bytes, else 200,000,000.
constexpr std::int32_t MemoryFigure(std::uint64_t totalPhysicalBytes) {
  return totalPhysicalBytes < 214783648u ? std::int32_t(totalPhysicalBytes) : 200000000;
}
