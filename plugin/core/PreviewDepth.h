// The 8-bit copy of a 16-bit preview that hosts can display: one byte per
// plane, each sample shifted right by 7 (the 16-bit range ends at 32768).
#pragma once

#include <cstddef>
#include <cstdint>

// The 8-bit mode a 16-bit mode is shown in; 0 for modes that need no copy.
std::int32_t EightBitModeFor(std::int32_t mode);
std::uint8_t EightBitSample(std::uint16_t sample);
// Copies width x height pixels of planes samples each; the source steps
// are in bytes, the copy is packed (planes bytes a pixel, planes x width a row).
void CopyToEightBits(const std::uint8_t* source, std::int32_t rowBytes, std::int32_t columnBytes, std::int32_t planes,
                     std::int32_t width, std::int32_t height, std::uint8_t* copy);
