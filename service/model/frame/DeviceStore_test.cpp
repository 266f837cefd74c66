#include "service/model/frame/PrinterStore.h"

#include "export/Common/PersistenceStore.h"
#include "service/model/frame/HidStore.h"
#include "service/model/frame/ScannerStore.h"
#include "service/testing/FakeTransportHarness.h"
#include "service/testing/TestDevices.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

const std::string kRecord = "<Device>CpdPrinter</Device><Handle>31</Handle>";

class DeviceStoreTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    factory = std::make_unique<TestPrinterFactory>();
    ASSERT_EQ(PersistenceStore::getInstance()->setEntry("PrinterStore", 31, kRecord), 0u);
  }
  void TearDown() override {
    ServiceFixture::TearDown();
    factory.reset();
  }
  std::unique_ptr<TestPrinterFactory> factory;
};

TEST_F(DeviceStoreTest, FindOfAnUnknownHandleAnswersTheUnboundInterface) {
  PrinterStore* store = PrinterStore::getInstance();
  PrinterInterface& found = store->find(31);
  EXPECT_EQ(&found, &PrinterInterface::getUnbound());
  LONG state = 0;
  EXPECT_EQ(found.getCurrentState(state), 6);
  EXPECT_FALSE(store->contains(31));
  EXPECT_EQ(factory->made.load(), 0);
}

TEST_F(DeviceStoreTest, AcquireRecreatesFromThePersistenceStoreAndCountsUsers) {
  PrinterStore* store = PrinterStore::getInstance();
  PrinterInterface& first = store->acquire(31);
  ASSERT_NE(&first, &PrinterInterface::getUnbound());
  EXPECT_EQ(first.getPrinter()->getTransportString(), kRecord);
  EXPECT_EQ(store->getUseCount(31), 1);
  PrinterInterface& second = store->acquire(31);
  EXPECT_EQ(&second, &first);
  EXPECT_EQ(store->getUseCount(31), 2);
  EXPECT_EQ(&store->find(31), &first);
  EXPECT_EQ(factory->made.load(), 1);

  store->release(31);
  EXPECT_TRUE(store->contains(31));
  store->release(31);
  EXPECT_FALSE(store->contains(31));
  store->release(31);  // unknown handles are ignored

  store->acquire(31);
  EXPECT_EQ(factory->made.load(), 2);
  store->release(31);
}

TEST_F(DeviceStoreTest, HandleKnownNowhereGivesTheUnboundInterface) {
  EXPECT_EQ(&PrinterStore::getInstance()->acquire(99), &PrinterInterface::getUnbound());
  EXPECT_FALSE(PrinterStore::getInstance()->contains(99));
  EXPECT_EQ(&ScannerStore::getInstance()->acquire(31), &ScannerInterface::getUnbound());
  EXPECT_EQ(&HidStore::getInstance()->acquire(31), &HidInterface::getUnbound());
}

TEST_F(DeviceStoreTest, CallersOfAMissingHandleAtOnceRecreateItOnce) {
  PrinterStore* store = PrinterStore::getInstance();
  std::vector<std::thread> callers;
  std::vector<PrinterInterface*> seen(8);
  for (int i = 0; i < 8; ++i) callers.emplace_back([&, i] { seen[i] = &store->acquire(31); });
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(factory->made.load(), 1);
  for (PrinterInterface* interface : seen) EXPECT_EQ(interface, seen[0]);
  EXPECT_EQ(store->getUseCount(31), 8);
}

TEST_F(DeviceStoreTest, DestroyedStoreComesBackEmpty) {
  PrinterStore::getInstance()->acquire(31);
  PrinterStore::destroyInstance();
  EXPECT_FALSE(PrinterStore::getInstance()->contains(31));
}

}  // namespace
