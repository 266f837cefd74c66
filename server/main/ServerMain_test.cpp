// The server's command line: the first switch of the table among the
// lower-cased arguments decides; only whole arguments are switches.
#include "server/main/ServerMain.h"

#include "platform/testing/ProgramRun.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerCommandLine, TheFirstSwitchOfTheTableAmongTheWholeArgumentsDecides) {
  struct Case {
    const char* line;
    ServerCommand command;
    const char* transport;
  };
  const Case cases[] = {
      {"PNQTcoms.exe -Embedding", ServerCommand::Embedding, ""},
      {"PNQTcoms.exe -EMBEDDING", ServerCommand::Embedding, ""},
      {"PNQTcoms.exe -install -embedding", ServerCommand::Embedding, ""},
      {"PNQTcoms.exe /install", ServerCommand::Install, ""},
      {"PNQTcoms.exe /embedding", ServerCommand::None, ""},
      {"C:\\my-service\\PNQTcoms.exe", ServerCommand::None, ""},
      {"\"C:\\my-service\\PNQTcoms.exe\" -install", ServerCommand::Install, ""},
      {"PNQTcoms.exe -embeddings", ServerCommand::None, ""},
      {"PNQTcoms.exe -addtransport DO V3", ServerCommand::AddTransport, "dov3"},
      {"PNQTcoms.exe -addtransport PNQThbn3.dll", ServerCommand::AddTransport, "pnqthbn3.dll"},
      // A transport name hides no switch and names no folder.
      {"PNQTcoms.exe -addtransport x-uninstall", ServerCommand::AddTransport, "x-uninstall"},
      {"PNQTcoms.exe -addtransport -uninstall", ServerCommand::AddTransport, "-uninstall"},
      {"PNQTcoms.exe -addtransport ..\\evil.dll", ServerCommand::AddTransport, "..\\evil.dll"},
      {"PNQTcoms.exe -addtransport", ServerCommand::AddTransport, ""},
      {"PNQTcoms.exe -deletemonitor", ServerCommand::DeleteMonitor, ""},
      {"PNQTcoms.exe", ServerCommand::None, ""},
      // A starter may give the switch alone, without the program.
      {"-uninstall", ServerCommand::Uninstall, ""},
      {"/UNINSTALL", ServerCommand::Uninstall, ""},
      {"-install", ServerCommand::Install, ""},
      {"/usr/bin/pnqtcoms -install", ServerCommand::Install, ""},
  };
  for (const Case& c : cases) {
    std::string transport;
    EXPECT_EQ(parseCommandLine(c.line, transport), c.command) << c.line;
    EXPECT_EQ(transport, c.transport) << c.line;
  }
}

// Run by hand without a switch the program does nothing, as its starters
// expect (exit code 0), and tells the person the switches it knows.
TEST(ServerCommandLine, ALineWithoutASwitchEndsAtOnceNamingTheSwitches) {
  using platform::testing::CommandCase;
  const CommandCase cases[] = {
      {"PNQTcoms", {}, 0, CommandCase::kErr, "PNQTcoms: no command; one of -embedding"},
      {"PNQTcoms", {"--help"}, 0, CommandCase::kOut, "-addtransport NAME"},
      {"PNQTcoms", {"-no-such-switch"}, 0, CommandCase::kErr, "PNQTcoms: no command (unknown option -no-such-switch)"},
  };
  for (const CommandCase& item : cases) platform::testing::expectCommand(item);
}

}  // namespace
