/*
 * Saves the last filter as four registry values, three texts and one binary block of encoded
 * settings, and reads them back as one record. Reading is all or nothing: a missing value, an
 * empty module or entry point, or settings that do not decode to at least one item give nullopt.
 */
#include "LastFilterSetting.h"

#include <windows.h>

#include <vector>

#include "Application.h"
#include "OwnedHandles.h"
#include "UserSettings.h"

namespace app {
namespace {
// The first call asks for the size, the second fills a buffer of it and reports the bytes really
// copied, to which the buffer is cut. The flags make a value of another registry type fail.
std::optional<std::vector<BYTE>> ReadValue(const wchar_t* name, DWORD flags) {
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, flags, nullptr, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  std::vector<BYTE> bytes(size);
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, flags, nullptr, bytes.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  bytes.resize(size);
  return bytes;
}

std::optional<std::wstring> ReadText(const wchar_t* name) {
  auto bytes = ReadValue(name, RRF_RT_REG_SZ);
  if (!bytes || bytes->size() < sizeof(wchar_t)) return std::nullopt;
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes->data()));
}

void WriteText(HKEY key, const wchar_t* name, const std::wstring& text) {
  // The size is in bytes and counts the terminator: three characters take (3 + 1) * 2 = 8.
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 DWORD((text.size() + 1) * sizeof(wchar_t)));
}
}  // namespace

void RememberLastFilter(const TRememberedFilter& filter) {
  OwnedRegistryKey key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr) !=
      ERROR_SUCCESS)
    return;
  const std::vector<std::uint8_t> settings = EncodeScriptValues(filter.script);
  RegSetValueExW(key.get(), kLastFilterSettingsValue, 0, REG_BINARY, settings.data(), DWORD(settings.size()));
  WriteText(key.get(), kLastFilterModuleValue, filter.module);
  WriteText(key.get(), kLastFilterNameValue, filter.name);
  // Narrowed again with the same code page when read.
  WriteText(key.get(), kLastFilterEntryValue, Widen(filter.entryPoint, CP_ACP));
}

std::optional<TRememberedFilter> RememberedLastFilter() {
  auto module = ReadText(kLastFilterModuleValue);
  auto name = ReadText(kLastFilterNameValue);
  auto entry = ReadText(kLastFilterEntryValue);
  auto bytes = ReadValue(kLastFilterSettingsValue, RRF_RT_REG_BINARY);
  if (!module || module->empty() || !name || !entry || entry->empty() || !bytes) return std::nullopt;
  auto script = DecodeScriptValues(*bytes);
  if (!script || script->empty()) return std::nullopt;
  return TRememberedFilter{*module, *name, Narrow(*entry, CP_ACP), std::move(*script)};
}
}  // namespace app
