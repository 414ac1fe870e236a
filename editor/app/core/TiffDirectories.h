// The directories of a TIFF structure (a TIFF file's first directory, or
// the EXIF block of a photo), read with their values and written back at a
// place of the caller's choosing, so that tags can be changed, added and
// carried from one file to another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ByteFields.h"
#include "ByteSource.h"
#include "ImageHeader.h"

namespace tiff {

// Tags that point to directories of their own.
constexpr std::uint16_t kExifDirectory = 34665, kGpsDirectory = 34853, kInteropDirectory = 40965;
constexpr std::uint16_t kShort = 3, kLong = 4, kUndefined = 7;

struct Directory;

struct Entry {
  std::uint16_t tag = 0, type = 0;
  std::uint32_t count = 0;
  ByteBlock value;                       // count values in the structure's byte order
  std::shared_ptr<Directory> directory;  // what a pointer tag points to
};

struct Directory {
  std::vector<Entry> entries;  // in ascending tag order
  Entry* Find(std::uint16_t tag);
  const Entry* Find(std::uint16_t tag) const;
  // Replaces or adds, keeping the order.
  void Put(Entry entry);
  void Remove(std::uint16_t tag);
};

struct Structure {
  bool bigEndian = false;
  Directory first;  // the first directory; those after it (a thumbnail's) are not kept
};

// Bytes of one value of the type; 0 for types not known.
std::size_t TypeSize(std::uint16_t type);

// The first directory and the directories its pointer tags name. Entries of
// unknown types, values that run past the end, and pointers that loop are
// left out; nothing when the structure's header or first directory is not
// there.
std::optional<Structure> Read(const ReadAt& read);
std::optional<Structure> Read(std::span<const std::uint8_t> bytes);

// The first number of an entry of SHORT or LONG type.
std::optional<std::uint32_t> Number(const Entry& entry, bool bigEndian);
// A SHORT entry when the value fits, else a LONG one.
Entry NumberEntry(std::uint16_t tag, std::uint32_t value, bool bigEndian);

// `directory` with the values turned into the other byte order, where the
// type says how (an UNDEFINED value, such as a maker's note, stays as it is).
void ChangeByteOrder(Directory& directory, bool fromBigEndian);

// Appends `directory` (its entries, then their values and the directories
// they point to) to `out`, which will be at offset `base` of the structure;
// returns the directory's offset. `next` is the offset of the directory
// after it (0: none).
std::uint32_t Write(const Directory& directory, bool bigEndian, std::uint32_t base, ByteBlock& out,
                    std::uint32_t next = 0);

// A whole structure: header, first directory and the rest.
ByteBlock Write(const Structure& structure);

}  // namespace tiff
