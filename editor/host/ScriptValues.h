// A filter's recorded settings as the scripting descriptor carries them: one
// 32-bit integer per four-character key, in the order the plug-in wrote them,
// and the bytes that hold them in a descriptor handle or a saved setting.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct TScriptValue {
  std::uint32_t Key;  // four-character code, first character most significant
  std::int32_t Value;
  bool operator==(const TScriptValue&) const = default;
};
using TScriptValues = std::vector<TScriptValue>;

// Descriptor type of an integer item ('long').
inline constexpr std::uint32_t kScriptIntegerType = 0x6C6F6E67;

// Twelve little-endian bytes per item: key, type, value.
std::vector<std::uint8_t> EncodeScriptValues(const TScriptValues& values);
// Reads what EncodeScriptValues wrote; nullopt for bytes that are not a whole
// number of items or hold an item of another type.
std::optional<TScriptValues> DecodeScriptValues(std::span<const std::uint8_t> bytes);

// A descriptor block as the host hands it to plug-ins: the byte count of its
// items (32-bit little-endian), then the items; the block may be longer than
// that, as the system rounds its memory up.
std::vector<std::uint8_t> EncodeDescriptorBlock(const TScriptValues& values);
// Reads such a block; nullopt when it is cut short or its items are not
// whole integer items.
std::optional<TScriptValues> DecodeDescriptorBlock(std::span<const std::uint8_t> block);
