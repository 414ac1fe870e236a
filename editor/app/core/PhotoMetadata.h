// What a photo's file carries besides its pixels, kept by the editor to be
// written back when the picture is saved: the camera's EXIF block (with
// GPS), the XMP packet, the IPTC records and the colour profile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "ByteFields.h"
#include "ByteSource.h"
#include "ImageHeader.h"
#include "PhotoBlocks.h"

// The EXIF, XMP and IPTC blocks a file of the format holds (its profile is
// read with its pixels): a JPEG's application segments, a PNG's chunks
// before its image data, a TIFF's first directory. What is damaged is left
// out; other formats give none.
PhotoMetadata ReadPhotoMetadata(const ReadAt& read, ImageFormat format);
PhotoMetadata ReadPhotoMetadata(std::span<const std::uint8_t> bytes, ImageFormat format);

// How the stored pixels are turned from upright, 1 to 8 as EXIF numbers the
// ways (1: as stored); 1 when the block does not say.
int ExifOrientation(std::span<const std::uint8_t> exif);

// The blocks as they go with a saved picture of `width` x `height` pixels:
// the EXIF and XMP orientation upright (1), their pixel sizes the new ones,
// the EXIF thumbnail (of the old pixels) left out.
PhotoMetadata ForSaving(const PhotoMetadata& source, int width, int height);

// Where an encoder's file takes the blocks, known from its first bytes:
// nothing while `head` is too short to tell, or is not of the container.
enum class MetadataContainer { Jpeg, Png, Tiff };
std::optional<std::size_t> InsertionPoint(MetadataContainer container, std::span<const std::uint8_t> head);

// The segments (JPEG) or chunks (PNG) that hold `saved` at that point. A
// block too large for its JPEG segment is left out.
ByteBlock HeadBlocks(MetadataContainer container, const PhotoMetadata& saved);

// For a TIFF file of `size` bytes as its encoder wrote it: the bytes to
// append at `at` (its end, made even) and the offset of the first directory
// to write at offset 4 (TiffAppendix): a copy of the encoder's directory
// with the blocks' tags added (the encoder's own tags describe the pixels
// and stay). Nothing when the file is not a TIFF the editor can extend.
std::optional<TiffAppendix> TiffAdditions(const ReadAt& written, std::uint64_t size, const PhotoMetadata& saved);
