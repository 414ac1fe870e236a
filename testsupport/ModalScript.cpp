/*
 * Each tick of a 40 ms thread timer looks for a visible, enabled window of an accepted class on
 * the current thread, records it and runs the next action on it. The ready-made actions finish by
 * posting messages, so the window's own modal loop carries them out after the timer callback has
 * returned. The callback reaches its script through a thread-local pointer, so a thread has one
 * active script, which must exist before the call that opens the window. The pump functions at the
 * end do not depend on a script.
 */
#include "ModalScript.h"

#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>

namespace {

constexpr DWORD kStillOpenAfter = 2000;
thread_local ModalScript *tActive = nullptr;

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

// The enumeration also goes into grandchildren; the parent check drops them. Where children share
// an id, the last one seen stays.
BOOL CALLBACK CollectChild(HWND child, LPARAM seen) {
  auto &box = *reinterpret_cast<SeenBox *>(seen);
  if (GetParent(child) == box.window) box.childTexts[GetDlgCtrlID(child)] = TextOf(child);
  return TRUE;
}

SeenBox Record(HWND box) {
  SeenBox seen;
  seen.window = box;
  seen.className = ClassOf(box);
  seen.caption = TextOf(box);
  seen.style = GetWindowLongPtrW(box, GWL_STYLE);
  seen.owner = GetWindow(box, GW_OWNER);
  GetWindowRect(box, &seen.bounds);
  EnumChildWindows(box, CollectChild, reinterpret_cast<LPARAM>(&seen));
  if (HWND message = GetDlgItem(box, 0xFFFF))
    seen.text = TextOf(message);
  else if (HWND label = FindWindowExW(box, nullptr, L"Static", nullptr))
    seen.text = TextOf(label);
  return seen;
}

struct Search {
  const std::set<std::wstring> *classes;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectBox(HWND w, LPARAM lp) {
  auto *search = reinterpret_cast<Search *>(lp);
  // A window whose modal child is open is normally disabled and so passed over; the one waiting
  // for input is offered instead.
  if (IsWindowVisible(w) && IsWindowEnabled(w) && search->classes->count(ClassOf(w))) search->found.push_back(w);
  return TRUE;
}

}  // namespace

std::set<int> SeenBox::ChildIds() const {
  std::set<int> ids;
  for (const auto &child : childTexts) ids.insert(child.first);
  return ids;
}

ModalScript::ModalScript(std::vector<Action> actions, Action otherwise)
    : FActions(std::move(actions)), FOtherwise(std::move(otherwise)) {
  tActive = this;
  // With no window given, the timer belongs to this thread, and the returned id is what KillTimer
  // needs.
  FTimer = SetTimer(nullptr, 0, 40, &ModalScript::Tick);
}

ModalScript::~ModalScript() {
  KillTimer(nullptr, FTimer);
  if (tActive == this) tActive = nullptr;
}

// Exceptions end here because they must not travel through the system code that calls this.
void CALLBACK ModalScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
  try {
    if (tActive) tActive->Poll();
  } catch (...) {
    // A failing answer shows up as a missing or wrong record in the test.
  }
}

// A new window first; a window that outlived its answer only when nothing
// newer waits.
HWND ModalScript::FindCandidate() {
  Search search{&FClasses, {}};
  EnumThreadWindows(GetCurrentThreadId(), CollectBox, reinterpret_cast<LPARAM>(&search));
  for (HWND w : search.found)
    if (!FAnswered.count(w)) return w;
  if (FNext >= FActions.size()) return nullptr;
  // A window answered at tick 10000 is offered again from 12000.
  for (HWND w : search.found)
    if (GetTickCount() - FAnswered[w] >= kStillOpenAfter) return w;
  return nullptr;
}

void ModalScript::CloseLeftovers() {
  for (auto &[window, answeredAt] : FAnswered) {
    if (!IsWindow(window) || !IsWindowEnabled(window) || GetTickCount() - answeredAt < kStillOpenAfter) continue;
    // Searched from the newest record, since a window answered twice has two; forcedClosed then
    // keeps Cancel from being posted again.
    auto seen = std::find_if(FSeen.rbegin(), FSeen.rend(), [&](const SeenBox &s) { return s.window == window; });
    if (seen == FSeen.rend() || seen->forcedClosed) continue;
    seen->forcedClosed = true;
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  }
}

void ModalScript::Poll() {
  HWND box = FindCandidate();
  if (!box) {
    if (FNext >= FActions.size()) CloseLeftovers();
    return;
  }
  const Action *answer = FNext < FActions.size() ? &FActions[FNext] : (FOtherwise ? &FOtherwise : nullptr);
  FSeen.push_back(Record(box));
  // Noted before the answer runs, because an answer may pump messages and let the timer in again;
  // the same box would otherwise count as new.
  FAnswered[box] = GetTickCount();
  if (FNext < FActions.size()) ++FNext;
  // An unexpected window is recorded and, left unanswered, later cancelled.
  if (answer) (*answer)(box);
}

ModalScript::Action ModalScript::Press(int id) {
  return [id](HWND box) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(box, id))); };
}

ModalScript::Action ModalScript::Command(int id) {
  return [id](HWND box) { PostMessageW(box, WM_COMMAND, WPARAM(id), 0); };
}

// Depending on the dialog's style the name field is the combo box cmb13 or the edit field edt1, so
// both are set.
ModalScript::Action ModalScript::ChooseFile(const std::wstring &path) {
  return [path](HWND box) {
    SendMessageW(box, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(path.c_str()));
    SendMessageW(box, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(box, IDOK)));
  };
}

ModalScript::Action ModalScript::ChooseFiles(const std::wstring &folder, const std::vector<std::wstring> &names) {
  return [folder, names](HWND box) {
    const auto type = [box](const std::wstring &text) {
      SendMessageW(box, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(text.c_str()));
      SendMessageW(box, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(text.c_str()));
    };
    type(folder);
    // Sent, not posted: the folder has to be confirmed before the names replace it in the field.
    SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(box, IDOK)));
    std::wstring quoted;
    for (const std::wstring &name : names) quoted += L"\"" + name + L"\" ";
    type(quoted);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(box, IDOK)));
  };
}

ModalScript::Action ModalScript::KeyPress(WPARAM key) {
  return [key](HWND box) { PostMessageW(box, WM_KEYDOWN, key, 0); };
}

// The key-up value 0xC0000001 stands for a repeat count of one, a key that was down before, and
// its release.
ModalScript::Action ModalScript::Key(WPARAM key) {
  return [key](HWND box) {
    const HWND focus = GetFocus();
    const HWND target = focus && (focus == box || IsChild(box, focus)) ? focus : box;
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, LPARAM(0xC0000001));
  };
}

ModalScript::Action ModalScript::Click(int x, int y) {
  return [x, y](HWND box) {
    const LPARAM at = MAKELPARAM(x, y);
    PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(box, WM_LBUTTONUP, 0, at);
  };
}

ModalScript::Action ModalScript::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  return [=](HWND box) { PostMessageW(box, message, wParam, lParam); };
}

bool PumpUntil(const std::function<bool()> &done, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > milliseconds) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // Sleeps until a message arrives, but at most 20 ms, so a condition that changes without
    // messages is still noticed soon.
    if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return true;
}

void Pump(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  // The extra second lets the elapsed-time condition end the wait before the limit does.
  PumpUntil([&] { return GetTickCount() - start >= milliseconds; }, milliseconds + 1000);
}
