#include "RowProgress.h"

namespace app {
namespace {
thread_local TRowProgress* tProgress = nullptr;
}

TReportingRows::TReportingRows(TRowProgress* progress) : FBefore(tProgress) { tProgress = progress; }
TReportingRows::~TReportingRows() { tProgress = FBefore; }

void ReportRows(std::uint64_t done, std::uint64_t total) {
  if (tProgress && !tProgress->Rows(done, total)) throw TStopped{};
}
}  // namespace app
