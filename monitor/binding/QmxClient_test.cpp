/*
 * Checks the client binding in places that need no installed library: how calls fail when the
 * library cannot be loaded, and how the client library's name is built.
 */
#include "monitor/binding/QmxClient.h"

#include <gtest/gtest.h>

namespace {

TEST(QmxClientTest, AMissingLibraryFailsLibraryCallsWith126AndHandleCallsWith1) {
  QmxClient client("PNQTnone.dll", "", false);
  LONG value = 0;
  DWORD handle = 0;
  DWORD written = 0;
  const unsigned char data[1] = {0};
  const struct {
    const char* call;
    DWORD result;
  } cases[] = {
      {"discovery", client.discovery("ALL_TRANSPORT", "")},
      {"enumSpecificPrinter", client.enumSpecificPrinter("USB001", &handle)},
      {"getLongPrinter", client.getLongPrinter(0x2001, "<Name>X</Name><Type>Long</Type>", &value)},
      {"openPrinter", client.openPrinter(0x2001)},
      {"closeAllPrinters", client.closeAllPrinters()},
      {"addMonitor", client.addMonitor()},
      {"closePrinter", client.closePrinter(0x2001)},
      {"writePrinter", client.writePrinter(0x2001, data, 1, &written)},
      {"startJobPrinter", client.startJobPrinter(0x2001, 1, "q", "m", "d", "u")},
      {"endJobPrinter", client.endJobPrinter(0x2001)},
  };
  // The first six calls get as far as loading the library and report 126. The last four work on a
  // handle that an earlier open recorded; 0x2001 was not opened, so they answer 1.
  const DWORD expected[] = {126, 126, 126, 126, 126, 126, 1, 1, 1, 1};
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].result, expected[i]) << cases[i].call;
  EXPECT_NE(client.install(), 0u);
  EXPECT_EQ(client.currentClientId(), 0u);
}

TEST(QmxClientTest, TheClientLibraryNameFollowsTheModulePrefix) {
  // Twelve characters are the four taken from the module's file name plus the eight of "comc.dll".
  EXPECT_EQ(QmxClient::clientLibraryName(nullptr).size(), 12u);
  EXPECT_EQ(QmxClient::clientLibraryName(nullptr).substr(4), "comc.dll");
}

}  // namespace
