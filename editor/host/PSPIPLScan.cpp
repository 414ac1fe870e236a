// The catalogue's Windows side: finding module files and reading their
// resources through the system's loader.
#include <windows.h>

#include <exception>
#include <memory>
#include <span>
#include <string>

#include "OwnedHandles.h"
#include "PSPIPL.h"
#include "PiplProperties.h"

namespace {

OwnedFind FindFirst(const std::string& pattern, WIN32_FIND_DATAA& found) {
  return OwnedFind(FindFirstFileA(pattern.c_str(), &found));
}

bool IsFolder(const WIN32_FIND_DATAA& found) { return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// The bytes of one resource; empty when it is missing. Resources of a loaded
// module stay mapped until the module is released, so no unlock is needed.
std::span<const std::uint8_t> ResourceBytes(HMODULE module, LPCSTR name, LPCSTR type) {
  const HRSRC found = FindResourceA(module, name, type);
  if (!found) return {};
  const HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return {static_cast<const std::uint8_t*>(bytes), SizeofResource(module, found)};
}

// State shared with the enumeration callback: the catalogue it fills, and
// the failure that must not unwind through the system's enumeration frames.
struct PiplEnumeration {
  TPSPluginList* list;
  int found = 0;
  std::exception_ptr failure;
};

BOOL CALLBACK AddPiplEntry(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR context) {
  auto& enumeration = *reinterpret_cast<PiplEnumeration*>(context);
  try {
    ++enumeration.found;
    auto entry = std::make_unique<TPSPluginInfo>();
    ReadPiplProperties(ResourceBytes(module, name, type), *entry);
    enumeration.list->Add(std::move(entry));
    return TRUE;
  } catch (...) {
    enumeration.failure = std::current_exception();
    return FALSE;
  }
}

void AddOlderPairs(HMODULE module, TPSPluginList& list) {
  for (int number = 1;; ++number) {
    const LPCSTR id = MAKEINTRESOURCEA(number);
    if (!FindResourceA(module, id, "PIMI") || !FindResourceA(module, id, "_8BFM")) return;
    auto entry = std::make_unique<TPSPluginInfo>();
    ReadOlderPluginPair(ResourceBytes(module, id, "PIMI"), ResourceBytes(module, id, "_8BFM"), number, *entry);
    list.Add(std::move(entry));
  }
}

bool EndsInSeparator(const std::string& folder) { return folder.back() == '\\' || folder.back() == '/'; }

void ScanInto(TPSPluginList& list, const std::string& folder, bool recurse) {
  WIN32_FIND_DATAA found;
  if (OwnedFind find = FindFirst(folder + "*.8BF", found)) {
    do {
      if (!IsFolder(found)) list.AddModule(folder + found.cFileName);
    } while (FindNextFileA(find.get(), &found));
  }
  if (!recurse) return;
  if (OwnedFind find = FindFirst(folder + "*.*", found)) {
    do {
      // A leading dot skips "." and ".." and every hidden-by-convention folder.
      if (IsFolder(found) && found.cFileName[0] != '.') ScanInto(list, folder + found.cFileName + '\\', true);
    } while (FindNextFileA(find.get(), &found));
  }
}

}  // namespace

void TPSPluginList::AddModule(const std::string& FileName) {
  FCurrentFile = FileName;
  const OwnedLibrary module(LoadLibraryA(FileName.c_str()));
  if (!module) return;
  PiplEnumeration enumeration{this, 0, nullptr};
  EnumResourceNamesA(module.get(), "PIPL", &AddPiplEntry, reinterpret_cast<LONG_PTR>(&enumeration));
  if (enumeration.failure) std::rethrow_exception(enumeration.failure);
  if (enumeration.found == 0) AddOlderPairs(module.get(), *this);
}

void TPSPluginList::ScanFolder(const std::string& Folder, bool Recurse) {
  if (!Folder.empty()) ScanInto(*this, EndsInSeparator(Folder) ? Folder : Folder + '\\', Recurse);
  Sort();
}
