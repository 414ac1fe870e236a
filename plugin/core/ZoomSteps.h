// The product's zoom list (entries 0 to 12 for divisors 1 to 13) and its
// "+" and "-" buttons, which are disabled at the list's ends.
#pragma once

#include <cstdint>

constexpr std::int32_t kLastZoomEntry = 12;

struct ZoomStep {
  std::int32_t entry;
  bool plusEnabled, minusEnabled;
};

ZoomStep ZoomIn(std::int32_t entry);
ZoomStep ZoomOut(std::int32_t entry);
ZoomStep ZoomChosen(std::int32_t entry);
// The first preview's entry: the image's shorter side over the preview's
// matching side, less one, within the list.
std::int32_t FirstZoomEntry(std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t previewWidth,
                            std::int32_t previewHeight);
