// What every program and script of the tree answers a person who asks it
// for help or gives it an option it does not know: its own text, its exit
// code, and nothing changed (no root made, no build started, no gallery
// wiped, no server left running).
#include "platform/base/base.h"
#include "platform/testing/ProgramRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::testing::runProgram;

constexpr int kInvalidParameter = 87;

// The entries of a folder, by name.
std::set<std::string> entriesOf(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    names.insert(entry.path().filename().string());
  return names;
}

struct Program {
  std::string name;
  std::string helpSays;  // on stdout, behind --help
  int unknownExit;       // for "--bogus", named on stderr
};

// The programs a person starts (the tests' own peers and doubles are not).
const Program kPrograms[] = {
    {"PNQTcoms", "usage: PNQTcoms", kInvalidParameter},
    {"PNQTppls", "usage: PNQTppls", kInvalidParameter},
    {"PNQTpplc", "usage: PNQTpplc", kInvalidParameter},
    {"PNQTcfg", "usage: PNQTcfg", kInvalidParameter},
    {"servicewatch", "usage: servicewatch", 1},
    {"pnqtun5c", "usage: pnqtun5c", kInvalidParameter},
    {"pnqtlsnt", "usage: pnqtlsnt", kInvalidParameter},
    {"bce_client", "usage: bce_client", 2},
    {"spoolsv", "usage: spoolsv", 2},
    {"pnqtprint", "usage: pnqtprint", 1},
    {"regedit", "usage: regedit", 2},
    {"ping", "Usage: ping", 2},
    {"pnqtdrive", "Usage: pnqtdrive", 2},
    {"pnqt_rc", "usage: pnqt_rc", 2},
    {"pnqtsim", "usage: pnqtsim", 2},
    {"pnqtdemo", "usage: pnqtdemo", 2},
};

TEST(CommandLines, EveryProgramAnswersHelpWithItsOwnTextChangingNothingAndNamesAnUnknownOption) {
  const std::string root = platform::rootPath();
  const std::set<std::string> before = entriesOf(root);
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const auto help = runProgram(program.name, {"--help"});
    EXPECT_FALSE(help.timedOut);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find(program.helpSays), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    const auto unknown = runProgram(program.name, {"--bogus"});
    EXPECT_FALSE(unknown.timedOut);
    EXPECT_EQ(unknown.exitCode, program.unknownExit);
    EXPECT_NE(unknown.err.find("unknown option"), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("--bogus"), std::string::npos) << unknown.err;
    EXPECT_EQ(unknown.out, "");
    // Neither started anything in the root nor kept anything there: no
    // registry, no kernel objects, no server's socket.
    EXPECT_EQ(entriesOf(root), before);
  }
}

// Sets an environment variable for the programs a test starts, and puts
// the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    had_ = std::getenv(name) != nullptr;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (had_) ::setenv(name_, old_.c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// A command that only reads what a system keeps, in a root that holds no
// system (none made, one of an ended session, a made-up path, an empty
// folder, or the default root while PNQT_ROOT is unset), says where it
// looked and how to set PNQT_ROOT, with an exit code of its own, and
// leaves the root as it found it.
TEST(CommandLines, ReadOnlyCommandsInARootWithoutASystemSayWhereTheyLookedAndMakeNoRoot) {
  const std::string base = platform::rootPath();
  const std::string document = base + "/document.prn";
  std::ofstream(document) << "some bytes";
  const std::string empty = base + "/empty", home = base + "/home";
  std::filesystem::create_directories(empty);
  std::filesystem::create_directories(home);
  struct Root {
    std::string variable;  // empty: PNQT_ROOT unset, the default root under HOME
    std::string path;
    std::string says;
  };
  const Root roots[] = {
      {base + "/ended-session", base + "/ended-session", "(from PNQT_ROOT; the folder does not exist)"},
      {empty, empty, "(from PNQT_ROOT; it holds no registry)"},
      {"", home + "/.local/share/pnqt", "(the default, PNQT_ROOT is not set; the folder does not exist)"},
  };
  const std::vector<std::pair<std::string, std::vector<std::string>>> commands = {
      {"pnqtprint", {"-P", "PNQT Model 1", document}},
      {"pnqtprint", {"-P", "PNQT Model 1", "-w", "60", document}},
      {"pnqtprint", {"-P", "PNQT Model 1", "-l"}},
      {"pnqtprint", {"-P", "PNQT Model 1", "-c", "3"}},
      {"pnqtprint", {"-L"}},
      {"pnqtdemo", {"--control", "pnqtdemo", "--scan"}},
      {"pnqtdemo", {"--uninstall"}},
      {"pnqtdemo", {"--show", "utility"}},
      {"bce_client", {"PNQT Model 1 Port", document}},
  };
  const ScopedVariable homeVariable("HOME", home);
  for (const Root& root : roots) {
    const std::string oldRoot = std::getenv("PNQT_ROOT");
    if (root.variable.empty()) ::unsetenv("PNQT_ROOT");
    else ::setenv("PNQT_ROOT", root.variable.c_str(), 1);
    for (const auto& [program, arguments] : commands) {
      std::string line = program;
      for (const std::string& argument : arguments) line += " " + argument;
      SCOPED_TRACE(line + " in " + root.path);
      const auto run = runProgram(program, arguments);
      EXPECT_EQ(run.exitCode, 6) << run.err;
      EXPECT_NE(run.err.find(program + ": no system is installed in the root " + root.path + " " + root.says),
                std::string::npos)
          << run.err;
      EXPECT_NE(run.err.find("export PNQT_ROOT="), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "");
    }
    ::setenv("PNQT_ROOT", oldRoot.c_str(), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(base + "/ended-session"));
  EXPECT_TRUE(entriesOf(empty).empty());
  EXPECT_TRUE(entriesOf(home).empty());
}

struct Script {
  std::string path;  // under the source tree
  std::vector<std::string> arguments;
  int exitCode;
  bool onOut;  // where `says` appears (the other stream stays empty)
  std::string says;
};

TEST(CommandLines, EveryScriptAnswersHelpAndUnknownOptionsBeforeItInstallsBuildsOrWipesAnything) {
  const std::string root = platform::rootPath();
  const std::string source = PNQT_SOURCE_DIR;
  // Each script's build folder in the root: none may appear. The gallery of
  // an earlier run must outlive a --help and a wrong option.
  const std::string build = root + "/build", gallery = build + "/gallery";
  std::filesystem::create_directories(gallery);
  std::ofstream(gallery + "/kept.png") << "a picture of an earlier run";
  const ScopedVariable buildDir("PNQT_BUILD_DIR", build);
  const ScopedVariable tsanDir("PNQT_TSAN_BUILD_DIR", root + "/build-tsan");
  const ScopedVariable fuzzDir("PNQT_FUZZ_DIR", root + "/build-fuzz");
  const ScopedVariable benchDir("PNQT_BENCH_DIR", root + "/build-bench");
  const ScopedVariable demoDir("PNQT_DEMO_DIR", root + "/build-demo");
  // The picture makers write into the folder they run in.
  const std::string work = root + "/work";
  std::filesystem::create_directories(work);
  ASSERT_EQ(::chdir(work.c_str()), 0);
  const std::string python = "/usr/bin/python3";
  const std::vector<std::string> makers = {"ui/prefs/pages/bitmaps/make.py", "ui/jobstatus/bitmaps/make_bitmaps.py",
                                           "ui/pictures/make.py"};

  std::vector<Script> cases = {
      {"scripts/test", {"--help"}, 0, true, "builds with AddressSanitizer"},
      {"scripts/test", {"-L", "platform/base", "--bogus"}, 2, false, "scripts/test: unknown option --bogus"},
      {"scripts/test", {"--tsan", "--help"}, 0, true, "scripts/test --tsan"},
      {"scripts/gallery", {"--help"}, 0, true, "index page"},
      {"scripts/gallery", {"--bogus"}, 2, false, "scripts/gallery: unknown option --bogus"},
      {"scripts/fuzz", {"--help"}, 0, true, "libFuzzer target"},
      {"scripts/fuzz", {"-t", "5", "--bogus"}, 2, false, "scripts/fuzz: unknown option --bogus"},
      {"scripts/bench", {"--help"}, 0, true, "runs every benchmark"},
      {"scripts/bench", {"--bogus"}, 2, false, "scripts/bench: unknown option --bogus"},
      {"scripts/demo", {"--help"}, 0, true, "scripts/demo --stay"},
      {"scripts/demo", {"--bogus"}, 2, false, "scripts/demo: unknown option --bogus"},
      {"scripts/load", {"--help"}, 0, true, "Usage: scripts/load"},
      {"scripts/load", {"--bogus"}, 2, false, "scripts/load: unknown option --bogus"},
      {"scripts/label-targets", {"--help"}, 0, true, "usage: scripts/label-targets"},
      {"scripts/label-targets", {"--bogus"}, 1, false, "unknown option --bogus"},
      {"scripts/duplicate-names", {"--help"}, 0, true, "defined in two different source files"},
      {"scripts/duplicate-names", {"--bogus"}, 1, false, "unknown option --bogus"},
  };
  for (const std::string& maker : makers) {
    cases.push_back({python, {source + "/" + maker, "--help"}, 0, true, "pictures"});
    cases.push_back({python, {source + "/" + maker, "--bogus"}, 1, false, "unknown option --bogus"});
  }
  for (const Script& c : cases) {
    const std::string path = c.path.front() == '/' ? c.path : source + "/" + c.path;
    std::string line = c.path;
    for (const std::string& argument : c.arguments) line += " " + argument;
    SCOPED_TRACE(line);
    const auto run = runProgram(path, c.arguments, 60000);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    EXPECT_NE((c.onOut ? run.out : run.err).find(c.says), std::string::npos) << run.out << run.err;
    EXPECT_EQ(c.onOut ? run.err : run.out, "");
  }
  EXPECT_EQ(entriesOf(build), std::set<std::string>{"gallery"});
  EXPECT_EQ(entriesOf(gallery), std::set<std::string>{"kept.png"});
  for (const char* folder : {"build-tsan", "build-fuzz", "build-bench", "build-demo"})
    EXPECT_FALSE(std::filesystem::exists(root + "/" + folder)) << folder;
  EXPECT_TRUE(entriesOf(work).empty());
}

}  // namespace
