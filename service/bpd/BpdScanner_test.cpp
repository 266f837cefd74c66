// A Bpd scanner end to end, through the real transport loader into the fake
// transport, which plays the device's object-store replies, events and scan
// stream: host send mode, the job object's creation, observation and start,
// the tagged stream as client callbacks, pages from the glass and the
// feeder, the watchdog ending a job whose data stop (its times stretched by
// the multiplier), a job cancelled in the middle of a page, a refused start,
// a device that never confirms host send mode (the start waits on while
// scan data arrive), and what becomes of a job left behind by the last
// close or by a failed end.
#include "service/bpd/BpdScanner.h"

#include "export/Common/Data.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/XmlTagMap.h"
#include "protocols/TransportNames.h"
#include "service/bpd/BpdScanAsyncDataTask.h"
#include "service/bpd/BpdScanJobParameters.h"
#include "service/bpd/BpdScanStartJobTask.h"
#include "service/bpd/BpdScannerClosed.h"
#include "service/bpd/BpdScannerFactory.h"
#include "service/bpd/BpdScannerInterface.h"
#include "service/bpd/BpdScannerOpen.h"
#include "service/bpd/BpdScannerScanning.h"
#include "service/model/events/AlertClient.h"
#include "service/model/frame/DeviceFactories.h"
#include "service/model/plugins/Transports.h"
#include "service/testing/BpdTesting.h"
#include "service/testing/FakeTransportHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>

namespace {

using namespace bpd_testing;

constexpr DWORD kHandle = 62;
constexpr DWORD kOwner = 7;
constexpr DWORD kDataClient = 8;
const std::string kObserver = "62_Observer";

const std::vector<std::string> kStartRequests = {
    "addObserver system systemUpdate Observer_System",
    "system.enterHostUSBSendMode",
    "jobFactory.create",
    "addObserver job1 stateChanged 62_Observer",
    "addObserver job1 pageScanned 62_Observer",
    "job1.start",
};
const std::vector<std::string> kEndRequests = {
    "system.exitHostUSBSendMode",
    "removeObserver job1 stateChanged 62_Observer",
    "removeObserver job1 pageScanned 62_Observer",
    "removeObserver system systemUpdate Observer_System",
};

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The recorded lines of one client.
std::vector<std::string> linesOf(const std::vector<std::string>& lines, DWORD clientId) {
  const std::string prefix = "client " + std::to_string(clientId) + " ";
  std::vector<std::string> mine;
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) mine.push_back(line.substr(prefix.size()));
  return mine;
}

class BpdScannerTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    fake_transport::registerTransport();
    BpdScannerFactory factory(true);
    scanner.reset(DeviceFactories::getInstance()->makeScanner(fake_transport::deviceText(kHandle, "BpdScanner")));
    ASSERT_NE(scanner, nullptr);
    Transports::getInstance()->getConnectionManager(bpd()->getTransportString());
    control = fake_transport::control();
    ASSERT_NE(control, nullptr);
    control->setObjectStoreResponder(kHandle, &device);
    // A cancelled job ends on the device: its data stop and it completes.
    device.after["job1.cancel"] = {block("Job.End"), jobEvent(kObserver, "job1", "stateChanged", "Complete")};
    BpdScanJobParameters::eraseJobParameters(kOwner);
    Recorder::instance().take();
  }
  void TearDown() override {
    if (control) control->waitIdle(kWait);
    scanner.reset();
    if (control) control->setObjectStoreResponder(kHandle, nullptr);
    BpdScanJobParameters::eraseJobParameters(kOwner);
    ServiceFixture::TearDown();
  }

  BpdScanner* bpd() { return static_cast<BpdScannerInterface*>(scanner.get())->getBpdScanner(); }

  // As the service core's entry point writes it.
  DWORD setParameter(DWORD clientId, const std::string& name, const std::string& value) {
    XmlTagMap tags;
    tags.put("0", name);
    tags.put("1", value);
    Data request(tags.toXml());
    return scanner->exchangeData(clientId, request);
  }

  // Open, the two clients registered, a job started and its device side
  // done.
  void startJob() {
    ASSERT_EQ(scanner->open(kOwner), 0);
    ASSERT_EQ(scanner->registerForAsyncData(AlertClient(0x6000, kOwner, recordAsyncData)), 0);
    ASSERT_EQ(scanner->registerForAsyncData(AlertClient(0x1000, kDataClient, recordAsyncData)), 0);
    ASSERT_EQ(scanner->startJob(kOwner, nullptr), 0);
    ASSERT_TRUE(bpd()->waitForStart(kWait));
  }

  void deliver(const std::vector<Bytes>& packets) {
    for (const Bytes& packet : packets) control->deliverPacket(kHandle, packet);
    ASSERT_TRUE(control->waitIdle(kWait));
  }

  // Short watchdog times, so that an expiry comes soon.
  void quickWatchdog() {
    ScanJobWatchdog::Timings times;
    times.firstSign = times.warming = times.data = times.dataShort = times.pageStart = times.pageEnd = 100;
    times.endRequested = times.readError = 100;
    times.endSignalWait = 100;
    bpd()->getWatchdog().setTimings(times);
  }

  std::unique_ptr<ScannerInterface> scanner;
  FakeTransportControl* control = nullptr;
  ScanDevice device;
};

TEST_F(BpdScannerTest, AWholeJobWithPagesFromTheGlassAndTheFeeder) {
  ASSERT_EQ(setParameter(kOwner, "resolution", "300"), 1);  // closed: refused
  ASSERT_EQ(scanner->open(kOwner), 0);
  ASSERT_EQ(setParameter(kOwner, "resolution", "300"), 0);
  ASSERT_EQ(scanner->close(kOwner), 0);
  startJob();
  EXPECT_EQ(device.lines(), kStartRequests);
  const std::string enter = device.all()[1].text;
  EXPECT_NE(enter.find("<child name=\"Scan.Param.Resolution\">\r\n            <IntegerElem>300</IntegerElem>"),
            std::string::npos)
      << enter;
  EXPECT_EQ(bpd()->getJobName(), "job1");
  EXPECT_TRUE(bpd()->getWatchdog().isRunning());

  deliver({jobEvent(kObserver, "job1", "stateChanged", "Warming"), block("Job.Start"), block("Page.Start"),
           block("Scan.Data", "flatbed-1"), block("Scan.Data", "flatbed-2"), block("Page.End"),
           jobEvent(kObserver, "job1", "pageScanned", "Flatbed"),
           jobEvent(kObserver, "job1", "stateChanged", "Wait Next Original")});
  // The device waits for the next document and is told "done".
  ASSERT_TRUE(device.waitFor("job1.scanJob.done"));
  deliver({block("Page.Start"), block("Scan.Data", "feeder-1"), block("Page.End"),
           jobEvent(kObserver, "job1", "pageScanned", "ADF", "HostSendJob"), block("Job.End"),
           // Events of other scanners' jobs reach nobody here.
           jobEvent("63_Observer", "job9", "stateChanged", "Complete")});
  // The job counts as finished only with both the tag and the state.
  EXPECT_TRUE(bpd()->getAsyncDataTask()->jobNotFinished());
  deliver({jobEvent(kObserver, "job1", "stateChanged", "Complete")});
  EXPECT_FALSE(bpd()->isScanning());

  const std::vector<std::string> lines = Recorder::instance().take();
  EXPECT_EQ(
      linesOf(lines, kOwner),
      (std::vector<std::string>{"job TimeoutX=1", "state Enter HostSend OK", "state Lamp.Warming", "job Job.Start",
                                "job Page.Start", "job Page.End", "state Flatbed", "job Page.Start", "job Page.End",
                                "job Job.AdfEvent", "state ADF", "job Job.End", "state Complete"}));
  EXPECT_EQ(linesOf(lines, kDataClient),
            (std::vector<std::string>{"data flatbed-1", "data flatbed-2", "data feeder-1"}));
  EXPECT_EQ(lastJobOwner().load(), kOwner);
  EXPECT_EQ(bpd()->getBlockCount(), 3);

  device.clear();
  EXPECT_EQ(scanner->endJob(kOwner), 0);
  // The data had ended: nothing to cancel.
  EXPECT_EQ(device.lines(), kEndRequests);
  EXPECT_EQ(Recorder::instance().take(), (std::vector<std::string>{callbackLine(kOwner, "state", "HostSend Exited")}));
  EXPECT_EQ(bpd()->getState(), &BpdScannerOpen::instance());
  EXPECT_FALSE(bpd()->isJobActive());
  EXPECT_EQ(BpdScanJobParameters::getJobParameterText(kOwner), "");
  EXPECT_TRUE(bpd()->getWatchdog().waitForRun(kWait));

  EXPECT_EQ(scanner->close(kOwner), 0);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 2);
  EXPECT_EQ(bpd()->getOpenCount(), 0u);
}

TEST_F(BpdScannerTest, TheWatchdogEndsAJobWhoseDataStop) {
  quickWatchdog();
  startJob();
  // Nothing more comes from the device.
  ASSERT_TRUE(Recorder::instance().waitForLine(callbackLine(kOwner, "job", "Job.End")));
  ASSERT_TRUE(device.waitFor("removeObserver system systemUpdate Observer_System"));
  ASSERT_TRUE(bpd()->getWatchdog().waitForRun(kWait));
  EXPECT_EQ(device.lines(), concat(kStartRequests, kEndRequests));
  EXPECT_EQ(linesOf(Recorder::instance().take(), kOwner),
            (std::vector<std::string>{"job TimeoutX=1", "state Enter HostSend OK", "job Job.DataTimeout",
                                      "job Scan.Error", "job Job.End", "state HostSend Exited"}));
  EXPECT_EQ(bpd()->getState(), &BpdScannerOpen::instance());
  // The client still owns the job at the interface; its end clears that.
  EXPECT_EQ(scanner->startJob(kOwner, nullptr), 5);
  EXPECT_EQ(scanner->endJob(kOwner), 1);
  device.clear();
  EXPECT_EQ(scanner->startJob(kOwner, nullptr), 0);
  ASSERT_TRUE(bpd()->waitForStart(kWait));
  EXPECT_EQ(device.lines(), kStartRequests);
}

// The rest of a job cut short (its server killed mid-scan) comes in ahead of
// the next job's own packets: none of it reaches the clients or ends the
// job, which begins with its job start packet.
TEST_F(BpdScannerTest, PacketsOfAnEarlierJobBeforeThisJobsStartAreDropped) {
  startJob();
  deliver({block("Scan.Data", "old"), block("Page.End"), block("Job.End"), block("Job.Start"), block("Page.Start"),
           block("Scan.Data", "new")});
  EXPECT_TRUE(bpd()->isScanning());
  const std::vector<std::string> lines = Recorder::instance().take();
  EXPECT_EQ(linesOf(lines, kOwner),
            (std::vector<std::string>{"job TimeoutX=1", "state Enter HostSend OK", "job Job.Start", "job Page.Start"}));
  EXPECT_EQ(linesOf(lines, kDataClient), (std::vector<std::string>{"data new"}));
  EXPECT_EQ(scanner->endJob(kOwner), 0);
}

// A short job may be over at the device before the start thread has
// returned, and an earlier job (its server killed mid-scan) may still
// report while this one starts: the job ends on its own packets and its own
// completion, whichever comes first.
TEST_F(BpdScannerTest, AJobEndsOnItsOwnCompletionAlsoWhenItComesWithTheStartsAnswer) {
  device.after["addObserver system systemUpdate Observer_System"] = {
      jobEvent(kObserver, "job0", "stateChanged", "Complete")};
  device.after["job1.start"] = {block("Job.Start"),        block("Page.Start"),
                                block("Scan.Data", "all"), block("Page.End"),
                                block("Job.End"),          jobEvent(kObserver, "job1", "stateChanged", "Complete")};
  startJob();
  ASSERT_TRUE(control->waitIdle(kWait));
  EXPECT_FALSE(bpd()->isScanning());
  const std::vector<std::string> lines = Recorder::instance().take();
  EXPECT_EQ(linesOf(lines, kOwner),
            (std::vector<std::string>{"job TimeoutX=1", "state Enter HostSend OK", "job Job.Start", "job Page.Start",
                                      "job Page.End", "job Job.End", "state Complete"}));
  EXPECT_EQ(linesOf(lines, kDataClient), (std::vector<std::string>{"data all"}));
  EXPECT_EQ(scanner->endJob(kOwner), 0);
}

TEST_F(BpdScannerTest, AJobEndedInTheMiddleOfAPageIsCancelled) {
  startJob();
  deliver({block("Job.Start"), block("Page.Start"), block("Scan.Data", "part")});
  device.clear();
  EXPECT_EQ(scanner->endJob(kOwner), 0);
  EXPECT_EQ(device.lines(), concat({"job1.cancel"}, kEndRequests));
  EXPECT_EQ(linesOf(Recorder::instance().take(), kOwner),
            (std::vector<std::string>{"job TimeoutX=1", "state Enter HostSend OK", "job Job.Start", "job Page.Start",
                                      "job Job.Cancelling", "job Job.End", "state Complete", "state HostSend Exited"}));
  EXPECT_EQ(bpd()->getState(), &BpdScannerOpen::instance());
}

// The device ends a cancelled job whose start it had not sent yet with a
// job end packet, which may come before the cancel's answer: it counts. The
// watchdog keeps its own times: no expiry is expected, and short ones
// expired on a loaded machine before the device's end was delivered.
TEST_F(BpdScannerTest, AJobEndBeforeTheCancelsAnswerEndsAJobWhoseStartNeverCame) {
  startJob();
  Recorder::instance().take();
  EXPECT_EQ(scanner->endJob(kOwner), 0);
  EXPECT_FALSE(bpd()->isTimedOut());
  const std::vector<std::string> mine = linesOf(Recorder::instance().take(), kOwner);
  EXPECT_NE(std::find(mine.begin(), mine.end(), "job Job.End"), mine.end());
  EXPECT_EQ(std::find(mine.begin(), mine.end(), "job Job.DataTimeout"), mine.end());
}

// The device lost as the cancel goes: neither the cancel's answer nor the
// job's end comes; the end is the watchdog's, reported as a time-out, not
// as the device's end of the job.
TEST_F(BpdScannerTest, ADeviceLostAsTheCancelGoesEndsTheJobByTheWatchdogNotAsDone) {
  quickWatchdog();
  startJob();
  device.silent = {"job1.cancel"};
  Recorder::instance().take();
  // The host's side of the job ends; the loss shows in the job's alerts.
  EXPECT_EQ(scanner->endJob(kOwner), 0u);
  EXPECT_TRUE(bpd()->isTimedOut());
  const std::vector<std::string> mine = linesOf(Recorder::instance().take(), kOwner);
  EXPECT_NE(std::find(mine.begin(), mine.end(), "job Job.DataTimeout"), mine.end());
  EXPECT_FALSE(bpd()->isJobActive());
}

TEST_F(BpdScannerTest, AnEndWaitsForTheDataUntilTheWatchdogGivesUp) {
  // Long enough that nothing expires before the end; the wait after the
  // cancel is short.
  ScanJobWatchdog::Timings times;
  times.firstSign = times.data = times.dataShort = 10000;
  times.endRequested = 100;
  bpd()->getWatchdog().setTimings(times);
  startJob();
  deliver({block("Job.Start"), block("Scan.Data", "part")});
  // The device takes the cancel but sends nothing more.
  device.after.clear();
  EXPECT_EQ(scanner->endJob(kOwner), 0);
  EXPECT_TRUE(bpd()->isTimedOut());
  const std::vector<std::string> mine = linesOf(Recorder::instance().take(), kOwner);
  EXPECT_NE(std::find(mine.begin(), mine.end(), "job Job.DataTimeout"), mine.end());
  EXPECT_EQ(device.lines(), concat(concat(kStartRequests, {"job1.cancel"}), kEndRequests));
}

TEST_F(BpdScannerTest, AFailedStartReachesTheClientsAndTheJobCanStillBeEnded) {
  struct Case {
    const char* name;
    int enterResult;
    const char* hostModeAnswer;
    const char* jobName;
    const char* excepted;
    std::vector<std::string> requests;
  } cases[] = {
      {"refused", -1, "", "job1", "", {kStartRequests[0], kStartRequests[1]}},
      {"host send mode never confirmed",
       0,
       "",
       "job1",
       "",
       {kStartRequests[0], kStartRequests[1], "system.exitHostUSBSendMode"}},
      {"host send mode failed",
       0,
       "Enter HostSend Fail",
       "job1",
       "",
       {kStartRequests[0], kStartRequests[1], "system.exitHostUSBSendMode"}},
      {"no job object",
       0,
       "Enter HostSend OK",
       "",
       "",
       {kStartRequests[0], kStartRequests[1], kStartRequests[2], "system.exitHostUSBSendMode"}},
      {"start refused", 0, "Enter HostSend OK", "job1", "job1.start",
       concat(kStartRequests, {"system.exitHostUSBSendMode"})},
  };
  // A device that never confirms is given up soon.
  BpdScanner::Timings quick;
  quick.hostModeAnswer = 50;
  bpd()->setTimings(quick);
  ASSERT_EQ(scanner->open(kOwner), 0);
  ASSERT_EQ(scanner->registerForAsyncData(AlertClient(0x6000, kOwner, recordAsyncData)), 0);
  for (const Case& c : cases) {
    device.clear();
    device.enterResult = c.enterResult;
    device.hostModeAnswer = c.hostModeAnswer;
    device.jobName = c.jobName;
    device.excepted = {c.excepted};
    Recorder::instance().take();
    ASSERT_EQ(scanner->startJob(kOwner, nullptr), 0) << c.name;
    ASSERT_TRUE(bpd()->waitForStart(kWait)) << c.name;
    EXPECT_EQ(device.lines(), c.requests) << c.name;
    const std::vector<std::string> mine = linesOf(Recorder::instance().take(), kOwner);
    ASSERT_FALSE(mine.empty()) << c.name;
    EXPECT_EQ(mine.back(), "state Scanner.CommError") << c.name;
    EXPECT_FALSE(bpd()->isJobActive()) << c.name;
    EXPECT_FALSE(bpd()->getWatchdog().isRunning()) << c.name;
    EXPECT_EQ(bpd()->getState(), &BpdScannerScanning::instance()) << c.name;
    // The client ends the job: host send mode is left and the observers go.
    device.enterResult = 0;
    device.hostModeAnswer = "Enter HostSend OK";
    device.jobName = "job1";
    device.excepted.clear();
    device.clear();
    EXPECT_EQ(scanner->endJob(kOwner), 0) << c.name;
    EXPECT_EQ(bpd()->getState(), &BpdScannerOpen::instance()) << c.name;
  }
}

// The start conversation on its own, on the test's thread, so that its
// result shows.
TEST_F(BpdScannerTest, TheStartWaitsForTheDeviceToConfirmHostSendMode) {
  const std::vector<std::string> leftAgain = {kStartRequests[0], kStartRequests[1], "system.exitHostUSBSendMode"};
  struct Case {
    const char* name;
    const char* answer;
    DWORD result;
    std::vector<std::string> requests;
  } cases[] = {
      {"confirmed", "Enter HostSend OK", 0, kStartRequests},
      {"failed", "Enter HostSend Fail", 1460, leftAgain},
      {"never answered", "", 1460, leftAgain},
  };
  BpdScanner::Timings quick;
  quick.hostModeAnswer = 50;
  bpd()->setTimings(quick);
  ASSERT_EQ(scanner->open(kOwner), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.hostModeAnswer = c.answer;
    device.clear();
    std::string jobName;
    BpdScanStartJobTask start(bpd(), kOwner, jobName);
    EXPECT_EQ(start.doExecute(), c.result);
    EXPECT_EQ(device.lines(), c.requests);
    EXPECT_EQ(jobName, c.result == 0 ? "job1" : "");
  }
}

TEST_F(BpdScannerTest, ScanDataArrivingKeepTheStartWaitingForHostSendMode) {
  const DWORD answerWait = 250;
  struct Case {
    const char* name;
    // Sent once the data flowed for two of the start's waits; none: the
    // data stop.
    const char* lateAnswer;
    DWORD result;
    std::vector<std::string> requests;
  } cases[] = {
      {"confirmed at last", "Enter HostSend OK", 0, kStartRequests},
      {"the data stop", nullptr, 1460, {kStartRequests[0], kStartRequests[1], "system.exitHostUSBSendMode"}},
  };
  BpdScanner::Timings times;
  times.hostModeAnswer = answerWait;
  bpd()->setTimings(times);
  ASSERT_EQ(scanner->open(kOwner), 0);
  // The data task counts the blocks once a client is there.
  ASSERT_EQ(scanner->registerForAsyncData(AlertClient(0x1000, kDataClient, recordAsyncData)), 0);
  device.hostModeAnswer = "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.clear();
    const LONG before = bpd()->getBlockCount();
    std::string jobName;
    std::future<DWORD> result = std::async(std::launch::async, [&] {
      BpdScanStartJobTask start(bpd(), kOwner, jobName);
      return start.doExecute();
    });
    ASSERT_TRUE(device.waitFor("system.enterHostUSBSendMode"));
    // The start's wait for the answer has run out at least once by then.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * answerWait);
    while (std::chrono::steady_clock::now() < until) {
      control->deliverPacket(kHandle, block("Scan.Data", "x"));
      ASSERT_EQ(result.wait_for(std::chrono::milliseconds(10)), std::future_status::timeout);
    }
    const LONG blocks = bpd()->getBlockCount();
    if (c.lateAnswer) control->deliverPacket(kHandle, systemEvent(c.lateAnswer));
    ASSERT_EQ(result.wait_for(std::chrono::milliseconds(kWait)), std::future_status::ready);
    EXPECT_EQ(result.get(), c.result);
    EXPECT_EQ(device.lines(), c.requests);
    EXPECT_GT(blocks, before);
  }
}

TEST_F(BpdScannerTest, TheMultiplierStretchesTheWatchdogsTimes) {
  struct Case {
    const char* name;
    const char* parameter;
    DWORD registryValue;  // 0: none
    DWORD multiplier;
  } cases[] = {
      {"job parameter", "4", 0, 4},
      {"registry value", nullptr, 3, 3},
      {"the job parameter before the registry value", "2", 5, 2},
  };
  quickWatchdog();
  ScanJobWatchdog::Timings times = bpd()->getWatchdog().getTimings();
  // The client ends the job after the expiry itself.
  times.endSignalWait = kWait;
  bpd()->getWatchdog().setTimings(times);
  ASSERT_EQ(scanner->open(kOwner), 0);
  ASSERT_EQ(scanner->registerForAsyncData(AlertClient(0x6000, kOwner, recordAsyncData)), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.parameter) {
      ASSERT_EQ(setParameter(kOwner, "TimeoutX", c.parameter), 0);
    }
    if (c.registryValue != 0) {
      QmxSettings settings;
      settings.install();
      ASSERT_TRUE(settings.setLong("Usb1\\Settings\\", "Usb1BpdScanTimeoutMultiplier", c.registryValue, 0));
    }
    Recorder::instance().take();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(scanner->startJob(kOwner, nullptr), 0);
    ASSERT_TRUE(Recorder::instance().waitForLine(callbackLine(kOwner, "job", "Job.DataTimeout")));
    // No sign of life after the start: the first time, multiplied, ran out.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_GE(elapsed.count(), static_cast<long long>(100 * c.multiplier));
    EXPECT_EQ(bpd()->getWatchdog().getMultiplier(), c.multiplier);
    const std::vector<std::string> mine = linesOf(Recorder::instance().take(), kOwner);
    ASSERT_FALSE(mine.empty());
    EXPECT_EQ(mine.front(), "job TimeoutX=" + std::to_string(c.multiplier));
    EXPECT_EQ(scanner->endJob(kOwner), 0);
    EXPECT_TRUE(bpd()->getWatchdog().waitForRun(kWait));
  }
}

TEST_F(BpdScannerTest, TheLastCloseEndsAJobLeftRunning) {
  startJob();
  deliver({block("Job.Start"), block("Scan.Data", "part")});
  device.clear();
  Recorder::instance().take();
  EXPECT_EQ(scanner->close(kOwner), 0);
  // The device leaves host send mode and forgets the observers.
  EXPECT_EQ(device.lines(), concat({"job1.cancel"}, kEndRequests));
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 1);
  EXPECT_FALSE(bpd()->isJobActive());
  EXPECT_FALSE(bpd()->getWatchdog().isRunning());
  EXPECT_EQ(bpd()->getObserverCount(), 0);
  // Data after the close reach nobody.
  control->deliverPacket(kHandle, block("Scan.Data", "late"));
  ASSERT_TRUE(control->waitIdle(kWait));
  EXPECT_TRUE(linesOf(Recorder::instance().take(), kDataClient).empty());

  // The scanner takes a new job after a new open (no 170); its clients
  // register again.
  ASSERT_EQ(bpd()->doOpen(), 0);
  ASSERT_EQ(bpd()->doRegisterForAsyncData(AlertClient(0x6000, kOwner, recordAsyncData)), 0);
  device.clear();
  EXPECT_EQ(bpd()->doStartJob(kOwner, nullptr), 0);
  ASSERT_TRUE(bpd()->waitForStart(kWait));
  EXPECT_EQ(device.lines(), kStartRequests);
  EXPECT_EQ(bpd()->doEndJob(kOwner), 0);
  EXPECT_EQ(bpd()->doClose(), 0);
}

TEST_F(BpdScannerTest, AFailedEndLeavesAScannerThatStartsAgain) {
  startJob();
  deliver({block("Job.Start"), block("Job.End"), jobEvent(kObserver, "job1", "stateChanged", "Complete")});
  device.silent = {"removeObserver system systemUpdate Observer_System"};
  Recorder::instance().take();
  EXPECT_EQ(scanner->endJob(kOwner), 1460);
  EXPECT_EQ(linesOf(Recorder::instance().take(), kOwner),
            (std::vector<std::string>{"state HostSend Exited", "state Scanner.CommError"}));
  EXPECT_EQ(bpd()->getState(), &BpdScannerOpen::instance());
  device.silent.clear();
  device.clear();
  EXPECT_EQ(scanner->startJob(kOwner, nullptr), 0);
  ASSERT_TRUE(bpd()->waitForStart(kWait));
  EXPECT_EQ(device.lines(), kStartRequests);
}

TEST_F(BpdScannerTest, AnEndThatTheDeviceDoesNotConfirmReportsTheExitsError) {
  startJob();
  deliver({block("Job.Start"), block("Job.End"), jobEvent(kObserver, "job1", "stateChanged", "Complete")});
  BpdScanner::Timings quick;
  quick.hostModeExitAnswer = 50;
  bpd()->setTimings(quick);
  device.silent = {"exitHostUSBSendMode"};
  device.clear();
  EXPECT_EQ(scanner->endJob(kOwner), 1460);
  EXPECT_EQ(device.lines(), (std::vector<std::string>{"system.exitHostUSBSendMode"}));
  // A confirmed exit goes on to the removals even when its request failed.
  device.silent.clear();
  device.exitFails = true;
  EXPECT_EQ(scanner->startJob(kOwner, nullptr), 0);
  ASSERT_TRUE(bpd()->waitForStart(kWait));
  deliver({block("Job.Start"), block("Job.End"), jobEvent(kObserver, "job1", "stateChanged", "Complete")});
  device.clear();
  EXPECT_EQ(scanner->endJob(kOwner), 0);
  EXPECT_EQ(device.lines(), kEndRequests);
}

TEST_F(BpdScannerTest, TheMultiplierAndTheMessageTrace) {
  ASSERT_EQ(scanner->open(kOwner), 0);
  ASSERT_EQ(scanner->registerForAsyncData(AlertClient(0x6000, kOwner, recordAsyncData)), 0);
  ASSERT_EQ(setParameter(kOwner, "TimeoutX", "3"), 0);
  ASSERT_EQ(setParameter(kOwner, "Track", "1"), 0);
  ASSERT_EQ(scanner->startJob(kOwner, nullptr), 0);
  ASSERT_TRUE(bpd()->waitForStart(kWait));
  EXPECT_EQ(bpd()->getWatchdog().getMultiplier(), 3u);
  const std::vector<std::string> mine = linesOf(Recorder::instance().take(), kOwner);
  ASSERT_FALSE(mine.empty());
  EXPECT_EQ(mine.front(), "job TimeoutX=3");
  // Every request comes back as sent, every answer as received.
  std::size_t sent = 0;
  std::size_t received = 0;
  for (const std::string& line : mine) {
    if (line.rfind("state <?Sending><?xml", 0) == 0) ++sent;
    if (line.rfind("state <?xml", 0) == 0) ++received;
  }
  EXPECT_EQ(sent, kStartRequests.size());
  EXPECT_EQ(received, kStartRequests.size() + 1);  // the answers and the host send mode event
  EXPECT_EQ(scanner->endJob(kOwner), 0);

  // Without the parameter and the registry value the multiplier is 1, and
  // no registry value is made.
  ASSERT_EQ(scanner->startJob(kOwner, nullptr), 0);
  ASSERT_TRUE(bpd()->waitForStart(kWait));
  EXPECT_EQ(bpd()->getWatchdog().getMultiplier(), 1u);
  DWORD value = 0;
  EXPECT_FALSE(QmxSettings().getLong("Usb1\\Settings\\", "Usb1BpdScanTimeoutMultiplier", value, 0));
  EXPECT_EQ(scanner->endJob(kOwner), 0);
}

TEST_F(BpdScannerTest, OperationsTheStatesRefuseAndCount) {
  Data request("x");
  Data reply;
  LONG state = 0;
  EXPECT_EQ(bpd()->doClose(), 0);  // closed: nothing changes
  EXPECT_EQ(bpd()->doStartJob(kOwner, nullptr), 1);
  EXPECT_EQ(bpd()->doEndJob(kOwner), 1);
  EXPECT_EQ(bpd()->doRegisterForAsyncData(AlertClient(0x1000, kOwner, recordAsyncData)), 1);
  ASSERT_EQ(scanner->open(kOwner), 0);
  ASSERT_EQ(scanner->open(kDataClient), 0);
  EXPECT_EQ(bpd()->getOpenCount(), 2u);
  EXPECT_EQ(scanner->exchangeData(kOwner, request, reply), 1);
  EXPECT_EQ(scanner->cancelJob(kOwner), 1);
  EXPECT_EQ(scanner->getCurrentState(state), 1);
  EXPECT_EQ(bpd()->doEndJob(kOwner), 1);  // no job: the open state refuses
  EXPECT_EQ(setParameter(kOwner, "bad<name", "1"), 87);
  Data nameless("<1>300</1>");
  EXPECT_EQ(scanner->exchangeData(kOwner, nameless), 0);
  EXPECT_EQ(BpdScanJobParameters::getJobParameterText(kOwner), "");
  EXPECT_EQ(scanner->registerForAsyncData(AlertClient(0x1000, kOwner, recordAsyncData)), 0);
  EXPECT_EQ(scanner->registerForAsyncData(AlertClient(0x2000, kOwner, recordAsyncData)), 87);
  EXPECT_EQ(scanner->registerForAsyncData(AlertClient(0x2000, 99, static_cast<AsyncDataCallback>(nullptr))), 87);
  ASSERT_EQ(scanner->startJob(kOwner, nullptr), 0);
  ASSERT_TRUE(bpd()->waitForStart(kWait));
  EXPECT_EQ(bpd()->doStartJob(kDataClient, nullptr), 1);  // scanning: refused
  EXPECT_EQ(scanner->startJob(kDataClient, nullptr), 5);
  EXPECT_EQ(scanner->endJob(kDataClient), 5);
  EXPECT_EQ(bpd()->doEndJob(kDataClient), 87);
  // The first close only counts; the job goes on.
  EXPECT_EQ(scanner->close(kDataClient), 0);
  EXPECT_EQ(bpd()->getOpenCount(), 1u);
  EXPECT_TRUE(bpd()->isJobActive());
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 0);
  EXPECT_EQ(scanner->endJob(kOwner), 0);
  EXPECT_EQ(scanner->close(kOwner), 0);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 1);
}

TEST_F(BpdScannerTest, RegistrationsAttachTheDataTaskOnlyWhileClientsAreThere) {
  ASSERT_EQ(scanner->open(kOwner), 0);
  EXPECT_EQ(bpd()->getObserverCount(), 0);
  EXPECT_EQ(scanner->registerForAsyncData(AlertClient(0x2000, kOwner, recordAsyncData)), 0);
  EXPECT_EQ(bpd()->getObserverCount(), 1);
  EXPECT_EQ(scanner->unregisterForAsyncData(kOwner), 0);
  EXPECT_EQ(scanner->unregisterForAsyncData(kOwner), 0);
  EXPECT_EQ(bpd()->getObserverCount(), 0);
  EXPECT_EQ(scanner->registerForAsyncData(AlertClient(0x2000, kOwner, recordAsyncData)), 0);
  EXPECT_EQ(bpd()->getObserverCount(), 1);
  // A data block while no job runs: counted, no callback.
  deliver({block("Scan.Data", "stray"), block("Job.Cancelling"), block("Scanner.CommError")});
  EXPECT_EQ(linesOf(Recorder::instance().take(), kOwner), (std::vector<std::string>{"job Job.Cancelling"}));
  EXPECT_EQ(scanner->close(kOwner), 0);
  EXPECT_EQ(bpd()->getObserverCount(), 0);
}

TEST_F(BpdScannerTest, TheLastCloseWhileDataPourInLeavesNothingBehind) {
  startJob();
  for (int i = 0; i < 200; ++i) control->deliverPacket(kHandle, block("Scan.Data", "block " + std::to_string(i)));
  EXPECT_EQ(scanner->close(kOwner), 0);
  ASSERT_TRUE(control->waitIdle(kWait));
  EXPECT_EQ(bpd()->getObserverCount(), 0);
  EXPECT_FALSE(bpd()->isJobActive());
  EXPECT_EQ(bpd()->getState(), &BpdScannerClosed::instance());
}

TEST_F(BpdScannerTest, AWatchdogEndRacingTheClientsEndAndCloseEndsTheJobOnce) {
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    quickWatchdog();
    ScanJobWatchdog::Timings times = bpd()->getWatchdog().getTimings();
    // The watchdog ends the job itself at once after it expired.
    times.endSignalWait = 0;
    bpd()->getWatchdog().setTimings(times);
    startJob();
    ASSERT_TRUE(Recorder::instance().waitForLine(callbackLine(kOwner, "job", "Job.DataTimeout")));
    const DWORD ended = scanner->endJob(kOwner);
    EXPECT_TRUE(ended == 0 || ended == 1 || ended == 5) << ended;
    EXPECT_EQ(scanner->close(kOwner), 0);
    ASSERT_TRUE(bpd()->getWatchdog().waitForRun(kWait));
    EXPECT_FALSE(bpd()->isJobActive());
    Recorder::instance().take();
  }
}

TEST_F(BpdScannerTest, DestroyingAScannerInTheMiddleOfAJobStopsItsThreads) {
  startJob();
  deliver({block("Job.Start"), block("Scan.Data", "part")});
  scanner.reset();
  EXPECT_TRUE(control->waitIdle(kWait));
}

}  // namespace
