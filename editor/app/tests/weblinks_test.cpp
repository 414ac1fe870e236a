// The web links of the Help and Filters menus, recorded by web-links-test.
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "CommandTable.h"
#include "Application.h"
#include "EditorFixture.h"

namespace {
// Blank lines are dropped, so the count of entries is the count of recorded addresses, whatever
// line breaks end the log.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}
}  // namespace

TEST_F(EditorTest, WebLinksOpenTheMakersPages) {
  const char* log = std::getenv("QV_URL_LOG");
  ASSERT_NE(log, nullptr) << "run through web-links-test, which records the opened addresses";
  const std::wstring logPath = app::Widen(log);
  StartEditor();
  for (WORD command : {cmd::qvWebsite, cmd::SupportPages, cmd::GetMorePluginFilters})
    SendMessageW(FMain->Handle(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
  // The log may be filled after the commands have returned, so the test polls the file, for up to
  // 20000 milliseconds, until it holds three entries.
  ASSERT_TRUE(PumpUntil([&] { return Lines(FileBytes(logPath)).size() >= 3; }, 20000));
  std::vector<std::string> urls = Lines(FileBytes(logPath));
  // Sorted because the three may be recorded in another order than they were opened; `expected` is
  // written in sorted order.
  std::sort(urls.begin(), urls.end());
  const std::vector<std::string> expected = {"https://www.quorvane.com/",
                                             "https://www.quorvane.com/design/?app=photoeditor&ver=1.05",
                                             "https://www.quorvane.com/support/"};
  EXPECT_EQ(urls, expected);
}
