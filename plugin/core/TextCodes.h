// The text-code expander through which every visible text of the module
// passes: "!t" becomes the filter title, "!!" becomes "!".
#pragma once

constexpr int kExpandedTextSize = 1024;

// Returns the expanded text in a module-static buffer (at most 1023
// characters), valid until the next call. A null text expands to "".
const char* ExpandTextCodes(const char* text);
