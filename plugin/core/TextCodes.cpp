/*
 * Expands "!t" to the filter title and "!!" to a single "!", copying other characters unchanged
 * and cutting the result at the buffer's capacity.
 */
#include "TextCodes.h"

#include <cstring>

#include "FilterContext.h"

namespace {

constexpr std::size_t kTitleLimit = 511;

// The filter title without a trailing "..." (menu items carry one).
std::size_t TitleLength(const char* title) {
  // The bound stops the scan at the slot's end if no terminator is found.
  std::size_t n = strnlen(title, kFilterTextSize);
  if (n >= 3 && std::memcmp(title + n - 3, "...", 3) == 0) n -= 3;
  return n < kTitleLimit ? n : kTitleLimit;
}

}  // namespace

const char* ExpandTextCodes(const char* text) {
  // The buffer is shared, so each call overwrites the previous result.
  static char buffer[kExpandedTextSize];
  constexpr std::size_t capacity = kExpandedTextSize - 1;
  std::size_t out = 0;
  for (const char* p = text ? text : ""; *p && out < capacity; ++p) {
    if (p[0] == '!' && p[1] == 't') {
      const char* title = gContext.filterTexts[kFilterTitleText];
      std::size_t n = TitleLength(title);
      if (n > capacity - out) n = capacity - out;
      std::memcpy(buffer + out, title, n);
      out += n;
      // Skips the code's second character; the loop skips the first.
      ++p;
    } else if (p[0] == '!' && p[1] == '!') {
      buffer[out++] = '!';
      ++p;
    } else {
      buffer[out++] = *p;
    }
  }
  buffer[out] = '\0';
  return buffer;
}
