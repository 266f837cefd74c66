// The scan session controller: the server's window on a thread of its own
// (the monitor's program thread), clients on the test's thread (the
// callback thread), the communication system scripted.
#include "platform/user/testing/WindowThread.h"
#include "scan/monitor/SessionController.h"
#include "scan/monitor/testing/FakeCommunication.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using monitor_testing::FakeCommunication;
using platform::user::testing::WindowThread;

constexpr DWORD kScanner = 0x1002;
constexpr const char* kDevice = "Sablequist_R7430_11BB66_P1";

class SessionControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { system.scanners.push_back({kDevice, kScanner}); }
  void TearDown() override { stopServer(); }

  void startServer() {
    server = std::make_unique<SessionControllerServer>("pnqt", system.factory());
    thread = std::make_unique<WindowThread>([this] { started = server->Start(); });
  }

  void stopServer() {
    if (!thread) return;
    platform::user::runOnWindowThread(server->window(), [this] { server->Stop(); }, 10000);
    thread->stop();
    thread.reset();
    server.reset();
  }

  DWORD start(const char* device = kDevice) { return SessionControllerClient("pnqt", device, system.factory()).StartSession(); }
  DWORD end(const char* device = kDevice) { return SessionControllerClient("pnqt", device, system.factory()).EndSession(); }

  FakeCommunication system;
  std::unique_ptr<SessionControllerServer> server;
  std::unique_ptr<WindowThread> thread;
  DWORD started = 0xFFFF;
};

TEST_F(SessionControllerTest, TheFirstStartOpensTheScannerFurtherStartsCountAndTheLastEndClosesIt) {
  startServer();
  ASSERT_EQ(started, 0u);
  EXPECT_EQ(start(), 0u);
  EXPECT_EQ(start(), 0u);
  EXPECT_EQ(system.count("openScanner 4098"), 1);
  EXPECT_EQ(end(), 0u);
  EXPECT_EQ(system.openScanners(), std::vector<DWORD>{kScanner}) << "count 1 left";
  EXPECT_EQ(end(), 0u);
  EXPECT_TRUE(system.openScanners().empty());
  EXPECT_EQ(system.count("closeScanner 4098"), 1);
  EXPECT_EQ(end(), 0u) << "an end for a scanner without a session changes nothing";
  EXPECT_EQ(system.count("closeScanner 4098"), 1);
}

TEST_F(SessionControllerTest, AStartWhoseOpenFailedReportsItsErrorAndItsEndClosesNothing) {
  system.scanners[0].openResult = ERROR_BUSY;
  startServer();
  EXPECT_EQ(start(), static_cast<DWORD>(ERROR_BUSY));
  EXPECT_TRUE(server->sessions().empty());
  EXPECT_EQ(end(), 0u);
  EXPECT_EQ(system.count("closeScanner 4098"), 0);
}

TEST_F(SessionControllerTest, WithoutAServerWindowAClientCallFailsAndOpensNothing) {
  EXPECT_NE(start(), 0u);
  EXPECT_NE(end(), 0u);
  EXPECT_TRUE(system.calls().empty());
}

TEST_F(SessionControllerTest, AnUnknownDeviceIsTheLookupsErrorAndReachesNoScanner) {
  startServer();
  EXPECT_EQ(start("Another_Port"), static_cast<DWORD>(ERROR_NOT_FOUND));
  EXPECT_TRUE(system.calls().empty());
}

TEST_F(SessionControllerTest, StopClosesTheScannersStillHeldAndTakesTheWindowAway) {
  startServer();
  EXPECT_EQ(start(), 0u);
  EXPECT_EQ(start(), 0u);
  HWND window = server->window();
  ASSERT_TRUE(platform::user::runOnWindowThread(window, [this] { EXPECT_EQ(server->Stop(), 0u); }, 10000));
  EXPECT_TRUE(system.openScanners().empty());
  EXPECT_FALSE(IsWindow(window));
  EXPECT_NE(start(), 0u) << "no server any more";
  // A second server of the process starts afresh.
  thread->stop();
  thread.reset();
  startServer();
  EXPECT_EQ(started, 0u);
  EXPECT_EQ(start(), 0u);
}

}  // namespace
