// Texts of the editor that are built from parts, kept free of the Windows API.
#pragma once

#include <string>

namespace texts {
inline constexpr const wchar_t* kMaker = L"quorvane";
inline constexpr const wchar_t* kProduct = L"Photo Editor";
inline constexpr const wchar_t* kVersion = L"1.05";
// The maker's web site; the one place that names its host.
inline constexpr const wchar_t* kWebSite = L"https://www.quorvane.com";

std::wstring Title();  // "quorvane Photo Editor"
std::wstring StatusText(bool hasImage, int width, int height, float scale);
std::wstring ReplaceQuestion(const std::wstring& path);
std::wstring AboutText();
std::wstring HomePageAddress();
std::wstring SupportPagesAddress();
std::wstring MorePluginsAddress();
// The progress window's label for a running filter: "Applying Filter " and
// the filter's name, ending in one "...".
std::wstring ProgressLabel(const std::wstring& filterName);
// The caption of an image window: the file name without its folder.
std::wstring FileNameOnly(const std::wstring& path);
// For a file of `count` pages (`pages`, as TIFF calls them) or frames, of
// which the editor reads the first: "name.tif: only the first of 3 pages is
// opened.", and a batch's "only the first of 3 frames is filtered".
std::wstring FirstPageNotice(const std::wstring& path, unsigned count, bool pages);
std::wstring FirstPageWarning(unsigned count, bool pages);
}  // namespace texts
