// A small file system that fills up, mounted for the full-disk tests by
// full-disk-test beside this file and reached through its Wine drive.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "Bitmap32.h"

// Its folder (QV_FULL_DISK); empty when the tests run without one.
std::wstring FullDiskFolder();
// Fills it with one file ("filler") until about `bytes` are left free.
void LeaveFree(const std::wstring& folder, std::uint64_t bytes);
// Bytes free in the folder's file system.
std::uint64_t FreeBytes(const std::wstring& folder);
// The names of the files in a folder, its subfolders' files by their
// relative paths.
std::set<std::wstring> FilesIn(const std::wstring& folder);
// Removes everything in the folder, keeping the folder.
void EmptyFolder(const std::wstring& folder);
// A picture no encoder makes much smaller.
TBitmap32 Noise(int w, int h);
