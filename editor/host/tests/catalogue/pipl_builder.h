// Builds PiPL resource bytes for the tests, as a module's resource holds them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

using ByteVector = std::vector<std::uint8_t>;

inline void AppendLE32(ByteVector& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(value >> shift));
}

inline ByteVector LE32(std::uint32_t value) {
  ByteVector out;
  AppendLE32(out, value);
  return out;
}

inline ByteVector Chars(std::string_view text) { return ByteVector(text.begin(), text.end()); }

// A length byte, then the characters.
inline ByteVector Pascal(std::string_view text) {
  ByteVector out{std::uint8_t(text.size())};
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

inline std::uint32_t Code(std::string_view code) {
  return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
         std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
}

class PiplBuilder {
 public:
  // claimedLength overrides the length field; the data bytes stay as given.
  PiplBuilder& Property(std::string_view key, ByteVector data, std::optional<std::int32_t> claimedLength = {}) {
    AppendLE32(properties_, Code("8BIM"));
    AppendLE32(properties_, Code(key));
    AppendLE32(properties_, 0);
    AppendLE32(properties_, std::uint32_t(claimedLength.value_or(std::int32_t(data.size()))));
    properties_.insert(properties_.end(), data.begin(), data.end());
    while (properties_.size() % 4 != 0) properties_.push_back(0);
    ++count_;
    return *this;
  }

  ByteVector Bytes(std::optional<std::int32_t> claimedCount = {}) const {
    ByteVector out{1, 0};
    AppendLE32(out, 0);
    AppendLE32(out, std::uint32_t(claimedCount.value_or(count_)));
    out.insert(out.end(), properties_.begin(), properties_.end());
    return out;
  }

 private:
  ByteVector properties_;
  std::int32_t count_ = 0;
};

// A heap copy of exactly the given bytes, so that the sanitizer reports any
// read past their end.
class ExactBytes {
 public:
  explicit ExactBytes(std::span<const std::uint8_t> bytes)
      : size_(bytes.size()), data_(new std::uint8_t[bytes.size()]) {
    std::copy(bytes.begin(), bytes.end(), data_.get());
  }
  std::span<const std::uint8_t> span() const { return {data_.get(), size_}; }

 private:
  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> data_;
};
