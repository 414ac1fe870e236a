// Choices the editor remembers for each user, under HKEY_CURRENT_USER.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace app {
constexpr int kDefaultJpegQuality = 90;
// The quality Save As writes JPEG files at: the user's last choice, or the
// default; always within 1 to 100.
int JpegQuality();
void SetJpegQuality(int quality);

// The folder of the file last chosen in an open or save dialog, where Save
// As starts for an image that has no file of its own; empty before any.
std::wstring LastFolder();
void SetLastFolderOf(const std::wstring& path);

// Where they are kept, below HKEY_CURRENT_USER.
inline constexpr const wchar_t* kSettingsKey = L"Software\\quorvane\\Photo Editor";
inline constexpr const wchar_t* kJpegQualityValue = L"JpegQuality";
inline constexpr const wchar_t* kLastFolderValue = L"LastFolder";

// The raw values, for the settings of the other units. A write that fails
// is silent: the choice then lasts for this session only.
std::optional<std::vector<BYTE>> ReadSetting(const wchar_t* name, DWORD typeFlags);
void WriteSetting(const wchar_t* name, DWORD type, const void* bytes, std::size_t size);
std::optional<std::wstring> ReadSettingText(const wchar_t* name);
void WriteSettingText(const wchar_t* name, const std::wstring& text);
}  // namespace app
