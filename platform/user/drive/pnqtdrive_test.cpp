// The test driver on the windows of another process: the dialog of the
// program user_test_dialog, driven by UiDriver from this process and by the
// program pnqtdrive as a third process. Every wait is on the root's window
// changes, with a bound.
#include "platform/kernel/kernel.h"
#include "platform/testing/ProgramRun.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// The ids of the controls in the dialog of user_test_dialog. The pnqtdrive steps spell them as
// text: "101" is kName, and "0x67" is kPorts, since 6 * 16 + 7 = 103.
constexpr int kName = 101;
constexpr int kShared = 102;
constexpr int kPorts = 103;
constexpr int kCheck = 104;
constexpr int kAnswer = 105;
constexpr DWORD kBound = 20000;

// A file that can't be opened gives an empty string, so a missing result or picture fails the
// comparison instead of throwing. Binary mode keeps the line ends as they were written.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// pnqtdrive bounds its own waits; the run's bound is for a program that
// hangs regardless.
platform::testing::ProgramRun pnqtdrive(const std::vector<std::string>& arguments) {
  return platform::testing::runProgram("pnqtdrive", arguments, 120000);
}

// Starts a fresh user_test_dialog for a test and ends it afterwards. SetUp returns once the
// process exists, which may be before its window does, so a test first waits for the dialog.
class DriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    result_ = platform::rootPath() + "/add-port.txt";
    std::string line = "user_test_dialog " + platform::quoteArgument(result_);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // CreateProcessA wants a command line it may write to, hence data() on a local string. If the
    // start fails, the test body is skipped but TearDown still runs, and the null hProcess makes
    // it return at once.
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &dialog_));
  }

  void TearDown() override {
    if (!dialog_.hProcess) return;
    // A zero timeout just asks whether the program has ended. After a failed ASSERT it may still
    // run; IDCANCEL is then posted, not sent, so that a dialog that doesn't answer can't block
    // this thread.
    if (WaitForSingleObject(dialog_.hProcess, 0) != WAIT_OBJECT_0) {
      if (HWND window = FindWindowA("#32770", "Add Port")) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
      WaitForSingleObject(dialog_.hProcess, kBound);
    }
    CloseHandle(dialog_.hProcess);
    CloseHandle(dialog_.hThread);
  }

  // The exit code of the dialog's program once it ended.
  DWORD dialogExit() {
    // 999 stands for "no exit code", so that neither a wait that ran out nor a failed query can
    // pass for the IDOK the tests expect.
    if (WaitForSingleObject(dialog_.hProcess, kBound) != WAIT_OBJECT_0) return 999;
    DWORD code = 999;
    GetExitCodeProcess(dialog_.hProcess, &code);
    return code;
  }

  std::string result_;
  PROCESS_INFORMATION dialog_{};
};

TEST_F(DriveTest, TheDriverOfThisProcessFillsInAndAnswersTheDialogOfAnother) {
  UiDriver ui(kBound);
  // The dialog comes after the other program starts: the wait wakes at the
  // root's window changes.
  HWND dialog = ui.waitFor(Query::ofClass("#32770").withText("Add Port"));
  ASSERT_NE(dialog, nullptr);
  DWORD process = 0;
  GetWindowThreadProcessId(dialog, &process);
  // Another process could show a dialog of the same class and title, so the owner is compared with
  // the process SetUp started.
  EXPECT_EQ(process, dialog_.dwProcessId);

  HWND name = ui.child(dialog, kName);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(ui.className(name), "Edit");
  EXPECT_EQ(ui.focus(dialog), name);  // the first tab stop
  EXPECT_TRUE(ui.type(name, "Port_7 (A)"));
  EXPECT_EQ(ui.text(name), "Port_7 (A)");

  HWND shared = ui.find(Query::ofText("&Shared").in(dialog));
  ASSERT_EQ(shared, ui.child(dialog, kShared));
  EXPECT_EQ(ui.checkState(shared), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_TRUE(ui.click(shared));
  EXPECT_EQ(ui.checkState(shared), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(ui.focus(dialog), shared);

  HWND ports = ui.child(dialog, kPorts);
  EXPECT_EQ(ui.items(ports), (std::vector<std::string>{"USB001", "LPT1", "COM1"}));
  // -1 means no selection; indexes count from 0, so LPT1 is 1. The refused LPT9 must leave that
  // alone, as port=LPT1 in the result file confirms.
  EXPECT_EQ(ui.selection(ports), -1);
  EXPECT_TRUE(ui.selectText(ports, "LPT1"));
  EXPECT_EQ(ui.selection(ports), 1);
  EXPECT_FALSE(ui.selectText(ports, "LPT9"));

  // The button's handler shows a message box of that process.
  EXPECT_TRUE(ui.click(ui.child(dialog, kCheck)));
  // The click has to return while the button's handler is still held up in the message box;
  // otherwise nobody would be left here to answer it.
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ui.text(box), "Add Port");
  EXPECT_EQ(ui.messageBoxText(box), "Replace the port?");
  EXPECT_FALSE(ui.isEnabled(dialog));  // the box's owner, while it shows
  EXPECT_TRUE(ui.answerMessageBox(box, IDYES));
  HWND answer = ui.child(dialog, kAnswer);
  // The other process writes the answer after its box has ended, so the text may lag behind
  // answerMessageBox and is waited for instead of read once.
  EXPECT_TRUE(ui.waitUntil([&] { return ui.text(answer) == "answer: yes"; }));
  EXPECT_TRUE(ui.isEnabled(dialog));

  const std::string picture = platform::rootPath() + "/add-port.png";
  ASSERT_TRUE(ui.savePng(dialog, picture));
  EXPECT_EQ(readFile(picture).substr(0, 4), "\x89PNG");

  EXPECT_TRUE(ui.click(ui.child(dialog, IDOK)));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  // The program's end is awaited before its file is read, so the file is complete by then.
  // answer=6 is IDYES.
  EXPECT_EQ(dialogExit(), static_cast<DWORD>(IDOK));
  EXPECT_EQ(readFile(result_), "name=Port_7 (A)\nshared=1\nport=LPT1\nanswer=6\n");
}

TEST_F(DriveTest, PnqtdriveDrivesTheDialogFromAThirdProcess) {
  const std::vector<std::string> dialog{"--class", "#32770", "--text", "Add Port"};
  auto on = [&](std::vector<std::string> control) {
    std::vector<std::string> all = dialog;
    all.insert(all.end(), control.begin(), control.end());
    return all;
  };
  // Builds a command line in the order command, window, rest: "type" on control 101 with Port_9
  // becomes type --class #32770 --text "Add Port" --id 101 Port_9.
  auto with = [](std::string command, std::vector<std::string> where, std::vector<std::string> rest = {}) {
    std::vector<std::string> all{std::move(command)};
    all.insert(all.end(), where.begin(), where.end());
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  const std::string picture = platform::rootPath() + "/dialog.png";
  struct Step {
    std::vector<std::string> arguments;
    int exit;
    std::string out;  // "*" for any
  };
  // The steps share one dialog and build on each other, so their order matters. #0 and #2 select
  // by index; #2 is COM1 again, and the refused COM9 must not change that. Exit code 1 is a wait
  // that ran out, 3 an item that isn't in the list.
  const Step steps[] = {
      {with("wait", dialog), 0, "*"},
      {with("type", on({"--id", "101"}), {"Port_9"}), 0, ""},
      {with("text", on({"--id", "101"})), 0, "Port_9\n"},
      {with("click", on({"--control-text", "&Shared"})), 0, ""},
      {with("state", on({"--id", "102"})), 0, "*checked=1\n*"},
      {with("items", on({"--id", "0x67"})), 0, "USB001\nLPT1\nCOM1\n"},
      {with("select", on({"--id", "103"}), {"COM1"}), 0, ""},
      {with("state", on({"--id", "103"})), 0, "*selection=2\n*"},
      {with("select", on({"--id", "103"}), {"#0"}), 0, ""},
      {with("select", on({"--id", "103"}), {"#2"}), 0, ""},
      {with("select", on({"--id", "103"}), {"COM9"}), 3, ""},
      {with("click", on({"--control-text", "&Check..."})), 0, ""},
      {{"answer", "no"}, 0, "Replace the port?\n"},
      {with("wait", on({"--control-text", "answer: no"})), 0, "*"},
      {with("save", dialog, {picture}), 0, ""},
      {with("wait", on({"--id", "999"}), {"--timeout", "100"}), 1, ""},
      {{"wait", "--class", "#32770", "--text", "Nothing", "--timeout", "100"}, 1, ""},
      {with("list", dialog), 0, "*\"Edit\" \"Port_9\" id=101 visible\n*"},
      // Enter presses the default button: the dialog closes.
      {with("key", on({"--id", "101"}), {"Enter"}), 0, ""},
      {with("gone", dialog), 0, ""},
  };
  for (const auto& step : steps) {
    std::string line;
    for (const auto& each : step.arguments) line += " " + each;
    const platform::testing::ProgramRun run = pnqtdrive(step.arguments);
    EXPECT_EQ(run.exitCode, step.exit) << line;
    if (step.out == "*") continue;
    if (step.out.front() == '*') {
      // Drops the star at both ends and searches for the rest: "*selection=2\n*" looks for
      // "selection=2\n", where the line end keeps a value such as 21 from matching.
      EXPECT_NE(run.out.find(step.out.substr(1, step.out.size() - 2)), std::string::npos) << line << "\n" << run.out;
    } else {
      EXPECT_EQ(run.out, step.out) << line;
    }
  }
  EXPECT_EQ(readFile(picture).substr(0, 4), "\x89PNG");
  EXPECT_EQ(dialogExit(), static_cast<DWORD>(IDOK));
  // answer=7 is IDNO, from the answer step; the other values are what the earlier steps left in
  // the dialog when Enter closed it.
  EXPECT_EQ(readFile(result_), "name=Port_9\nshared=1\nport=COM1\nanswer=7\n");
}

// "frame=L,T,R,B\nclient=L,T,R,B\n" as pnqtdrive's where prints it.
bool parseWhere(const std::string& out, RECT& frame, RECT& client) {
  LONG f[4] = {};
  LONG c[4] = {};
  // Fails unless all eight numbers are read, and leaves frame and client untouched in that case.
  if (std::sscanf(out.c_str(), "frame=%d,%d,%d,%d\nclient=%d,%d,%d,%d", &f[0], &f[1], &f[2], &f[3], &c[0], &c[1], &c[2],
                  &c[3]) != 8)
    return false;
  frame = RECT{f[0], f[1], f[2], f[3]};
  client = RECT{c[0], c[1], c[2], c[3]};
  return true;
}

TEST_F(DriveTest, PnqtdriveTellsWhereTheDialogIsAndDragsItByItsCaptionInAnotherProcess) {
  const std::vector<std::string> dialog{"--class", "#32770", "--text", "Add Port"};
  auto with = [&](std::string command, std::vector<std::string> rest = {}) {
    std::vector<std::string> all{std::move(command)};
    all.insert(all.end(), dialog.begin(), dialog.end());
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  ASSERT_EQ(pnqtdrive(with("wait")).exitCode, 0);
  RECT frame{};
  RECT client{};
  const platform::testing::ProgramRun first = pnqtdrive(with("where"));
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_TRUE(parseWhere(first.out, frame, client)) << first.out;
  EXPECT_LT(frame.top, client.top);  // a caption above the client area

  // The caption's middle, in client coordinates (above the client area).
  const long x = (client.right - client.left) / 2;
  // Negative, as the caption lies above the client area's origin: with frame.top at 100 and
  // client.top at 130, y is -15.
  const long y = (frame.top - client.top) / 2;
  const std::string from = std::to_string(x) + "," + std::to_string(y);
  // The frame has to move by the same offset as the pointer: one at 100,100 ends at 140,130.
  const std::string to = std::to_string(x + 40) + "," + std::to_string(y + 30);
  EXPECT_EQ(pnqtdrive(with("drag", {from, to})).exitCode, 0);
  RECT moved{};
  RECT movedClient{};
  const platform::testing::ProgramRun second = pnqtdrive(with("where"));
  ASSERT_TRUE(parseWhere(second.out, moved, movedClient)) << second.out;
  EXPECT_EQ(moved.left, frame.left + 40);
  EXPECT_EQ(moved.top, frame.top + 30);

  // The other mouse commands act and come back.
  for (const auto& arguments : {with("move", {"5,5"}), with("hover", {"6,6"}), with("wheel", {"-1"})})
    EXPECT_EQ(pnqtdrive(arguments).exitCode, 0) << arguments.front();
  EXPECT_EQ(pnqtdrive(with("key", {"Escape"})).exitCode, 0);
  EXPECT_EQ(pnqtdrive(with("gone")).exitCode, 0);
}

// No dialog is needed here, so there is no fixture; class X just fills the place of a window. Bad
// usage must give 2, distinct from the 1 that the answer case gets when its 50 ms run out.
TEST(PnqtdriveUsage, BadUsageExitsWithTwoAndSaysWhy) {
  struct Case {
    std::vector<std::string> arguments;
    int exit;
  };
  const Case cases[] = {
      {{}, 2},
      {{"frobnicate", "--class", "X"}, 2},
      {{"click"}, 2},                 // no window
      {{"click", "--id", "5"}, 2},    // a control with no window
      {{"type", "--class", "X"}, 2},  // no text
      {{"key", "--class", "X", "NoSuchKey"}, 2},
      {{"answer", "maybe"}, 2},
      {{"move", "--class", "X", "nowhere"}, 2},
      {{"drag", "--class", "X", "1,2"}, 2},  // one point
      {{"wheel", "--class", "X", "lots"}, 2},
      {{"wait", "--class"}, 2},  // no value
      {{"wait", "--class", "X", "--timeout", "soon"}, 2},
      {{"wait", "--hwnd", "nothing"}, 2},
      {{"wait", "--bogus", "1"}, 2},
      {{"help"}, 0},
      {{"answer", "ok", "--timeout", "50"}, 1},  // no message box comes
      {{"list"}, 0},
  };
  for (const auto& each : cases) {
    std::string line;
    for (const auto& argument : each.arguments) line += " " + argument;
    const platform::testing::ProgramRun run = pnqtdrive(each.arguments);
    EXPECT_EQ(run.exitCode, each.exit) << line;
  }
  EXPECT_NE(pnqtdrive({"help"}).out.find("Exit codes:"), std::string::npos);
}

TEST(PnqtdriveUsage, HelpGoesToTheOutputAndAUsageErrorToTheErrorStreamWithTheUsage) {
  using platform::testing::CommandCase;
  // The exit codes above can't tell which stream got the text. Help that was asked for goes to the
  // output; the same usage line after an error goes to the error stream.
  const CommandCase cases[] = {
      {"pnqtdrive", {"--help"}, 0, CommandCase::kOut, "Usage: pnqtdrive COMMAND"},
      {"pnqtdrive",
       {"wait", "--bogus", "1"},
       2,
       CommandCase::kErr,
       "pnqtdrive: unknown option --bogus\nUsage: pnqtdrive COMMAND"},
      {"pnqtdrive", {}, 2, CommandCase::kErr, "Usage: pnqtdrive COMMAND"},
  };
  for (const CommandCase& item : cases) platform::testing::expectCommand(item);
}

}  // namespace
