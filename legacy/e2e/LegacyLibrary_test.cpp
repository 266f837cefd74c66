// The legacy library end to end: PNQTcomm loaded by name over the client
// library PNQTcomc, the server program PNQTcoms that it activates and the
// service library PNQTserv in that server driving a simulated USB
// all-in-one; the legacy client's window on a thread of its own.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "legacy/api/LegacyLibrary.h"
#include "legacy/testing/MessageWindow.h"
#include "platform/modules/modules.h"
#include "server/testing/ComTestSetup.h"
#include "service/api/QmxApi.h"
#include "service/model/settings/PropertyKeys.h"
#include "sim/Packets.h"
#include "sim/SimDevice.h"

namespace {

using namespace com_testing;
using Bytes = std::vector<unsigned char>;
using legacy::testing::MessageWindow;
using legacy::testing::PostedMessage;

// startDevice gives the simulated device this port number, and the handle below is built from it,
// so the two have to change together.
constexpr std::uint32_t kPort = 3;
// 0x2000 | 3 = 0x2003, the handle the tests pass to the legacy exports and to the client library
// alike.
constexpr DWORD kPrinter = 0x2000 | kPort;

// Every name the library must export, and no other.
const char* const kExports[] = {
    "BceCancelJob", "BceCaptureAlerts", "BceCaptureAlertsEx", "BceCaptureAlertsExLM", "BceCaptureAlertsLM",
    "BceClose", "BceCloseLM", "BceDeviceIoControl", "BceDeviceIoControlLM", "BceEndDoc", "BceEndDocLM",
    "BceEnumByUNC", "BceEnumByUNCLM", "BceEnumJobs", "BceEnumPrinters", "BceEnumPrintersLM", "BceEnumQueues",
    "BceEnumSpecific", "BceEnumSpecificEx", "BceEnumSpecificExLM", "BceEnumSpecificLM", "BceEnumSpecificPort",
    "BceEnumSpecificPortLM", "BceExchangeNetInfo", "BceExchangeNetInfoLM", "BceFlushMWOBuffer", "BceGetCache",
    "BceGetConnectionNames", "BceGetConnectionNamesLM", "BceGetDeviceIDString", "BceGetDeviceIDStringEx",
    "BceGetDeviceIDStringExLM", "BceGetDeviceIDStringLM", "BceGetJobAlertInfo", "BceGetNetInfo", "BceGetNetInfoLM",
    "BceGetNets", "BceGetNetsLM", "BceGetPollingInterval", "BceGetPrinterAddr", "BceGetPrinterAddrEx",
    "BceGetPrinterAddrExLM", "BceGetPrinterAddrLM", "BceGetPrinterName", "BceGetPrinterNameLM", "BceGetPrtInfo",
    "BceGetPrtInfoLM", "BceGetQueueUpdate", "BceGetVersion", "BceGetVersionEx", "BceGetVersionExLM",
    "BceGetVersionInfoEx", "BceGetVersionInfoExLM", "BceGetVersionLM", "BceIsUserAdmin", "BceMonitorPrinter",
    "BceMonitorPrinterLM", "BceMoveJob", "BceOpen", "BceOpenLM", "BcePing", "BcePrepareTzmoForUninstall",
    "BceQueryAlerts", "BceQueryAlertsLM", "BceQueryPortType", "BceQueryPrintBuffer", "BceQueryPrinterStatus",
    "BceReceiveShutdownNotification", "BceReceiveShutdownNotificationLM", "BceRegisterApp", "BceRegisterAppLM",
    "BceRegisterWithRpcServer", "BceReleaseAlerts", "BceReleaseAlertsLM", "BceReleaseJobs", "BceReleasePort",
    "BceReleasePortLM", "BceReleaseQueues", "BceRetrieveData", "BceSendBidi", "BceSendBidiLM", "BceSetClientName",
    "BceSetEndOfJobMode", "BceSetJobCancelMode", "BceSetJobControlMode", "BceSetJobStatus", "BceSetNetInfo",
    "BceSetNetInfoLM", "BceSetPollingInterval", "BceSetQueueStatus", "BceStartDoc", "BceStartDocLM",
    "BceStartRpcServer", "BceStartTrace", "BceStartTraceLM", "BceStopTrace", "BceStopTraceLM", "BceStoreData",
    "BceUninstallQMX", "BceUnregisterApp", "BceUnregisterAppLM", "BceWrite", "BceWriteLM", "BceWriteOverlapped",
    "BceWriteUNI", "Initialize", "Uninitialize",
};

// One list drives both the fields of Legacy and their lookup in load. A test that calls a further
// export needs its name added here, and the name must be declared in LegacyLibrary.h, where its
// type is taken from.
#define LEGACY_FUNCTIONS(F)                                                                                       \
  F(BceRegisterApp) F(BceRegisterWithRpcServer) F(BceUnregisterApp) F(BceOpen) F(BceClose) F(BceStartDoc)        \
  F(BceWrite) F(BceWriteOverlapped) F(BceEndDoc) F(BceCancelJob) F(BceCaptureAlerts) F(BceReleaseAlerts)         \
  F(BceSetJobControlMode) F(BceQueryAlerts) F(BceSendBidi) F(BceEnumSpecificPort) F(BceEnumByUNC)                \
  F(BceQueryPrinterStatus) F(BceGetCache) F(BceOpenLM) F(BceQueryAlertsLM) F(BceUninstallQMX) F(BceGetVersion)   \
  F(BceStopTrace) F(BceStartRpcServer) F(BceSetEndOfJobMode) F(BceEnumPrinters) F(BceWriteUNI) F(BceGetNetsLM)

// The members carry the names of the declared functions, so legacy.BceOpen(...) calls through the
// pointer found in the loaded module and not through a function linked into the test.
struct Legacy {
// The "::" picks the global declaration; without it the name would mean the member being declared.
#define LEGACY_FIELD(name) decltype(&::name) name = nullptr;
  LEGACY_FUNCTIONS(LEGACY_FIELD)
#undef LEGACY_FIELD
  HMODULE module = nullptr;

  // True only when the module and every listed name were found. The lookup does not stop at the
  // first missing name, so the remaining pointers are filled in all the same.
  bool load() {
    module = LoadLibraryA("PNQTcomm.dll");
    if (!module) return false;
    bool all = true;
#define LEGACY_RESOLVE(name)                                                                          \
  name = reinterpret_cast<decltype(&::name)>(reinterpret_cast<void*>(GetProcAddress(module, #name))); \
  all = all && name != nullptr;
    LEGACY_FUNCTIONS(LEGACY_RESOLVE)
#undef LEGACY_RESOLVE
    return all;
  }
};

// The test's own client library functions: discovery and the port name.
struct Own {
  // Each pointer takes its type from the declaration in QmxApi.h, so a changed signature there
  // shows up when the calls in startDevice are compiled.
  decltype(&QmxInitialize) initialize = nullptr;
  decltype(&QmxUninitialize) uninitialize = nullptr;
  decltype(&QmxGetClientId) getClientId = nullptr;
  decltype(&QmxDiscovery) discovery = nullptr;
  decltype(&QmxGetStringPrinter) getString = nullptr;
  decltype(&QmxOpenPrinter) open = nullptr;
  decltype(&QmxClosePrinter) close = nullptr;
  HMODULE module = nullptr;
  // The step through void* lets one helper turn the looked-up address into any function pointer
  // type; a missing name stays null and is caught by the final test in load.
  template <class F>
  static F find(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
  bool load() {
    // The same file name that the legacy library derives from its own name: the first four
    // characters of "PNQTcomm.dll" followed by "comc.dll".
    module = LoadLibraryA("PNQTcomc.dll");
    if (!module) return false;
    initialize = find<decltype(initialize)>(module, "QmxInitialize");
    uninitialize = find<decltype(uninitialize)>(module, "QmxUninitialize");
    getClientId = find<decltype(getClientId)>(module, "QmxGetClientId");
    discovery = find<decltype(discovery)>(module, "QmxDiscovery");
    getString = find<decltype(getString)>(module, "QmxGetStringPrinter");
    open = find<decltype(open)>(module, "QmxOpenPrinter");
    close = find<decltype(close)>(module, "QmxClosePrinter");
    return initialize && uninitialize && getClientId && discovery && getString && open && close;
  }
};

// Global because the enumeration callback receives the record alone, with no context argument
// through which it could reach the fixture. SetUp empties it for each test.
std::vector<Bytes> portRecords;
// Copies the 101 bytes at once, so the tests do not depend on how long the caller keeps the
// record.
void onPort(const unsigned char* record) { portRecords.emplace_back(record, record + 101); }

// Low byte first: 0x03 followed by 0x20 reads as 0x2003.
DWORD read16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
// The top byte is widened to DWORD before the shift; as a plain int, a value of 0x80 or more would
// be shifted into the sign bit.
DWORD read32(const unsigned char* b) { return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<DWORD>(b[3]) << 24); }

// The printer-state and true-end-of-job messages among those received.
std::vector<PostedMessage> notifications(const std::vector<PostedMessage>& all) {
  // The order of arrival is kept, so the caller can compare the result with an expected sequence
  // while status alerts to the same window drop out.
  std::vector<PostedMessage> found;
  for (const PostedMessage& m : all)
    if (m.message == legacy::WM_BCE_PRINTERSTATE || m.message == legacy::WM_BCE_TRUEENDOFJOB) found.push_back(m);
  return found;
}

// Text for a failed wait, each message as "number(wParam, lParam) ", all in decimal.
std::string describe(const std::vector<PostedMessage>& messages) {
  std::string text;
  for (const PostedMessage& m : messages)
    text += std::to_string(m.message) + "(" + std::to_string(m.wParam) + ", " + std::to_string(m.lParam) + ") ";
  return text;
}

// Looks for the needle as one unbroken run, so bytes that the service adds before or after a job
// do not matter, but a gap or a lost block within it does.
bool contains(const Bytes& haystack, const Bytes& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// SetUp only loads the legacy library. A test that needs a printer calls startDevice first, so the
// tests of fixed answers and of the export list run without a server or a device. TearDown undoes
// whichever of these steps were taken.
class LegacyLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    portRecords.clear();
    ASSERT_TRUE(legacy.load());
  }

  // The server, the simulated printer found and its port named.
  void startDevice() {
    // The order matters: server and transport are set up before the client library is initialized,
    // and the device is plugged in before discovery looks for it. The port name can be read only
    // once discovery has found the printer.
    ASSERT_TRUE(registerServer());
    ASSERT_TRUE(useUsbTransport());
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Remembered so that TearDown calls CoUninitialize only in a test that got this far.
    comInitialized = true;
    ASSERT_TRUE(own.load());
    ASSERT_EQ(own.initialize(), 0u);
    sim::Config config;
    config.identity.portNumber = kPort;
    config.identity.serialNumber = "AIO0003";
    device = std::make_unique<sim::SimDevice>(config);
    // The legacy jobs are bare data, without a driver's end of job: the
    // service flushes the device with NUL blocks until it acknowledges the
    // cancel, as a device does after a few (unacknowledged, the flush runs
    // its whole course of 256 blocks, some thirteen seconds a job).
    device->setCancelAcknowledgeAfter(2);
    ASSERT_EQ(device->plugIn(), 0u);
    DWORD clientId = 0;
    // A null server name is also what the legacy binding passes when its own server name is empty.
    ASSERT_EQ(own.getClientId(&clientId, nullptr), 0u);
    ASSERT_EQ(own.discovery(clientId, "USB1", ""), 0u);
    char port[80] = {};
    DWORD needed = 0;
    ASSERT_EQ(own.getString(clientId, kPrinter, PropertyKey::Portname, port, sizeof port, &needed), 0u);
    // The name is taken from the service and not written into the tests; BceEnumSpecificPort is
    // later asked for exactly this text.
    portName = port;
    ASSERT_FALSE(portName.empty());
  }

  void TearDown() override {
    // A test that stopped early leaves no registration behind; the extra
    // unregistrations change nothing.
    for (int i = 0; i < 8; ++i) legacy.BceUnregisterApp(0);
    // Tests that never called startDevice have no client library of their own to uninitialize.
    // Where there is one, this comes after the legacy unregistrations and before the device and
    // COM go away.
    if (own.module) {
      EXPECT_EQ(own.uninitialize(), 0u);
    }
    device.reset();
    if (comInitialized) CoUninitialize();
  }

  // A whole job through the legacy exports; true when the device printed it.
  void printJob(DWORD handle, const Bytes& data) {
    // The handle must already be open, and stays open afterwards. The port type given to start,
    // write and end is that of the USB printer.
    ASSERT_EQ(legacy.BceStartDoc(handle, legacy::PORT_USB, "legacy job"), legacy::BCE_OKAY);
    // 50000 bytes go out as twelve writes of 4096 (49152 bytes) and a last one of 848; 20000 bytes
    // as four writes and one of 3616.
    for (std::size_t at = 0; at < data.size(); at += 4096) {
      DWORD count = static_cast<DWORD>(std::min<std::size_t>(4096, data.size() - at));
      const DWORD asked = count;
      // Blocks alternate between the two exports: offset 0 uses BceWrite, 4096 uses
      // BceWriteOverlapped, 8192 uses BceWrite again. Both must therefore feed the same job in
      // order.
      auto write = at % 8192 ? legacy.BceWriteOverlapped : legacy.BceWrite;
      ASSERT_EQ(write(0, handle, legacy::PORT_USB, data.data() + at, &count, 0), legacy::BCE_OKAY);
      // The count goes in as the size offered and comes back as the size written, hence the copy
      // in asked; a partial write fails the test here.
      ASSERT_EQ(count, asked);
    }
    ASSERT_EQ(legacy.BceEndDoc(handle, legacy::PORT_USB), legacy::BCE_OKAY);
    EXPECT_TRUE(contains(device->printData(), data));
  }

  Legacy legacy;
  Own own;
  std::unique_ptr<sim::SimDevice> device;
  bool comInitialized = false;
  std::string portName;
};

// Walks through one client's whole session in order: later steps rely on the registration, the
// opens and the alert window made by earlier ones, so steps cannot be moved freely. It ends by
// checking that the handle and the registration are really gone.
TEST_F(LegacyLibraryTest, ALegacyClientRegistersFindsItsPrinterPrintsReadsStatusHearsAlertsAndUnregisters) {
  startDevice();
  ASSERT_EQ(legacy.BceRegisterApp(0), 1);

  // The question is for any port type, and the return value names the type that matched; the
  // callback has run by the time the call returns.
  ASSERT_EQ(legacy.BceEnumSpecificPort(0, legacy::PORT_ANY, portName.c_str(), &onPort), LONG(legacy::PORT_USB));
  ASSERT_EQ(portRecords.size(), 1u);
  const Bytes& record = portRecords[0];
  // The port name starts at byte 6 and is read up to its terminating NUL.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[6])), portName);
  EXPECT_EQ(read16(record, 86), kPrinter);
  EXPECT_EQ(read16(record, 88), 8u) << "the simulated all-in-one is a CpdPrinter";
  EXPECT_EQ(read32(&record[92]), DWORD(legacy::PORT_USB));
  EXPECT_EQ(read16(record, 98), 0u);
  EXPECT_EQ(Bytes(record.begin(), record.begin() + 6), Bytes(6, 0));
  // A USB printer does not answer for a network port, nor an unknown port.
  EXPECT_EQ(legacy.BceEnumSpecificPort(0, legacy::PORT_NETWORK, portName.c_str(), &onPort), 0);
  EXPECT_EQ(legacy.BceEnumByUNC(0, legacy::PORT_USB, "NOPORT", &onPort), 0);
  // Neither failed lookup may call the callback, so the one record from the successful lookup is
  // still alone.
  EXPECT_EQ(portRecords.size(), 1u);

  // Filled with 0xEE so that a write into the buffer by the refused call would show.
  std::vector<unsigned char> status(1032, 0xEE);
  DWORD needed = 0;
  // 100 bytes are too few: the call must report 1032 as the size needed and leave the buffer
  // alone. The second call then passes exactly that size.
  EXPECT_EQ(legacy.BceQueryPrinterStatus(0, kPrinter, 0, status.data(), 100, &needed), legacy::BCE_MOREDATA);
  EXPECT_EQ(needed, 1032u);
  EXPECT_EQ(status[0], 0xEE) << "nothing copied into a small buffer";
  ASSERT_EQ(legacy.BceQueryPrinterStatus(0, kPrinter, 0, status.data(), 1032, &needed), legacy::BCE_OKAY);
  // The first field holds 1028, which is the full 1032 bytes less the four of the field itself.
  EXPECT_EQ(read32(&status[0]), 1028u);
  EXPECT_EQ(read32(&status[4]), 1u);
  EXPECT_EQ(read32(&status[8]), 0u) << "idle";
  EXPECT_EQ(read32(&status[12]), 1u);

  // The handle travels as its low 16 bits, whatever the caller left above.
  ASSERT_EQ(legacy.BceOpen(0, 0xABCD0000 | kPrinter, 0), legacy::BCE_OKAY);
  Bytes data(50000);
  // Neighbouring bytes differ (7, 38, 69, ...) and each run of 256 holds every byte value once,
  // NUL included, so a layer that treats some value specially would be noticed.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 31 + 7);
  // 0x12003 here and 0xABCD2003 at the open both reduce to 0x2003, so the job must find the handle
  // opened under the other spelling.
  printJob(0x10000 | kPrinter, data);

  // The printer's status alerts: legacy 0x400000 asks for them alone.
  MessageWindow client;
  const DWORD statusMask = 0x400000;
  ASSERT_EQ(legacy.BceCaptureAlerts(0, kPrinter, &statusMask, client.window(), 0), legacy::BCE_OKAY);
  const Bytes alerts[] = {sim::npa::statusAlert(3, 0x0102), sim::npa::statusAlert(4, 0x0203)};
  for (const Bytes& alert : alerts) device->sendOnPrinterPipe(alert);
  // Alerts reach the window asynchronously, so the test waits for both before it reads what was
  // received.
  ASSERT_TRUE(client.waitFor([](const std::vector<PostedMessage>& all) { return all.size() >= 2; }));
  std::set<WORD> ids;
  for (const PostedMessage& m : client.received()) {
    EXPECT_EQ(m.wParam & 0xFFFF, kPrinter);
    EXPECT_EQ(m.lParam, 0);
    EXPECT_EQ(m.message, UINT(legacy::WM_BCE_CPD_STATUSCHANGE));
    // wParam carries two values: the stored alert's id in the high word and the printer handle in
    // the low word. The id is what BceQueryAlerts takes to fetch the body.
    const WORD id = static_cast<WORD>(m.wParam >> 16);
    ids.insert(id);
    // The number of ids seen so far serves as the index: after the first insert the size is 1 and
    // alerts[0] is compared, after the second alerts[1]. This relies on alerts arriving in the
    // order sent and on each having an id of its own, which the size check after the loop
    // confirms.
    const Bytes& sent = alerts[ids.size() - 1];
    unsigned char body[64] = {};
    // Two bytes are too few for the body, so the first query returns the length needed, which is
    // the packet without its first five bytes. The second query reuses the same size variable and
    // succeeds, and the alert is still there to be fetched after the refused attempt.
    WORD size = 2;
    EXPECT_EQ(legacy.BceQueryAlerts(0, id, 0, 0, body, &size), LONG(sent.size() - 5));
    EXPECT_EQ(legacy.BceQueryAlertsLM(0, id, 0, 0, body, &size), legacy::BCE_OKAY);
    EXPECT_EQ(Bytes(body, body + size), Bytes(sent.begin() + 5, sent.end()));
  }
  EXPECT_EQ(ids.size(), 2u);

  // Job progress arrives as notifications once asked for: the printer's
  // state as the job starts and when the printer is idle again, and the
  // job's true end with the port type of the handle.
  ASSERT_EQ(legacy.BceSetJobControlMode(0, kPrinter, 2, 0), legacy::BCE_OKAY);
  // A second open on top of the one made before the first job, so two closes have to follow, one
  // right after this job and one near the end of the test.
  ASSERT_EQ(legacy.BceOpen(0, kPrinter, 0), legacy::BCE_OKAY);
  printJob(kPrinter, Bytes(20000, 0x42));
  // The high word is 1 while printing, which gives 0x12003, and 0 when idle, which gives 0x2003.
  // The true end has the same wParam as the printing message and is told apart by its message
  // number and by the port type in lParam.
  const PostedMessage printing{legacy::WM_BCE_PRINTERSTATE, (1u << 16) | kPrinter, 0};
  const PostedMessage trueEnd{legacy::WM_BCE_TRUEENDOFJOB, 0x10000 | kPrinter, legacy::PORT_USB};
  const PostedMessage idle{legacy::WM_BCE_PRINTERSTATE, (0u << 16) | kPrinter, 0};
  // The comparison is exact: the wait succeeds only with these three notifications in this order,
  // and an extra or repeated one makes it fail.
  ASSERT_TRUE(client.waitFor([&](const std::vector<PostedMessage>& all) {
    return notifications(all) == std::vector<PostedMessage>{printing, trueEnd, idle};
  })) << describe(notifications(client.received()));
  EXPECT_EQ(legacy.BceClose(0, kPrinter), legacy::BCE_OKAY);

  EXPECT_EQ(legacy.BceReleaseAlerts(0, kPrinter, 0), legacy::BCE_OKAY);
  // The first release ended the capture, so a second one finds nothing to release and must say so.
  EXPECT_EQ(legacy.BceReleaseAlerts(0, kPrinter, 0), legacy::DEVERR_INVHANDLE);
  // One open of BceOpen is left.
  EXPECT_EQ(legacy.BceClose(0, kPrinter), legacy::BCE_OKAY);
  EXPECT_EQ(legacy.BceClose(0, kPrinter), legacy::DEVERR_INVHANDLE);
  legacy.BceUnregisterApp(1);
  // The handle was valid a moment ago; what fails now is the missing registration, hence BCE_FAIL
  // and not DEVERR_INVHANDLE.
  EXPECT_EQ(legacy.BceOpen(0, kPrinter, 0), legacy::BCE_FAIL);
}

// Waits for one alert to arrive first, so the path to the window is known to work before the
// window is destroyed. The capture is then left in place on purpose while more packets come in.
TEST_F(LegacyLibraryTest, AlertsToAWindowThatWasClosedAreDroppedAndTheClientLivesOn) {
  startDevice();
  ASSERT_EQ(legacy.BceRegisterApp(0), 1);
  auto client = std::make_unique<MessageWindow>();
  const DWORD mask = 0x400000 | 0x1;
  ASSERT_EQ(legacy.BceCaptureAlerts(0, kPrinter, &mask, client->window(), 0), legacy::BCE_OKAY);
  device->sendOnPrinterPipe(sim::npa::statusAlert(3, 0x0102));
  ASSERT_TRUE(client->waitFor([](const auto& all) { return !all.empty(); }));
  client->destroy();
  // Hostile packets from the device among them: short, truncated, unframed.
  for (const Bytes& packet : {Bytes{0xA5, 0x00, 0x01, 0x00, 0xF0}, Bytes{0xA5, 0x00, 0x02, 0x00, 0xF0, 0x73},
                              Bytes{0xA5, 0x00, 0x00}, sim::npa::statusAlert(1, 1)})
    device->sendOnPrinterPipe(packet);
  // The printer still answers its client.
  unsigned char reply[64] = {};
  // In and out: the room in the reply buffer before the call, the length of the reply after it.
  DWORD size = sizeof reply;
  EXPECT_EQ(legacy.BceSendBidi(0, kPrinter, 0, 64, reply, &size, nullptr, 0), legacy::BCE_OKAY);
  // The capture must still be releasable in the normal way although its window no longer exists.
  EXPECT_EQ(legacy.BceReleaseAlerts(0, kPrinter, 0), legacy::BCE_OKAY);
  legacy.BceUnregisterApp(1);
}

// The client library's callbacks go on in this process after the legacy
// client's last unregistration (the process uses the client library
// itself): alerts still arriving while the registration ends find the
// binding either whole or gone, never freed under them, and the library
// registers again afterwards.
TEST_F(LegacyLibraryTest, AlertsArrivingWhileTheLastRegistrationEndsNeverUseAFreedBinding) {
  startDevice();
  MessageWindow client;
  const DWORD mask = 0x400000;
  // Each round registers afresh, captures alerts, floods the printer with 100 of them and
  // unregisters without releasing the capture, so the unregistration has to end it while alerts
  // may still be on their way.
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(legacy.BceRegisterApp(0), 1);
    ASSERT_EQ(legacy.BceCaptureAlerts(0, kPrinter, &mask, client.window(), 0), legacy::BCE_OKAY);
    // One window serves all rounds and keeps its messages, so progress is measured against the
    // count at the start of the round, not against zero.
    const std::size_t before = client.received().size();
    for (int i = 0; i < 100; ++i) device->sendOnPrinterPipe(sim::npa::statusAlert(3, static_cast<std::uint16_t>(i)));
    // A single new message is enough. Waiting for all 100 would let the stream run dry and remove
    // the overlap with the unregistration that the test is after.
    ASSERT_TRUE(client.waitFor([&](const std::vector<PostedMessage>& all) { return all.size() > before; }));
    legacy.BceUnregisterApp(0);
  }
  ASSERT_EQ(legacy.BceRegisterApp(0), 1);
  unsigned char status[1032];
  DWORD needed = 0;
  // A full query shows that the binding made after the three rounds works, not merely that
  // registration reports success.
  EXPECT_EQ(legacy.BceQueryPrinterStatus(0, kPrinter, 0, status, sizeof status, &needed), legacy::BCE_OKAY);
  legacy.BceUnregisterApp(0);
}

// Covers two kinds of request through BceSendBidi: functions with a canned request, whose replies
// come back without their first five bytes, and the pass-through, which changes neither request
// nor reply.
TEST_F(LegacyLibraryTest, CannedRequestsReachThePrinterAndRepliesLoseTheirHeader) {
  startDevice();
  ASSERT_EQ(legacy.BceRegisterApp(0), 1);
  const unsigned char extra[] = {0xAA, 0xBB};
  unsigned char reply[256] = {};
  DWORD size = sizeof reply;
  ASSERT_EQ(legacy.BceSendBidi(0, kPrinter, 0, 1, reply, &size, extra, 2), legacy::BCE_OKAY);
  // The caller's two extra bytes, 0xAA and 0xBB, must appear at the end of the canned request as
  // the device received it.
  const Bytes sent = {0xA5, 0x00, 0x05, 0x50, 0x04, 0x00, 0xAA, 0xBB};
  const auto requests = device->npaRequests();
  // Searched for among all requests, since the device may have received others from the service as
  // well.
  EXPECT_NE(std::find(requests.begin(), requests.end(), sent), requests.end());
  const Bytes echo = sim::npa::echoReply(sent);
  // Guards the next line: begin() + 5 would run past the end of a shorter reply.
  ASSERT_GE(echo.size(), 5u);
  EXPECT_EQ(Bytes(reply, reply + size), Bytes(echo.begin() + 5, echo.end()));

  // The pass-through sends the caller's packet and returns the reply whole.
  const Bytes own = sim::npa::packet(0x10, 0x77, Bytes(20, 0x5A));
  // Must be set again, because the previous call left the length of its reply here.
  size = sizeof reply;
  ASSERT_EQ(legacy.BceSendBidi(0, kPrinter, 0, 0x100AA, reply, &size, own.data(), DWORD(own.size())),
            legacy::BCE_OKAY);
  EXPECT_EQ(Bytes(reply, reply + size), sim::npa::echoReply(own));

  // Without a reply buffer the exchange runs and reports its result.
  EXPECT_EQ(legacy.BceSendBidi(0, kPrinter, 0, 64, nullptr, nullptr, nullptr, 0), legacy::BCE_OKAY);
  struct Case {
    DWORD function;
    LONG result;
  };
  // These function numbers must be turned down with -15 and must not touch the size; 77 is an
  // arbitrary mark that would show a change.
  const Case refused[] = {{14, -15}, {98, -15}, {181, -15}, {182, -15}, {0xFFFF, -15}};
  for (const Case& c : refused) {
    size = 77;
    EXPECT_EQ(legacy.BceSendBidi(0, kPrinter, 0, c.function, reply, &size, nullptr, 0), c.result) << c.function;
    EXPECT_EQ(size, 77u);
  }
  // A printer that cannot be opened.
  size = sizeof reply;
  EXPECT_EQ(legacy.BceSendBidi(0, 0x2777, 0, 64, reply, &size, nullptr, 0), legacy::DEVERR_INVHANDLE);
  // Unlike a refused function number, a printer that cannot be opened sets the size to 0.
  EXPECT_EQ(size, 0u);
  legacy.BceUnregisterApp(1);
}

// The first part is a table of calls that must fail, run while no handle is open. The second part
// opens the printer and checks that opens are counted and that a failed write leaves the job
// cancellable.
TEST_F(LegacyLibraryTest, JobCallsMapTheirResultsAndCheckThePortType) {
  startDevice();
  ASSERT_EQ(legacy.BceRegisterApp(0), 1);
  struct Case {
    const char* what;
    std::function<LONG(const Legacy&)> call;
    LONG result;
  };
  // Shared with the write case through the lambda's reference capture; it starts at 10 so that the
  // check after the loop can see it set to 0.
  DWORD count = 10;
  const unsigned char data[10] = {};
  // The wrong-port cases use a handle that is not open either, yet expect DEVERR_PROTOCOL and not
  // BCE_FAIL: the port type is checked before the handle.
  const Case cases[] = {
      {"start on a handle never opened", [](const Legacy& l) { return l.BceStartDoc(kPrinter, 0x400, nullptr); },
       legacy::BCE_FAIL},
      {"end on a handle never opened", [](const Legacy& l) { return l.BceEndDoc(kPrinter, 0x400); },
       legacy::BCE_FAIL},
      {"close of a handle never opened", [](const Legacy& l) { return l.BceClose(0, kPrinter); },
       legacy::DEVERR_INVHANDLE},
      {"cancel on a handle never opened", [](const Legacy& l) { return l.BceCancelJob(0, kPrinter); },
       legacy::BCE_FAIL},
      {"open of an unknown device", [](const Legacy& l) { return l.BceOpen(0, 0x2777, 0); },
       legacy::DEVERR_INVHANDLE},
      {"start for bit 0x10", [](const Legacy& l) { return l.BceStartDoc(kPrinter, 0x10, "x"); },
       legacy::DEVERR_PROTOCOL},
      {"start for a network port", [](const Legacy& l) { return l.BceStartDoc(kPrinter, 0x200, "x"); },
       legacy::DEVERR_PROTOCOL},
      {"end for a parallel port", [](const Legacy& l) { return l.BceEndDoc(kPrinter, 0x800); },
       legacy::DEVERR_PROTOCOL},
      {"write for an IPv4 port",
       [&](const Legacy& l) { return l.BceWrite(0, kPrinter, 2, data, &count, 0); }, legacy::DEVERR_PROTOCOL},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(legacy), c.result) << c.what;
  // A write refused for its port type must report that nothing was written, not leave the 10 that
  // was asked for.
  EXPECT_EQ(count, 0u);
  // A write of nothing is refused by the client library.
  ASSERT_EQ(legacy.BceOpen(0, kPrinter, 0), legacy::BCE_OKAY);
  // BceOpen and BceOpenLM count on the same handle, so two closes succeed below and the third is
  // refused.
  EXPECT_EQ(legacy.BceOpenLM(0, kPrinter, 0), legacy::BCE_OKAY);
  ASSERT_EQ(legacy.BceStartDoc(kPrinter, legacy::PORT_ANY, nullptr), legacy::BCE_OKAY);
  count = 0;
  EXPECT_EQ(legacy.BceWrite(0, kPrinter, legacy::PORT_ANY, data, &count, 0), legacy::BCE_FAIL);
  // The failed write must not have ended the job: it can still be cancelled and the handle closed
  // as usual.
  EXPECT_EQ(legacy.BceCancelJob(0, kPrinter), legacy::BCE_OKAY);
  EXPECT_EQ(legacy.BceClose(0, kPrinter), legacy::BCE_OKAY);
  EXPECT_EQ(legacy.BceClose(0, kPrinter), legacy::BCE_OKAY);
  EXPECT_EQ(legacy.BceClose(0, kPrinter), legacy::DEVERR_INVHANDLE);
  legacy.BceUnregisterApp(1);
}

// Six threads run four rounds each, 24 registrations in all, beside one held by the main thread.
// Registrations are counted, so no thread's unregistration may take the binding from another.
TEST_F(LegacyLibraryTest, ManyThreadsRegisterQueryAndUnregisterAtOnce) {
  startDevice();
  // Failures in the threads are only counted, and the total is checked after all of them have been
  // joined.
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&] {
      for (int round = 0; round < 4; ++round) {
        // Every successful registration returns 1, however many are already in force; it is not a
        // running count.
        if (legacy.BceRegisterApp(0) != 1) ++failures;
        unsigned char status[1032];
        DWORD needed = 0;
        if (legacy.BceQueryPrinterStatus(0, kPrinter, 0, status, sizeof status, &needed) != legacy::BCE_OKAY)
          ++failures;
        legacy.BceUnregisterApp(0);
      }
    });
  // One registration holds the binding while the threads come and go.
  ASSERT_EQ(legacy.BceRegisterApp(0), 1);
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  // With the threads gone, the main thread's registration alone must still keep the library
  // usable; after it ends, the same call has to fail.
  EXPECT_EQ(legacy.BceEnumSpecificPort(0, legacy::PORT_USB, portName.c_str(), &onPort), LONG(legacy::PORT_USB));
  legacy.BceUnregisterApp(0);
  // BCE_FAIL for the missing registration differs from the 0 that a registered client gets when no
  // port matches.
  EXPECT_EQ(legacy.BceEnumSpecificPort(0, legacy::PORT_USB, portName.c_str(), &onPort), legacy::BCE_FAIL);
}

TEST_F(LegacyLibraryTest, TheLibraryExportsExactlyInitializeUninitializeAndTheBceFunctions) {
  // Any address inside the library leads dladdr to its file, so the symbol list is read from the
  // very module that was loaded. The nm tool has to be available to the shell.
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(legacy.BceOpen), &info), 0);
  const std::string command = std::string("nm -D --defined-only '") + info.dli_fname + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> exported;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    char address[64], kind[8], name[400];
    // The widths are one less than the arrays, leaving room for the terminating NUL. A line that
    // does not yield all three fields is skipped.
    if (std::sscanf(line, "%63s %7s %399s", address, kind, name) == 3) exported.insert(name);
  }
  EXPECT_EQ(pclose(pipe), 0);
  const std::set<std::string> wanted(std::begin(kExports), std::end(kExports));
  // A name entered twice in kExports would vanish in the set; the fixed count catches that, as
  // well as a name added or dropped by mistake.
  ASSERT_EQ(wanted.size(), 107u);
  // Set equality works both ways: it fails for a missing export and also for an extra symbol that
  // became visible by accident.
  EXPECT_EQ(exported, wanted);
  for (const char* name : kExports) EXPECT_NE(GetProcAddress(legacy.module, name), nullptr) << name;
}

// Runs without startDevice, so there is neither server nor printer: the answers must come from the
// legacy library alone. The end of the test registers for the first time and checks that the state
// before and after is the same.
TEST_F(LegacyLibraryTest, FixedAndUnsupportedExportsAnswerWithoutARegistration) {
  struct Case {
    const char* what;
    std::function<LONG(const Legacy&)> call;
    LONG result;
  };
  // The expected values are written as plain numbers because the same 1 stands both for
  // unsupported functions and for calls made without a registration.
  const Case cases[] = {
      {"unsupported", [](const Legacy& l) { return l.BceGetVersion(7); }, 1},
      {"unsupported without arguments", [](const Legacy& l) { return l.BceStopTrace(); }, 1},
      {"unsupported, three", [](const Legacy& l) { return l.BceWriteUNI(1, 2, 3); }, 1},
      {"forwarder of an unsupported", [](const Legacy& l) { return l.BceGetNetsLM(0); }, 1},
      {"uninstall succeeds", [](const Legacy& l) { return l.BceUninstallQMX(1, 0, 0); }, 0},
      {"rpc server", [](const Legacy& l) { return l.BceStartRpcServer(0); }, 1},
      {"end-of-job mode", [](const Legacy& l) { return l.BceSetEndOfJobMode(0, 3, 0, 0, 0); }, 0},
      {"printers", [](const Legacy& l) { return l.BceEnumPrinters(0, 0, 0); }, 0},
      {"open unregistered", [](const Legacy& l) { return l.BceOpen(0, kPrinter, 0); }, 1},
      {"status unregistered",
       [](const Legacy& l) {
         DWORD needed = 0;
         return l.BceQueryPrinterStatus(0, kPrinter, 0, nullptr, 0, &needed);
       },
       1},
      {"bidi unregistered", [](const Legacy& l) { return l.BceSendBidi(0, kPrinter, 0, 0, nullptr, nullptr, nullptr, 0); },
       1},
      {"release unregistered", [](const Legacy& l) { return l.BceReleaseAlerts(0, kPrinter, 0); }, 1},
      {"cache unregistered", [](const Legacy& l) { return l.BceGetCache(0, kPrinter, nullptr, 0, nullptr); }, 1},
      {"query of an alert never stored", [](const Legacy& l) {
         // Room for ten bytes is offered, so the failure comes from the unknown id and not from a
         // buffer that is too small.
         WORD size = 10;
         unsigned char body[10];
         return l.BceQueryAlerts(0, 0xFFFF, 0, 0, body, &size);
       }, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(legacy), c.result) << c.what;
  // An unregistration without a registration changes nothing.
  legacy.BceUnregisterApp(0);
  // Registration must succeed after the surplus unregistration above: that call may not drive a
  // count below zero.
  ASSERT_EQ(legacy.BceRegisterApp(0), 1);
  legacy.BceUnregisterApp(0);
  EXPECT_EQ(legacy.BceOpen(0, kPrinter, 0), legacy::BCE_FAIL);
  // This computer's own name needs no network; an unknown one is refused.
  char computer[32] = {};
  DWORD length = sizeof computer;
  ASSERT_TRUE(GetComputerNameA(computer, &length));
  // The literal is two backslashes, so a computer called PC is passed as "\\PC"; the name check
  // strips them before it compares.
  EXPECT_EQ(legacy.BceRegisterWithRpcServer(("\\\\" + std::string(computer)).c_str(), 0), 1);
  legacy.BceUnregisterApp(0);
  // The refused name must leave no registration behind, which the open on the next line confirms
  // by failing.
  EXPECT_EQ(legacy.BceRegisterWithRpcServer("NOSUCHSERVER", 0), 0xFFF4);
  EXPECT_EQ(legacy.BceOpen(0, kPrinter, 0), legacy::BCE_FAIL);
}

}  // namespace
