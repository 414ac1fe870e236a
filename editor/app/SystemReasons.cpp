#include "SystemReasons.h"

#include "OwnedHandles.h"

namespace app {
namespace {
std::wstring FormattedMessage(DWORD code) {
  OwnedLocal<wchar_t*> text;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 code, 0, reinterpret_cast<wchar_t*>(text.put()), 0, nullptr);
  std::wstring out = text ? text.get() : L"";
  while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L' ')) out.pop_back();
  return out;
}
}  // namespace

bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

std::wstring SystemReason(DWORD error) {
  if (IsDiskFull(error)) return L"The disk is full.";
  std::wstring out = FormattedMessage(error);
  return out.empty() ? L"Error " + std::to_wstring(error) + L"." : out;
}

std::wstring SystemReasonOf(HRESULT hr) {
  if (HRESULT_FACILITY(hr) == FACILITY_WIN32) return SystemReason(DWORD(HRESULT_CODE(hr)));
  std::wstring out = FormattedMessage(DWORD(hr));
  if (out.empty()) {
    wchar_t code[16];
    wsprintfW(code, L"0x%08lX", static_cast<unsigned long>(hr));
    out = std::wstring(L"Error ") + code + L".";
  }
  return out;
}
}  // namespace app
