// The colour profile a JPEG file carries in its head, where the system's
// codec does not hand it out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ByteSource.h"

// The profile's pieces (APP2 segments marked "ICC_PROFILE") joined in the
// order of their sequence numbers; empty when the file carries none, or
// when its pieces do not add up (one missing or given twice, counts that
// disagree), since a part of a profile describes no colours.
std::vector<std::uint8_t> JpegColourProfile(const ReadAt& read);
std::vector<std::uint8_t> JpegColourProfile(std::span<const std::uint8_t> bytes);
