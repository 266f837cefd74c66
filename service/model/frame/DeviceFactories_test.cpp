#include "service/model/frame/DeviceFactories.h"

#include "service/model/frame/Device.h"
#include "service/model/frame/HidInterface.h"
#include "service/model/frame/PrinterInterface.h"
#include "service/model/frame/ScannerInterface.h"
#include "service/testing/FakeTransportHarness.h"
#include "service/testing/TestDevices.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DeviceFactoriesTest : public ServiceFixture {
 protected:
  TestPrinterFactory printers;
  TestScannerFactory scanners;
  TestHidFactory hids;
};

TEST_F(DeviceFactoriesTest, TheRecordsKindPicksTheFactory) {
  DeviceFactories* factories = DeviceFactories::getInstance();
  const std::string hidText = "<Device>CpdHid</Device><Handle>4</Handle>";
  EXPECT_EQ(factories->makePrinter(hidText), nullptr);
  EXPECT_EQ(factories->makeScanner(hidText), nullptr);
  std::unique_ptr<HidInterface> hid(factories->makeHid(hidText));
  ASSERT_NE(hid, nullptr);
  EXPECT_EQ(hid->getHid()->getHandle(), 4u);

  std::unique_ptr<ScannerInterface> scanner(factories->makeScanner("<Device>CpdScanner</Device><Handle>5</Handle>"));
  ASSERT_NE(scanner, nullptr);
  EXPECT_EQ(scanner->getScanner()->getHandle(), 5u);
}

TEST_F(DeviceFactoriesTest, KindsWithoutFactoryAndRecordsWithoutKindMakeNothing) {
  DeviceFactories* factories = DeviceFactories::getInstance();
  for (const std::string& text :
       {std::string("<Device>CPDNPA00</Device><Handle>1</Handle>"), std::string("<Handle>1</Handle>"),
        std::string("<Device>BpdHid</Device>"), std::string()}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(factories->makePrinter(text), nullptr);
    EXPECT_EQ(factories->makeScanner(text), nullptr);
    EXPECT_EQ(factories->makeHid(text), nullptr);
    EXPECT_EQ(factories->makeDevice(text), nullptr);
  }
}

TEST_F(DeviceFactoriesTest, ALaterFactoryReplacesTheFirstUnderItsKey) {
  TestPrinterFactory replacement("CpdPrinter", true);
  std::unique_ptr<PrinterInterface> printer(
      DeviceFactories::getInstance()->makePrinter("<Device>CpdPrinter</Device><Handle>2</Handle>"));
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(replacement.made.load(), 1);
  EXPECT_EQ(printers.made.load(), 0);
  // A factory made without registering is not found.
  TestPrinterFactory unregistered("BpdPrinter", false);
  EXPECT_EQ(DeviceFactories::getInstance()->makePrinter("<Device>BpdPrinter</Device>"), nullptr);
}

TEST_F(DeviceFactoriesTest, DeviceKeepsTheTextItWasMadeOf) {
  const std::string text = "<Device>CpdPrinter</Device><Handle>77</Handle><Portname>LPT1:</Portname>";
  std::unique_ptr<Device> device(DeviceFactories::getInstance()->makeDevice(text));
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->getTransportString(), text);
  EXPECT_EQ(device->getHandle(), 77u);
}

TEST_F(DeviceFactoriesTest, DestroyForgetsTheRegistrations) {
  DeviceFactories::destroyInstance();
  EXPECT_EQ(DeviceFactories::getInstance()->makePrinter("<Device>CpdPrinter</Device>"), nullptr);
}

}  // namespace
