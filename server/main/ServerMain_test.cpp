// The server's command line: the first switch of the table found anywhere
// in the lower-cased line decides.
#include "server/main/ServerMain.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerCommandLine, TheFirstSwitchOfTheTableFoundDecides) {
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
      {"C:\\my-service\\PNQTcoms.exe", ServerCommand::Service, ""},
      {"PNQTcoms.exe -addtransport DO V3", ServerCommand::AddTransport, "dov3"},
      {"PNQTcoms.exe -deletemonitor", ServerCommand::DeleteMonitor, ""},
      {"PNQTcoms.exe", ServerCommand::None, ""},
  };
  for (const Case& c : cases) {
    std::string transport;
    EXPECT_EQ(parseCommandLine(c.line, transport), c.command) << c.line;
    EXPECT_EQ(transport, c.transport) << c.line;
  }
}

}  // namespace
