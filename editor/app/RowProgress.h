// How far a file's reading or writing has come, for the one who waits for
// it: the codecs' band loops report their rows to the reporter that the
// thread doing the work has set, and it may ask them to stop.
#pragma once

#include <cstdint>

namespace app {
// Thrown by a read or a write whose reporter asked it to stop; nothing of it
// is kept (a write leaves the target as it was).
struct TStopped {};

class TRowProgress {
 public:
  // `done` of `total` rows; false asks the work to stop.
  virtual bool Rows(std::uint64_t done, std::uint64_t total) = 0;

 protected:
  ~TRowProgress() = default;
};

// While it lives, this thread's reads and writes report to `progress`.
class TReportingRows {
 public:
  explicit TReportingRows(TRowProgress* progress);
  ~TReportingRows();
  TReportingRows(const TReportingRows&) = delete;
  TReportingRows& operator=(const TReportingRows&) = delete;

 private:
  TRowProgress* FBefore;
};

// Called by the band loops; throws TStopped when the reporter says so.
void ReportRows(std::uint64_t done, std::uint64_t total);
}  // namespace app
