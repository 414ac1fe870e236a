// A file's opening or saving, which may take seconds, done so that the
// editor does not look hung: the work runs on a thread of its own while this
// one keeps the windows painted, the busy cursor shows at once, and the
// filter runs' progress window shows the file's name and the rows done once
// the work has taken longer than half a second.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class TProgressForm;

namespace app {
// Runs `work` and returns once it has ended, rethrowing whatever it threw.
// With `stoppable`, Esc stops it (it then throws TStopped, RowProgress.h),
// and keys pressed meanwhile are dropped, as during a filter run; other
// input stays queued.
void RunBusy(TProgressForm& progress, const std::wstring& label, bool stoppable, const std::function<void()>& work);

// The busy cursor over the editor's windows for as long as it lives, then
// the one before.
class TBusyCursor {
 public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  HCURSOR FBefore;
};

// How long the work runs before the progress window shows: half a second;
// tests set 0 to see it at once.
void SetBusyProgressDelay(DWORD milliseconds);
}  // namespace app
