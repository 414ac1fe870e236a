#include "KeyDrive.h"

namespace {
thread_local KeyDrive* tActive = nullptr;

bool Extended(WORD key) {
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT:
    case VK_DELETE:
      return true;
  }
  return false;
}

INPUT KeyInput(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = WORD(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (Extended(key) ? KEYEVENTF_EXTENDEDKEY : 0);
  return input;
}
}  // namespace

KeyDrive::KeyDrive(std::vector<KeyStep> steps) : FSteps(std::move(steps)) {
  tActive = this;
  FStepStart = GetTickCount();
  FTimer = SetTimer(nullptr, 0, 20, &KeyDrive::Tick);
}

KeyDrive::~KeyDrive() {
  KillTimer(nullptr, FTimer);
  if (tActive == this) tActive = nullptr;
}

std::string KeyDrive::Waiting() const {
  if (Finished()) return {};
  return FSteps[FNext].waitsFor + (FGaveUp ? " (given up)" : "");
}

void KeyDrive::Press(const std::vector<WORD>& chord) {
  std::vector<INPUT> inputs;
  for (WORD key : chord) inputs.push_back(KeyInput(key, true));
  for (auto key = chord.rbegin(); key != chord.rend(); ++key) inputs.push_back(KeyInput(*key, false));
  SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

std::vector<std::vector<WORD>> KeyDrive::Typing(const std::wstring& text) {
  std::vector<std::vector<WORD>> chords;
  for (wchar_t c : text) chords.push_back({WORD(VkKeyScanW(c) & 0xFF)});
  return chords;
}

void CALLBACK KeyDrive::Tick(HWND, UINT, UINT_PTR, DWORD) {
  try {
    if (tActive) tActive->Poll();
  } catch (...) {
    // A step that throws stays the one waited for, and the test says which.
  }
}

void KeyDrive::Poll() {
  if (Finished()) return;
  if (FGaveUp || GetTickCount() - FStepStart > kGiveUpAfter) {
    FGaveUp = true;
    EndMenu();
    HWND active = GetActiveWindow();
    if (active && GetWindow(active, GW_OWNER)) {
      PostMessageW(active, WM_COMMAND, IDCANCEL, 0);
      PostMessageW(active, WM_CLOSE, 0, 0);
    }
    return;
  }
  if (!FSteps[FNext].ready()) return;
  FStepStart = GetTickCount();
  const KeyStep& step = FSteps[FNext++];
  for (const auto& chord : step.chords) Press(chord);
}
