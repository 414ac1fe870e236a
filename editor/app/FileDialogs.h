// The open and save dialogs, with a preview of the selected image beside the
// system's file list.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "Bitmap32.h"

namespace app {
// The system's open dialog listing the readable image types (the first entry,
// all of them, preselected). nullopt when cancelled.
std::optional<std::wstring> AskOpenImageFile(HWND owner);

// The save dialog listing the writable types, the third preselected; the
// preview shows `image` until a file is selected. A name without an extension
// gets the chosen type's. nullopt when cancelled.
std::optional<std::wstring> AskSaveImageFile(HWND owner, const TBitmap32& image);

// Control ids of the preview, for finding it in the dialog.
constexpr int kPreviewPaneId = 0x5F01;
}  // namespace app
