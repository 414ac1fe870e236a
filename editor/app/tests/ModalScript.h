// Answers the modal windows a command opens (message boxes, file dialogs, the
// about box) from a thread timer, which their modal loops dispatch, and
// records what each of them showed.
#pragma once

#include <windows.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

struct SeenBox {
  std::wstring className;
  std::wstring caption;
  std::wstring text;  // a message box's message, the about box's label
  LONG_PTR style = 0;
};

class ModalScript {
 public:
  using Action = std::function<void(HWND box)>;
  // Each action answers the next modal window that appears, in order.
  explicit ModalScript(std::vector<Action> actions);
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  const std::vector<SeenBox>& Seen() const { return FSeen; }
  bool Finished() const { return FNext >= FActions.size(); }

  // Common answers.
  static Action Press(int id);
  // Types a path into a file dialog and confirms it.
  static Action ChooseFile(const std::wstring& path);
  static Action KeyPress(WPARAM key);

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void Poll();

  std::vector<Action> FActions;
  std::size_t FNext = 0;
  std::vector<SeenBox> FSeen;
  std::set<HWND> FHandled;
  UINT_PTR FTimer = 0;
};

// Dispatches messages until `done` holds or the time runs out.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds = 5000);
void Pump(DWORD milliseconds = 100);
