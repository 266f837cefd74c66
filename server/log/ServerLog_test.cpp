// The service log: written to "<system directory>\<prefix>.log" only while
// that file exists, and not at all once the process has switched logging
// off (the uninstall command does, before it removes the system).
#include "server/log/ServerLog.h"

#include "export/Common/BasicLogger.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Turns the Windows path into the host's, because the tests open the file with standard streams.
std::string serviceLogPath() {
  char directory[MAX_PATH + 1] = {};
  GetSystemDirectoryA(directory, sizeof directory);
  std::string host;
  platform::toHostPath(std::string(directory) + "\\PNQT.log", host);
  return host;
}

std::string contents(const std::string& path) {
  // Binary mode keeps the "\r\n" that the test looks for from being translated.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ServiceLog, WritesOnlyWhileItsFileExistsAndNotAfterLoggingIsOff) {
  const std::string path = serviceLogPath();
  // With no file present this line must vanish without creating one.
  ServiceLog::write("::InstallCOMService() CreateService() error=", 5);
  EXPECT_FALSE(std::ifstream(path).good()) << "the log must not make its own file";

  // An empty file is enough to switch the log on, even though an earlier write already found none.
  std::ofstream(path).close();
  ServiceLog::write("::InstallCOMService() CreateService() error=", 5);
  const std::string written = contents(path);
  EXPECT_NE(written.find("ServerLoaderCOM"), std::string::npos) << written;
  EXPECT_NE(written.find("::InstallCOMService() CreateService() error=5\r\n"), std::string::npos) << written;

  // Acts on the whole process, so it comes after the checks that need a written line; the file
  // still exists, which leaves the switch as the only reason for silence.
  BasicLogger::disable();
  ServiceLog::write("::UninstallNT() Server::QmxUninstall() error=", 2);
  EXPECT_EQ(contents(path), written);
}

TEST(ServerLog, BytesReadAsTwoLowerCaseDigitsEach) {
  const unsigned char report[] = {0x01, 0xAB, 0x00, 0xFF};
  EXPECT_EQ(hexText(report, 2), "01ab");
  EXPECT_EQ(hexText(report, 4), "01ab00ff");
  EXPECT_EQ(hexText(report, 0), "");
  // A null pointer gives empty text whatever the length says.
  EXPECT_EQ(hexText(nullptr, 3), "");
}

TEST(ServerLog, NothingIsEnabledBeforeTheProcessHasALogger) {
  // Level 1 skips the channel mask, so only the absent logger can make this false.
  EXPECT_FALSE(serverLogEnabled(1));
  EXPECT_FALSE(serverLogEnabled(8));
  serverLog(1, "no logger: dropped");
}

}  // namespace
