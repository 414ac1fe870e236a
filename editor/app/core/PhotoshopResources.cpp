/*
 * Finds the IPTC records in a run of Photoshop resources, and wraps records as a single such
 * resource.
 */
#include "PhotoshopResources.h"

namespace {
constexpr std::uint16_t kIptcResource = 0x0404;
}

ByteBlock IptcOfResources(std::span<const std::uint8_t> r) {
  std::size_t at = 0;
  // `at` never exceeds the size here, so the subtraction cannot wrap. 12 bytes is the smallest
  // resource: signature 4, id 2, empty name 2, size 4.
  while (r.size() - at >= 12 && StartsWith(r.subspan(at), TextBytes("8BIM"))) {
    const auto id = std::uint16_t(GetNumber(r, at + 4, 2, true));
    std::size_t name = 1 + std::size_t(r[at + 6]);  // a Pascal string, padded to an even length
    name += name % 2;
    if (r.size() - at - 6 < name + 4) break;
    const std::size_t sizeAt = at + 6 + name;
    const std::size_t size = GetNumber(r, sizeAt, 4, true);
    if (r.size() - sizeAt - 4 < size) break;
    if (id == kIptcResource)
      return ByteBlock(r.begin() + std::ptrdiff_t(sizeAt + 4), r.begin() + std::ptrdiff_t(sizeAt + 4 + size));
    at = sizeAt + 4 + size + size % 2;
    // The last resource may lack its padding byte, which would put `at` one past the end.
    if (at > r.size()) break;
  }
  return {};
}

ByteBlock ResourcesOfIptc(std::span<const std::uint8_t> iptc) {
  ByteBlock out;
  PutBytes(out, TextBytes("8BIM"));
  PutNumber(out, kIptcResource, 2, true);
  PutNumber(out, 0, 2, true);  // an empty name
  // The size leaves out the padding: 5 bytes of records are stored as size 5 but take 6.
  PutNumber(out, iptc.size(), 4, true);
  PutBytes(out, iptc);
  if (iptc.size() % 2) out.push_back(0);
  return out;
}
