#include "service/model/frame/PersistentDeviceLoader.h"

#include "export/Common/PersistenceStore.h"
#include "service/model/frame/PrinterStore.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/testing/FakeTransportHarness.h"
#include "service/testing/TestDevices.h"

#include <gtest/gtest.h>

namespace {

class PersistentDeviceLoaderTest : public ServiceFixture {};

std::string printerRecord(const char* portName, LONG trueEndOfJob) {
  std::string text = "<Device>CpdPrinter</Device><Handle>8</Handle>";
  if (portName) setStringProperty(text, PropertyKey::Portname, portName);
  if (trueEndOfJob >= 0) setLongProperty(text, PropertyKey::TrueEndOfJob, trueEndOfJob);
  return text;
}

// A rediscovered printer keeps the user's port name and true-end-of-job
// choice of its stored record.
TEST_F(PersistentDeviceLoaderTest, PrinterUpdateKeepsTheStoredUserSettings) {
  struct Case {
    const char* storedPort;
    LONG storedTeoj;
    const char* newPort;
    LONG newTeoj;
    const char* expectedPort;
    LONG expectedTeoj;
  };
  const Case cases[] = {
      {"USB001", 1, "USB002", 0, "USB001", 1},  // stored values win
      {"", 0, "USB002", 1, "USB002", 1},        // empty and 0 do not
      {nullptr, -1, "USB002", 0, "USB002", 0},  // no stored record values
      {"USB001", 0, nullptr, -1, "USB001", -1},  // added to a text without them
  };
  PersistentDeviceLoader* loader = PersistentDeviceLoader::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedPort);
    PersistenceStore::getInstance()->removeEntry("PrinterStore", 8);
    if (c.storedPort || c.storedTeoj >= 0) {
      ASSERT_EQ(loader->savePrinter(printerRecord(c.storedPort, c.storedTeoj)), 0);
    }
    const std::string discovered = printerRecord(c.newPort, c.newTeoj);
    ASSERT_EQ(loader->updatePrinter(discovered), 0);
    std::string stored;
    ASSERT_EQ(loader->loadPrinter(8, stored), 0);
    std::string port;
    EXPECT_EQ(getStringProperty(stored, PropertyKey::Portname, port), 0);
    EXPECT_EQ(port, c.expectedPort);
    LONG teoj = -1;
    getLongProperty(stored, PropertyKey::TrueEndOfJob, teoj);
    EXPECT_EQ(teoj, c.expectedTeoj);
  }
}

TEST_F(PersistentDeviceLoaderTest, RecordsWithoutHandleAreNotStored) {
  PersistentDeviceLoader* loader = PersistentDeviceLoader::getInstance();
  EXPECT_EQ(loader->savePrinter("<Device>CpdPrinter</Device>"), 1168);
  EXPECT_EQ(loader->updatePrinter("<Device>CpdPrinter</Device>"), 1168);
  EXPECT_EQ(loader->updateScanner("<Device>CpdScanner</Device>"), 1168);
  std::list<std::string> texts;
  EXPECT_EQ(loader->enumeratePrinters(texts), 0);
  EXPECT_TRUE(texts.empty());
}

TEST_F(PersistentDeviceLoaderTest, RecreateNeedsARecordAndAFactory) {
  PersistentDeviceLoader* loader = PersistentDeviceLoader::getInstance();
  EXPECT_EQ(loader->recreatePrinter(8), 1168);
  ASSERT_EQ(loader->savePrinter("<Device>CPDNPA00</Device><Handle>8</Handle>"), 0);
  EXPECT_EQ(loader->recreatePrinter(8), 6);
  EXPECT_FALSE(PrinterStore::getInstance()->contains(8));
  TestPrinterFactory factory;
  ASSERT_EQ(loader->savePrinter(printerRecord("LPT1:", 0)), 0);
  EXPECT_EQ(loader->recreatePrinter(8), 0);
  EXPECT_TRUE(PrinterStore::getInstance()->contains(8));
}

TEST_F(PersistentDeviceLoaderTest, KindsLiveInTheirOwnStores) {
  PersistentDeviceLoader* loader = PersistentDeviceLoader::getInstance();
  ASSERT_EQ(loader->savePrinter("<Handle>1</Handle><Portname>P1</Portname>"), 0);
  ASSERT_EQ(loader->updateScanner("<Handle>2</Handle><Portname>S1</Portname>"), 0);
  ASSERT_EQ(loader->updateHid("<Handle>3</Handle><Portname>H1</Portname>"), 0);
  std::string text;
  EXPECT_EQ(loader->loadScanner(1, text), 1168);
  EXPECT_EQ(loader->loadScanner(2, text), 0);
  EXPECT_EQ(loader->loadHid(3, text), 0);
  EXPECT_EQ(loader->findPrinterByPortname("p1", text), 0);
  EXPECT_EQ(text, "<Handle>1</Handle><Portname>P1</Portname>");
  EXPECT_EQ(loader->findScannerByPortname("P1", text), 1796);
  EXPECT_EQ(loader->findHidByPortname("H1", text), 0);
  std::list<std::string> texts;
  EXPECT_EQ(loader->enumerateHids(texts), 0);
  EXPECT_EQ(texts.size(), 1u);
  EXPECT_EQ(loader->removeScanner(2), 0);
  EXPECT_EQ(loader->loadScanner(2, text), 1168);
  EXPECT_EQ(loader->removePrinter(1), 0);
  EXPECT_EQ(loader->loadPrinter(1, text), 1168);
}

}  // namespace
