// Print, property, scan and panel round trips through the exports, in one
// process with small test devices of the model (made by factories of their
// own kinds) whose connections come from the fake transport plug-in through
// the real transport loader.
#include "export/Common/Data.h"
#include "export/Common/PersistenceStore.h"
#include "export/Common/QmxSettings.h"
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/spooler.h"
#include "protocols/TransportNames.h"
#include "service/api/QmxApi.h"
#include "service/model/events/AsyncDataClientRegistry.h"
#include "service/model/frame/HidStore.h"
#include "service/model/frame/PrinterStore.h"
#include "service/model/frame/ScannerStore.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/testing/FakeTransportHarness.h"
#include "service/testing/TestDevices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Calls the exports directly in the test's own process, so the tests can also look into the
// stores, the client registry and the device objects behind them. The kind named in a stored
// record selects one of the fixture's factories, which builds a test device; its connections lead
// into the fake plug-in. Packets and notifications delivered by the fake travel back to the client
// callbacks, which add lines to a shared list. Factories must exist before a stored device is
// first brought in, and the plug-in must be loaded before its control is scripted. Tests wait for
// idle before they read the list.
constexpr DWORD kClient = 7;
constexpr DWORD kOther = 8;
constexpr DWORD kWait = 10000;

// Guards the list below, as a callback can add a line while the test thread runs on.
std::mutex seenLock;
std::vector<std::string> seen;

void record(const std::string& line) {
  std::lock_guard<std::mutex> guard(seenLock);
  seen.push_back(line);
}

// Swaps the list out under the lock, so each check sees just the lines added since the previous
// take, and SetUp can use it to drop leftovers.
std::vector<std::string> takeSeen() {
  std::lock_guard<std::mutex> guard(seenLock);
  std::vector<std::string> lines;
  lines.swap(seen);
  return lines;
}

// Client before handle: bytes 01 02 03 from panel 90 for client 7 give "report 7 90 010203".
void onReport(DWORD clientId, DWORD handle, const unsigned char* report, DWORD length) {
  record("report " + std::to_string(clientId) + " " + std::to_string(handle) + " " + toHexString(report, length));
}

// Here the client comes last: "note 90 2 5 8" is handle 90, category 2, id 5, client 8.
void onNotification(DWORD handle, DWORD category, DWORD id, const unsigned char*, DWORD, DWORD clientId) {
  record("note " + std::to_string(handle) + " " + std::to_string(category) + " " + std::to_string(id) + " " +
         std::to_string(clientId));
}

LONG onScanData(DWORD clientId, DWORD, DWORD handle, DWORD, const unsigned char* data, DWORD length) {
  record("scan " + std::to_string(clientId) + " " + std::to_string(handle) + " " + toHexString(data, length));
  return 0;
}

// Does nothing; it only gives the alert registration a valid function, and that registration is
// expected to be refused.
void onAlert(DWORD, const unsigned char*, DWORD, DWORD) {}

// A printer whose print data go down its "print" connection into the fake
// plug-in, with a cache and a cancel the tests can tell apart.
// Its operations are serialised, as a device's lock serialises them.
class ApiPrinter : public TestPrinter {
 public:
  // The connection exists only if something was printed. This destructor runs before that of
  // TestPrinter, so the connection goes back while the base part is still whole.
  ~ApiPrinter() override {
    if (print) releaseConnection(print);
  }
  // The lock is held for the whole operation. std::mutex is not recursive, so a locked operation
  // must call the base version by name and never another locked override of the same object, or it
  // would block itself.
  DWORD doOpen() override {
    std::lock_guard guard(deviceLock);
    return TestPrinter::doOpen();
  }
  DWORD doClose() override {
    std::lock_guard guard(deviceLock);
    return TestPrinter::doClose();
  }
  DWORD doStartJob(const PrintJobInfo& job) override {
    std::lock_guard guard(deviceLock);
    return TestPrinter::doStartJob(job);
  }
  DWORD doEndJob() override {
    std::lock_guard guard(deviceLock);
    return TestPrinter::doEndJob();
  }
  // The base call notes "print" and the size; its result is not used. The connection is fetched on
  // the first print and kept for later ones. The answer is the error code that the write leaves in
  // the data.
  DWORD doPrint(Data& data) override {
    std::lock_guard guard(deviceLock);
    TestPrinter::doPrint(data);
    if (!print) print = getConnection(ConnectionName::print);
    print->doWrite(data);
    return data.getErrorCode();
  }
  // Answers 995 (ERROR_OPERATION_ABORTED), the code the tests expect from writes after a cancel,
  // while the cancel export itself is expected to answer 0.
  DWORD doCancelPrint() override {
    std::lock_guard guard(deviceLock);
    TestPrinter::doCancelPrint();
    return ERROR_OPERATION_ABORTED;
  }
  // Three fixed bytes, so a test can offer a buffer of two and see the needed length. This is the
  // one override here that does not take the lock.
  DWORD doGetCache(Data& cache) override {
    const unsigned char bytes[3] = {1, 2, 3};
    cache = Data(bytes, 3);
    return 0;
  }

 private:
  std::mutex deviceLock;
  // Null until the first print; handed back with releaseConnection in the destructor, not in
  // doClose.
  LinkedComponent* print = nullptr;
};

// A scanner that opens a connection (so that the plug-in delivers its data)
// and records the job parameters handed to it.
class ApiScanner : public TestScanner {
 public:
  ~ApiScanner() override {
    if (connection) releaseConnection(connection);
  }
  // The connection is fetched once and used again if the scanner is reopened; closing it does not
  // give it back. What the connection's open answers becomes the device's answer.
  DWORD doOpen() override {
    if (!connection) connection = getConnection("scan");
    return connection->open();
  }
  DWORD doClose() override { return connection ? connection->close() : 0; }
  using TestScanner::doExchangeData;
  // Notes the job parameters set during a scan. "Speed" with 30 arrives as
  // "<0>Speed</0><1>30</1>". The text is built from pointer and size, so it needs no terminating
  // null. The using line above keeps the other base overloads visible, which this override would
  // otherwise hide.
  DWORD doExchangeData(DWORD clientId, Data& data) override {
    calls.push_back("job " + std::to_string(clientId) + " " +
                    std::string(reinterpret_cast<const char*>(data.getBuffer()), data.size()));
    return 0;
  }

 private:
  LinkedComponent* connection = nullptr;
};

// A panel that opens its "report" connection and takes report clients
// unless told to refuse them.
class ApiHid : public TestHid {
 public:
  ~ApiHid() override {
    if (connection) releaseConnection(connection);
  }
  // Returns what the connection's open returns, which is how a result scripted with setOpenResult
  // comes out of QmxOpenHid.
  DWORD doOpen() override {
    if (!connection) connection = getConnection(ConnectionName::report);
    return connection->open();
  }
  DWORD doClose() override { return connection ? connection->close() : 0; }
  // 0 accepts the client; any other value of refuseReports is given back as the refusal.
  DWORD doRegisterForReports(const ReportCallback&) override { return refuseReports.load(); }
  DWORD doUnregisterForReports(DWORD) override { return 0; }

  // Static because the panel is created behind the exports, where a test has no object to set it
  // on. It applies to every ApiHid at once, so SetUp puts it back to 0.
  static std::atomic<DWORD> refuseReports;

 private:
  LinkedComponent* connection = nullptr;
};
std::atomic<DWORD> ApiHid::refuseReports{0};

// The caller receives a raw pointer and hands it on, either to bind or to whoever asked the
// factory; nothing here deletes it. The text is set first, so the device is never passed on
// without its record.
template <class Device>
Device* madeFrom(const std::string& text) {
  auto* device = new Device();
  device->setTransportString(text);
  return device;
}

// Binds its device in the constructor, so the interface never exists without one. The scanner and
// panel versions below work the same way.
class ApiPrinterInterface : public PrinterInterface {
 public:
  explicit ApiPrinterInterface(const std::string& text) { bind(madeFrom<ApiPrinter>(text)); }
};
class ApiScannerInterface : public ScannerInterface {
 public:
  explicit ApiScannerInterface(const std::string& text) { bind(madeFrom<ApiScanner>(text)); }
};
class ApiHidInterface : public HidInterface {
 public:
  explicit ApiHidInterface(const std::string& text) { bind(madeFrom<ApiHid>(text)); }
};

// One class serves all three kinds; an instance stands for the kind given as its key, which
// matches the kind in a device's record.
class ApiFactory : public DeviceFactory {
 public:
  explicit ApiFactory(const std::string& key) : DeviceFactory(key, true) {}
  PrinterInterface* doMakePrinter(const std::string& text) override { return new ApiPrinterInterface(text); }
  ScannerInterface* doMakeScanner(const std::string& text) override { return new ApiScannerInterface(text); }
  HidInterface* doMakeHid(const std::string& text) override { return new ApiHidInterface(text); }
  // The only maker that has to look at the key, because the return type does not tell the kind.
  // Any key other than the scanner's or the panel's gives a printer.
  Device* doMakeDevice(const std::string& text) override {
    const std::string kind = getKey();
    if (kind == "ApiScanner") return madeFrom<ApiScanner>(text);
    if (kind == "ApiHid") return madeFrom<ApiHid>(text);
    return madeFrom<ApiPrinter>(text);
  }
};

class ServiceDevicesTest : public ::testing::Test {
 protected:
  // Order matters: the service is started first, then the transport and the factories are
  // registered, all before a test stores or opens a device.
  void SetUp() override {
    takeSeen();
    ApiHid::refuseReports = 0;
    ASSERT_EQ(QmxInitialize(), 0u);
    fake_transport::registerTransport();
    factories.emplace_back(std::make_unique<ApiFactory>("ApiPrinter"));
    factories.emplace_back(std::make_unique<ApiFactory>("ApiScanner"));
    factories.emplace_back(std::make_unique<ApiFactory>("ApiHid"));
  }
  // The factories are members and go only after this method, so devices still held at the stop are
  // removed while their factories exist.
  void TearDown() override { EXPECT_EQ(QmxUninitialize(), 0u); }

  // Without a port argument the record stays as deviceText made it; with one, the port name is set
  // in it.
  static std::string text(DWORD handle, const char* kind, const char* port = nullptr) {
    std::string record = fake_transport::deviceText(handle, kind);
    if (port) setStringProperty(record, PropertyKey::Portname, port);
    return record;
  }
  static void store(const char* section, DWORD handle, const std::string& record) {
    ASSERT_EQ(PersistenceStore::getInstance()->setEntry(section, handle, record), 0u);
  }
  // Needs a loaded plug-in, so use it only after a call that loads one, such as an open or a
  // discovery.
  static FakeTransportControl& fake() {
    FakeTransportControl* control = fake_transport::control();
    EXPECT_NE(control, nullptr);
    return *control;
  }
  // Gives the live object, so the printer must be in memory and its record of kind "ApiPrinter",
  // or the cast is wrong. The pointer is good only until the last close unloads the printer.
  static ApiPrinter* printer(DWORD handle) {
    auto& found = PrinterStore::getInstance()->find(handle);
    return static_cast<ApiPrinter*>(found.getPrinter());
  }
  static ApiScanner* scanner(DWORD handle) {
    return static_cast<ApiScanner*>(ScannerStore::getInstance()->find(handle).getScanner());
  }

  std::vector<std::unique_ptr<ApiFactory>> factories;
};

TEST_F(ServiceDevicesTest, APrintJobRunsFromOpenToCloseThroughThePlugIn) {
  store("PrinterStore", 70, text(70, "ApiPrinter", "USB001"));
  ASSERT_EQ(QmxOpenPrinter(kClient, 70), 0u);
  EXPECT_EQ(fake().getOpenCount(70, ConnectionName::bidi), 1);

  ASSERT_EQ(QmxStartJobPrinter(kClient, 70, 12, "Report.doc", "host", "name", ""), 0u);
  EXPECT_EQ(QmxStartJobPrinter(kOther, 70, 13, "Other.doc", "", "", ""), static_cast<DWORD>(ERROR_BUSY))
      << "one job at a time";
  const Bytes page(65536, 0x42);
  DWORD written = 0;
  EXPECT_EQ(QmxWritePrinter(kClient, 70, page.data(), static_cast<DWORD>(page.size()), &written), 0u);
  EXPECT_EQ(written, 65536u);
  EXPECT_EQ(QmxWritePrinter(kOther, 70, page.data(), 10, &written), 5u) << "only the job's owner writes";
  // The variable still held 65536 from the accepted write, so the 0 shows that a refused call sets
  // the count too.
  EXPECT_EQ(written, 0u);
  const auto visits = fake().getVisits(70);
  ASSERT_FALSE(visits.empty());
  // Ten characters are "write " and the first two bytes in hex, enough to recognise the page
  // without spelling out 65536 bytes.
  EXPECT_EQ(visits.back().substr(0, 10), "write 4242");

  LONG state = 0;
  EXPECT_EQ(QmxGetCurrentStatePrinter(kClient, 70, &state), 0u);
  EXPECT_EQ(state, 3);
  unsigned char cache[8] = {};
  DWORD length = 0;
  // Two bytes of room for a cache of three: the call answers 122 (ERROR_INSUFFICIENT_BUFFER) and
  // reports the needed 3, so the client can ask again with a larger buffer.
  EXPECT_EQ(QmxGetCachePrinter(kClient, 70, cache, 2, &length), 122u);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(QmxGetCachePrinter(kClient, 70, cache, sizeof cache, &length), 0u);
  EXPECT_EQ(Bytes(cache, cache + length), Bytes({1, 2, 3}));

  EXPECT_EQ(QmxEndJobPrinter(kOther, 70), 5u);
  EXPECT_EQ(QmxEndJobPrinter(kClient, 70), 0u);
  // The job record: the print object and the three texts, " " in place of
  // an empty fourth one.
  const PrintJobInfo& job = printer(70)->getJobInfo();
  EXPECT_EQ(job.getSpoolerJobId(), 12);
  EXPECT_EQ(job.getQueueName(), "Report.doc");
  EXPECT_EQ(job.getHostName(), "host");
  EXPECT_EQ(job.getJobName(), "name");
  EXPECT_EQ(job.getUserName(), " ");
  // The start, write and end refused to client 8 leave no entry, so they were stopped before they
  // reached the device.
  EXPECT_EQ(printer(70)->calls, (std::vector<std::string>{"open", "start name", "print 65536", "end"}));

  // The job reference and the calls belong to the printer object, so they are read before this
  // close destroys it.
  EXPECT_EQ(QmxClosePrinter(kClient, 70), 0u);
  EXPECT_FALSE(PrinterStore::getInstance()->contains(70)) << "the last close unloads the printer";
  EXPECT_EQ(fake().getCloseCount(70, ConnectionName::bidi), 1);
}

TEST_F(ServiceDevicesTest, ACancelEndsEveryFurtherWriteOfTheJobButNotOfTheNext) {
  store("PrinterStore", 71, text(71, "ApiPrinter"));
  ASSERT_EQ(QmxOpenPrinter(kClient, 71), 0u);
  EXPECT_EQ(QmxCancelJobPrinter(kClient, 71), 0u) << "no job: nothing to cancel";
  ASSERT_EQ(QmxStartJobPrinter(kClient, 71, 1, "first", "", "", "user"), 0u);
  const unsigned char data[4] = {1, 2, 3, 4};
  DWORD written = 0;
  EXPECT_EQ(QmxWritePrinter(kClient, 71, data, 4, &written), 0u);
  EXPECT_EQ(QmxCancelJobPrinter(kOther, 71), 0u) << "any client may cancel";
  EXPECT_EQ(QmxWritePrinter(kClient, 71, data, 4, &written), ERROR_OPERATION_ABORTED);
  EXPECT_EQ(written, 4u) << "what was handed over stays handed over";
  // Asked a second time because the cancel must hold until the job ends, not just for the next
  // write.
  EXPECT_EQ(QmxWritePrinter(kClient, 71, data, 4, &written), ERROR_OPERATION_ABORTED);
  EXPECT_EQ(QmxEndJobPrinter(kClient, 71), 0u);

  ASSERT_EQ(QmxStartJobPrinter(kClient, 71, 2, "second", "", "", "user"), 0u);
  EXPECT_EQ(QmxWritePrinter(kClient, 71, data, 4, &written), 0u);
  EXPECT_EQ(QmxEndJobPrinter(kClient, 71), 0u);
  EXPECT_EQ(QmxClosePrinter(kClient, 71), 0u);
}

TEST_F(ServiceDevicesTest, AClientsLastCloseEndsTheJobItOwns) {
  store("PrinterStore", 72, text(72, "ApiPrinter"));
  ASSERT_EQ(QmxOpenPrinter(kClient, 72), 0u);
  ASSERT_EQ(QmxOpenPrinter(kOther, 72), 0u);
  ASSERT_EQ(QmxStartJobPrinter(kClient, 72, 1, "job", "", "", ""), 0u);
  // Client 8 still has the printer open, so the object stays in memory and its calls can be read
  // afterwards.
  EXPECT_EQ(QmxClosePrinter(kClient, 72), 0u);
  const std::vector<std::string> calls = printer(72)->calls;
  ASSERT_GE(calls.size(), 3u);
  // The abandoned job is cancelled before it is ended, and only then is the device closed. Only
  // the last three entries are compared, as the opens and the start come before them.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"cancel", "end", "close"}));
  // Succeeds only if the closed client no longer owns a job; otherwise the printer would still be
  // busy.
  EXPECT_EQ(QmxStartJobPrinter(kOther, 72, 2, "next", "", "", ""), 0u);
  EXPECT_EQ(QmxEndJobPrinter(kOther, 72), 0u);
  EXPECT_EQ(QmxClosePrinter(kOther, 72), 0u);
}

TEST_F(ServiceDevicesTest, ACancelledJobThatALastCloseEndsDoesNotCancelTheNextJob) {
  store("PrinterStore", 79, text(79, "ApiPrinter"));
  ASSERT_EQ(QmxOpenPrinter(kClient, 79), 0u);
  ASSERT_EQ(QmxStartJobPrinter(kClient, 79, 1, "first", "", "", ""), 0u);
  EXPECT_EQ(QmxCancelJobPrinter(kClient, 79), 0u);
  // The client goes away without ending its job: the close ends it.
  EXPECT_EQ(QmxClosePrinter(kClient, 79), 0u);

  // The sole client has closed, so this open brings the printer in anew. A cancel remembered
  // anywhere beyond the job would show in the write below.
  ASSERT_EQ(QmxOpenPrinter(kOther, 79), 0u);
  ASSERT_EQ(QmxStartJobPrinter(kOther, 79, 2, "second", "", "", ""), 0u);
  const unsigned char data[4] = {1, 2, 3, 4};
  DWORD written = 0;
  EXPECT_EQ(QmxWritePrinter(kOther, 79, data, 4, &written), 0u) << "the first job's cancel is not the second's";
  EXPECT_EQ(written, 4u);
  EXPECT_EQ(QmxEndJobPrinter(kOther, 79), 0u);
  EXPECT_EQ(QmxClosePrinter(kOther, 79), 0u);
}

TEST_F(ServiceDevicesTest, ACloseByAClientWithoutAnOpenLeavesTheOthersOpen) {
  store("PrinterStore", 73, text(73, "ApiPrinter"));
  ASSERT_EQ(QmxOpenPrinter(kClient, 73), 0u);
  EXPECT_EQ(QmxClosePrinter(kOther, 73), 1u);
  // Repeated because a refused close must not count down the uses of client 7; if it did, the
  // printer could be unloaded under that client.
  EXPECT_EQ(QmxClosePrinter(kOther, 73), 1u);
  ASSERT_TRUE(PrinterStore::getInstance()->contains(73));
  EXPECT_EQ(QmxStartJobPrinter(kClient, 73, 1, "job", "", "", ""), 0u);
  EXPECT_EQ(QmxEndJobPrinter(kClient, 73), 0u);
  EXPECT_EQ(QmxClosePrinter(kClient, 73), 0u);
  EXPECT_FALSE(PrinterStore::getInstance()->contains(73));
}

TEST_F(ServiceDevicesTest, AFailedOpenRediscoversTheDeviceOnceABusyOneDoesNot) {
  store("PrinterStore", 74, text(74, "ApiPrinter"));
  store("PrinterStore", 75, text(75, "ApiPrinter"));
  // Load the plug-in, then script the opens.
  ASSERT_EQ(QmxDiscovery(kClient, "FAKE", ""), 0u);
  fake().setOpenResult(74, 31);
  fake().setOpenResult(75, 170);

  // The first open fails with 31, the device is searched for by its record text, and the second
  // open fails with 31 as well, which is the answer the client gets.
  EXPECT_EQ(QmxOpenPrinter(kClient, 74), 31u);
  EXPECT_EQ(fake().getOpenCount(74, ConnectionName::bidi), 2) << "one more open after the rediscovery";
  EXPECT_EQ(fake().getLastDiscoverSpecific(), text(74, "ApiPrinter"));
  EXPECT_FALSE(PrinterStore::getInstance()->contains(74)) << "the use counts went back";

  // 170 is ERROR_BUSY: the device was found but is in use, so searching for it again would gain
  // nothing and one open is enough.
  EXPECT_EQ(QmxOpenPrinter(kClient, 75), 170u);
  EXPECT_EQ(fake().getOpenCount(75, ConnectionName::bidi), 1);
  // Still the text of printer 74, which is how the test sees that no search was made for 75.
  EXPECT_EQ(fake().getLastDiscoverSpecific(), text(74, "ApiPrinter")) << "no rediscovery for a busy device";
  EXPECT_FALSE(PrinterStore::getInstance()->contains(75));
}

TEST_F(ServiceDevicesTest, AnOpenDeviceIsNotDeletedAClosedOneIsGoneForGood) {
  store("PrinterStore", 76, text(76, "ApiPrinter"));
  ASSERT_EQ(QmxOpenPrinter(kClient, 76), 0u);
  EXPECT_EQ(QmxDeletePrinter(kClient, 76), 170u);
  EXPECT_EQ(QmxClosePrinter(kClient, 76), 0u);
  EXPECT_EQ(QmxDeletePrinter(kClient, 76), 0u);
  // The record is gone, so there is nothing left to bring the printer in from, and the open
  // answers 6.
  EXPECT_EQ(QmxOpenPrinter(kClient, 76), 6u);

  // Scanner and panel share the number 77, since records are kept by section and handle together.
  store("ScannerStore", 77, text(77, "ApiScanner"));
  store("HidStore", 77, text(77, "ApiHid"));
  ASSERT_EQ(QmxOpenScanner(kClient, 77), 0u);
  EXPECT_EQ(QmxDeleteScanner(kClient, 77), 170u);
  EXPECT_EQ(QmxCloseScanner(kClient, 77), 0u);
  // The panel's record goes; the scanner's record of the same number stays.
  EXPECT_EQ(QmxDeleteHid(kClient, 77), 0u);
  std::string kept;
  EXPECT_EQ(PersistenceStore::getInstance()->getEntry("ScannerStore", 77, kept), 0u);
  EXPECT_EQ(QmxOpenHid(kClient, 77), 6u);
  EXPECT_EQ(QmxDeleteScanner(kClient, 77), 0u);
  EXPECT_EQ(QmxOpenScanner(kClient, 77), 6u);
}

TEST_F(ServiceDevicesTest, PropertiesAreWrittenThroughTheDeviceAndReadBackFromItsRecord) {
  store("PrinterStore", 78, text(78, "ApiPrinter", "USB001"));
  // The printer was never opened. Each property call brings it in for its own duration, which the
  // check on the store below confirms.
  EXPECT_EQ(QmxSetLongPrinter(kClient, 78, PropertyKey::TrueEndOfJob, 1), 0u);
  EXPECT_EQ(QmxSetStringPrinter(kClient, 78, PropertyKey::Portname, "NEWPORT", 0), 0u) << "the length is not used";
  const unsigned char revision[2] = {0x0A, 0x1B};
  EXPECT_EQ(QmxSetByteArrayPrinter(kClient, 78, PropertyKey::NpaRevisionLevel, revision, 2), 0u);
  EXPECT_FALSE(PrinterStore::getInstance()->contains(78)) << "brought in only for the calls";

  LONG value = 0;
  EXPECT_EQ(QmxGetLongPrinter(kClient, 78, PropertyKey::TrueEndOfJob, &value), 0u);
  EXPECT_EQ(value, 1);
  char port[16] = {};
  DWORD needed = 0;
  EXPECT_EQ(QmxGetStringPrinter(kClient, 78, PropertyKey::Portname, port, sizeof port, &needed), 0u);
  EXPECT_STREQ(port, "NEWPORT");
  unsigned char bytes[4] = {};
  DWORD length = 0;
  EXPECT_EQ(QmxGetByteArrayPrinter(kClient, 78, PropertyKey::NpaRevisionLevel, bytes, 4, &length), 0u);
  EXPECT_EQ(Bytes(bytes, bytes + length), Bytes({0x0A, 0x1B}));

  // A key that is not "Writeable" is refused and changes nothing.
  EXPECT_EQ(QmxSetLongPrinter(kClient, 78, PropertyKey::Handle, 99), 87u);
  EXPECT_EQ(QmxGetLongPrinter(kClient, 78, PropertyKey::Handle, &value), 0u);
  EXPECT_EQ(value, 78);
  // A device that refuses the change keeps the old value.
  fake().setVisitorResult(PropertyKey::TrueEndOfJob, 31);
  // The refused 0 differs from the stored 1, so the read that follows would reveal a record
  // changed without the device's consent. The record may change only after the device has
  // accepted.
  EXPECT_EQ(QmxSetLongPrinter(kClient, 78, PropertyKey::TrueEndOfJob, 0), 31u);
  EXPECT_EQ(QmxGetLongPrinter(kClient, 78, PropertyKey::TrueEndOfJob, &value), 0u);
  EXPECT_EQ(value, 1);
}

TEST_F(ServiceDevicesTest, AScanJobRunsWithItsParametersExchangesAndData) {
  store("ScannerStore", 80, text(80, "ApiScanner"));
  ASSERT_EQ(QmxOpenScanner(kClient, 80), 0u);
  ASSERT_EQ(QmxRegisterForAsyncDataScanner(kClient, 80, 0xFF, onScanData), 0u);
  AlertClient recorded;
  // Looks into the registry itself, so the registration is proved before any data arrives.
  EXPECT_TRUE(AsyncDataClientRegistry::getInstance()->findClient(kClient, 80, recorded));

  ASSERT_EQ(QmxStartJobScanner(kClient, 80, "<Resolution>300</Resolution>"), 0u);
  EXPECT_EQ(QmxStartJobScanner(kOther, 80, ""), 5u);
  // The number is passed on as text, numbered in pairs: name first, value second, as the call list
  // below shows.
  EXPECT_EQ(QmxSetJobLongScanner(kClient, 80, "Speed", 30), 0u);
  EXPECT_EQ(QmxSetJobStringScanner(kClient, 80, "Mode", "Color"), 0u);

  const unsigned char request[5] = {0x1B, 0x73, 0x64, 0x00, 0x01};
  unsigned char reply[8] = {};
  DWORD replyLength = 9;
  // The test scanner sends the request back as its reply. Five bytes do not fit into four, so the
  // call answers 122 and replaces the 9 in replyLength with the needed 5; the second call has room
  // for eight.
  EXPECT_EQ(QmxExchangeDataScanner(kClient, 80, request, 5, reply, 4, &replyLength), 122u);
  EXPECT_EQ(replyLength, 5u);
  EXPECT_EQ(QmxExchangeDataScanner(kClient, 80, request, 5, reply, sizeof reply, &replyLength), 0u);
  EXPECT_EQ(Bytes(reply, reply + replyLength), Bytes(request, request + 5));

  fake().deliverPacket(80, {0x1B, 0x73, 0x64, 0x05});
  ASSERT_TRUE(fake().waitIdle(kWait));
  EXPECT_EQ(takeSeen(), std::vector<std::string>{"scan 7 80 1b736405"});

  EXPECT_EQ(QmxEndJobScanner(kOther, 80), 5u);
  EXPECT_EQ(QmxEndJobScanner(kClient, 80), 0u);
  EXPECT_EQ(QmxCancelJobScanner(kOther, 80), 0u) << "cancel has no owner test";
  // The start and end refused to client 8 are missing here, but its cancel is present. The two
  // data exchanges leave no entry in this list.
  EXPECT_EQ(scanner(80)->calls,
            (std::vector<std::string>{"start 7 <Resolution>300</Resolution>", "job 7 <0>Speed</0><1>30</1>",
                                      "job 7 <0>Mode</0><1>Color</1>", "end 7", "cancel 8"}));
  LONG state = 9;
  EXPECT_EQ(QmxGetCurrentStateScanner(kClient, 80, &state), 0u);
  EXPECT_EQ(state, 0);

  EXPECT_EQ(QmxUnregisterForAsyncDataScanner(kClient, 80), 0u);
  EXPECT_FALSE(AsyncDataClientRegistry::getInstance()->findClient(kClient, 80, recorded));
  // With the client unregistered, this packet must produce no line, although the scanner is still
  // open.
  fake().deliverPacket(80, {0x1B, 0x73, 0x64, 0x06});
  ASSERT_TRUE(fake().waitIdle(kWait));
  EXPECT_TRUE(takeSeen().empty());
  EXPECT_EQ(QmxCloseScanner(kOther, 80), 1u);
  EXPECT_EQ(QmxCloseScanner(kClient, 80), 0u);
  EXPECT_FALSE(ScannerStore::getInstance()->contains(80));
}

TEST_F(ServiceDevicesTest, AScannerThatIsNotOpenRefusesDataClientsAndNoneIsRecorded) {
  store("ScannerStore", 81, text(81, "ApiScanner"));
  EXPECT_EQ(QmxRegisterForAsyncDataScanner(kClient, 81, 1, onScanData), 6u);
  AlertClient recorded;
  // The refusal must leave nothing in the registry, or later data would be sent to a client that
  // was told no.
  EXPECT_FALSE(AsyncDataClientRegistry::getInstance()->findClient(kClient, 81, recorded));
}

TEST_F(ServiceDevicesTest, PanelReportsAndNotificationsReachTheirClients) {
  store("HidStore", 90, text(90, "ApiHid"));
  ASSERT_EQ(QmxOpenHid(kClient, 90), 0u);
  ASSERT_EQ(QmxRegisterForReportsHid(kClient, 90, onReport), 0u);
  // Client 8 never opened the panel; being registered is enough to receive its notifications.
  ASSERT_EQ(QmxRegisterForNotificationsHid(kOther, 90, onNotification), 0u);

  fake().deliverPacket(90, {0x01, 0x02, 0x03});
  fake().deliverNotification(90, 2, 5);
  ASSERT_TRUE(fake().waitIdle(kWait));
  EXPECT_EQ(takeSeen(), (std::vector<std::string>{"report 7 90 010203", "note 90 2 5 8"}));
  LONG state = 0;
  EXPECT_EQ(QmxGetCurrentStateHid(kClient, 90, &state), 0u);
  // The 5 is the id of the notification delivered above; no call of the test has set a state.
  EXPECT_EQ(state, 5);

  EXPECT_EQ(QmxUnregisterForReportsHid(kClient, 90), 0u);
  EXPECT_EQ(QmxUnregisterForNotificationsHid(kOther, 90), 0u);
  fake().deliverPacket(90, {0x01, 0x02, 0x04});
  fake().deliverNotification(90, 2, 6);
  ASSERT_TRUE(fake().waitIdle(kWait));
  EXPECT_TRUE(takeSeen().empty());
  EXPECT_EQ(QmxCloseHid(kClient, 90), 0u);
  // The first close unloaded the panel, so the answer is 6, not the 1 that a client without an
  // open gets from a device still in memory.
  EXPECT_EQ(QmxCloseHid(kClient, 90), 6u) << "no longer in memory";
}

TEST_F(ServiceDevicesTest, APanelThatRefusesAReportClientLeavesNoneBehind) {
  store("HidStore", 91, text(91, "ApiHid"));
  EXPECT_EQ(QmxRegisterForReportsHid(kClient, 91, onReport), 6u) << "not open";
  ASSERT_EQ(QmxOpenHid(kClient, 91), 0u);
  ApiHid::refuseReports = 31;
  EXPECT_EQ(QmxRegisterForReportsHid(kClient, 91, onReport), 31u);
  // The panel is open and delivering, so an empty list means that the refused client was not kept.
  fake().deliverPacket(91, {0x01, 0x02, 0x03});
  ASSERT_TRUE(fake().waitIdle(kWait));
  EXPECT_TRUE(takeSeen().empty());
  EXPECT_EQ(QmxCloseHid(kClient, 91), 0u);
}

TEST_F(ServiceDevicesTest, APanelAnswering52Or170IsNotRediscovered) {
  store("HidStore", 92, text(92, "ApiHid"));
  store("HidStore", 93, text(93, "ApiHid"));
  store("HidStore", 94, text(94, "ApiHid"));
  // Loads the plug-in, so that the results of the opens can be scripted before the first open.
  ASSERT_EQ(QmxDiscovery(kClient, "FAKE", ""), 0u);
  fake().setOpenResult(92, 52);
  fake().setOpenResult(93, 170);
  fake().setOpenResult(94, 31);
  // The two answers that must not cause a search come first. getLastDiscoverSpecific then has
  // nothing to show until panel 94 fails with 31.
  EXPECT_EQ(QmxOpenHid(kClient, 92), 52u);
  EXPECT_EQ(QmxOpenHid(kClient, 93), 170u);
  EXPECT_EQ(fake().getLastDiscoverSpecific(), "");
  EXPECT_EQ(QmxOpenHid(kClient, 94), 31u);
  EXPECT_EQ(fake().getLastDiscoverSpecific(), text(94, "ApiHid"));
  // A failed open gives its use count back, so none of the three panels stays in memory.
  for (DWORD handle : {92u, 93u, 94u}) EXPECT_FALSE(HidStore::getInstance()->contains(handle)) << handle;
}

TEST_F(ServiceDevicesTest, OperationsTheDeviceDoesNotTakeAreRefusedWith1) {
  store("PrinterStore", 95, text(95, "ApiPrinter"));
  ASSERT_EQ(QmxOpenPrinter(kClient, 95), 0u);
  // The printer of this test keeps no alert clients.
  EXPECT_EQ(QmxRegisterForAlertsPrinter(kClient, 95, 0xFFFFFFFF, onAlert), 1u);
  EXPECT_EQ(QmxUnregisterForAlertsPrinter(kClient, 95), 1u);
  EXPECT_EQ(QmxClosePrinter(kOther, 95), 1u);
  EXPECT_EQ(QmxClosePrinter(kClient, 95), 0u);
}

TEST_F(ServiceDevicesTest, DiscoveredDevicesAreStoredAndFoundByTheirPorts) {
  std::string found = text(100, "ApiScanner", "USB009");
  setLongProperty(found, PropertyKey::Vid, 0x0C5D);
  setLongProperty(found, PropertyKey::Pid, 0x2F71);
  ASSERT_EQ(QmxDiscovery(kClient, "FAKE", ""), 0u);
  fake().addDevice(found);
  // A port without a record: one local discovery, then the device is known.
  DWORD handle = 0;
  EXPECT_EQ(QmxEnumSpecificScanner(kClient, "usb009", &handle), 0u);
  EXPECT_EQ(handle, 100u);
}

TEST_F(ServiceDevicesTest, APrinterOfTheModelWithoutScannerDiscoversItOnceAndReportsIt) {
  {
    // The inner block ends the settings object before the service is asked to use the value.
    QmxSettings settings;
    // The two ids set by withId form this number: 0x0C5D in the upper 16 bits and 0x2F71 in the
    // lower 16.
    ASSERT_TRUE(settings.setLong("Runtime", "DefaultModelId", 0x0C5D2F71u, 0));
  }
  // Takes the record by value, so the caller's text stays as it was and the changed copy is
  // returned.
  auto withId = [](std::string record) {
    setLongProperty(record, PropertyKey::Vid, 0x0C5D);
    setLongProperty(record, PropertyKey::Pid, 0x2F71);
    return record;
  };
  store("PrinterStore", 110, withId(text(110, "ApiPrinter", "USB010")));
  // Writable arrays, because the fields of PRINTER_INFO_2A are not pointers to const.
  char name[] = "Office";
  char port[] = "USB010";
  char driver[] = "Driver";
  PRINTER_INFO_2A info{};
  info.pPrinterName = name;
  info.pPortName = port;
  info.pDriverName = driver;
  HANDLE added = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(added, nullptr);
  // Gives back only the handle; the printer stays installed in the spooler, and the port USB010
  // links it to the stored record and to the scanner added below.
  ClosePrinter(added);
  ASSERT_EQ(QmxDiscovery(kClient, "FAKE", ""), 0u);
  fake().addDevice(withId(text(111, "ApiScanner", "USB010")));
  // Taken after the explicit discovery, so the checks below count only the discoveries made by the
  // enumeration.
  const int before = fake().getDiscoverCount();

  // Static, because a lambda passed as a plain function pointer cannot capture a local. It
  // outlives the test body, hence the clear.
  static std::vector<std::string> reported;
  reported.clear();
  const auto report = [](DWORD, const char* printerName, const char* portName) {
    reported.push_back(std::string(printerName) + "@" + portName);
  };
  EXPECT_EQ(QmxEnumWindowsScanners(kClient, "FAKE", report), 0u);
  // The name is that of the installed printer, not of the scanner, joined with the port they
  // share.
  EXPECT_EQ(reported, std::vector<std::string>{"Office@USB010"});
  EXPECT_EQ(fake().getDiscoverCount(), before + 1);
  // Now stored: no further discovery.
  EXPECT_EQ(QmxEnumWindowsScanners(kClient, "FAKE", report), 0u);
  EXPECT_EQ(fake().getDiscoverCount(), before + 1);
}

TEST_F(ServiceDevicesTest, WritesThatRaceTheEndOfTheirJobAndTheLastCloseStaySafe) {
  store("PrinterStore", 120, text(120, "ApiPrinter"));
  ASSERT_EQ(QmxOpenPrinter(kClient, 120), 0u);
  ASSERT_EQ(QmxStartJobPrinter(kClient, 120, 1, "job", "", "", ""), 0u);
  // A manual-reset event, not set at first: once the writer sets it, it stays set, even if that
  // happens before the test starts to wait.
  HANDLE firstWrite = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> closed{false};
  std::atomic<int> refused{0};
  std::thread writer([&] {
    const unsigned char data[64] = {};
    // Writes until the printer is gone: every write that the end of the job
    // or the close overtakes is refused, none reaches a freed object.
    for (bool first = true;; first = false) {
      DWORD written = 0;
      const DWORD result = QmxWritePrinter(kClient, 120, data, sizeof data, &written);
      if (first) SetEvent(firstWrite);
      // A successful write goes straight on to the next without looking at closed; the for step
      // still runs and turns first off.
      if (result == 0) continue;
      ++refused;
      // A refusal seen before the close has returned is only counted. After the close every write
      // is refused, so the loop is sure to come here and end.
      if (closed.load()) break;
    }
  });
  // Holds back the cancel, end and close until one write has returned, so that they overlap a
  // writer already at work.
  ASSERT_EQ(WaitForSingleObject(firstWrite, kWait), WAIT_OBJECT_0);
  QmxCancelJobPrinter(kOther, 120);
  QmxEndJobPrinter(kClient, 120);
  EXPECT_EQ(QmxClosePrinter(kClient, 120), 0u);
  // Set only after the close has returned and before the join; the writer would not stop without
  // it.
  closed = true;
  writer.join();
  // Closed after the join, because the writer thread uses the event.
  CloseHandle(firstWrite);
  EXPECT_GT(refused.load(), 0);
  EXPECT_FALSE(PrinterStore::getInstance()->contains(120));
}

TEST_F(ServiceDevicesTest, DevicesLeftOpenAtTheLastStopGoBeforeTheirTransport) {
  store("PrinterStore", 130, text(130, "ApiPrinter"));
  store("ScannerStore", 131, text(131, "ApiScanner"));
  store("HidStore", 132, text(132, "ApiHid"));
  ASSERT_EQ(QmxOpenPrinter(kClient, 130), 0u);
  ASSERT_EQ(QmxOpenScanner(kClient, 131), 0u);
  ASSERT_EQ(QmxOpenHid(kClient, 132), 0u);
  // The clients go away without closing; the service stops and starts again.
  ASSERT_EQ(QmxUninitialize(), 0u);
  EXPECT_FALSE(fake_transport::isLoaded());
  ASSERT_EQ(QmxInitialize(), 0u);
  // The old factories are dropped after the stop, when no device of theirs is left, and new ones
  // are made after the restart, as in SetUp. The transport registration is not repeated.
  factories.clear();
  factories.emplace_back(std::make_unique<ApiFactory>("ApiPrinter"));
  factories.emplace_back(std::make_unique<ApiFactory>("ApiScanner"));
  factories.emplace_back(std::make_unique<ApiFactory>("ApiHid"));
  EXPECT_EQ(QmxOpenHid(kClient, 132), 0u);
  EXPECT_EQ(QmxOpenPrinter(kClient, 130), 0u);
  // A plug-in that had survived the stop would count 2 here, one open from before and one from
  // after.
  EXPECT_EQ(fake().getOpenCount(130, ConnectionName::bidi), 1) << "a fresh plug-in and a fresh printer";
  EXPECT_EQ(QmxCloseHid(kClient, 132), 0u);
  EXPECT_EQ(QmxClosePrinter(kClient, 130), 0u);
}

}  // namespace
