/*
 * Decides from the claimed size alone whether an image may be opened, and words the refusal.
 * PixelBudget turns address space into a pixel count, which the caller hands to RefusalReason
 * along with the header. The checks there run from damage to side length to total pixels, and the
 * first that fails gives the message.
 */
#include "ImageLimits.h"

#include <algorithm>

#include "Bitmap32.h"

namespace {
constexpr std::uint64_t kCopiesHeld = 3;
constexpr std::uint64_t kBytesPerPixel = sizeof(TColor32);

std::wstring SizeText(const ImageHeader& header) {
  return std::to_wstring(header.width) + L" x " + std::to_wstring(header.height) + L" pixels";
}

// "Its PNG header gives" or, for a format read only by the decoder, "It has".
std::wstring Claim(const ImageHeader& header) {
  if (header.format == ImageFormat::Unknown) return L"It has ";
  return std::wstring(L"Its ") + FormatName(header.format) + L" header gives ";
}
}  // namespace

// With 4-byte pixels, three copies take 12 bytes a pixel, so 2147483648 bytes of address space
// allow 178956970 pixels, unless kMaxPixels is lower.
std::uint64_t PixelBudget(std::uint64_t addressSpace) {
  return std::min<std::uint64_t>(TBitmap32::kMaxPixels, addressSpace / (kCopiesHeld * kBytesPerPixel));
}

std::optional<std::wstring> RefusalReason(const ImageHeader& header, std::uint64_t pixelBudget) {
  if (header.format != ImageFormat::Unknown && !header.sized) {
    return std::wstring(L"the file is damaged. Its ") + FormatName(header.format) +
           L" header is incomplete or malformed.";
  }
  // Only an unknown format gets this far without a size, and it is left to the decoder.
  if (!header.sized) return std::nullopt;
  if (header.width == 0 || header.height == 0)
    return L"the file is damaged. " + Claim(header) + SizeText(header) + L".";
  // Sides are tested before the product, since the multiplication below relies on their being
  // bounded.
  const std::uint64_t maxSide = TBitmap32::kMaxSide;
  if (header.width > maxSide || header.height > maxSide) {
    return L"the image is too large. " + Claim(header) + SizeText(header) + L"; this editor supports at most " +
           texts::GroupedNumber(maxSide) + L" pixels a side.";
  }
  // Both sides are below 2^26 here, so the product cannot overflow.
  const std::uint64_t pixels = header.width * header.height;
  if (pixels > pixelBudget) {
    return L"the image is too large. " + Claim(header) + SizeText(header) + L" (" + texts::GroupedNumber(pixels) +
           L" in all); this editor can hold at most " + texts::GroupedNumber(pixelBudget) + L" pixels.";
  }
  return std::nullopt;
}

namespace texts {
std::wstring CannotOpen(const std::wstring& path, const std::wstring& reason) {
  return L"Cannot open \"" + path + L"\": " + reason;
}

std::wstring GroupedNumber(std::uint64_t n) {
  std::wstring digits = std::to_wstring(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in "1234" that is
    // before the 2, with three left.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(L',');
    out.push_back(digits[i]);
  }
  return out;
}
}  // namespace texts
