// Image codecs hand over most photos as rows of 3-byte pixels (blue, green,
// red); the bitmap holds 4 bytes a pixel. Converting here rather than through
// the codecs' own converters costs a fraction of their time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Bitmap32.h"

// `count` 3-byte pixels to opaque bitmap pixels.
void ExpandBgrRow(const std::uint8_t* in, TColor32* out, std::size_t count);

// `count` bitmap pixels to 3 bytes each, the alpha dropped.
void PackBgrRow(const TColor32* in, std::uint8_t* out, std::size_t count);
