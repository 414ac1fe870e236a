/*
 * Converts lists of keyed integers to and from bytes in two layers: the block functions put a
 * four-byte length in front or check it, and leave the items to the value functions, so both forms
 * share one item layout and one set of checks.
 */
#include "ScriptValues.h"

namespace {
constexpr std::size_t kItemBytes = 12;

void Put(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(v >> shift));
}

// Checks no bounds: the caller makes sure that four bytes follow at.
std::uint32_t Get(std::span<const std::uint8_t> in, std::size_t at) {
  return std::uint32_t(in[at]) | std::uint32_t(in[at + 1]) << 8 | std::uint32_t(in[at + 2]) << 16 |
         std::uint32_t(in[at + 3]) << 24;
}
}  // namespace

std::vector<std::uint8_t> EncodeScriptValues(const TScriptValues& values) {
  std::vector<std::uint8_t> out;
  out.reserve(values.size() * kItemBytes);
  for (const TScriptValue& v : values) {
    Put(out, v.Key);
    Put(out, kScriptIntegerType);
    Put(out, std::uint32_t(v.Value));
  }
  return out;
}

std::optional<TScriptValues> DecodeScriptValues(std::span<const std::uint8_t> bytes) {
  // Keeps the three reads per item in range; 0 bytes give an empty list, 13 are refused.
  if (bytes.size() % kItemBytes != 0) return std::nullopt;
  TScriptValues values;
  values.reserve(bytes.size() / kItemBytes);
  for (std::size_t at = 0; at < bytes.size(); at += kItemBytes) {
    if (Get(bytes, at + 4) != kScriptIntegerType) return std::nullopt;
    values.push_back({Get(bytes, at), std::int32_t(Get(bytes, at + 8))});
  }
  return values;
}

std::vector<std::uint8_t> EncodeDescriptorBlock(const TScriptValues& values) {
  const std::vector<std::uint8_t> items = EncodeScriptValues(values);
  std::vector<std::uint8_t> block;
  block.reserve(4 + items.size());
  Put(block, std::uint32_t(items.size()));
  block.insert(block.end(), items.begin(), items.end());
  return block;
}

std::optional<TScriptValues> DecodeDescriptorBlock(std::span<const std::uint8_t> block) {
  if (block.size() < 4) return std::nullopt;
  const std::uint32_t count = Get(block, 0);
  // Subtracting cannot wrap after the size check, while count + 4 could. A 40-byte block with
  // count 24 passes, its last 12 bytes ignored.
  if (count > block.size() - 4) return std::nullopt;
  return DecodeScriptValues(block.subspan(4, count));
}
