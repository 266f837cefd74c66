// The data task of a Bpd scanner on its own (a scanner without transport,
// blocks handed in directly): the end of a job needs both the "Job.End" tag
// and the state "Complete" in either order, a watchdog expiry finishes a job
// once, a failed read moves the watchdog, masks pick the callbacks, and
// only the events of the job the device named count.
#include "service/bpd/BpdScanAsyncDataTask.h"

#include <gtest/gtest.h>

#include "export/Common/Data.h"
#include "service/bpd/BpdScanner.h"
#include "service/bpd/ScanJobWatchdog.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/testing/BpdTesting.h"
#include "service/testing/FakeTransportHarness.h"

namespace {

using namespace bpd_testing;

constexpr DWORD kHandle = 5;

class BpdScanAsyncDataTaskTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    std::string text;
    setLongProperty(text, PropertyKey::Handle, static_cast<LONG>(kHandle));
    scanner.setTransportString(text);
    task = scanner.getAsyncDataTask();
    task->acceptEventsOf("job1");
    ASSERT_EQ(task->registerClient(7, 0x6000, recordAsyncData), 0);
    ASSERT_EQ(task->registerClient(8, 0x2000, recordAsyncData), 0);
    Recorder::instance().take();
  }
  void TearDown() override {
    Recorder::instance().take();
    ServiceFixture::TearDown();
  }

  void hand(const Bytes& bytes) {
    Data block(bytes.data(), static_cast<int>(bytes.size()));
    task->updateClients(block);
  }

  BpdScanner scanner;
  BpdScanAsyncDataTask* task = nullptr;
};

TEST_F(BpdScanAsyncDataTaskTest, AJobEndsWithTheTagAndTheStateInEitherOrder) {
  const Bytes complete = jobEvent("5_Observer", "job1", "stateChanged", "Complete");
  for (bool tagFirst : {true, false}) {
    SCOPED_TRACE(tagFirst);
    task->startJob(7);
    hand(tagFirst ? block("Job.End") : complete);
    EXPECT_TRUE(task->jobNotFinished());
    hand(tagFirst ? complete : block("Job.End"));
    EXPECT_FALSE(task->jobNotFinished());
    // The state reaches the clients when it comes; "Job.End" when the
    // second of the two came.
    const std::vector<std::string> expected =
        tagFirst ? std::vector<std::string>{"client 7 job Job.End", "client 8 job Job.End", "client 7 state Complete"}
                 : std::vector<std::string>{"client 7 state Complete", "client 7 job Job.End", "client 8 job Job.End"};
    EXPECT_EQ(Recorder::instance().take(), expected);
  }
  // Finished already: an expiry tells nobody.
  task->dataTimeout();
  EXPECT_TRUE(Recorder::instance().take().empty());
  task->startJob(7);
  task->dataTimeout();
  EXPECT_FALSE(task->jobNotFinished());
  EXPECT_EQ(Recorder::instance().take(),
            (std::vector<std::string>{"client 7 job Job.DataTimeout", "client 8 job Job.DataTimeout",
                                      "client 7 job Scan.Error", "client 8 job Scan.Error", "client 7 job Job.End",
                                      "client 8 job Job.End"}));
}

TEST_F(BpdScanAsyncDataTaskTest, EventsAndTagsReachTheClientsOfTheirMask) {
  hand(jobEvent("5_Observer", "job1", "pageScanned", "Flatbed", "HostSendJob"));
  hand(jobEvent("5_Observer", "job1", "stateChanged", "Paused"));
  hand(jobEvent("6_Observer", "job1", "stateChanged", "Paused"));
  hand(systemEvent("Enter HostSend Fail"));
  hand(systemEvent("Something", "Observer_Other"));
  hand(block("Scanner.CommError"));
  hand(block("TimeoutX=2"));
  // No tag within the first bytes, or no job running: dropped.
  hand(bytesOf(std::string(40, ' ') + "<Job.Start>"));
  hand(block("Page.Start"));
  EXPECT_EQ(Recorder::instance().take(),
            (std::vector<std::string>{"client 7 job Job.FlatbedEvent", "client 8 job Job.FlatbedEvent",
                                      "client 7 state Flatbed", "client 7 state Paused",
                                      "client 7 state Enter HostSend Fail", "client 7 state Scanner.CommError",
                                      "client 7 job TimeoutX=2", "client 8 job TimeoutX=2"}));
  EXPECT_EQ(scanner.getWatchdog().getStage(), ScanJobWatchdog::Stage::PageStart);
}

// An earlier job's events still reach this scanner's observer (its server
// died mid-scan): only the job the device named for this start counts.
TEST_F(BpdScanAsyncDataTaskTest, OnlyTheEventsOfTheJobTheDeviceNamedForThisStartCount) {
  task->awaitJobStart();
  task->startJob(7);
  hand(jobEvent("5_Observer", "job0", "stateChanged", "Complete"));
  hand(jobEvent("5_Observer", "job1", "stateChanged", "Complete"));  // not named yet
  EXPECT_TRUE(Recorder::instance().take().empty());
  task->acceptEventsOf("job1");
  hand(jobEvent("5_Observer", "job0", "pageScanned", "Flatbed", "HostSendJob"));
  hand(jobEvent("5_Observer", "job0", "stateChanged", "Complete"));
  EXPECT_TRUE(Recorder::instance().take().empty());
  hand(jobEvent("5_Observer", "job1", "pageScanned", "Flatbed", "HostSendJob"));
  hand(jobEvent("5_Observer", "job1", "stateChanged", "Complete"));
  EXPECT_EQ(Recorder::instance().take(),
            (std::vector<std::string>{"client 7 job Job.FlatbedEvent", "client 8 job Job.FlatbedEvent",
                                      "client 7 state Flatbed", "client 7 state Complete"}));
  // The system's own events are no job's.
  hand(systemEvent("Enter HostSend OK"));
  EXPECT_EQ(Recorder::instance().take(), (std::vector<std::string>{"client 7 state Enter HostSend OK"}));
}

TEST_F(BpdScanAsyncDataTaskTest, AFailedReadMovesTheWatchdog) {
  Data failed;
  failed.setErrorCode(ERROR_GEN_FAILURE);
  task->updateClients(failed);
  EXPECT_EQ(scanner.getWatchdog().getStage(), ScanJobWatchdog::Stage::ReadError);
  // Without the message trace the clients hear nothing of it.
  EXPECT_TRUE(Recorder::instance().take().empty());
  hand(block("Scan.Data", "x"));
  EXPECT_EQ(scanner.getWatchdog().getStage(), ScanJobWatchdog::Stage::Data);
  EXPECT_EQ(task->getBlockCount(), 1);
  EXPECT_EQ(task->getByteTotal(), 1);
  EXPECT_EQ(scanner.getBlockCount(), 1);
}

TEST_F(BpdScanAsyncDataTaskTest, ClientsRegisterOnceAndUnregisterFreely) {
  EXPECT_EQ(task->registerClient(7, 0x1000, recordAsyncData), 87);
  EXPECT_EQ(task->unregisterClient(99), 0);
  EXPECT_EQ(task->unregisterClient(7), 0);
  EXPECT_EQ(scanner.getObserverCount(), 1);
  EXPECT_EQ(task->unregisterClient(8), 0);
  EXPECT_EQ(scanner.getObserverCount(), 0);
  EXPECT_TRUE(task->isRegistrationNeeded());
  hand(block("Job.Cancelling"));
  EXPECT_TRUE(Recorder::instance().take().empty());
}

}  // namespace
