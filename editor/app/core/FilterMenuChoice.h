// Which filter plug-in modules the Filters menu lists: by default only the
// maker's own category, every category while Ctrl is held at start, and each
// module once, at its first place in folder order.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The plug-in category the menu lists by default.
inline constexpr std::string_view kMakerCategory = "quorvane";

struct TModuleEntry {
  std::string_view FileName;
  std::string_view Category;
};

// Whether two module paths name the same module.
using TSamePath = std::function<bool(std::string_view, std::string_view)>;

// Appends to `chosen` the module files of one folder's catalogue entries that
// the menu lists and that `chosen` does not hold yet.
void ChooseModules(std::span<const TModuleEntry> entries, bool showAll, const TSamePath& samePath,
                   std::vector<std::string>& chosen);
