// The last filter that ran with settings it recorded, remembered for the
// current user so that a batch can apply it in a later session too.
#pragma once

#include <optional>
#include <string>

#include "ScriptValues.h"

namespace app {
struct TRememberedFilter {
  std::wstring module;     // the module file's full path
  std::wstring name;       // the filter's name in the Filters menu
  std::string entryPoint;  // the module's exported function for it
  TScriptValues script;    // its recorded settings
};

// Kept under HKEY_CURRENT_USER\<kSettingsKey>; a failure to write is silent,
// the filter is then only known to this session.
void RememberLastFilter(const TRememberedFilter& filter);
// nullopt when nothing, or nothing readable, is remembered.
std::optional<TRememberedFilter> RememberedLastFilter();

inline constexpr const wchar_t* kLastFilterModuleValue = L"LastFilterModule";
inline constexpr const wchar_t* kLastFilterNameValue = L"LastFilterName";
inline constexpr const wchar_t* kLastFilterEntryValue = L"LastFilterEntry";
inline constexpr const wchar_t* kLastFilterSettingsValue = L"LastFilterSettings";
}  // namespace app
