/*
 * Reads and writes single values under one registry key of the current user. The typed functions
 * go through ReadSetting and WriteSetting, which reach the registry on each call, so nothing is
 * cached. A missing or mistyped value comes back as an empty optional, which JpegQuality and
 * LastFolder turn into a default.
 */
#include "UserSettings.h"

#include <algorithm>

#include "AppTexts.h"
#include "ImageFiles.h"
#include "OwnedHandles.h"

namespace app {
std::optional<std::vector<BYTE>> ReadSetting(const wchar_t* name, DWORD typeFlags) {
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, typeFlags, nullptr, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  std::vector<BYTE> bytes(size);
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, typeFlags, nullptr, bytes.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  bytes.resize(size);
  return bytes;
}

void WriteSetting(const wchar_t* name, DWORD type, const void* bytes, std::size_t size) {
  OwnedRegistryKey key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr) !=
      ERROR_SUCCESS)
    return;
  RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(bytes), DWORD(size));
}

std::optional<std::wstring> ReadSettingText(const wchar_t* name) {
  auto bytes = ReadSetting(name, RRF_RT_REG_SZ);
  if (!bytes || bytes->size() < sizeof(wchar_t)) return std::nullopt;
  // RegGetValueW ends a REG_SZ with a null even where it was stored without one, so the text can
  // be read up to it.
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes->data()));
}

void WriteSettingText(const wchar_t* name, const std::wstring& text) {
  WriteSetting(name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

int JpegQuality() {
  const auto bytes = ReadSetting(kJpegQualityValue, RRF_RT_REG_DWORD);
  if (!bytes || bytes->size() != sizeof(DWORD)) return kDefaultJpegQuality;
  DWORD value = 0;
  std::copy(bytes->begin(), bytes->end(), reinterpret_cast<BYTE*>(&value));
  // Capped while still unsigned: 0xFFFFFFFF gives the highest quality, where a cast to int first
  // would make it -1 and so the lowest.
  return std::clamp<int>(int(std::min<DWORD>(value, kHighestJpegQuality)), kLowestJpegQuality, kHighestJpegQuality);
}

void SetJpegQuality(int quality) {
  const DWORD value = DWORD(std::clamp(quality, kLowestJpegQuality, kHighestJpegQuality));
  WriteSetting(kJpegQualityValue, REG_DWORD, &value, sizeof(value));
}

std::wstring LastFolder() { return ReadSettingText(kLastFolderValue).value_or(L""); }

void SetLastFolderOf(const std::wstring& path) {
  const std::wstring name = texts::FileNameOnly(path);
  WriteSettingText(kLastFolderValue, path.substr(0, path.size() - name.size()));
}
}  // namespace app
