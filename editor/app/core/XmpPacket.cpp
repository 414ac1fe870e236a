/*
 * Rewrites chosen values in an XMP packet by plain text search, without parsing the XML.
 * XmpForSaving copies the packet into a string, lets SetValue change that string in place once per
 * property, and returns it as bytes. A property the packet does not state is not added.
 */
#include "XmpPacket.h"

#include <string>
#include <string_view>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Replaces each value of `name` in `text`: name="v", name='v' or <name>v</name>.
void SetValue(std::string& text, std::string_view name, const std::string& value) {
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const std::size_t after = at + name.size();
    // The name must follow white space or '<', so the closing tag </name>, where '/' comes before
    // it, is passed over.
    const bool wholeName = at > 0 && (IsSpace(text[at - 1]) || text[at - 1] == '<');
    if (!wholeName || after >= text.size()) continue;
    if (text[at - 1] == '<' && text[after] == '>') {
      const std::size_t end = text.find('<', after + 1);
      if (end == std::string::npos) return;
      text.replace(after + 1, end - after - 1, value);
      continue;
    }
    std::size_t q = after;
    while (q < text.size() && IsSpace(text[q])) ++q;
    if (q >= text.size() || text[q] != '=') continue;
    ++q;
    while (q < text.size() && IsSpace(text[q])) ++q;
    if (q >= text.size() || (text[q] != '"' && text[q] != '\'')) continue;
    // The value ends at the same kind of quote that opened it; the other kind may stand inside.
    const std::size_t end = text.find(text[q], q + 1);
    if (end == std::string::npos) return;
    text.replace(q + 1, end - q - 1, value);
  }
}

}  // namespace

ByteBlock XmpForSaving(std::span<const std::uint8_t> packet, int width, int height) {
  std::string text(packet.begin(), packet.end());
  SetValue(text, "tiff:Orientation", "1");
  SetValue(text, "tiff:ImageWidth", std::to_string(width));
  SetValue(text, "tiff:ImageLength", std::to_string(height));
  SetValue(text, "exif:PixelXDimension", std::to_string(width));
  SetValue(text, "exif:PixelYDimension", std::to_string(height));
  return ByteBlock(text.begin(), text.end());
}
