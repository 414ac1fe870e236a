// Where each container keeps the blocks of PhotoMetadata: reading them from
// a JPEG, PNG or TIFF file and making the segments, chunks and tags that
// hold them. Used through PhotoMetadata.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "ByteFields.h"
#include "ByteSource.h"
#include "ImageHeader.h"
#include "PhotoBlocks.h"

namespace containers {

PhotoMetadata ReadJpeg(const ReadAt& read);
std::optional<std::size_t> JpegInsertionPoint(std::span<const std::uint8_t> head);
ByteBlock JpegSegments(const PhotoMetadata& saved);

PhotoMetadata ReadPng(const ReadAt& read);
std::optional<std::size_t> PngInsertionPoint(std::span<const std::uint8_t> head);
ByteBlock PngChunks(const PhotoMetadata& saved);

PhotoMetadata ReadTiff(const ReadAt& read);
std::optional<TiffAppendix> TiffAdditions(const ReadAt& written, std::uint64_t size, const PhotoMetadata& saved);

}  // namespace containers
