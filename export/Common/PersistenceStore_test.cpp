#include "export/Common/PersistenceStore.h"

#include "export/Common/Localize.h"
#include "export/Common/RegistryKey.h"
#include "export/Common/testing/CommonTesting.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const std::string kShared = "Software\\Corvexa Tools\\Qmx\\Shared\\";

class PersistenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Localize::createInstance(nullptr); }
  void TearDown() override {
    PersistenceStore::destroyInstance();
    Localize::destroyInstance();
  }
};

std::string record(const std::string& port, int id) {
  return "<Id>" + std::to_string(id) + "</Id><Portname>" + port + "</Portname>";
}

TEST_F(PersistenceStoreTest, RecordsByHandle) {
  PersistenceStore* store = PersistenceStore::getInstance();
  EXPECT_EQ(PersistenceStore::getInstance(), store);
  EXPECT_EQ(store->setEntry("PrinterStore", 4294967295u, record("usb001", 1)), 0u);
  {
    RegistryKey key(kShared + "PrinterStore", false);
    std::string text;
    EXPECT_TRUE(key.getValue("4294967295", text));
    EXPECT_EQ(text, record("usb001", 1));
  }
  std::string text;
  EXPECT_EQ(store->getEntry("PrinterStore", 4294967295u, text), 0u);
  EXPECT_EQ(store->getEntry("PrinterStore", 7, text), ERROR_NOT_FOUND);
  EXPECT_EQ(store->setEntry("PrinterStore", 7, record("net", 2)), 0u);
  std::list<std::string> texts;
  EXPECT_EQ(store->getEntries("PrinterStore", texts), 0u);
  EXPECT_EQ(texts, (std::list<std::string>{record("usb001", 1), record("net", 2)}));
  EXPECT_EQ(store->removeEntry("PrinterStore", 7), 0u);
  EXPECT_EQ(store->removeEntry("PrinterStore", 7), 0u);
  EXPECT_EQ(store->removeEntry("NoStore", 7), ERROR_FILE_NOT_FOUND);
}

TEST_F(PersistenceStoreTest, MissingStore) {
  PersistenceStore* store = PersistenceStore::getInstance();
  std::string text;
  std::list<std::string> texts;
  EXPECT_EQ(store->findByPortname("ScannerStore", "usb001", text), ERROR_UNKNOWN_PORT);
  EXPECT_EQ(store->getEntry("ScannerStore", 1, text), ERROR_NOT_FOUND);
  EXPECT_EQ(store->getEntries("ScannerStore", texts), 0u);
  EXPECT_TRUE(texts.empty());
}

TEST_F(PersistenceStoreTest, FindByPortnameIgnoresCaseAndTakesTheLastMatch) {
  PersistenceStore* store = PersistenceStore::getInstance();
  store->setEntry("PrinterStore", 1, record("usb001", 1));
  store->setEntry("PrinterStore", 2, record("USB002", 2));
  store->setEntry("PrinterStore", 3, record("Usb001", 3));
  store->setEntry("PrinterStore", 4, "<Id>4</Id>");
  struct Case {
    const char* port;
    DWORD result;
    std::string text;
  } cases[] = {
      {"USB001", 0, record("Usb001", 3)},
      {"usb002", 0, record("USB002", 2)},
      {"usb003", ERROR_UNKNOWN_PORT, ""},
  };
  for (const auto& c : cases) {
    std::string text;
    EXPECT_EQ(store->findByPortname("PrinterStore", c.port, text), c.result) << c.port;
    EXPECT_EQ(text, c.text) << c.port;
  }
  // An unreadable record stops the search.
  {
    RegistryKey key(kShared + "PrinterStore", false);
    key.setValue("5", DWORD{5});
  }
  std::string text;
  EXPECT_EQ(store->findByPortname("PrinterStore", "usb001", text), ERROR_INTERNAL_ERROR);
}

TEST_F(PersistenceStoreTest, DestroyedStoreIsMadeAgain) {
  PersistenceStore::getInstance()->setEntry("HidStore", 1, "<A>1</A>");
  PersistenceStore::destroyInstance();
  PersistenceStore::destroyInstance();
  std::string text;
  EXPECT_EQ(PersistenceStore::getInstance()->getEntry("HidStore", 1, text), 0u);
}

void nothingMeanwhile(void*) {}

// A record looked for again and again while no store holds it (as a handle
// the server is asked about) is found once another process has stored it,
// and is missing again once removed; this process's own changes are seen at
// once.
TEST_F(PersistenceStoreTest, AMissingRecordIsFoundOnceAnyProcessStoresIt) {
  PersistenceStore* store = PersistenceStore::getInstance();
  const auto lookFor = [store](unsigned handle, std::string& text) {
    DWORD result = ERROR_SUCCESS;
    for (int again = 0; again < 3; ++again) result = store->getEntry("PrinterStore", handle, text);
    return result;
  };
  std::string text;
  EXPECT_EQ(lookFor(7000, text), ERROR_NOT_FOUND);  // no store yet
  EXPECT_EQ(lookFor(7001, text), ERROR_NOT_FOUND);
  // The peer stores 7000 and 7001 and removes 7001 again.
  EXPECT_EQ(common_testing::runWithPeer("MissingStore", "store 7000 2", nothingMeanwhile, nullptr), 0u);
  EXPECT_EQ(lookFor(7000, text), 0u);
  EXPECT_EQ(text, "<Portname>peer7000</Portname>");
  EXPECT_EQ(lookFor(7001, text), ERROR_NOT_FOUND);

  EXPECT_EQ(lookFor(7002, text), ERROR_NOT_FOUND);  // the store is there, not the record
  ASSERT_EQ(store->setEntry("PrinterStore", 7002, record("usb002", 2)), 0u);
  EXPECT_EQ(lookFor(7002, text), 0u);
  EXPECT_EQ(text, record("usb002", 2));
  ASSERT_EQ(store->removeEntry("PrinterStore", 7002), 0u);
  EXPECT_EQ(lookFor(7002, text), ERROR_NOT_FOUND);
}

// A record that could not be read for a while is read as soon as it can be:
// only a record that is not there is taken as missing until the registry
// changes.
TEST_F(PersistenceStoreTest, ARecordUnreadableForAWhileIsReadOnceItCanBe) {
  PersistenceStore* store = PersistenceStore::getInstance();
  ASSERT_EQ(store->setEntry("PrinterStore", 9, record("usb009", 9)), 0u);
  struct Case {
    const char* why;
    void (*fail)();
    void (*mend)();
  } cases[] = {
      {"a plain user (no access to the machine's keys)", [] { platform::setRootSetting("administrator", "0"); },
       [] { platform::setRootSetting("administrator", "1"); }},
      {"a registry failure telling a missing key",
       [] { platform::failRegistryCalls(HKEY_LOCAL_MACHINE, kShared + "PrinterStore", 1, ERROR_FILE_NOT_FOUND); },
       [] {}},
  };
  for (const Case& c : cases) {
    std::string text;
    c.fail();
    EXPECT_EQ(store->getEntry("PrinterStore", 9, text), ERROR_NOT_FOUND) << c.why;
    c.mend();
    EXPECT_EQ(store->getEntry("PrinterStore", 9, text), 0u) << c.why;
    EXPECT_EQ(text, record("usb009", 9)) << c.why;
  }
}

struct Work {
  unsigned first;
  unsigned count;
  DWORD failures = 0;
};

void addAndRemove(void* context) {
  auto* work = static_cast<Work*>(context);
  PersistenceStore* store = PersistenceStore::getInstance();
  for (unsigned handle = work->first; handle < work->first + work->count; ++handle) {
    if (store->setEntry("PrinterStore", handle, "<Portname>self" + std::to_string(handle) + "</Portname>") != 0)
      ++work->failures;
    if (handle % 2 == 1 && store->removeEntry("PrinterStore", handle) != 0) ++work->failures;
  }
}

TEST_F(PersistenceStoreTest, TwoProcessesAddingAndRemovingLoseNothing) {
  constexpr unsigned kCount = 150;
  Work work{1000, kCount};
  const DWORD peer = common_testing::runWithPeer("StoreTest", "store 5000 " + std::to_string(kCount), addAndRemove, &work);
  EXPECT_EQ(peer, 0u);
  EXPECT_EQ(work.failures, 0u);
  std::list<std::string> names;
  RegistryKey key(kShared + "PrinterStore", false);
  key.getValueNames(names);
  std::set<std::string> expected;
  for (unsigned base : {1000u, 5000u}) {
    for (unsigned handle = base; handle < base + kCount; ++handle) {
      if (handle % 2 == 0) expected.insert(std::to_string(handle));
    }
  }
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
  std::list<std::string> texts;
  PersistenceStore::getInstance()->getEntries("PrinterStore", texts);
  EXPECT_EQ(texts.size(), expected.size());
}

}  // namespace
