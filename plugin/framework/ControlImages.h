// Pictures of controls: bitmaps and icons from resources or files,
// metafiles in both formats, masked bitmaps loaded at their first draw.
#pragma once

#include <cstdint>

std::int32_t SetControlImage(int slot, const char* name, std::int32_t tag);
