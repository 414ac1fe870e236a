// The width and height an image file claims in its header, read without
// decoding anything, so that an image too large to hold is refused before a
// decoder allocates for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "ByteSource.h"

enum class ImageFormat { Unknown, Png, Jpeg, Gif, Bmp, Tiff };

struct ImageHeader {
  ImageFormat format = ImageFormat::Unknown;
  // False when the format is known but its header is cut short or malformed
  // (no size could be read).
  bool sized = false;
  std::uint64_t width = 0;
  std::uint64_t height = 0;
};

// Recognises PNG, JPEG, GIF, BMP and TIFF (classic and big) by their first
// bytes, whatever the file's name says, and reads the first frame's size.
ImageHeader ReadImageHeader(const ReadAt& read);
ImageHeader ReadImageHeader(std::span<const std::uint8_t> bytes);

// "PNG", "JPEG", ...; empty for Unknown.
const wchar_t* FormatName(ImageFormat format);
