// The monitor object's own rules, driven in this process: the true end of
// a job that failed at the device, and the time limit of the true end.
#include "monitor/core/PrintMonitor.h"

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "monitor/testing/PrintCommand.h"
#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/spooler.h"
#include "service/model/events/NotificationIds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr DWORD kBound = 30000;

// A device of the monitor's job road that takes every write and keeps the
// callback of the notifications registered with it, through which it
// reports a job's true end.
class NotifyingDevice : public QmxClient {
 public:
  NotifyingDevice() : QmxClient("PNQTnone.dll", "", false) {}

  DWORD openPrinter(DWORD) override { return ERROR_SUCCESS; }
  DWORD startJobPrinter(DWORD, DWORD spoolerJobId, const char*, const char*, const char*, const char*) override {
    jobId_ = spoolerJobId;
    return ERROR_SUCCESS;
  }
  DWORD registerForNotificationsPrinter(DWORD, DWORD, NotificationCallback callback) override {
    callback_ = callback;
    return ERROR_SUCCESS;
  }
  DWORD unregisterForNotificationsPrinter(DWORD) override { return ERROR_SUCCESS; }
  DWORD writePrinter(DWORD, const unsigned char*, DWORD size, DWORD* written) override {
    *written = size;
    return ERROR_SUCCESS;
  }
  // The device's report that the job's last page left it.
  void reportTrueEnd(DWORD handle, DWORD jobId) {
    const unsigned char payload[2] = {static_cast<unsigned char>(jobId), static_cast<unsigned char>(jobId >> 8)};
    if (callback_) callback_(handle, kPrinterNotification, kTrueEndOfJob, payload, sizeof payload, 0);
  }

 protected:
  DWORD jobId() const { return jobId_; }

 private:
  DWORD jobId_ = 0;
  NotificationCallback callback_ = nullptr;
};

// A device that goes away while the job waits for its true end: the end of
// the device job fails, and the service reports the true end all the same,
// while the job ends (with the job's id) or not at all.
class LostDevice final : public NotifyingDevice {
 public:
  explicit LostDevice(bool reportsTrueEnd) : reportsTrueEnd_(reportsTrueEnd) {}

  DWORD getLongPrinter(DWORD, const char*, LONG* value) override {
    *value = 1;  // TrueEndOfJob
    return ERROR_SUCCESS;
  }
  DWORD endJobPrinter(DWORD handle) override {
    if (reportsTrueEnd_) reportTrueEnd(handle, jobId());
    return ERROR_DEVICE_NOT_CONNECTED;
  }
  // The monitor closes the device printer once it has finished the job.
  DWORD closePrinter(DWORD) override {
    SetEvent(finished_.get());
    return ERROR_SUCCESS;
  }
  HANDLE finished() const { return finished_.get(); }

 private:
  const bool reportsTrueEnd_;
  platform::ScopedHandle finished_{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
};

// A job lost at the device, whose true end the service reports during the
// end of the device job (the end of the document then finishes it) or never
// (the time-out thread finishes it, at its next pass): either way the
// monitor never reports its last page ejected, and it closes the device
// printer as for any finished job.
TEST(TeojFailureTest, AJobLostAtTheDeviceIsNeverReportedEjectedWhoeverFinishesIt) {
  Localize::createInstance(nullptr);
  ASSERT_TRUE(QmxSettings().setLong("Settings\\", "TeojPassInterval", 20, 0));
  ASSERT_TRUE(monitor_testing::addPrinter("Queue", "PORT1:"));

  struct Case {
    bool reportsTrueEnd;
    DWORD port;
  };
  const Case cases[] = {{true, 8195}, {false, 8196}};
  PrintMonitor& monitor = PrintMonitor::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reportsTrueEnd ? "true end reported while the job ends" : "no true end reported");
    auto device = std::make_unique<LostDevice>(c.reportsTrueEnd);
    const HANDLE finished = device->finished();
    monitorState().client = std::move(device);

    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Queue"), &printer, nullptr));
    DOC_INFO_1A doc{const_cast<LPSTR>("document"), nullptr, const_cast<LPSTR>("RAW")};
    const DWORD job = StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&doc));
    ASSERT_NE(job, 0u);
    PortPointer port = monitor.findOrMakePort(c.port);
    {
      auto record = std::make_unique<JobInfo>();
      record->jobId = job;
      record->printerNameW = u"Queue";
      std::lock_guard<std::mutex> guard(port->lock);
      port->jobs[job] = std::move(record);
    }
    ASSERT_TRUE(monitor.startDocPort(c.port, job, printer));
    const BYTE data[100] = {};
    DWORD written = 0;
    ASSERT_TRUE(monitor.writePort(c.port, data, sizeof data, &written));
    monitor.endDocPort(c.port);
    // What the spooler tables do at the end of the document.
    ASSERT_TRUE(SetJobA(printer, job, 0, nullptr, JOB_CONTROL_SENT_TO_PRINTER));
    {
      // The time-out thread may have finished the job already.
      std::lock_guard<std::mutex> guard(port->lock);
      auto record = port->jobs.find(job);
      if (record != port->jobs.end()) record->second->sentToPrinter = true;
    }
    monitor.finishIfTrueEndReported(job);

    ASSERT_EQ(WaitForSingleObject(finished, kBound), WAIT_OBJECT_0);
    EXPECT_FALSE(monitor.isJobInTeojQueue(job));
    EXPECT_NE(platform::spooler::jobControls(job) & (1u << JOB_CONTROL_SENT_TO_PRINTER), 0u);
    EXPECT_EQ(platform::spooler::jobControls(job) & (1u << JOB_CONTROL_LAST_PAGE_EJECTED), 0u);
    ClosePrinter(printer);
  }
  monitor.stopTeojThread();
  monitorState().client.reset();
}

// A device whose true end of job is switched off (through the port's
// settings) while a job prints: the job registered for the device's report
// at its start, which the device sends all the same.
class TrueEndSwitchedOff final : public NotifyingDevice {
 public:
  DWORD getLongPrinter(DWORD, const char*, LONG* value) override {
    *value = trueEndOfJob ? 1 : 0;  // TrueEndOfJob
    return ERROR_SUCCESS;
  }
  DWORD endJobPrinter(DWORD) override { return ERROR_SUCCESS; }
  DWORD closePrinter(DWORD) override { return ERROR_SUCCESS; }

  std::atomic<bool> trueEndOfJob{true};
};

// Begins a document of `printer` on the monitor's port `number` as the
// spooler does: the job, its record on the port, then the port's start.
// 0 when a step fails.
DWORD beginDocument(PrintMonitor& monitor, DWORD number, HANDLE printer, const char16_t* printerName,
                    PortPointer& port) {
  DOC_INFO_1A doc{const_cast<LPSTR>("document"), nullptr, const_cast<LPSTR>("RAW")};
  const DWORD job = StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&doc));
  if (job == 0) return 0;
  port = monitor.findOrMakePort(number);
  {
    auto record = std::make_unique<JobInfo>();
    record->jobId = job;
    record->printerNameW = printerName;
    std::lock_guard<std::mutex> guard(port->lock);
    port->jobs[job] = std::move(record);
  }
  return monitor.startDocPort(number, job, printer) ? job : 0;
}

// The job counts as waiting for its true end from its start: its end
// queues it whatever the setting reads by then, so that the device's
// report finishes it and the port's later jobs do not wait behind it.
TEST(TeojSwitchTest, AJobRegisteredForItsTrueEndIsFinishedByTheReportAfterTheSettingIsSwitchedOff) {
  Localize::createInstance(nullptr);
  ASSERT_TRUE(monitor_testing::addPrinter("Switched", "PORT2:"));
  constexpr DWORD kPort = 8197;
  auto owned = std::make_unique<TrueEndSwitchedOff>();
  TrueEndSwitchedOff& device = *owned;
  monitorState().client = std::move(owned);
  PrintMonitor& monitor = PrintMonitor::getInstance();

  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Switched"), &printer, nullptr));
  PortPointer port;
  const DWORD job = beginDocument(monitor, kPort, printer, u"Switched", port);
  ASSERT_NE(job, 0u);
  const BYTE data[100] = {};
  DWORD written = 0;
  ASSERT_TRUE(monitor.writePort(kPort, data, sizeof data, &written));
  device.trueEndOfJob = false;
  monitor.endDocPort(kPort);
  // What the spooler tables do at the end of the document: the job waits.
  ASSERT_TRUE(SetJobA(printer, job, 0, nullptr, JOB_CONTROL_SENT_TO_PRINTER));
  {
    std::lock_guard<std::mutex> guard(port->lock);
    ASSERT_EQ(port->teojPending, 1u);
    ASSERT_EQ(port->jobs.count(job), 1u);
    port->jobs[job]->sentToPrinter = true;
  }

  device.reportTrueEnd(kPort, job);
  EXPECT_NE(platform::spooler::jobControls(job) & (1u << JOB_CONTROL_LAST_PAGE_EJECTED), 0u);
  EXPECT_FALSE(monitor.isJobInTeojQueue(job));
  {
    std::lock_guard<std::mutex> guard(port->lock);
    EXPECT_EQ(port->teojPending, 0u);
    EXPECT_EQ(port->jobs.count(job), 0u);
  }
  ClosePrinter(printer);
  monitor.stopTeojThread();
  monitor.removePort(kPort);
  monitorState().client.reset();
}

// A device busy with another client's job for its first two job starts:
// it answers 170 (busy) until that job ends.
class BusyDevice final : public NotifyingDevice {
 public:
  DWORD startJobPrinter(DWORD handle, DWORD spoolerJobId, const char* name, const char* machine, const char* document,
                        const char* user) override {
    if (++starts <= 2) return ERROR_BUSY;
    return NotifyingDevice::startJobPrinter(handle, spoolerJobId, name, machine, document, user);
  }
  DWORD getLongPrinter(DWORD, const char*, LONG* value) override {
    *value = 0;  // TrueEndOfJob
    return ERROR_SUCCESS;
  }
  DWORD endJobPrinter(DWORD) override { return ERROR_SUCCESS; }
  DWORD closePrinter(DWORD) override { return ERROR_SUCCESS; }

  std::atomic<int> starts{0};
};

// The first write of a document opens the device job; a device busy with
// another client's job takes it once that ends, and the write goes through
// instead of failing the document.
TEST(BusyDeviceTest, AStartRefusedWhileTheDeviceIsBusyIsMadeAgainAndTheDocumentPrints) {
  Localize::createInstance(nullptr);
  ASSERT_TRUE(QmxSettings().setLong("Settings\\", "ShowErrors", 1, 0));
  ASSERT_TRUE(monitor_testing::addPrinter("Busy", "PORT3:"));
  constexpr DWORD kPort = 8198;
  auto owned = std::make_unique<BusyDevice>();
  BusyDevice& device = *owned;
  monitorState().client = std::move(owned);
  PrintMonitor& monitor = PrintMonitor::getInstance();

  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Busy"), &printer, nullptr));
  PortPointer port;
  const DWORD job = beginDocument(monitor, kPort, printer, u"Busy", port);
  ASSERT_NE(job, 0u);
  const BYTE data[100] = {};
  DWORD written = 0;
  EXPECT_TRUE(monitor.writePort(kPort, data, sizeof data, &written));
  EXPECT_EQ(written, sizeof data);
  EXPECT_EQ(device.starts.load(), 3);
  EXPECT_TRUE(port->jobStarted);
  monitor.endDocPort(kPort);
  ClosePrinter(printer);
  monitor.removePort(kPort);
  monitorState().client.reset();
}

// The service binding loads its library for each call it makes alone and
// unloads it after; a port's opening holds one use of it across the lookup
// and the reading of the port's name and address.
class CountedService final : public QmxClient {
 public:
  CountedService() : QmxClient("PNQTnone.dll", "", false) {}

  DWORD acquire() override {
    ++uses_;
    ++acquired;
    return ERROR_SUCCESS;
  }
  DWORD release() override {
    --uses_;
    return ERROR_SUCCESS;
  }
  DWORD enumSpecificPrinter(const char*, DWORD* handle) override {
    callsHeld += uses_ > 0;
    *handle = kDevice;
    return ERROR_SUCCESS;
  }
  DWORD getStringPrinter(DWORD, const char* key, char* buffer, DWORD size, DWORD*) override {
    callsHeld += uses_ > 0;
    const std::string value = std::string(key).find("Portname") != std::string::npos ? "USB003" : "";
    std::snprintf(buffer, size, "%s", value.c_str());
    return ERROR_SUCCESS;
  }
  int uses() const { return uses_; }

  static constexpr DWORD kDevice = 0x2001;
  int acquired = 0;
  int callsHeld = 0;

 private:
  int uses_ = 0;
};

TEST(OpenPortTest, TheLookupAndTheNameAndAddressShareOneLoadOfTheServiceLibrary) {
  Localize::createInstance(nullptr);
  auto owned = std::make_unique<CountedService>();
  CountedService& service = *owned;
  monitorState().service = std::move(owned);
  PrintMonitor& monitor = PrintMonitor::getInstance();

  DWORD handle = 0;
  ASSERT_TRUE(monitor.openPort("USB003", &handle));
  EXPECT_EQ(handle, CountedService::kDevice);
  EXPECT_EQ(service.acquired, 1);
  EXPECT_EQ(service.callsHeld, 3);  // the lookup, the port's name and its address
  EXPECT_EQ(service.uses(), 0);
  PortPointer port = monitor.findPort(CountedService::kDevice);
  ASSERT_TRUE(port);
  EXPECT_EQ(port->portName, "USB003");

  monitor.removePort(CountedService::kDevice);
  monitorState().service.reset();
}

// "TeojTimeout" is in minutes; its limit in milliseconds must neither wrap
// (71583 minutes times 60000 passes 32 bits) nor fall short of "none".
TEST(TeojTimeoutTest, MinutesBecomeMillisecondsWithoutWrappingAndClampAtNoLimit) {
  struct Case {
    DWORD minutes;
    DWORD milliseconds;
  };
  const Case cases[] = {
      {0, 0},
      {1, 60000},
      {60, 3600000},
      {71582, 4294920000u},
      {71583, 0xFFFFFFFFu},  // 4294980000: wrapped to 12704 in 32 bits
      {71584, 0xFFFFFFFFu},
      {143166, 0xFFFFFFFFu},  // wrapped to 25408
      {0x7FFFFFFFu, 0xFFFFFFFFu},
      {0xFFFFFFFFu, 0xFFFFFFFFu},  // the default: no limit
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrintMonitor::teojTimeoutMilliseconds(c.minutes), c.milliseconds) << c.minutes << " minutes";
}

}  // namespace
