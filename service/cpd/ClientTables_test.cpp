// The fan-out managers: which clients hear of which packets, reports and
// notifications, what a failing client does, and registration while a
// reader thread delivers.
#include "export/Common/Data.h"
#include "export/Common/Win32Exception.h"
#include "service/cpd/CpdScannerAsyncDataManager.h"
#include "service/model/events/AsyncDataClientRegistry.h"
#include "service/model/events/HidNotificationManager.h"
#include "service/model/events/HidReportManager.h"
#include "service/model/events/Notification.h"
#include "service/model/tasks/NotificationTask.h"
#include "service/testing/FakeTransportHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the callbacks saw, one line per call.
std::mutex seenLock;
// Only record and takeSeen touch this vector, and both hold seenLock, so callbacks may record from
// whatever thread delivers.
std::vector<std::string> seen;
// Client ids whose callbacks throw, and what.
std::atomic<DWORD> win32Thrower{0};
// Zero stands for nobody here, but throwIfScripted compares plainly, so a client with id 0 would
// throw. The clients of the recording callbacks therefore have ids from 1 up.
std::atomic<DWORD> otherThrower{0};

void record(const std::string& line) {
  std::lock_guard<std::mutex> guard(seenLock);
  seen.push_back(line);
}

// Swaps the lines out under the lock, so each call returns only what was recorded since the call
// before. Tests use that to check one delivery at a time, and SetUp uses it to discard leftovers.
std::vector<std::string> takeSeen() {
  std::lock_guard<std::mutex> guard(seenLock);
  std::vector<std::string> lines;
  lines.swap(seen);
  return lines;
}

// The callbacks call this after record, so a client that throws still leaves its line, and a test
// can count failed deliveries as well as good ones.
void throwIfScripted(DWORD clientId) {
  if (clientId == win32Thrower) throw Win32Exception("client gone", 1722);
  if (clientId == otherThrower) throw std::runtime_error("client broken");
}

// A line reads client, job owner, handle, mask, length. The mask is the one the client was
// registered with, which shows which of two registrations is in force.
LONG asyncDataCallback(DWORD clientId, DWORD jobOwner, DWORD handle, DWORD mask, const unsigned char*,
                       DWORD length) {
  record("async " + std::to_string(clientId) + " " + std::to_string(jobOwner) + " " + std::to_string(handle) + " " +
         std::to_string(mask) + " " + std::to_string(length));
  throwIfScripted(clientId);
  return 0;
}

// The word "bytes" appears only for a non-null pointer, so a line tells an absent payload from a
// present one. The client id comes last, as it does in the callback's parameters.
void notificationCallback(DWORD handle, DWORD category, DWORD id, const unsigned char* bytes, DWORD length,
                          DWORD clientId) {
  record("note " + std::to_string(handle) + " " + std::to_string(category) + " " + std::to_string(id) + " " +
         std::to_string(length) + (bytes ? " bytes" : "") + " " + std::to_string(clientId));
  throwIfScripted(clientId);
}

void reportCallback(DWORD clientId, DWORD handle, const unsigned char*, DWORD length) {
  record("report " + std::to_string(clientId) + " " + std::to_string(handle) + " " + std::to_string(length));
  throwIfScripted(clientId);
}

class ClientTablesTest : public ::testing::Test {
 protected:
  // The recorded lines and the two throwers are globals that outlive a test, so they are reset
  // before each one.
  void SetUp() override {
    takeSeen();
    win32Thrower = 0;
    otherThrower = 0;
  }
  // The managers are process-wide instances. Destroying them drops their registrations, so that
  // the next test starts with empty tables.
  void TearDown() override {
    CpdScannerAsyncDataManager::destroyInstance();
    AsyncDataClientRegistry::destroyInstance();
    HidNotificationManager::destroyInstance();
    HidReportManager::destroyInstance();
  }
};

// The vector ends with this function, so the helper relies on Data keeping its own copy of the
// bytes.
Data bytes(std::initializer_list<unsigned char> values) {
  const std::vector<unsigned char> v(values);
  return Data(v.data(), static_cast<int>(v.size()));
}

// Client 1 registers twice for scanner 5, and the first registration stays: its mask 0x80000 is
// seen as 524288. Masks do not filter here, and client 3, on scanner 6, hears nothing.
TEST_F(ClientTablesTest, AsyncDataGoesToEveryClientOfTheScannerWhateverItsMask) {
  CpdScannerAsyncDataManager* manager = CpdScannerAsyncDataManager::getInstance();
  EXPECT_EQ(manager->registerForAsyncData(5, AlertClient(0x80000, 1, asyncDataCallback)), 0);
  EXPECT_EQ(manager->registerForAsyncData(5, AlertClient(0x1, 1, asyncDataCallback)), 0);
  EXPECT_EQ(manager->registerForAsyncData(5, AlertClient(0x2, 2, asyncDataCallback)), 0);
  EXPECT_EQ(manager->registerForAsyncData(6, AlertClient(0x4, 3, asyncDataCallback)), 0);
  manager->accept(5, bytes({1, 2, 3}));
  // An empty packet is delivered to nobody, so the two lines expected below both come from the
  // three-byte packet.
  manager->accept(5, Data());
  EXPECT_EQ(takeSeen(), (std::vector<std::string>{"async 1 0 5 524288 3", "async 2 0 5 2 3"}));
  EXPECT_EQ(manager->unregisterForAsyncData(5, 1), 0);
  // Unregistering an id that was never registered is answered with 0 as well.
  EXPECT_EQ(manager->unregisterForAsyncData(5, 99), 0);
  manager->accept(5, bytes({1}));
  EXPECT_EQ(takeSeen(), (std::vector<std::string>{"async 2 0 5 2 1"}));
}

// Both kinds of exception must stay inside accept. Two packets to two throwing clients give four
// lines, which also shows that this manager keeps a client after a Win32Exception, unlike the
// report and panel managers.
TEST_F(ClientTablesTest, FailingAsyncDataClientDoesNotStopTheOthers) {
  CpdScannerAsyncDataManager* manager = CpdScannerAsyncDataManager::getInstance();
  manager->registerForAsyncData(5, AlertClient(1, 1, asyncDataCallback));
  manager->registerForAsyncData(5, AlertClient(1, 2, asyncDataCallback));
  win32Thrower = 1;
  otherThrower = 2;
  EXPECT_NO_THROW(manager->accept(5, bytes({9})));
  EXPECT_NO_THROW(manager->accept(5, bytes({9})));
  EXPECT_EQ(takeSeen().size(), 4u);
}

// Here a second registration replaces the first: client 7 is found with mask 2, not 1. That is the
// reverse of CpdScannerAsyncDataManager, where the first one stays. Note the argument order too:
// addClient takes the scanner first, findClient and removeClient the client first.
TEST_F(ClientTablesTest, AsyncDataRegistryKeepsOneRecordPerClientAndScanner) {
  AsyncDataClientRegistry* registry = AsyncDataClientRegistry::getInstance();
  EXPECT_EQ(registry->addClient(5, AlertClient(1, 7, asyncDataCallback)), 0);
  EXPECT_EQ(registry->addClient(5, AlertClient(2, 7, asyncDataCallback)), 0);
  AlertClient found;
  ASSERT_TRUE(registry->findClient(7, 5, found));
  EXPECT_EQ(found.mask, 2u);
  EXPECT_FALSE(registry->findClient(7, 6, found));
  EXPECT_EQ(registry->removeClient(7, 5), 0);
  EXPECT_FALSE(registry->findClient(7, 5, found));
  // Removing a record that is already gone still answers 0.
  EXPECT_EQ(registry->removeClient(7, 5), 0);
}

// Client 9 registers before client 3, yet 3 is called first. Client 3 registered with category 77
// and still hears category 1, so this task does not filter by category. The handle 12 in the lines
// is the task's own, as the notification sets none.
TEST_F(ClientTablesTest, PrinterNotificationsReachEveryClientInIdOrder) {
  NotificationTask task(12);
  EXPECT_EQ(task.registerClient(NotificationClient(9, 1, 0, nullptr, notificationCallback)), 0);
  EXPECT_EQ(task.registerClient(NotificationClient(3, 77, 0, nullptr, notificationCallback)), 0);
  Notification n;
  n.setCategory(1);
  n.setId(2);
  task.notify(n);
  EXPECT_EQ(takeSeen(), (std::vector<std::string>{"note 12 1 2 0 3", "note 12 1 2 0 9"}));
  n.getPayload().append(reinterpret_cast<const unsigned char*>("ab"), 2);
  // Client 3 is first in the order, so its throw would keep the notification from client 9 if
  // notify let it through.
  otherThrower = 3;
  EXPECT_NO_THROW(task.notify(n));
  EXPECT_EQ(takeSeen(), (std::vector<std::string>{"note 12 1 2 2 bytes 3", "note 12 1 2 2 bytes 9"}));
  EXPECT_EQ(task.unregisterClient(3), 0);
  // An unknown client is answered with 1 here, where the panel manager answers 0.
  EXPECT_EQ(task.unregisterClient(3), 1);
  EXPECT_EQ(task.doExecute(), 1);
}

// The second registration of client 1, with category 99, does not displace the first, or category
// 7 would no longer reach it. The callback is handed category 2, not the 7 it registered with.
TEST_F(ClientTablesTest, PanelClientHearsOfEachStateOnce) {
  HidNotificationManager* manager = HidNotificationManager::getInstance();
  const DWORD c = 7;
  EXPECT_EQ(manager->registerClient(20, NotificationClient(1, c, 0, nullptr, notificationCallback)), 0);
  EXPECT_EQ(manager->registerClient(20, NotificationClient(1, 99, 0, nullptr, notificationCallback)), 0);
  EXPECT_EQ(manager->registerClient(21, NotificationClient(2, c, 0, nullptr, notificationCallback)), 0);
  Notification n;
  n.setHandle(20);
  n.setCategory(c);
  n.setId(5);
  manager->acceptNotification(n);
  // The same id a second time is not delivered again; only the change from 5 to 6 makes a second
  // line.
  manager->acceptNotification(n);
  n.setId(6);
  manager->acceptNotification(n);
  // Category 8 matches no registration on handle 20, so nothing is added.
  n.setCategory(8);
  manager->acceptNotification(n);
  EXPECT_EQ(takeSeen(), (std::vector<std::string>{"note 20 2 5 0 1", "note 20 2 6 0 1"}));
  EXPECT_EQ(manager->unregisterClient(1, 20), 0);
  EXPECT_EQ(manager->unregisterClient(1, 20), 0);
}

// The kind of exception decides. Client 1 throws Win32Exception and is gone at the next
// notification; client 2 throws runtime_error and stays. All three still hear the first
// notification, since a failure does not cut the round short.
TEST_F(ClientTablesTest, PanelClientThrowingWin32ExceptionIsDroppedOthersStay) {
  HidNotificationManager* manager = HidNotificationManager::getInstance();
  EXPECT_EQ(manager->registerClient(20, NotificationClient(1, 7, 0, nullptr, notificationCallback)), 0u);
  EXPECT_EQ(manager->registerClient(20, NotificationClient(2, 7, 0, nullptr, notificationCallback)), 0u);
  EXPECT_EQ(manager->registerClient(20, NotificationClient(3, 7, 0, nullptr, notificationCallback)), 0u);
  win32Thrower = 1;
  otherThrower = 2;
  Notification n;
  n.setHandle(20);
  n.setCategory(7);
  n.setId(1);
  EXPECT_NO_THROW(manager->acceptNotification(n));
  EXPECT_EQ(takeSeen().size(), 3u);
  // A new id is needed, because a repeat of id 1 would be held back from every client and prove
  // nothing about who is still registered.
  n.setId(2);
  manager->acceptNotification(n);
  EXPECT_EQ(takeSeen(), (std::vector<std::string>{"note 20 2 2 0 2", "note 20 2 2 0 3"}));
  // The manager pointer must not be used after this, so the next call asks getInstance again. The
  // new instance knows no clients.
  HidNotificationManager::destroyInstance();
  HidNotificationManager::getInstance()->acceptNotification(n);
  EXPECT_TRUE(takeSeen().empty());
}

// Reports go out in order of registration, 2 before 1, not by id. The repeated registration of
// client 2 brings no second delivery.
TEST_F(ClientTablesTest, ReportsSkipEmptyAndNullReports) {
  HidReportManager* manager = HidReportManager::getInstance();
  EXPECT_EQ(manager->registerForReports(30, ReportCallback(2, reportCallback)), 0);
  EXPECT_EQ(manager->registerForReports(30, ReportCallback(1, reportCallback)), 0);
  EXPECT_EQ(manager->registerForReports(30, ReportCallback(2, reportCallback)), 0);
  EXPECT_EQ(manager->registerForReports(31, ReportCallback(3, reportCallback)), 0);
  // This eight-byte report of 1, 1 and zeros counts as null and is skipped. The same beginning
  // with nine or seven bytes is delivered, so the length is part of the test.
  manager->accept(30, bytes({1, 1, 0, 0, 0, 0, 0, 0}));
  manager->accept(30, Data());
  manager->accept(30, bytes({1, 1, 0, 0, 0, 0, 0, 0, 0}));
  manager->accept(30, bytes({1, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(takeSeen(), (std::vector<std::string>{"report 2 30 9", "report 1 30 9", "report 2 30 7",
                                                  "report 1 30 7"}));
}

// Clients 1 and 3 both throw, but only the Win32Exception of client 1 costs it its registration.
// Three lines for the first report show that client 2 and client 3 are still served after client 1
// has failed.
TEST_F(ClientTablesTest, ReportClientThrowingWin32ExceptionIsDroppedAfterTheDelivery) {
  HidReportManager* manager = HidReportManager::getInstance();
  EXPECT_EQ(manager->registerForReports(30, ReportCallback(1, reportCallback)), 0u);
  EXPECT_EQ(manager->registerForReports(30, ReportCallback(2, reportCallback)), 0u);
  EXPECT_EQ(manager->registerForReports(30, ReportCallback(3, reportCallback)), 0u);
  win32Thrower = 1;
  otherThrower = 3;
  EXPECT_NO_THROW(manager->accept(30, bytes({4, 2})));
  EXPECT_EQ(takeSeen().size(), 3u);
  manager->accept(30, bytes({4, 2}));
  EXPECT_EQ(takeSeen(), (std::vector<std::string>{"report 2 30 2", "report 3 30 2"}));
  manager->unregisterForReports(2, 30);
  // A second unregistration of the same client must do no harm.
  manager->unregisterForReports(2, 30);
  HidReportManager::destroyInstance();
  HidReportManager::getInstance()->accept(30, bytes({4, 2}));
  EXPECT_TRUE(takeSeen().empty());
}

// A fixture of its own, because the test reads the service log. The report manager is destroyed
// before the base fixture is torn down.
class ClientFailureLogTest : public ServiceFixture {
 protected:
  void TearDown() override {
    HidReportManager::destroyInstance();
    ServiceFixture::TearDown();
  }
};

TEST_F(ClientFailureLogTest, ClientFailureIsLoggedAndTheClientKept) {
  startServiceLog();
  // This fixture does not reset the shared throwers, so the test sets both itself.
  win32Thrower = 0;
  otherThrower = 2;
  HidReportManager* manager = HidReportManager::getInstance();
  EXPECT_EQ(manager->registerForReports(30, ReportCallback(2, reportCallback)), 0u);
  manager->accept(30, bytes({4}));
  manager->accept(30, bytes({4}));
  otherThrower = 0;
  // Two reports give two lines, so the runtime_error did not remove the client.
  EXPECT_EQ(takeSeen().size(), 2u);
  EXPECT_NE(serviceLogText().find("HidReportManager::accept() clientId=2 failed: client broken"), std::string::npos)
      << serviceLogText();
}

// A client may call back into the manager from its callback (its own
// unregistration, another registration) without a deadlock.
void unregisteringReportCallback(DWORD clientId, DWORD handle, const unsigned char*, DWORD) {
  record("self " + std::to_string(clientId));
  // This runs while accept is still delivering, so the manager's table changes in the middle of a
  // round. Holding a non-recursive lock across the callback would hang here.
  HidReportManager::getInstance()->unregisterForReports(clientId, handle);
  EXPECT_EQ(HidReportManager::getInstance()->registerForReports(handle, ReportCallback(50, reportCallback)), 0u);
}

// The callback receives the handle first, but unregisterClient wants the client first.
void unregisteringNotificationCallback(DWORD handle, DWORD, DWORD, const unsigned char*, DWORD, DWORD clientId) {
  record("self " + std::to_string(clientId));
  HidNotificationManager::getInstance()->unregisterClient(clientId, handle);
}

TEST_F(ClientTablesTest, CallbacksMayCallBackIntoTheirManager) {
  EXPECT_EQ(HidReportManager::getInstance()->registerForReports(30, ReportCallback(1, unregisteringReportCallback)), 0u);
  HidReportManager::getInstance()->accept(30, bytes({1}));
  HidReportManager::getInstance()->accept(30, bytes({2}));
  // The first report gives only "self 1": client 50, registered during that round, is not served
  // in it. The second report goes to 50 alone, as client 1 has left.
  EXPECT_EQ(takeSeen(), (std::vector<std::string>{"self 1", "report 50 30 1"}));

  EXPECT_EQ(HidNotificationManager::getInstance()->registerClient(
      20, NotificationClient(4, 7, 0, nullptr, unregisteringNotificationCallback)), 0u);
  Notification n;
  n.setHandle(20);
  n.setCategory(7);
  n.setId(1);
  HidNotificationManager::getInstance()->acceptNotification(n);
  // The id changes so that silence can only mean the client is gone, not that a repeated state was
  // held back.
  n.setId(2);
  HidNotificationManager::getInstance()->acceptNotification(n);
  EXPECT_EQ(takeSeen(), (std::vector<std::string>{"self 4"}));
}

// Clients come and go from the entry points while a reader thread delivers.
// A client is a slot that its owner frees right after unregistering it; a
// callback that is still running, or starts, once its slot is freed is the
// fault this guards against. Each manager has its own slots.
constexpr int kSlots = 8;
// Index of the first dimension of slotAlive; kTables is the number of managers and must stay last.
enum Table { kReports, kPanelNotifications, kAsyncData, kPrinterNotifications, kTables };
// A slot is set alive before its client is registered and cleared right after the unregistration
// returns, separately for each manager.
std::atomic<bool> slotAlive[kTables][kSlots];
// Callbacks only count here, from the reader thread; the test checks the total once, after the
// join.
std::atomic<int> deadCalls{0};

// The slot must be alive for the whole call, not only when it begins.
void checkSlot(Table table, DWORD clientId) {
  // The range test comes first, so that a wild client id is counted and never used as an index.
  if (clientId >= kSlots || !slotAlive[table][clientId]) {
    ++deadCalls;
    return;
  }
  // Yielding gives the main thread a chance to unregister and free the slot in the middle of the
  // call, which the second look then catches.
  for (int i = 0; i < 3; ++i) std::this_thread::yield();
  if (!slotAlive[table][clientId]) ++deadCalls;
}

// Reports and async data name the client first, the two notification callbacks last; each adapter
// picks out the id and its own manager's table.
void slotReport(DWORD clientId, DWORD, const unsigned char*, DWORD) { checkSlot(kReports, clientId); }

void slotPanelNotification(DWORD, DWORD, DWORD, const unsigned char*, DWORD, DWORD clientId) {
  checkSlot(kPanelNotifications, clientId);
}

void slotPrinterNotification(DWORD, DWORD, DWORD, const unsigned char*, DWORD, DWORD clientId) {
  checkSlot(kPrinterNotifications, clientId);
}

LONG slotAsyncData(DWORD clientId, DWORD, DWORD, DWORD, const unsigned char*, DWORD) {
  checkSlot(kAsyncData, clientId);
  return 0;
}

// The test holds each manager to one rule: once an unregistration has returned, no callback of
// that client is running or will start.
TEST_F(ClientTablesTest, ClientsComeAndGoWhileTheReaderDelivers) {
  deadCalls = 0;
  for (auto& table : slotAlive) {
    for (auto& alive : table) alive = false;
  }
  HidReportManager* reports = HidReportManager::getInstance();
  HidNotificationManager* notifications = HidNotificationManager::getInstance();
  CpdScannerAsyncDataManager* asyncData = CpdScannerAsyncDataManager::getInstance();
  NotificationTask printerTask(40);

  std::atomic<bool> stop{false};
  std::thread reader([&] {
    DWORD id = 0;
    // Three bytes, so that the report manager takes it neither for empty nor for the null report
    // and really delivers it.
    const Data report = bytes({2, 0, 1});
    while (!stop) {
      reports->accept(30, report);
      asyncData->accept(31, report);
      Notification n;
      n.setHandle(32);
      n.setCategory(7);
      // A fresh id each time, since the panel manager would hold back a repeat and the callback
      // would hardly run.
      n.setId(++id);
      notifications->acceptNotification(n);
      n.setHandle(40);
      printerTask.notify(n);
    }
  });

  for (int round = 0; round < 400; ++round) {
    // The 400 rounds use each of the 8 slots 50 times; round 11, for example, takes slot 3. Ids
    // are thus soon reused after being freed.
    const DWORD slot = static_cast<DWORD>(round % kSlots);
    // Alive before registering, because the reader may call the client as soon as it is in the
    // table.
    for (auto& table : slotAlive) table[slot] = true;
    EXPECT_EQ(reports->registerForReports(30, ReportCallback(slot, slotReport)), 0u);
    EXPECT_EQ(notifications->registerClient(32, NotificationClient(slot, 7, 0, nullptr, slotPanelNotification)), 0u);
    asyncData->registerForAsyncData(31, AlertClient(1, slot, slotAsyncData));
    EXPECT_EQ(printerTask.registerClient(NotificationClient(slot, 1, 0, nullptr, slotPrinterNotification)), 0u);
    // The slot is freed directly after each unregistration, with no pause, so a manager that
    // returned while the callback was still running would be caught.
    reports->unregisterForReports(slot, 30);
    slotAlive[kReports][slot] = false;
    notifications->unregisterClient(slot, 32);
    slotAlive[kPanelNotifications][slot] = false;
    asyncData->unregisterForAsyncData(31, slot);
    slotAlive[kAsyncData][slot] = false;
    printerTask.unregisterClient(slot);
    slotAlive[kPrinterNotifications][slot] = false;
  }
  stop = true;
  // The reader uses this function's locals by reference, and the managers that TearDown destroys,
  // so it must have ended before either goes away.
  reader.join();
  EXPECT_EQ(deadCalls.load(), 0);
}

}  // namespace
