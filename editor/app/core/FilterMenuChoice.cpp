/*
 * Filters one folder's module entries into a list that the caller can carry from folder to folder.
 */
#include "FilterMenuChoice.h"

#include <algorithm>

void ChooseModules(std::span<const TModuleEntry> entries, bool showAll, const TSamePath& samePath,
                   std::vector<std::string>& chosen) {
  for (const TModuleEntry& entry : entries) {
    if (!showAll && entry.Category != kMakerCategory) continue;
    // Searches the list as it grows, so repeats within these entries are caught too.
    const bool known = std::any_of(chosen.begin(), chosen.end(),
                                   [&](const std::string& path) { return samePath(path, entry.FileName); });
    if (!known) chosen.emplace_back(entry.FileName);
  }
}
