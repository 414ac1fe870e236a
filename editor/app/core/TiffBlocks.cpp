// A TIFF file keeps the blocks as tags of its first directory: the EXIF
// tags themselves (camera, dates, orientation) with the Exif and GPS
// directories they point to, XMP (700), IPTC (33723, or inside Photoshop's
// resources, 34377) and the profile (34675, which the system's codec reads).
#include <algorithm>
#include <array>

#include "PhotoContainers.h"
#include "PhotoshopResources.h"
#include "TiffDirectories.h"

namespace containers {
namespace {

constexpr std::uint16_t kXmpTag = 700, kIptcTag = 33723, kPhotoshopTag = 34377, kIccTag = 34675;

// Tags that describe how a TIFF file's pixels are stored: its encoder's
// business, never carried from another file.
bool DescribesPixels(std::uint16_t tag) {
  static constexpr std::array<std::uint16_t, 36> kTags = {254, 255, 256, 257, 258, 259, 262, 263, 264, 265, 266, 273,
                                                          277, 278, 279, 280, 281, 284, 288, 289, 292, 293, 317, 320,
                                                          322, 323, 324, 325, 330, 338, 339, 347, 529, 530, 531, 532};
  return std::find(kTags.begin(), kTags.end(), tag) != kTags.end() || (tag >= 512 && tag <= 521);
}

bool IsBlockTag(std::uint16_t tag) {
  return tag == kXmpTag || tag == kIptcTag || tag == kPhotoshopTag || tag == kIccTag;
}

tiff::Entry Undefined(std::uint16_t tag, std::span<const std::uint8_t> bytes) {
  tiff::Entry e;
  e.tag = tag;
  e.type = tiff::kUndefined;
  e.count = std::uint32_t(bytes.size());
  e.value.assign(bytes.begin(), bytes.end());
  return e;
}

}  // namespace

PhotoMetadata ReadTiff(const ReadAt& read) {
  PhotoMetadata m;
  auto file = tiff::Read(read);
  if (!file) return m;
  tiff::Structure exif{file->bigEndian, {}};
  for (tiff::Entry& e : file->first.entries) {
    if (e.tag == kXmpTag) m.xmp = e.value;
    if (e.tag == kIptcTag) m.iptc = e.value;
    if (e.tag == kPhotoshopTag && m.iptc.empty()) m.iptc = IptcOfResources(e.value);
    if (!DescribesPixels(e.tag) && !IsBlockTag(e.tag)) exif.first.Put(e);
  }
  if (!exif.first.entries.empty()) m.exif = tiff::Write(exif);
  return m;
}

std::optional<TiffAppendix> TiffAdditions(const ReadAt& written, std::uint64_t size, const PhotoMetadata& saved) {
  auto file = tiff::Read(written);
  if (!file || size > 0xFFFF0000u) return std::nullopt;
  const bool big = file->bigEndian;
  tiff::Directory& first = file->first;
  if (auto exif = tiff::Read(std::span<const std::uint8_t>(saved.exif))) {
    if (exif->bigEndian != big) tiff::ChangeByteOrder(exif->first, exif->bigEndian);
    for (tiff::Entry& e : exif->first.entries)
      if (!DescribesPixels(e.tag) && !IsBlockTag(e.tag)) first.Put(std::move(e));
  }
  if (!saved.xmp.empty()) {
    tiff::Entry xmp = Undefined(kXmpTag, saved.xmp);
    xmp.type = 1;  // BYTE: the type readers expect for the XMP tag
    first.Put(std::move(xmp));
  }
  if (!saved.iptc.empty()) first.Put(Undefined(kIptcTag, saved.iptc));
  if (!saved.icc.empty()) first.Put(Undefined(kIccTag, saved.icc));
  first.Put(tiff::NumberEntry(274, 1, big));
  TiffAppendix a;
  a.bigEndian = big;
  a.at = size + size % 2;
  a.firstDirectory = tiff::Write(first, big, std::uint32_t(a.at), a.bytes);
  if (a.at + a.bytes.size() > 0xFFFFFFFFu) return std::nullopt;
  return a;
}

}  // namespace containers
