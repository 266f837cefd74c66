// QmxSystem with a stand-in library: the library stays while a call, an
// open device or a registration needs it, whatever the calls did, and goes
// after an idle period.
#include "server/library/QmxSystem.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
constexpr auto kBound = 10s;

class QmxSystemTest : public ::testing::Test {
 protected:
  QmxSystem system{"QmxTestServ.so", 50};
  // The stand-in numbers its client ids by its initialisations.
  DWORD initializations() {
    DWORD id = 0;
    EXPECT_EQ(system.call("QmxGetClientId", &id, static_cast<const char*>(nullptr)), 0u);
    return id;
  }
};

TEST_F(QmxSystemTest, LoadsOnTheFirstCallAndUnloadsWhenIdle) {
  EXPECT_FALSE(system.isLoaded());
  EXPECT_EQ(initializations(), 1u);
  EXPECT_TRUE(system.isLoaded());
  ASSERT_TRUE(system.waitUnloaded(kBound));
  // Loaded and initialised again on demand.
  EXPECT_EQ(initializations(), 1u);
  EXPECT_TRUE(system.isLoaded());
}

TEST_F(QmxSystemTest, AFailedCallGivesItsCountBack) {
  struct Case {
    const char* name;
    DWORD expected;
  };
  for (const Case& c : {Case{"QmxNoSuchExport", ERROR_PROC_NOT_FOUND}, Case{"QmxDiscovery", ERROR_INTERNAL_ERROR}}) {
    EXPECT_EQ(system.call(c.name, DWORD{1}, "USB1", ""), c.expected) << c.name;
    EXPECT_TRUE(system.waitUnloaded(kBound)) << c.name << " kept the library";
  }
}

TEST_F(QmxSystemTest, OpenDevicesAndRegistrationsKeepTheLibrary) {
  EXPECT_EQ(system.openTracked("QmxOpenPrinter", 1, 7), 0u);
  EXPECT_EQ(system.openTracked("QmxOpenPrinter", 2, 7), 0u);
  EXPECT_FALSE(system.waitUnloaded(300ms));
  EXPECT_EQ(system.closeTracked("QmxClosePrinter", 1, 7), 0u);
  EXPECT_FALSE(system.waitUnloaded(300ms));
  EXPECT_EQ(system.closeTracked("QmxClosePrinter", 2, 7), 0u);
  ASSERT_TRUE(system.waitUnloaded(kBound));

  initializations();
  system.addRegistration();
  EXPECT_FALSE(system.waitUnloaded(300ms));
  system.removeRegistration();
  EXPECT_TRUE(system.waitUnloaded(kBound));
}

TEST_F(QmxSystemTest, ACloseWithoutAnOpenDoesNotReachTheLibrary) {
  EXPECT_EQ(system.closeTracked("QmxClosePrinter", 1, 9), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(system.isLoaded());
}

}  // namespace
