// Which claimed image sizes the editor opens, and the message for those it
// refuses before any decoder sees the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ImageHeader.h"

// Largest pixel count the editor opens in a process with `addressSpace`
// bytes of user address space: the image, the new image of a filter run or
// resize and the run's exchange buffers must fit beside each other.
std::uint64_t PixelBudget(std::uint64_t addressSpace);

// Why an image with this header is not opened, or nullopt when it may go to
// the decoder (a known size within the limits, or a format not read here).
std::optional<std::wstring> RefusalReason(const ImageHeader& header, std::uint64_t pixelBudget);

namespace texts {
// "Cannot open "path": reason"
std::wstring CannotOpen(const std::wstring& path, const std::wstring& reason);
// 1431764500 -> "1,431,764,500"
std::wstring GroupedNumber(std::uint64_t n);
}  // namespace texts
