// Reading and writing image files through the Windows Imaging Component.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Bitmap32.h"
#include "PhotoMetadata.h"

namespace app {

// What a file holds besides the picture the editor reads from it.
struct ImageFileExtras {
  unsigned frames = 1;  // its pages or frames; only the first is read
  bool pages = false;   // the format calls them pages (TIFF)
  // The colour profile embedded in the file (ICC), empty when it has none:
  // its pixels are then taken as sRGB.
  std::vector<std::uint8_t> iccProfile;
  // Its EXIF, XMP and IPTC blocks (the profile is `iccProfile`).
  PhotoMetadata metadata;
};

// What a picture opened from the file keeps to write back when it is saved:
// its blocks and its profile.
PhotoMetadata KeptMetadata(const ImageFileExtras& extras);

// Decodes the first frame of any format the system's codecs read, straight
// into the bitmap's pixels, and turns a photo stored turned (its EXIF
// orientation) upright. Before any decoder sees the file its header is
// read, and an image the editor could not hold is refused. Throws
// std::runtime_error with a message naming the file and the reason when the
// file is refused or cannot be read (memory running out included). Fills
// `extras` when given.
TBitmap32 ReadImageFile(const std::wstring& path, ImageFileExtras* extras = nullptr);

// The picture's size as its file's header gives it, without decoding;
// nothing when the file does not open or its header does not tell.
std::optional<std::pair<int, int>> ImageFileSize(const std::wstring& path);

// Decodes a reduced copy no larger than maxW x maxH (for previews), with the
// same checks, upright; also reports the full size (upright too) and, when asked, the file's
// colour profile (as ImageFileExtras::iccProfile).
TBitmap32 ReadImagePreview(const std::wstring& path, int maxW, int maxH, int& fullW, int& fullH,
                           std::vector<std::uint8_t>* iccProfile = nullptr);

// Decodes an image file's bytes held in memory (a picture from the
// clipboard) with the same checks, its pixels as they are; `name` stands for
// the file in messages.
TBitmap32 ReadImageBytes(const std::vector<std::uint8_t>& bytes, const std::wstring& name);

// Why the editor would not hold an image of this size, or nullopt.
std::optional<std::wstring> SizeRefusal(int width, int height);

// The image as the bytes of a PNG file, its alpha kept as Save As keeps it.
std::vector<std::uint8_t> EncodePng(const TBitmap32& image);

struct ImageFileType {
  const wchar_t* description;
  const wchar_t* patterns;   // "*.jpg;*.jpeg"
  const wchar_t* extension;  // default extension without the dot
};
// The types Save As writes, in the order its dialog lists them.
const std::vector<ImageFileType>& WritableTypes();
// Whether the file name's extension names a type Save As writes.
bool IsWritableName(const std::wstring& path);

constexpr int kLowestJpegQuality = 1;
constexpr int kHighestJpegQuality = 100;

// Writes the image in the format its extension names, JPEG at
// `jpegQuality`. PNG and TIFF files keep the alpha channel of an image that
// has any pixel not fully opaque; everything else is written with 24-bit
// pixels, the alpha dropped. The file is written beside the target under a
// name of this editor's own (SaveTempFiles.h) and moved over the target only
// once every byte of it is on the disk, so a failed write (a full disk)
// leaves an existing file as it was and creates none; a target that could
// not be written directly (read-only, say) is refused with the system's
// reason. JPEG, PNG and TIFF files get `kept` (see ForSaving: upright, the
// image's size); BMP files hold none of it. Throws std::runtime_error naming
// the file and the reason ("The disk is full.") on failure.
void WriteImageFile(const std::wstring& path, const TBitmap32& image, int jpegQuality, const PhotoMetadata& kept = {});

// Whether files named so hold a photo's metadata and profile.
bool KeepsMetadata(const std::wstring& path);

}  // namespace app
