/*
 * Composes the editor's texts from the header's constants and the values passed in. Title also
 * opens AboutText, and OnlyTheFirstOf supplies the shared half of the notice and the warning about
 * files with several pages. The functions keep no state and open no files; a path is handled as
 * plain text.
 */
#include "AppTexts.h"

#include <cmath>

namespace texts {

std::wstring Title() { return std::wstring(kMaker) + L" " + kProduct; }

std::wstring StatusText(bool hasImage, int width, int height, float scale) {
  if (!hasImage) return L"No Image Loaded.";
  // Rounded down, so 1/3 reads 33%; the tiny nudge keeps single-precision
  // 1/20 (0.0499999...) from reading 4%.
  const long percent = long(std::floor(double(scale) * 100.0 + 1e-4));
  // The scale is a factor, so 1.5 ends as "150% zoom".
  return std::to_wstring(width) + L" x " + std::to_wstring(height) + L" pixels - " + std::to_wstring(percent) +
         L"% zoom";
}

std::wstring ProgressLabel(const std::wstring& filterName) {
  const std::wstring ellipsis = L"...";
  // A filter name that brings its own dots, such as "Blur...", must not end in six.
  const bool hasEllipsis = filterName.size() >= ellipsis.size() && filterName.ends_with(ellipsis);
  return L"Applying Filter " + filterName + (hasEllipsis ? L"" : ellipsis);
}

std::wstring ReplaceQuestion(const std::wstring& path) {
  return path + L" already exists.\r\nDo you want to replace it?";
}

std::wstring AboutText() {
  return Title() + L", Version " + kVersion +
         L"\r\n\r\n"
         L"Copyright \u00A9 2009-2026 quorvane\r\n"
         L"All Rights Reserved.\r\n\r\n"
         L"Images are read and written by the Windows Imaging Component.\r\n"
         L"Effects come from plug-ins of the published filter plug-in interface.\r\n"
         L"Thanks to everyone who tried the early versions and told us what to fix.";
}

// kWebSite has no slash at its end, so each address starts its own part with one.
std::wstring HomePageAddress() { return std::wstring(kWebSite) + L"/"; }
std::wstring SupportPagesAddress() { return std::wstring(kWebSite) + L"/support/"; }
std::wstring MorePluginsAddress() { return std::wstring(kWebSite) + L"/design/?app=photoeditor&ver=" + kVersion; }

std::wstring FileNameOnly(const std::wstring& path) {
  // The colon counts as a separator too, so "C:photo.jpg" gives "photo.jpg". A path that ends in a
  // separator gives an empty name.
  const auto cut = path.find_last_of(L"\\/:");
  return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

namespace {
std::wstring OnlyTheFirstOf(unsigned count, bool pages) {
  return L"only the first of " + std::to_wstring(count) + (pages ? L" pages" : L" frames");
}
}  // namespace

std::wstring FirstPageNotice(const std::wstring& path, unsigned count, bool pages) {
  return FileNameOnly(path) + L": " + OnlyTheFirstOf(count, pages) + L" is opened.";
}

std::wstring FirstPageWarning(unsigned count, bool pages) { return OnlyTheFirstOf(count, pages) + L" is filtered."; }

}  // namespace texts
