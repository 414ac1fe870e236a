// The Filters and Help drop-downs' plug-in items: one filter item and one
// About item per chosen module, made once at start-up from the plug-in folders.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class TPSPluginList;

class TPluginMenuItems {
 public:
  // The item's catalogue index.
  std::function<void(int)> OnFilterClick;
  std::function<void(int)> OnAboutClick;

  // Fills the catalogue from the folders and appends the items to the two
  // drop-downs; the catalogue then holds the chosen modules only.
  void Build(TPSPluginList& catalogue, HMENU filters, HMENU help, const std::vector<std::wstring>& folders,
             bool recurse);
  // Hands a generated item's command to its event; false for other commands.
  bool Execute(WORD id) const;

 private:
  // Catalogue index of each generated item pair, by module number.
  std::vector<int> FGeneratedItemTags;
};
