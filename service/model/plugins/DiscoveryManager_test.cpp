#include "service/model/plugins/DiscoveryManager.h"

#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/plugins/Discoverer.h"
#include "service/model/plugins/Transports.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/testing/FakeTransportHarness.h"
#include "service/testing/TestDevices.h"

#include <gtest/gtest.h>

namespace {

class DiscoveryManagerTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    fake_transport::registerTransport();
    ASSERT_NE(Transports::getInstance()->loadTransportDll(fake_transport::kDefaultName, false), nullptr);
    control = fake_transport::control();
    ASSERT_NE(control, nullptr);
  }
  FakeTransportControl* control = nullptr;
  TestPrinterFactory printers;
  TestScannerFactory scanners;
};

std::string withPort(std::string text, const char* port) {
  setStringProperty(text, PropertyKey::Portname, port);
  return text;
}

TEST_F(DiscoveryManagerTest, FoundDevicesBecomeRecordsOfTheirKind) {
  const std::string printer = withPort(fake_transport::deviceText(60, "CpdPrinter"), "USB002");
  const std::string scanner = fake_transport::deviceText(61, "CpdScanner");
  control->addDevice(printer);
  control->addDevice(scanner);
  control->addDevice(fake_transport::deviceText(62, "CPDNPA00"));
  control->setDiscoverResult(31);
  EXPECT_EQ(DiscoveryManager::getInstance()->discover(fake_transport::kDefaultName, "range=1"), 31);
  EXPECT_EQ(control->getLastDiscoverParameters(), "range=1");
  std::string stored;
  ASSERT_EQ(PersistentDeviceLoader::getInstance()->loadPrinter(60, stored), 0);
  EXPECT_EQ(stored, printer);
  ASSERT_EQ(PersistentDeviceLoader::getInstance()->loadScanner(61, stored), 0);
  EXPECT_EQ(stored, scanner);
  EXPECT_EQ(PersistentDeviceLoader::getInstance()->loadPrinter(62, stored), 1168);
  // Attached only while the discovery ran.
  EXPECT_EQ(Transports::getInstance()->getDiscoverer(fake_transport::kDefaultName)->getObserverCount(), 0);
}

TEST_F(DiscoveryManagerTest, RediscoveredPrinterKeepsItsStoredPortName) {
  ASSERT_EQ(PersistentDeviceLoader::getInstance()->savePrinter(
                withPort(fake_transport::deviceText(60, "CpdPrinter"), "USB001")),
            0);
  control->addDevice(withPort(fake_transport::deviceText(60, "CpdPrinter"), "USB009"));
  const std::string transportString = fake_transport::deviceText(60, "CpdPrinter");
  EXPECT_EQ(DiscoveryManager::getInstance()->discoverSpecific(transportString), 0);
  EXPECT_EQ(control->getLastDiscoverSpecific(), transportString);
  std::string stored;
  ASSERT_EQ(PersistentDeviceLoader::getInstance()->loadPrinter(60, stored), 0);
  std::string port;
  EXPECT_EQ(getStringProperty(stored, PropertyKey::Portname, port), 0);
  EXPECT_EQ(port, "USB001");
}

TEST_F(DiscoveryManagerTest, SpecificDiscoveryNeedsTheTransport) {
  EXPECT_EQ(DiscoveryManager::getInstance()->discoverSpecific("<Handle>60</Handle>"), 1168);
  EXPECT_EQ(control->getLastDiscoverSpecific(), "");
}

TEST_F(DiscoveryManagerTest, UnknownTransportFindsNothing) {
  EXPECT_EQ(DiscoveryManager::getInstance()->discover("NONE", ""), 0);
  EXPECT_EQ(DiscoveryManager::getInstance()->discoverSpecific(fake_transport::deviceText(1, "CpdPrinter", "NONE")), 0);
  EXPECT_EQ(control->getDiscoverCount(), 0);
}

}  // namespace
