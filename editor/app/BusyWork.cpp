#include "BusyWork.h"

#include <atomic>
#include <exception>
#include <stdexcept>
#include <thread>

#include "Application.h"
#include "KeyDowns.h"
#include "OwnedHandles.h"
#include "PSFilterHost.h"
#include "ProgressUnit.h"
#include "RowProgress.h"

namespace app {
namespace {
DWORD gProgressDelay = 500;
// Longest wait for messages between looks at the work and the keys.
constexpr DWORD kLookInterval = 15;

// The rows the worker reports, and the stop this thread asks for.
class TSharedProgress final : public TRowProgress {
 public:
  bool Rows(std::uint64_t done, std::uint64_t total) override {
    FDone = done;
    FTotal = total;
    return !FStop;
  }
  std::atomic<std::uint64_t> FDone{0}, FTotal{0};
  std::atomic<bool> FStop{false};
};

// A bar's range is an int: rows scaled down to thousandths.
int Thousandths(std::uint64_t done, std::uint64_t total) {
  return total ? int(std::min<std::uint64_t>(done, total) * 1000 / total) : 0;
}
}  // namespace

TBusyCursor::TBusyCursor() : FBefore(OverrideCursor()) { SetOverrideCursor(LoadCursorW(nullptr, IDC_WAIT)); }
TBusyCursor::~TBusyCursor() { SetOverrideCursor(FBefore); }

void SetBusyProgressDelay(DWORD milliseconds) { gProgressDelay = milliseconds; }

void RunBusy(TProgressForm& progress, const std::wstring& label, bool stoppable, const std::function<void()>& work) {
  const TBusyCursor cursor;
  TSharedProgress shared;
  std::exception_ptr failure;
  std::atomic<bool> finished{false};
  // Set at the work's end, so that the wait below ends with it at once.
  const OwnedKernelObject ended(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!ended) throw std::runtime_error("Cannot start the work: no event is left.");
  std::thread worker([&] {
    try {
      const ComApartment com(COINIT_MULTITHREADED);
      const TReportingRows reporting(&shared);
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    finished = true;
    SetEvent(ended.get());
  });
  const DWORD start = GetTickCount();
  bool shown = false;
  while (!finished) {
    if (stoppable && !shared.FStop && TakeKeyDowns()) shared.FStop = true;
    if (!shown && GetTickCount() - start >= gProgressDelay) {
      progress.ShowWithLabel(label, Thousandths(shared.FDone, shared.FTotal), 1000);
      shown = true;
    } else if (shown) {
      progress.SetProgress(Thousandths(shared.FDone, shared.FTotal), 1000);
    }
    // A wait for messages, not a sleep: the windows' drawing reaches the
    // screen meanwhile.
    const HANDLE handles[] = {ended.get()};
    MsgWaitForMultipleObjects(1, handles, FALSE, kLookInterval, QS_PAINT | QS_KEY);
    ProcessPaintMessages();
  }
  worker.join();
  if (shown) {
    progress.SetProgress(Thousandths(shared.FDone, shared.FTotal), 1000);
    progress.Hide();
  }
  if (failure) std::rethrow_exception(failure);
}
}  // namespace app
