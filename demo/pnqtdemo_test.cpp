// The demo driver as a person and its script meet it: what it says, that
// no process it started outlives it when its script is killed, and
// scripts/demo --stay as a person uses it in a terminal: every way of
// ending it leaves no process and no root.
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/ProgramRun.h"
#include "platform/testing/TempRoot.h"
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

#include <chrono>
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
  if (ending.exitCode != -2) EXPECT_EQ(exitCode, ending.exitCode) << terminal.output();
  if (ending.says) EXPECT_NE(terminal.output().find(ending.says), std::string::npos) << terminal.output();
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

}  // namespace
