/*
 * Turns the raw bytes of a module's resources into the fields of a TPSPluginInfo.
 * ReadPiplProperties walks a list of variable-length properties, checks that each one fits and
 * passes its data to StoreProperty, which picks a decoder by key and sets the matching
 * FoundProperties bit. ReadOlderPluginPair only copies two texts and builds the entry point name,
 * so it leaves FoundProperties and Kind as they were.
 */
#include "PiplProperties.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t kListHeaderSize = 10;  // version 2, list version 4, count 4
constexpr std::size_t kCountOffset = 6;
constexpr std::size_t kPropertyHeaderSize = 16;  // vendor, key, id, length
constexpr std::size_t kKeyOffset = 4;
constexpr std::size_t kLengthOffset = 12;
constexpr std::size_t kOlderTextOffset = 2;

// Does no bounds check of its own: the caller must make sure that four bytes exist from offset on.
std::uint32_t ReadLE32(Bytes bytes, std::size_t offset) {
  return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 | std::uint32_t(bytes[offset + 2]) << 16 |
         std::uint32_t(bytes[offset + 3]) << 24;
}

// The first four bytes as a little-endian number; missing bytes count as zero.
std::uint32_t FirstFourBytes(Bytes data) {
  std::uint8_t padded[4] = {};
  std::copy_n(data.begin(), std::min<std::size_t>(data.size(), 4), padded);
  return ReadLE32(Bytes(padded), 0);
}

// Without a zero byte the whole span is the text. The view points into the resource, so it must be
// copied before the module is released.
std::string_view UpToZero(Bytes data) {
  const auto end = std::find(data.begin(), data.end(), std::uint8_t{0});
  return {reinterpret_cast<const char*>(data.data()), std::size_t(end - data.begin())};
}

std::string WithoutLeadingBlanks(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

std::string ZeroEndedText(Bytes data) { return WithoutLeadingBlanks(UpToZero(data)); }

// A length byte, then that many characters, kept within the property's data.
std::string LengthPrefixedText(Bytes data) {
  if (data.empty()) return {};
  // The bytes 5, ' ', 'B', 'l', 'u', 'r' give "Blur"; a length byte of 200 there would be cut to
  // the 5 bytes that follow it.
  const std::size_t length = std::min<std::size_t>(data[0], data.size() - 1);
  return WithoutLeadingBlanks(UpToZero(data.subspan(1, length)));
}

// The position in this table is the Kind value, so its order must match PluginKindNames: '8BEM'
// gives 3.
std::uint8_t KindIndex(std::uint32_t code) {
  static constexpr std::uint32_t kKindCodes[PluginKindCount] = {FourCharCode("8BFM"), FourCharCode("8BSM"),
                                                                FourCharCode("8BAM"), FourCharCode("8BEM"),
                                                                FourCharCode("8BIF"), FourCharCode("8BCM")};
  const auto found = std::find(std::begin(kKindCodes), std::end(kKindCodes), code);
  return found == std::end(kKindCodes) ? PluginKindUnknown : std::uint8_t(found - std::begin(kKindCodes));
}

void Found(TPSPluginInfo& entry, TPSPluginProperty property) { entry.FoundProperties |= std::uint16_t(1u << property); }

void StoreProperty(std::uint32_t key, Bytes data, std::uint32_t entryPointKey, TPSPluginInfo& entry) {
  // Tested ahead of the switch because the key is a parameter and cannot be a case label. The
  // other processor's key falls through to default and is ignored.
  if (key == entryPointKey) {
    entry.EntryPoint = ZeroEndedText(data);
    Found(entry, ppEntryPoint);
    return;
  }
  // Codes are read as little-endian numbers, so "kind" matches the stored bytes 'd', 'n', 'i',
  // 'k'. A repeated key overwrites the earlier value.
  switch (key) {
    case FourCharCode("kind"):
      entry.Kind = KindIndex(FirstFourBytes(data));
      Found(entry, ppKind);
      break;
    case FourCharCode("name"):
      entry.Name = LengthPrefixedText(data);
      Found(entry, ppName);
      break;
    case FourCharCode("catg"):
      entry.Category = LengthPrefixedText(data);
      Found(entry, ppCategory);
      break;
    case FourCharCode("fici"):
      // A shorter record list fills its own length; the rest stays zero.
      entry.FilterCaseInfo = {};
      std::memcpy(entry.FilterCaseInfo.data(), data.data(), std::min(data.size(), sizeof(entry.FilterCaseInfo)));
      Found(entry, ppFilterCaseInfo);
      break;
    case FourCharCode("vers"):
      entry.RequiredVersion = std::int32_t(FirstFourBytes(data));
      Found(entry, ppRequiredVersion);
      break;
    case FourCharCode("mode"):
      entry.SupportedModes = FirstFourBytes(data);
      Found(entry, ppSupportedModes);
      break;
    case FourCharCode("enbl"):
      entry.EnableInfo = ZeroEndedText(data);
      Found(entry, ppEnableInfo);
      break;
    case FourCharCode("pnme"):
      entry.ColorPickerID = LengthPrefixedText(data);
      Found(entry, ppColorPickerID);
      break;
    default:  // 'prty' and unknown keys: nothing to keep
      break;
  }
}

}  // namespace

void ReadPiplProperties(Bytes resource, TPSPluginInfo& entry, std::uint32_t entryPointKey) {
  if (resource.size() < kListHeaderSize) return;
  // A negative count makes the loop run zero times; one that is too large is stopped by the size
  // checks inside it.
  const auto count = std::int32_t(ReadLE32(resource, kCountOffset));
  std::size_t position = kListHeaderSize;
  for (std::int32_t i = 0; i < count; ++i) {
    // Cannot wrap around, since position never passes the end of the resource: a step beyond it
    // returns below.
    const std::size_t left = resource.size() - position;
    if (left < kPropertyHeaderSize) return;
    const auto length = std::int32_t(ReadLE32(resource, position + kLengthOffset));
    // The sign is tested first, as a negative length would turn into a huge unsigned one.
    if (length < 0 || std::size_t(length) > left - kPropertyHeaderSize) return;
    StoreProperty(ReadLE32(resource, position + kKeyOffset),
                  resource.subspan(position + kPropertyHeaderSize, std::size_t(length)), entryPointKey, entry);
    // Data is padded to a multiple of four: a length of 5 steps 16 + 8 = 24 bytes.
    const std::size_t step = kPropertyHeaderSize + ((std::size_t(length) + 3) & ~std::size_t(3));
    if (step > left) return;  // the last property's padding may be cut off
    position += step;
  }
}

void ReadOlderPluginPair(Bytes pimi, Bytes filter, int number, TPSPluginInfo& entry) {
  const auto textOf = [](Bytes resource) {
    // Text starts after two leading bytes; a resource with nothing beyond them gives an empty
    // string.
    return resource.size() <= kOlderTextOffset ? std::string()
                                               : std::string(UpToZero(resource.subspan(kOlderTextOffset)));
  };
  entry.Name = textOf(filter);
  entry.Category = textOf(pimi);
  entry.EntryPoint = "ENTRYPOINT" + std::to_string(number);
}
