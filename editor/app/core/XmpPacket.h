// The few values of an XMP packet that describe the pixels, brought in line
// with a saved picture.
#pragma once

#include <cstdint>
#include <span>

#include "ByteFields.h"

// The packet with its orientation (tiff:Orientation) upright and its pixel
// sizes (tiff:ImageWidth, tiff:ImageLength, exif:PixelXDimension,
// exif:PixelYDimension) the given ones, where it states them, as an
// attribute or as an element; the rest is kept byte for byte.
ByteBlock XmpForSaving(std::span<const std::uint8_t> packet, int width, int height);
