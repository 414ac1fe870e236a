#include "ScreenColours.h"

#include <icm.h>

#include <algorithm>
#include <cstring>

#include "OwnedHandles.h"

namespace {
// Where a profile's header names the colour space of its numbers.
constexpr std::size_t kColourSpaceAt = 16;

bool DescribesRgb(const std::vector<std::uint8_t>& profile) {
  return profile.size() >= 128 && std::memcmp(profile.data() + kColourSpaceAt, "RGB ", 4) == 0;
}

OwnedColourProfile OpenProfile(PROFILE& profile) {
  return OwnedColourProfile(OpenColorProfileW(&profile, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING));
}

// A path the system writes into a buffer whose size it counts in `unit`
// bytes, grown until the path fits.
template <class Call>
std::wstring SystemNamedPath(Call call, DWORD unit) {
  std::wstring path(256, L'\0');
  for (int tries = 0; tries < 8; ++tries) {
    DWORD size = DWORD(path.size()) * unit;
    if (call(path.data(), &size)) {
      path.resize(wcsnlen(path.data(), path.size()));
      return path;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_INSUFFICIENT_BUFFER && error != ERROR_MORE_DATA) return {};
    path.resize(std::max<std::size_t>(path.size() * 2, size / unit + 1));
  }
  return {};
}

// The profile of the screen `dc` draws on, or the system's sRGB profile.
OwnedColourProfile ScreenProfile(HDC dc) {
  std::wstring path = SystemNamedPath([dc](wchar_t* out, DWORD* size) { return GetICMProfileW(dc, size, out); }, 1);
  if (path.empty())
    path = SystemNamedPath(
        [](wchar_t* out, DWORD* size) { return GetStandardColorSpaceProfileW(nullptr, LCS_sRGB, out, size); },
        sizeof(wchar_t));
  if (path.empty()) return {};
  PROFILE file{PROFILE_FILENAME, path.data(), DWORD((path.size() + 1) * sizeof(wchar_t))};
  return OpenProfile(file);
}
}  // namespace

std::optional<TColourLookup> ScreenConversion(const std::vector<std::uint8_t>& profile, HDC dc) {
  if (!DescribesRgb(profile)) return std::nullopt;
  PROFILE embedded{PROFILE_MEMBUFFER, const_cast<std::uint8_t*>(profile.data()), DWORD(profile.size())};
  const OwnedColourProfile source = OpenProfile(embedded);
  const OwnedColourProfile screen = ScreenProfile(dc);
  if (!source || !screen) return std::nullopt;
  HPROFILE chain[2] = {source.get(), screen.get()};
  DWORD intent = INTENT_PERCEPTUAL;
  const OwnedColourTransform transform(CreateMultiProfileTransform(chain, 2, &intent, 1, BEST_MODE, INDEX_DONT_CARE));
  if (!transform) return std::nullopt;
  // One row of every grid colour; pixels as the bitmap holds them (blue,
  // green, red, unused), which the system calls RGB quads.
  std::vector<TColor32> grid = TColourLookup::Grid(), converted(grid.size());
  if (!TranslateBitmapBits(transform.get(), grid.data(), BM_xRGBQUADS, DWORD(grid.size()), 1, 0, converted.data(),
                           BM_xRGBQUADS, 0, nullptr, 0))
    return std::nullopt;
  TColourLookup lookup(converted);
  if (lookup.Unchanged()) return std::nullopt;
  return lookup;
}
