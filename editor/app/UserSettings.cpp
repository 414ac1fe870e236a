/*
 * Keeps the JPEG quality as a DWORD in the current user's registry and holds it to the allowed
 * range both on reading and on writing.
 */
#include "UserSettings.h"

#include <windows.h>

#include <algorithm>

#include "ImageFiles.h"
#include "OwnedHandles.h"

namespace app {
int JpegQuality() {
  DWORD value = 0, size = sizeof(value);
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, kJpegQualityValue, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
      ERROR_SUCCESS)
    return kDefaultJpegQuality;
  // Capped while still unsigned: 0xFFFFFFFF cast to int first would be -1 and end at the lowest
  // quality, not the highest.
  return std::clamp<int>(int(std::min<DWORD>(value, kHighestJpegQuality)), kLowestJpegQuality, kHighestJpegQuality);
}

void SetJpegQuality(int quality) {
  const DWORD value = DWORD(std::clamp(quality, kLowestJpegQuality, kHighestJpegQuality));
  OwnedRegistryKey key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr) !=
      ERROR_SUCCESS)
    return;  // not remembered; the choice still applies to this save
  RegSetValueExW(key.get(), kJpegQualityValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}
}  // namespace app
