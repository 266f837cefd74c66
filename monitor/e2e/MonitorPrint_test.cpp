// The print monitor end to end: the spooler process loads PNQTlmpm by name
// through InitializePrintMonitor2; the monitor binds the client library,
// whose communication server drives a simulated USB all-in-one. Jobs are
// printed through the spooler's calls and the print command; transceive
// commands go through the spooler's XcvDataW.
#include "export/Common/QmxSettings.h"
#include "monitor/testing/PrintCommand.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"
#include "platform/user/user.h"
#include "server/testing/ComTestSetup.h"
#include "sim/SimDevice.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using monitor_testing::kEndOfJob;
using monitor_testing::pattern;
using monitor_testing::PrintCommand;
using monitor_testing::readFile;
using monitor_testing::requestsOf;
using monitor_testing::spoolFile;
using monitor_testing::startOf;
using monitor_testing::writeFile;
constexpr std::uint32_t kPort = 3;
constexpr DWORD kBound = 60000;
const char* const kPortName = "USB003";
const char* const kMonitorName = "Test Model Port";
// The hidden window's class (names of classes compare without case).
const char* const kPowerWindow = "Power Management Window PNQT";
const Bytes kPowerOff = {0xA5, 0x00, 0x05, 0x40, 0xE0, 0x83, 0x00, 0x02};


std::size_t powerOffs(const sim::SimDevice& device) {
  const auto requests = device.npaRequests();
  return static_cast<std::size_t>(std::count(requests.begin(), requests.end(), kPowerOff));
}

bool contains(const Bytes& whole, const Bytes& part) {
  return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

class MonitorPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    device = monitor_testing::usbPrinter(kPort, "MON0003");
    ASSERT_EQ(device->plugIn(), 0u);
    ASSERT_TRUE(monitor_testing::addPortMonitor(kMonitorName));
    ASSERT_TRUE(monitor_testing::addPrinter("Queue", kPortName));
  }

  void TearDown() override {
    monitor_testing::endSpoolerRoad(kBound);
    device.reset();
  }

  std::vector<std::string> ports() {
    DWORD needed = 0;
    DWORD returned = 0;
    EnumPortsA(nullptr, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed + 1);
    std::vector<std::string> names;
    if (!EnumPortsA(nullptr, 2, buffer.data(), needed, &needed, &returned)) return names;
    const auto* list = reinterpret_cast<const PORT_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) names.push_back(std::string(list[i].pPortName) + "|" + list[i].pMonitorName);
    return names;
  }

  DWORD print(const Bytes& data) {
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>("Queue"), &printer, nullptr)) return 0;
    DOC_INFO_1A doc{const_cast<LPSTR>("document"), nullptr, const_cast<LPSTR>("RAW")};
    const DWORD job = StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&doc));
    DWORD written = 0;
    const bool good =
        job != 0 &&
        WritePrinter(printer, const_cast<unsigned char*>(data.data()), static_cast<DWORD>(data.size()), &written) &&
        EndDocPrinter(printer);
    ClosePrinter(printer);
    return good ? job : 0;
  }

  DWORD endOf(DWORD job) {
    DWORD status = 0;
    EXPECT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status)) << std::hex << status;
    return status;
  }

  // The id of the printer's one job, 0 when it has none.
  DWORD onlyJob() {
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>("Queue"), &printer, nullptr)) return 0;
    DWORD needed = 0;
    DWORD returned = 0;
    EnumJobsA(printer, 0, 16, 1, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed + 1);
    DWORD job = 0;
    if (EnumJobsA(printer, 0, 16, 1, buffer.data(), needed, &needed, &returned) && returned == 1)
      job = reinterpret_cast<const JOB_INFO_1A*>(buffer.data())->JobId;
    ClosePrinter(printer);
    return job;
  }

  bool received(std::size_t bytes) {
    return device->waitUntil([bytes](const sim::SimDevice& d) { return d.count("printBytes") >= bytes; },
                             std::chrono::milliseconds(kBound));
  }

  std::unique_ptr<sim::SimDevice> device;
};

TEST_F(MonitorPrintTest, TheMonitorListsTheDeviceAsItsPortAndAJobReachesTheDeviceWhole) {
  EXPECT_EQ(ports(), std::vector<std::string>{std::string(kPortName) + "|" + kMonitorName});
  const Bytes data = pattern(300000, 1);
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  const DWORD status = endOf(job);
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  EXPECT_TRUE(contains(device->printData(), data));
  // A whole document is not flushed as an aborted one.
  EXPECT_EQ(device->count("nulBlocks"), 0u);
}

// The 9x line's spooler loads the monitor through InitializeMonitorEx and
// prints through its ANSI table; that spooler ends the job itself. (NT 4
// has no USB: the NT table is printed through with the spooler's test
// monitor only.)
TEST_F(MonitorPrintTest, The9xSpoolerPrintsThroughItsOwnTable) {
  ASSERT_TRUE(platform::spooler::stopSpooler(kBound));
  platform::setRootSetting("os", "98");
  EXPECT_EQ(ports(), std::vector<std::string>{std::string(kPortName) + "|" + kMonitorName});
  const Bytes data = pattern(100000, 31);
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  EXPECT_NE(endOf(job) & JOB_STATUS_PRINTED, 0u) << platform::spooler::jobError(job);
  EXPECT_TRUE(contains(device->printData(), data));
}

// Data that stop without the end-of-job sequence: the device is flushed
// with NUL blocks until it acknowledges the cancel, then the job ends.
TEST_F(MonitorPrintTest, ADocumentWithoutItsEndIsFlushedUntilTheDeviceAcknowledgesAndEnds) {
  device->setCancelAcknowledgeAfter(3);
  Bytes data = pattern(40000, 12);
  data.resize(data.size() - kEndOfJob.size());
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  const DWORD status = endOf(job);
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  EXPECT_TRUE(contains(device->printData(), data));
  // The acknowledgement, not the flush's bound of 256 blocks, ended it.
  EXPECT_GE(device->count("nulBlocks"), 3u);
  EXPECT_LT(device->count("nulBlocks"), 256u);
}

TEST_F(MonitorPrintTest, AJobIsHeldPrintingUntilTheDevicesTrueEndOfJob) {
  device->setJobsPending(1000000);
  const Bytes data = pattern(20000, 2);
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  ASSERT_TRUE(received(data.size()));
  DWORD status = 0;
  EXPECT_FALSE(platform::spooler::waitForJobEnd(job, 1500, status));
  EXPECT_NE(status & JOB_STATUS_PRINTING, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u);
  device->setJobsPending(0);
  status = endOf(job);
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  EXPECT_TRUE(contains(device->printData(), data));
}

TEST_F(MonitorPrintTest, ADeviceThatTakesPartOfEachWriteStillGetsEveryByte) {
  sim::Fault fault;
  fault.writeTakes = 1000;
  device->setFault(sim::InterfaceKind::Printer, "\\PIPE00", fault);
  const Bytes data = pattern(60000, 3);
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  EXPECT_NE(endOf(job) & JOB_STATUS_PRINTED, 0u);
  EXPECT_TRUE(startOf(device->printData(), data, true));
}

TEST_F(MonitorPrintTest, ADeviceUnpluggedMidJobEndsTheJobInErrorNotPrinted) {
  device->disconnectAfterPrintBytes(70000);
  const Bytes data = pattern(400000, 4);
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  const DWORD status = endOf(job);
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  EXPECT_NE(platform::spooler::jobError(job), 0u);
  const Bytes got = device->printData();
  EXPECT_TRUE(startOf(got, data, false));
  EXPECT_GE(got.size(), 70000u);
}

// "ShowErrors" 0 keeps the spooler from seeing write errors, but a job whose
// data the device lost still never ends as printed.
TEST_F(MonitorPrintTest, WithShowErrorsOffAJobLostMidWayStillDoesNotEndPrinted) {
  QmxSettings settings;
  ASSERT_TRUE(settings.setLong("Settings\\", "ShowErrors", 0, 0));
  device->disconnectAfterPrintBytes(70000);
  const Bytes data = pattern(400000, 9);
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  const DWORD status = endOf(job);
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  const Bytes got = device->printData();
  EXPECT_TRUE(startOf(got, data, false));
  EXPECT_GE(got.size(), 70000u);
}

// A device lost mid-job that comes back (under its old path or a new one)
// while the job may still be printing: the job ends in error, not printed,
// and the device kept a start of the document only. The next job reaches
// the device that came back whole, after that start and the flush that
// cancels the lost job at the device.
struct ComebackCase {
  const char* name;
  int reappearMilliseconds;
  bool newPath;
};

void PrintTo(const ComebackCase& c, std::ostream* out) { *out << c.name; }

class MonitorPrintComebackTest : public MonitorPrintTest, public ::testing::WithParamInterface<ComebackCase> {};

TEST_P(MonitorPrintComebackTest, ADeviceThatComesBackMidJobEndsTheJobInErrorWithAStartOfItOnly) {
  const ComebackCase& c = GetParam();
  constexpr std::size_t kLostAfter = 150000;
  constexpr std::size_t kNulBlock = 4096;
  device->setCancelAcknowledgeAfter(2);
  device->disconnectAfterPrintBytes(kLostAfter, std::chrono::milliseconds(c.reappearMilliseconds), c.newPath);
  const Bytes data = pattern(400000, 50);
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  const DWORD status = endOf(job);
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  EXPECT_NE(platform::spooler::jobError(job), 0u);
  ASSERT_TRUE(device->waitUntil([](const sim::SimDevice& d) { return d.count("plugIns") >= 2; },
                                std::chrono::milliseconds(kBound)));

  const Bytes next = pattern(50000, 51);
  const DWORD second = print(next);
  ASSERT_NE(second, 0u);
  EXPECT_NE(endOf(second) & JOB_STATUS_PRINTED, 0u) << platform::spooler::jobError(second);
  // The device's data: a start of the lost job, NUL blocks, the next job.
  const Bytes got = device->printData();
  const std::size_t flushed = device->count("nulBlocks") * kNulBlock;
  ASSERT_GE(got.size(), next.size() + flushed);
  const auto nextAt = got.end() - static_cast<std::ptrdiff_t>(next.size());
  const auto flushAt = nextAt - static_cast<std::ptrdiff_t>(flushed);
  EXPECT_TRUE(std::equal(next.begin(), next.end(), nextAt)) << "the next job is not at the end of what the device got";
  EXPECT_TRUE(std::all_of(flushAt, nextAt, [](unsigned char byte) { return byte == 0; }));
  const Bytes lost(got.begin(), flushAt);
  EXPECT_TRUE(startOf(lost, data, false));
  EXPECT_GE(lost.size(), kLostAfter);
}

INSTANTIATE_TEST_SUITE_P(Comebacks, MonitorPrintComebackTest,
                         ::testing::Values(ComebackCase{"AtOnce", 0, false}, ComebackCase{"AtOnceUnderANewPath", 0, true},
                                           ComebackCase{"AfterAWhile", 400, false},
                                           ComebackCase{"AfterAWhileUnderANewPath", 400, true}),
                         [](const ::testing::TestParamInfo<ComebackCase>& info) { return std::string(info.param.name); });

TEST_F(MonitorPrintTest, AJobCancelledWhilePrintingEndsDeletedAndTheNextJobPrints) {
  sim::Fault fault;
  fault.writeTakes = 512;
  device->setFault(sim::InterfaceKind::Printer, "\\PIPE00", fault);
  const DWORD cancelled = print(pattern(600000, 10));
  ASSERT_NE(cancelled, 0u);
  ASSERT_TRUE(received(4096));
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Queue"), &printer, nullptr));
  ASSERT_TRUE(SetJobA(printer, cancelled, 0, nullptr, JOB_CONTROL_CANCEL));
  ClosePrinter(printer);
  const DWORD status = endOf(cancelled);
  EXPECT_NE(status & JOB_STATUS_DELETED, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;

  device->clearFaults();
  const Bytes data = pattern(50000, 11);
  const DWORD next = print(data);
  EXPECT_NE(endOf(next) & JOB_STATUS_PRINTED, 0u);
  EXPECT_TRUE(contains(device->printData(), data));
}

TEST_F(MonitorPrintTest, TwoJobsQueuedOnThePortPrintInTurn) {
  const Bytes first = pattern(150000, 5);
  const Bytes second = pattern(90000, 6);
  const DWORD one = print(first);
  const DWORD two = print(second);
  ASSERT_TRUE(one && two);
  EXPECT_NE(endOf(one) & JOB_STATUS_PRINTED, 0u);
  EXPECT_NE(endOf(two) & JOB_STATUS_PRINTED, 0u);
  const Bytes printed = device->printData();
  const auto at1 = std::search(printed.begin(), printed.end(), first.begin(), first.end());
  const auto at2 = std::search(printed.begin(), printed.end(), second.begin(), second.end());
  ASSERT_NE(at1, printed.end());
  ASSERT_NE(at2, printed.end());
  EXPECT_LT(at1, at2);
}

// Another client of the server has a job open on the device when the
// spooler's job comes: the monitor's device job waits for it (the start is
// made again while the device answers busy) instead of failing, and prints
// whole after it.
TEST_F(MonitorPrintTest, AJobThatFindsTheDeviceBusyWithAnotherClientsJobPrintsWholeAfterIt) {
  constexpr LONG kPrinter = 0x2000 | kPort;
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  IQmx* other = nullptr;
  ASSERT_EQ(CoCreateInstance(com_testing::kServerClsid, nullptr, CLSCTX_LOCAL_SERVER, com_testing::kServerIid,
                             reinterpret_cast<void**>(&other)),
            S_OK);
  LONG result = -1, clientId = 0;
  ASSERT_EQ(other->getClientId(&result, &clientId, ""), S_OK);
  ASSERT_EQ(other->discovery(&result, clientId, "USB1", ""), S_OK);
  ASSERT_EQ(other->openPrinter(&result, clientId, kPrinter), S_OK);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(other->startJobPrinter(&result, clientId, kPrinter, 1, "other", nullptr, nullptr, nullptr), S_OK);
  ASSERT_EQ(result, 0);
  const Bytes first = pattern(60000, 51);
  const LONG half = 30000;
  LONG written = 0;
  ASSERT_EQ(other->writePrinter(&result, clientId, kPrinter, first.data(), half, &written), S_OK);
  ASSERT_EQ(result, 0);

  const Bytes data = pattern(100000, 52);
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  // While the other job stays open the spooler's job does not end: the
  // monitor's first write waits for the device (a failed start would end
  // the job in error at once).
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::waitForJobStatus(job, JOB_STATUS_PRINTING, kBound, status)) << std::hex << status;
  EXPECT_FALSE(platform::spooler::waitForJobEnd(job, 3000, status)) << std::hex << status;
  ASSERT_EQ(other->writePrinter(&result, clientId, kPrinter, first.data() + half,
                                static_cast<LONG>(first.size()) - half, &written),
            S_OK);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(other->endJobPrinter(&result, clientId, kPrinter), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(other->closePrinter(&result, clientId, kPrinter), S_OK);
  other->Release();
  CoUninitialize();

  status = endOf(job);
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  Bytes both = first;
  both.insert(both.end(), data.begin(), data.end());
  EXPECT_TRUE(contains(device->printData(), both));
}

// The device goes while the job waits for its true end: the service still
// reports that end, but the job failed at the device; it ends in error,
// keeps its spool file, and the waiting print command reports the failure.
TEST_F(MonitorPrintTest, ADeviceLostWhileTheJobAwaitsItsTrueEndFailsTheJobAndKeepsItsData) {
  device->setJobsPending(1000000);
  const Bytes data = pattern(30000, 41);
  PrintCommand command("-P Queue -w 60 " + writeFile("page.prn", data));
  ASSERT_TRUE(device->waitUntil([](const sim::SimDevice& d) { return requestsOf(d, 0x05, 0x02) > 0; },
                                std::chrono::milliseconds(kBound)));
  device->unplug();
  EXPECT_EQ(command.exitCode(kBound), 4u);
  const DWORD job = onlyJob();
  ASSERT_NE(job, 0u);
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::jobStatus(job, status));
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & (JOB_STATUS_PRINTED | JOB_STATUS_PRINTING), 0u) << std::hex << status;
  EXPECT_NE(platform::spooler::jobError(job), 0u);
  EXPECT_EQ(readFile(spoolFile(job)), data);
  // The monitor did not report its last page ejected either.
  EXPECT_EQ(platform::spooler::jobControls(job) & (1u << JOB_CONTROL_LAST_PAGE_EJECTED), 0u);
}

// A job for a device that is switched off fails at once; once the device
// is back, a person restarts it and it prints.
TEST_F(MonitorPrintTest, AJobThatFailedForAnAbsentDevicePrintsWhenRestartedAfterTheDeviceCameBack) {
  // The device was there when the spooler listed its port.
  ASSERT_EQ(ports(), std::vector<std::string>{std::string(kPortName) + "|" + kMonitorName});
  device->unplug();
  const Bytes data = pattern(50000, 42);
  EXPECT_EQ(PrintCommand("-P Queue -w 60 " + writeFile("page.prn", data)).exitCode(kBound), 4u);
  const DWORD job = onlyJob();
  ASSERT_NE(job, 0u);
  EXPECT_EQ(device->count("printBytes"), 0u);
  ASSERT_EQ(device->plugIn(), 0u);
  EXPECT_EQ(PrintCommand("-P Queue -r " + std::to_string(job) + " -w 60").exitCode(kBound), 0u);
  EXPECT_TRUE(contains(device->printData(), data));
}

// The spooler dies at 30 % of a large job on a slow printer. The service
// manager starts it again; the device job the dead spooler left open is
// cancelled at the device before anything else, then the job prints once,
// and the print command that waited for it reports it printed.
TEST_F(MonitorPrintTest, ASpoolerKilledMidJobIsRestartedAndTheDeviceGetsOneCancelledPartAndOneWholeJob) {
  sim::Fault slow;
  slow.writeTakes = 512;
  device->setFault(sim::InterfaceKind::Printer, "\\PIPE00", slow);
  device->setCancelAcknowledgeAfter(2);
  const Bytes data = pattern(20u << 20, 43);
  PrintCommand command("-P Queue -w 90 " + writeFile("large.prn", data));
  ASSERT_TRUE(received(data.size() * 3 / 10));
  const DWORD dead = platform::spooler::spoolerProcessId();
  ASSERT_NE(dead, 0u);
  // The rest goes at the device's full pace (and its cancel is seen).
  device->clearFaults();
  ::kill(static_cast<pid_t>(dead), SIGKILL);

  EXPECT_EQ(command.exitCode(100000), 0u);
  const DWORD job = onlyJob();
  DWORD status = 0;
  EXPECT_TRUE(platform::spooler::jobStatus(job, status));
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  EXPECT_NE(platform::spooler::spoolerProcessId(), dead);

  // Two device jobs, each ended; the first cancelled (the flush of NUL
  // blocks that the device acknowledged) before the second started.
  EXPECT_EQ(requestsOf(*device, 0x05, 0x00), 2u);
  EXPECT_EQ(requestsOf(*device, 0x05, 0x01), 2u);
  EXPECT_GE(device->count("nulBlocks"), 2u);
  const Bytes printed = device->printData();
  const auto whole = std::search(printed.begin(), printed.end(), data.begin(), data.end());
  ASSERT_NE(whole, printed.end()) << "the job never reached the device whole";
  const auto part = static_cast<std::size_t>(whole - printed.begin());
  EXPECT_GE(part, data.size() * 3 / 10);
  EXPECT_LT(part, data.size());
  // What came before the whole job: its first part, then the cancel's NULs.
  EXPECT_TRUE(
      std::equal(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(data.size() * 3 / 10), printed.begin()));
  EXPECT_EQ(printed.size() - part, data.size());
}

class Xcv {
 public:
  Xcv(const std::string& object, DWORD access) {
    PRINTER_DEFAULTSA defaults{nullptr, nullptr, access};
    std::string name = object;
    if (!OpenPrinterA(name.data(), &handle_, &defaults)) handle_ = nullptr;
  }
  ~Xcv() {
    if (handle_) ClosePrinter(handle_);
  }
  bool open() const { return handle_ != nullptr; }
  DWORD call(const char16_t* command, const Bytes& input, Bytes& output, DWORD& needed) {
    DWORD status = 0xFFFFFFFF;
    if (!XcvDataW(handle_, command, const_cast<BYTE*>(input.data()), static_cast<DWORD>(input.size()), output.data(),
                  static_cast<DWORD>(output.size()), &needed, &status))
      return 0xFFFFFFFE;
    return status;
  }

 private:
  HANDLE handle_ = nullptr;
};

Bytes wideBytes(const std::u16string& text) {
  Bytes bytes((text.size() + 1) * 2, 0);
  std::memcpy(bytes.data(), text.c_str(), text.size() * 2);
  return bytes;
}

TEST_F(MonitorPrintTest, TransceiveCommandsAnswerBadRecordsAndWrongAccessWithTheirErrors) {
  Xcv admin(std::string(",XcvMonitor ") + kMonitorName, SERVER_ACCESS_ADMINISTER);
  Xcv user(std::string(",XcvMonitor ") + kMonitorName, SERVER_ACCESS_ADMINISTER | SERVER_ACCESS_ENUMERATE);
  ASSERT_TRUE(admin.open());
  ASSERT_TRUE(user.open());
  Bytes record(200, 0);
  std::memcpy(record.data(), u"NET1", 8);
  struct Case {
    const char* what;
    Xcv* channel;
    const char16_t* command;
    Bytes input;
    DWORD outputSize;
    DWORD status;
    DWORD needed;
  };
  Case cases[] = {
      {"unknown command", &admin, u"addport", wideBytes(u"NET1"), 0, ERROR_INVALID_PARAMETER, 0},
      {"AddPort without administration", &user, u"AddPort", wideBytes(u"NET1"), 0, ERROR_ACCESS_DENIED, 0},
      {"DeletePort without administration", &user, u"DeletePort", wideBytes(u"USB003"), 0, ERROR_ACCESS_DENIED, 0},
      {"port record too short for its address", &admin, u"AddPort", Bytes(record.begin(), record.begin() + 100), 0,
       ERROR_INVALID_PARAMETER, 0},
      {"no input", &admin, u"AddPort", Bytes(), 0, ERROR_INVALID_PARAMETER, 0},
      {"MonitorUI into a short buffer", &admin, u"MonitorUI", Bytes(), 4, ERROR_INSUFFICIENT_BUFFER, 26},
      {"MonitorUI", &admin, u"MonitorUI", Bytes(), 64, 0, 26},
      {"a spooler port's name", &admin, u"ValidatePortName", wideBytes(u"usb003"), 0, ERROR_DUP_NAME, 0},
      {"SetPortType of no counted port", &admin, u"SetPortType", wideBytes(u"Lpt1"), 0, ERROR_INVALID_HANDLE, 0},
  };
  for (Case& c : cases) {
    Bytes output(c.outputSize);
    DWORD needed = 0;
    EXPECT_EQ(c.channel->call(c.command, c.input, output, needed), c.status) << c.what;
    if (c.needed != 0) {
      EXPECT_EQ(needed, c.needed) << c.what;
    }
  }
  Bytes output(64);
  DWORD needed = 0;
  ASSERT_EQ(admin.call(u"MonitorUI", Bytes(), output, needed), 0u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(output.data())), u"pnqtpmui.dll");
}

// Power management: the monitor's hidden window in the spooler process
// hears the system's broadcasts and switches the local device off when the
// computer suspends, goes to standby, runs low on battery or shuts down;
// never at a resume or the end of a log-on. Each broadcast is handled
// before the next is sent, so a packet counted comes from its own case.
TEST_F(MonitorPrintTest, APowerBroadcastSwitchesTheLocalDeviceOffOnlyForSuspendStandbyLowBatteryAndShutdown) {
  ASSERT_TRUE(platform::spooler::stopSpooler(kBound));
  QmxSettings settings;
  ASSERT_TRUE(settings.setLong("Settings\\", "EnablePowerManagement", 1, 0));
  ASSERT_EQ(ports().size(), 1u);  // the spooler has loaded the monitor
  ASSERT_NE(FindWindowA(kPowerWindow, nullptr), nullptr);
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool powersOff;
  };
  const Case cases[] = {
      {"resume", WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0, false},
      {"query suspend", WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0, false},
      {"end of a log-on", WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, false},
      {"session goes on", WM_ENDSESSION, FALSE, 0, false},
      {"suspend", WM_POWERBROADCAST, PBT_APMSUSPEND, 0, true},
      {"standby", WM_POWERBROADCAST, PBT_APMSTANDBY, 0, true},
      {"battery low", WM_POWERBROADCAST, PBT_APMBATTERYLOW, 0, true},
      {"shutdown", WM_ENDSESSION, TRUE, 0, true},
  };
  std::size_t expected = 0;
  for (const Case& c : cases) {
    EXPECT_GE(platform::user::sendSystemBroadcast(0, c.message, c.wParam, c.lParam, kBound), 1) << c.what;
    if (c.powersOff) ++expected;
    EXPECT_TRUE(device->waitUntil([expected](const sim::SimDevice& d) { return powerOffs(d) >= expected; },
                                  std::chrono::milliseconds(kBound)))
        << c.what;
    EXPECT_EQ(powerOffs(*device), expected) << c.what;
  }
}

TEST_F(MonitorPrintTest, WithoutTheSettingNoPowerWindowIsMadeAndTheSettingIsWrittenOff) {
  ASSERT_EQ(ports().size(), 1u);
  EXPECT_EQ(FindWindowA(kPowerWindow, nullptr), nullptr);
  QmxSettings settings;
  DWORD value = 7;
  EXPECT_TRUE(settings.getLong("Settings\\", "EnablePowerManagement", value, 0));
  EXPECT_EQ(value, 0u);
}

// The print command as a person runs it, through the whole system.
TEST_F(MonitorPrintTest, ThePrintCommandPrintsAFileToTheDevice) {
  const Bytes data = pattern(120000, 8);
  EXPECT_EQ(PrintCommand("-P Queue -J page -w 60 " + writeFile("page.prn", data)).exitCode(kBound * 2), 0u);
  EXPECT_TRUE(contains(device->printData(), data));
}

}  // namespace
