// The Cpd printer, scanner and panel of the service library driven through
// the loaded library's exports, as the communication server drives them,
// with the fake transport plug-in playing the device: a print job with its
// true end, a scan from scan-go to the status reply, panel reports, and a
// device found by discovery and then enumerated.
#include "export/Common/PersistenceStore.h"
#include "protocols/TransportNames.h"
#include "service/api/QmxApi.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/testing/CpdTesting.h"
#include "service/testing/FakeTransportHarness.h"
#include "service/testing/ServiceLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace cpd_testing;

// Looks up each export in a freshly loaded library, calls it as client 7, and compares its answers
// with what the fake transport and the shared Recorder saw. A test stores a device record, or lets
// discovery supply it, opens the device, then scripts replies or delivers packets at the fake
// control. Callbacks turn what reaches the client into text lines, which the tests take back and
// compare. The control is asked for only after an open or a discovery, and packets are followed by
// a wait for idle before the lines are read.
constexpr DWORD kClient = 7;

// Writes the report bytes as hex while the callback runs, so no pointer into the report is kept.
// Report 02 05 00 01 of handle 170 for client 7 becomes "report 170 02050001 client 7".
void recordReport(DWORD clientId, DWORD handle, const unsigned char* report, DWORD length) {
  Recorder::instance().add("report " + std::to_string(handle) + " " + toHexString(report, static_cast<int>(length)) +
                           " client " + std::to_string(clientId));
}

// The two unnamed numbers are left out of the line, so the tests claim nothing about them.
LONG recordScanData(DWORD clientId, DWORD, DWORD handle, DWORD, const unsigned char* bytes, DWORD length) {
  Recorder::instance().add("data " + std::to_string(handle) + " " + toHexString(bytes, static_cast<int>(length)) +
                           " client " + std::to_string(clientId));
  return 0;
}

// Global because the enumeration callback is a plain function without a context argument. It keeps
// its entries between calls, so a test clears it before the first enumeration it checks.
std::vector<DWORD> enumerated;
void recordPrinter(DWORD, DWORD handle) { enumerated.push_back(handle); }

class CpdThroughLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(lib.module(), nullptr);
    // The Recorder is shared by all tests of the process; taking its lines here drops what an
    // earlier test left.
    Recorder::instance().take();
    fake_transport::registerTransport();
    // Written before the library is initialised, so the value is there whenever the library first
    // reads it.
    setSetting("TeojInterval", 1);
    ASSERT_EQ(QMX(lib, QmxInitialize)(), 0u);
  }
  void TearDown() override {
    // Waits until no packet is being delivered before the library is stopped. The control is null
    // if the test never got as far as loading the plug-in, and then there is nothing to wait for.
    if (FakeTransportControl* control = fake_transport::control()) control->waitIdle(kWait);
    EXPECT_EQ(QMX(lib, QmxUninitialize)(), 0u);
    PersistenceStore::destroyInstance();
  }
  // A failed ASSERT leaves only this helper, not the calling test, which goes on with the failure
  // noted.
  static void store(const char* section, DWORD handle, const std::string& text) {
    ASSERT_EQ(PersistenceStore::getInstance()->setEntry(section, handle, text), 0u);
  }
  // Uses EXPECT because ASSERT needs a function returning void. A caller that must not go on with
  // null therefore asserts the pointer again.
  static FakeTransportControl* fake() {
    FakeTransportControl* control = fake_transport::control();
    EXPECT_NE(control, nullptr);
    return control;
  }

  // A member, so each test has its own; it is destroyed after TearDown, which still calls exports.
  ServiceLibrary lib;
};

TEST_F(CpdThroughLibraryTest, APrintJobReachesThePrinterAndEndsTruly) {
  constexpr DWORD kHandle = 150;
  store("PrinterStore", kHandle, fake_transport::deviceText(kHandle, "CpdPrinter"));
  ASSERT_EQ(QMX(lib, QmxOpenPrinter)(kClient, kHandle), 0u);
  FakeTransportControl* control = fake();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->getOpenCount(kHandle, ConnectionName::bidi), 1);
  ASSERT_EQ(QMX(lib, QmxRegisterForNotificationsPrinter)(kClient, kHandle, 1, recordNotification), 0u);

  // Queued before the start, because the start is answered inside that call. The 0x1234 of this
  // reply must come back in the job end visit checked below.
  control->queueReply(kHandle, jobStartReply(0x1234), FakeReplyMode::OnTime);
  ASSERT_EQ(QMX(lib, QmxStartJobPrinter)(kClient, kHandle, 12, "queue", "host", "job", "user"), 0u);
  LONG state = 0;
  EXPECT_EQ(QMX(lib, QmxGetCurrentStatePrinter)(kClient, kHandle, &state), 0u);
  EXPECT_EQ(state, 1) << "printing";

  Bytes job;
  const auto write = QMX(lib, QmxWritePrinter);
  // The fill byte is the low byte of the size: 0x00 for 65536, 0xA0 for 100000 and 0x11 for 17.
  // The pieces differ, so a lost or swapped one shows when the 165553 bytes are compared.
  for (std::size_t size : {65536u, 100000u, 17u}) {
    Bytes piece(size, static_cast<unsigned char>(size & 0xFF));
    job.insert(job.end(), piece.begin(), piece.end());
    DWORD written = 0;
    ASSERT_EQ(write(kClient, kHandle, piece.data(), static_cast<DWORD>(size), &written), 0u);
    EXPECT_EQ(written, size);
  }
  DWORD written = 0;
  // The marker goes out through the ordinary write and must reach the device unchanged, so it is
  // added to the expected bytes as well.
  ASSERT_EQ(write(kClient, kHandle, kEndOfJobMarker.data(), static_cast<DWORD>(kEndOfJobMarker.size()), &written), 0u);
  job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());

  // Both replies are queued before the end call, in the order of the visits checked below: job end
  // first, completed jobs second.
  control->queueReply(kHandle, jobEndReply(), FakeReplyMode::OnTime);
  control->queueReply(kHandle, jobsCompletedReply(26), FakeReplyMode::OnTime);
  ASSERT_EQ(QMX(lib, QmxEndJobPrinter)(kClient, kHandle), 0u);
  EXPECT_EQ(writtenBytes(control, kHandle), job);
  EXPECT_EQ(exchanges(control, kHandle),
            (std::vector<std::string>{kJobStartVisit, jobEndVisit(0x1234), kJobsCompletedVisit}));
  // The client heard of the true end of the job (notification 8).
  ASSERT_TRUE(Recorder::instance().waitFor(1));
  // Other notifications may have been recorded too, so the loop looks for the one line "note 150 1
  // 8 client 7" instead of comparing the whole list.
  bool trueEnd = false;
  for (const std::string& line : Recorder::instance().take())
    trueEnd = trueEnd || line == "note " + std::to_string(kHandle) + " 1 8 client 7";
  EXPECT_TRUE(trueEnd);

  EXPECT_EQ(QMX(lib, QmxUnregisterForNotificationsPrinter)(kClient, kHandle), 0u);
  EXPECT_EQ(QMX(lib, QmxClosePrinter)(kClient, kHandle), 0u);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 1);
}

TEST_F(CpdThroughLibraryTest, AScanRunsFromScanGoToTheStatusReply) {
  constexpr DWORD kHandle = 160;
  const Bytes scanGo = {0x1B, 0x53, 0x47, 0x00, 0x00, 0x00, 0x00, 0x00};
  const Bytes scanData = {0x1B, 0x73, 0x64, 0x03, 0x00, 0x00, 0x00, 0x00, 0x11, 0x22, 0x33};
  const Bytes status = {0x1B, 0x53, 0x53, 0x00, 0x00, 0x00, 0x00, 0x00};
  store("ScannerStore", kHandle, fake_transport::deviceText(kHandle, "CpdScanner"));
  // A closed scanner refuses data clients, and none is recorded.
  EXPECT_EQ(QMX(lib, QmxRegisterForAsyncDataScanner)(kClient, kHandle, 1, recordScanData), 6u);
  ASSERT_EQ(QMX(lib, QmxOpenScanner)(kClient, kHandle), 0u);
  ASSERT_EQ(QMX(lib, QmxRegisterForAsyncDataScanner)(kClient, kHandle, 1, recordScanData), 0u);
  // The open scanner's state takes no cancel while nothing is scanned.
  EXPECT_EQ(QMX(lib, QmxCancelJobScanner)(kClient, kHandle), 1u);
  ASSERT_EQ(QMX(lib, QmxStartJobScanner)(kClient, kHandle, "parameters"), 0u);
  FakeTransportControl* control = fake();
  ASSERT_NE(control, nullptr);
  // The open aborts any scan left at the device before this one starts.
  Bytes abortThenGo = {0x1B, 0x53, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00};
  abortThenGo.insert(abortThenGo.end(), scanGo.begin(), scanGo.end());
  EXPECT_EQ(writtenBytes(control, kHandle), abortThenGo);

  control->deliverPacket(kHandle, scanData);
  control->deliverPacket(kHandle, status);
  ASSERT_TRUE(control->waitIdle(kWait));
  // The status packet is handed to the client just like the data packet, whole and in order of
  // delivery, hence two lines.
  EXPECT_EQ(Recorder::instance().take(), (std::vector<std::string>{"data 160 " + hex(scanData) + " client 7",
                                                                   "data 160 " + hex(status) + " client 7"}));
  EXPECT_EQ(QMX(lib, QmxEndJobScanner)(kClient, kHandle), 0u);
  // Starts at -1, so the 0 expected below must have been written by the call.
  LONG state = -1;
  EXPECT_EQ(QMX(lib, QmxGetCurrentStateScanner)(kClient, kHandle, &state), 0u);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(QMX(lib, QmxUnregisterForAsyncDataScanner)(kClient, kHandle), 0u);
  EXPECT_EQ(QMX(lib, QmxCloseScanner)(kClient, kHandle), 0u);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 1);
}

TEST_F(CpdThroughLibraryTest, PanelReportsReachTheirClient) {
  constexpr DWORD kHandle = 170;
  store("HidStore", kHandle, fake_transport::deviceText(kHandle, "CpdHid"));
  EXPECT_EQ(QMX(lib, QmxRegisterForReportsHid)(kClient, kHandle, recordReport), 6u) << "not open";
  ASSERT_EQ(QMX(lib, QmxOpenHid)(kClient, kHandle), 0u);
  ASSERT_EQ(QMX(lib, QmxRegisterForReportsHid)(kClient, kHandle, recordReport), 0u);
  FakeTransportControl* control = fake();
  ASSERT_NE(control, nullptr);
  control->deliverPacket(kHandle, {0x02, 0x05, 0x00, 0x01});
  ASSERT_TRUE(control->waitIdle(kWait));
  EXPECT_EQ(Recorder::instance().take(), std::vector<std::string>{"report 170 02050001 client 7"});
  EXPECT_EQ(QMX(lib, QmxUnregisterForReportsHid)(kClient, kHandle), 0u);
  // Differs from the first report in its last byte, so a line from it could not be mistaken for a
  // late first one.
  control->deliverPacket(kHandle, {0x02, 0x05, 0x00, 0x02});
  ASSERT_TRUE(control->waitIdle(kWait));
  EXPECT_TRUE(Recorder::instance().take().empty());
  EXPECT_EQ(QMX(lib, QmxCloseHid)(kClient, kHandle), 0u);
}

TEST_F(CpdThroughLibraryTest, ADiscoveredPrinterIsStoredFoundByItsPortAndEnumerated) {
  constexpr DWORD kHandle = 180;
  std::string found = fake_transport::deviceText(kHandle, "CpdPrinter");
  setStringProperty(found, PropertyKey::Portname, "USB180");
  // Loads the plug-in, which makes the control available. The device is added only afterwards, so
  // this discovery cannot find it.
  ASSERT_EQ(QMX(lib, QmxDiscovery)(kClient, "LOCAL_TRANSPORT", ""), 0u);
  ASSERT_NE(fake(), nullptr);
  fake()->addDevice(found);
  enumerated.clear();
  // The fake already holds the device, yet nothing is listed: enumeration reads stored printers
  // and does not search for new ones.
  EXPECT_EQ(QMX(lib, QmxEnumPrinters)(kClient, "ALL_TRANSPORT", nullptr, recordPrinter), 0u);
  EXPECT_TRUE(enumerated.empty()) << "not discovered yet";

  // Unknown port: one local discovery, which stores the printer.
  DWORD handle = 0;
  // The lower-case name matches the stored "USB180", so ports are compared without regard to case.
  EXPECT_EQ(QMX(lib, QmxEnumSpecificPrinter)(kClient, "usb180", &handle), 0u);
  EXPECT_EQ(handle, kHandle);
  // The port now belongs to a stored printer, and the answer is 52 instead of 0.
  EXPECT_EQ(QMX(lib, QmxValidatePortName)(kClient, "USB180"), 52u);
  // The third argument is property text that narrows the list by port. Since nothing was added
  // before, exactly one entry is expected.
  EXPECT_EQ(QMX(lib, QmxEnumPrinters)(kClient, "ALL_TRANSPORT", "<Portname>usb180</Portname>", recordPrinter), 0u);
  EXPECT_EQ(enumerated, std::vector<DWORD>{kHandle});
  // Has room for "FAKE" and its terminating null. The name comes from the device's own record,
  // although the discovery asked for "LOCAL_TRANSPORT".
  char transport[16] = {};
  DWORD needed = 0;
  EXPECT_EQ(
      QMX(lib, QmxGetStringPrinter)(kClient, kHandle, PropertyKey::Transport, transport, sizeof transport, &needed),
      0u);
  EXPECT_STREQ(transport, "FAKE");
}

}  // namespace
