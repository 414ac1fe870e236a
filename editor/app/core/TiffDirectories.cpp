/*
 * Parses a TIFF structure into a tree of directories in memory and lays such a tree out again as
 * bytes. Read takes the byte order from the header, then a Reader follows the first directory and,
 * through pointer tags, those below it, with one list of visited offsets and one byte budget for
 * them all. Values stay raw in their source's byte order, so entries from a structure of the other
 * order need ChangeByteOrder before they are merged. Write works out the offsets afresh from where
 * things land.
 */
#include "TiffDirectories.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tiff {
namespace {

// Beyond these a structure is taken as damaged rather than followed.
constexpr std::uint32_t kMaxEntries = 4096;
constexpr std::size_t kMaxValueBytes = 16u << 20;
constexpr std::size_t kMaxTotalBytes = 64u << 20;
constexpr int kMaxDepth = 4;

bool IsPointer(std::uint16_t tag) { return tag == kExifDirectory || tag == kGpsDirectory || tag == kInteropDirectory; }

class Reader {
 public:
  Reader(const ReadAt& read, bool bigEndian) : FRead(read), FBig(bigEndian) {}

  std::optional<std::uint64_t> Num(std::uint64_t at, std::size_t n) {
    std::uint8_t b[8];
    if (FRead(at, b, n) != n) return std::nullopt;
    return GetNumber(std::span<const std::uint8_t>(b, n), 0, n, FBig);
  }

  std::optional<Directory> ReadDirectory(std::uint64_t at, int depth, std::vector<std::uint64_t>& seen) {
    // The list holds every directory visited in the whole structure, not just the path down to
    // this one, so a second pointer to the same offset fails as a loop does. The first directory
    // has depth 0, which allows five levels.
    if (depth > kMaxDepth || std::find(seen.begin(), seen.end(), at) != seen.end()) return std::nullopt;
    seen.push_back(at);
    const auto count = Num(at, 2);
    if (!count || *count > kMaxEntries) return std::nullopt;
    std::vector<std::uint8_t> raw(std::size_t(*count) * 12);
    if (FRead(at + 2, raw.data(), raw.size()) != raw.size()) return std::nullopt;
    Directory dir;
    for (std::size_t i = 0; i < *count; ++i) {
      const std::span<const std::uint8_t> e(raw.data() + i * 12, 12);
      Entry entry;
      entry.tag = std::uint16_t(GetNumber(e, 0, 2, FBig));
      entry.type = std::uint16_t(GetNumber(e, 2, 2, FBig));
      entry.count = std::uint32_t(GetNumber(e, 4, 4, FBig));
      const std::size_t size = TypeSize(entry.type);
      // Dividing the limit instead of multiplying the count keeps the test free of overflow:
      // 8-byte values may number up to 16777216 / 8 = 2097152.
      if (size == 0 || entry.count > kMaxValueBytes / size) continue;
      const std::size_t bytes = size * entry.count;
      if (bytes <= 4) {
        entry.value.assign(e.begin() + 8, e.begin() + 8 + std::ptrdiff_t(bytes));
      } else {
        // A value that runs past the end is not read at all: its size costs
        // nothing to claim.
        const std::uint64_t at = GetNumber(e, 8, 4, FBig);
        // Reading the last byte first shows that the value is there before memory is set aside for
        // it. At least 5 bytes are wanted here, so the subtraction below can't go under zero.
        std::uint8_t last;
        if (FTotal + bytes > kMaxTotalBytes || FRead(at + bytes - 1, &last, 1) != 1) continue;
        entry.value.resize(bytes);
        if (FRead(at, entry.value.data(), bytes) != bytes) continue;
        FTotal += bytes;
      }
      if (IsPointer(entry.tag)) {
        const auto offset = Number(entry, FBig);
        // A pointer that can't be followed takes its whole entry with it, so a pointer entry that
        // gets into the tree has its directory.
        if (!offset || entry.count != 1) continue;
        auto sub = ReadDirectory(*offset, depth + 1, seen);
        if (!sub) continue;
        entry.directory = std::make_shared<Directory>(std::move(*sub));
      }
      // Put also sorts entries that the source holds out of order, and the later of two with the
      // same tag wins.
      dir.Put(std::move(entry));
    }
    return dir;
  }

 private:
  const ReadAt& FRead;
  bool FBig;
  std::size_t FTotal = 0;  // bytes of values read
};

void SwapValues(Entry& entry) {
  // A rational is two 4-byte numbers, each turned on its own: 00 00 00 01 00 00 00 02 becomes 01
  // 00 00 00 02 00 00 00.
  const std::size_t size = entry.type == 5 || entry.type == 10 ? 4 : TypeSize(entry.type);
  if (size <= 1 || entry.type == kUndefined) return;
  for (std::size_t at = 0; at + size <= entry.value.size(); at += size)
    std::reverse(entry.value.begin() + std::ptrdiff_t(at), entry.value.begin() + std::ptrdiff_t(at + size));
}

}  // namespace

Entry* Directory::Find(std::uint16_t tag) {
  auto it = std::find_if(entries.begin(), entries.end(), [tag](const Entry& e) { return e.tag == tag; });
  return it == entries.end() ? nullptr : &*it;
}

const Entry* Directory::Find(std::uint16_t tag) const { return const_cast<Directory*>(this)->Find(tag); }

void Directory::Put(Entry entry) {
  auto it = std::lower_bound(entries.begin(), entries.end(), entry.tag,
                             [](const Entry& e, std::uint16_t tag) { return e.tag < tag; });
  if (it != entries.end() && it->tag == entry.tag)
    *it = std::move(entry);
  else
    entries.insert(it, std::move(entry));
}

void Directory::Remove(std::uint16_t tag) {
  std::erase_if(entries, [tag](const Entry& e) { return e.tag == tag; });
}

std::size_t TypeSize(std::uint16_t type) {
  switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
      return 1;
    case 3:
    case 8:
      return 2;
    case 4:
    case 9:
    case 11:
    case 13:
      return 4;
    case 5:
    case 10:
    case 12:
      return 8;
    default:
      return 0;
  }
}

std::optional<Structure> Read(const ReadAt& read) {
  std::uint8_t head[8];
  if (read(0, head, 8) != 8) return std::nullopt;
  Structure s;
  if (std::memcmp(head, "II*\0", 4) == 0)
    s.bigEndian = false;
  else if (std::memcmp(head, "MM\0*", 4) == 0)
    s.bigEndian = true;
  else
    return std::nullopt;
  Reader reader(read, s.bigEndian);
  std::vector<std::uint64_t> seen;
  auto first = reader.ReadDirectory(GetNumber(std::span<const std::uint8_t>(head, 8), 4, 4, s.bigEndian), 0, seen);
  if (!first) return std::nullopt;
  s.first = std::move(*first);
  return s;
}

std::optional<Structure> Read(std::span<const std::uint8_t> bytes) { return Read(ReadFromBytes(bytes)); }

std::optional<std::uint32_t> Number(const Entry& entry, bool bigEndian) {
  // An entry with count 0 has an empty value, so the size is tested as well as the type.
  if (entry.type == kShort && entry.value.size() >= 2) return std::uint32_t(GetNumber(entry.value, 0, 2, bigEndian));
  if ((entry.type == kLong || entry.type == 13) && entry.value.size() >= 4)
    return std::uint32_t(GetNumber(entry.value, 0, 4, bigEndian));
  return std::nullopt;
}

Entry NumberEntry(std::uint16_t tag, std::uint32_t value, bool bigEndian) {
  Entry e;
  e.tag = tag;
  e.count = 1;
  e.type = value <= 0xFFFF ? kShort : kLong;
  PutNumber(e.value, value, e.type == kShort ? 2 : 4, bigEndian);
  return e;
}

void ChangeByteOrder(Directory& directory, bool fromBigEndian) {
  for (Entry& e : directory.entries) {
    SwapValues(e);
    if (e.directory) ChangeByteOrder(*e.directory, fromBigEndian);
  }
}

std::uint32_t Write(const Directory& directory, bool big, std::uint32_t base, ByteBlock& out, std::uint32_t next) {
  if (out.size() % 2) out.push_back(0);  // directories and values start on a word boundary
  const std::size_t at = out.size();
  const std::size_t n = directory.entries.size();
  // Room for the whole table comes first: 2 entries take 2 + 24 + 4 = 30 bytes. Values and
  // subdirectories go behind it, and since that growth can move the buffer, fields are addressed
  // by index.
  out.resize(at + 2 + n * 12 + 4);
  SetNumber(out, at, n, 2, big);
  SetNumber(out, at + 2 + n * 12, next, 4, big);
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = directory.entries[i];
    const std::size_t field = at + 2 + i * 12;
    SetNumber(out, field, e.tag, 2, big);
    SetNumber(out, field + 2, e.type, 2, big);
    SetNumber(out, field + 4, e.count, 4, big);
    if (e.directory) {
      const std::uint32_t sub = Write(*e.directory, big, base, out);
      SetNumber(out, field + 8, sub, 4, big);
    } else if (e.value.size() <= 4) {
      std::copy(e.value.begin(), e.value.end(), out.begin() + std::ptrdiff_t(field + 8));
    } else {
      // Padding comes before the offset is taken, so that the offset names the value's first byte
      // and not the pad byte.
      if (out.size() % 2) out.push_back(0);
      SetNumber(out, field + 8, base + out.size(), 4, big);
      PutBytes(out, e.value);
    }
  }
  return std::uint32_t(base + at);
}

ByteBlock Write(const Structure& structure) {
  ByteBlock out;
  const bool big = structure.bigEndian;
  PutBytes(out,
           big ? std::span<const std::uint8_t>(TextBytes("MM\0*")) : std::span<const std::uint8_t>(TextBytes("II*\0")));
  // The header is 8 bytes long, so the directory written next lands at offset 8, and with base 0
  // positions in the buffer are offsets already.
  PutNumber(out, 8, 4, big);
  Write(structure.first, big, 0, out);
  return out;
}

}  // namespace tiff
