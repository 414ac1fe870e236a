/*
 * Carries a photo's metadata from the file it was opened from to the file it is saved in.
 * ReadPhotoMetadata picks the container's reader, and ForSaving adapts the blocks to the new
 * picture. For JPEG and PNG, InsertionPoint and HeadBlocks then say where the blocks go and what
 * bytes to put there; TIFF goes through TiffAdditions instead.
 */
#include "PhotoMetadata.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "PhotoContainers.h"
#include "TiffDirectories.h"
#include "XmpPacket.h"

namespace {

constexpr std::uint16_t kOrientation = 274, kWidth = 256, kLength = 257;
constexpr std::uint16_t kPixelXDimension = 0xA002, kPixelYDimension = 0xA003;
constexpr std::uint16_t kThumbnailOffset = 513, kThumbnailLength = 514;

// Parses the block, corrects the entries that described the old pixels and writes it anew. A block
// that cannot be parsed comes back empty, so it is dropped rather than saved with stale values.
ByteBlock ExifForSaving(std::span<const std::uint8_t> exif, int width, int height) {
  auto s = tiff::Read(exif);  // the thumbnail's directory, after the first, is not read
  if (!s) return {};
  tiff::Directory& first = s->first;
  first.Put(tiff::NumberEntry(kOrientation, 1, s->bigEndian));
  first.Remove(kThumbnailOffset);
  first.Remove(kThumbnailLength);
  // Sizes in the first directory are corrected only where the source had them, while the
  // orientation is put in regardless.
  if (first.Find(kWidth)) first.Put(tiff::NumberEntry(kWidth, std::uint32_t(width), s->bigEndian));
  if (first.Find(kLength)) first.Put(tiff::NumberEntry(kLength, std::uint32_t(height), s->bigEndian));
  if (tiff::Entry* sub = first.Find(tiff::kExifDirectory); sub && sub->directory) {
    // LONG: readers take either type, and a side may not fit a SHORT.
    for (auto [tag, value] : {std::pair{kPixelXDimension, width}, std::pair{kPixelYDimension, height}}) {
      tiff::Entry e{tag, tiff::kLong, 1, {}, nullptr};
      PutNumber(e.value, std::uint32_t(value), 4, s->bigEndian);
      sub->directory->Put(std::move(e));
    }
  }
  return tiff::Write(*s);
}

}  // namespace

PhotoMetadata ReadPhotoMetadata(const ReadAt& read, ImageFormat format) {
  switch (format) {
    case ImageFormat::Jpeg:
      return containers::ReadJpeg(read);
    case ImageFormat::Png:
      return containers::ReadPng(read);
    case ImageFormat::Tiff:
      return containers::ReadTiff(read);
    default:
      return {};
  }
}

PhotoMetadata ReadPhotoMetadata(std::span<const std::uint8_t> bytes, ImageFormat format) {
  return ReadPhotoMetadata(ReadFromBytes(bytes), format);
}

// A missing or unreadable entry, or a value outside 1 to 8 such as 0 or 9, counts as upright.
int ExifOrientation(std::span<const std::uint8_t> exif) {
  const auto s = tiff::Read(exif);
  if (!s) return 1;
  const tiff::Entry* e = s->first.Find(kOrientation);
  const auto v = e ? tiff::Number(*e, s->bigEndian) : std::nullopt;
  return v && *v >= 1 && *v <= 8 ? int(*v) : 1;
}

PhotoMetadata ForSaving(const PhotoMetadata& source, int width, int height) {
  PhotoMetadata m;
  if (!source.exif.empty()) m.exif = ExifForSaving(source.exif, width, height);
  if (!source.xmp.empty()) m.xmp = XmpForSaving(source.xmp, width, height);
  // Neither block is adjusted for size or orientation, so both are copied unchanged.
  m.iptc = source.iptc;
  m.icc = source.icc;
  return m;
}

// The point may lie beyond `head`: a JPEG whose JFIF segment gives its length as 16 yields 20 from
// the first 6 bytes.
std::optional<std::size_t> InsertionPoint(MetadataContainer container, std::span<const std::uint8_t> head) {
  switch (container) {
    case MetadataContainer::Jpeg:
      return containers::JpegInsertionPoint(head);
    case MetadataContainer::Png:
      return containers::PngInsertionPoint(head);
    default:
      return std::nullopt;
  }
}

ByteBlock HeadBlocks(MetadataContainer container, const PhotoMetadata& saved) {
  switch (container) {
    case MetadataContainer::Jpeg:
      return containers::JpegSegments(saved);
    case MetadataContainer::Png:
      return containers::PngChunks(saved);
    default:
      return {};
  }
}

std::optional<TiffAppendix> TiffAdditions(const ReadAt& written, std::uint64_t size, const PhotoMetadata& saved) {
  // The qualifier is needed: without it this function would call itself.
  return containers::TiffAdditions(written, size, saved);
}
