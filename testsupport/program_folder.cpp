/*
 * Cuts the running executable's path just after its last separator.
 */
#include "program_folder.h"

#include <windows.h>

std::string ProgramFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}
