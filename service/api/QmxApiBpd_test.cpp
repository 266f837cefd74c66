// The Bpd scanner and printer driven through the loaded service library's
// exports, as the communication server drives them, with the fake transport
// plug-in playing the device: a scan job from host send mode to its end,
// again after a stop and a new start of the service (whose device factories
// must then be registered anew), and a print job with its header and name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "export/Common/PersistenceStore.h"
#include "protocols/TransportNames.h"
#include "service/api/QmxApi.h"
#include "service/testing/BpdTesting.h"
#include "service/testing/CpdTesting.h"
#include "service/testing/FakeTransportHarness.h"
#include "service/testing/ServiceLibrary.h"

namespace {

using bpd_testing::block;
using bpd_testing::callbackLine;
using bpd_testing::jobEvent;
using bpd_testing::recordAsyncData;
using bpd_testing::ScanDevice;

constexpr DWORD kClient = 7;
constexpr DWORD kWait = bpd_testing::kWait;

class BpdThroughLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(lib.module(), nullptr);
    bpd_testing::Recorder::instance().take();
    cpd_testing::Recorder::instance().take();
    fake_transport::registerTransport();
    start();
  }
  void TearDown() override {
    if (FakeTransportControl* control = fake_transport::control()) control->waitIdle(kWait);
    while (running > 0) stop();
    PersistenceStore::destroyInstance();
  }
  void start() {
    ASSERT_EQ(QMX(lib, QmxInitialize)(), 0u);
    ++running;
  }
  void stop() {
    ASSERT_EQ(QMX(lib, QmxUninitialize)(), 0u);
    --running;
  }
  static void store(const char* section, DWORD handle, const std::string& text) {
    ASSERT_EQ(PersistenceStore::getInstance()->setEntry(section, handle, text), 0u);
  }
  static FakeTransportControl* fake() {
    FakeTransportControl* control = fake_transport::control();
    EXPECT_NE(control, nullptr);
    return control;
  }

  // One scan job of the scanner from its open to its close.
  void scanJob(DWORD handle) {
    ASSERT_EQ(QMX(lib, QmxOpenScanner)(kClient, handle), 0u);
    FakeTransportControl* control = fake();
    ASSERT_NE(control, nullptr);
    ScanDevice device;
    const std::string observer = std::to_string(handle) + "_Observer";
    device.after["job1.cancel"] = {block("Job.End"), jobEvent(observer, "job1", "stateChanged", "Complete")};
    control->setObjectStoreResponder(handle, &device);
    ASSERT_EQ(QMX(lib, QmxRegisterForAsyncDataScanner)(kClient, handle, 0x7000, recordAsyncData), 0u);
    ASSERT_EQ(QMX(lib, QmxSetJobStringScanner)(kClient, handle, "resolution", "300"), 0u);
    ASSERT_EQ(QMX(lib, QmxStartJobScanner)(kClient, handle, ""), 0u);
    ASSERT_TRUE(device.waitFor("job1.start"));
    // The data stream counts from the job's own start packet.
    control->deliverPacket(handle, block("Job.Start"));
    control->deliverPacket(handle, block("Page.Start"));
    control->deliverPacket(handle, block("Scan.Data", "page one"));
    ASSERT_TRUE(bpd_testing::Recorder::instance().waitForLine(callbackLine(kClient, "data", "page one")));
    EXPECT_EQ(QMX(lib, QmxEndJobScanner)(kClient, handle), 0u);
    EXPECT_EQ(
        device.lines(),
        (std::vector<std::string>{
            "addObserver system systemUpdate Observer_System", "system.enterHostUSBSendMode", "jobFactory.create",
            "addObserver job1 stateChanged " + observer, "addObserver job1 pageScanned " + observer, "job1.start",
            "job1.cancel", "system.exitHostUSBSendMode", "removeObserver job1 stateChanged " + observer,
            "removeObserver job1 pageScanned " + observer, "removeObserver system systemUpdate Observer_System"}));
    EXPECT_NE(device.all()[1].text.find("<IntegerElem>300</IntegerElem>"), std::string::npos);
    const std::vector<std::string> lines = bpd_testing::Recorder::instance().take();
    for (const char* expected : {"job TimeoutX=1", "state Enter HostSend OK", "job Page.Start", "data page one",
                                 "job Job.Cancelling", "job Job.End", "state HostSend Exited"}) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), "client 7 " + std::string(expected)), lines.end()) << expected;
    }
    EXPECT_EQ(QMX(lib, QmxUnregisterForAsyncDataScanner)(kClient, handle), 0u);
    EXPECT_EQ(QMX(lib, QmxCloseScanner)(kClient, handle), 0u);
    control->setObjectStoreResponder(handle, nullptr);
  }

  ServiceLibrary lib;
  int running = 0;
};

TEST_F(BpdThroughLibraryTest, AScanJobRunsAndRunsAgainAfterTheServiceStoppedAndStarted) {
  constexpr DWORD kHandle = 170;
  store("ScannerStore", kHandle, fake_transport::deviceText(kHandle, "BpdScanner"));
  scanJob(kHandle);
  stop();
  start();
  // A start after a stop registers the device factories with the new
  // registry: the scanner is made again from its record.
  scanJob(kHandle);
}

TEST_F(BpdThroughLibraryTest, APrintJobIsNamedAndSentWithItsHeader) {
  using namespace cpd_testing;
  constexpr DWORD kHandle = 171;
  store("PrinterStore", kHandle, fake_transport::deviceText(kHandle, "BpdPrinter"));
  ASSERT_EQ(QMX(lib, QmxOpenPrinter)(kClient, kHandle), 0u);
  FakeTransportControl* control = fake();
  ASSERT_NE(control, nullptr);
  // The wrapped mode is not taken: the printer keeps its bidirectional
  // traffic, so the job's name is sent.
  control->setVisitorResult(VisitorName::setNpaWrapMode, 1);
  control->queueReply(kHandle, jobStartReply(9), FakeReplyMode::OnTime);
  ASSERT_EQ(QMX(lib, QmxStartJobPrinter)(kClient, kHandle, 12, "Q", "H", "J", "U"), 0u);
  LONG state = 0;
  EXPECT_EQ(QMX(lib, QmxGetCurrentStatePrinter)(kClient, kHandle, &state), 0u);
  EXPECT_EQ(state, 3);
  const std::string data = "\n@PJL LJOBINFO ACCOUNTNUMBER = \"4711\"\n";
  DWORD written = 0;
  ASSERT_EQ(QMX(lib, QmxWritePrinter)(kClient, kHandle, reinterpret_cast<const unsigned char*>(data.data()),
                                      static_cast<DWORD>(data.size()), &written),
            0u);
  EXPECT_EQ(written, data.size());
  control->queueReply(kHandle, jobEndReply(), FakeReplyMode::OnTime);
  ASSERT_EQ(QMX(lib, QmxEndJobPrinter)(kClient, kHandle), 0u);
  EXPECT_EQ(QMX(lib, QmxClosePrinter)(kClient, kHandle), 0u);

  bool header = false;
  bool name = false;
  const std::string jobName = "HT:H;UR:U;SC:TCP 9400;JN:J;QU:Q;AN:4711;";
  const std::string nameText = hex(Bytes(jobName.begin(), jobName.end()));
  for (const std::string& visit : control->getVisits(kHandle)) {
    header = header || visit.rfind("jobHeaderVisitor ", 0) == 0;
    name = name || (visit.rfind("namePrintJobVisitor ", 0) == 0 && visit.find(nameText) != std::string::npos);
  }
  EXPECT_TRUE(header);
  EXPECT_TRUE(name);
  EXPECT_EQ(writtenBytes(control, kHandle), Bytes(data.begin(), data.end()));
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 1);
}

}  // namespace
