#include "SaveTempFiles.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>

#include "AppTexts.h"
#include "Application.h"
#include "FilePaths.h"
#include "PathForms.h"
#include "SaveTempNames.h"
#include "SystemReasons.h"

namespace app {
namespace {
// Whether a process of this id runs; one the system keeps from us counts as running.
bool ProcessRuns(DWORD id) {
  const OwnedKernelObject process(OpenProcess(SYNCHRONIZE, FALSE, id));
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  return WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

// A file being written is open without sharing its deletion, so even a
// process of a reused id loses nothing here: the deletion fails.
void RemoveStaleFiles(const std::wstring& folder, const std::wstring& targetName) {
  WIN32_FIND_DATAW found;
  const OwnedFind search(FindFirstFileW(SystemPath(folder + tempnames::SaveTempPattern(targetName)).c_str(), &found));
  if (!search) return;
  do {
    const std::optional<std::uint32_t> owner = tempnames::SaveTempOwner(found.cFileName, targetName);
    if (owner && *owner != GetCurrentProcessId() && !ProcessRuns(*owner))
      DeleteFileW(SystemPath(folder + found.cFileName).c_str());
  } while (FindNextFileW(search.get(), &found));
}

std::atomic<std::uint32_t> gSerial{0};

std::wstring NewTempPath(const std::wstring& folder, const std::wstring& targetName) {
  return SystemPath(folder + tempnames::SaveTempName(targetName, GetCurrentProcessId(), ++gSerial));
}

bool NameTaken(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }
}  // namespace

TSaveTempFile CreateSaveTempFile(const std::wstring& target) {
  const std::wstring folder = pathforms::FolderOf(target), name = texts::FileNameOnly(target);
  RemoveStaleFiles(folder, name);
  for (;;) {
    TSaveTempFile temp;
    temp.path = NewTempPath(folder, name);
    temp.file = OwnedFile(CreateFileW(temp.path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (temp.file) return temp;
    const DWORD error = GetLastError();
    if (!NameTaken(error))
      throw std::runtime_error(
          Narrow(L"Cannot write into the folder of \"" + target + L"\".\r\n" + SystemReason(error)));
  }
}

unsigned long TryFileIn(const std::wstring& folder) {
  const std::wstring within = folder.ends_with(L'\\') || folder.ends_with(L'/') ? folder : folder + L"\\";
  for (;;) {
    const OwnedFile probe(CreateFileW(NewTempPath(within, L"").c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (probe) return 0;
    if (const DWORD error = GetLastError(); !NameTaken(error)) return error;
  }
}
}  // namespace app
