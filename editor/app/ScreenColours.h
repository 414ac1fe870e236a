// An image's colours as the screen should show them: the conversion from its
// embedded colour profile to the screen's, through the system's colour
// management, sampled into a lookup the image window applies to what it draws.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "ColourLookup.h"

// The conversion for the screen that `dc` draws on (sRGB where the system
// names no profile for it); nothing when the image needs none: it has no
// profile (its numbers are sRGB), its profile is not one of RGB colours or
// the system cannot read it (its numbers are shown as they are), or it
// describes the screen's own colours.
std::optional<TColourLookup> ScreenConversion(const std::vector<std::uint8_t>& profile, HDC dc);
