// Drives windows with real key presses (SendInput, as the keyboard sends
// them), one step at a time: each step waits for the state it names, then
// presses its keys. A thread timer moves the steps on, so that they go on
// inside the modal loops of menus and dialogs the keys open.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct KeyStep {
  std::string waitsFor;  // for the message when the state never comes
  std::function<bool()> ready;
  // Chords pressed one after another: each chord's keys go down in order
  // and come up in reverse ({VK_MENU, 'T'} is Alt+T).
  std::vector<std::vector<WORD>> chords;
};

class KeyDrive {
 public:
  explicit KeyDrive(std::vector<KeyStep> steps);
  ~KeyDrive();
  KeyDrive(const KeyDrive&) = delete;
  KeyDrive& operator=(const KeyDrive&) = delete;

  bool Finished() const { return FNext >= FSteps.size(); }
  // A step that waited longer than this gives the drive up: it then ends
  // the menus and modal windows it finds open, so that the call that opened
  // them returns and the test can say which state never came.
  static constexpr DWORD kGiveUpAfter = 15000;
  bool GaveUp() const { return FGaveUp; }
  // The state the drive still waits for, or "" once finished.
  std::string Waiting() const;

  // Presses one chord now.
  static void Press(const std::vector<WORD>& chord);
  // The chords that type `text` (digits and letters).
  static std::vector<std::vector<WORD>> Typing(const std::wstring& text);

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void Poll();

  std::vector<KeyStep> FSteps;
  std::size_t FNext = 0;
  DWORD FStepStart = 0;
  bool FGaveUp = false;
  UINT_PTR FTimer = 0;
};
