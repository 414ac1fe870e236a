#pragma once
#include <string>

// The survey page address: the texts are joined as given, without encoding;
// the referrer part appears only when there is a referrer.
template <class Char>
std::basic_string<Char> BuildSurveyAddress(const std::basic_string<Char>& baseAddress,
                                           const std::basic_string<Char>& application,
                                           const std::basic_string<Char>& version,
                                           const std::basic_string<Char>& referrer) {
  const auto text = [](const char* ascii) {
    return std::basic_string<Char>(ascii, ascii + std::char_traits<char>::length(ascii));
  };
  std::basic_string<Char> address = baseAddress + text("?app=") + application + text("&ver=") + version;
  if (!referrer.empty()) address += text("&ref=") + referrer;
  return address;
}
