// What the spooler's programs say to a person at a shell: their usage, the
// arguments they refuse, and why they cannot do what was asked.
#include "platform/base/base.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/ProgramRun.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using platform::testing::CommandCase;
using platform::testing::expectCommand;

constexpr auto kOut = CommandCase::kOut;
constexpr auto kErr = CommandCase::kErr;

TEST(SpoolerCommandLines, HelpUnknownOptionsAndUnprintableFilesAreAnsweredWithoutAPrinter) {
  const std::string root = platform::rootPath();
  const std::string folder = root + "/a-folder";
  const std::string empty = root + "/empty.prn";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  std::ofstream(empty).close();
  const CommandCase cases[] = {
      {"spoolsv", {"--help"}, 0, kOut, "usage: spoolsv"},
      {"spoolsv", {"--no-such-option"}, 2, kErr, "usage: spoolsv"},
      {"spoolsv", {"extra"}, 2, kErr, "unknown argument \"extra\""},
      {"pnqtprint", {"--help"}, 0, kOut, "usage: pnqtprint"},
      {"pnqtprint", {"-P", "Queue", "--no-such-option"}, 1, kErr, "usage: pnqtprint"},
      {"pnqtprint", {"-P", "Queue", "--no-such-option"}, 1, kErr, "pnqtprint: unknown option --no-such-option"},
      {"spoolsv", {"--no-such-option"}, 2, kErr, "spoolsv: unknown option --no-such-option"},
      {"pnqtprint", {"-P", "Queue", folder}, 2, kErr, folder + ": is a folder"},
      {"pnqtprint", {"-P", "Queue", empty}, 2, kErr, empty + ": is empty, nothing to print"},
      {"pnqtprint", {"-P", "Queue", root + "/missing.prn"}, 2, kErr, "No such file or directory"},
      // A device or pipe that gives nothing is as empty as an empty file.
      {"pnqtprint", {"-P", "Queue", "/dev/null"}, 2, kErr, "/dev/null: is empty, nothing to print"},
      {"pnqtprint", {"-P", "Queue", "-w", "60", "/dev/zero", "/dev/null"}, 1, kErr,
       "one file at a time: \"/dev/zero\", then \"/dev/null\""},
  };
  for (const CommandCase& item : cases) expectCommand(item);
  // None of them started a spooler.
  EXPECT_EQ(platform::spooler::spoolerProcessId(), 0u);
}

TEST(SpoolerCommandLines, ASecondSpoolerInTheSameRootSaysTheSpoolerAlreadyRuns) {
  // Any call of the spooler starts its process.
  char monitor[] = "No Such Monitor";
  AddPortA(nullptr, nullptr, monitor);
  ASSERT_NE(platform::spooler::spoolerProcessId(), 0u);
  expectCommand({"spoolsv", {}, 1, kErr, "the spooler already runs in " + platform::rootPath()});
  EXPECT_TRUE(platform::spooler::stopSpooler(30000));
}

}  // namespace
