// The file a save writes beside its target before moving it over the target,
// and the leftovers of saves that never finished.
#pragma once

#include <string>

#include "OwnedHandles.h"

namespace app {
struct TSaveTempFile {
  std::wstring path;  // as the file calls take it
  OwnedFile file;     // open for reading and writing, shut to other writers and to deleting
};

// Removes the leftovers of this editor's saves to `target` that no running
// process is writing (an editor killed in the middle of a save leaves one),
// then creates a new file beside the target named as this process's. Throws
// std::runtime_error naming the target and the system's reason when no file
// can be made there.
TSaveTempFile CreateSaveTempFile(const std::wstring& target);

// Whether a file can be made in `folder`: makes one named as this editor's
// that goes when closed (a killed process's too); returns the system's
// error, or 0.
unsigned long TryFileIn(const std::wstring& folder);
}  // namespace app
