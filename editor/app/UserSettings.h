// Choices the editor remembers for each user, under HKEY_CURRENT_USER.
#pragma once

namespace app {
constexpr int kDefaultJpegQuality = 90;
// The quality Save As writes JPEG files at: the user's last choice, or the
// default; always within 1 to 100.
int JpegQuality();
void SetJpegQuality(int quality);
// Where they are kept, below HKEY_CURRENT_USER.
inline constexpr const wchar_t* kSettingsKey = L"Software\\quorvane\\Photo Editor";
inline constexpr const wchar_t* kJpegQualityValue = L"JpegQuality";
}  // namespace app
