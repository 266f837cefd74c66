// The Cpd factories side by side (printer, scanner, panel), as the service
// core registers them: each makes the devices of its own kind only.
#include "service/cpd/CpdPrinterFactory.h"
#include "service/cpd/CpdPrinterInterface.h"
#include "service/cpd/CpdScannerFactory.h"
#include "service/cpd/CpdScannerInterface.h"
#include "service/model/frame/Device.h"
#include "service/model/frame/DeviceFactories.h"
#include "service/model/frame/Hid.h"
#include "service/model/frame/Printer.h"
#include "service/model/frame/Scanner.h"
#include "service/panel/CpdHidFactory.h"
#include "service/panel/CpdHidInterface.h"
#include "service/testing/FakeTransportHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The Cpd printer tests' fixture, cut to what this case needs: the fake
// transport and the printer factory registered for the whole test.
class CpdPrinterTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    fake_transport::registerTransport();
  }

  CpdPrinterFactory factory{true};
};

TEST_F(CpdPrinterTest, FactoriesMakeTheCpdDevicesOfTheirKind) {
  CpdScannerFactory scanners(true);
  CpdHidFactory panels(true);
  DeviceFactories* factories = DeviceFactories::getInstance();
  struct Case {
    const char* kind;
    bool printer, scanner, hid;
  };
  for (const Case& c : {Case{"CpdPrinter", true, false, false}, Case{"CpdScanner", false, true, false},
                        Case{"CpdHid", false, false, true}, Case{"CPDNPA00", false, false, false}}) {
    SCOPED_TRACE(c.kind);
    const std::string text = fake_transport::deviceText(5, c.kind);
    std::unique_ptr<PrinterInterface> p(factories->makePrinter(text));
    std::unique_ptr<ScannerInterface> s(factories->makeScanner(text));
    std::unique_ptr<HidInterface> h(factories->makeHid(text));
    std::unique_ptr<Device> d(factories->makeDevice(text));
    EXPECT_EQ(p != nullptr, c.printer);
    EXPECT_EQ(s != nullptr, c.scanner);
    EXPECT_EQ(h != nullptr, c.hid);
    EXPECT_EQ(dynamic_cast<CpdPrinterInterface*>(p.get()) != nullptr, c.printer);
    EXPECT_EQ(dynamic_cast<CpdScannerInterface*>(s.get()) != nullptr, c.scanner);
    EXPECT_EQ(dynamic_cast<CpdHidInterface*>(h.get()) != nullptr, c.hid);
    if (p) {
      EXPECT_EQ(p->getPrinter()->getTransportString(), text);
    }
    if (s) {
      EXPECT_EQ(s->getScanner()->getHandle(), 5u);
    }
    if (h) {
      EXPECT_EQ(h->getHid()->getHandle(), 5u);
    }
    EXPECT_EQ(d != nullptr, c.printer || c.scanner || c.hid);
    if (d) {
      EXPECT_EQ(d->getTransportString(), text);
    }
  }
}

}  // namespace
