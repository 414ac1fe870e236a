// A JPEG file keeps the blocks in application segments before its first
// scan: APP1 (EXIF, XMP), APP2 (the profile, in numbered pieces, read by
// JpegColourProfile.h), APP13 (IPTC inside Photoshop's resources).
#include <algorithm>

#include "JpegSegments.h"

#include "PhotoContainers.h"
#include "PhotoshopResources.h"

namespace containers {
namespace {

constexpr std::uint8_t kApp1 = 0xE1, kApp2 = 0xE2, kApp13 = 0xED;
constexpr std::size_t kMaxSegment = 65533;  // a segment's payload after its length field

const auto kExifName = TextBytes("Exif\0");                       // followed by a second zero
const auto kXmpName = TextBytes("http://ns.adobe.com/xap/1.0/");  // followed by a zero
const auto kIccName = TextBytes("ICC_PROFILE");                   // followed by a zero, piece number, piece count
const auto kPhotoshopName = TextBytes("Photoshop 3.0");           // followed by a zero

bool Named(std::span<const std::uint8_t> payload, std::span<const std::uint8_t> name) {
  return payload.size() > name.size() && StartsWith(payload, name) && payload[name.size()] == 0;
}

void AddSegment(ByteBlock& out, std::uint8_t marker, std::span<const std::uint8_t> name,
                std::span<const std::uint8_t> body) {
  out.push_back(0xFF);
  out.push_back(marker);
  PutNumber(out, 2 + name.size() + body.size(), 2, true);
  PutBytes(out, name);
  PutBytes(out, body);
}

ByteBlock WithZero(std::span<const std::uint8_t> name) {
  ByteBlock b(name.begin(), name.end());
  b.push_back(0);
  return b;
}

}  // namespace

PhotoMetadata ReadJpeg(const ReadAt& read) {
  PhotoMetadata m;
  ByteSource source(read);
  WalkJpegSegments(source, [&](const JpegSegment& segment) {
    if (segment.marker != kApp1 && segment.marker != kApp13) return true;
    ByteBlock payload(std::size_t(segment.length));
    if (!source.Read(segment.offset, payload.data(), payload.size())) return false;
    if (segment.marker == kApp1 && m.exif.empty() && payload.size() > 6 && StartsWith(payload, kExifName) &&
        payload[5] == 0)
      m.exif.assign(payload.begin() + 6, payload.end());
    else if (segment.marker == kApp1 && m.xmp.empty() && Named(payload, kXmpName))
      m.xmp.assign(payload.begin() + std::ptrdiff_t(kXmpName.size() + 1), payload.end());
    else if (segment.marker == kApp13 && Named(payload, kPhotoshopName))
      PutBytes(m.iptc, IptcOfResources(std::span(payload).subspan(kPhotoshopName.size() + 1)));
    return true;
  });
  return m;
}

std::optional<std::size_t> JpegInsertionPoint(std::span<const std::uint8_t> head) {
  // After the start of the image and the JFIF segment an encoder begins with;
  // never in what does not start as a JPEG file.
  if (head.size() < 4 || head[0] != 0xFF || head[1] != 0xD8) return std::nullopt;
  if (head[2] != 0xFF || head[3] != 0xE0) return 2;
  if (head.size() < 6) return std::nullopt;
  return 4 + GetNumber(head, 4, 2, true);
}

ByteBlock JpegSegments(const PhotoMetadata& saved) {
  ByteBlock out;
  if (!saved.exif.empty() && saved.exif.size() + 6 <= kMaxSegment) {
    AddSegment(out, kApp1, WithZero(kExifName), saved.exif);
  }
  const ByteBlock xmpName = WithZero(kXmpName);
  if (!saved.xmp.empty() && saved.xmp.size() + xmpName.size() <= kMaxSegment)
    AddSegment(out, kApp1, xmpName, saved.xmp);
  if (!saved.icc.empty()) {
    const std::size_t room = kMaxSegment - kIccName.size() - 3;
    const std::size_t pieces = (saved.icc.size() + room - 1) / room;
    if (pieces <= 255) {
      for (std::size_t i = 0; i < pieces; ++i) {
        ByteBlock name = WithZero(kIccName);
        name.push_back(std::uint8_t(i + 1));
        name.push_back(std::uint8_t(pieces));
        const std::size_t from = i * room;
        AddSegment(out, kApp2, name, std::span(saved.icc).subspan(from, std::min(room, saved.icc.size() - from)));
      }
    }
  }
  if (!saved.iptc.empty()) {
    const ByteBlock resources = ResourcesOfIptc(saved.iptc);
    const ByteBlock name = WithZero(kPhotoshopName);
    if (resources.size() + name.size() <= kMaxSegment) AddSegment(out, kApp13, name, resources);
  }
  return out;
}

}  // namespace containers
