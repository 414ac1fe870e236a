/*
 * Checks the two parts of the survey plug-in that need no Windows calls: joining the page address
 * and popping texts off the installer's stack. The address cases compare whole strings, in narrow
 * and wide characters. The popping cases build a real linked stack from C heap blocks and pass a
 * release callback that records and frees each popped item, so order, cutting and ownership can be
 * checked together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/nsis_stack.h"
#include "core/survey_address.h"

namespace {

struct AddressCase {
  const char* base;
  const char* application;
  const char* version;
  const char* referrer;
  const char* expected;
};

TEST(SurveyAddress, JoinsTextsAsGiven) {
  const AddressCase cases[] = {
      {"http://s.example/survey", "qvpe", "1.0", "", "http://s.example/survey?app=qvpe&ver=1.0"},
      {"http://s.example/survey", "qvpe", "1.0", "partner7", "http://s.example/survey?app=qvpe&ver=1.0&ref=partner7"},
      // No encoding: spaces, ampersands and non-ASCII bytes pass through.
      {"http://s/", "a b&c", "2.0 beta", "x=y", "http://s/?app=a b&c&ver=2.0 beta&ref=x=y"},
      {"", "", "", "", "?app=&ver="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildSurveyAddress<char>(c.base, c.application, c.version, c.referrer), c.expected) << c.expected;
  }
}

TEST(SurveyAddress, WideTextsJoinTheSameWay) {
  EXPECT_EQ(BuildSurveyAddress<wchar_t>(L"http://s/", L"app", L"1", L"r"), L"http://s/?app=app&ver=1&ref=r");
}

// A stack built the way an installer builds it: each item one block of
// header plus the installer's string size.
class Stack {
 public:
  explicit Stack(std::size_t stringSize) : stringSize_(stringSize) {}
  // Frees the items a test left unpopped; popped ones were freed by the release callback.
  ~Stack() {
    while (top_) {
      auto* next = top_->next;
      std::free(top_);
      top_ = next;
    }
  }
  void Push(const std::string& text) {
    auto* item = static_cast<NsisStackItem<char>*>(std::calloc(1, offsetof(NsisStackItem<char>, text) + stringSize_));
    // At most stringSize - 1 characters are copied into the zeroed block, so a terminating zero
    // always remains.
    std::memcpy(reinterpret_cast<char*>(item) + offsetof(NsisStackItem<char>, text), text.data(),
                std::min(text.size(), stringSize_ - 1));
    item->next = top_;
    top_ = item;
  }
  NsisStackItem<char>** Top() { return &top_; }

  std::string Pop() {
    return PopStackText(&top_, [this](NsisStackItem<char>* item) {
      released.push_back(item);
      std::free(item);
    });
  }
  // Addresses of items already freed: good for counting, not for reading.
  std::vector<void*> released;

 private:
  std::size_t stringSize_;
  NsisStackItem<char>* top_ = nullptr;
};

TEST(StackPopping, TakesTheTopFirstAndReleasesEachItem) {
  Stack stack(1024);
  stack.Push("version");
  stack.Push("application");
  stack.Push("base");
  EXPECT_EQ(stack.Pop(), "base");
  EXPECT_EQ(stack.Pop(), "application");
  EXPECT_EQ(stack.Pop(), "version");
  EXPECT_EQ(stack.released.size(), 3u);
  EXPECT_EQ(*stack.Top(), nullptr);
  EXPECT_EQ(stack.Pop(), "");  // empty stack: empty text, nothing released
  EXPECT_EQ(stack.released.size(), 3u);
}

TEST(StackPopping, NullStackPointerGivesEmptyText) {
  bool released = false;
  EXPECT_EQ(PopStackText<char>(nullptr, [&](NsisStackItem<char>*) { released = true; }), "");
  EXPECT_FALSE(released);
}

TEST(StackPopping, CutsOverlongItems) {
  struct Case {
    std::size_t length;
    std::size_t kept;
  };
  // 1023 is the last length kept whole, and 8191 is the longest text an 8192-character item can
  // hold with its terminator.
  for (const Case c : {Case{1022, 1022}, Case{1023, 1023}, Case{1024, 1023}, Case{8191, 1023}}) {
    Stack stack(8192);
    stack.Push(std::string(c.length, 'x'));
    // An item on top makes the long one be reached through a `next` link.
    stack.Push("above");
    EXPECT_EQ(stack.Pop(), "above");
    EXPECT_EQ(stack.Pop(), std::string(c.kept, 'x')) << c.length;
  }
}

}  // namespace
