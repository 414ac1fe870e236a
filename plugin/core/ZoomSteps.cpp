#include "ZoomSteps.h"

ZoomStep ZoomIn(std::int32_t entry) {
  if (entry >= 2) return {entry - 1, true, true};
  return {0, false, true};
}

ZoomStep ZoomOut(std::int32_t entry) {
  const std::int32_t next = entry + 1;
  return {next < kLastZoomEntry ? next : kLastZoomEntry, true, next < kLastZoomEntry};
}

ZoomStep ZoomChosen(std::int32_t entry) { return {entry, entry != 0, entry != kLastZoomEntry}; }

std::int32_t FirstZoomEntry(std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t previewWidth,
                            std::int32_t previewHeight) {
  std::int32_t q = 0;
  if (imageWidth <= imageHeight && previewWidth > 0) q = imageWidth / previewWidth;
  if (imageHeight < imageWidth && previewHeight > 0) q = imageHeight / previewHeight;
  const std::int32_t entry = q - 1;
  return entry < 0 ? 0 : entry > kLastZoomEntry ? kLastZoomEntry : entry;
}
