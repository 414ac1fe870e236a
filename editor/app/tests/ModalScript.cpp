/*
 * Each timer tick looks for one visible, enabled dialog of the current thread that has not been
 * handled, records its texts and style, and runs the next action on it. The timer callback
 * receives no object, so it finds the script through gActive, which the constructor sets and the
 * destructor clears. Ticks arrive only while some loop dispatches messages, be it a dialog's own
 * or PumpUntil.
 */
#include "ModalScript.h"

#include <commdlg.h>
#include <dlgs.h>

namespace {
ModalScript* gActive = nullptr;

std::wstring TextOf(HWND w) {
  const int n = GetWindowTextLengthW(w);
  std::wstring s(std::size_t(n) + 1, L'\0');
  GetWindowTextW(w, s.data(), n + 1);
  s.resize(std::size_t(n));
  return s;
}

std::wstring ClassOf(HWND w) {
  wchar_t name[64] = L"";
  GetClassNameW(w, name, 64);
  return name;
}

struct Candidate {
  std::set<HWND>* handled;
  HWND found = nullptr;
};

BOOL CALLBACK FindBox(HWND w, LPARAM lp) {
  auto* c = reinterpret_cast<Candidate*>(lp);
  const std::wstring cls = ClassOf(w);
  // #32770 is the system's dialog class. A dialog that has opened a modal box of its own is
  // disabled meanwhile, so the enabled test picks the box on top.
  if ((cls == L"#32770" || cls == L"QVAboutBox") && IsWindowVisible(w) && IsWindowEnabled(w) &&
      !c->handled->count(w)) {
    c->found = w;
    return FALSE;
  }
  return TRUE;
}
}  // namespace

ModalScript::ModalScript(std::vector<Action> actions) : FActions(std::move(actions)) {
  gActive = this;
  // Without a window the system chooses the timer's id, so the returned one is needed for
  // KillTimer.
  FTimer = SetTimer(nullptr, 0, 40, &ModalScript::Tick);
}

ModalScript::~ModalScript() {
  KillTimer(nullptr, FTimer);
  if (gActive == this) gActive = nullptr;
}

void CALLBACK ModalScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
  try {
    if (gActive) gActive->Poll();
  } catch (...) {
    // A failing answer shows up as a missing or wrong record in the test.
  }
}

void ModalScript::Poll() {
  Candidate c{&FHandled};
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&c));
  if (!c.found) return;
  HWND box = c.found;
  // Marked before the action runs: an action may dispatch messages, and a nested tick must not
  // answer the same box twice.
  FHandled.insert(box);
  SeenBox seen;
  seen.className = ClassOf(box);
  seen.caption = TextOf(box);
  seen.style = GetWindowLongPtrW(box, GWL_STYLE);
  if (HWND message = GetDlgItem(box, 0xFFFF)) seen.text = TextOf(message);
  else if (HWND label = FindWindowExW(box, nullptr, L"Static", nullptr)) seen.text = TextOf(label);
  FSeen.push_back(seen);
  // Boxes beyond the last action are recorded but left open.
  if (FNext < FActions.size()) FActions[FNext++](box);
}

ModalScript::Action ModalScript::Press(int id) {
  // Posted, so that Poll has returned before the box acts on the button.
  return [id](HWND box) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(box, id))); };
}

ModalScript::Action ModalScript::ChooseFile(const std::wstring& path) {
  return [path](HWND box) {
    SendMessageW(box, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(path.c_str()));
    SendMessageW(box, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(box, IDOK)));
  };
}

ModalScript::Action ModalScript::KeyPress(WPARAM key) {
  return [key](HWND box) { PostMessageW(box, WM_KEYDOWN, key, 0); };
}

bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (!done()) {
    // Unsigned subtraction gives the right elapsed time even when the tick count wraps.
    if (GetTickCount() - start > milliseconds) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // Wakes after 20 milliseconds at the latest, so a condition that changes without a message is
    // noticed too.
    if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return true;
}

void Pump(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  PumpUntil([&] { return GetTickCount() - start >= milliseconds; }, milliseconds + 1000);
}
