// The recent-files list, kept per user beside the editor's other settings,
// and its drop-down: the last ten files opened or saved, newest first, each
// with its number as its access key; a file no longer there is greyed.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "OwnedHandles.h"

namespace app {
std::vector<std::wstring> RecentFiles();
// Puts the file in front of the list (opened or saved just now).
void AddRecentFile(const std::wstring& path);
inline constexpr const wchar_t* kRecentFilesValue = L"RecentFiles";
}  // namespace app

class TRecentFilesMenu {
 public:
  TRecentFilesMenu();
  TRecentFilesMenu(const TRecentFilesMenu&) = delete;
  TRecentFilesMenu& operator=(const TRecentFilesMenu&) = delete;

  // The path of the item chosen.
  std::function<void(const std::wstring& path)> OnOpen;

  HMENU Menu() const { return FMenu.get(); }
  // Fills the drop-down from the list as it is now.
  void Refresh();
  // Hands an item's command to OnOpen; false for other commands.
  bool Execute(WORD id) const;

  static constexpr WORD kFirstItem = 40000;

 private:
  OwnedMenu FMenu;
  std::vector<std::wstring> FFiles;
};
