// Feeds arbitrary bytes to the resource readers: as a PiPL list for both code
// properties, and split in two as an older resource pair.
#include <cstddef>
#include <cstdint>
#include <span>

#include "PiplProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (const std::uint32_t key : {EntryPointKey32, EntryPointKey64}) {
    TPSPluginInfo entry;
    ReadPiplProperties(bytes, entry, key);
    // Bit 8 ('prty') is never recorded, nor any bit past the ten properties.
    if (entry.FoundProperties & ~0x02FFu) __builtin_trap();
  }
  const std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
  TPSPluginInfo entry;
  ReadOlderPluginPair(bytes.first(split), bytes.subspan(split), 1, entry);
  return 0;
}
