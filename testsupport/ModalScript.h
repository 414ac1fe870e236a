// Answers the modal windows a call opens (message boxes, dialogs, file
// dialogs, about boxes) from a thread timer, which their modal loops
// dispatch, and records each window as it was when it was answered. The
// timer reads a box a moment after it appeared, by which time Wine has
// filled in its texts.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

struct SeenBox {
  HWND window = nullptr;
  std::wstring className;
  std::wstring caption;
  std::wstring text;  // a message box's message, else the first label's text
  LONG_PTR style = 0;
  HWND owner = nullptr;
  RECT bounds{};                           // screen rectangle when answered
  std::map<int, std::wstring> childTexts;  // direct children, by control id
  // Still open a while after its answer, and ended with Cancel by the script
  // so that the call could return.
  bool forcedClosed = false;

  std::set<int> ChildIds() const;
};

class ModalScript {
 public:
  using Action = std::function<void(HWND box)>;
  // Each action answers the next modal window that appears, in order; once
  // they are used up, `otherwise` (when given) answers every further one.
  // A window with no action left is recorded all the same. A window still
  // open two seconds after its answer takes the next action again while
  // actions remain, else it is ended with Cancel, so that no call hangs.
  explicit ModalScript(std::vector<Action> actions, Action otherwise = {});
  ~ModalScript();
  ModalScript(const ModalScript &) = delete;
  ModalScript &operator=(const ModalScript &) = delete;

  const std::vector<SeenBox> &Seen() const { return FSeen; }
  bool Finished() const { return FNext >= FActions.size(); }
  // Window classes answered besides dialogs and message boxes ("#32770").
  void AlsoAnswer(const std::wstring &className) { FClasses.insert(className); }

  // Common answers.
  static Action Press(int id);    // a click on a button, by its id
  static Action Command(int id);  // WM_COMMAND with that id, as a key's default handling sends it
  // Types a path into a file dialog and confirms it.
  static Action ChooseFile(const std::wstring &path);
  // Goes to `folder` in a multiple-choice open dialog, then picks `names` in it.
  static Action ChooseFiles(const std::wstring &folder, const std::vector<std::wstring> &names);
  static Action KeyPress(WPARAM key);  // a key-down posted to the box itself
  // A key pressed and released on the focused control of the box.
  static Action Key(WPARAM key);
  static Action Click(int x,
                      int y);  // left button down and up at client coordinates
  static Action Post(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void Poll();
  HWND FindCandidate();
  void CloseLeftovers();

  std::vector<Action> FActions;
  Action FOtherwise;
  std::size_t FNext = 0;
  std::vector<SeenBox> FSeen;
  std::map<HWND, DWORD> FAnswered;  // window -> tick of its last answer
  std::set<std::wstring> FClasses{L"#32770"};
  UINT_PTR FTimer = 0;
};

// Dispatches messages until `done` holds or the time runs out.
bool PumpUntil(const std::function<bool()> &done, DWORD milliseconds = 5000);
void Pump(DWORD milliseconds = 100);
