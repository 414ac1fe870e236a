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
  // The entries also end `alsoIn` (the File drop-down of the menu keys),
  // below a separator, when it is given.
  explicit TRecentFilesMenu(HMENU alsoIn = nullptr);
  TRecentFilesMenu(const TRecentFilesMenu&) = delete;
  TRecentFilesMenu& operator=(const TRecentFilesMenu&) = delete;

  // The path of the item chosen.
  std::function<void(const std::wstring& path)> OnOpen;

  HMENU Menu() const { return FMenu.get(); }
  // Fills the drop-downs from the list as it is now.
  void Refresh();
  // Hands an item's command to OnOpen; false for other commands.
  bool Execute(WORD id) const;

  static constexpr WORD kFirstItem = 40000;

 private:
  void Fill(HMENU menu, bool below) const;

  OwnedMenu FMenu;
  HMENU FAlsoIn;
  std::vector<std::wstring> FFiles;
};
