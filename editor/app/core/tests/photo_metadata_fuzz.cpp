// Feeds arbitrary bytes to the readers of each container's metadata, then
// makes every saved form of what they found and reads that back: nothing
// may read out of bounds, and what the editor writes it must read again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "JpegColourProfile.h"
#include "PhotoMetadata.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const ImageFormat format = ReadImageHeader(bytes).format;
  const PhotoMetadata read = ReadPhotoMetadata(bytes, format);
  ExifOrientation(read.exif);
  PhotoMetadata withProfile = read;
  withProfile.icc.assign(bytes.begin(), bytes.begin() + std::ptrdiff_t(size / 2));
  const PhotoMetadata saved = ForSaving(withProfile, 1 + int(size % 70000), 3);
  if (!saved.exif.empty() && ExifOrientation(saved.exif) != 1) __builtin_trap();

  for (auto container : {MetadataContainer::Jpeg, MetadataContainer::Png}) {
    InsertionPoint(container, bytes);
    const ByteBlock blocks = HeadBlocks(container, saved);
    // A minimal file of the container around them reads back as written.
    ByteBlock file;
    if (container == MetadataContainer::Jpeg) {
      file = {0xFF, 0xD8};
      PutBytes(file, blocks);
      file.insert(file.end(), {0xFF, 0xD9});
    } else {
      file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
      PutBytes(file, blocks);
    }
    const PhotoMetadata back =
        ReadPhotoMetadata(file, container == MetadataContainer::Jpeg ? ImageFormat::Jpeg : ImageFormat::Png);
    if (container == MetadataContainer::Jpeg && JpegColourProfile(file) != saved.icc) __builtin_trap();
    if (container == MetadataContainer::Png && (back.xmp != saved.xmp || back.exif != saved.exif)) __builtin_trap();
  }

  // The input as a TIFF file its encoder wrote.
  TiffAdditions(ReadFromBytes(bytes), size, saved);
  return 0;
}
