#pragma once
// The string stack of the NSIS plug-in interface: a singly linked list whose
// items carry their text inline, allocated by the installer with GlobalAlloc
// at the installer's string size. Char is char for ANSI installers and
// wchar_t for Unicode ones.
#include <cstddef>
#include <string>

template <class Char>
struct NsisStackItem {
  NsisStackItem* next;
  Char text[1];  // really the installer's string size
};

// Longest text kept from one stack item; longer items are cut.
constexpr std::size_t kMaxPoppedText = 1023;

// Takes the top item off the stack and returns its text, cut to
// kMaxPoppedText characters. A null stack pointer or an empty stack gives an
// empty text and leaves the stack alone. The item goes to `release`.
template <class Char, class Release>
std::basic_string<Char> PopStackText(NsisStackItem<Char>** stackTop, Release release) {
  if (stackTop == nullptr || *stackTop == nullptr) return {};
  NsisStackItem<Char>* item = *stackTop;
  // The text runs past the declared array, so address it through the item's bytes.
  const Char* text =
      reinterpret_cast<const Char*>(reinterpret_cast<const char*>(item) + offsetof(NsisStackItem<Char>, text));
  std::size_t length = 0;
  while (length < kMaxPoppedText && text[length] != Char{}) ++length;
  std::basic_string<Char> result(text, length);
  *stackTop = item->next;
  release(item);
  return result;
}
