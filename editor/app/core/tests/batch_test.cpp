// The batch's portable rules: output names that never replace a file, the
// command line, the log lines, the summary and the exit code.
#include <gtest/gtest.h>

#include <set>

#include "BatchCommandLine.h"
#include "BatchNames.h"
#include "AppTexts.h"
#include "BatchReport.h"
#include "Wildcards.h"

using namespace batch;

// The callback tells whether a name is taken. Here a set stands for the folder, so the test needs
// no files on disk.
TEST(BatchNames, AFreeNameCountsUpPastEveryTakenOne) {
  struct Case {
    std::wstring path;
    std::set<std::wstring> taken;
    std::wstring want;
  };
  // The number goes before the last extension only, as in "archive.tar (1).png". A leading dot
  // starts no extension, so ".hidden" gets its number at the end. A taken "photo (1).jpg" does not
  // matter while "photo.jpg" itself is free.
  const Case cases[] = {
      {L"C:\\shoot\\photo.jpg", {}, L"photo.jpg"},
      {L"C:\\shoot\\photo.jpg", {L"photo.jpg"}, L"photo (1).jpg"},
      {L"C:\\shoot\\photo.jpg", {L"photo.jpg", L"photo (1).jpg", L"photo (2).jpg"}, L"photo (3).jpg"},
      {L"C:\\shoot\\photo.jpg", {L"photo (1).jpg"}, L"photo.jpg"},
      {L"D:/a.b/archive.tar.png", {L"archive.tar.png"}, L"archive.tar (1).png"},
      {L"C:\\shoot\\README", {L"README"}, L"README (1)"},
      {L"C:\\shoot\\.hidden", {L".hidden"}, L".hidden (1)"},
      {L"plain.bmp", {L"plain.bmp"}, L"plain (1).bmp"},
  };
  for (const Case& c : cases) {
    // Records each name asked about, in order. The last must be the answer, since a name returned
    // without asking could belong to an existing file.
    std::vector<std::wstring> asked;
    const std::wstring got = FreeOutputName(c.path, [&](const std::wstring& name) {
      asked.push_back(name);
      return c.taken.count(name) > 0;
    });
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(asked.back(), c.want) << "the answer is a name that was asked about";
  }
}

// Both functions meet folders with and without a closing backslash: the root "C:\" keeps its own,
// and none is doubled when a name is joined on.
TEST(BatchNames, TheDefaultFolderIsBesideTheFirstFile) {
  EXPECT_EQ(DefaultOutputFolder(L"C:\\shoot\\day 1\\a.jpg"), L"C:\\shoot\\day 1\\filtered");
  EXPECT_EQ(DefaultOutputFolder(L"C:\\a.jpg"), L"C:\\filtered");
  EXPECT_EQ(JoinPath(L"C:\\out\\", L"a.jpg"), L"C:\\out\\a.jpg");
  EXPECT_EQ(JoinPath(L"C:\\out", L"a.jpg"), L"C:\\out\\a.jpg");
}

TEST(BatchCommandLine, OnlyTheBatchSwitchMakesABatch) {
  struct Case {
    std::vector<std::wstring> args;
    bool batch;
    std::wstring folder;
    std::vector<std::wstring> files;
  };
  // The switch counts only as the first argument and as a whole word, in either case and after '/'
  // or '-'. Alone it still makes a batch, with an empty folder and no files. Empty arguments among
  // the files are dropped.
  const Case cases[] = {
      {{}, false, L"", {}},
      {{L"photo.jpg"}, false, L"", {}},
      {{L"photo.jpg", L"/batch"}, false, L"", {}},
      {{L"/batchx", L"out"}, false, L"", {}},
      {{L"/batch"}, true, L"", {}},
      {{L"/BATCH", L"C:\\out"}, true, L"C:\\out", {}},
      {{L"-Batch", L"C:\\out", L"a.jpg", L"", L"b c.png"}, true, L"C:\\out", {L"a.jpg", L"b c.png"}},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseCommandLine(c.args);
    ASSERT_EQ(parsed.has_value(), c.batch) << c.args.size();
    // Without a batch there is no value to compare, and an empty optional must not be
    // dereferenced.
    if (!parsed) continue;
    EXPECT_EQ(parsed->outputFolder, c.folder);
    EXPECT_EQ(parsed->files, c.files);
  }
}

TEST(BatchReport, ProgressNamesTheFileWithoutItsFolder) {
  EXPECT_EQ(ProgressLabel(3, 120, L"C:\\shoot\\name.jpg"), L"File 3 of 120: name.jpg");
}

TEST(BatchReport, LogLinesSayWhatHappenedToEachFileOnOneLine) {
  struct Case {
    FileResult result;
    std::wstring line;
  };
  // Line breaks inside a reason become one space and those at its end go, so that each file keeps
  // to one log line. The fifth member, a warning, is empty where a case leaves it out; when set,
  // the line starts with "warning" although the outcome is still Done.
  const Case cases[] = {
      {{L"C:\\in\\a.jpg", Outcome::Done, L"C:\\out\\a (1).jpg", L""}, L"done: C:\\in\\a.jpg -> C:\\out\\a (1).jpg"},
      {{L"C:\\in\\b.gif", Outcome::Skipped, L"", L"GIF files are not written."},
       L"skipped: C:\\in\\b.gif: GIF files are not written."},
      {{L"C:\\in\\c.png", Outcome::DoesNotOpen, L"", L"Cannot open \"c.png\":\r\nthe file is damaged.\r\n"},
       L"failed: C:\\in\\c.png: does not open: Cannot open \"c.png\": the file is damaged."},
      {{L"C:\\in\\d.png", Outcome::PluginFailed, L"", L"Out of memory."},
       L"failed: C:\\in\\d.png: the plug-in failed: Out of memory."},
      {{L"C:\\in\\e.png", Outcome::CannotWrite, L"", L"Access is denied."},
       L"failed: C:\\in\\e.png: the folder cannot be written: Access is denied."},
      {{L"C:\\in\\f.png", Outcome::NotReached, L"", L""}, L"not done: C:\\in\\f.png: the batch stopped"},
      {{L"C:\\in\\g.tif", Outcome::Done, L"C:\\out\\g.tif", L"", L"only the first of 3 pages is filtered."},
       L"warning: C:\\in\\g.tif -> C:\\out\\g.tif: only the first of 3 pages is filtered."},
  };
  for (const Case& c : cases) EXPECT_EQ(LogLine(c.result), c.line);
}

// The files not reached are the last ones, so the stop is placed at the last file that was
// reached: 3 of 4 here.
TEST(BatchReport, SummaryCountsListsTheProblemsAndSaysWhyItStopped) {
  const std::vector<FileResult> results = {
      {L"C:\\in\\a.jpg", Outcome::Done, L"C:\\out\\a.jpg", L""},
      {L"C:\\in\\b.gif", Outcome::Skipped, L"", L"GIF files are not written."},
      {L"C:\\in\\c.png", Outcome::DoesNotOpen, L"", L"the file is damaged."},
      {L"C:\\in\\d.tif", Outcome::NotReached, L"", L""},
  };
  // A file that was skipped or failed gets a line of its own; one that was not reached is only
  // counted.
  EXPECT_EQ(SummaryText(results, Stop::ByUser, L"C:\\out"),
            L"1 file done, 1 skipped, 1 failed, 1 not done.\r\n"
            L"Stopped after file 3 of 4.\r\n\r\n"
            L"b.gif: skipped, GIF files are not written.\r\n"
            L"c.png: does not open: the file is damaged.\r\n\r\n"
            L"The results are in C:\\out.");
  // The same results with another reason to stop: the crash is put down to file 3, the last one
  // reached, and the text stays on one line for the log.
  EXPECT_EQ(LogEnd(results, Stop::PluginCrashed),
            L"1 file done, 1 skipped, 1 failed, 1 not done. The plug-in crashed on file 3 of 4, so the batch stopped.");
  // With no file written the line about the results folder is left out, and so is the "not done"
  // count when it is zero.
  EXPECT_EQ(SummaryText({results[2]}, Stop::None, L"C:\\out"),
            L"0 files done, 0 skipped, 1 failed.\r\n\r\nc.png: does not open: the file is damaged.");
  // A file done with a warning counts as done and is named with its warning.
  const FileResult frames{L"C:\\in\\h.gif", Outcome::Done, L"C:\\out\\h.png", L"",
                          L"only the first of 4 frames is filtered."};
  // The warning and the change of name, from h.gif to h.png, are separate sections, so one file
  // can appear in both.
  EXPECT_EQ(SummaryText({results[0], frames}, Stop::None, L"C:\\out"),
            L"2 files done, 0 skipped, 0 failed.\r\n\r\n"
            L"h.gif: only the first of 4 frames is filtered.\r\n\r\n"
            L"h.gif written as h.png\r\n\r\n"
            L"The results are in C:\\out.");
  // A warning alone does not change the exit code.
  EXPECT_EQ(ExitCode({results[0], frames}), 0);
}

// Two files named photo2.jpg come from different folders, so the second is written with a number.
// The first kept its name and is not listed; nor is photo3.jpg, which was not written.
TEST(BatchReport, TheSummaryNamesTheFilesWrittenUnderAnotherName) {
  const std::vector<FileResult> results = {
      {L"C:\\in\\photo1.jpg", Outcome::Done, L"C:\\out\\photo1 (1).jpg", L""},
      {L"C:\\in\\photo2.jpg", Outcome::Done, L"C:\\out\\photo2.jpg", L""},
      {L"C:\\in\\photo3.jpg", Outcome::CannotWrite, L"", L"Access is denied."},
      {L"D:\\more\\photo2.jpg", Outcome::Done, L"C:\\out\\photo2 (1).jpg", L""},
  };
  EXPECT_EQ(SummaryText(results, Stop::None, L"C:\\out"),
            L"3 files done, 0 skipped, 1 failed.\r\n\r\n"
            L"photo3.jpg: the folder cannot be written: Access is denied.\r\n\r\n"
            L"photo1.jpg written as photo1 (1).jpg\r\n"
            L"photo2.jpg written as photo2 (1).jpg\r\n\r\n"
            L"The results are in C:\\out.");
}

// The reason ends in a line break, as Windows error texts do; it must not reach the message.
TEST(BatchReport, AFolderRefusalNamesTheFolderAndTheReasonOnOneLine) {
  EXPECT_EQ(FolderRefusal(L"C:\\out", L"Access is denied.\r\n"),
            L"The folder \"C:\\out\" cannot be written: Access is denied.");
}

TEST(BatchCommandLine, TheUsageNamesTheArgumentsWildcardsAndExitCodes) {
  const std::wstring usage = UsageText();
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // text begins.
  EXPECT_EQ(usage.rfind(L"Usage: Pictavo.exe /batch OUTDIR FILE...\r\n", 0), 0u);
  // Only these parts are looked for, so the wording around them may change without breaking the
  // test.
  for (const wchar_t* part : {L"* and ?", L"batch.log", L"0 every file done", L"1 some not done", L"2 nothing"})
    EXPECT_NE(usage.find(part), std::wstring::npos) << part;
  EXPECT_TRUE(usage.ends_with(L"\r\n"));
}

TEST(Wildcards, StarAndQuestionMarkMatchAsCommandLineToolsDo) {
  struct Case {
    const wchar_t* name;
    const wchar_t* pattern;
    bool matches;
  };
  // "?" needs exactly one character, while "*" may take none, as ".jpg" shows. "abcabd" against
  // "*abd" needs a matcher that goes back: "ab" fits at the start, then c fails, and the star has
  // to take "abc" instead.
  const Case cases[] = {
      {L"photo.jpg", L"*.jpg", true},
      {L"PHOTO.JPG", L"*.jpg", true},
      {L"photo.jpeg", L"*.jpg", false},
      {L"photo.jpg.png", L"*.jpg", false},
      {L".jpg", L"*.jpg", true},
      {L"a.jpg", L"?.jpg", true},
      {L"ab.jpg", L"?.jpg", false},
      {L"img_0012.tif", L"img_00??.tif", true},
      {L"img_012.tif", L"img_00??.tif", false},
      {L"anything", L"*", true},
      {L"", L"*", true},
      {L"abcabd", L"*abd", true},
      {L"aaab", L"*a*b", true},
      {L"aaac", L"*a*b", false},
      {L"day 1 (2).png", L"day*(?).png", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
  EXPECT_TRUE(HasWildcards(L"C:\\shoot\\*.jpg"));
  EXPECT_TRUE(HasWildcards(L"img?.png"));
  // The '?' is in the folder part, which is not looked at.
  EXPECT_FALSE(HasWildcards(L"C:\\sho?t\\photo.jpg")) << "only the name is a pattern";
  EXPECT_FALSE(HasWildcards(L"photo.jpg"));
}

// The flag chooses between "pages" (true) and "frames" (false). The notice names the file without
// its folder; the warning names none, because the log line and the summary put the name before it.
TEST(FirstPageTexts, NameTheCountAndWhatTheFormatCallsItsParts) {
  EXPECT_EQ(texts::FirstPageNotice(L"C:\\scans\\letter.tif", 3, true),
            L"letter.tif: only the first of 3 pages is opened.");
  EXPECT_EQ(texts::FirstPageNotice(L"spin.gif", 12, false), L"spin.gif: only the first of 12 frames is opened.");
  EXPECT_EQ(texts::FirstPageWarning(2, true), L"only the first of 2 pages is filtered.");
}

TEST(BatchReport, OnlyABatchWithEveryFileDoneExitsWithZero) {
  const FileResult done{L"a.jpg", Outcome::Done, L"out\\a.jpg", L""};
  // Each outcome is paired with a finished file, so a single file that is not done must be enough
  // for 1. The outcomes are listed by hand: a new one has to be added here to be covered.
  for (Outcome other :
       {Outcome::Skipped, Outcome::DoesNotOpen, Outcome::PluginFailed, Outcome::CannotWrite, Outcome::NotReached}) {
    EXPECT_EQ(ExitCode({done, FileResult{L"b.jpg", other, L"", L"why"}}), 1);
  }
  EXPECT_EQ(ExitCode({done, done}), 0);
}
