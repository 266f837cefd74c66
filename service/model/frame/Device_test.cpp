#include "service/model/frame/Device.h"

#include "export/Common/Data.h"
#include "export/Common/LockedCounter.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/frame/Scanner.h"
#include "service/model/frame/Visitor.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/testing/FakeTransportHarness.h"
#include "service/testing/TestDevices.h"

#include <gtest/gtest.h>

namespace {

// Records which of its property writes were reached.
class WritableDevice : public Device {
 public:
  DWORD doSetLong(const char* key, LONG value) override {
    reached = std::string(key) + "=" + std::to_string(value);
    return 0;
  }
  std::string reached;
};

class PlainDevice : public Device {};

class DeviceVisitor : public Visitor {
 public:
  void doAtDevice(Device& device, LinkedComponent* peer0) override {
    visited = &device;
    upper = peer0;
  }
  Device* visited = nullptr;
  LinkedComponent* upper = nullptr;
};

constexpr const char* kWriteableHandle = "<Name>Handle</Name><Type>Long</Type><Access>Writeable</Access>";

TEST(DeviceTest, OnlyWriteableDescriptorsReachTheDevice) {
  WritableDevice device;
  EXPECT_EQ(device.setLong(PropertyKey::Handle, 5), 87);
  EXPECT_EQ(device.setLong("<Name>Handle</Name><Type>Long</Type>", 5), 87);
  EXPECT_TRUE(device.reached.empty());
  EXPECT_EQ(device.setLong(kWriteableHandle, 5), 0);
  EXPECT_EQ(device.reached, std::string(kWriteableHandle) + "=5");
  EXPECT_EQ(device.setString(PropertyKey::Transport, "USB1"), 87);
  EXPECT_EQ(device.setByteArray(PropertyKey::MacAddress, Data(2, 1)), 87);
}

TEST(DeviceTest, KindsWithoutPropertyWritesAnswerInternalError) {
  PlainDevice device;
  EXPECT_EQ(device.setLong(PropertyKey::TrueEndOfJob, 1), 1359);
  EXPECT_EQ(device.setString(PropertyKey::Portname, "LPT1:"), 1359);
  EXPECT_EQ(device.setByteArray(PropertyKey::NpaRevisionLevel, Data(3, 0)), 1359);
  EXPECT_EQ(device.onConnectionLost(), 1);
}

TEST(DeviceTest, HandleIsReadFromTheTextAndReadAgainAfterAChange) {
  PlainDevice device;
  EXPECT_EQ(device.getHandle(), 0u);
  device.setTransportString("<Device>CpdPrinter</Device>");
  EXPECT_EQ(device.getHandle(), 0u);
  device.setTransportString("<Handle>12</Handle>");
  EXPECT_EQ(device.getHandle(), 12u);
  device.setTransportString("<Handle>13</Handle>");
  EXPECT_EQ(device.getHandle(), 13u);
  std::string text;
  device.getTransportString(text);
  EXPECT_EQ(text, "<Handle>13</Handle>");
}

TEST(DeviceTest, VisitorMeetsTheDeviceWithItsUpperPeer) {
  PlainDevice device;
  LinkedComponent upper;
  device.setPeer(0, &upper);
  DeviceVisitor visitor;
  device.doAccept(visitor);
  EXPECT_EQ(visitor.visited, &device);
  EXPECT_EQ(visitor.upper, &upper);
}

TEST(DeviceTest, CountersMoveByTheKindsOwnRule) {
  struct Case {
    bool scanner;
    int up;
    int expected;
  };
  const Case cases[] = {{false, 1, 2}, {false, 2, 2}, {false, 0, 0}, {true, 1, 2}, {true, 2, 0}, {true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scanner) + " " + std::to_string(c.up));
    LockedCounter counter;
    counter.increment();
    TestPrinter printer;
    TestScanner scanner;
    const int count = c.scanner ? scanner.changeCount(counter, c.up) : printer.changeCount(counter, c.up);
    EXPECT_EQ(count, c.expected);
  }
}

class PrinterPropertyTest : public ServiceFixture {};

TEST_F(PrinterPropertyTest, RefusedWriteIsLoggedWithItsKey) {
  startServiceLog();
  PlainDevice device;
  EXPECT_EQ(device.setLong(PropertyKey::Handle, 5), 87);
  EXPECT_NE(serviceLogText().find(std::string("Device::setLong() Attempt to set a ReadOnly key=") + PropertyKey::Handle),
            std::string::npos)
      << serviceLogText();
}

// A property write is carried to the device by the visitor named by the
// key, and taken locally (and persisted) only when the device accepted it.
TEST_F(PrinterPropertyTest, WriteIsTakenOnlyWhenTheDeviceAcceptsIt) {
  fake_transport::registerTransport();
  const std::string text = fake_transport::deviceText(21, "CpdPrinter");
  TestPrinter printer;
  printer.setTransportString(text);
  // Loads the plug-in, so that it can be scripted.
  LinkedComponent* probe = printer.getConnection("configuration");

  // Refused by the device.
  FakeTransportControl* control = fake_transport::control();
  ASSERT_NE(control, nullptr);
  control->setVisitorResult(PropertyKey::Portname, 31);
  EXPECT_EQ(printer.setString(PropertyKey::Portname, "USB007"), 31);
  EXPECT_EQ(printer.getTransportString(), text);
  std::string stored;
  EXPECT_EQ(PersistentDeviceLoader::getInstance()->loadPrinter(21, stored), 1168);

  // Accepted.
  control->setVisitorResult(PropertyKey::Portname, 0);
  EXPECT_EQ(printer.setString(PropertyKey::Portname, "USB007"), 0);
  std::string portName;
  EXPECT_EQ(getStringProperty(printer.getTransportString(), PropertyKey::Portname, portName), 0);
  EXPECT_EQ(portName, "USB007");
  ASSERT_EQ(PersistentDeviceLoader::getInstance()->loadPrinter(21, stored), 0);
  EXPECT_EQ(stored, printer.getTransportString());

  // The device was given the changed text, under the key's name.
  const std::vector<std::string> visits = control->getVisits(21);
  ASSERT_EQ(visits.size(), 2u);
  const Data expected(printer.getTransportString());
  EXPECT_EQ(visits[1], std::string(PropertyKey::Portname) + " " + toHexString(expected.getBuffer(), expected.size()));
  printer.releaseConnection(probe);
}

}  // namespace
