// The spooler's routine tables of PNQTlmpm called in this process, as the
// NT, 9x and transceive spoolers call them: the library is loaded by name
// and each table comes from its entry. No device takes part: the ports
// here belong to another port monitor (a recording table), whose documents
// the monitor passes on, or to nobody.
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/modules/modules.h"
#include "platform/kernel/kernel.h"
#include "server/testing/ComTestSetup.h"
#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using InitializeFunction = DWORD (*)();

// ---------------------------------------------- the other port monitor

std::mutex callsLock;
std::vector<std::string> calls;
HANDLE const kOtherPort = reinterpret_cast<HANDLE>(0x77);
HANDLE const kOtherMonitor = reinterpret_cast<HANDLE>(0x55);

void record(const std::string& call) {
  std::lock_guard<std::mutex> guard(callsLock);
  calls.push_back(call);
}
std::vector<std::string> takeCalls() {
  std::lock_guard<std::mutex> guard(callsLock);
  std::vector<std::string> taken;
  taken.swap(calls);
  return taken;
}
std::string narrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out.push_back(static_cast<char>(*text));
  return out;
}
std::string port(HANDLE handle) { return handle == kOtherPort ? "" : " (wrong handle)"; }

// Whether the other monitor refuses the next documents.
bool refuseDocuments = false;

BOOL otherStartDoc(HANDLE handle, DWORD jobId) {
  record("StartDocPort " + std::to_string(jobId) + port(handle));
  if (!refuseDocuments) return TRUE;
  SetLastError(ERROR_NOT_READY);
  return FALSE;
}
BOOL otherWrite(HANDLE handle, DWORD size, LPDWORD written) {
  record("WritePort " + std::to_string(size) + port(handle));
  *written = size;
  return TRUE;
}
BOOL otherEnd(HANDLE handle) {
  record("EndDocPort" + port(handle));
  return TRUE;
}
BOOL otherClose(HANDLE handle) {
  record("ClosePort" + port(handle));
  return TRUE;
}

MONITOR ntOther() {
  MONITOR table{};
  table.pfnOpenPort = [](LPWSTR name, PHANDLE out) -> BOOL {
    record("OpenPort " + narrow(name));
    *out = kOtherPort;
    return TRUE;
  };
  table.pfnStartDocPort = [](HANDLE h, LPWSTR, DWORD job, DWORD, LPBYTE) { return otherStartDoc(h, job); };
  table.pfnWritePort = [](HANDLE h, LPBYTE, DWORD size, LPDWORD written) { return otherWrite(h, size, written); };
  table.pfnEndDocPort = otherEnd;
  table.pfnClosePort = otherClose;
  return table;
}

MONITOR2 xcvOther() {
  MONITOR2 table{};
  table.cbSize = sizeof table;
  table.pfnOpenPort = [](HANDLE monitor, LPWSTR name, PHANDLE out) -> BOOL {
    record("OpenPort " + narrow(name) + (monitor == kOtherMonitor ? "" : " (wrong monitor)"));
    *out = kOtherPort;
    return TRUE;
  };
  table.pfnStartDocPort = [](HANDLE h, LPWSTR, DWORD job, DWORD, LPBYTE) { return otherStartDoc(h, job); };
  table.pfnWritePort = [](HANDLE h, LPBYTE, DWORD size, LPDWORD written) { return otherWrite(h, size, written); };
  table.pfnEndDocPort = otherEnd;
  table.pfnClosePort = otherClose;
  return table;
}

MONITOR9X win9xOther() {
  MONITOR9X table{};
  table.pfnOpenPort = [](LPSTR name, PHANDLE out) -> BOOL {
    record(std::string("OpenPort ") + name);
    *out = kOtherPort;
    return TRUE;
  };
  table.pfnStartDocPort = [](HANDLE h, LPSTR, DWORD job, DWORD, LPBYTE) { return otherStartDoc(h, job); };
  table.pfnWritePort = [](HANDLE h, LPBYTE, DWORD size, LPDWORD written) { return otherWrite(h, size, written); };
  table.pfnEndDocPort = otherEnd;
  table.pfnClosePort = otherClose;
  return table;
}

// ------------------------------------------------------- the monitor

// One of the monitor's tables, driven with narrow texts.
struct Table {
  const char* name;
  std::function<BOOL(const char* port, PHANDLE handle)> openPortEx;
  std::function<BOOL(HANDLE, const char* printer, DWORD job)> startDocPort;
  std::function<BOOL(HANDLE, DWORD size)> writePort;
  std::function<BOOL(HANDLE)> endDocPort;
  std::function<BOOL(HANDLE)> closePort;
  std::function<BOOL(DWORD level, LPBYTE, DWORD size, LPDWORD needed, LPDWORD returned)> enumPorts;
  DWORD emptyBufferNeeded;
};

std::u16string wide(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

class MonitorTablesTest : public ::testing::Test {
 public:
  void SetUp() override {
    module = LoadLibraryA("PNQTlmpm.dll");
    ASSERT_NE(module, nullptr) << GetLastError();
    // The monitor's settings, found as the monitor finds them.
    Localize::createInstance(module);
    QmxSettings settings;
    ASSERT_TRUE(settings.setString("Runtime", "DefaultModelName", "Test_Model", 0));
    uninitialize = entry<InitializeFunction>("Uninitialize");
    ASSERT_NE(uninitialize, nullptr);
    takeCalls();
  }
  void TearDown() override {
    if (uninitialize) uninitialize();
    // Initialize installed the server as a service, which the 9x table's
    // lookups through the client library started: it is stopped here.
    EXPECT_NE(com_testing::runProgram("PNQTcoms -suspend"), STILL_ACTIVE);
    Localize::destroyInstance();
    if (module) FreeLibrary(module);
  }

  template <class F>
  F entry(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }

  Table nt() {
    auto initialize = entry<InitializePrintMonitorFunction>("InitializePrintMonitor");
    MONITOREX* ex = initialize ? initialize(nullptr) : nullptr;
    EXPECT_NE(ex, nullptr);
    EXPECT_EQ(ex->dwMonitorSize, sizeof(MONITOR));
    MONITOR* t = &ex->Monitor;
    static MONITOR other;
    other = ntOther();
    return Table{
        "NT",
        [t](const char* name, PHANDLE out) {
          std::u16string p = wide(name);
          std::u16string printer = u"Queue";
          return t->pfnOpenPortEx(p.data(), printer.data(), out, &other);
        },
        [t](HANDLE h, const char* printer, DWORD job) {
          std::u16string p = wide(printer);
          return t->pfnStartDocPort(h, p.data(), job, 1, nullptr);
        },
        [t](HANDLE h, DWORD size) {
          std::vector<BYTE> data(size, 0x41);
          DWORD written = 0;
          return t->pfnWritePort(h, data.data(), size, &written) && written == size;
        },
        [t](HANDLE h) { return t->pfnEndDocPort(h); },
        [t](HANDLE h) { return t->pfnClosePort(h); },
        [t](DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
          return t->pfnEnumPorts(nullptr, level, buffer, size, needed, returned);
        },
        8192};
  }

  Table xcv() {
    auto initialize = entry<InitializePrintMonitor2Function>("InitializePrintMonitor2");
    MONITORINIT init{};
    HANDLE monitorHandle = nullptr;
    MONITOR2* t = initialize ? initialize(&init, &monitorHandle) : nullptr;
    EXPECT_NE(t, nullptr);
    static MONITOR2 other;
    other = xcvOther();
    return Table{
        "transceive",
        [t](const char* name, PHANDLE out) {
          std::u16string p = wide(name);
          std::u16string printer = u"Queue";
          return t->pfnOpenPortEx(nullptr, kOtherMonitor, p.data(), printer.data(), out, &other);
        },
        [t](HANDLE h, const char* printer, DWORD job) {
          std::u16string p = wide(printer);
          return t->pfnStartDocPort(h, p.data(), job, 1, nullptr);
        },
        [t](HANDLE h, DWORD size) {
          std::vector<BYTE> data(size, 0x41);
          DWORD written = 0;
          return t->pfnWritePort(h, data.data(), size, &written) && written == size;
        },
        [t](HANDLE h) { return t->pfnEndDocPort(h); },
        [t](HANDLE h) { return t->pfnClosePort(h); },
        [t](DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
          return t->pfnEnumPorts(nullptr, nullptr, level, buffer, size, needed, returned);
        },
        8192};
  }

  Table win9x() {
    auto initialize = entry<InitializeMonitorExFunction>("InitializeMonitorEx");
    static MONITOR9X t;
    static MONITOR9X other;
    other = win9xOther();
    EXPECT_TRUE(initialize && initialize(nullptr, &t));
    return Table{
        "9x",
        [](const char* name, PHANDLE out) {
          std::string p = name;
          std::string printer = "Queue";
          return t.pfnOpenPortEx(p.data(), printer.data(), out, &other);
        },
        [](HANDLE h, const char* printer, DWORD job) {
          std::string p = printer;
          return t.pfnStartDocPort(h, p.data(), job, 1, nullptr);
        },
        [](HANDLE h, DWORD size) {
          std::vector<BYTE> data(size, 0x41);
          DWORD written = 0;
          return t.pfnWritePort(h, data.data(), size, &written) && written == size;
        },
        [](HANDLE h) { return t.pfnEndDocPort(h); },
        [](HANDLE h) { return t.pfnClosePort(h); },
        [](DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
          return t.pfnEnumPorts(nullptr, level, buffer, size, needed, returned);
        },
        4096};
  }

  HMODULE module = nullptr;
  InitializeFunction uninitialize = nullptr;
};

// Every entry builds its bindings anew; Uninitialize gives back all that
// Initialize made (the leak checker sees what stays).
TEST_F(MonitorTablesTest, EachEntryAndUninitializeGiveBackWhatInitializeMade) {
  for (int round = 0; round < 3; ++round) {
    nt();
    uninitialize();
    win9x();
    uninitialize();
    xcv();
    uninitialize();
  }
}

// The NT and transceive tables open another monitor's port once at
// OpenPortEx (a test), then for each document, and end and close it with
// the document; their own ClosePort passes nothing on. The 9x table keeps
// it open from OpenPortEx to ClosePort.
TEST_F(MonitorTablesTest, ADocumentOnAnotherMonitorsPortGoesThroughThatMonitorsRoutines) {
  const std::vector<std::string> ntLine = {"OpenPort LPT7:", "ClosePort",  "OpenPort LPT7:", "StartDocPort 12",
                                           "WritePort 100",  "WritePort 5", "EndDocPort",     "ClosePort"};
  const std::vector<std::string> line9x = {"OpenPort LPT7:", "StartDocPort 12", "WritePort 100", "WritePort 5",
                                           "EndDocPort", "ClosePort"};
  struct Case {
    std::function<Table(MonitorTablesTest&)> make;
    const std::vector<std::string>* expected;
  };
  const Case cases[] = {{&MonitorTablesTest::nt, &ntLine},
                        {&MonitorTablesTest::xcv, &ntLine},
                        {&MonitorTablesTest::win9x, &line9x}};
  for (const Case& c : cases) {
    Table table = c.make(*this);
    takeCalls();
    HANDLE handle = nullptr;
    ASSERT_TRUE(table.openPortEx("LPT7:", &handle)) << table.name;
    ASSERT_NE(handle, nullptr) << table.name;
    EXPECT_TRUE(table.startDocPort(handle, "Queue", 12)) << table.name;
    EXPECT_TRUE(table.writePort(handle, 100)) << table.name;
    EXPECT_TRUE(table.writePort(handle, 5)) << table.name;
    EXPECT_TRUE(table.endDocPort(handle)) << table.name;
    EXPECT_TRUE(table.closePort(handle)) << table.name;
    EXPECT_EQ(takeCalls(), *c.expected) << table.name;
    uninitialize();
  }
}

// A document that the other monitor refuses to start on the NT line has no
// EndDocPort to close the port opened for it: it is closed at once.
TEST_F(MonitorTablesTest, APortOpenedForADocumentThatTheOtherMonitorRefusesIsClosedAgain) {
  for (auto make : {&MonitorTablesTest::nt, &MonitorTablesTest::xcv}) {
    Table table = (this->*make)();
    HANDLE handle = nullptr;
    ASSERT_TRUE(table.openPortEx("LPT8:", &handle)) << table.name;
    takeCalls();
    refuseDocuments = true;
    SetLastError(0);
    EXPECT_FALSE(table.startDocPort(handle, "Queue", 13)) << table.name;
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY) << table.name;
    refuseDocuments = false;
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"OpenPort LPT8:", "StartDocPort 13", "ClosePort"})) << table.name;
    // The next document goes through.
    EXPECT_TRUE(table.startDocPort(handle, "Queue", 14)) << table.name;
    EXPECT_TRUE(table.endDocPort(handle)) << table.name;
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"OpenPort LPT8:", "StartDocPort 14", "EndDocPort", "ClosePort"}))
        << table.name;
    uninitialize();
  }
}

TEST_F(MonitorTablesTest, EveryTableRefusesUncNamesMissingArgumentsAndAnEmptyListBuffer) {
  for (auto make : {&MonitorTablesTest::nt, &MonitorTablesTest::xcv, &MonitorTablesTest::win9x}) {
    Table table = (this->*make)();
    HANDLE handle = reinterpret_cast<HANDLE>(1);
    SetLastError(0);
    EXPECT_FALSE(table.openPortEx("\\\\server\\queue", &handle)) << table.name;
    EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PORT) << table.name;
    EXPECT_EQ(handle, nullptr) << table.name;
    EXPECT_FALSE(table.openPortEx("LPT7:", nullptr)) << table.name;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << table.name;

    DWORD needed = 0;
    DWORD returned = 5;
    EXPECT_FALSE(table.enumPorts(2, nullptr, 0, &needed, &returned)) << table.name;
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER) << table.name;
    EXPECT_EQ(needed, table.emptyBufferNeeded) << table.name;
    EXPECT_EQ(returned, 0u) << table.name;
    BYTE buffer[16];
    EXPECT_FALSE(table.enumPorts(2, buffer, sizeof buffer, nullptr, &returned)) << table.name;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << table.name;

    // No document was started on an unknown handle.
    EXPECT_FALSE(table.startDocPort(reinterpret_cast<HANDLE>(0x4321), "Queue", 1)) << table.name;
    EXPECT_FALSE(table.writePort(reinterpret_cast<HANDLE>(0x4321), 10)) << table.name;
    EXPECT_FALSE(table.closePort(reinterpret_cast<HANDLE>(0x4321))) << table.name;
    uninitialize();
  }
}

}  // namespace
