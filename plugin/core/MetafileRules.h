// Recognising the two metafile formats a picture control accepts: an
// enhanced metafile, or a Windows metafile with or without the placeable
// header. Reads only inside the data it is given.
#pragma once

#include <cstddef>
#include <cstdint>

enum class MetafileKind { Enhanced, Windows, TooShort, TooSmall };

struct MetafileCheck {
  MetafileKind kind;
  std::size_t offset;  // where the Windows metafile starts (22 after a placeable header)
  std::size_t needed;  // bytes the Windows metafile's header claims
};

constexpr std::size_t kMinimumMetafileBytes = 100;

MetafileCheck CheckMetafile(const std::uint8_t* data, std::size_t size);
