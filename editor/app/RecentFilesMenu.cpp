#include "RecentFilesMenu.h"

#include <stdexcept>

#include "RecentFiles.h"
#include "UserSettings.h"

namespace app {
std::vector<std::wstring> RecentFiles() {
  // One REG_MULTI_SZ value: the paths, each ended by a NUL, and a NUL.
  const auto bytes = ReadSetting(kRecentFilesValue, RRF_RT_REG_MULTI_SZ);
  std::vector<std::wstring> files;
  if (!bytes) return files;
  const auto* text = reinterpret_cast<const wchar_t*>(bytes->data());
  const std::size_t length = bytes->size() / sizeof(wchar_t);
  for (std::size_t at = 0; at < length && text[at];) {
    std::wstring path;
    while (at < length && text[at]) path += text[at++];
    ++at;
    if (files.size() < recent::kMaxFiles) files.push_back(path);
  }
  return files;
}

void AddRecentFile(const std::wstring& path) {
  std::wstring value;
  for (const std::wstring& file : recent::WithFile(RecentFiles(), path)) value += file + L'\0';
  value += L'\0';
  WriteSetting(kRecentFilesValue, REG_MULTI_SZ, value.data(), value.size() * sizeof(wchar_t));
}
}  // namespace app

namespace {
// The separator above the entries in another drop-down carries an id of its
// own, so that a refill finds it.
constexpr WORD kSeparator = TRecentFilesMenu::kFirstItem + recent::kMaxFiles;
}  // namespace

TRecentFilesMenu::TRecentFilesMenu(HMENU alsoIn) : FMenu(CreatePopupMenu()), FAlsoIn(alsoIn) {
  if (!FMenu) throw std::runtime_error("Cannot create the recent files menu.");
  Refresh();
}

void TRecentFilesMenu::Refresh() {
  FFiles = app::RecentFiles();
  Fill(FMenu.get(), false);
  if (FAlsoIn) Fill(FAlsoIn, true);
}

void TRecentFilesMenu::Fill(HMENU menu, bool below) const {
  for (WORD id = kFirstItem; id <= kSeparator; ++id)
    while (DeleteMenu(menu, id, MF_BYCOMMAND)) {
    }
  if (below && !FFiles.empty()) AppendMenuW(menu, MF_SEPARATOR, kSeparator, nullptr);
  if (!below && FFiles.empty()) AppendMenuW(menu, MF_STRING | MF_GRAYED, kFirstItem, L"No recent files");
  for (std::size_t i = 0; i < FFiles.size(); ++i) {
    const DWORD attributes = GetFileAttributesW(FFiles[i].c_str());
    const bool there = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    AppendMenuW(menu, MF_STRING | (there ? 0 : MF_GRAYED), kFirstItem + i, recent::MenuText(i, FFiles[i]).c_str());
  }
}

bool TRecentFilesMenu::Execute(WORD id) const {
  if (id < kFirstItem || std::size_t(id - kFirstItem) >= FFiles.size()) return false;
  if (OnOpen) OnOpen(FFiles[id - kFirstItem]);
  return true;
}
