// A PNG file keeps the blocks in chunks: eXIf (EXIF), iCCP (the profile,
// compressed; the system's codec reads it), iTXt "XML:com.adobe.xmp" (XMP),
// and, as other programs write them, text chunks "Raw profile type iptc" /
// "exif" / "xmp" holding a block in hexadecimal. Only chunks before the
// image data are read.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "PhotoContainers.h"
#include "PhotoshopResources.h"
#include "ZlibStreams.h"

namespace containers {
namespace {

// Also bounds what ReadPng allocates for one chunk, as the length comes from the file.
constexpr std::size_t kMaxChunk = 16u << 20;  // larger metadata chunks are not read
constexpr std::size_t kMaxInflated = 16u << 20;
// Ends the walk in a file made of very many tiny chunks.
constexpr int kMaxChunks = 4096;
constexpr std::string_view kXmpKeyword = "XML:com.adobe.xmp";
constexpr std::string_view kProfileKeyword = "Raw profile type ";

// The result points into `data` and is valid only as long as that is. Without a zero byte, `end`
// is data.size(), which ReadText takes as a chunk with no text.
std::string_view Keyword(std::span<const std::uint8_t> data, std::size_t& end) {
  const auto zero = std::find(data.begin(), data.end(), 0);
  end = std::size_t(zero - data.begin());
  return std::string_view(reinterpret_cast<const char*>(data.data()), end);
}

int HexValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "\n<name>\n<length>\n<hex digits, in lines>": the block; empty if damaged.
ByteBlock ProfileBytes(std::span<const std::uint8_t> text) {
  // Stops just past the third line break, where the hex digits start; the length is then read
  // backwards from there, which passes over the name and any spaces padding the number.
  std::size_t at = 0;
  for (int lines = 0; lines < 3 && at < text.size(); ++at)
    if (text[at] == '\n') ++lines;
  std::size_t length = 0;
  {
    std::size_t back = at;
    while (back > 0 && text[back - 1] == '\n') --back;
    std::size_t digits = back;
    while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9') --digits;
    // Nine digits at most keep the sum below from overflowing.
    if (digits == back || back - digits > 9) return {};
    for (std::size_t i = digits; i < back; ++i) length = length * 10 + (text[i] - '0');
  }
  // Each byte takes two digits, so a larger length cannot be true; checked before memory is
  // reserved for it.
  if (length > text.size() / 2) return {};
  ByteBlock out;
  out.reserve(length);
  int high = -1;
  for (; at < text.size() && out.size() < length; ++at) {
    const int v = HexValue(text[at]);
    // Line breaks and other characters that are not hex digits are skipped, even between the two
    // halves of a byte.
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(std::uint8_t(high * 16 + v));
      high = -1;
    }
  }
  // Too few digits make the block damaged; digits beyond the stated length are ignored.
  if (out.size() != length) return {};
  return out;
}

ByteBlock HexProfile(std::string_view name, std::span<const std::uint8_t> block) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text = "\n" + std::string(name) + "\n";
  const std::string length = std::to_string(block.size());
  // The length is right-aligned in 8 columns, so 1234 gets four spaces before it; ProfileBytes
  // reads it back from the right.
  text += std::string(length.size() < 8 ? 8 - length.size() : 0, ' ') + length + "\n";
  for (std::size_t i = 0; i < block.size(); ++i) {
    text += kDigits[block[i] >> 4];
    text += kDigits[block[i] & 15];
    // 36 bytes make a line of 72 digits, and the last line is ended even when shorter.
    if (i % 36 == 35 || i + 1 == block.size()) text += '\n';
  }
  return ByteBlock(text.begin(), text.end());
}

// A text chunk's keyword and text, inflated where it is compressed.
struct TextChunk {
  // Points into the chunk data given to ReadText, which must outlive this.
  std::string_view keyword;
  std::optional<ByteBlock> text;
};

// `text` stays empty when the chunk is malformed or does not inflate, so callers can tell that
// from a text of no length.
TextChunk ReadText(const char (&type)[5], std::span<const std::uint8_t> data) {
  std::size_t end = 0;
  TextChunk t{Keyword(data, end), std::nullopt};
  if (end >= data.size()) return t;
  auto rest = data.subspan(end + 1);
  if (std::memcmp(type, "tEXt", 4) == 0) {
    t.text.emplace(rest.begin(), rest.end());
  } else if (std::memcmp(type, "zTXt", 4) == 0) {
    // The byte after the keyword is the compression method; only 0, deflate, is read.
    if (!rest.empty() && rest[0] == 0) t.text = Inflate(rest.subspan(1), kMaxInflated);
  } else if (rest.size() >= 2) {  // iTXt: compressed?, method, language, translated keyword, text
    const bool compressed = rest[0] == 1;
    auto after = rest.subspan(2);
    // Passes over the language and the translated keyword, each ended by a zero; if either end is
    // missing there is no text.
    for (int skip = 0; skip < 2; ++skip) {
      const auto zero = std::find(after.begin(), after.end(), 0);
      if (zero == after.end()) return t;
      after = after.subspan(std::size_t(zero - after.begin()) + 1);
    }
    if (compressed)
      t.text = Inflate(after, kMaxInflated);
    else
      t.text.emplace(after.begin(), after.end());
  }
  return t;
}

void AddChunk(ByteBlock& out, const char (&type)[5], std::span<const std::uint8_t> data) {
  PutNumber(out, data.size(), 4, true);
  // Taken after the length is written, because a chunk's checksum covers its type and data but not
  // its length.
  const std::size_t from = out.size();
  PutBytes(out, std::span(reinterpret_cast<const std::uint8_t*>(type), 4));
  PutBytes(out, data);
  PutNumber(out, Crc32(std::span(out).subspan(from)), 4, true);
}

ByteBlock Text(std::string_view keyword) { return ByteBlock(keyword.begin(), keyword.end()); }

}  // namespace

PhotoMetadata ReadPng(const ReadAt& read) {
  PhotoMetadata m;
  // Kept apart because an eXIf chunk takes precedence even when it comes later in the file; this
  // is used only if there was none.
  ByteBlock rawExif;
  std::uint64_t at = 8;
  for (int step = 0; step < kMaxChunks; ++step) {
    std::uint8_t head[8];
    if (read(at, head, 8) != 8) break;
    const std::size_t length = GetNumber(std::span<const std::uint8_t>(head, 8), 0, 4, true);
    char type[5] = {char(head[4]), char(head[5]), char(head[6]), char(head[7]), 0};
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0 || length > 0x7FFFFFFF) break;
    const bool wanted = std::memcmp(type, "eXIf", 4) == 0 || std::memcmp(type, "iTXt", 4) == 0 ||
                        std::memcmp(type, "zTXt", 4) == 0 || std::memcmp(type, "tEXt", 4) == 0;
    std::uint8_t last;
    // The chunk's last byte is probed before allocating, so a cut-short file that claims 16 MB
    // costs one small read.
    if (wanted && length <= kMaxChunk && (length == 0 || read(at + 8 + length - 1, &last, 1) == 1)) {
      ByteBlock data(length);
      if (read(at + 8, data.data(), length) != length) break;
      if (std::memcmp(type, "eXIf", 4) == 0) {
        if (m.exif.empty()) m.exif = std::move(data);
      } else {
        // `data` must not be moved from in this branch, since the keyword still points into it.
        const TextChunk t = ReadText(type, data);
        if (t.text && t.keyword == kXmpKeyword && m.xmp.empty()) {
          m.xmp = *t.text;
        } else if (t.text && t.keyword.starts_with(kProfileKeyword)) {
          const std::string_view kind = t.keyword.substr(kProfileKeyword.size());
          ByteBlock block = ProfileBytes(*t.text);
          // Some files wrap the records in Photoshop resources and others store them bare; both
          // end up as bare records.
          if (kind == "iptc" && m.iptc.empty())
            m.iptc = StartsWith(block, TextBytes("8BIM")) ? IptcOfResources(block) : std::move(block);
          else if ((kind == "exif" || kind == "APP1") && StartsWith(block, TextBytes("Exif\0")))
            rawExif.assign(block.begin() + 6, block.end());
          else if (kind == "xmp" && m.xmp.empty())
            m.xmp = std::move(block);
        }
      }
    }
    // Length, type and checksum take 4 bytes each. The checksum is stepped over without being
    // compared.
    at += 12 + std::uint64_t(length);
  }
  if (m.exif.empty()) m.exif = std::move(rawExif);
  return m;
}

// 33 for every PNG whose first 16 bytes show a header chunk of 13 bytes, even if `head` itself
// ends before that.
std::optional<std::size_t> PngInsertionPoint(std::span<const std::uint8_t> head) {
  // After the signature and the header chunk, which comes first.
  constexpr std::size_t kAfterHeader = 8 + 8 + 13 + 4;
  if (head.size() < 16 || std::memcmp(head.data() + 12, "IHDR", 4) != 0 || GetNumber(head, 8, 4, true) != 13)
    return std::nullopt;
  return kAfterHeader;
}

// Makes chunks that ReadPng can read back, except the profile, which it leaves out. The profile
// goes first because PNG wants iCCP ahead of any palette and image data.
ByteBlock PngChunks(const PhotoMetadata& saved) {
  ByteBlock out;
  if (!saved.icc.empty()) {
    ByteBlock data = Text("ICC profile");
    data.push_back(0);
    data.push_back(0);  // deflate
    PutBytes(data, StoredZlib(saved.icc));
    AddChunk(out, "iCCP", data);
  }
  if (!saved.exif.empty()) AddChunk(out, "eXIf", saved.exif);
  if (!saved.xmp.empty()) {
    ByteBlock data = Text(kXmpKeyword);
    // The first zero ends the keyword, the next two are the compression flag and method, and the
    // last two end the empty language and translated keyword.
    data.insert(data.end(), {0, 0, 0, 0, 0});  // no compression, no language, no translated keyword
    PutBytes(data, saved.xmp);
    AddChunk(out, "iTXt", data);
  }
  if (!saved.iptc.empty()) {
    ByteBlock data = Text("Raw profile type iptc");
    data.push_back(0);
    // The compression method; the zero before it ends the keyword.
    data.push_back(0);
    // Three layers, undone in reverse by ReadPng: records in a Photoshop resource, that as hex
    // text, the text as a zlib stream.
    PutBytes(data, StoredZlib(HexProfile("IPTC profile", ResourcesOfIptc(saved.iptc))));
    AddChunk(out, "zTXt", data);
  }
  return out;
}

}  // namespace containers
