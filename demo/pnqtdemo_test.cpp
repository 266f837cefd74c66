// The demo driver as a person and its script meet it: what it says, that
// no process it started outlives it when its script is killed, and
// scripts/demo --stay as a person uses it in a terminal: every way of
// ending it leaves no process and no root.
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/ProgramRun.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/VirtualScreen.h"
#include "sim/Script.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using platform::testing::CommandCase;

TEST(DemoProgram, AnswersHelpAndRefusesWhatItDoesNotKnowWithItsUsage) {
  const CommandCase cases[] = {
      {"pnqtdemo", {"--help"}, 0, CommandCase::kOut, "usage: pnqtdemo"},
      {"pnqtdemo",
       {"--no-such-option"},
       2,
       CommandCase::kErr,
       "unknown option \"--no-such-option\"\nusage: pnqtdemo"},
      {"pnqtdemo", {"--control"}, 2, CommandCase::kErr, "no value for \"--control\""},
      {"pnqtdemo", {"--install", "--scan"}, 2, CommandCase::kErr, "one step only, not \"--scan\""},
      {"pnqtdemo",
       {"--show", "everything"},
       2,
       CommandCase::kErr,
       "\"--show\" takes one of prefs|alerts|jobstatus|utility|wizard|postinstall|uninstall"},
      {"pnqtdemo", {"--show", "prefs", "--device", "quit"}, 2, CommandCase::kErr, "one step only, not \"--device\""},
  };
  for (const CommandCase& item : cases) platform::testing::expectCommand(item);
}

// The process group of a process (0 when it is gone).
pid_t groupOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // After the command's closing parenthesis: state, parent, group.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  char state = 0;
  pid_t parent = 0, group = 0;
  rest >> state >> parent >> group;
  return group;
}

std::set<pid_t> membersOfGroup(pid_t group) {
  std::set<pid_t> members;
  DIR* proc = opendir("/proc");
  if (!proc) return members;
  while (const dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid > 0 && groupOf(pid) == group) members.insert(pid);
  }
  closedir(proc);
  return members;
}

std::set<pid_t> childrenOf(pid_t pid) {
  std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::set<pid_t> children;
  for (pid_t child; list >> child;) children.insert(child);
  return children;
}

// Whether the process ends within the bound, watched through a pidfd.
bool endsWithin(pid_t pid, int milliseconds) {
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return errno == ESRCH;
  pollfd ended{fd, POLLIN, 0};
  const bool done = poll(&ended, 1, milliseconds) == 1;
  close(fd);
  return done;
}

// scripts/demo's shape: a shell that starts the simulator and the driver
// and waits. Killed mid-print, as a person's kill or a closed terminal
// would, it leaves none of them, nor a process the driver started (the
// spooler and the server's service among them).
TEST(DemoProgram, AKilledDemoLeavesNoProcessBehind) {
  const std::string bin = platform::testing::programFolder();
  platform::ScopedHandle ready(CreateEventA(nullptr, TRUE, FALSE, "kill-ready"));
  ASSERT_TRUE(ready);
  const std::string script = "\"" + bin +
                             "/pnqtsim\" --control kill --ready kill-ready -c 'config serial KILL00001' & \"" + bin +
                             "/pnqtdemo\" --control kill --ready kill-ready & wait";
  const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t shell = -1;
  ASSERT_EQ(posix_spawn(&shell, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  ASSERT_EQ(WaitForSingleObject(ready.get(), 30000), WAIT_OBJECT_0);
  sim::ControlClient simulator;
  ASSERT_TRUE(simulator.connect("kill"));
  // The print step has begun: the spooler and the service run.
  EXPECT_EQ(simulator.command("wait print-size 1 90000", 100000), "ok");
  const DWORD spooler = platform::spooler::spoolerProcessId();
  EXPECT_NE(spooler, 0u);

  const std::set<pid_t> started = childrenOf(shell);
  ASSERT_EQ(started.size(), 2u);
  std::set<pid_t> watched = started;
  for (pid_t child : started) {
    if (groupOf(child) != child) continue;  // the simulator stays in the shell's group
    const std::set<pid_t> group = membersOfGroup(child);
    watched.insert(group.begin(), group.end());
  }
  EXPECT_GT(watched.size(), 3u) << "the driver's group holds the processes it started";
  EXPECT_EQ(watched.count(static_cast<pid_t>(spooler)), 1u) << "the spooler is in the driver's group";

  ASSERT_EQ(kill(shell, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(shell, &status, 0), shell);
  for (pid_t pid : watched) EXPECT_TRUE(endsWithin(pid, 30000)) << "process " << pid << " outlived the demo";
}

// ---------------------------------------------------------- scripts/demo

using Clock = std::chrono::steady_clock;
// The install step under the sanitizers on a busy machine takes a while.
constexpr int kInstallMs = 150000;
constexpr int kEndMs = 60000;
// A script that notices its end at once is gone well within this.
constexpr int kNoticeMs = 15000;

int remainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The living processes of a session (zombies have ended).
std::set<pid_t> processesOfSession(pid_t session) {
  std::set<pid_t> members;
  DIR* proc = opendir("/proc");
  if (!proc) return members;
  while (const dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    char state = 0;
    pid_t parent = 0, group = 0, sid = 0;
    rest >> state >> parent >> group >> sid;
    if (sid == session && state != 'Z' && state != 'X') members.insert(pid);
  }
  closedir(proc);
  return members;
}

// Whether every process of the session ends within the bound.
bool sessionEndsWithin(pid_t session, int milliseconds) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const std::set<pid_t> left = processesOfSession(session);
    if (left.empty()) return true;
    for (pid_t pid : left)
      if (!endsWithin(pid, remainingMs(deadline))) {
        ADD_FAILURE() << "process " << pid << " of the demo's session outlived it";
        return false;
      }
  }
}

// scripts/demo run in a terminal of its own (a pseudo-terminal whose
// session it leads), as a person starts it from a shell, on the programs of
// the test's build; its root is its own (under /tmp), its build folder (of
// the pictures) is in the test's root.
class DemoTerminal {
 public:
  explicit DemoTerminal(const std::vector<std::string>& arguments) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const std::string terminal = ptsname(master_);
    // Everything the child needs is made before the fork: it makes only
    // async-signal-safe calls.
    std::vector<std::string> words = {"/bin/bash", "scripts/demo"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables;
    for (char** each = environ; *each; ++each)
      if (std::strncmp(*each, "PNQT_DEMO_", 10) != 0) variables.emplace_back(*each);
    variables.push_back("PNQT_DEMO_BIN=" + platform::testing::programFolder());
    variables.push_back("PNQT_DEMO_DIR=" + buildFolder());
    std::vector<char*> argv, envp;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    const char* const source = PNQT_SOURCE_DIR;
    pid_ = fork();
    if (pid_ != 0) return;
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signalNumber : {SIGINT, SIGHUP, SIGTERM, SIGPIPE}) sigaction(signalNumber, &defaults, nullptr);
    setsid();
    const int tty = open(terminal.c_str(), O_RDWR);
    if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0) _exit(126);
    dup2(tty, 0);
    dup2(tty, 1);
    dup2(tty, 2);
    if (tty > 2) close(tty);
    if (chdir(source) != 0) _exit(126);
    execve("/bin/bash", argv.data(), envp.data());
    _exit(127);
  }

  ~DemoTerminal() {
    if (pid_ > 0 && !reaped_) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return master_ >= 0 && pid_ > 0; }
  pid_t session() const { return pid_; }
  const std::string& output() const { return output_; }
  static std::string buildFolder() { return platform::rootPath() + "/build-demo"; }

  // Reads what the script writes until `text` has appeared (true), the
  // terminal has no writer left or the bound has passed.
  bool waitFor(const std::string& text, int milliseconds) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (output_.find(text) == std::string::npos) {
      if (!readSome(remainingMs(deadline))) return false;
    }
    return true;
  }

  void type(const std::string& keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }

  // The terminal goes away, as when its window is closed: the session's
  // leader gets SIGHUP.
  void hangUp() {
    close(master_);
    master_ = -1;
  }

  // The script's exit code (128 + the signal that ended it), -1 when it
  // is still running at the bound. What it wrote up to its end is read.
  int end(int milliseconds) {
    if (!endsWithin(pid_, milliseconds)) return -1;
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    reaped_ = true;
    while (master_ >= 0 && readSome(0)) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // The root the script made ("== demo in ROOT").
  std::string root() const {
    const std::string mark = "== demo in ";
    const std::size_t at = output_.find(mark);
    if (at == std::string::npos) return "";
    const std::size_t from = at + mark.size();
    return output_.substr(from, output_.find_first_of("\r\n", from) - from);
  }

 private:
  bool readSome(int milliseconds) {
    pollfd readable{master_, POLLIN, 0};
    if (poll(&readable, 1, milliseconds) != 1) return false;
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return false;  // EIO: no writer left
    output_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string output_;
};

// The line of the script's output that holds `text`, without its indent
// and line end; "" when none does.
std::string lineWith(const std::string& output, const std::string& text) {
  const std::size_t at = output.find(text);
  if (at == std::string::npos) return "";
  const std::size_t from = output.find_last_of('\n', at) + 1;
  std::string line = output.substr(from, output.find_first_of("\r\n", at) - from);
  return line.substr(std::min(line.find_first_not_of(' '), line.size()));
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// What every ending must leave: no process of the run, no root, no
// picture folder (nothing was saved).
void expectEndedClean(DemoTerminal& terminal, const std::string& root) {
  EXPECT_TRUE(sessionEndsWithin(terminal.session(), kEndMs));
  EXPECT_FALSE(root.empty());
  EXPECT_FALSE(exists(root)) << root << " is left";
  EXPECT_FALSE(exists(DemoTerminal::buildFolder() + "/demo-pictures")) << "a picture folder without pictures";
}

// A program of the build run as from another shell, in the demo's root.
int runInRoot(const std::string& root, const std::vector<std::string>& command, std::string* output = nullptr) {
  std::string line = "PNQT_ROOT='" + root + "'";
  for (const std::string& word : command) line += " '" + word + "'";
  line = "cd '" + platform::testing::programFolder() + "' && " + line + " 2>&1";
  FILE* pipe = ::popen(line.c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
  const int status = ::pclose(pipe);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* const kPrompt = "Press Enter to uninstall and end.";

class DemoStay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.waitFor(kPrompt, kInstallMs)) << terminal.output();
    root = terminal.root();
    ASSERT_TRUE(exists(root)) << terminal.output();
  }

  DemoTerminal terminal{{"--stay"}};
  std::string root;
};

// The road a person walks by hand: the system's log is there from the
// install on, a small file without a driver's end of job prints within
// moments with -w, a scan goes to a folder that did not exist, and Enter
// uninstalls.
TEST_F(DemoStay, EnterUninstallsAfterAPersonsRoadAndLeavesNothing) {
  const std::string bin = platform::testing::programFolder();
  std::ifstream log(root + "/drive_c/pnqt.log");
  std::string first;
  EXPECT_TRUE(std::getline(log, first)) << "no log at install";
  EXPECT_NE(first.find("installed"), std::string::npos) << first;
  EXPECT_NE(terminal.output().find(root + "/drive_c/pnqt.log"), std::string::npos) << terminal.output();
  EXPECT_TRUE(exists(root + "/drive_c/WINDOWS/system32/pnqtcfg.so")) << "the edition's configuration library";

  const std::string small = root + "/small.txt";
  std::ofstream(small) << "hello\n";
  std::string said;
  const auto begin = Clock::now();
  EXPECT_EQ(runInRoot(root, {bin + "/pnqtprint", "-P", "PNQT Model 1", "-w", "60", small}, &said), 0) << said;
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
  EXPECT_NE(said.find(" printed"), std::string::npos) << said;
  // The flush of a job without its end ran its whole course of 256 blocks
  // (some thirteen seconds) while the device stayed silent.
  EXPECT_LT(took, 6000) << said;

  const std::string folder = platform::rootPath() + "/scans/new";
  EXPECT_EQ(runInRoot(root, {bin + "/pnqtdemo", "--control", "pnqtdemo", "--scan", "--pictures", folder}, &said), 0)
      << said;
  EXPECT_TRUE(exists(folder + "/scanned-image.png")) << said;
  EXPECT_EQ(runInRoot(root, {bin + "/pnqtdemo", "--control", "pnqtdemo", "--scan"}, &said), 0) << said;
  EXPECT_NE(said.find("not kept (--pictures FOLDER saves it"), std::string::npos) << said;

  terminal.type("\r");
  EXPECT_EQ(terminal.end(kEndMs), 0) << terminal.output();
  EXPECT_NE(terminal.output().find("done       uninstalled"), std::string::npos) << terminal.output();
  expectEndedClean(terminal, root);
}

// The other ways of ending it, each as a person meets it; "says" is what
// the script's terminal shows (none for a terminal that has gone).
struct Ending {
  const char* name;
  void (*act)(DemoTerminal& terminal, const std::string& root);
  int exitCode;  // -2: any
  const char* says;
};

// Test names and failures name the ending.
void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

pid_t simulatorOf(pid_t script) {
  for (pid_t child : childrenOf(script)) {
    std::ifstream name("/proc/" + std::to_string(child) + "/comm");
    std::string comm;
    if (std::getline(name, comm) && comm == "pnqtsim") return child;
  }
  return 0;
}

const Ending kEndings[] = {
    {"CtrlC", [](DemoTerminal& terminal, const std::string&) { terminal.type("\x03"); }, 130, "interrupted"},
    {"ClosedTerminal", [](DemoTerminal& terminal, const std::string&) { terminal.hangUp(); }, -2, nullptr},
    {"UninstallFromAnotherShell",
     [](DemoTerminal&, const std::string& root) {
       std::string said;
       EXPECT_EQ(runInRoot(root, {platform::testing::programFolder() + "/pnqtdemo", "--uninstall"}, &said), 0)
           << said;
     },
     0, "the simulator has ended"},
    {"StoppedSimulator",
     [](DemoTerminal& terminal, const std::string&) {
       const pid_t simulator = simulatorOf(terminal.session());
       ASSERT_NE(simulator, 0) << "the script's simulator";
       ASSERT_EQ(kill(simulator, SIGTERM), 0);
     },
     0, "the simulator has ended"},
};

class DemoStayEnding : public DemoStay, public ::testing::WithParamInterface<Ending> {};

TEST_P(DemoStayEnding, EndsAtOnceAndLeavesNothing) {
  const Ending& ending = GetParam();
  ending.act(terminal, root);
  const int exitCode = terminal.end(kNoticeMs);
  EXPECT_NE(exitCode, -1) << "still running: " << terminal.output();
  if (ending.exitCode != -2) {
    EXPECT_EQ(exitCode, ending.exitCode) << terminal.output();
  }
  if (ending.says) {
    EXPECT_NE(terminal.output().find(ending.says), std::string::npos) << terminal.output();
  }
  // What it cut short is not told as a failure.
  EXPECT_EQ(terminal.output().find("FAILED"), std::string::npos) << terminal.output();
  expectEndedClean(terminal, root);
}

INSTANTIATE_TEST_SUITE_P(Endings, DemoStayEnding, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// Ctrl-C in the middle of the whole road (the print step has begun): the
// script says "interrupted", not a failure of the steps it cut short.
TEST(DemoScript, CtrlCMidRoadSaysInterruptedAndLeavesNothing) {
  DemoTerminal terminal({});
  ASSERT_TRUE(terminal.started());
  ASSERT_TRUE(terminal.waitFor("added on", kInstallMs)) << terminal.output();
  const std::string root = terminal.root();
  terminal.type("\x03");
  EXPECT_EQ(terminal.end(kEndMs), 130) << terminal.output();
  EXPECT_NE(terminal.output().find("interrupted"), std::string::npos) << terminal.output();
  EXPECT_EQ(terminal.output().find("FAILED"), std::string::npos) << terminal.output();
  expectEndedClean(terminal, root);
}

// The whole road to its end: among its steps the center, laid out with the
// device's printer (the default printer, of the product's driver), starts on the device with no display, opens its main
// window under the device's name without the notice that the printer's
// settings could not be read, and ends by its close box; the uninstall
// deletes the center's printer with the others. Nothing of the run is left
// but its pictures.
TEST(DemoScript, TheWholeRoadStartsTheCenterOnTheDeviceAndLeavesOnlyItsPictures) {
  DemoTerminal terminal({});
  ASSERT_TRUE(terminal.started());
  EXPECT_EQ(terminal.end(3 * kInstallMs), 0) << terminal.output();
  const std::string& output = terminal.output();
  EXPECT_NE(output.find("printer \"USB001\" (the scanner's name, the default printer) on USB001, driver \"DV "
                        "Sablequist R7430\" (the edition's"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("the main window \"Scanner Center - <USB001>\" without a notice"), std::string::npos) << output;
  EXPECT_NE(lineWith(output, "uninstall  DeletePrinter").find("\"USB001\""), std::string::npos) << output;
  EXPECT_NE(output.find("panel scan, center and uninstall all checked"), std::string::npos) << output;
  EXPECT_EQ(output.find("FAILED"), std::string::npos) << output;
  EXPECT_TRUE(sessionEndsWithin(terminal.session(), kEndMs));
  const std::string root = terminal.root();
  EXPECT_FALSE(root.empty());
  EXPECT_FALSE(exists(root)) << root << " is left";
}

// ------------------------------------------------------ pnqtdemo --show

// The windows of the user interfaces as a person opens them after
// "scripts/demo --stay", on a display of their own (the tests' X server,
// which the script's programs inherit): each opens for the demo's printer,
// the test driver (pnqtdrive, in the demo's root) finds it, reads it and
// closes it as a person does, and the program ends with it. The device's
// ink levels are those scripts/demo gives the simulated device, read
// through the client library.
const char* const kDeviceInk = "ink black 80% cyan 55% magenta 30% yellow 10%";
// The device's error status and ink levels as scripts/demo starts it, and
// with paper out (error byte 2, bit 0x10).
const std::vector<std::string> kDeviceReady = {"npa clear", "npa rule A5000310E7 reply A5000750E70050371E0A",
                                               "npa rule A5000310E8 reply A5000950E800000000000000"};
const std::vector<std::string> kDevicePaperOut = {"npa clear", "npa rule A5000310E7 reply A5000750E70050371E0A",
                                                  "npa rule A5000310E8 reply A5000950E800000010000000"};

// pnqtdemo --show in the demo's root, its output read as it comes.
class ShowRun {
 public:
  ShowRun(const std::string& root, const std::string& mode) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    const std::string program = platform::testing::programFolder() + "/pnqtdemo";
    std::vector<std::string> words = {program, "--show", mode};
    std::vector<std::string> variables;
    for (char** each = environ; *each; ++each)
      if (std::strncmp(*each, "PNQT_ROOT=", 10) != 0) variables.emplace_back(*each);
    variables.push_back("PNQT_ROOT=" + root);
    std::vector<char*> argv, envp;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    output_ = out[0];
  }
  ~ShowRun() {
    // It leads a group of its own (the uninstaller it starts among it).
    if (pid_ > 0 && !reaped_) {
      kill(-pid_, SIGKILL);
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
  }

  bool started() const { return pid_ > 0; }
  // Its exit code once it ended within the bound, else -1; its output is
  // read to its end.
  int end(int milliseconds) {
    if (!endsWithin(pid_, milliseconds)) return -1;
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    reaped_ = true;
    char buffer[4096];
    for (ssize_t got; (got = read(output_, buffer, sizeof buffer)) > 0;) said_.append(buffer, static_cast<std::size_t>(got));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  void stop() { kill(-pid_, SIGTERM); }
  const std::string& said() const { return said_; }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  bool reaped_ = false;
  std::string said_;
};

// One window: what the device says first, the window's title, what the
// driver reads in it, and how a person closes it (pnqtdrive commands on
// the window, or the device's commands; an empty list of them ends the
// program instead, for the uninstaller's run of dialogs).
struct ShowCase {
  const char* mode;
  std::vector<std::string> deviceFirst;
  const char* title;
  int readId;  // 0: nothing read
  const char* reads;
  std::vector<std::vector<std::string>> closing;
};

void PrintTo(const ShowCase& item, std::ostream* out) { *out << item.mode; }

const ShowCase kShowCases[] = {
    {"prefs", {}, "PNQT Model 1", 1, "OK", {{"click", "--id", "2"}}},
    // The device's paper out (its error status) is the window's; once the
    // paper is in, Continue ends it.
    {"alerts",
     kDevicePaperOut,
     "PNQT Model 1 (USB)",
     1008,
     "Out of paper",
     {{"device"}, {"click", "--control-text", "Continue"}}},
    {"jobstatus",
     {},
     "PNQT Model 1 - Printing",
     2042,
     "Page 1 of 1 (Copy 1 of 1 )",
     {{"click", "--id", "2010"}, {"click", "--control-text", "&Yes"}}},
    // The device's paper out is the utility window's status too.
    {"utility",
     kDevicePaperOut,
     "Printer Utility - PNQT Model 1",
     6011,
     "Paper out",
     {{"device"}, {"click", "--control-text", "Close"}}},
    {"wizard", {}, "Align the cartridges", 6000, "Close", {{"click", "--id", "6000"}}},
    {"postinstall", {}, "Printer software setup", 6001, "Close", {{"click", "--id", "6001"}}},
    {"uninstall", {}, "INFORMATION", 0, "", {}},
};

class DemoShow : public ::testing::TestWithParam<ShowCase> {
 protected:
  static void SetUpTestSuite() {
    screen = new platform::user::testing::VirtualScreen();
    terminal = new DemoTerminal({"--stay"});
  }
  static void TearDownTestSuite() {
    if (terminal && terminal->started()) {
      terminal->type("\r");
      terminal->end(kEndMs);
    }
    delete terminal;
    terminal = nullptr;
    delete screen;
    screen = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(screen->failure(), "");
    ASSERT_TRUE(terminal->started());
    ASSERT_TRUE(terminal->waitFor(kPrompt, kInstallMs)) << terminal->output();
    root = terminal->root();
  }

  int drive(const std::vector<std::string>& command, std::string* said = nullptr) {
    std::vector<std::string> line = {platform::testing::programFolder() + "/pnqtdrive"};
    line.insert(line.end(), command.begin(), command.end());
    return runInRoot(root, line, said);
  }
  int device(const std::vector<std::string>& commands) {
    std::vector<std::string> line = {platform::testing::programFolder() + "/pnqtdemo"};
    for (const std::string& command : commands) line.insert(line.end(), {"--device", command});
    std::string said;
    const int code = runInRoot(root, line, &said);
    EXPECT_EQ(code, 0) << said;
    return code;
  }

  static platform::user::testing::VirtualScreen* screen;
  static DemoTerminal* terminal;
  std::string root;
};

platform::user::testing::VirtualScreen* DemoShow::screen = nullptr;
DemoTerminal* DemoShow::terminal = nullptr;

TEST_P(DemoShow, TheWindowOpensForTheDemosPrinterWithTheDevicesStateAndClosesAsAPersonClosesIt) {
  const ShowCase& item = GetParam();
  if (!item.deviceFirst.empty()) {
    ASSERT_EQ(device(item.deviceFirst), 0);
  }
  ShowRun show(root, item.mode);
  ASSERT_TRUE(show.started());
  std::string said;
  ASSERT_EQ(drive({"wait", "--text", item.title, "--timeout", "60000"}, &said), 0) << said;
  if (item.readId) {
    EXPECT_EQ(drive({"text", "--text", item.title, "--id", std::to_string(item.readId)}, &said), 0) << said;
    EXPECT_EQ(said, std::string(item.reads) + "\n");
  }
  if (item.closing.empty()) {
    show.stop();
    EXPECT_NE(show.end(kEndMs), -1);
    return;
  }
  for (const std::vector<std::string>& step : item.closing) {
    if (step.front() == "device") {
      ASSERT_EQ(device(kDeviceReady), 0);
      continue;
    }
    std::vector<std::string> command = step;
    command.insert(command.begin() + 1, {"--text", item.title});
    ASSERT_EQ(drive(command, &said), 0) << said;
  }
  EXPECT_EQ(show.end(kEndMs), 0) << show.said();
  if (std::string(item.mode) != "uninstall") {
    EXPECT_NE(show.said().find(kDeviceInk), std::string::npos) << show.said();
  }
  EXPECT_EQ(show.said().find("FAILED"), std::string::npos) << show.said();
}

INSTANTIATE_TEST_SUITE_P(Windows, DemoShow, ::testing::ValuesIn(kShowCases),
                         [](const ::testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.mode); });

// ------------------------------------------------------------ the center

// The share of the light pixels of the screen inside a frame
// ("frame=LEFT,TOP,RIGHT,BOTTOM" as pnqtdrive's where prints it).
double lightShare(const platform::user::testing::Screenshot& shot, const std::string& where) {
  long left = 0, top = 0, right = 0, bottom = 0;
  if (std::sscanf(where.c_str(), "frame=%ld,%ld,%ld,%ld", &left, &top, &right, &bottom) != 4) return 0;
  long light = 0, all = 0;
  for (long y = std::max(top, 0L); y < std::min<long>(bottom, shot.height); ++y)
    for (long x = std::max(left, 0L); x < std::min<long>(right, shot.width); ++x) {
      const std::uint32_t pixel = shot.pixels[static_cast<std::size_t>(y) * shot.width + static_cast<std::size_t>(x)];
      ++all;
      if ((pixel & 0xFF) > 180 && ((pixel >> 8) & 0xFF) > 180 && ((pixel >> 16) & 0xFF) > 180) ++light;
    }
  return all ? static_cast<double>(light) / all : 0;
}

// The processes whose environment names the root (PNQT_ROOT=root).
std::set<pid_t> processesOfRoot(const std::string& root) {
  std::set<pid_t> found;
  const std::string variable = "PNQT_ROOT=" + root;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (const dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::ifstream environment("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    for (std::string each; std::getline(environment, each, '\0');)
      if (each == variable) found.insert(pid);
  }
  closedir(proc);
  return found;
}

// After "scripts/demo --stay", the center started with the command the
// script prints, as a person types it in another shell with the tests' X
// display as the shell's: the center is laid out in the demo's root for the
// simulated device, whose printer (the scanner's name, the system's driver)
// gives its settings (a notice that they could not be read would stand,
// unanswered, before the main window). The first start's fax prompt is put
// off, the main window shows on the display under the device's name, the
// printed picture command saves it, and Enter in the script's terminal
// closes the center still open before it uninstalls: no process of the
// root is left (the device monitor the center started among them).
TEST(DemoCenter, ThePrintedCommandStartsTheCenterOnTheDisplayForTheDeviceAndEnterClosesIt) {
  platform::user::testing::VirtualScreen screen;
  ASSERT_EQ(screen.failure(), "");
  DemoTerminal terminal({"--stay"});
  ASSERT_TRUE(terminal.started());
  ASSERT_TRUE(terminal.waitFor(kPrompt, kInstallMs)) << terminal.output();
  const std::string root = terminal.root();
  const std::string output = terminal.output();
  // The device as the script names it, and its printer of that name.
  const std::string mark = "for the device \"";
  const std::size_t named = output.find(mark);
  ASSERT_NE(named, std::string::npos) << output;
  const std::string device = output.substr(named + mark.size(), output.find('"', named + mark.size()) - named - mark.size());
  ASSERT_NE(device, "") << output;
  EXPECT_NE(output.find("printer \"" + device + "\" (the scanner's name, the default printer)"), std::string::npos)
      << output;
  EXPECT_TRUE(exists(root + "/drive_c/Program Files/Scanner Center/center/pnqtaiox")) << output;

  const std::string command = lineWith(output, "PNQT_ROOT=" + root + " DISPLAY=");
  EXPECT_EQ(command, "PNQT_ROOT=" + root + " DISPLAY=" + screen.name() + " '" + root +
                         "/drive_c/Program Files/Scanner Center/center/pnqtaiox'")
      << output;
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t center = -1;
  ASSERT_EQ(posix_spawn(&center, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  const std::string bin = platform::testing::programFolder();
  const std::string title = "Scanner Center - <" + device + ">";
  std::string said;
  // The fax prompt is captioned with the center's name alone.
  EXPECT_EQ(runInRoot(root, {bin + "/pnqtdrive", "click", "--text", "Scanner Center", "--id", "2", "--timeout", "60000"},
                      &said),
            0)
      << said;
  ASSERT_EQ(runInRoot(root, {bin + "/pnqtdrive", "wait", "--text", title, "--timeout", "60000"}, &said), 0) << said;
  ASSERT_EQ(runInRoot(root, {bin + "/pnqtdrive", "where", "--text", title}, &said), 0) << said;
  // Frames until the window is drawn on the black screen (mostly light where
  // it lies); each look waits (bounded) on the center's end, which would
  // make it moot.
  bool drawn = false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kEndMs);
  while (!drawn && Clock::now() < deadline && !endsWithin(center, 100)) {
    const auto shot = screen.screenshot();
    drawn = shot.complete() && lightShare(shot, said) > 0.5;
    if (drawn) shot.keep("demo-center-screen.png");
  }
  EXPECT_TRUE(drawn) << said;

  // The picture command as printed, run in the test's root folder.
  const std::string picture = lineWith(output, "pnqtdrive save");
  ASSERT_NE(picture, "") << output;
  said.clear();
  FILE* pipe = ::popen(("cd '" + platform::rootPath() + "' && PNQT_ROOT='" + root + "' " + picture + " 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[512];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) said.append(buffer, got);
  EXPECT_EQ(::pclose(pipe), 0) << said;
  EXPECT_TRUE(exists(platform::rootPath() + "/center.png")) << picture;

  terminal.type("\r");
  EXPECT_EQ(terminal.end(kEndMs), 0) << terminal.output();
  EXPECT_TRUE(endsWithin(center, kEndMs)) << "the center outlived the uninstall";
  int status = -1;
  EXPECT_EQ(waitpid(center, &status, 0), center);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (pid_t pid : processesOfRoot(root)) EXPECT_TRUE(endsWithin(pid, kEndMs)) << "process " << pid << " outlived the root";
  EXPECT_NE(lineWith(terminal.output(), "uninstall  DeletePrinter").find("\"" + device + "\""), std::string::npos)
      << terminal.output();
  expectEndedClean(terminal, root);
}

}  // namespace
