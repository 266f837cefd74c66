// A Bpd printer end to end, through the real transport loader into the fake
// transport: the open with its NPA question, a job started with its TCP job
// header, named with the account number of its first buffer and sent, a job
// without bidirectional traffic, write errors, a cancelled job that can be
// ended, the account search, an unverified device, and the states' refusals.
#include "service/bpd/BpdPrinter.h"

#include <gtest/gtest.h>

#include <memory>

#include "export/Common/Data.h"
#include "export/Common/QmxSettings.h"
#include "protocols/NpaCommands.h"
#include "protocols/TransportNames.h"
#include "service/bpd/BpdNamePrintJobTask.h"
#include "service/bpd/BpdPrinterFactory.h"
#include "service/bpd/BpdPrinterInterface.h"
#include "service/bpd/BpdPrinterOpen.h"
#include "service/bpd/BpdPrinterPrintCanceled.h"
#include "service/bpd/BpdPrinterPrinting.h"
#include "service/bpd/BpdPrinterPrintingError.h"
#include "service/bpd/BpdTcpJobHeaderTask.h"
#include "service/model/events/NotificationClient.h"
#include "service/model/frame/DeviceFactories.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/frame/PrintJobInfo.h"
#include "service/model/plugins/Transports.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/testing/CpdTesting.h"
#include "service/testing/FakeTransportHarness.h"

namespace {

using namespace cpd_testing;

constexpr DWORD kHandle = 64;
constexpr DWORD kClient = 7;

PrintJobInfo jobInfo() { return PrintJobInfo(12, 0, "Q", WideString(), "H", "J", "U", ""); }

Bytes textBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The visits made since the given count.
std::vector<std::string> visitsSince(FakeTransportControl* control, std::size_t from) {
  const std::vector<std::string> all = control->getVisits(kHandle);
  return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
}

std::string startNpaModeVisit() {
  StartNpaModeCommand command;
  return "startNpaModeVisitor " + hex(bytesOf(command.getPacket()));
}

class BpdPrinterTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    fake_transport::registerTransport();
    BpdPrinterFactory factory(true);
    printer.reset(DeviceFactories::getInstance()->makePrinter(fake_transport::deviceText(kHandle, "BpdPrinter")));
    ASSERT_NE(printer, nullptr);
    Transports::getInstance()->getConnectionManager(bpd()->getTransportString());
    control = fake_transport::control();
    ASSERT_NE(control, nullptr);
    Recorder::instance().take();
    ASSERT_EQ(printer->registerForNotifications(NotificationClient(kClient, 1, 0, nullptr, recordNotification)), 0);
  }
  void TearDown() override {
    if (control) control->waitIdle(kWait);
    printer.reset();
    ServiceFixture::TearDown();
  }

  BpdPrinter* bpd() { return static_cast<BpdPrinterInterface*>(printer.get())->getBpdPrinter(); }

  int write(const Bytes& bytes) {
    Data d = data(bytes);
    return printer->write(kClient, d);
  }

  std::unique_ptr<PrinterInterface> printer;
  FakeTransportControl* control = nullptr;
};

TEST_F(BpdPrinterTest, AJobIsStartedWithItsHeaderNamedAndSent) {
  // The transport keeps wrapped NPA off: bidirectional traffic stays as the
  // open left it.
  control->setVisitorResult(VisitorName::setNpaWrapMode, 1);
  ASSERT_EQ(printer->open(kClient), 0);
  EXPECT_TRUE(bpd()->isNpaMode());
  EXPECT_TRUE(bpd()->isBidiAllowed());
  EXPECT_EQ(control->getVisits(kHandle).front(), "getNpaModeVisitor ffffffff");
  std::size_t seen = control->getVisits(kHandle).size();

  control->queueReply(kHandle, jobStartReply(42), FakeReplyMode::OnTime);
  ASSERT_EQ(printer->startJob(kClient, jobInfo()), 0);
  EXPECT_EQ(bpd()->getJobInfo().getPrinterJobId(), 42);
  const std::string header =
      "<HostName>H</HostName><JobName>J</JobName><NpaSupported>1</NpaSupported><QueueName>Q</QueueName>"
      "<QueueNumber></QueueNumber><SpoolerJobId>12</SpoolerJobId><TrueEndOfJob>0</TrueEndOfJob><UserName>U</UserName>";
  EXPECT_EQ(visitsSince(control, seen),
            (std::vector<std::string>{"setNpaWrapModeVisitor 00000000", startNpaModeVisit(),
                                      "jobHeaderVisitor " + hex(textBytes(header)), kJobStartVisit}));
  seen = control->getVisits(kHandle).size();

  const Bytes first = textBytes("\x1b%-12345X@PJL\n@PJL LJOBINFO ACCOUNTNUMBER = \"12345\"\nrest of the job");
  const Bytes second = textBytes("more data");
  EXPECT_EQ(write(first), 0);
  EXPECT_EQ(write(second), 0);
  EXPECT_EQ(bpd()->getJobInfo().getAccountNumber(), "12345");
  NamePrintJobCommand name;
  const long jobId = 42;
  name.setJobInfo(&jobId, "H", "J", "U", "Q", "12345", "SC:TCP 9400;");
  const std::vector<std::string> sent = visitsSince(control, seen);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], "namePrintJobVisitor " + hex(bytesOf(name.getPacket())));
  EXPECT_NE(sent[0].find(hex(textBytes("HT:H;UR:U;SC:TCP 9400;JN:J;QU:Q;AN:12345;"))), std::string::npos);
  EXPECT_EQ(sent[1], "write " + hex(first));
  EXPECT_EQ(sent[2], "write " + hex(second));
  seen = control->getVisits(kHandle).size();

  control->queueReply(kHandle, jobEndReply(), FakeReplyMode::OnTime);
  EXPECT_EQ(printer->endJob(kClient), 0);
  EXPECT_EQ(visitsSince(control, seen), (std::vector<std::string>{jobEndVisit(42), startNpaModeVisit()}));
  EXPECT_EQ(&bpd()->getState(), &BpdPrinterOpen::instance());
  EXPECT_TRUE(bpd()->isBidiAllowed());
  EXPECT_EQ(control->getOpenCount(kHandle, ConnectionName::print), 1);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::print), 1);

  EXPECT_EQ(printer->close(kClient), 0);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 1);
  EXPECT_FALSE(bpd()->isBidiAllowed());
  EXPECT_EQ(bpd()->getOpenCount(), 0u);
}

TEST_F(BpdPrinterTest, WithoutBidirectionalTrafficNoNameIsSentAndTheDataGoOut) {
  // The wrapped mode is taken, and no client is registered for alerts.
  control->setVisitorResult(VisitorName::jobHeader, 1);
  ASSERT_EQ(printer->open(kClient), 0);
  const std::size_t seen = control->getVisits(kHandle).size();
  ASSERT_EQ(printer->startJob(kClient, jobInfo()), 0);
  EXPECT_FALSE(bpd()->isBidiAllowed());
  const Bytes bytes = textBytes("page");
  EXPECT_EQ(write(bytes), 0);
  EXPECT_EQ(printer->endJob(kClient), 0);
  EXPECT_EQ(visitsSince(control, seen),
            (std::vector<std::string>{"setNpaWrapModeVisitor 00000000", startNpaModeVisit(),
                                      "jobHeaderVisitor " + hex(textBytes(BpdTcpJobHeaderTask::buildHeader(*bpd()))),
                                      "write " + hex(bytes)}));
  // The end gives bidirectional traffic back as the device speaks NPA.
  EXPECT_TRUE(bpd()->isBidiAllowed());
}

TEST_F(BpdPrinterTest, WriteErrorsACancelAndTheEndOfTheCancelledJob) {
  control->setVisitorResult(VisitorName::setNpaWrapMode, 1);
  ASSERT_EQ(printer->open(kClient), 0);
  control->queueReply(kHandle, jobStartReply(5), FakeReplyMode::OnTime);
  ASSERT_EQ(printer->startJob(kClient, jobInfo()), 0);
  control->setWriteResult(kHandle, 1, 31);
  EXPECT_EQ(write(textBytes("one")), 0);
  EXPECT_EQ(write(textBytes("two")), 31);
  EXPECT_EQ(&bpd()->getState(), &BpdPrinterPrintingError::instance());
  control->setWriteResult(kHandle, 0, 0);
  EXPECT_EQ(write(textBytes("two")), 0);
  EXPECT_EQ(&bpd()->getState(), &BpdPrinterPrinting::instance());
  // A cancel while printing changes nothing.
  EXPECT_EQ(printer->cancelPrint(kClient), 0);
  EXPECT_EQ(&bpd()->getState(), &BpdPrinterPrinting::instance());
  control->setWriteResult(kHandle, 0, 31);
  EXPECT_EQ(write(textBytes("three")), 31);
  EXPECT_EQ(printer->cancelPrint(kClient), 0);
  EXPECT_EQ(&bpd()->getState(), &BpdPrinterPrintCanceled::instance());
  Data request = data({0xA5, 0x00, 0x03, 0x50, 0x01, 0x00});
  Data reply;
  EXPECT_EQ(printer->write(kClient, request), 1);
  EXPECT_EQ(printer->exchangeNpa(kClient, request, reply), 1);
  EXPECT_EQ(Recorder::instance().take(), (std::vector<std::string>{"note 64 1 2 client 7", "note 64 1 2 client 7"}));
  // The cancelled job is ended: its connection goes back and the printer
  // takes the next job.
  control->setWriteResult(kHandle, 0, 0);
  control->queueReply(kHandle, jobEndReply(), FakeReplyMode::OnTime);
  EXPECT_EQ(printer->endJob(kClient), 0);
  EXPECT_EQ(&bpd()->getState(), &BpdPrinterOpen::instance());
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::print), 1);
  control->queueReply(kHandle, jobStartReply(6), FakeReplyMode::OnTime);
  EXPECT_EQ(printer->startJob(kClient, jobInfo()), 0);
  EXPECT_EQ(&bpd()->getState(), &BpdPrinterPrinting::instance());
  control->queueReply(kHandle, jobEndReply(), FakeReplyMode::OnTime);
  EXPECT_EQ(printer->endJob(kClient), 0);
}

TEST_F(BpdPrinterTest, ARefusedStartLeavesThePrinterOpen) {
  control->setVisitorResult(VisitorName::setNpaWrapMode, 1);
  ASSERT_EQ(printer->open(kClient), 0);
  control->queueReply(kHandle, jobStartRejected(), FakeReplyMode::OnTime);
  EXPECT_EQ(printer->startJob(kClient, jobInfo()), 22);
  EXPECT_EQ(&bpd()->getState(), &BpdPrinterOpen::instance());
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::print), 1);
  EXPECT_EQ(write(textBytes("x")), 5);
}

TEST_F(BpdPrinterTest, OpensAndClosesAreCountedAndJobOperationsRefusedWhenClosed) {
  Data request = data({0xA5, 0x00, 0x03, 0x50, 0x01, 0x00});
  Data reply;
  Data cache = data({1, 2});
  LONG state = 0;
  EXPECT_EQ(bpd()->doStartJob(jobInfo()), 1);
  EXPECT_EQ(bpd()->doPrint(request), 1);
  EXPECT_EQ(bpd()->doEndJob(), 1);
  EXPECT_EQ(bpd()->doCancelPrint(), 1);
  EXPECT_EQ(bpd()->doExchangeNpa(request, reply), 1);
  EXPECT_EQ(bpd()->doClose(), 0);
  EXPECT_EQ(bpd()->doGetCache(cache), 1);
  EXPECT_EQ(cache.size(), 2);
  EXPECT_EQ(printer->getCurrentState(state), 0);
  EXPECT_EQ(state, 3);
  ASSERT_EQ(bpd()->doOpen(), 0);
  ASSERT_EQ(bpd()->doOpen(), 0);
  EXPECT_EQ(bpd()->getOpenCount(), 2u);
  EXPECT_EQ(bpd()->doClose(), 0);
  EXPECT_EQ(bpd()->getOpenCount(), 1u);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 0);
  EXPECT_EQ(bpd()->doClose(), 0);
  EXPECT_EQ(bpd()->getOpenCount(), 0u);
  EXPECT_EQ(control->getOpenCount(kHandle, ConnectionName::bidi), 1);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 1);
  EXPECT_EQ(printer->getCurrentState(state), 0);
  EXPECT_EQ(state, 3);
}

TEST_F(BpdPrinterTest, AFailedOpenLeavesThePrinterClosed) {
  control->setOpenResult(kHandle, 170);
  EXPECT_EQ(bpd()->doOpen(), ERROR_BUSY);
  control->setOpenResult(kHandle, 0);
  control->setVisitorResult(VisitorName::getNpaMode, 31);
  EXPECT_EQ(bpd()->doOpen(), ERROR_GEN_FAILURE);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 1);
  EXPECT_EQ(bpd()->doStartJob(jobInfo()), 1);
}

TEST_F(BpdPrinterTest, TheAccountNumberOfAJobsFirstBuffer) {
  const std::string marker = "@PJL LJOBINFO ACCOUNTNUMBER = ";
  struct Case {
    std::string data;
    DWORD result;
    std::string account;
  } cases[] = {
      {"\n" + marker + "\"12345\"\n", 0, "12345"},
      {std::string(100, 'x') + "\n" + marker + "\"" + std::string(30, '9') + "\"", 0, std::string(21, '9')},
      {"\n" + marker + "'abc\"", 0, "abc"},
      // The line may end right after the marker.
      {"\n" + marker, 0, ""},
      {"\n" + marker + "\"", 0, ""},
      {marker + "\"1\"", 1168, ""},
      {std::string(500, 'x') + "\n" + marker + "\"1\"", 0, "1"},
      {std::string(501, 'x') + "\n" + marker + "\"1\"", 1168, ""},
      {"", 1168, ""},
  };
  for (const Case& c : cases) {
    std::string account = "unset";
    EXPECT_EQ(bpd()->getAccountNumber(Data(c.data), account), c.result) << c.data;
    if (c.result == 0) {
      EXPECT_EQ(account, c.account) << c.data;
    }
  }
  DWORD value = 0;
  EXPECT_TRUE(QmxSettings().getLong("Settings\\", "JobAccountMarker", value, 0));
  EXPECT_EQ(value, 500u);
}

TEST_F(BpdPrinterTest, AnUnverifiedDeviceIsLookedForAgainBeforeItOpens) {
  std::string text = fake_transport::deviceText(kHandle, "BpdPrinter");
  setLongProperty(text, PropertyKey::Unverified, 1);
  bpd()->setTransportString(text);
  ASSERT_EQ(PersistentDeviceLoader::getInstance()->savePrinter(text), 0);
  EXPECT_EQ(bpd()->doOpen(), ERROR_INVALID_FUNCTION);
  EXPECT_EQ(control->getOpenCount(kHandle, ConnectionName::bidi), 0);
  EXPECT_FALSE(control->getLastDiscoverSpecific().empty());

  // Rediscovery verified the device: its record no longer says otherwise.
  std::string verified = fake_transport::deviceText(kHandle, "BpdPrinter");
  setStringProperty(verified, PropertyKey::QueueNumber, "3");
  ASSERT_EQ(PersistentDeviceLoader::getInstance()->savePrinter(verified), 0);
  EXPECT_EQ(bpd()->doOpen(), 0);
  EXPECT_EQ(bpd()->getTransportString(), verified);
  EXPECT_EQ(bpd()->doClose(), 0);
}

}  // namespace
