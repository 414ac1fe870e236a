/*
 * Walks the template once from front to back: the fixed header, the strings, the font if present,
 * then the controls. Reader holds the position and a failure flag that stays set, so the parser
 * can read on without checking each field and test the flag at the end. Nothing in the template
 * gives a field's offset, so the reads must keep their order and widths.
 */
#include "dialog_template.h"

#include <cstring>

namespace {

constexpr uint32_t kSetFont = 0x40;    // DS_SETFONT
constexpr uint32_t kShellFont = 0x48;  // DS_SHELLFONT

class Reader {
 public:
  Reader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool ok() const { return ok_; }

  template <class T>
  T Get() {
    T value{};
    if (pos_ + sizeof(T) > size_) {
      // A read past the end gives zero and leaves the position alone.
      ok_ = false;
      return value;
    }
    std::memcpy(&value, data_ + pos_, sizeof(T));
    pos_ += sizeof(T);
    return value;
  }

  std::string String() {
    std::string text;
    // Stops at the terminating zero or when the bytes run out; 0xE9 comes out as C3 A9.
    for (uint16_t c = Get<uint16_t>(); ok_ && c != 0; c = Get<uint16_t>()) {
      if (c < 0x80) {
        text += static_cast<char>(c);
      } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return text;
  }

  // A name or an ordinal: 0x0000 none, 0xFFFF ordinal follows, else a string.
  void NameOrOrdinal(std::string& name, uint16_t& ordinal) {
    const std::size_t start = pos_;
    const uint16_t first = Get<uint16_t>();
    if (!ok_ || first == 0) return;
    if (first == 0xFFFF) {
      ordinal = Get<uint16_t>();
      return;
    }
    // The word was the string's first character, so step back and read it again.
    pos_ = start;
    name = String();
  }

  // Counts from the start of the bytes: 5 becomes 8, 8 stays. It may pass the end, and the next
  // Get then fails.
  void AlignTo4() { pos_ = (pos_ + 3) & ~std::size_t{3}; }
  void Skip(std::size_t n) {
    if (pos_ + n > size_)
      ok_ = false;
    else
      pos_ += n;
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplateEx(const void* bytes, std::size_t size) {
  Reader in(static_cast<const uint8_t*>(bytes), size);
  DialogTemplate dialog;
  if (in.Get<uint16_t>() != 1 || in.Get<uint16_t>() != 0xFFFF) return std::nullopt;
  in.Get<uint32_t>();  // help id
  dialog.exStyle = in.Get<uint32_t>();
  dialog.style = in.Get<uint32_t>();
  const uint16_t count = in.Get<uint16_t>();
  dialog.x = in.Get<int16_t>();
  dialog.y = in.Get<int16_t>();
  dialog.cx = in.Get<int16_t>();
  dialog.cy = in.Get<int16_t>();
  uint16_t ordinal = 0;
  // A menu or class ordinal is read only to get past it, then dropped.
  in.NameOrOrdinal(dialog.menu, ordinal);
  in.NameOrOrdinal(dialog.className, ordinal);
  dialog.caption = in.String();
  // The font fields exist only with this style; reading them otherwise would shift every control.
  if ((dialog.style & kSetFont) || (dialog.style & kShellFont) == kShellFont) {
    dialog.pointSize = in.Get<uint16_t>();
    dialog.weight = in.Get<uint16_t>();
    dialog.italic = in.Get<uint8_t>();
    dialog.charset = in.Get<uint8_t>();
    dialog.typeface = in.String();
  }
  for (uint16_t i = 0; i < count && in.ok(); ++i) {
    in.AlignTo4();
    DialogItemTemplate item;
    in.Get<uint32_t>();  // help id
    item.exStyle = in.Get<uint32_t>();
    item.style = in.Get<uint32_t>();
    item.x = in.Get<int16_t>();
    item.y = in.Get<int16_t>();
    item.cx = in.Get<int16_t>();
    item.cy = in.Get<int16_t>();
    item.id = in.Get<uint32_t>();
    in.NameOrOrdinal(item.className, item.classOrdinal);
    in.NameOrOrdinal(item.text, item.textOrdinal);
    in.Skip(in.Get<uint16_t>());  // creation data
    dialog.items.push_back(item);
  }
  // Drops a dialog that was cut short, along with its partly read last control.
  if (!in.ok()) return std::nullopt;
  return dialog;
}
