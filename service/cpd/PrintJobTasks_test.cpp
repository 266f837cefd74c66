// The tasks of a Cpd print job on their own, against the fake transport:
// the true-end-of-job polling, the date and host identity sent at job
// start, a job without a printer job id, the job flags between jobs, the
// job-state store, and the cache and device summary tasks.
#include "export/Common/Data.h"
#include "export/Common/QmxSettings.h"
#include "protocols/TransportNames.h"
#include "service/cpd/CpdPrinter.h"
#include "service/cpd/CpdPrinterInterface.h"
#include "service/cpd/CpdStartPrintJobTask.h"
#include "service/cpd/CpdTrueEndOfJobPrintTask.h"
#include "service/model/events/NotificationClient.h"
#include "service/model/plugins/Transports.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/print/CacheTask.h"
#include "service/print/CancelPrintJobTask.h"
#include "service/print/DcSummaryTask.h"
#include "service/print/JobState.h"
#include "service/print/JobStateStore.h"
#include "service/testing/CpdTesting.h"
#include "service/testing/FakeTransportHarness.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

using namespace cpd_testing;

constexpr DWORD kHandle = 70;

PrintJobInfo jobInfo() { return PrintJobInfo(3, 0, "queue", WideString(), "host", "job", "user", ""); }

class PrintJobTasksTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    fake_transport::registerTransport();
    setSetting("TeojInterval", 1);
    printer = std::make_unique<CpdPrinterInterface>();
    printer->setTransportString(fake_transport::deviceText(kHandle, "CpdPrinter"));
    Transports::getInstance()->getConnectionManager(cpd()->getTransportString());
    control = fake_transport::control();
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(printer->registerForNotifications(NotificationClient(1, 1, 0, nullptr, recordNotification)), 0);
  }
  void TearDown() override {
    if (control) control->waitIdle(kWait);
    printer.reset();
    JobStateStore::destroyInstance();
    ServiceFixture::TearDown();
  }

  CpdPrinter* cpd() { return printer->getCpdPrinter(); }

  // The true end of a job on the print connection: the task's result.
  DWORD runTrueEnd(bool query) {
    cpd()->setBidiAllowed(true);
    LinkedComponent* connection = cpd()->doGetConnection(ConnectionName::print);
    DWORD result = ERROR_GEN_FAILURE;
    {
      CpdTrueEndOfJobPrintTask task(cpd(), connection, query);
      result = task.doExecute();
    }
    cpd()->releaseConnection(connection);
    return result;
  }

  std::string trueEndNote() { return "note " + std::to_string(kHandle) + " 1 8 client 1"; }

  std::unique_ptr<CpdPrinterInterface> printer;
  FakeTransportControl* control = nullptr;
};

TEST_F(PrintJobTasksTest, PollingEndsWithTheCompletionReplyOnly) {
  for (std::size_t length : {25u, 27u, 26u, 26u}) {
    control->queueReply(kHandle, jobsCompletedReply(length), FakeReplyMode::OnTime);
  }
  EXPECT_EQ(runTrueEnd(true), 0);
  EXPECT_EQ(exchanges(control, kHandle), std::vector<std::string>(3, kJobsCompletedVisit));
  EXPECT_EQ(Recorder::instance().take(), (std::vector<std::string>{trueEndNote()}));
}

TEST_F(PrintJobTasksTest, TrueEndIsNotifiedWithoutPolling) {
  setSetting("TeojDuration", 0);
  EXPECT_EQ(runTrueEnd(true), 0);
  EXPECT_EQ(runTrueEnd(false), 0);
  EXPECT_TRUE(control->getVisits(kHandle).empty());
  EXPECT_EQ(Recorder::instance().take(), (std::vector<std::string>{trueEndNote(), trueEndNote()}));
}

TEST_F(PrintJobTasksTest, PollingThatGetsNoAnswerEndsByTime) {
  setSetting("TeojDuration", 30);
  EXPECT_EQ(runTrueEnd(true), 0);
  EXPECT_FALSE(exchanges(control, kHandle).empty());
  EXPECT_EQ(Recorder::instance().take(), (std::vector<std::string>{trueEndNote()}));
}

TEST_F(PrintJobTasksTest, APrinterThatIsGoneEndsThePollingAtOnceWithTheLoss) {
  // With the default polling time a poll that went on would take a minute.
  for (const int lost : {2, 31, 1167}) {
    control->setVisitorResult(VisitorName::npaData, lost);
    EXPECT_EQ(runTrueEnd(true), lost);
    EXPECT_EQ(exchanges(control, kHandle), (std::vector<std::string>{kJobsCompletedVisit}));
    // The clients still hear of the job's end.
    EXPECT_EQ(Recorder::instance().take(), (std::vector<std::string>{trueEndNote()}));
    control->reset();
  }
}

TEST_F(PrintJobTasksTest, AJobEndThatFindsThePrinterGoneFailsTheJobAtOnce) {
  ASSERT_EQ(printer->open(1), 0);
  control->queueReply(kHandle, jobStartReply(7), FakeReplyMode::OnTime);
  ASSERT_EQ(printer->startJob(1, jobInfo()), 0);
  Data last = data(kEndOfJobMarker);
  ASSERT_EQ(printer->write(1, last), 0);
  ASSERT_TRUE(cpd()->getWriter().waitIdle(kWait));
  control->setVisitorResult(VisitorName::npaData, 31);
  // One job end command (no retries for a printer that is gone), no polling.
  EXPECT_EQ(printer->endJob(1), 31);
  const std::vector<std::string> sent = exchanges(control, kHandle);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent.front(), kJobStartVisit);
  EXPECT_EQ(sent.back().rfind("npaDataVisitor a50006500501", 0), 0u) << sent.back();
  EXPECT_EQ(printer->close(1), 0);
}

TEST(CpdStartPrintJobTaskDays, DaysAreCountedFromTheFirstOf2002) {
  struct Case {
    long long seconds;
    long days;
  };
  for (const Case& c : {Case{0, 0}, Case{1009843199, 0}, Case{1009843200, 0}, Case{1009843200 + 86399, 0},
                        Case{1009843200 + 86400, 1}, Case{1009843200 + 365LL * 86400 + 5, 365}}) {
    EXPECT_EQ(CpdStartPrintJobTask::dayCount(c.seconds), c.days) << c.seconds;
  }
}

TEST_F(PrintJobTasksTest, DateAndHostIdentityPrecedeTheJobStartAndTheIdentityStays) {
  setSetting("CpdPrinterDate", 1);
  ASSERT_EQ(printer->open(1), 0);
  std::vector<std::string> dates;
  for (int job = 0; job < 2; ++job) {
    const long before = CpdStartPrintJobTask::dayCount(static_cast<long long>(std::time(nullptr)));
    control->queueReply(kHandle, npa(0x00, {0xE0, 0x84, 0x00, 0x01}), FakeReplyMode::OnTime);
    control->queueReply(kHandle, jobStartReply(9), FakeReplyMode::OnTime);
    ASSERT_EQ(printer->startJob(1, jobInfo()), 0);
    const long after = CpdStartPrintJobTask::dayCount(static_cast<long long>(std::time(nullptr)));
    const std::vector<std::string> sent = exchanges(control, kHandle);
    ASSERT_GE(sent.size(), 2u);
    const std::string date = sent[sent.size() - 2];
    EXPECT_EQ(sent.back(), kJobStartVisit);
    const Bytes command = fromHex(date.substr(std::string("npaDataVisitor ").size()));
    ASSERT_EQ(command.size(), 16u);
    EXPECT_EQ(Bytes(command.begin(), command.begin() + 8), (Bytes{0xA5, 0x00, 0x0D, 0x50, 0xE0, 0x84, 0x00, 0x01}));
    const long days = command[8] * 256 + command[9];
    EXPECT_TRUE(days == before || days == after) << days;
    Data stored;
    ASSERT_TRUE(QmxSettings().getBinary("Settings\\", "CpdPrinterHostId", stored, 0));
    EXPECT_EQ(Bytes(command.begin() + 10, command.end()), bytesOf(stored));
    dates.push_back(date.substr(date.size() - 12));
    control->queueReply(kHandle, jobEndReply(), FakeReplyMode::OnTime);
    control->queueReply(kHandle, jobsCompletedReply(26), FakeReplyMode::OnTime);
    ASSERT_EQ(printer->endJob(1), 0);
  }
  EXPECT_EQ(dates[0], dates[1]);
  EXPECT_EQ(printer->close(1), 0);
}

TEST_F(PrintJobTasksTest, JobWithoutAPrinterJobIdSendsNoJobEnd) {
  ASSERT_EQ(printer->open(1), 0);
  control->queueReply(kHandle, jobStartReply(0), FakeReplyMode::OnTime);
  ASSERT_EQ(printer->startJob(1, jobInfo()), 0);
  EXPECT_EQ(cpd()->getJobInfo().getPrinterJobId(), 0);
  control->queueReply(kHandle, jobsCompletedReply(26), FakeReplyMode::OnTime);
  ASSERT_EQ(printer->endJob(1), 0);
  EXPECT_EQ(exchanges(control, kHandle), (std::vector<std::string>{kJobStartVisit, kJobsCompletedVisit}));
  EXPECT_EQ(printer->close(1), 0);
}

TEST_F(PrintJobTasksTest, NextJobThatWritesNothingIsNotFlushed) {
  ASSERT_EQ(printer->open(1), 0);
  control->queueReply(kHandle, jobStartReply(1), FakeReplyMode::OnTime);
  ASSERT_EQ(printer->startJob(1, jobInfo()), 0);
  Data last = data(kEndOfJobMarker);
  ASSERT_EQ(printer->write(1, last), 0);
  control->queueReply(kHandle, jobEndReply(), FakeReplyMode::OnTime);
  control->queueReply(kHandle, jobsCompletedReply(26), FakeReplyMode::OnTime);
  ASSERT_EQ(printer->endJob(1), 0);
  control->queueReply(kHandle, jobStartReply(2), FakeReplyMode::OnTime);
  ASSERT_EQ(printer->startJob(1, jobInfo()), 0);
  EXPECT_FALSE(cpd()->getJobInfo().getJobStarted());
  control->queueReply(kHandle, jobEndReply(), FakeReplyMode::OnTime);
  control->queueReply(kHandle, jobsCompletedReply(26), FakeReplyMode::OnTime);
  ASSERT_EQ(printer->endJob(1), 0);
  EXPECT_EQ(writtenBytes(control, kHandle), kEndOfJobMarker);
  EXPECT_EQ(printer->close(1), 0);
}

TEST_F(PrintJobTasksTest, CacheBlockIsCopiedIntoTheEndOfTheCallersBuffer) {
  Bytes block = cachePacket(1, 2, 3);
  block.resize(60, 0x44);
  block[1] = 0x00;
  block[2] = 57;
  control->queueReply(kHandle, block, FakeReplyMode::OnTime);
  Data buffer(100, 0);
  LinkedComponent* connection = cpd()->doGetConnection(ConnectionName::cache);
  {
    CacheTask task(cpd(), connection, &buffer);
    EXPECT_EQ(task.doExecute(), 0);
  }
  cpd()->releaseConnection(connection);
  EXPECT_EQ(bytesOf(buffer), Bytes(block.begin() + 8, block.end()));
  EXPECT_EQ(cpd()->getObserverCount(), 0);
}

TEST_F(PrintJobTasksTest, DeviceSummaryGivesPacketSizeAndRevisionLevels) {
  Bytes body(27, 0x00);
  body[0] = 0x01;
  body[2] = 4;
  body[3] = 5;
  body[4] = 6;
  body[25] = 0x10;
  body[26] = 0x00;
  control->queueReply(kHandle, npa(0x00, body), FakeReplyMode::OnTime);
  LinkedComponent* connection = cpd()->doGetConnection(ConnectionName::bidi);
  Data request, reply;
  {
    DcSummaryTask task(cpd(), connection, &request, &reply);
    EXPECT_EQ(task.doExecute(), 0);
  }
  LONG size = 0;
  EXPECT_EQ(getLongProperty(cpd()->getTransportString(), PropertyKey::MaxWritePacketSize, size), 0);
  EXPECT_EQ(size, 4096);
  unsigned char levels[3] = {0, 0, 0};
  DWORD length = 0;
  EXPECT_EQ(getByteArrayProperty(cpd()->getTransportString(), PropertyKey::NpaRevisionLevel, levels, 3, length), 0);
  EXPECT_EQ(Bytes(levels, levels + length), (Bytes{4, 5, 6}));
  const std::vector<std::string> visits = control->getVisits(kHandle);
  ASSERT_EQ(visits.size(), 3u);
  EXPECT_EQ(visits[0].rfind(VisitorName::startNpaMode, 0), 0u);
  EXPECT_EQ(visits[1], "npaDataVisitor a50003500100");
  EXPECT_EQ(visits[2], std::string(VisitorName::setMaxPacketSize) + " " +
                           hex(bytesOf(Data(std::string("<MaxWritePacketSize>4096</MaxWritePacketSize>")))));

  // No answer: the transport's result, nothing changed.
  const std::string text = cpd()->getTransportString();
  {
    DcSummaryTask task(cpd(), connection, &request, &reply);
    EXPECT_EQ(task.doExecute(), 1460);
  }
  EXPECT_EQ(cpd()->getTransportString(), text);
  cpd()->releaseConnection(connection);
}

// A connection as the transports build them: data accepted from above goes
// up towards the service; only a write goes down to the device, whose
// acknowledgement comes after the given number of blocks.
class DownwardConnection : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  void doWrite(Data& data) override {
    written += data.size();
    data.setTransferred(data.size());
    data.setErrorCode(0);
    if (++blocks == acknowledgeAfter && task) {
      Data acknowledgement = cpd_testing::data(kCancelAcknowledged);
      task->doUpdate(acknowledgement);
    }
  }

  CancelPrintJobTask* task = nullptr;
  int acknowledgeAfter = 0;
  int blocks = 0;
  long long written = 0;
};

TEST_F(PrintJobTasksTest, NulFlushGoesDownToTheDeviceUntilItAcknowledges) {
  DownwardConnection connection;
  connection.acknowledgeAfter = 3;
  CancelPrintJobTask task(cpd(), &connection);
  connection.task = &task;
  EXPECT_EQ(task.doExecute(), 0);
  EXPECT_TRUE(task.isAcknowledged());
  EXPECT_EQ(connection.blocks, 3);
  EXPECT_EQ(connection.written, 3 * 4096);
  EXPECT_EQ(cpd()->getObserverCount(), 0);
}

TEST_F(PrintJobTasksTest, NulFlushGivesUpOnAConnectionThatTakesNothing) {
  LinkedComponent refusing;  // takes no data: result code 1, nothing transferred
  CancelPrintJobTask task(cpd(), &refusing);
  EXPECT_EQ(task.doExecute(), 0);
  EXPECT_FALSE(task.isAcknowledged());
}

TEST(JobStateStoreTest, RecordsLiveUntilTheStoreIsCleared) {
  JobStateStore* store = JobStateStore::getInstance();
  EXPECT_EQ(JobStateStore::getInstance(), store);
  EXPECT_EQ(store->find(4), nullptr);
  JobState* state = store->add(4);
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->isOpen());
  EXPECT_FALSE(state->isCancelRequested());
  EXPECT_FALSE(state->isWriting());
  state->setCancelRequested(true);
  EXPECT_EQ(store->add(4), state);
  EXPECT_TRUE(store->find(4)->isCancelRequested());
  store->clear();
  EXPECT_EQ(store->find(4), nullptr);
  store->add(5);
  JobStateStore::destroyInstance();
  EXPECT_EQ(JobStateStore::getInstance()->find(5), nullptr);
  JobStateStore::destroyInstance();
}

}  // namespace
