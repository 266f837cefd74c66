#include "transports/iplib/Pinger.h"

#include "platform/kernel/kernel.h"
#include "platform/net/testing/RawSocket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace {

// A stand-in ping program that ends at once with the given exit code.
void registerPingDouble(int exitCode) {
  const std::string path = std::string(std::getenv("PNQT_ROOT")) + "/ping-double.sh";
  std::ofstream(path) << "#!/bin/sh\nexit " << exitCode << "\n";
  ASSERT_EQ(chmod(path.c_str(), 0755), 0);
  ASSERT_TRUE(platform::registerProgram("pingdouble", path));
}

}  // namespace

TEST(PingerTest, LoopbackAnswersAfterTheFirstWait) {
  Pinger pinger;
  pinger.firstWait = 50;
  EXPECT_TRUE(pinger.ping(platform::net::testing::kLoopback));
}

// A ping that gives up at once (the address is unreachable) ends quickly
// too; only its exit code tells it from an answer.
TEST(PingerTest, APingThatEndsAtOnceCountsOnlyWithExitCodeZero) {
  struct Case {
    int exitCode;
    bool answered;
  } cases[] = {{0, true}, {1, false}, {2, false}};
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(registerPingDouble(c.exitCode));
    Pinger pinger;
    pinger.firstWait = 10;
    pinger.program = "pingdouble";
    EXPECT_EQ(pinger.ping(0x0A090909), c.answered) << "exit code " << c.exitCode;
  }
}
