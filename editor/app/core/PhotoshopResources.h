// IPTC records as a Photoshop image resource block holds them (a JPEG's
// APP13 segment, a PNG's IPTC profile text).
#pragma once

#include <cstdint>
#include <span>

#include "ByteFields.h"

// The IPTC records of the block's IPTC resource (0x0404); empty if none.
ByteBlock IptcOfResources(std::span<const std::uint8_t> resources);

// A block holding `iptc` as its one resource.
ByteBlock ResourcesOfIptc(std::span<const std::uint8_t> iptc);
