/*
 * Checks that a port setting counts only as a decimal number from 1 to 65535, and that other text,
 * or no setting, gives the caller's default.
 */
#include "platform/net/net.h"

#include <gtest/gtest.h>

namespace {

TEST(PortSettings, AFixedPortIsItsSettingOrTheDefault) {
  struct {
    const char* value;  // null: no setting
    WORD port;
  } const cases[] = {{nullptr, 9100}, {"19100", 19100}, {"1", 1},      {"65535", 65535}, {"0", 9100},
                     {"65536", 9100}, {"-5", 9100},     {"91x", 9100}, {"", 9100},       {"100000", 9100}};
  for (const auto& c : cases) {
    // The null case has to come first: a value once set stays for the later cases, which overwrite
    // it.
    if (c.value) platform::setRootSetting("Port9100", c.value);
    EXPECT_EQ(platform::net::fixedPort(9100), c.port) << (c.value ? c.value : "none");
  }
  // Each port has its own setting; names are compared without case.
  platform::setRootSetting("port38184", "40000");
  EXPECT_EQ(platform::net::fixedPort(38184), 40000);
  EXPECT_EQ(platform::net::fixedPort(5353), 5353);
  platform::setRootSetting("HidReportPort", "9200");
  EXPECT_EQ(platform::net::portSetting("HidReportPort", 7), 9200);
  EXPECT_EQ(platform::net::portSetting("Unset", 7), 7);
}

}  // namespace
