// The recent-files list's order, length and menu texts.
#include <gtest/gtest.h>

#include "RecentFiles.h"

using namespace recent;

TEST(RecentFiles, TheNewestComesFirstOnceAndTheListKeepsTen) {
  struct Case {
    std::vector<std::wstring> list;
    std::wstring opened;
    std::vector<std::wstring> want;
  };
  std::vector<std::wstring> ten, tenThenNew;
  for (int i = 0; i < 10; ++i) ten.push_back(L"C:\\f" + std::to_wstring(i) + L".png");
  tenThenNew.push_back(L"C:\\new.png");
  // The expected list is the new file and the first nine old ones; the tenth, f9, falls off.
  tenThenNew.insert(tenThenNew.end(), ten.begin(), ten.end() - 1);
  // Names match without regard to case, and the newly opened spelling replaces the old one. Empty
  // entries are dropped. Opening f9 from a full list moves it to the front, so nothing is lost.
  const Case cases[] = {
      {{}, L"C:\\a.png", {L"C:\\a.png"}},
      {{L"C:\\a.png"}, L"C:\\b.png", {L"C:\\b.png", L"C:\\a.png"}},
      {{L"C:\\b.png", L"C:\\a.png", L"C:\\c.png"}, L"C:\\a.png", {L"C:\\a.png", L"C:\\b.png", L"C:\\c.png"}},
      {{L"C:\\Photos\\A.PNG", L"C:\\b.png"}, L"c:\\photos\\a.png", {L"c:\\photos\\a.png", L"C:\\b.png"}},
      {{L"", L"C:\\b.png"}, L"C:\\a.png", {L"C:\\a.png", L"C:\\b.png"}},
      {ten, L"C:\\new.png", tenThenNew},
      {ten, L"C:\\f9.png", {L"C:\\f9.png", ten[0], ten[1], ten[2], ten[3], ten[4], ten[5], ten[6], ten[7], ten[8]}},
  };
  for (const Case& c : cases) EXPECT_EQ(WithFile(c.list, c.opened), c.want);
}

// Positions count from 0 but are shown from 1. The tenth item takes 0 as its access key, hence
// "1&0". An & in a path is doubled, or the menu would take it as an access key mark.
TEST(RecentFiles, MenuItemsAreNumberedWithTheirAccessKeys) {
  EXPECT_EQ(MenuText(0, L"C:\\a.png"), L"&1 C:\\a.png");
  EXPECT_EQ(MenuText(8, L"C:\\i.png"), L"&9 C:\\i.png");
  EXPECT_EQ(MenuText(9, L"C:\\j.png"), L"1&0 C:\\j.png");
  EXPECT_EQ(MenuText(1, L"C:\\Tom & Jerry.jpg"), L"&2 C:\\Tom && Jerry.jpg");
}
