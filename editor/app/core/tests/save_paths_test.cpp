// The names of a save's temporary files and the long form of paths.
#include <gtest/gtest.h>

#include "PathForms.h"
#include "SaveTempNames.h"

using namespace tempnames;

TEST(SaveTempNames, SayWhoseTheyAreAndAreFoundAgainForTheirTargetOnly) {
  EXPECT_EQ(SaveTempName(L"photo.tif", 1234, 1), L"photo.tif.~Pictavo-1234-1.tmp");
  EXPECT_EQ(SaveTempPattern(L"photo.tif"), L"photo.tif.~Pictavo-*.tmp");
  struct Case {
    std::wstring name, target;
    std::optional<std::uint32_t> owner;
  };
  // The owner is read only from a name that fits the target and the whole form: two numbers, then
  // .tmp at the end. Case is ignored. The number must fit 32 bits, so 4294967295 is accepted and
  // 4294967296 is not.
  const Case cases[] = {
      {L"photo.tif.~Pictavo-1234-1.tmp", L"photo.tif", 1234u},
      {L"PHOTO.TIF.~pictavo-7-4294967295.TMP", L"photo.tif", 7u},
      {L"photo.tif.~Pictavo-4294967295-2.tmp", L"photo.tif", 4294967295u},
      {L"photo.tif.~Pictavo-4294967296-2.tmp", L"photo.tif", std::nullopt},
      {L"photo.tif.~Pictavo-1234-1.tmp", L"other.tif", std::nullopt},
      {L"photo.tif.~Pictavo-1234-1.tmp", L"photo.ti", std::nullopt},
      {L"xphoto.tif.~Pictavo-1234-1.tmp", L"photo.tif", std::nullopt},
      {L"photo.tif.~Pictavo-1234.tmp", L"photo.tif", std::nullopt},
      {L"photo.tif.~Pictavo--1.tmp", L"photo.tif", std::nullopt},
      {L"photo.tif.~Pictavo-12a4-1.tmp", L"photo.tif", std::nullopt},
      {L"photo.tif.~Pictavo-1234-1.tmp.png", L"photo.tif", std::nullopt},
      {L"photo.tif.~Pictavo-.tmp", L"photo.tif", std::nullopt},
      {L"qvs1A2B.tmp", L"photo.tif", std::nullopt},
      {L"", L"photo.tif", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SaveTempOwner(c.name, c.target), c.owner) << std::string(c.name.begin(), c.name.end());
}

TEST(SaveTempNames, ALongTargetNameIsShortenedToFitOneComponentAndStillFound) {
  const std::wstring target(250, L'n');
  // The largest numbers give the longest ending, 35 characters. With the 254 of the target the
  // name would have 289, so the target's part has to be cut.
  const std::wstring name = SaveTempName(target + L".png", 4294967295u, 4294967295u);
  EXPECT_LE(name.size(), kLongestComponent);
  EXPECT_EQ(SaveTempOwner(name, target + L".png"), 4294967295u);
  // The extension lies beyond the cut, so both targets share one stem. For long names a match
  // therefore does not prove which of them the file was made for.
  EXPECT_EQ(SaveTempOwner(name, target + L".jpg"), 4294967295u) << "same shortened stem";
  // A surrogate pair at the cut stays whole.
  std::wstring paired(300, L'a');
  // The pattern's length less its fixed ending is the number of target characters kept. The pair
  // is then placed across that cut, with its first half as the last character that would be kept.
  const std::size_t cut = SaveTempPattern(paired).size() - std::wstring(L".~Pictavo-*.tmp").size();
  paired[cut - 1] = wchar_t(0xD83D);
  paired[cut] = wchar_t(0xDE00);
  const std::wstring stem = SaveTempPattern(paired);
  // The character before the ending must not be the first half of the pair, as half a pair is not
  // valid UTF-16.
  EXPECT_NE(stem[stem.find(L".~Pictavo") - 1], wchar_t(0xD83D));
}

TEST(PathForms, LongFullPathsTakeTheExtendedFormAndOthersStayAsTheyAre) {
  const std::wstring deep(300, L'd');
  struct Case {
    std::wstring path, want;
  };
  const Case cases[] = {
      {L"C:\\short\\a.png", L"C:\\short\\a.png"},
      {L"C:\\" + deep, L"\\\\?\\C:\\" + deep},
      {L"z:\\" + deep, L"\\\\?\\z:\\" + deep},
      {L"\\\\server\\share\\" + deep, L"\\\\?\\UNC\\server\\share\\" + deep},
      {L"\\\\?\\C:\\" + deep, L"\\\\?\\C:\\" + deep},
      {L"\\\\.\\pipe\\" + deep, L"\\\\.\\pipe\\" + deep},
      {L"relative\\" + deep, L"relative\\" + deep},
      {L"C:" + deep, L"C:" + deep},
      {std::wstring(pathforms::kLongestPlainPath, L'x'), std::wstring(pathforms::kLongestPlainPath, L'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(pathforms::ExtendedLengthPath(c.path), c.want);
  // Three characters of root and kLongestPlainPath - 2 more make one over the limit, the shortest
  // length that takes the prefix.
  const std::wstring justOver = L"C:\\" + std::wstring(pathforms::kLongestPlainPath - 2, L'x');
  EXPECT_EQ(pathforms::ExtendedLengthPath(justOver), L"\\\\?\\" + justOver);
}

TEST(PathForms, TheFolderOfAPathKeepsItsSeparator) {
  EXPECT_EQ(pathforms::FolderOf(L"C:\\a\\b.png"), L"C:\\a\\");
  EXPECT_EQ(pathforms::FolderOf(L"Z:/tmp/x.tif"), L"Z:/tmp/");
  EXPECT_EQ(pathforms::FolderOf(L"\\\\?\\C:\\x.jpg"), L"\\\\?\\C:\\");
  // Here the colon is what ends the folder part. A bare name gives the current folder, so the
  // result can be put before another name in either case.
  EXPECT_EQ(pathforms::FolderOf(L"C:drive.png"), L"C:");
  EXPECT_EQ(pathforms::FolderOf(L"bare.bmp"), L".\\");
}

TEST(PathForms, TheRootOfAFullPathEndsWhereItsFirstFolderBegins) {
  const std::size_t none = std::wstring::npos;
  EXPECT_EQ(pathforms::RootLength(L"C:\\a\\b"), 3u);
  EXPECT_EQ(pathforms::RootLength(L"C:\\"), 3u);
  EXPECT_EQ(pathforms::RootLength(L"\\\\?\\z:\\a"), 7u);
  // 2 + 6 + 1 + 5 + 1: the root includes the backslash after the share. Without that backslash, or
  // with an empty share name, there is no root.
  EXPECT_EQ(pathforms::RootLength(L"\\\\server\\share\\a"), 15u);
  EXPECT_EQ(pathforms::RootLength(L"\\\\server\\share"), none);
  EXPECT_EQ(pathforms::RootLength(L"\\\\server\\\\a"), none);
  EXPECT_EQ(pathforms::RootLength(L"\\\\?\\UNC\\server\\share\\a"), none);
  EXPECT_EQ(pathforms::RootLength(L"relative\\a"), none);
  EXPECT_EQ(pathforms::RootLength(L"C:a"), none);
  EXPECT_EQ(pathforms::RootLength(L""), none);
}

TEST(PathForms, ATypedNameIsTakenWithinTheDialogsFolderUnlessItIsFull) {
  struct Case {
    std::wstring folder, typed, want;
  };
  // A name with a leading backslash replaces all but the folder's root, be that a drive or a
  // share. ".." is joined as typed and not resolved, and an empty folder adds no separator.
  const Case cases[] = {
      {L"C:\\pics", L"a.png", L"C:\\pics\\a.png"},
      {L"C:\\pics\\", L"sub\\a.png", L"C:\\pics\\sub\\a.png"},
      {L"C:\\pics", L"D:\\x\\a.png", L"D:\\x\\a.png"},
      {L"C:\\pics", L"\\\\server\\share\\a.png", L"\\\\server\\share\\a.png"},
      {L"C:\\pics", L"\\top\\a.png", L"C:\\top\\a.png"},
      {L"\\\\server\\share\\pics", L"\\a.png", L"\\\\server\\share\\a.png"},
      {L"C:\\pics", L"..\\a.png", L"C:\\pics\\..\\a.png"},
      {L"", L"a.png", L"a.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(pathforms::JoinTyped(c.folder, c.typed), c.want);
}

TEST(PathForms, TypedNamesAreTheQuotedOnesOrTheWholeText) {
  using Names = std::vector<std::wstring>;
  // Without quotes the whole text is one name, inner spaces included; only the spaces around it
  // go.
  EXPECT_EQ(pathforms::TypedNames(L"  photo one.png "), Names{L"photo one.png"});
  EXPECT_EQ(pathforms::TypedNames(L"\"a.png\" \"b c.png\""), (Names{L"a.png", L"b c.png"}));
  // Empty quotes give no name, and a missing closing quote lets the last name run to the end of
  // the text.
  EXPECT_EQ(pathforms::TypedNames(L"\"a.png\" \"\" \"b"), (Names{L"a.png", L"b"}));
  EXPECT_EQ(pathforms::TypedNames(L"   "), Names{});
  EXPECT_EQ(pathforms::TypedNames(L""), Names{});
}

TEST(PathForms, ALongPathIsShortenedInItsMiddle) {
  EXPECT_EQ(pathforms::Shortened(L"C:\\short.png", 40), L"C:\\short.png");
  const std::wstring longPath = L"C:\\" + std::wstring(500, L'x') + L"\\end.png";
  // The path has 3 + 500 + 8 = 511 characters. The result must fill the limit exactly and keep the
  // drive and the file name, with the dots standing for what was taken from between.
  const std::wstring shown = pathforms::Shortened(longPath, 41);
  EXPECT_EQ(shown.size(), 41u);
  EXPECT_EQ(shown.substr(0, 3), L"C:\\");
  EXPECT_TRUE(shown.ends_with(L"\\end.png"));
  EXPECT_NE(shown.find(L"..."), std::wstring::npos);
}
