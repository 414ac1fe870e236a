// The module's formatted message boxes, shown for real and answered by the
// test host's box recorder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FilterContext.h"
#include "Messages.h"
#include "TestHost.h"

namespace {

// The title stored here is what !t expands to, and the title with its terminator must fit one
// filterTexts entry.
void SetTitle(const char* title) { std::strcpy(gContext.filterTexts[kFilterTitleText], title); }

TEST(FormattedMessages, CaptionsFlagsAndTextCodes) {
  TestHost recorder;
  SetTitle("Rivelstrand Free...");
  ShowError("Stopped at row %d!", 12);
  // ShowInfo takes the title as its caption with the dots kept, while !t in the text drops them
  // and !! becomes a single !.
  ShowInfo("!t is ready!!");
  ShowFormattedMessage(MB_ICONERROR, "Error Message", "%s\n\n", "Integer (zero-)divide error!");
  ASSERT_EQ(recorder.shown.size(), 3u);
  EXPECT_EQ(recorder.shown[0].caption, "Error");
  EXPECT_EQ(recorder.shown[0].text, "Stopped at row 12!");
  EXPECT_EQ(recorder.shown[1].caption, "Rivelstrand Free...");
  EXPECT_EQ(recorder.shown[1].text, "Rivelstrand Free is ready!");
  EXPECT_EQ(recorder.shown[2].caption, "Error Message");
  EXPECT_EQ(recorder.shown[2].text, "Integer (zero-)divide error!\n\n");
}

TEST(FormattedMessages, LongTextsAreCutAt1023Characters) {
  TestHost recorder;
  SetTitle("Rivelstrand Free");
  // With 2000 characters the text runs far past the limit, so the box must still appear and hold
  // just the first 1023.
  const std::string long_text(2000, 'x');
  ShowError("%s", long_text.c_str());
  ASSERT_EQ(recorder.shown.size(), 1u);
  EXPECT_EQ(recorder.shown[0].text, std::string(1023, 'x'));
}

}  // namespace
