// The spooler process with the test monitor PNQTtmon: monitors loaded by
// name, their ports, jobs despooled through the routine table, the
// transceive channel and the print command.
#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/spooler/SpoolerChannel.h"
#include "platform/spooler/spooler.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;
constexpr DWORD kBound = 30000;

void setTestMonitor(const char* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\PNQTtmon", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

void setTestPorts(const std::string& ports) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\PNQTtmon", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "Ports", 0, REG_SZ, reinterpret_cast<const BYTE*>(ports.c_str()),
                           static_cast<DWORD>(ports.size() + 1)),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

Bytes pattern(std::size_t size, unsigned seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>((i * 31 + seed) ^ (i >> 9));
  return bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> calls() {
  std::vector<std::string> lines;
  std::istringstream log(readFile(platform::rootPath() + "/tmon/calls.log"));
  for (std::string line; std::getline(log, line);)
    if (lines.empty() || line != lines.back()) lines.push_back(line);  // WritePort runs fold into one
  return lines;
}

std::string output(const std::string& port) { return readFile(platform::rootPath() + "/tmon/" + port + ".out"); }

std::string spoolFile(DWORD job) { return platform::rootPath() + "/spooler/jobs/" + std::to_string(job) + ".spl"; }

void setPrintSetting(const char* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Print", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// How many times the monitor was given the job's document.
long startsOf(DWORD job) {
  const std::vector<std::string> lines = calls();
  return std::count(lines.begin(), lines.end(), "StartDocPort " + std::to_string(job));
}

// What the port got when the spooler died holding a write at "HoldWriteAt"
// 100000 and its successor printed again: the part of the first document
// (of `firstSize` bytes) that the dead process wrote, at least the 100000
// bytes before the hold (exactly those when its writes ended there: a
// despooler reading behind the writer writes what is there), then `all`.
void expectHeldPartThenAll(const std::string& all, std::size_t firstSize) {
  const std::string sent = output("TEST1:");
  ASSERT_GE(sent.size(), all.size() + 100000);
  const std::size_t part = sent.size() - all.size();
  EXPECT_LT(part, firstSize);
  EXPECT_TRUE(sent == all.substr(0, part) + all);
}

// Kills the spooler process as a crash would; its process id.
DWORD killSpooler() {
  const DWORD pid = platform::spooler::spoolerProcessId();
  if (pid != 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
  return pid;
}

// The print command as a person runs it: its exit code.
DWORD runPrintCommand(const std::string& arguments) {
  std::string commandLine = "pnqtprint " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return 1000 + GetLastError();
  platform::ScopedHandle processHandle(process.hProcess);
  platform::ScopedHandle threadHandle(process.hThread);
  if (WaitForSingleObject(process.hProcess, kBound * 2) != WAIT_OBJECT_0) return 999;
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  return code;
}

// The same, with what it writes (both streams).
std::string runPrintCommandFor(const std::string& arguments, int& exitCode) {
  const std::string line = platform::programFolder() + "/pnqtprint " + arguments + " 2>&1";
  FILE* pipe = ::popen(line.c_str(), "r");
  std::string text;
  exitCode = -1;
  if (!pipe) return text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) exitCode = WEXITSTATUS(status);
  return text;
}

class SpoolerProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setTestPorts("TEST1:,TEST2:");
    char name[] = "TestMon";
    char library[] = "PNQTtmon.dll";
    MONITOR_INFO_2A monitor{name, nullptr, library};
    ASSERT_TRUE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor)));
    addPrinter("Queue", "TEST1:");
  }

  void TearDown() override { EXPECT_TRUE(platform::spooler::stopSpooler(kBound)); }

  void addPrinter(const char* name, const char* port, DWORD attributes = 0) {
    PRINTER_INFO_2A info{};
    info.pPrinterName = const_cast<LPSTR>(name);
    info.pPortName = const_cast<LPSTR>(port);
    info.pDriverName = const_cast<LPSTR>("Driver");
    info.Attributes = attributes;
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(printer, nullptr);
    ClosePrinter(printer);
  }

  // Spools a whole job; its id, 0 on failure.
  DWORD print(const Bytes& data, const char* printerName = "Queue", bool pause = false) {
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>(printerName), &printer, nullptr)) return 0;
    DOC_INFO_1A doc{const_cast<LPSTR>("document"), nullptr, const_cast<LPSTR>("RAW")};
    const DWORD job = StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&doc));
    bool good = job != 0;
    if (good && pause) good = SetJobA(printer, job, 0, nullptr, JOB_CONTROL_PAUSE);
    for (std::size_t at = 0; good && at < data.size(); at += 50000) {
      DWORD written = 0;
      const DWORD size = static_cast<DWORD>(std::min<std::size_t>(50000, data.size() - at));
      good = WritePrinter(printer, const_cast<BYTE*>(data.data() + at), size, &written) && written == size;
    }
    good = good && EndDocPrinter(printer);
    ClosePrinter(printer);
    return good ? job : 0;
  }

  DWORD endOf(DWORD job) {
    DWORD status = 0;
    EXPECT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status)) << std::hex << status;
    return status;
  }
};

TEST_F(SpoolerProcessTest, AJobReachesTheMonitorWholeThroughItsRoutinesAndEndsPrinted) {
  const Bytes data = pattern(300000, 1);
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  EXPECT_NE(endOf(job) & JOB_STATUS_PRINTED, 0u);
  EXPECT_EQ(output("TEST1:"), std::string(data.begin(), data.end()));
  const std::vector<std::string> expected = {"InitializePrintMonitor2",
                                             "EnumPorts size",
                                             "EnumPorts",
                                             "OpenPort TEST1:",
                                             "StartDocPort " + std::to_string(job),
                                             "WritePort",
                                             "EndDocPort"};
  EXPECT_EQ(calls(), expected);
  // The port stays open for the port's next job until the spooler stops.
  ASSERT_TRUE(platform::spooler::stopSpooler(kBound));
  std::vector<std::string> stopped = expected;
  stopped.insert(stopped.end(), {"ClosePort", "Shutdown"});
  EXPECT_EQ(calls(), stopped);
}

// Its next job finds the port open; once the ports were listed again (a
// monitor may change them meanwhile) the port is opened anew.
TEST_F(SpoolerProcessTest, APortStaysOpenForItsNextJobsUntilThePortsAreListedAgain) {
  const Bytes first = pattern(60000, 50);
  const Bytes second = pattern(70000, 51);
  const Bytes third = pattern(80000, 52);
  const DWORD one = print(first);
  EXPECT_NE(endOf(one) & JOB_STATUS_PRINTED, 0u);
  const DWORD two = print(second);
  EXPECT_NE(endOf(two) & JOB_STATUS_PRINTED, 0u);
  DWORD needed = 0;
  DWORD returned = 0;
  EnumPortsA(nullptr, 1, nullptr, 0, &needed, &returned);
  const DWORD three = print(third);
  EXPECT_NE(endOf(three) & JOB_STATUS_PRINTED, 0u);
  ASSERT_TRUE(platform::spooler::stopSpooler(kBound));
  EXPECT_EQ(output("TEST1:"), std::string(first.begin(), first.end()) + std::string(second.begin(), second.end()) +
                                  std::string(third.begin(), third.end()));
  const std::vector<std::string> expected = {"InitializePrintMonitor2",
                                             "EnumPorts size",
                                             "EnumPorts",
                                             "OpenPort TEST1:",
                                             "StartDocPort " + std::to_string(one),
                                             "WritePort",
                                             "EndDocPort",
                                             "StartDocPort " + std::to_string(two),
                                             "WritePort",
                                             "EndDocPort",
                                             "EnumPorts size",
                                             "EnumPorts",
                                             "ClosePort",
                                             "OpenPort TEST1:",
                                             "StartDocPort " + std::to_string(three),
                                             "WritePort",
                                             "EndDocPort",
                                             "ClosePort",
                                             "Shutdown"};
  EXPECT_EQ(calls(), expected);
}

// The spooler of each system calls the monitor's entry for that system and
// prints through the table it hands over; the 9x line's monitor reports no
// last page, so that spooler ends the job itself.
TEST_F(SpoolerProcessTest, TheOsVersionSettingChoosesTheMonitorsEntryAndTable) {
  struct Case {
    const char* os;
    const char* entry;
    std::string printer;
  };
  const Case cases[] = {{"95", "InitializeMonitorEx", " Queue"},
                        {"me", "InitializeMonitorEx", " Queue"},
                        {"nt4", "InitializePrintMonitor", ""},
                        {"2000", "InitializePrintMonitor2", ""},
                        {"xp", "InitializePrintMonitor2", ""}};
  unsigned seed = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.os);
    // A spooler process reads the setting when it loads the monitors.
    ASSERT_TRUE(platform::spooler::stopSpooler(kBound));
    platform::setRootSetting("os", c.os);
    ::unlink((platform::rootPath() + "/tmon/calls.log").c_str());
    ::unlink((platform::rootPath() + "/tmon/TEST1:.out").c_str());
    const Bytes data = pattern(90000, ++seed);
    const DWORD job = print(data);
    ASSERT_NE(job, 0u);
    EXPECT_NE(endOf(job) & JOB_STATUS_PRINTED, 0u);
    EXPECT_EQ(output("TEST1:"), std::string(data.begin(), data.end()));
    const std::vector<std::string> expected = {c.entry,
                                               "EnumPorts size",
                                               "EnumPorts",
                                               "OpenPort TEST1:",
                                               "StartDocPort " + std::to_string(job) + c.printer,
                                               "WritePort",
                                               "EndDocPort"};
    EXPECT_EQ(calls(), expected);
  }
}

TEST_F(SpoolerProcessTest, WritesThatTakePartOfTheDataAreRepeatedUntilEveryByteIsTaken) {
  setTestMonitor("TakeAtMost", 777);
  const Bytes data = pattern(100000, 2);
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  EXPECT_NE(endOf(job) & JOB_STATUS_PRINTED, 0u);
  EXPECT_EQ(output("TEST1:"), std::string(data.begin(), data.end()));
}

TEST_F(SpoolerProcessTest, AFailedWriteEndsTheJobInErrorNotPrintedAndTheNextJobPrints) {
  setTestMonitor("FailWriteAfter", 70000);
  const DWORD failed = print(pattern(200000, 3));
  ASSERT_NE(failed, 0u);
  const DWORD status = endOf(failed);
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u);
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u);
  EXPECT_EQ(platform::spooler::jobError(failed), ERROR_DEVICE_NOT_CONNECTED);

  setTestMonitor("FailWriteAfter", 0);
  const Bytes data = pattern(5000, 4);
  const DWORD next = print(data);
  EXPECT_NE(endOf(next) & JOB_STATUS_PRINTED, 0u);
  EXPECT_EQ(output("TEST1:").substr(70000), std::string(data.begin(), data.end()));
  // The port that failed was closed; the next job opened it again.
  const std::vector<std::string> routines = calls();
  const std::vector<std::string> tail = {"EndDocPort", "ClosePort", "OpenPort TEST1:", "StartDocPort " + std::to_string(next),
                                         "WritePort", "EndDocPort"};
  ASSERT_GE(routines.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(routines.end() - static_cast<std::ptrdiff_t>(tail.size()), routines.end()), tail);
}

TEST_F(SpoolerProcessTest, AJobStaysPrintingAfterItsDataUntilTheMonitorReportsTheLastPage) {
  setTestMonitor("HoldLastPage", 1);
  const Bytes data = pattern(1000, 5);
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  // The data went and the monitor said so.
  DWORD status = 0;
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Queue"), &printer, nullptr));
  EXPECT_TRUE(platform::spooler::waitForJobStatus(job, JOB_STATUS_COMPLETE, kBound, status));
  EXPECT_NE(status & JOB_STATUS_COMPLETE, 0u);
  EXPECT_NE(status & JOB_STATUS_PRINTING, 0u);
  EXPECT_FALSE(platform::spooler::waitForJobEnd(job, 200, status));
  EXPECT_EQ(output("TEST1:"), std::string(data.begin(), data.end()));

  ASSERT_TRUE(SetJobA(printer, job, 0, nullptr, JOB_CONTROL_LAST_PAGE_EJECTED));
  EXPECT_EQ(endOf(job) & (JOB_STATUS_PRINTED | JOB_STATUS_PRINTING), JOB_STATUS_PRINTED);
  ClosePrinter(printer);
}

TEST_F(SpoolerProcessTest, TwoJobsOnOnePortPrintInTheirOrderAndAPausedOneWaitsUntilDeleted) {
  const Bytes first = pattern(120000, 6);
  const Bytes second = pattern(80000, 7);
  const DWORD paused = print(pattern(1000, 8), "Queue", true);
  const DWORD one = print(first);
  const DWORD two = print(second);
  ASSERT_TRUE(paused && one && two);
  EXPECT_NE(endOf(one) & JOB_STATUS_PRINTED, 0u);
  EXPECT_NE(endOf(two) & JOB_STATUS_PRINTED, 0u);
  EXPECT_EQ(output("TEST1:"), std::string(first.begin(), first.end()) + std::string(second.begin(), second.end()));

  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::jobStatus(paused, status));
  EXPECT_EQ(status, JOB_STATUS_PAUSED);
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Queue"), &printer, nullptr));
  ASSERT_TRUE(SetJobA(printer, paused, 0, nullptr, JOB_CONTROL_DELETE));
  EXPECT_NE(endOf(paused) & JOB_STATUS_DELETED, 0u);
  ClosePrinter(printer);
}

// The despooler does not read the job before every write, only after the
// job changed: a cancel that comes while the monitor holds a write still
// stops the job before its next write.
TEST_F(SpoolerProcessTest, AJobCancelledWhileItsDataGoToTheMonitorStopsBeforeTheNextWrite) {
  platform::ScopedHandle held(CreateEventA(nullptr, TRUE, FALSE, "PNQTtmonHeld"));
  platform::ScopedHandle release(CreateEventA(nullptr, TRUE, FALSE, "PNQTtmonRelease"));
  ASSERT_TRUE(held && release);
  setTestMonitor("HoldWriteAt", 100000);
  const Bytes data = pattern(1000000, 12);
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  ASSERT_EQ(WaitForSingleObject(held.get(), kBound), WAIT_OBJECT_0);
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Queue"), &printer, nullptr));
  EXPECT_TRUE(SetJobA(printer, job, 0, nullptr, JOB_CONTROL_CANCEL));
  ClosePrinter(printer);
  setTestMonitor("HoldWriteAt", 0);
  SetEvent(release.get());
  const DWORD status = endOf(job);
  EXPECT_NE(status & JOB_STATUS_DELETED, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  // The held write went through, and at most a spooler buffer more: far
  // from the whole job.
  const std::string sent = output("TEST1:");
  EXPECT_GT(sent.size(), 100000u);
  EXPECT_LT(sent.size(), 400000u);
  EXPECT_EQ(sent, std::string(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(sent.size())));
  const std::vector<std::string> routines = calls();
  ASSERT_GE(routines.size(), 2u);
  EXPECT_EQ(routines[routines.size() - 2], "EndDocPort");
  EXPECT_EQ(routines.back(), "ClosePort");

  const Bytes next = pattern(5000, 13);
  const DWORD nextJob = print(next);
  EXPECT_NE(endOf(nextJob) & JOB_STATUS_PRINTED, 0u);
  EXPECT_EQ(output("TEST1:").substr(sent.size()), std::string(next.begin(), next.end()));
}

// The pages of a job: counted as they are spooled, and printed once the
// port has taken all of a page's data, or as a monitor reports them.
class JobPagesTest : public SpoolerProcessTest {
 protected:
  static constexpr DWORD kPageBytes = 150000;

  // The job's pages as level 1 gives them: total and printed.
  static std::pair<DWORD, DWORD> pagesOf(HANDLE printer, DWORD job) {
    DWORD needed = 0;
    GetJobA(printer, job, 1, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed ? needed : 1);
    if (!GetJobA(printer, job, 1, buffer.data(), needed, &needed)) return {~0u, ~0u};
    const auto* info = reinterpret_cast<const JOB_INFO_1A*>(buffer.data());
    return {info->TotalPages, info->PagesPrinted};
  }
};

TEST_F(JobPagesTest, PagesCountAsSpooledAndPrintedOnceThePortTookAllOfTheirData) {
  platform::ScopedHandle held(CreateEventA(nullptr, TRUE, FALSE, "PNQTtmonHeld"));
  platform::ScopedHandle release(CreateEventA(nullptr, TRUE, FALSE, "PNQTtmonRelease"));
  ASSERT_TRUE(held && release);
  // Held once a page and a part of the second have gone; the printer
  // starts a job once it is spooled whole, so that every page counts as
  // spooled before any as printed.
  setTestMonitor("HoldWriteAt", kPageBytes + 10000);
  addPrinter("Whole", "TEST1:", PRINTER_ATTRIBUTE_QUEUED);
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Whole"), &printer, nullptr));
  DOC_INFO_1A doc{const_cast<LPSTR>("three pages"), nullptr, const_cast<LPSTR>("RAW")};
  const DWORD job = StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(job, 0u);
  const Bytes page = pattern(kPageBytes, 21);
  for (DWORD spooled = 1; spooled <= 3; ++spooled) {
    ASSERT_TRUE(StartPagePrinter(printer));
    DWORD written = 0;
    ASSERT_TRUE(WritePrinter(printer, const_cast<BYTE*>(page.data()), kPageBytes, &written));
    ASSERT_TRUE(EndPagePrinter(printer));
    EXPECT_EQ(pagesOf(printer, job), std::make_pair(spooled, 0u));
  }
  ASSERT_TRUE(EndDocPrinter(printer));
  EXPECT_FALSE(StartPagePrinter(printer));
  EXPECT_EQ(GetLastError(), ERROR_SPL_NO_STARTDOC);
  EXPECT_FALSE(EndPagePrinter(printer));
  EXPECT_EQ(GetLastError(), ERROR_SPL_NO_STARTDOC);

  ASSERT_EQ(WaitForSingleObject(held.get(), kBound), WAIT_OBJECT_0);
  EXPECT_EQ(pagesOf(printer, job), std::make_pair(3u, 1u));
  setTestMonitor("HoldWriteAt", 0);
  SetEvent(release.get());
  DWORD printed = 0;
  EXPECT_TRUE(platform::spooler::waitForJobPages(job, 3, kBound, printed));
  EXPECT_NE(endOf(job) & JOB_STATUS_PRINTED, 0u);
  EXPECT_EQ(pagesOf(printer, job), std::make_pair(3u, 3u));
  ClosePrinter(printer);
}

// The end-of-job commands after the last page are taken before the port
// ends the document: a document end that fails leaves the last page
// unprinted.
TEST_F(JobPagesTest, TheLastPageCountsPrintedOnlyWhenTheJobIs) {
  setTestMonitor("FailEndDoc", ERROR_DEVICE_NOT_CONNECTED);
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Queue"), &printer, nullptr));
  DOC_INFO_1A doc{const_cast<LPSTR>("two pages and a trailer"), nullptr, const_cast<LPSTR>("RAW")};
  const DWORD job = StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(job, 0u);
  const Bytes page = pattern(20000, 22);
  DWORD written = 0;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(StartPagePrinter(printer));
    ASSERT_TRUE(WritePrinter(printer, const_cast<BYTE*>(page.data()), static_cast<DWORD>(page.size()), &written));
    ASSERT_TRUE(EndPagePrinter(printer));
  }
  const Bytes trailer = pattern(64, 23);
  ASSERT_TRUE(WritePrinter(printer, const_cast<BYTE*>(trailer.data()), static_cast<DWORD>(trailer.size()), &written));
  ASSERT_TRUE(EndDocPrinter(printer));
  const DWORD status = endOf(job);
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(pagesOf(printer, job), std::make_pair(2u, 1u));
  ClosePrinter(printer);
}

TEST_F(JobPagesTest, AMonitorReportsThePagesPrintedThroughTheJobsRecord) {
  setTestMonitor("HoldLastPage", 1);
  const DWORD job = print(pattern(1000, 22));
  ASSERT_NE(job, 0u);
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::waitForJobStatus(job, JOB_STATUS_COMPLETE, kBound, status));
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Queue"), &printer, nullptr));
  // A job spooled without pages has none in total.
  EXPECT_EQ(pagesOf(printer, job), std::make_pair(0u, 0u));
  JOB_INFO_1A one{};
  one.PagesPrinted = 2;
  ASSERT_TRUE(SetJobA(printer, job, 1, reinterpret_cast<LPBYTE>(&one), 0));
  EXPECT_EQ(pagesOf(printer, job).second, 2u);
  JOB_INFO_2A two{};
  two.PagesPrinted = 4;
  ASSERT_TRUE(SetJobA(printer, job, 2, reinterpret_cast<LPBYTE>(&two), JOB_CONTROL_LAST_PAGE_EJECTED));
  EXPECT_EQ(pagesOf(printer, job).second, 4u);
  EXPECT_NE(endOf(job) & JOB_STATUS_PRINTED, 0u);
  // A wait for pages the ended job never printed ends at once.
  DWORD printed = 0;
  const DWORD start = GetTickCount();
  EXPECT_FALSE(platform::spooler::waitForJobPages(job, 5, kBound, printed));
  EXPECT_LT(GetTickCount() - start, kBound);
  EXPECT_EQ(printed, 4u);
  EXPECT_FALSE(SetJobA(printer, job, 3, reinterpret_cast<LPBYTE>(&two), 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  EXPECT_FALSE(SetJobA(printer, job, 1, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ClosePrinter(printer);
}

// A raw job prints while it is written: the despooler reads the spool file
// behind its writer, and the job ends printed only once the writer closed
// it and the port took every byte.
class PrintWhileSpoolingTest : public JobPagesTest {
 protected:
  // An open document on a printer, written piece by piece.
  struct Writer {
    HANDLE printer = nullptr;
    DWORD job = 0;
    Bytes written;

    explicit Writer(const char* printerName) {
      if (!OpenPrinterA(const_cast<LPSTR>(printerName), &printer, nullptr)) return;
      DOC_INFO_1A doc{const_cast<LPSTR>("written"), nullptr, const_cast<LPSTR>("RAW")};
      job = StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&doc));
    }
    ~Writer() {
      if (printer) ClosePrinter(printer);
    }
    bool write(const Bytes& data) {
      DWORD done = 0;
      if (!WritePrinter(printer, const_cast<BYTE*>(data.data()), static_cast<DWORD>(data.size()), &done) ||
          done != data.size())
        return false;
      written.insert(written.end(), data.begin(), data.end());
      return true;
    }
    std::string text() const { return std::string(written.begin(), written.end()); }
  };

  // The id of the printer's one job; 0 when it has none or more.
  static DWORD onlyJobOf(const char* printerName) {
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>(printerName), &printer, nullptr)) return 0;
    DWORD needed = 0;
    DWORD returned = 0;
    EnumJobsA(printer, 0, 0xFFFF, 1, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed + 1);
    DWORD job = 0;
    if (EnumJobsA(printer, 0, 0xFFFF, 1, buffer.data(), needed, &needed, &returned) && returned == 1)
      job = reinterpret_cast<const JOB_INFO_1A*>(buffer.data())->JobId;
    ClosePrinter(printer);
    return job;
  }
};

TEST_F(PrintWhileSpoolingTest, TheDeviceGetsAPageBeforeTheWriterEndsAndTheJobPrintsOnlyOnceItIsClosed) {
  Writer writer("Queue");
  ASSERT_NE(writer.job, 0u);
  ASSERT_TRUE(StartPagePrinter(writer.printer));
  ASSERT_TRUE(writer.write(pattern(kPageBytes, 30)));
  ASSERT_TRUE(EndPagePrinter(writer.printer));
  ASSERT_TRUE(StartPagePrinter(writer.printer));
  ASSERT_TRUE(writer.write(pattern(1000, 31)));
  ASSERT_TRUE(EndPagePrinter(writer.printer));
  ASSERT_TRUE(StartPagePrinter(writer.printer));

  // The port took all of the first page while the writer holds the job;
  // the last page ended so far does not count printed during the writes.
  DWORD printed = 0;
  ASSERT_TRUE(platform::spooler::waitForJobPages(writer.job, 1, kBound, printed));
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::jobStatus(writer.job, status));
  EXPECT_EQ(status & (JOB_STATUS_SPOOLING | JOB_STATUS_PRINTING | JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE),
            JOB_STATUS_SPOOLING | JOB_STATUS_PRINTING)
      << std::hex << status;
  const std::string sent = output("TEST1:");
  EXPECT_GT(sent.size(), kPageBytes);
  EXPECT_EQ(sent, writer.text().substr(0, sent.size()));
  // What was written is on disk meanwhile.
  EXPECT_EQ(readFile(spoolFile(writer.job)), writer.text());
  EXPECT_EQ(pagesOf(writer.printer, writer.job), std::make_pair(2u, 1u));

  // The rest in pieces of odd sizes; the despooler catches up between them.
  for (std::size_t size : {1u, 7u, 65537u, 12345u, 300000u, 3u}) ASSERT_TRUE(writer.write(pattern(size, 32 + size)));
  ASSERT_TRUE(EndPagePrinter(writer.printer));
  EXPECT_TRUE(platform::spooler::jobStatus(writer.job, status));
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  ASSERT_TRUE(EndDocPrinter(writer.printer));
  EXPECT_NE(endOf(writer.job) & JOB_STATUS_PRINTED, 0u);
  EXPECT_EQ(output("TEST1:"), writer.text());
  EXPECT_EQ(pagesOf(writer.printer, writer.job), std::make_pair(3u, 3u));
  EXPECT_EQ(startsOf(writer.job), 1);
}

// A job of megabytes, in pieces that end on either side of the megabyte
// steps in which its spool file goes to the disk while it is written: the
// file and the port hold every byte in order.
TEST_F(PrintWhileSpoolingTest, AJobOfMegabytesInOddPiecesReachesItsSpoolFileAndThePortWhole) {
  Writer writer("Queue");
  ASSERT_NE(writer.job, 0u);
  unsigned seed = 40;
  for (std::size_t size : {65536u, 983039u, 2u, 1048577u, 1u, 65537u})
    ASSERT_TRUE(writer.write(pattern(size, seed++)));
  ASSERT_GT(writer.written.size(), 2u << 20);
  EXPECT_TRUE(readFile(spoolFile(writer.job)) == writer.text());
  ASSERT_TRUE(EndDocPrinter(writer.printer));
  EXPECT_NE(endOf(writer.job) & JOB_STATUS_PRINTED, 0u);
  const std::string sent = output("TEST1:");
  EXPECT_EQ(sent.size(), writer.written.size());
  EXPECT_TRUE(sent == writer.text());
}

// A write the disk takes only in part (here a file size limit) fails with
// the part it took counted: the rest written again reaches the spool file
// and the port once, after it.
TEST_F(PrintWhileSpoolingTest, AWriteTheDiskTakesInPartCountsThatPartAndTheRestFollowsIt) {
  Writer writer("Queue");
  ASSERT_NE(writer.job, 0u);
  ASSERT_TRUE(writer.write(pattern(3000, 7)));
  const Bytes data = pattern(5000, 8);
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limited = before;
  limited.rlim_cur = writer.written.size() + 1000;
  void (*const sizeSignal)(int) = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  DWORD done = 12345;
  SetLastError(0);
  const BOOL ok = WritePrinter(writer.printer, const_cast<BYTE*>(data.data()), static_cast<DWORD>(data.size()), &done);
  const DWORD error = GetLastError();
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, sizeSignal);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_DISK_FULL));
  ASSERT_EQ(done, 1000u);
  writer.written.insert(writer.written.end(), data.begin(), data.begin() + done);
  ASSERT_TRUE(writer.write(Bytes(data.begin() + done, data.end())));
  EXPECT_TRUE(readFile(spoolFile(writer.job)) == writer.text());
  ASSERT_TRUE(EndDocPrinter(writer.printer));
  EXPECT_NE(endOf(writer.job) & JOB_STATUS_PRINTED, 0u);
  EXPECT_TRUE(output("TEST1:") == writer.text());
}

// A cancel, or a writer that gives its document up, while the port has a
// part of the job: the port's document ends, the job ends deleted, and the
// next job prints.
TEST_F(PrintWhileSpoolingTest, AJobCancelledOrGivenUpWhileItIsWrittenEndsDeletedAtThePort) {
  platform::ScopedHandle held(CreateEventA(nullptr, TRUE, FALSE, "PNQTtmonHeld"));
  platform::ScopedHandle release(CreateEventA(nullptr, TRUE, FALSE, "PNQTtmonRelease"));
  ASSERT_TRUE(held && release);
  for (const bool cancelled : {true, false}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "given up");
    ::unlink((platform::rootPath() + "/tmon/TEST1:.out").c_str());
    ::unlink((platform::rootPath() + "/tmon/calls.log").c_str());
    ASSERT_TRUE(ResetEvent(held.get()) && ResetEvent(release.get()));
    setTestMonitor("HoldWriteAt", 100000);
    auto writer = std::make_unique<Writer>("Queue");
    ASSERT_NE(writer->job, 0u);
    const DWORD job = writer->job;
    ASSERT_TRUE(writer->write(pattern(200000, 40)));
    ASSERT_EQ(WaitForSingleObject(held.get(), kBound), WAIT_OBJECT_0);
    if (cancelled) {
      EXPECT_TRUE(SetJobA(writer->printer, job, 0, nullptr, JOB_CONTROL_CANCEL));
    } else {
      writer.reset();
    }
    setTestMonitor("HoldWriteAt", 0);
    ASSERT_TRUE(SetEvent(release.get()));
    const DWORD status = endOf(job);
    EXPECT_EQ(status & (JOB_STATUS_DELETED | JOB_STATUS_PRINTED | JOB_STATUS_PRINTING), JOB_STATUS_DELETED)
        << std::hex << status;
    const std::vector<std::string> routines = calls();
    ASSERT_GE(routines.size(), 2u);
    EXPECT_EQ(routines[routines.size() - 2], "EndDocPort");
    EXPECT_EQ(routines.back(), "ClosePort");
    const std::string sent = output("TEST1:");
    EXPECT_GE(sent.size(), 100000u);
    EXPECT_LE(sent.size(), 200000u);
    if (writer) {
      // The writer goes on as before a cancel: its writes are taken, its
      // end leaves the job deleted.
      EXPECT_TRUE(writer->write(pattern(5000, 41)));
      EXPECT_TRUE(EndDocPrinter(writer->printer));
      DWORD after = 0;
      EXPECT_TRUE(platform::spooler::jobStatus(job, after));
      EXPECT_EQ(after & (JOB_STATUS_DELETED | JOB_STATUS_SPOOLING | JOB_STATUS_PRINTED), JOB_STATUS_DELETED)
          << std::hex << after;
      writer.reset();
    }
    EXPECT_FALSE(std::filesystem::exists(spoolFile(job)));

    const Bytes next = pattern(5000, 42);
    const DWORD nextJob = print(next);
    EXPECT_NE(endOf(nextJob) & JOB_STATUS_PRINTED, 0u);
    EXPECT_EQ(output("TEST1:").substr(sent.size()), std::string(next.begin(), next.end()));
  }
}

// The print command reading a pipe, killed mid-job while the port has a
// part of it: the job's writer is gone, so the job ends deleted and the
// port is free for the next one.
TEST_F(PrintWhileSpoolingTest, AJobWhoseWriterDiesMidJobEndsDeletedAndFreesThePort) {
  platform::ScopedHandle held(CreateEventA(nullptr, TRUE, FALSE, "PNQTtmonHeld"));
  platform::ScopedHandle release(CreateEventA(nullptr, TRUE, FALSE, "PNQTtmonRelease"));
  ASSERT_TRUE(held && release);
  setTestMonitor("HoldWriteAt", 100000);
  // The command spools what the pipe holds (a mebibyte), and then waits
  // for more.
  const std::string fifo = platform::rootPath() + "/document.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  platform::ScopedFd pipe(::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  ASSERT_TRUE(pipe);
  constexpr std::size_t kRead = 1 << 20;
  ASSERT_GE(::fcntl(pipe.get(), F_SETPIPE_SZ, static_cast<int>(kRead)), static_cast<int>(kRead));
  const Bytes data = pattern(kRead, 43);
  ASSERT_EQ(::write(pipe.get(), data.data(), data.size()), static_cast<ssize_t>(data.size()));

  std::string commandLine = "pnqtprint -P Queue " + fifo;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(
      CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  platform::ScopedHandle processHandle(process.hProcess);
  platform::ScopedHandle threadHandle(process.hThread);
  ASSERT_EQ(WaitForSingleObject(held.get(), kBound), WAIT_OBJECT_0);
  const DWORD job = onlyJobOf("Queue");
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::jobStatus(job, status));
  EXPECT_EQ(status & (JOB_STATUS_SPOOLING | JOB_STATUS_PRINTING), JOB_STATUS_SPOOLING | JOB_STATUS_PRINTING)
      << std::hex << status;
  ASSERT_EQ(::kill(static_cast<pid_t>(process.dwProcessId), SIGKILL), 0);
  ASSERT_EQ(WaitForSingleObject(process.hProcess, kBound), WAIT_OBJECT_0);
  setTestMonitor("HoldWriteAt", 0);
  ASSERT_TRUE(SetEvent(release.get()));

  status = endOf(job);
  EXPECT_EQ(status & (JOB_STATUS_DELETED | JOB_STATUS_SPOOLING | JOB_STATUS_PRINTED | JOB_STATUS_PRINTING),
            JOB_STATUS_DELETED)
      << std::hex << status;
  EXPECT_FALSE(std::filesystem::exists(spoolFile(job)));
  const std::string sent = output("TEST1:");
  EXPECT_EQ(sent, std::string(data.begin(), data.end()));
  const std::vector<std::string> routines = calls();
  ASSERT_GE(routines.size(), 2u);
  EXPECT_EQ(routines[routines.size() - 2], "EndDocPort");
  EXPECT_EQ(routines.back(), "ClosePort");

  const Bytes next = pattern(5000, 44);
  EXPECT_NE(endOf(print(next)) & JOB_STATUS_PRINTED, 0u);
  EXPECT_EQ(output("TEST1:").substr(sent.size()), std::string(next.begin(), next.end()));
}

// A printer set to start a job after its last page is spooled
// (PRINTER_ATTRIBUTE_QUEUED) leaves a job alone while it is written: a
// whole job behind it on the same port prints first.
TEST_F(PrintWhileSpoolingTest, APrinterThatWaitsForWholeJobsPrintsAJobOnlyOnceItIsClosed) {
  addPrinter("Whole", "TEST1:", PRINTER_ATTRIBUTE_QUEUED);
  Writer writer("Whole");
  ASSERT_NE(writer.job, 0u);
  ASSERT_TRUE(writer.write(pattern(150000, 45)));
  const Bytes whole = pattern(7000, 46);
  const DWORD behind = print(whole);
  ASSERT_NE(behind, 0u);
  EXPECT_NE(endOf(behind) & JOB_STATUS_PRINTED, 0u);
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::jobStatus(writer.job, status));
  EXPECT_EQ(status, JOB_STATUS_SPOOLING);

  ASSERT_TRUE(writer.write(pattern(20000, 47)));
  ASSERT_TRUE(EndDocPrinter(writer.printer));
  EXPECT_NE(endOf(writer.job) & JOB_STATUS_PRINTED, 0u);
  EXPECT_EQ(output("TEST1:"), std::string(whole.begin(), whole.end()) + writer.text());
}

// The spooler dies while it prints a job that is still being written: its
// successor prints it again from the first byte, behind the same writer.
TEST_F(PrintWhileSpoolingTest, AJobStillWrittenWhenTheSpoolerDiedIsPrintedWholeOnceByItsSuccessor) {
  platform::ScopedHandle held(CreateEventA(nullptr, TRUE, FALSE, "PNQTtmonHeld"));
  platform::ScopedHandle release(CreateEventA(nullptr, TRUE, FALSE, "PNQTtmonRelease"));
  ASSERT_TRUE(held && release);
  setTestMonitor("HoldWriteAt", 100000);
  Writer writer("Queue");
  ASSERT_NE(writer.job, 0u);
  ASSERT_TRUE(writer.write(pattern(200000, 48)));
  ASSERT_EQ(WaitForSingleObject(held.get(), kBound), WAIT_OBJECT_0);
  ASSERT_TRUE(ResetEvent(held.get()));
  const DWORD dead = killSpooler();
  ASSERT_NE(dead, 0u);
  // Its successor holds the job at the same write again, the writer still
  // at work.
  ASSERT_EQ(WaitForSingleObject(held.get(), kBound), WAIT_OBJECT_0);
  EXPECT_NE(platform::spooler::spoolerProcessId(), dead);
  setTestMonitor("HoldWriteAt", 0);
  ASSERT_TRUE(SetEvent(release.get()));
  ASSERT_TRUE(writer.write(pattern(100000, 49)));
  ASSERT_TRUE(EndDocPrinter(writer.printer));
  EXPECT_NE(endOf(writer.job) & JOB_STATUS_PRINTED, 0u);
  expectHeldPartThenAll(writer.text(), writer.written.size());
  EXPECT_EQ(startsOf(writer.job), 2);
}

TEST_F(SpoolerProcessTest, ThePortsOfTheMonitorsAreListedAtBothLevelsAfterTheSizeQuery) {
  DWORD needed = 0;
  DWORD returned = 0;
  EXPECT_FALSE(EnumPortsA(nullptr, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  Bytes buffer(needed);
  ASSERT_TRUE(EnumPortsA(nullptr, 2, buffer.data(), needed, &needed, &returned));
  ASSERT_EQ(returned, 2u);
  const auto* ports = reinterpret_cast<const PORT_INFO_2A*>(buffer.data());
  EXPECT_STREQ(ports[0].pPortName, "TEST1:");
  EXPECT_STREQ(ports[1].pPortName, "TEST2:");
  EXPECT_STREQ(ports[1].pMonitorName, "TestMon");
  EXPECT_STREQ(ports[1].pDescription, "Test port");

  // A port the monitor lists later is seen at the next enumeration.
  setTestPorts("TEST1:,TEST2:,TEST3:");
  ASSERT_FALSE(EnumPortsW(nullptr, 1, nullptr, 0, &needed, &returned));
  buffer.assign(needed, 0);
  ASSERT_TRUE(EnumPortsW(nullptr, 1, buffer.data(), needed, &needed, &returned));
  ASSERT_EQ(returned, 3u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const PORT_INFO_1W*>(buffer.data())[2].pName), u"TEST3:");
}

TEST_F(SpoolerProcessTest, TransceiveCallsReachTheMonitorWithTheAccessAskedFor) {
  struct Case {
    const char* object;
    DWORD access;
    DWORD error;
  };
  const Case cases[] = {{",XcvMonitor TestMon", SERVER_ACCESS_ADMINISTER, 0},
                        {",XcvPort TEST2:", PRINTER_ACCESS_USE, 0},
                        {",XcvMonitor Nobody", 1, ERROR_UNKNOWN_PRINT_MONITOR},
                        {",XcvPort NOPORT:", 1, ERROR_UNKNOWN_PORT}};
  for (const Case& c : cases) {
    HANDLE xcv = nullptr;
    PRINTER_DEFAULTSA defaults{nullptr, nullptr, c.access};
    const BOOL opened = OpenPrinterA(const_cast<LPSTR>(c.object), &xcv, &defaults);
    if (c.error != 0) {
      EXPECT_FALSE(opened) << c.object;
      EXPECT_EQ(GetLastError(), c.error) << c.object;
      continue;
    }
    ASSERT_TRUE(opened) << c.object;
    DWORD access = 0;
    DWORD needed = 0;
    DWORD status = 99;
    ASSERT_TRUE(
        XcvDataW(xcv, u"Access", nullptr, 0, reinterpret_cast<PBYTE>(&access), sizeof access, &needed, &status));
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(access, c.access);
    BYTE input[5] = {1, 2, 3, 4, 5};
    BYTE small[2] = {};
    ASSERT_TRUE(XcvDataW(xcv, u"Echo", input, 5, small, 2, &needed, &status));
    EXPECT_EQ(status, ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(needed, 5u);
    BYTE echo[8] = {};
    ASSERT_TRUE(XcvDataW(xcv, u"Echo", input, 5, echo, 8, &needed, &status));
    EXPECT_EQ(status, 0u);
    EXPECT_TRUE(std::equal(input, input + 5, echo));
    EXPECT_TRUE(ClosePrinter(xcv));
  }
}

// The standard local port monitor: a port added through its transceive
// channel is listed with the installed monitors' ports, is refused a second
// time, and goes again; names it cannot take and a channel opened without
// the right to administer are refused with their errors.
TEST_F(SpoolerProcessTest, TheLocalPortMonitorAddsListsAndDeletesPortsThroughItsChannel) {
  const auto xcv = [](LPCWSTR command, const std::u16string& name, HANDLE channel) {
    DWORD needed = 0;
    DWORD status = 99;
    BOOL exists = FALSE;
    const auto* input = reinterpret_cast<const BYTE*>(name.c_str());
    const DWORD size = static_cast<DWORD>((name.size() + 1) * sizeof(char16_t));
    if (!XcvDataW(channel, command, const_cast<PBYTE>(input), size, reinterpret_cast<PBYTE>(&exists), sizeof exists,
                  &needed, &status))
      return DWORD{0xFFFFFFFF};
    return std::u16string(command) == u"PortExists" && status == 0 ? DWORD(exists ? 1000 : 1001) : status;
  };
  const auto portsOf = [] {
    DWORD needed = 0;
    DWORD returned = 0;
    EnumPortsA(nullptr, 2, nullptr, 0, &needed, &returned);
    Bytes buffer(needed + 1);
    std::vector<std::string> names;
    if (!EnumPortsA(nullptr, 2, buffer.data(), needed, &needed, &returned)) return names;
    const auto* ports = reinterpret_cast<const PORT_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) names.push_back(std::string(ports[i].pPortName) + "|" + ports[i].pMonitorName);
    return names;
  };
  HANDLE channel = nullptr;
  PRINTER_DEFAULTSA admin{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>(",XcvMonitor Local Port"), &channel, &admin));
  EXPECT_EQ(xcv(u"AddPort", u"\\\\PEER\\Shared", channel), 0u);
  EXPECT_EQ(xcv(u"PortExists", u"\\\\peer\\shared", channel), 1000u);
  EXPECT_EQ(portsOf(), (std::vector<std::string>{"TEST1:|TestMon", "TEST2:|TestMon", "\\\\PEER\\Shared|Local Port"}));

  struct Case {
    LPCWSTR command;
    std::u16string name;
    DWORD status;
  };
  const Case cases[] = {{u"AddPort", u"\\\\peer\\SHARED", ERROR_ALREADY_EXISTS},
                        {u"AddPort", u"TEST1:", ERROR_ALREADY_EXISTS},
                        {u"AddPort", u"", ERROR_INVALID_PARAMETER},
                        {u"AddPort", std::u16string(261, u'x'), ERROR_INVALID_PARAMETER},
                        {u"DeletePort", u"NOPORT:", ERROR_UNKNOWN_PORT},
                        {u"Unknown", u"X", ERROR_INVALID_PARAMETER}};
  for (const Case& c : cases)
    EXPECT_EQ(xcv(c.command, c.name, channel), c.status) << std::string(c.name.begin(), c.name.end());

  EXPECT_EQ(xcv(u"DeletePort", u"\\\\PEER\\SHARED", channel), 0u);
  EXPECT_EQ(xcv(u"PortExists", u"\\\\PEER\\Shared", channel), 1001u);
  EXPECT_EQ(portsOf().size(), 2u);
  EXPECT_TRUE(ClosePrinter(channel));

  PRINTER_DEFAULTSA user{nullptr, nullptr, SERVER_ACCESS_ENUMERATE};
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>(",XcvMonitor local port"), &channel, &user));
  EXPECT_EQ(xcv(u"AddPort", u"LPT9:", channel), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(ClosePrinter(channel));
}

TEST_F(SpoolerProcessTest, AMonitorInUseStaysAndAnUnusedOneIsRemovedWithItsPorts) {
  EXPECT_FALSE(DeleteMonitorA(nullptr, nullptr, const_cast<LPSTR>("TestMon")));
  EXPECT_EQ(GetLastError(), ERROR_PRINT_MONITOR_IN_USE);
  EXPECT_FALSE(DeleteMonitorA(nullptr, nullptr, const_cast<LPSTR>("Nobody")));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINT_MONITOR);

  // Both monitors (one library) list the one port no printer uses.
  setTestPorts("FREE:");
  char name[] = "Second";
  char library[] = "PNQTtmon.dll";
  MONITOR_INFO_2A monitor{name, nullptr, library};
  ASSERT_TRUE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor)));
  DWORD needed = 0;
  DWORD returned = 0;
  EnumPortsA(nullptr, 1, nullptr, 0, &needed, &returned);
  Bytes buffer(needed);
  ASSERT_TRUE(EnumPortsA(nullptr, 1, buffer.data(), needed, &needed, &returned));
  EXPECT_EQ(returned, 2u);
  ASSERT_TRUE(DeleteMonitorA(nullptr, nullptr, name));
  ASSERT_TRUE(EnumPortsA(nullptr, 1, buffer.data(), needed, &needed, &returned));
  EXPECT_EQ(returned, 1u);
}

// A failure at the end of the document outweighs the last page that the
// monitor reported before it: the job fails, keeps its spool file, and
// prints when it is restarted.
TEST_F(SpoolerProcessTest, AJobWhoseDocumentEndFailsAfterItsLastPageWasReportedFailsAndKeepsItsData) {
  setTestMonitor("FailEndDoc", ERROR_DEVICE_NOT_CONNECTED);
  const Bytes data = pattern(60000, 14);
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  const DWORD status = endOf(job);
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  EXPECT_EQ(platform::spooler::jobError(job), ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(readFile(spoolFile(job)), std::string(data.begin(), data.end()));

  setTestMonitor("FailEndDoc", 0);
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Queue"), &printer, nullptr));
  EXPECT_TRUE(SetJobA(printer, job, 0, nullptr, JOB_CONTROL_RESTART));
  ClosePrinter(printer);
  EXPECT_NE(endOf(job) & JOB_STATUS_PRINTED, 0u);
  EXPECT_EQ(output("TEST1:"), std::string(data.begin(), data.end()) + std::string(data.begin(), data.end()));
}

// A monitor that holds every write of an absent device reports success
// without taking a byte; the job fails once its port took nothing for the
// limit, however many writes that was.
TEST_F(SpoolerProcessTest, AJobWhosePortTakesNothingFailsAfterTheStallLimit) {
  setPrintSetting("PortStallLimit", 300);
  setTestMonitor("StallAfter", 1000);
  const DWORD job = print(pattern(5000, 15));
  ASSERT_NE(job, 0u);
  const DWORD status = endOf(job);
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  EXPECT_EQ(platform::spooler::jobError(job), ERROR_TIMEOUT);
  EXPECT_EQ(output("TEST1:").size(), 1000u);
  EXPECT_TRUE(std::filesystem::exists(spoolFile(job)));
}

// The spooler process is a service that the manager starts again when it
// dies. A job it was still writing to the port is printed again, whole and
// once, by the next process, before anything else.
TEST_F(SpoolerProcessTest, AJobHalfWrittenWhenTheSpoolerDiedIsPrintedWholeOnceByTheRestartedSpooler) {
  platform::ScopedHandle held(CreateEventA(nullptr, TRUE, FALSE, "PNQTtmonHeld"));
  ASSERT_TRUE(held);
  setTestMonitor("HoldWriteAt", 100000);
  const Bytes data = pattern(300000, 16);
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  ASSERT_EQ(WaitForSingleObject(held.get(), kBound), WAIT_OBJECT_0);
  setTestMonitor("HoldWriteAt", 0);
  const DWORD dead = killSpooler();
  ASSERT_NE(dead, 0u);

  EXPECT_NE(endOf(job) & JOB_STATUS_PRINTED, 0u);
  const DWORD restarted = platform::spooler::spoolerProcessId();
  EXPECT_NE(restarted, 0u);
  EXPECT_NE(restarted, dead);
  expectHeldPartThenAll(std::string(data.begin(), data.end()), data.size());
  EXPECT_EQ(startsOf(job), 2);
}

// A job whose data all went may have printed: after its spooler died it is
// neither printed again nor taken for printed without the device's word.
// It fails, and prints again only when a person restarts it.
TEST_F(SpoolerProcessTest, AJobSentWholeBeforeTheSpoolerDiedFailsInsteadOfEndingPrinted) {
  setTestMonitor("HoldLastPage", 1);
  const Bytes data = pattern(70000, 17);
  const DWORD job = print(data);
  ASSERT_NE(job, 0u);
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::waitForJobStatus(job, JOB_STATUS_COMPLETE, kBound, status));
  ASSERT_NE(killSpooler(), 0u);

  status = endOf(job);
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  EXPECT_EQ(platform::spooler::jobError(job), ERROR_PROCESS_ABORTED);
  const std::string whole(data.begin(), data.end());
  EXPECT_EQ(output("TEST1:"), whole);

  setTestMonitor("HoldLastPage", 0);
  EXPECT_EQ(runPrintCommand("-P Queue -r " + std::to_string(job) + " -w 30"), 0u);
  EXPECT_EQ(output("TEST1:"), whole + whole);
}

// The queue across a death of the spooler: the job it was printing and one
// queued behind it are listed again by the restarted spooler, and each
// prints whole, once, in their order.
TEST_F(SpoolerProcessTest, TheQueueOutlivesADeadSpoolerAndEachOfItsJobsPrintsWholeOnce) {
  platform::ScopedHandle held(CreateEventA(nullptr, TRUE, FALSE, "PNQTtmonHeld"));
  platform::ScopedHandle release(CreateEventA(nullptr, TRUE, FALSE, "PNQTtmonRelease"));
  ASSERT_TRUE(held && release);
  setTestMonitor("HoldWriteAt", 100000);
  const Bytes first = pattern(300000, 20);
  const Bytes second = pattern(120000, 21);
  const DWORD printing = print(first);
  ASSERT_NE(printing, 0u);
  ASSERT_EQ(WaitForSingleObject(held.get(), kBound), WAIT_OBJECT_0);
  const DWORD queued = print(second);
  ASSERT_NE(queued, 0u);

  // Listed alike before the spooler dies and once its successor holds the
  // first job again at the same write.
  const auto expectListed = [&](const char* when) {
    SCOPED_TRACE(when);
    int exitCode = -1;
    const std::string listed = runPrintCommandFor("-P Queue -l", exitCode);
    EXPECT_EQ(exitCode, 0) << listed;
    EXPECT_NE(listed.find("Queue: 2 jobs"), std::string::npos) << listed;
    EXPECT_NE(listed.find(std::to_string(printing) + "  printing"), std::string::npos) << listed;
    EXPECT_NE(listed.find("300000  document"), std::string::npos) << listed;
    EXPECT_NE(listed.find(std::to_string(queued) + "  queued"), std::string::npos) << listed;
    EXPECT_NE(listed.find("120000  document"), std::string::npos) << listed;
  };
  expectListed("before the spooler died");
  ASSERT_TRUE(ResetEvent(held.get()));
  const DWORD dead = killSpooler();
  ASSERT_NE(dead, 0u);
  ASSERT_EQ(WaitForSingleObject(held.get(), kBound), WAIT_OBJECT_0);
  EXPECT_NE(platform::spooler::spoolerProcessId(), dead);
  expectListed("after the restart");

  ASSERT_TRUE(SetEvent(release.get()));
  EXPECT_NE(endOf(printing) & JOB_STATUS_PRINTED, 0u);
  EXPECT_NE(endOf(queued) & JOB_STATUS_PRINTED, 0u);
  expectHeldPartThenAll(std::string(first.begin(), first.end()) + std::string(second.begin(), second.end()),
                        first.size());
  EXPECT_EQ(startsOf(printing), 2);
  EXPECT_EQ(startsOf(queued), 1);
}

// Callers at once are each answered (by threads that then wait for the
// next caller), and a process that served them still ends by itself once
// it has been idle for its "SpoolerIdleExit".
TEST_F(SpoolerProcessTest, CallersAtOnceAreEachAnsweredAndTheIdleProcessStillEndsByItself) {
  ASSERT_TRUE(platform::spooler::stopSpooler(kBound));
  setPrintSetting("SpoolerIdleExit", 500);
  platform::ScopedHandle stopped(CreateEventA(nullptr, TRUE, FALSE, platform::spooler::kStoppedEventName));
  ASSERT_TRUE(stopped);
  DWORD needed = 0;
  DWORD returned = 0;
  EnumPortsA(nullptr, 1, nullptr, 0, &needed, &returned);  // starts the process
  const DWORD process = platform::spooler::spoolerProcessId();
  ASSERT_NE(process, 0u);
  ResetEvent(stopped.get());
  constexpr int kCallers = 8;
  constexpr int kCalls = 10;
  std::vector<int> answered(kCallers, 0);
  std::vector<std::thread> callers;
  for (int c = 0; c < kCallers; ++c)
    callers.emplace_back([c, process, &answered] {
      for (int i = 0; i < kCalls; ++i)
        if (platform::spooler::spoolerProcessId() == process) ++answered[c];
    });
  for (std::thread& caller : callers) caller.join();
  for (int c = 0; c < kCallers; ++c) EXPECT_EQ(answered[c], kCalls) << "caller " << c;
  ASSERT_EQ(WaitForSingleObject(stopped.get(), kBound), WAIT_OBJECT_0);
  EXPECT_EQ(platform::spooler::spoolerProcessId(), 0u);
}

TEST_F(SpoolerProcessTest, ThePrintCommandPrintsAFileAndNamesWhatIsMissing) {
  const std::string file = platform::rootPath() + "/document.bin";
  const Bytes data = pattern(250000, 9);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  struct Case {
    std::string arguments;
    DWORD exitCode;
  };
  const Case cases[] = {{"-P Queue -J report -w 30 " + file, 0},
                        {"-P Queue " + file + ".missing", 2},
                        {"-P Nobody " + file, 3},
                        {"-J report " + file, 1}};
  for (const Case& c : cases) EXPECT_EQ(runPrintCommand(c.arguments), c.exitCode) << c.arguments;
  EXPECT_EQ(output("TEST1:"), std::string(data.begin(), data.end()));
}

// A port that fails a job before it took any of its data did not reach the
// device, whatever its number ("invalid handle" for a device the service
// no longer has, "file not found" for one whose end points are gone): the
// print command names the device's state, with the number.
TEST_F(SpoolerProcessTest, ThePrintCommandSaysTheDeviceDoesNotAnswerWithTheWin32Number) {
  const std::string file = platform::rootPath() + "/document.bin";
  std::ofstream(file) << "six bytes";
  for (const DWORD failure : {ERROR_INVALID_HANDLE, ERROR_FILE_NOT_FOUND}) {
    SCOPED_TRACE(failure);
    setTestMonitor("FailWriteWith", failure);
    const std::string says = "the device \"Queue\" does not answer (" + std::to_string(failure) + ")";
    int exitCode = -1;
    const std::string printed = runPrintCommandFor("-P Queue -w 30 " + file, exitCode);
    EXPECT_EQ(exitCode, 4) << printed;
    EXPECT_NE(printed.find("failed: " + says), std::string::npos) << printed;
    const std::string listed = runPrintCommandFor("-P Queue -l", exitCode);
    EXPECT_EQ(exitCode, 0) << listed;
    EXPECT_NE(listed.find("document.bin  (" + says + ")"), std::string::npos) << listed;
  }
  setTestMonitor("FailWriteWith", 0);
}

// With -w the command says what it knows: a job whose last page the monitor
// reported has printed; one that the spooler ended itself once its data
// went (the 9x line's monitor reports no last page) was only sent.
TEST_F(SpoolerProcessTest, ThePrintCommandSaysSentWhenTheDeviceDoesNotReportTheJobsEnd) {
  const std::string file = platform::rootPath() + "/small.bin";
  std::ofstream(file, std::ios::binary) << "hello\n";
  struct Case {
    const char* os;
    const char* says;
  };
  const Case cases[] = {{"xp", " printed\n"}, {"95", " sent; the device does not report its end\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.os);
    ASSERT_TRUE(platform::spooler::stopSpooler(kBound));
    platform::setRootSetting("os", c.os);
    int exitCode = -1;
    const std::string said = runPrintCommandFor("-P Queue -w 30 " + file, exitCode);
    EXPECT_EQ(exitCode, 0) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
}

// The queue as a person handles it with the print command: what waits or
// failed is listed with its state and bytes, a failed job is printed again
// once its device works, a paused one is cancelled; ended jobs, unknown
// ones and mixed operations are refused with their exit codes.
TEST_F(SpoolerProcessTest, ThePrintCommandListsCancelsAndRestartsTheJobsOfAPrinter) {
  setTestMonitor("FailWriteAfter", 1000);
  const Bytes data = pattern(40000, 18);
  const DWORD failed = print(data);
  ASSERT_NE(failed, 0u);
  ASSERT_NE(endOf(failed) & JOB_STATUS_ERROR, 0u);
  const DWORD paused = print(pattern(1234, 19), "Queue", true);
  ASSERT_NE(paused, 0u);

  int exitCode = -1;
  const std::string listed = runPrintCommandFor("-P Queue -l", exitCode);
  EXPECT_EQ(exitCode, 0) << listed;
  EXPECT_NE(listed.find("Queue: 2 jobs"), std::string::npos) << listed;
  const std::string failedId = std::to_string(failed);
  const std::string pausedId = std::to_string(paused);
  EXPECT_NE(listed.find(failedId + "  failed"), std::string::npos) << listed;
  EXPECT_NE(listed.find("40000  document  (The device is not connected. (1167))"), std::string::npos) << listed;
  EXPECT_NE(listed.find(pausedId + "  paused"), std::string::npos) << listed;
  EXPECT_NE(listed.find("1234  document"), std::string::npos) << listed;

  setTestMonitor("FailWriteAfter", 0);
  const std::string restarted = runPrintCommandFor("-P Queue -r " + failedId + " -w 30", exitCode);
  EXPECT_EQ(exitCode, 0) << restarted;
  EXPECT_NE(restarted.find("job " + failedId + " printed"), std::string::npos) << restarted;
  EXPECT_EQ(output("TEST1:"), std::string(data.begin(), data.begin() + 1000) + std::string(data.begin(), data.end()));
  const std::string cancelled = runPrintCommandFor("-P Queue -c " + pausedId, exitCode);
  EXPECT_EQ(exitCode, 0) << cancelled;
  EXPECT_NE(cancelled.find("job " + pausedId + " cancelled"), std::string::npos) << cancelled;
  EXPECT_NE(runPrintCommandFor("-P Queue -l", exitCode).find("Queue: 0 jobs"), std::string::npos);

  struct Case {
    std::string arguments;
    int exitCode;
    std::string says;
  };
  const Case cases[] = {{"-P Queue -r " + failedId, 3, "has ended (printed): its data are gone"},
                        {"-P Queue -c " + pausedId, 3, "has ended (cancelled)"},
                        {"-P Queue -c 999", 3, "no job 999 on \"Queue\""},
                        {"-P Nobody -l", 3,
                         "no printer \"Nobody\" in the root " + platform::rootPath() +
                             " (The printer name is invalid. (1801)); its printers: \"Queue\""},
                        {"-L", 0, platform::rootPath() + ": 1 printer\n  Queue\n"},
                        {"-P Queue -l -c 3", 1, "pnqtprint: one of a file, -l, -c job and -r job at a time\nusage:"},
                        {"-P Queue -l -w 5", 1, "pnqtprint: -w waits for a file printed or a job restarted\nusage:"},
                        {"-P Queue -J name -c 3", 1, "pnqtprint: -J names the job of a file to print\nusage:"},
                        {"-P Queue -r 0", 1, "pnqtprint: -r 0: not a job id"},
                        {"-P Queue -w soon -r 3", 1, "pnqtprint: -w soon: not a number of seconds"},
                        {"-l", 1, "pnqtprint: no printer: -P printer (pnqtprint -L lists them)"},
                        {"-P Queue -c", 1, "pnqtprint: -c needs a value"},
                        {"-P Queue -l -L", 1, "pnqtprint: -L lists the printers and takes nothing else"},
                        {"--help", 0, "-r job"}};
  for (const Case& c : cases) {
    const std::string said = runPrintCommandFor(c.arguments, exitCode);
    EXPECT_EQ(exitCode, c.exitCode) << c.arguments << ": " << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << c.arguments << ": " << said;
  }
}

}  // namespace
