#include "FiltersMenu.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "AccessKeys.h"
#include "Application.h"
#include "FilterMenuChoice.h"
#include "OwnedHandles.h"
#include "PSPIPL.h"

namespace {
constexpr WORD kFirstFilterItem = 1000;
constexpr WORD kFirstAboutItem = 25000;
constexpr std::size_t kMaxGeneratedItems = kFirstAboutItem - kFirstFilterItem;

// The system's locale-aware comparison with no flags: case-sensitive, so the
// same file reached through differently cased paths counts twice.
bool SameModulePath(std::string_view a, std::string_view b) {
  return CompareStringA(LOCALE_SYSTEM_DEFAULT, 0, a.data(), int(a.size()), b.data(), int(b.size())) == CSTR_EQUAL;
}

std::string_view FolderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view FileNameOf(std::string_view path) { return path.substr(FolderOf(path).size()); }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.data(), int(a.size()), b.data(), int(b.size())) ==
         CSTR_EQUAL;
}

std::optional<std::vector<char>> FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The editor's setup puts a copy of the maker's filter into its Plugins
// folder, and the filter's own setup another into its install folder: a
// byte-identical file of the same name in another folder is that module
// again. Paths of one folder still count as the system compares them.
bool SameModule(std::string_view a, std::string_view b) {
  if (SameModulePath(a, b)) return true;
  if (SameIgnoringCase(FolderOf(a), FolderOf(b)) || !SameIgnoringCase(FileNameOf(a), FileNameOf(b))) return false;
  const auto first = FileBytes(std::string(a));
  return first && first == FileBytes(std::string(b));
}
}  // namespace

void TPluginMenuItems::Build(TPSPluginList& catalogue, HMENU filters, HMENU help,
                             const std::vector<std::wstring>& folders, bool recurse) {
  // Ctrl held while the editor starts lists the plug-ins of every category.
  const bool showAll = GetKeyState(VK_CONTROL) < 0 || GetAsyncKeyState(VK_CONTROL) < 0;
  std::vector<std::string> chosen;
  for (const std::wstring& folder : folders) {
    catalogue.Clear();
    {
      const ErrorModeScope quiet(SEM_FAILCRITICALERRORS);  // no box for a drive that is not ready
      catalogue.ScanFolder(app::Narrow(folder, CP_ACP), recurse);
    }
    std::vector<TModuleEntry> entries;
    for (int i = 0; i < catalogue.Count(); ++i)
      entries.push_back({catalogue.Items(i)->FileName, catalogue.Items(i)->Category});
    ChooseModules(entries, showAll, SameModule, chosen);
  }
  catalogue.Clear();
  FGeneratedItemTags.clear();
  for (const std::string& module : chosen) {
    if (FGeneratedItemTags.size() == kMaxGeneratedItems) break;
    const int before = catalogue.Count();
    catalogue.AddModule(module);
    // A module that no longer loads adds nothing and gets no item.
    if (catalogue.Count() == before) continue;
    const int tag = catalogue.Count() - 1;
    const WORD n = WORD(FGeneratedItemTags.size());
    const std::wstring name = app::Widen(catalogue.Last()->Name, CP_ACP);
    // An "&" in a name shows as itself rather than underlining the next letter.
    const std::wstring caption = keys::Escaped(name);
    AppendMenuW(filters, MF_STRING, kFirstFilterItem + n, caption.c_str());
    AppendMenuW(help, MF_STRING, kFirstAboutItem + n, (L"About " + caption).c_str());
    FGeneratedItemTags.push_back(tag);
  }
}

bool TPluginMenuItems::Execute(WORD id) const {
  const std::size_t count = FGeneratedItemTags.size();
  if (id >= kFirstFilterItem && std::size_t(id - kFirstFilterItem) < count) {
    if (OnFilterClick) OnFilterClick(FGeneratedItemTags[id - kFirstFilterItem]);
    return true;
  }
  if (id >= kFirstAboutItem && std::size_t(id - kFirstAboutItem) < count) {
    if (OnAboutClick) OnAboutClick(FGeneratedItemTags[id - kFirstAboutItem]);
    return true;
  }
  return false;
}
