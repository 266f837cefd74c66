/*
 * Drives the USB transport through its exported functions and checks what a start makes, what
 * kinds share and what a stop undoes. The transport object is process-wide, so the fixture stops
 * it after each test. A test that starts it writes the enabling settings first, because the start
 * reads them while it makes its objects. The object counts per slot then show which kinds were
 * enabled, and the managers fetched through the getters show what was registered.
 */
#include "transports/usb1/Usb1Main.h"

#include <gtest/gtest.h>

#include <cstring>

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "protocols/TransportNames.h"
#include "service/model/frame/Device.h"
#include "service/model/plugins/TransportExports.h"
#include "transports/usb1/core/NullConnectable.h"
#include "transports/usb1/core/Usb1ConnectionManager.h"
#include "transports/usb1/core/Usb1VisitorManager.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;

class Usb1MainTest : public PrintFixture {
 protected:
  // The stop runs before the base fixture's teardown, so the transport's objects end while what
  // that fixture set up is still there. It answers 0 also for a test that never started the
  // transport.
  void TearDown() override {
    EXPECT_EQ(TransportUninitialize(), 0u);
    PrintFixture::TearDown();
  }

  // `valueName` is the transport's name followed by the kind, as in "USB1CpdPrinter"; the value 0
  // leaves that kind disabled.
  static void enable(const std::string& valueName, DWORD value = 1) {
    setSetting(valueName, value, "Runtime\\SupportedDevices\\");
  }

  // Which of the 25 slots hold how many objects.
  static std::vector<std::size_t> slots() {
    std::vector<std::size_t> counts;
    for (int slot = 0; slot < Usb1Main::kSlotCount; ++slot) counts.push_back(Usb1Main::objectsInSlot(slot));
    return counts;
  }
};

// The size has to count the terminating zero: "USB1" needs 4 + 1 = 5 bytes and the info text 73 +
// 1 = 74. One byte less answers 122, ERROR_INSUFFICIENT_BUFFER, and still reports the full size.
TEST_F(Usb1MainTest, NameAndInfoNeedTheirWholeBuffer) {
  char buffer[256] = {};
  DWORD needed = 0;
  EXPECT_EQ(TransportGetName(buffer, 4, &needed), 122);
  EXPECT_EQ(needed, 5u);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(TransportGetName(buffer, 5, &needed), 0);
  EXPECT_STREQ(buffer, "USB1");
  EXPECT_EQ(TransportGetInfo(buffer, 73, &needed), 122);
  EXPECT_EQ(needed, 74u);
  EXPECT_EQ(TransportGetInfo(buffer, 74, &needed), 0);
  EXPECT_STREQ(buffer, "<Transport>USB1</Transport><TransportType>LOCAL_TRANSPORT</TransportType>");
  EXPECT_EQ(TransportGetInfo(buffer, sizeof buffer, &needed), 0);
  EXPECT_EQ(TransportInstall(), 0);
  EXPECT_EQ(TransportUninstall(), 0);
}

TEST_F(Usb1MainTest, ItemsSelectKindsByTheirBeginning) {
  // "Cpd" selects CpdScanner because only its three characters are compared, and the empty item
  // compares none, so it selects whatever kind it meets. "CpdPrinterX" fails because it is longer
  // than the kind.
  const struct {
    const char* item;
    const char* kind;
    bool selects;
  } cases[] = {
      {"CpdPrinter", "CpdPrinter", true}, {"cpdhid", "CpdHid", true},           {"Cpd", "CpdScanner", true},
      {"Cpd", "BpdPrinter", false},       {"CpdPrinterX", "CpdPrinter", false}, {"", "BpdScanner", true},
      {"Bpdhid", "CpdHid", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Usb1Main::selects(c.item, c.kind), c.selects) << c.item << " " << c.kind;
}

TEST_F(Usb1MainTest, WithoutEnabledKindsOnlyTheManagersStart) {
  // Neither setting counts: the first is switched off, and the second carries another transport's
  // prefix.
  enable("USB1CpdPrinter", 0);
  enable("PAR1CpdPrinter", 1);
  ASSERT_EQ(TransportInitialize(), 0);
  EXPECT_TRUE(Usb1Main::isStarted());
  EXPECT_EQ(slots(), std::vector<std::size_t>(25, 0));
  EXPECT_NE(TransportGetConnectionManager(), nullptr);
  EXPECT_EQ(TransportGetDiscoverer()->doDiscover(""), 0);
}

TEST_F(Usb1MainTest, OnlyCpdPrinterMakesItsOwnObjects) {
  enable("USB1CpdPrinter");
  ASSERT_EQ(TransportInitialize(), 0);
  // Eleven slots hold one object each: 0 to 2, 8 to 13, 18 and 22. A change to the slot numbering
  // has to be carried into these lists.
  const std::vector<std::size_t> expected = {1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
  EXPECT_EQ(slots(), expected);
  auto* visitors = static_cast<Usb1VisitorManager*>(TransportGetVisitorManager());
  EXPECT_TRUE(visitors->isRegistered(VisitorName::npaData));
  EXPECT_FALSE(visitors->isRegistered(VisitorName::getNpaMode));
  // A second start makes nothing.
  EXPECT_EQ(TransportInitialize(), 0);
  EXPECT_EQ(slots(), expected);
}

TEST_F(Usb1MainTest, LowerCaseNamesCountAndSharedSlotsHoldBothKinds) {
  enable("usb1cpdhid");
  enable("USB1BpdPrinter");
  enable("USB1CpdPrinter");
  ASSERT_EQ(TransportInitialize(), 0);
  // The panel's factory, filter and discoverer.
  for (int slot : {7, 20, 23}) EXPECT_EQ(Usb1Main::objectsInSlot(slot), 1u) << slot;
  // Slots 0 and 22 held one object with CpdPrinter alone; BpdPrinter adds its own to both, which
  // makes two. Slots 3 and 17 were empty there, and slot 18 stays at one.
  EXPECT_EQ(Usb1Main::objectsInSlot(0), 2u);
  EXPECT_EQ(Usb1Main::objectsInSlot(3), 1u);
  EXPECT_EQ(Usb1Main::objectsInSlot(17), 1u);
  EXPECT_EQ(Usb1Main::objectsInSlot(18), 1u);
  EXPECT_EQ(Usb1Main::objectsInSlot(22), 2u);
  EXPECT_TRUE(static_cast<Usb1VisitorManager*>(TransportGetVisitorManager())->isRegistered(VisitorName::getNpaMode));
}

TEST_F(Usb1MainTest, BothScannerKindsMakeTheirOwnFactoriesAndShareTheDiscoverer) {
  enable("USB1BpdScanner");
  enable("USB1CpdScanner");
  ASSERT_EQ(TransportInitialize(), 0);
  // Slots 19 and 24 hold two objects because both kinds use them; the other filled slots hold one.
  const std::vector<std::size_t> expected = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 2, 0, 1, 0, 0, 2};
  EXPECT_EQ(slots(), expected);
  auto* visitors = static_cast<Usb1VisitorManager*>(TransportGetVisitorManager());
  EXPECT_TRUE(visitors->isRegistered(VisitorName::escCommand));
  EXPECT_TRUE(visitors->isRegistered(VisitorName::objectStoreData));
}

TEST_F(Usb1MainTest, StopUndoesTheStartAndTheGettersStillWork) {
  // A stop without a start is allowed and answers 0.
  EXPECT_EQ(TransportUninitialize(), 0);
  enable("USB1CpdPrinter");
  ASSERT_EQ(TransportInitialize(), 0);
  EXPECT_EQ(TransportUninitialize(), 0);
  EXPECT_FALSE(Usb1Main::isStarted());
  // The stop took the localisation object; the getters make managers anew.
  Localize::createInstance(nullptr);
  auto* visitors = static_cast<Usb1VisitorManager*>(TransportGetVisitorManager());
  ASSERT_NE(visitors, nullptr);
  // The prototypes belong to the transport object, so a manager made by a getter after the stop
  // knows none of them.
  EXPECT_FALSE(visitors->isRegistered(VisitorName::npaData));
  EXPECT_NE(TransportGetDiscoverer(), nullptr);
  // And a new start makes a new set.
  ASSERT_EQ(TransportInitialize(), 0);
  EXPECT_EQ(Usb1Main::objectsInSlot(9), 1u);
}

// A connection whose holder went away without releasing it: the stop closes
// and unmakes it through the factory that made it, so the connection
// manager must end before the factories (else the chain is lost).
TEST_F(Usb1MainTest, AStopUnmakesAConnectionStillHeldWhileItsFactoryIsThere) {
  enable("USB1CpdPrinter");
  ASSERT_EQ(TransportInitialize(), 0);
  UsbDevice record;
  record.setHandle(0x2101);
  record.setDevice("CpdPrinter");
  record.setDevicePath("\\\\?\\p1");
  record.setVid(0x0C5D);
  record.setPid(0x2F71);
  record.setSerialNumber("SN2101");
  // The record goes into the device list before the connection is asked for, as the list takes
  // part in unmaking the chain.
  UsbDevices::getInstance()->doUpdate(record.getAttributes());
  Device holder;
  LinkedComponent* connection = TransportGetConnectionManager()->doGet(&holder, record.getAttributes(), "print");
  // A refused connection comes back as a null object, so a comparison with nullptr would not
  // detect it.
  ASSERT_FALSE(NullConnectable::isNull(connection));
  // `connection` must not be used from here on, since the stop has unmade it.
  EXPECT_EQ(TransportUninitialize(), 0);
  EXPECT_FALSE(Usb1Main::isStarted());
}

}  // namespace
