// The firewall set-up of the installation, read back from what the
// platform's firewall stand-in recorded, for each system and firewall.
#include "transports/dov3/firewall/Dov3Firewall.h"

#include "export/Common/Localize.h"
#include "export/Common/OsVersion.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/Win32Exception.h"
#include "platform/firewall/firewall.h"
#include "platform/modules/modules.h"

#include <gtest/gtest.h>

namespace {

// A test picks the system and firewall with machine(), then stores the ports and the model name
// that setUpFirewall() reads. TearDown returns to Windows XP with the Windows Firewall, so a test
// that switched systems does not pass its choice on to the next.
class Dov3FirewallTest : public ::testing::Test {
 protected:
  void SetUp() override { Localize::createInstance(nullptr); }
  void TearDown() override {
    Localize::destroyInstance();
    platform::setRootSetting("os", "xp");
    platform::setRootSetting("firewall", "windows");
    OsVersion::reload();
  }
  void machine(const char* os, const char* firewall) {
    platform::setRootSetting("os", os);
    platform::setRootSetting("firewall", firewall);
    OsVersion::reload();
  }
  // A failed ASSERT in this helper or in model() marks the test as failed but returns only from
  // the helper; the test body goes on.
  void ports(DWORD hcp, DWORD hid) {
    QmxSettings settings;
    ASSERT_TRUE(settings.setLong("Dov3\\Settings\\", "HcpPort", hcp, 0));
    ASSERT_TRUE(settings.setLong("Dov3\\Settings\\", "HidUdpPort", hid, 0));
  }
  void model(const char* name) { ASSERT_TRUE(QmxSettings().setString("Runtime\\", "DefaultModelName", name, 0)); }
};

}  // namespace

TEST_F(Dov3FirewallTest, WithTheWindowsFirewallOnlyTheRunningProgramIsAddedNotEnabled) {
  machine("xp", "windows");
  model("Model X");
  ports(5353, 19411);
  dov3firewall::setUpFirewall();
  char path[MAX_PATH] = {};
  // A null module handle gives the path of the process's executable, here the test program itself.
  GetModuleFileNameA(nullptr, path, sizeof path);
  const auto applications = platform::firewall::authorizedApplications();
  // Asserted, not merely expected: the lines below index the first entry, which must exist.
  ASSERT_EQ(applications.size(), 1u);
  EXPECT_EQ(applications[0].path, path) << "the calling program, not the plug-in";
  EXPECT_EQ(applications[0].name, "Model X Server");
  EXPECT_FALSE(applications[0].enabled);
  EXPECT_TRUE(platform::firewall::portMappings().empty());
}

TEST_F(Dov3FirewallTest, WithTheConnectionFirewallTheTwoPortsAreMappedNotEnabled) {
  machine("xp", "icf");
  model("Model X");
  ports(5353, 19411);
  dov3firewall::setUpFirewall();
  const auto mappings = platform::firewall::portMappings();
  ASSERT_EQ(mappings.size(), 2u);
  EXPECT_EQ(mappings[0].name, "Model X Network Discovery");
  EXPECT_EQ(mappings[0].externalPort, 5353);
  EXPECT_EQ(mappings[1].name, "Model X Network Scanning");
  EXPECT_EQ(mappings[1].externalPort, 19411);
  for (const auto& mapping : mappings) {
    // 17 is the IP protocol number of UDP.
    EXPECT_EQ(mapping.protocol, 17);
    EXPECT_EQ(mapping.internalPort, mapping.externalPort);
    EXPECT_FALSE(mapping.enabled);
  }
  EXPECT_TRUE(platform::firewall::authorizedApplications().empty());
}

TEST_F(Dov3FirewallTest, PortsNotSetAndOtherSystemsChangeNothing) {
  // The first row stops at its zero ports. The next three have valid ports, so only the system can
  // be what stops them. The last is Windows XP with no firewall to add to.
  const struct {
    const char* os;
    const char* firewall;
    DWORD hcp, hid;
    DWORD stepResult;  // of a step called directly (50: not Windows XP)
  } cases[] = {
      {"xp", "icf", 0, 0, 0},           {"2000", "windows", 5353, 19411, 50},
      {"2003", "icf", 5353, 19411, 50}, {"vista", "windows", 5353, 19411, 50},
      {"xp", "none", 5353, 19411, 0},
  };
  model("Model X");
  for (const auto& c : cases) {
    machine(c.os, c.firewall);
    ports(c.hcp, c.hid);
    if (std::string(c.firewall) == "none") {
      dov3firewall::setUpFirewall();  // no firewall at all: nothing to add to
    } else {
      EXPECT_NO_THROW(dov3firewall::setUpFirewall()) << c.os;
    }
    EXPECT_TRUE(platform::firewall::authorizedApplications().empty()) << c.os;
    EXPECT_TRUE(platform::firewall::portMappings().empty()) << c.os;
    // Only the 2000, 2003 and Vista rows go on to the direct calls. On Windows XP with the
    // connection firewall, a direct call with port 7000 could add a mapping and spoil the checks
    // for empty lists.
    if (c.stepResult != 50) continue;
    EXPECT_EQ(dov3firewall::addFirewallApplication("/x", "y", false), 50u) << c.os;
    EXPECT_EQ(dov3firewall::addIcfPortMapping("y", 17, 7000, false), 50u) << c.os;
    EXPECT_TRUE(platform::firewall::authorizedApplications().empty()) << c.os;
    EXPECT_TRUE(platform::firewall::portMappings().empty()) << c.os;
  }
}

// There is no model() call here, so the test needs settings in which DefaultModelName is not set.
// The empty list afterwards shows that the failure comes before an application is added.
TEST_F(Dov3FirewallTest, WithoutADefaultModelNameTheSetUpFailsWithTheLocalisationError) {
  machine("xp", "windows");
  EXPECT_THROW(dov3firewall::setUpFirewall(), Win32Exception);
  EXPECT_TRUE(platform::firewall::authorizedApplications().empty());
}
