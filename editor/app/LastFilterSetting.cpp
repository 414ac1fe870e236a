/*
 * Stores the last filter as four values of the current user's settings and reads them back as a
 * whole or not at all.
 */
#include "LastFilterSetting.h"

#include <windows.h>

#include <vector>

#include "Application.h"
#include "UserSettings.h"

namespace app {
void RememberLastFilter(const TRememberedFilter& filter) {
  const std::vector<std::uint8_t> settings = EncodeScriptValues(filter.script);
  WriteSetting(kLastFilterSettingsValue, REG_BINARY, settings.data(), settings.size());
  WriteSettingText(kLastFilterModuleValue, filter.module);
  WriteSettingText(kLastFilterNameValue, filter.name);
  WriteSettingText(kLastFilterEntryValue, Widen(filter.entryPoint, CP_ACP));
}

std::optional<TRememberedFilter> RememberedLastFilter() {
  auto module = ReadSettingText(kLastFilterModuleValue);
  auto name = ReadSettingText(kLastFilterNameValue);
  auto entry = ReadSettingText(kLastFilterEntryValue);
  auto bytes = ReadSetting(kLastFilterSettingsValue, RRF_RT_REG_BINARY);
  // A partial record, as a failed write can leave, counts as none; only the display name may be
  // empty.
  if (!module || module->empty() || !name || !entry || entry->empty() || !bytes) return std::nullopt;
  auto script = DecodeScriptValues(*bytes);
  if (!script || script->empty()) return std::nullopt;
  // The code page must match the one RememberLastFilter widens with.
  return TRememberedFilter{*module, *name, Narrow(*entry, CP_ACP), std::move(*script)};
}
}  // namespace app
