/*
 * Builds output paths by string work alone, leaving it to the caller's taken callback to say which
 * names are in use.
 */
#include "BatchNames.h"

#include "AppTexts.h"

namespace batch {
namespace {
// Gives 0 when there is no separator, so the folder part is empty and the default becomes the
// relative "filtered". For "C:\a.jpg" it gives 2, and JoinPath puts the backslash back:
// "C:\filtered".
std::wstring::size_type FolderEnd(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? 0 : slash;
}
}  // namespace

std::wstring DefaultOutputFolder(const std::wstring& firstFile) {
  return JoinPath(firstFile.substr(0, FolderEnd(firstFile)), L"filtered");
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
  if (folder.empty()) return name;
  const wchar_t last = folder.back();
  return last == L'\\' || last == L'/' ? folder + name : folder + L"\\" + name;
}

std::wstring FreeOutputName(const std::wstring& path, const std::function<bool(const std::wstring& name)>& taken) {
  const std::wstring name = texts::FileNameOnly(path);
  if (!taken(name)) return name;
  // A leading dot starts a name, not an extension.
  const auto dot = name.find_last_of(L'.');
  const bool hasExtension = dot != std::wstring::npos && dot > 0;
  const std::wstring stem = hasExtension ? name.substr(0, dot) : name;
  const std::wstring extension = hasExtension ? name.substr(dot) : L"";
  // Only the last extension is kept apart: "a.tar.gz" becomes "a.tar (1).gz". The loop ends only
  // when taken returns false.
  for (unsigned long n = 1;; ++n) {
    std::wstring candidate = stem + L" (" + std::to_wstring(n) + L")" + extension;
    if (!taken(candidate)) return candidate;
  }
}
}  // namespace batch
