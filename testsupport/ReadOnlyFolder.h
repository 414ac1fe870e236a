// A folder nobody can write into while the object lives, the way a user
// meets one (a read-only share, a disk write-protected, no permission). The
// tests run as root under Wine, where neither the read-only attribute nor
// the folder's permissions stop a write: the folder is made immutable in
// the Linux file system underneath. Windows only.
#pragma once

#include <string>

class ReadOnlyFolder {
 public:
  // Creates `path` where missing and makes it unwritable.
  explicit ReadOnlyFolder(const std::wstring& path);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // False when the file system could not be told; why, in `Why()`.
  bool Made() const { return FMade; }
  const std::string& Why() const { return FWhy; }

 private:
  std::wstring FPath;
  std::string FUnixPath;
  bool FMade = false;
  std::string FWhy;
};
