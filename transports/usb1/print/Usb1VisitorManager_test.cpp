/*
 * Checks that the manager finds visitors by name and that the visitors it hands out do their work
 * on real print protocols and adapters. Most tests first put a prototype on the stack: it is
 * registered for as long as it lives, and the manager answers requests for its name with copies. A
 * name without a prototype yields the null visitor, so a test that forgot its prototype would run
 * that one instead. No adapter is opened here, so no device is needed.
 */
#include "transports/usb1/core/Usb1VisitorManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "protocols/TransportNames.h"
#include "transports/usb1/core/Usb1DiscoveryVisitor.h"
#include "transports/usb1/core/Usb1NullVisitor.h"
#include "transports/usb1/core/Usb1Settings.h"
#include "transports/usb1/print/Usb1ActivateNpaModePrintVisitor.h"
#include "transports/usb1/print/Usb1FlushPrintBufferVisitor.h"
#include "transports/usb1/print/Usb1GetNpaModePrintVisitor.h"
#include "transports/usb1/print/Usb1NonBlockingWriteVisitor.h"
#include "transports/usb1/print/Usb1NpaPrintVisitor.h"
#include "transports/usb1/print/Usb1PrintProtocol.h"
#include "transports/usb1/print/Usb1SettingsPrintAdapterVisitor.h"
#include "transports/usb1/print/Usb1SettingsPrintProtocolVisitor.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapter.h"
#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;

class Usb1VisitorManagerTest : public PrintFixture {
 protected:
  Usb1VisitorManager& manager() { return *Usb1VisitorManager::getInstance(); }

  // The pointer's deleter hands the visitor back through doRelease instead of deleting it, so a
  // test that ends early still releases what it got.
  std::unique_ptr<Visitor, void (*)(Visitor*)> get(const std::string& name) {
    return {manager().doGet(name), [](Visitor* v) { Usb1VisitorManager::getInstance()->doRelease(v); }};
  }
};

TEST_F(Usb1VisitorManagerTest, AnUnknownNameGetsTheNullVisitor) {
  auto visitor = get(VisitorName::cache);
  EXPECT_EQ(visitor->getName(), Usb1NullVisitor::kName);
  Usb1PrintAdapter adapter{UsbDevice()};
  // The null visitor reports through its error code that nothing was done, so a caller can tell an
  // unknown name from a visit that worked.
  adapter.doAccept(*visitor);
  EXPECT_EQ(visitor->getErrorCode(), ERROR_INVALID_FUNCTION);
  // Getting it registered nothing.
  EXPECT_FALSE(manager().isRegistered(Usb1NullVisitor::kName));
}

TEST_F(Usb1VisitorManagerTest, EachRequestGetsItsOwnCopy) {
  Usb1NpaPrintVisitor prototype;
  auto first = get(VisitorName::npaData);
  auto second = get(VisitorName::npaData);
  EXPECT_NE(first.get(), second.get());
  EXPECT_NE(first.get(), &prototype);
  EXPECT_EQ(first->getName(), VisitorName::npaData);
  // The first copy is released before the second is used: if both shared one object, the error
  // code would be written to a visitor already given back.
  first.reset();
  second->setErrorCode(ERROR_ACCESS_DENIED);
  EXPECT_EQ(second->getErrorCode(), ERROR_ACCESS_DENIED);
}

TEST_F(Usb1VisitorManagerTest, OnlyPrototypesAreRegisteredAndAGoneOneIsForgotten) {
  {
    // Neither of these two registers on construction, unlike the print visitors, whose default
    // makes them prototypes.
    Usb1DiscoveryVisitor oneShot("<Handle>1</Handle>");
    Usb1NullVisitor null;
    EXPECT_FALSE(manager().isRegistered(VisitorName::discovery));
    EXPECT_FALSE(manager().isRegistered(Usb1NullVisitor::kName));
    Usb1GetNpaModePrintVisitor prototype;
    EXPECT_TRUE(manager().isRegistered(VisitorName::getNpaMode));
    // A second prototype of a name does not replace the first, and going
    // away does not take the first one's registration.
    { Usb1GetNpaModePrintVisitor later; }
    EXPECT_TRUE(manager().isRegistered(VisitorName::getNpaMode));
  }
  EXPECT_FALSE(manager().isRegistered(VisitorName::getNpaMode));
  // With the prototype's scope left, the same name falls back to the null visitor instead of
  // reaching a destroyed object.
  EXPECT_EQ(get(VisitorName::getNpaMode)->getName(), Usb1NullVisitor::kName);
}

TEST_F(Usb1VisitorManagerTest, ProtocolSettingsComeFromTheTagText) {
  const struct {
    const char* text;
    bool hasData;
    bool echoAfter;
    bool flushAfter;
  } cases[] = {
      {"<readLoopbackRspTrap>FALSE</readLoopbackRspTrap>", true, false, false},
      {"<readLoopbackRspTrap>false</readLoopbackRspTrap><flushPrintData>TRUE</flushPrintData>", true, false, true},
      {"<other>1</other>", true, true, false},
      {"<flushPrintData>no</flushPrintData>", true, true, false},
      {"", false, false, false},
  };
  // Protocol and visitor are made anew for each case, since the visitor's fields and the
  // protocol's flush flag would carry over from one row to the next.
  for (const auto& c : cases) {
    UsbDevice record;
    Usb1PrintProtocol protocol(record);
    // Without data nothing changes: start from a state no visit would make.
    protocol.setEchoFilter(false);
    Usb1SettingsPrintProtocolVisitor visitor(Usb1Visitor::Registration::None);
    // The flush tag after the zero byte must be ignored. If parsing went past the zero, the rows
    // that have data and expect no flush would fail. The second row gets its flush from the TRUE
    // in front of the zero.
    Data data(std::string(c.text) + std::string(1, '\0') + "<flushPrintData>true</flushPrintData>");
    if (c.hasData) visitor.setData(&data);
    protocol.doAccept(visitor);
    // A row with data but no echo tag, such as the third, expects true because the visitor's field
    // starts as true. The last row has no data, so the false set above stays.
    EXPECT_EQ(protocol.getEchoFilter(), c.echoAfter) << c.text;
    EXPECT_EQ(protocol.getFlushPrintData(), c.flushAfter) << c.text;
  }
}

TEST_F(Usb1VisitorManagerTest, TheFlushVisitorBringsItsOwnSettings) {
  Usb1FlushPrintBufferVisitor prototype;
  auto visitor = get(VisitorName::flushPrintBuffer);
  // The core gives it no data.
  visitor->setData(nullptr);
  UsbDevice record;
  Usb1PrintProtocol protocol(record);
  protocol.setEchoFilter(false);
  protocol.doAccept(*visitor);
  // The plain protocol settings visitor returns at once without data; this one must still switch
  // on both the flush and the echo filter.
  EXPECT_TRUE(protocol.getFlushPrintData());
  EXPECT_TRUE(protocol.getEchoFilter());
  EXPECT_EQ(visitor->getErrorCode(), 0);
}

TEST_F(Usb1VisitorManagerTest, GetNpaModeAnswersOnWhereFourBytesFit) {
  Usb1GetNpaModePrintVisitor prototype;
  const struct {
    const char* given;
    const char* answer;
  } cases[] = {{"FF FF FF FF", "01 00 00 00"}, {"FF FF", "FF FF"}, {"FF FF FF FF FF", "01 00 00 00"}};
  for (const auto& c : cases) {
    auto visitor = get(VisitorName::getNpaMode);
    Data data = dataOf(hex(c.given));
    visitor->setData(&data);
    UsbDevice record;
    Usb1PrintProtocol below(record);
    // The visit is called directly, so no connection has to be built. Two bytes are too few and
    // stay FF FF, four are overwritten, and five shrink to the four of the answer, with no error
    // in any of the cases.
    static_cast<Usb1Visitor&>(*visitor).doAtUsb1NpaProtocol(below, nullptr);
    EXPECT_EQ(bytesOf(data), hex(c.answer)) << c.given;
    EXPECT_EQ(visitor->getErrorCode(), 0);
  }
}

TEST_F(Usb1VisitorManagerTest, EveryWriteVisitorCopyReadsTheTimeOut) {
  Usb1NonBlockingWriteVisitor prototype;
  EXPECT_EQ(prototype.getWriteTimeout(), 4000u);
  DWORD stored = 0;
  ASSERT_TRUE(getSetting(Usb1Settings::kNpaWriteTimeout, stored));
  EXPECT_EQ(stored, 4000u);
  setSetting(Usb1Settings::kNpaWriteTimeout, 10000);
  // The setting changes after the prototype was made with 4000. The copy must show 10000, which
  // proves that it reads the setting itself and does not take over the prototype's value.
  auto copy = get(VisitorName::nonBlockingWrite);
  EXPECT_EQ(static_cast<Usb1NonBlockingWriteVisitor&>(*copy).getWriteTimeout(), 10000u);
}

TEST_F(Usb1VisitorManagerTest, TheAdapterSettingsVisitorSetsAlwaysTerminate) {
  Usb1SettingsPrintAdapterVisitor prototype;
  auto visitor = get(VisitorName::usb1AdapterParms);
  Usb1PrintAdapter adapter{UsbDevice()};
  // The flag starts as false, so the true below can only come from the visit.
  EXPECT_FALSE(adapter.getAlwaysTerminate());
  adapter.doAccept(*visitor);
  EXPECT_TRUE(adapter.getAlwaysTerminate());
}

TEST_F(Usb1VisitorManagerTest, AVisitorForAnotherClassWalksOnToTheAdapter) {
  Usb1ActivateNpaModePrintVisitor prototype;
  auto visitor = get(VisitorName::startNpaMode);
  RecordingPeer top;
  UsbDevice record;
  Usb1PrintProtocol protocol(record);
  Usb1PrintAdapter adapter(record);
  // Peer 0 is the link above and peer 1 the link below. The visitor enters at the protocol and has
  // to be passed down to the adapter, where its write is tried.
  protocol.setPeer(0, &top);
  protocol.setPeer(1, &adapter);
  adapter.setPeer(0, &protocol);
  Data packet = dataOf(hex("A5 00 10 80 A4"));
  visitor->setData(&packet);
  visitor->setTarget(&top);
  protocol.doAccept(*visitor);
  // The closed adapter refused the write.
  EXPECT_EQ(packet.getErrorCode(), ERROR_INVALID_FUNCTION);
  // The failure must show in both places: in the packet that was to be written and in the visitor
  // that carried it.
  EXPECT_EQ(visitor->getErrorCode(), ERROR_INVALID_FUNCTION);
}

}  // namespace
