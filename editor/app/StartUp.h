// Start-up steps of the editor that talk to the system: data execution
// prevention and the folders searched for filter plug-ins.
#pragma once

#include <string>
#include <vector>

namespace app {
// Switches data execution prevention off for the process where the system
// allows it (SetProcessDEPPolicy, 32-bit processes), because older filter
// plug-ins run code they generate in data memory; does nothing elsewhere.
void DisableDEP();

// Full paths of the folder's immediate subfolders, hidden and system ones
// included, in enumeration order.
std::vector<std::wstring> GetSubfolders(const std::wstring& folder);

// "InstallPath" of every subkey of HKLM\SOFTWARE\quorvane, in the registry's
// order; a subkey without the value contributes an empty entry.
std::vector<std::wstring> RegistryInstallFolders();

// Registry install folders, then the program folder's subfolders, then the
// program folder itself (without a trailing separator).
std::vector<std::wstring> CollectPluginFolders(const std::wstring& programFolder);

// The arguments of a command line after the program's own path.
std::vector<std::wstring> CommandLineArguments(const wchar_t* commandLine);

// Folder of the running program, without a trailing separator.
std::wstring ProgramFolder();
}  // namespace app
