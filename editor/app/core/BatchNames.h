// Where a batch puts its results: the default folder and names that never
// replace a file already there.
#pragma once

#include <functional>
#include <string>

namespace batch {
// The folder "filtered" beside the first file of a batch.
std::wstring DefaultOutputFolder(const std::wstring& firstFile);
// `folder` and `name` joined by one backslash.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);
// The file name of `path` ("photo.jpg"), then "photo (1).jpg", "photo (2).jpg"
// and so on: the first that `taken` does not claim.
std::wstring FreeOutputName(const std::wstring& path, const std::function<bool(const std::wstring& name)>& taken);
}  // namespace batch
