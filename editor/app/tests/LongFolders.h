// Folders whose paths are longer than the system's old limit, made and
// removed through the extended form of their paths.
#pragma once

#include <string>

// Makes folders of up to 100-character names below `base` until the path is
// exactly `length` characters long, and returns it.
std::wstring MakeLongFolder(const std::wstring& base, std::size_t length);
// Removes a folder with everything in it, at any depth and length.
void RemoveTree(const std::wstring& folder);
