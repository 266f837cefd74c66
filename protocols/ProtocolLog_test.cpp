/*
 * Runs a fixed set of command operations with logging switched on or off in the registry, then
 * compares the text left in the log file. The fixture sets up Localize and the registry key first,
 * and logOfCommands creates the logger once startLog is set. Both tests share one log path, so the
 * file is deleted before the commands run.
 */
#include "protocols/ProtocolLog.h"

#include "export/Common/Localize.h"
#include "export/Common/RegistryKey.h"
#include "export/Common/testing/CommonTesting.h"
#include "platform/files/files.h"
#include "protocols/NpaCommands.h"
#include "protocols/RegisterForAlertsCommands.h"
#include "protocols/testing/Hex.h"

#include <gtest/gtest.h>

namespace {

const char* const kLogFile = "C:\\pnqt.log";

class ProtocolLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localize::createInstance(common_testing::loadModule("PNQTctst"));
    RegistryKey(Localize::getInstance()->getRegistryPath(0), true);  // the system is installed
  }
  void TearDown() override {
    // The logger goes first, the reverse of the order of creation, and the next test creates its
    // own under its own startLog.
    BasicLogger::destroyInstance();
    Localize::destroyInstance();
  }
  // Runs the logging operations of the command classes with "startLog" at
  // the value given, and answers the log's content.
  std::string logOfCommands(DWORD startLog) {
    common_testing::setLoggerValue("startLog", startLog);
    BasicLogger::createInstance();
    DeleteFileA(kLogFile);

    // The closing bytes 10 00, high byte first, make 0x1000, the maxPacketSize=4096 expected in
    // the log.
    const Data summary = protocols_testing::hex(
        "A5 00 1C 50 01 00 01 02 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 10 00");
    const DcSummaryCommand command;
    long packetSize = 0;
    EXPECT_TRUE(command.getMaxPacketSize(summary, packetSize));
    unsigned char levels[3];
    EXPECT_TRUE(command.getNpaVersions(summary, levels));
    NamePrintJobCommand name;
    name.setJobInfo(nullptr, "h", "j", "u", "q", "", "");
    EXPECT_TRUE(RegisterForDeviceStatusAlertsCommand().bidiRequired(0, 1));
    // Clearing 0x80000 counts as a change just as setting it does, so this call writes a line; the
    // next call changes only 0x1, which is outside the panel group, and writes none.
    EXPECT_TRUE(RegisterForPanelAlertsCommand().bidiRequired(0x80000, 0));
    EXPECT_FALSE(RegisterForPanelAlertsCommand().bidiRequired(0, 1));
    return common_testing::readFile(kLogFile);
  }
};

TEST_F(ProtocolLogTest, TracesAndDetailLinesOnTheServerChannel) {
  const std::string log = logOfCommands(1);
  for (const char* text : {
           "Server                    +DcSummaryCommand::getMaxPacketSize\r\n",
           "Server                     DcSummaryCommand::getMaxPacketSize maxPacketSize=4096\r\n",
           "Server                    -DcSummaryCommand::getMaxPacketSize\r\n",
           "Server                    +DcSummaryCommand::getNpaVersions\r\n",
           "Server                     revisionLevel=1\r\n",
           "Server                     revisionLevel=3\r\n",
           "Server                    +NamePrintJobCommand::setJobInfo()) \r\n",
           "Server                    RegisterForDeviceStatusAlertsCommand::bidiRequired() rc=true\r\n",
           "Server                    RegisterForPanelAlertsCommand::bidiRequired() rc=true\r\n",
       }) {
    EXPECT_NE(log.find(text), std::string::npos) << text << "\nin:\n" << log;
  }
  // The second search starts one character past the first panel line, so that line cannot match
  // again and only a second one would fail the test.
  EXPECT_EQ(log.find("RegisterForPanelAlertsCommand::bidiRequired() rc=true", log.find("RegisterForPanel") + 1),
            std::string::npos);
}

TEST_F(ProtocolLogTest, NothingWhileLoggingIsOff) { EXPECT_EQ(logOfCommands(0), ""); }

}  // namespace
