// Apply Last Filter to Files: a run of the shipped module through its menu
// item and dialog, then batches through the real open dialog, the batch's
// folder dialog and its summary; the same from the program's command line.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <string>
#include <vector>

#include "Application.h"
#include "BatchCommand.h"
#include "BatchCommandLine.h"
#include "BatchReport.h"
#include "BatchRun.h"
#include "CommandTable.h"
#include "DialogPump.h"
#include "EditorFixture.h"
#include "FilterInterface.h"
#include "FullDisk.h"
#include "LongFolders.h"
#include "ImageFiles.h"
#include "LastFilterSetting.h"
#include "QVDialogIds.h"
#include "ReadOnlyFolder.h"
#include "RunTrace.h"
#include "UserSettings.h"
#include "program_folder.h"

namespace {
// SetSlider adds these slots to 2000, giving the controls 2002 and 2003; the script keys below end
// in the same digits.
constexpr int kStrengthSlot = 2, kBandsSlot = 3;
const TScriptValues kStrength40Bands3 = {{FourCC('0', '0', '0', '2'), 40}, {FourCC('0', '0', '0', '3'), 3}};

// Every other band of `bands` rows, starting with the second, darkened by
// `strength` per cent: the shipped module's effect, computed here.
TBitmap32 Interlaced(const TBitmap32& image, int strength, int bands) {
  TBitmap32 out = image;
  for (int y = 0; y < image.Height(); ++y) {
    // With bands of 3, rows 0 to 2 divide to 0 and stay, rows 3 to 5 divide to 1 and are darkened,
    // and rows 6 to 8 stay again.
    if ((y / bands) % 2 == 0) continue;
    for (int x = 0; x < image.Width(); ++x) {
      const TColor32 c = image.Pixel(x, y);
      // Multiplies before dividing, as 60 / 100 alone would be 0 in integers. At strength 40, 255
      // becomes 153 and 101 becomes 60, the fraction dropped.
      const auto dark = [&](int v) { return std::uint8_t((100 - strength) * v / 100); };
      out.SetPixel(x, y, Color32(dark(RedComponent(c)), dark(GreenComponent(c)), dark(BlueComponent(c))));
    }
  }
  return out;
}

// Pixels whose colour differs (alpha aside); -1 for another size.
int WrongPixels(const TBitmap32& got, const TBitmap32& want) {
  // Also keeps the loops below within both pictures.
  if (got.Width() != want.Width() || got.Height() != want.Height()) return -1;
  int wrong = 0;
  for (int y = 0; y < got.Height(); ++y)
    for (int x = 0; x < got.Width(); ++x) wrong += (got.Pixel(x, y) & 0xFFFFFF) != (want.Pixel(x, y) & 0xFFFFFF);
  return wrong;
}

void WriteBytes(const std::filesystem::path& path, const char* bytes) {
  // The stream is a temporary, so the file is flushed and closed when the statement ends and can
  // be read at once. The text is written up to its terminating null.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Clears the remembered filter in the current user's registry, where the launched program can see
// it as well as this process. A value that is not there is no problem, since the results are
// ignored.
void ForgetLastFilter() {
  for (const wchar_t* value : {app::kLastFilterModuleValue, app::kLastFilterNameValue, app::kLastFilterEntryValue,
                               app::kLastFilterSettingsValue})
    RegDeleteKeyValueW(HKEY_CURRENT_USER, app::kSettingsKey, value);
}

// Moves one of the module's sliders as a drag of its thumb ends.
void SetSlider(HWND dialog, int slot, int value) {
  HWND bar = GetDlgItem(dialog, 2000 + slot);
  // The bar's own position and the message carry the same value, so a handler may read either one.
  SetScrollPos(bar, SB_CTL, value, TRUE);
  PostMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, value), LPARAM(bar));
  PostMessageA(dialog, WM_HSCROLL, SB_ENDSCROLL, LPARAM(bar));
}

class BatchTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // RunShippedFilter expects the batch command to be disabled at first, which holds only without
    // a record from an earlier run.
    ForgetLastFilter();
    CreateDirectoryW(PathOf(L"Install").c_str(), nullptr);
    FModule = PathOf(L"Install\\qv-rivelstrandfree.8bf");
    ASSERT_TRUE(
        CopyFileW(app::Widen(ProgramFolder() + "qv-rivelstrandfree.8bf", CP_ACP).c_str(), FModule.c_str(), FALSE));
  }
  void TearDown() override {
    CloseEditor();
    ForgetLastFilter();
    std::error_code ignored;
    // The base TearDown deletes only files directly in the folder, so subfolders such as Install
    // and filtered must go here. It then finds nothing left to do.
    std::filesystem::remove_all(std::filesystem::path(FFolder), ignored);
    EditorTest::TearDown();
  }

  // The shipped filter run from its menu item with strength 40 and bands of 3.
  void RunShippedFilter() {
    StartEditor();
    FMain->BuildFiltersMenu({PathOf(L"Install")}, false);
    EXPECT_FALSE(FMain->CommandEnabled(cmd::ApplyLastFilterToFiles));
    TChildForm* child = Open(MakeImage(L"first.png", 37, 29));
    ASSERT_TRUE(child);
    const TBitmap32 before = child->ImgView().Bitmap();
    ModalScript script({[](HWND dialog) {
      SetSlider(dialog, kStrengthSlot, 40);
      SetSlider(dialog, kBandsSlot, 3);
      // The dialog has taken both values once it has handled their messages.
      ASSERT_TRUE(RunDialogUntilIdle(dialog));
      ModalScript::Key(VK_RETURN)(dialog);
    }});
    FMain->FilterItemClick(FilterIndex());
    ASSERT_EQ(script.Seen().size(), 1u);
    ASSERT_EQ(WrongPixels(child->ImgView().Bitmap(), Interlaced(before, 40, 3)), 0) << "the run itself";
  }
  int FilterIndex() const {
    for (int i = 0; i < FMain->PluginList().Count(); ++i)
      if (FMain->PluginList().Items(i)->Name == "Rivelstrand Free...") return i;
    return -1;
  }

  struct BatchSeen {
    SeenBox folderDialog;
    SeenBox summary;
  };
  // Apply Last Filter to Files on `names` in the test's folder, the folder
  // dialog answered by `answerFolder`, the summary by OK.
  BatchSeen Batch(const std::vector<std::wstring>& names, ModalScript::Action answerFolder = ModalScript::Press(IDOK)) {
    // The actions follow the order in which the windows open: file dialog, folder dialog, summary.
    // One window more or less would shift the answers, which the count below reveals.
    ModalScript script({ModalScript::ChooseFiles(FFolder, names), answerFolder, ModalScript::Press(IDOK)});
    FMain->Execute(cmd::ApplyLastFilterToFiles);
    EXPECT_EQ(script.Seen().size(), 3u);
    BatchSeen seen;
    // EXPECT_EQ does not stop the function, so the size is tested again before indexing; too few
    // windows give empty records.
    if (script.Seen().size() >= 3) seen = {script.Seen()[1], script.Seen()[2]};
    return seen;
  }

  // A test module copied from beside the program into a folder of its own.
  std::wstring CopiedTestModule(const std::wstring& file) {
    CreateDirectoryW(PathOf(L"Crash").c_str(), nullptr);
    const std::wstring module = PathOf(L"Crash\\" + file);
    const std::wstring from = app::Widen(ProgramFolder(), CP_ACP) + file;
    return CopyFileW(from.c_str(), module.c_str(), FALSE) ? module : std::wstring();
  }

  std::wstring FModule;
};

// Files whose reading has begun and whose writing has not ended, as the
// batch's threads mark their steps.
std::atomic<int> gInFlight{0}, gMostInFlight{0};
// Called from the batch's threads through the trace sink, hence the atomics. Phases other than
// these two are ignored.
void CountInFlight(const char* phase) {
  if (std::strcmp(phase, "read begins") == 0) {
    const int now = ++gInFlight;
    // Raises the maximum without losing a higher one from another thread. A failed exchange
    // reloads most: with now = 2 and most = 1, a 3 stored meanwhile turns most into 3 and ends the
    // loop.
    for (int most = gMostInFlight; now > most && !gMostInFlight.compare_exchange_weak(most, now);) {
    }
  } else if (std::strcmp(phase, "write ends") == 0) {
    --gInFlight;
  }
}

// What a file held before any batch: the bytes show later that it was not touched, the pixels are
// the input for the expected result.
struct Original {
  std::wstring name;
  std::string bytes;
  TBitmap32 pixels;
};

}  // namespace

TEST_F(BatchTest, FilesOfEveryFormatGetTheRecordedSettingsAndNothingIsReplaced) {
  RunShippedFilter();
  ASSERT_TRUE(FMain->CommandEnabled(cmd::ApplyLastFilterToFiles));
  const auto remembered = app::RememberedLastFilter();
  ASSERT_TRUE(remembered);
  EXPECT_EQ(remembered->module, FModule);
  // Every control the module records, these two among them.
  for (const TScriptValue& value : kStrength40Bands3)
    EXPECT_NE(std::find(remembered->script.begin(), remembered->script.end(), value), remembered->script.end());

  std::vector<Original> originals;
  for (const auto& [name, w, h] :
       std::vector<std::tuple<std::wstring, int, int>>{{L"a.png", 40, 31}, {L"b.bmp", 23, 50}, {L"c.tif", 64, 9}}) {
    const std::wstring path = MakeImage(name, w, h);
    originals.push_back({name, FileBytes(path), app::ReadImageFile(path)});
  }
  const BatchSeen first = Batch({L"a.png", L"b.bmp", L"c.tif"});
  EXPECT_EQ(first.folderDialog.childTexts.at(IDC_BATCHFOLDEREDIT), PathOf(L"filtered"));
  EXPECT_EQ(first.summary.text.substr(0, 38), L"3 files done, 0 skipped, 0 failed.\r\n\r\n");

  // Again into the same folder, with a file that does not open among them.
  WriteBytes(PathOf(L"broken.png"), "not a picture");
  const BatchSeen second = Batch({L"a.png", L"broken.png", L"b.bmp", L"c.tif"});
  EXPECT_NE(second.summary.text.find(L"3 files done, 0 skipped, 1 failed."), std::wstring::npos);
  EXPECT_NE(second.summary.text.find(L"broken.png: does not open: "), std::wstring::npos) << second.summary.text;
  for (const wchar_t* renamed :
       {L"a.png written as a (1).png", L"b.bmp written as b (1).bmp", L"c.tif written as c (1).tif"})
    EXPECT_NE(second.summary.text.find(renamed), std::wstring::npos) << second.summary.text;

  for (const Original& o : originals) {
    SCOPED_TRACE(app::Narrow(o.name));
    const TBitmap32 want = Interlaced(o.pixels, 40, 3);
    const std::wstring stem = o.name.substr(0, o.name.size() - 4), extension = o.name.substr(o.name.size() - 4);
    for (const std::wstring& written : {o.name, stem + L" (1)" + extension}) {
      SCOPED_TRACE(app::Narrow(written));
      EXPECT_EQ(WrongPixels(app::ReadImageFile(PathOf(L"filtered\\" + written)), want), 0);
    }
    EXPECT_EQ(FileBytes(PathOf(o.name)), o.bytes) << "the original is untouched";
  }
  EXPECT_FALSE(std::filesystem::exists(PathOf(L"filtered\\broken.png")));
}

// The module pauses in every run: reading, which takes no time for these
// files, runs ahead as far as memory allows and no further.
TEST_F(BatchTest, ReadingRunsAheadOfTheFilterWithAtMostThreeFilesInFlight) {
  RunShippedFilter();
  const auto remembered = app::RememberedLastFilter();
  ASSERT_TRUE(remembered);
  std::vector<std::wstring> files;
  // Six files are twice the expected limit, so the reading has room to exceed it if nothing holds
  // it back.
  for (int i = 0; i < 6; ++i) files.push_back(MakeImage(L"f" + std::to_wstring(i) + L".png", 30, 30));
  ASSERT_TRUE(CreateDirectoryW(PathOf(L"out").c_str(), nullptr));
  TBatchRun run(*remembered, PathOf(L"out"), app::kDefaultJpegQuality, nullptr);
  ASSERT_TRUE(run.FilterFound());
  batch::Stop stop = batch::Stop::None;
  // The counters are globals and must start from zero before the sink is set.
  gInFlight = gMostInFlight = 0;
  runtrace::SetSink(&CountInFlight);
  const std::vector<batch::FileResult> results = run.Run(files, {}, stop);
  // Removed before the checks below, which read pictures themselves and should not be counted.
  runtrace::SetSink(nullptr);
  EXPECT_EQ(batch::ExitCode(results), 0);
  // Exactly three: fewer would mean that reading did not run ahead, more that it was not held
  // back.
  EXPECT_EQ(gMostInFlight, 3);
  // Every file whose reading began has also ended its writing.
  EXPECT_EQ(gInFlight, 0);
  for (const batch::FileResult& r : results) {
    SCOPED_TRACE(app::Narrow(r.input));
    EXPECT_EQ(WrongPixels(app::ReadImageFile(r.output), Interlaced(app::ReadImageFile(r.input), 40, 3)), 0);
  }
}

TEST_F(BatchTest, EscapeStopsTheBatchAfterTheFileInHand) {
  RunShippedFilter();
  for (const wchar_t* name : {L"1.png", L"2.png", L"3.png"}) MakeImage(name, 30, 30);
  const HWND main = FMain->Handle();
  // Esc waits in the queue behind the folder dialog's OK, so the batch meets
  // it while it works on the first file.
  const BatchSeen seen = Batch({L"1.png", L"2.png", L"3.png"}, [main](HWND box) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(box, IDOK)));
    PostMessageW(main, WM_KEYDOWN, VK_ESCAPE, 1);
  });
  // 75 covers both lines with their line ends, 47 and 28 characters.
  EXPECT_EQ(seen.summary.text.substr(0, 75),
            L"1 file done, 0 skipped, 0 failed, 2 not done.\r\nStopped after file 1 of 3.\r\n");
  EXPECT_TRUE(std::filesystem::exists(PathOf(L"filtered\\1.png")));
  EXPECT_FALSE(std::filesystem::exists(PathOf(L"filtered\\2.png")));
  EXPECT_FALSE(std::filesystem::exists(PathOf(L"filtered\\3.png")));
}

namespace {
struct CommandLineCase {
  const char* what;
  bool remembered;
  std::wstring outputFolder;  // below the test's folder
  std::vector<std::wstring> files;
  DWORD exitCode;
  std::vector<std::wstring> logLines;  // the log's last lines; {} for no log
};

enum class Output {
  None,     // started by a program that reads nothing back
  Pipe,     // standard output and error into a pipe, as a script reads them
  Console,  // from a console, as a user types it
};
struct ProgramRun {
  DWORD code = DWORD(-1);
  std::wstring output;  // what it wrote, lines ended by "\r\n"
};

// The rows of the console's screen buffer down to the cursor, trailing blanks cut.
std::wstring ConsoleText(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console, &info)) return L"(no screen buffer)";
  std::wstring text;
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    std::wstring row(std::size_t(info.dwSize.X), L' ');
    DWORD got = 0;
    ReadConsoleOutputCharacterW(console, row.data(), DWORD(row.size()), COORD{0, y}, &got);
    row.resize(got);
    while (!row.empty() && row.back() == L' ') row.pop_back();
    if (y < info.dwCursorPosition.Y || !row.empty()) text += row + L"\r\n";
  }
  return text;
}

// Runs the program as a script or a user would, from `folder` when given.
ProgramRun RunProgram(const std::wstring& arguments, Output output = Output::None, const std::wstring& folder = {}) {
  const std::wstring program = app::Widen(ProgramFolder() + "Pictavo.exe", CP_ACP);
  std::wstring line = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION process{};
  ProgramRun run;
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (output == Output::Pipe) {
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = writeEnd;
  }
  // A console of the test's own, hidden, in place of the one it runs with.
  const HANDLE savedHandles[3] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                                  GetStdHandle(STD_ERROR_HANDLE)};
  if (output == Output::Console) {
    FreeConsole();
    if (!AllocConsole()) return run;
    ShowWindow(GetConsoleWindow(), SW_HIDE);
    // Rows wide enough that no line of the program's wraps.
    SetConsoleScreenBufferSize(GetStdHandle(STD_OUTPUT_HANDLE), COORD{512, 100});
  }
  const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, output == Output::Pipe, 0,
                                      nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &process);
  if (writeEnd) CloseHandle(writeEnd);
  std::string piped;
  if (started) {
    if (readEnd) {
      char buffer[4096];
      for (DWORD got = 0; ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0;)
        piped.append(buffer, got);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  if (readEnd) CloseHandle(readEnd);
  run.output = app::Widen(piped);
  if (output == Output::Console) {
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    run.output = ConsoleText(screen);
    CloseHandle(screen);
    FreeConsole();
    SetStdHandle(STD_INPUT_HANDLE, savedHandles[0]);
    SetStdHandle(STD_OUTPUT_HANDLE, savedHandles[1]);
    SetStdHandle(STD_ERROR_HANDLE, savedHandles[2]);
  }
  return run;
}

// A missing log gives no lines, which the case with the unusable output folder relies on.
std::vector<std::wstring> LogLines(const std::wstring& path) {
  std::vector<std::wstring> lines;
  std::ifstream in(path.c_str(), std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    // Binary mode keeps the carriage return of each line end, so it is dropped here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(app::Widen(line));
  }
  return lines;
}
}  // namespace

TEST_F(BatchTest, TheCommandLineLogsEachFileAndExitsWithWhatItCouldDo) {
  MakeImage(L"one.png", 20, 12);
  MakeImage(L"two.bmp", 9, 17);
  WriteBytes(PathOf(L"bad.png"), "not a picture");
  WriteBytes(PathOf(L"plain-file"), "in the way of a folder");
  ASSERT_TRUE(
      CopyFileW(app::Widen(ProgramFolder() + "three-pages.tif", CP_ACP).c_str(), PathOf(L"pages.tif").c_str(), FALSE));
  const std::wstring out = PathOf(L"out");
  const CommandLineCase cases[] = {
      {"every file done",
       true,
       L"out",
       {L"one.png", L"two.bmp"},
       0,
       {L"done: " + PathOf(L"one.png") + L" -> " + out + L"\\one.png",
        L"done: " + PathOf(L"two.bmp") + L" -> " + out + L"\\two.bmp", L"2 files done, 0 skipped, 0 failed."}},
      {"one does not open, one is done again beside the first result",
       true,
       L"out",
       {L"bad.png", L"one.png"},
       1,
       {L"failed: " + PathOf(L"bad.png") + L": does not open: ",
        L"done: " + PathOf(L"one.png") + L" -> " + out + L"\\one (1).png", L"1 file done, 0 skipped, 1 failed."}},
      {"no files", true, L"none", {}, 2, {L"nothing done: no files were named."}},
      {"no remembered filter",
       false,
       L"unset",
       {L"one.png"},
       2,
       {L"nothing done: no filter has been run with settings to remember."}},
      {"an output folder that cannot be made", true, L"plain-file\\out", {L"one.png"}, 2, {}},
      {"a file of three pages is done with a warning",
       true,
       L"out",
       {L"pages.tif"},
       0,
       {L"warning: " + PathOf(L"pages.tif") + L" -> " + out + L"\\pages.tif: only the first of 3 pages is filtered.",
        L"1 file done, 0 skipped, 0 failed."}},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetLastFilter();
    if (c.remembered) app::RememberLastFilter({FModule, L"Rivelstrand Free...", "ENTRYPOINT", kStrength40Bands3});
    std::wstring arguments = L"/batch \"" + PathOf(c.outputFolder) + L"\"";
    for (const std::wstring& f : c.files) arguments += L" \"" + PathOf(f) + L"\"";
    EXPECT_EQ(RunProgram(arguments).code, c.exitCode);
    std::vector<std::wstring> lines = LogLines(PathOf(c.outputFolder + L"\\batch.log"));
    if (c.logLines.empty()) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    // The log keeps earlier batches: this one's lines are the last.
    ASSERT_GE(lines.size(), c.logLines.size());
    lines.erase(lines.begin(), lines.end() - std::ptrdiff_t(c.logLines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::wstring& want = c.logLines[i];
      EXPECT_EQ(lines[i].substr(0, want.back() == L' ' ? want.size() : std::wstring::npos), want);
    }
  }
  EXPECT_EQ(WrongPixels(app::ReadImageFile(out + L"\\one (1).png"),
                        Interlaced(app::ReadImageFile(PathOf(L"one.png")), 40, 3)),
            0);
}

// Photos made by photo-files-test (QV_PHOTO_DIR): filtered upright, each
// with what its file carried; the script reads the results with exiftool.
TEST_F(BatchTest, PhotoFilesComeOutUprightWithWhatTheyCarried) {
  const char* photos = std::getenv("QV_PHOTO_DIR");
  if (!photos) GTEST_SKIP() << "the photos are made by editor/app/tests/photo-files-test";
  const std::wstring folder = app::Widen(photos, CP_ACP);
  app::RememberLastFilter({FModule, L"Rivelstrand Free...", "ENTRYPOINT", kStrength40Bands3});
  std::wstring arguments = L"/batch \"" + folder + L"\\batch\"";
  for (const wchar_t* name : {L"camera.jpg", L"turned-6.png", L"turned-7.tif"})
    arguments += L" \"" + folder + L"\\" + name + L"\"";
  EXPECT_EQ(RunProgram(arguments).code, 0u);
  const TBitmap32 upright = app::ReadImageFile(folder + L"\\upright.png");
  for (const wchar_t* name : {L"turned-6.png", L"turned-7.tif"})
    EXPECT_EQ(WrongPixels(app::ReadImageFile(folder + L"\\batch\\" + name), Interlaced(upright, 40, 3)), 0)
        << app::Narrow(name);
}

TEST_F(BatchTest, ACrashingPlugInIsTrappedAndStopsTheBatch) {
  const std::wstring module = CopiedTestModule(L"qvtest-crash-access.8bf");
  ASSERT_FALSE(module.empty());
  app::RememberLastFilter({module, L"Crash Access", "CrashAccess", kStrength40Bands3});
  MakeImage(L"x.png", 10, 10);
  MakeImage(L"y.png", 10, 10);
  EXPECT_EQ(
      RunProgram(L"/batch \"" + PathOf(L"out") + L"\" \"" + PathOf(L"x.png") + L"\" \"" + PathOf(L"y.png") + L"\"")
          .code,
      1u);
  const std::vector<std::wstring> lines = LogLines(PathOf(L"out\\batch.log"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].find(L"failed: " + PathOf(L"x.png") + L": the plug-in failed: "), 0u) << app::Narrow(lines[1]);
  EXPECT_EQ(lines[2], L"not done: " + PathOf(L"y.png") + L": the batch stopped");
  EXPECT_EQ(
      lines[3],
      L"0 files done, 0 skipped, 1 failed, 1 not done. The plug-in crashed on file 1 of 2, so the batch stopped.");
}

namespace {
std::atomic<int> gReads{0};
void CountReads(const char* phase) {
  if (std::strcmp(phase, "read begins") == 0) ++gReads;
}
}  // namespace

TEST_F(BatchTest, AReadOnlyOutputFolderIsRefusedBeforeAnyFileIsReadFromTheMenuAndTheCommandLine) {
  RunShippedFilter();
  for (const wchar_t* name : {L"1.png", L"2.png"}) MakeImage(name, 30, 30);
  const std::wstring locked = PathOf(L"locked");
  const ReadOnlyFolder readOnly(locked);
  if (!readOnly.Made()) GTEST_SKIP() << readOnly.Why();
  const std::wstring refusal = L"The folder \"" + locked + L"\" cannot be written: ";
  gReads = 0;
  runtrace::SetSink(&CountReads);

  // The menu: the notice in place of the batch, and no summary after it.
  ModalScript script({ModalScript::ChooseFiles(FFolder, {L"1.png", L"2.png"}),
                      [&](HWND box) {
                        SetDlgItemTextW(box, IDC_BATCHFOLDEREDIT, locked.c_str());
                        ModalScript::Press(IDOK)(box);
                      },
                      ModalScript::Press(IDOK)});
  FMain->Execute(cmd::ApplyLastFilterToFiles);
  ASSERT_EQ(script.Seen().size(), 3u);
  EXPECT_EQ(script.Seen()[2].text.rfind(refusal, 0), 0u) << app::Narrow(script.Seen()[2].text);
  EXPECT_EQ(script.Seen()[2].caption, L"Sorry");

  // The command line, in this process and as a program.
  const batch::Arguments arguments{locked, {PathOf(L"1.png"), PathOf(L"2.png")}};
  EXPECT_EQ(app::RunBatchCommandLine(arguments), batch::kNothingDone);
  runtrace::SetSink(nullptr);
  EXPECT_EQ(gReads, 0);
  const std::wstring line = L"/batch \"" + locked + L"\" \"" + PathOf(L"1.png") + L"\" \"" + PathOf(L"2.png") + L"\"";
  for (const Output output : {Output::Console, Output::Pipe}) {
    SCOPED_TRACE(output == Output::Console ? "console" : "pipe");
    const ProgramRun run = RunProgram(line, output);
    EXPECT_EQ(run.code, DWORD(batch::kNothingDone));
    EXPECT_EQ(run.output.rfind(refusal, 0), 0u) << app::Narrow(run.output);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), L'\n'), 1) << "one line: " << app::Narrow(run.output);
  }
  EXPECT_FALSE(std::filesystem::exists(locked + L"\\batch.log"));
  EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(locked)));
}

TEST_F(BatchTest, WildcardsOnTheCommandLineExpandToTheFilesTheyMatch) {
  app::RememberLastFilter({FModule, L"Rivelstrand Free...", "ENTRYPOINT", kStrength40Bands3});
  for (const wchar_t* name : {L"b.jpg", L"a.JPG", L"c.png", L"d.jpeg"}) MakeImage(name, 16, 12);
  CreateDirectoryW(PathOf(L"sub.jpg").c_str(), nullptr);  // a folder, not a file
  // As typed in the images' folder: the names relative to it.
  const ProgramRun run = RunProgram(L"/batch out *.jpg none*.tif \"c.png\"", Output::Pipe, FFolder);
  EXPECT_EQ(run.code, 1u) << app::Narrow(run.output);
  const std::wstring out = PathOf(L"out");
  const std::vector<std::wstring> want = {
      L"batch: \"Rivelstrand Free...\" on 3 files into " + out,
      L"failed: " + PathOf(L"none*.tif") + L": does not open: no file matches this name.",
      L"done: " + PathOf(L"a.JPG") + L" -> " + out + L"\\a.JPG",
      L"done: " + PathOf(L"b.jpg") + L" -> " + out + L"\\b.jpg",
      L"done: " + PathOf(L"c.png") + L" -> " + out + L"\\c.png",
      L"3 files done, 0 skipped, 1 failed.",
  };
  EXPECT_EQ(LogLines(out + L"\\batch.log"), want);
  std::wstring printed;
  for (const std::wstring& line : want) printed += line + L"\r\n";
  EXPECT_EQ(run.output, printed) << "the console gets the log's lines";
  EXPECT_FALSE(std::filesystem::exists(out + L"\\d.jpeg"));
}

TEST_F(BatchTest, TheCommandLineWithoutArgumentsPrintsItsUsage) {
  for (const Output output : {Output::Pipe, Output::Console}) {
    SCOPED_TRACE(output == Output::Console ? "console" : "pipe");
    const ProgramRun run = RunProgram(L"/batch", output);
    EXPECT_EQ(run.code, DWORD(batch::kNothingDone));
    EXPECT_EQ(run.output, batch::UsageText());
  }
}

// An output folder on a disk that fills up: the file is logged as failed
// with the reason, and nothing half-written stays behind.
TEST_F(BatchTest, AFullDiskFailsTheFileAndLeavesNothingHalfWritten) {
  const std::wstring disk = FullDiskFolder();
  if (disk.empty()) GTEST_SKIP() << "runs on the file system that full-disk-test mounts";
  EmptyFolder(disk);
  app::RememberLastFilter({FModule, L"Rivelstrand Free...", "ENTRYPOINT", kStrength40Bands3});
  const std::wstring input = PathOf(L"noise.tif");
  app::WriteImageFile(input, Noise(400, 300), app::kDefaultJpegQuality);
  const std::wstring out = disk + L"\\out";
  ASSERT_TRUE(CreateDirectoryW(out.c_str(), nullptr));
  // Room for the log, not for the result.
  LeaveFree(disk, 48 * 1024);
  EXPECT_EQ(RunProgram(L"/batch \"" + out + L"\" \"" + input + L"\"").code, 1u);
  const std::vector<std::wstring> lines = LogLines(out + L"\\batch.log");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], L"failed: " + input + L": the folder cannot be written: Cannot write \"" + out +
                          L"\\noise.tif\". The disk is full.");
  EXPECT_EQ(lines[2], L"0 files done, 0 skipped, 1 failed.");
  EXPECT_EQ(FilesIn(disk), (std::set<std::wstring>{L"filler", L"out\\batch.log"}));
  EmptyFolder(disk);
}

TEST_F(BatchTest, ACommandLineBatchIntoA380CharacterFolderWritesItsResultsAndLog) {
  app::RememberLastFilter({FModule, L"Rivelstrand Free...", "ENTRYPOINT", kStrength40Bands3});
  const std::wstring input = MakeImage(L"a.png", 20, 12);
  const std::wstring out = MakeLongFolder(PathOf(L"deep"), 380);
  ASSERT_EQ(out.size(), 380u);
  RemoveDirectoryW((L"\\\\?\\" + out).c_str());  // the batch makes it
  EXPECT_EQ(RunProgram(L"/batch \"" + out + L"\" \"" + input + L"\"").code, 0u);
  const std::vector<std::wstring> lines = LogLines(L"\\\\?\\" + out + L"\\batch.log");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], L"done: " + input + L" -> " + out + L"\\a.png");
  EXPECT_EQ(WrongPixels(app::ReadImageFile(out + L"\\a.png"), Interlaced(app::ReadImageFile(input), 40, 3)), 0);
  RemoveTree(PathOf(L"deep"));
}

// A module whose own thread faults, beyond the host's guard: the batch
// ends at once with a line in its log and an exit code of its own, and no
// crash dialog waits for anyone.
TEST_F(BatchTest, AFaultNothingCatchesEndsTheBatchWithItsOwnExitCodeAndALogLine) {
  const std::wstring module = CopiedTestModule(L"qvtest-crash-thread.8bf");
  ASSERT_FALSE(module.empty());
  app::RememberLastFilter({module, L"Crash Thread", "CrashThread", kStrength40Bands3});
  MakeImage(L"x.png", 10, 10);
  EXPECT_EQ(RunProgram(L"/batch \"" + PathOf(L"out") + L"\" \"" + PathOf(L"x.png") + L"\"").code,
            DWORD(batch::kCrashed));
  const std::vector<std::wstring> lines = LogLines(PathOf(L"out\\batch.log"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].find(L"crashed: the editor met a fault it could not recover from (exception 0xC0000005 at "), 0u)
      << app::Narrow(lines[1]);
  EXPECT_TRUE(lines[1].ends_with(L"); the batch stopped."));
}

namespace {
// The size of the file, 0 when there is none.
std::uint64_t SizeOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Names in `folder` that match a search pattern.
std::vector<std::wstring> Matching(const std::wstring& folder, const std::wstring& pattern) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do names.emplace_back(found.cFileName);
  while (FindNextFileW(find, &found));
  FindClose(find);
  return names;
}
}  // namespace

// An editor killed while it writes a large result leaves its file beside the
// target, named as that editor's; the next save to the same target removes it.
TEST_F(BatchTest, TheLeftoverOfASaveKilledHalfwayGoesWithTheNextSaveToItsTarget) {
  app::RememberLastFilter({FModule, L"Rivelstrand Free...", "ENTRYPOINT", kStrength40Bands3});
  const std::wstring input = PathOf(L"big.tif");
  app::WriteImageFile(input, TestPattern(6000, 4000), app::kDefaultJpegQuality);
  const std::wstring out = PathOf(L"out");
  ASSERT_TRUE(CreateDirectoryW(out.c_str(), nullptr));
  const std::wstring program = app::Widen(ProgramFolder() + "Pictavo.exe", CP_ACP);
  std::wstring line = L"\"" + program + L"\" /batch \"" + out + L"\" \"" + input + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(
      CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  // Killed once a megabyte of its 72 MB result is written.
  bool writing = false;
  while (!writing && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
    for (const std::wstring& name : Matching(out, L"big.tif.~Pictavo-*.tmp"))
      writing = writing || SizeOf(out + L"\\" + name) >= (1u << 20);
  TerminateProcess(process.hProcess, 9);
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  ASSERT_TRUE(writing) << "the batch ended before its result was written";
  const std::vector<std::wstring> left = Matching(out, L"big.tif.~Pictavo-*.tmp");
  ASSERT_EQ(left.size(), 1u) << "the killed save's file";
  EXPECT_EQ(left[0].find(L"big.tif.~Pictavo-" + std::to_wstring(process.dwProcessId) + L"-"), 0u)
      << app::Narrow(left[0]);
  EXPECT_FALSE(std::filesystem::exists(out + L"\\big.tif"));

  app::WriteImageFile(out + L"\\big.tif", TestPattern(30, 20), app::kDefaultJpegQuality);
  EXPECT_TRUE(Matching(out, L"*.tmp").empty());
  EXPECT_EQ(app::ReadImageFile(out + L"\\big.tif").Width(), 30);
}
