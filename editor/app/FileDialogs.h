// The open and save dialogs, with a preview of the selected image beside the
// system's file list.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "Bitmap32.h"

namespace app {
// The system's open dialog listing the readable image types (the first entry,
// all of them, preselected). nullopt when cancelled.
std::optional<std::wstring> AskOpenImageFile(HWND owner);
// The same dialog, captioned `title`, choosing any number of files; empty
// when cancelled.
std::vector<std::wstring> AskOpenImageFiles(HWND owner, const std::wstring& title);

// The save dialog listing the writable types, the third preselected; the
// preview shows `image` until a file is selected, and a JPEG quality row
// under it offers the user's last quality (JpegQuality), remembered again on
// OK. A name without an extension gets the chosen type's. nullopt when
// cancelled. It starts in the folder of `imageFile` with its name, extension
// included; for an image without a file (pasted), with an empty name in the
// folder last used. For a photo with metadata (`hasMetadata`), a note under
// the quality row says whether the chosen type keeps it. Both dialogs open centred over the editor, and both
// remember the folder of the file chosen (LastFolder).
std::optional<std::wstring> AskSaveImageFile(HWND owner, const TBitmap32& image, const std::wstring& imageFile = {},
                                             bool hasMetadata = false);

// Control ids of the preview and the quality row, for finding them in the dialog.
constexpr int kPreviewPaneId = 0x5F01;
constexpr int kJpegQualityEditId = 0x5F02;
constexpr int kJpegQualityArrowsId = 0x5F03;
constexpr int kJpegQualityLabelId = 0x5F04;
constexpr int kMetadataNoteId = 0x5F05;
}  // namespace app
