// Reading and writing image files through the Windows Imaging Component.
#pragma once

#include <string>
#include <vector>

#include "Bitmap32.h"

namespace app {

// Decodes the first frame of any format the system's codecs read, straight
// into the bitmap's pixels. Before any decoder sees the file its header is
// read, and an image the editor could not hold is refused. Throws
// std::runtime_error with a message naming the file and the reason when the
// file is refused or cannot be read (memory running out included).
TBitmap32 ReadImageFile(const std::wstring& path);

// Decodes a reduced copy no larger than maxW x maxH (for previews), with the
// same checks; also reports the full size.
TBitmap32 ReadImagePreview(const std::wstring& path, int maxW, int maxH, int& fullW, int& fullH);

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

// Writes the image as 24-bit pixels (alpha dropped) in the format its
// extension names, JPEG at `jpegQuality`. The file is written beside the
// target under a temporary name and then moved over it, so a failed write
// leaves an existing file as it was; a target that could not be written
// directly (read-only, say) is refused with the system's reason. Throws
// std::runtime_error on failure.
void WriteImageFile(const std::wstring& path, const TBitmap32& image, int jpegQuality);

}  // namespace app
