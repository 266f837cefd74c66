// The client library end to end: PNQTcomc loaded by name, the server
// program PNQTcoms that it activates, the service library PNQTserv in that
// server driving a simulated USB all-in-one.
#include "client/connection/testing/PeerToPeerLoaderDouble.h"
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "server/testing/ComTestSetup.h"
#include "service/api/QmxApi.h"
#include "sim/Packets.h"
#include "sim/SimDevice.h"

#include <dlfcn.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace com_testing;
using Bytes = std::vector<unsigned char>;

constexpr std::uint32_t kPort = 3;
constexpr DWORD kPrinter = 0x2000 | kPort;
constexpr DWORD kScanner = 0x2000 | (kPort + 400);
constexpr DWORD kPanel = 0x2000 | (kPort + 200);
// The types of a Bpd scanner's data: image bytes, job and page markers,
// state texts.
constexpr DWORD kBpdImage = 0x1000;
constexpr DWORD kBpdMarker = 0x2000;
constexpr DWORD kUnknown = 0x2777;
constexpr auto kBound = 30s;
const char* const kTransportKey = "<Name>Transport</Name><Type>String</Type><Access>ReadOnly</Access>";

// The Qmx functions of one library, found by name.
// clang-format off: one function a line, which the formatter would reflow.
#define PNQT_CLIENT_TEST_FUNCTIONS(F) \
  F(QmxInitialize)                    \
  F(QmxUninitialize)                  \
  F(QmxGetClientId)                   \
  F(QmxDiscovery)                     \
  F(QmxEnumPrinters)                  \
  F(QmxOpenPrinter)                   \
  F(QmxClosePrinter)                  \
  F(QmxStartJobPrinter)               \
  F(QmxWritePrinter)                  \
  F(QmxEndJobPrinter)                 \
  F(QmxCancelJobPrinter)              \
  F(QmxExchangeNpaPrinter)            \
  F(QmxGetLongPrinter)                \
  F(QmxGetStringPrinter)              \
  F(QmxGetWideStringPrinter)          \
  F(QmxSetStringPrinter)              \
  F(QmxSetLongPrinter)                \
  F(QmxGetCurrentStatePrinter)        \
  F(QmxRegisterForAlertsPrinter)      \
  F(QmxUnregisterForAlertsPrinter)    \
  F(QmxGetCachePrinter)               \
  F(QmxGetHostInfo)                   \
  F(QmxSetClientInfo)                 \
  F(QmxEnumSpecificPrinter)           \
  F(QmxOpenScanner)                   \
  F(QmxCloseScanner)                  \
  F(QmxStartJobScanner)               \
  F(QmxEndJobScanner)                 \
  F(QmxRegisterForAsyncDataScanner)   \
  F(QmxUnregisterForAsyncDataScanner) \
  F(QmxGetCurrentStateScanner)        \
  F(QmxExchangeDataScanner)           \
  F(QmxOpenHid)                       \
  F(QmxCloseHid)                      \
  F(QmxGetLongHid)                    \
  F(QmxRegisterForReportsHid)         \
  F(QmxEnumScanners)                  \
  F(QmxSetJobStringScanner)           \
  F(QmxGetByteArrayPrinter)           \
  F(QmxGetDiscoveryDefaults)          \
  F(QmxSetHostInfo)                   \
  F(QmxUnregisterForReportsHid)
// clang-format on

struct Api {
#define PNQT_FIELD(name) decltype(&::name) name = nullptr;
  PNQT_CLIENT_TEST_FUNCTIONS(PNQT_FIELD)
#undef PNQT_FIELD
  HMODULE module = nullptr;

  bool load(const char* file) {
    module = LoadLibraryA(file);
    if (!module) return false;
    bool all = true;
#define PNQT_RESOLVE(name)                                                                            \
  name = reinterpret_cast<decltype(&::name)>(reinterpret_cast<void*>(GetProcAddress(module, #name))); \
  all = all && name != nullptr;
    PNQT_CLIENT_TEST_FUNCTIONS(PNQT_RESOLVE)
#undef PNQT_RESOLVE
    return all;
  }
};

// What the client's callbacks received: plain C callbacks write here.
struct Recorder {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::pair<DWORD, Bytes>> alerts;  // client id, bytes
  std::vector<Bytes> scanPackets;
  std::vector<std::pair<DWORD, Bytes>> typedData;  // type, bytes
  std::vector<std::pair<DWORD, Bytes>> reports;    // client id, bytes
  std::vector<DWORD> handles;
  int nestedResults = 0;
  std::vector<DWORD> nested;

  template <class Condition>
  bool waitFor(Condition condition, std::chrono::milliseconds bound = kBound) {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, bound, [&] { return condition(); });
  }
  void add(const std::function<void()>& change) {
    {
      std::lock_guard guard(lock);
      change();
    }
    changed.notify_all();
  }
};
Recorder* recorder = nullptr;
Api* client = nullptr;

void onAlert(DWORD, const unsigned char* bytes, DWORD length, DWORD clientId) {
  recorder->add([&] { recorder->alerts.emplace_back(clientId, Bytes(bytes, bytes + length)); });
}

// Calls back into the library from the delivery thread: a state query and
// a registration with the very handler that delivers.
void onAlertCallingBack(DWORD handle, const unsigned char* bytes, DWORD length, DWORD clientId) {
  LONG state = 0;
  const DWORD stateResult = client->QmxGetCurrentStatePrinter(clientId, handle, &state);
  const DWORD registerResult = client->QmxRegisterForAlertsPrinter(clientId, handle, 0xFFFFFFFF, &onAlert);
  recorder->add([&] {
    recorder->nested.push_back(stateResult);
    recorder->nested.push_back(registerResult);
    recorder->alerts.emplace_back(clientId, Bytes(bytes, bytes + length));
  });
}

LONG onScanData(DWORD, DWORD, DWORD, DWORD, const unsigned char* data, DWORD length) {
  recorder->add([&] { recorder->scanPackets.emplace_back(data, data + length); });
  return 0;
}

LONG onTypedData(DWORD, DWORD, DWORD, DWORD type, const unsigned char* data, DWORD length) {
  recorder->add([&] { recorder->typedData.emplace_back(type, Bytes(data, data + length)); });
  return 0;
}

void onReport(DWORD clientId, DWORD, const unsigned char* report, DWORD length) {
  recorder->add([&] { recorder->reports.emplace_back(clientId, Bytes(report, report + length)); });
}

// A scan callback that holds its first packet until the test lets it go,
// and keeps the image bytes and the status packets it is given.
struct HeldScan {
  std::mutex lock;
  std::condition_variable changed;
  bool released = false;
  bool holding = false;
  Bytes image;
  std::vector<Bytes> statuses;
};
HeldScan* heldScan = nullptr;

LONG onScanDataHeld(DWORD, DWORD, DWORD, DWORD, const unsigned char* data, DWORD length) {
  if (!heldScan) return 0;
  std::unique_lock guard(heldScan->lock);
  heldScan->holding = true;
  heldScan->changed.notify_all();
  heldScan->changed.wait(guard, [] { return heldScan->released; });
  if (length >= 8 && data[0] == 0x1B && data[1] == 0x73 && data[2] == 0x64) {
    heldScan->image.insert(heldScan->image.end(), data + 8, data + length);
  } else if (length >= 8 && data[0] == 0x1B && data[1] == 0x53 && data[2] == 0x53) {
    heldScan->statuses.emplace_back(data, data + length);
  }
  heldScan->changed.notify_all();
  return 0;
}

// A typed scan callback that holds at the first image bytes until the test
// lets them go, and keeps nothing: what a scan cut short still delivers is
// not looked at.
LONG onTypedDataHeld(DWORD, DWORD, DWORD, DWORD type, const unsigned char*, DWORD) {
  if (!heldScan || type != kBpdImage) return 0;
  std::unique_lock guard(heldScan->lock);
  heldScan->holding = true;
  heldScan->changed.notify_all();
  heldScan->changed.wait(guard, [] { return heldScan->released; });
  return 0;
}

// What the ESC packets of a Cpd scan carry: the image of the scan data
// packets (1B 73 64, 16-bit little-endian payload length) and the status
// packets (1B 53 53); false when a packet is neither or cut.
struct CpdScanResult {
  bool wellFormed = true;
  Bytes image;
  std::vector<Bytes> statuses;
};

CpdScanResult cpdScanResult(const std::vector<Bytes>& packets) {
  CpdScanResult result;
  for (const Bytes& packet : packets) {
    if (packet.size() < 8 || packet[0] != 0x1B) {
      result.wellFormed = false;
    } else if (packet[1] == 0x73 && packet[2] == 0x64) {
      const std::size_t length = packet[3] | (packet[4] << 8);
      if (packet.size() != 8 + length) result.wellFormed = false;
      result.image.insert(result.image.end(), packet.begin() + 8, packet.end());
    } else if (packet[1] == 0x53 && packet[2] == 0x53) {
      result.statuses.push_back(packet);
    } else {
      result.wellFormed = false;
    }
  }
  return result;
}

// An image whose bytes differ from their neighbours, so that a lost,
// doubled or moved piece shows.
Bytes numberedImage(std::size_t size) {
  Bytes image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<unsigned char>(i * 11 + 5);
  return image;
}

void onHandle(DWORD, DWORD handle) {
  recorder->add([&] { recorder->handles.push_back(handle); });
}

// The id of the server that the library's connection reaches: activation
// hands out the one running server.
DWORD runningServer() {
  IQmx* probe = nullptr;
  if (FAILED(
          CoCreateInstance(kServerClsid, nullptr, CLSCTX_LOCAL_SERVER, kServerIid, reinterpret_cast<void**>(&probe))))
    return 0;
  const DWORD pid = platform::com::serverProcessId(probe);
  probe->Release();
  return pid;
}

// The peer-to-peer loader double's registry key (its script and its calls).
void scriptLoader(const char* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, pplc_double::kDoubleKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

void scriptLoader(const char* name, const std::string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, pplc_double::kDoubleKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

std::string loaderCalls() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, pplc_double::kDoubleKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  char value[1024] = {};
  DWORD size = sizeof value - 1;
  RegQueryValueExA(key, "Calls", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return value;
}

const std::string kServerProgramKey = "CLSID\\" + platform::com::textFromGuid(kServerClsid) + "\\LocalServer32";

void setServerProgram(const std::string& program) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, kServerProgramKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(program.c_str()),
                           static_cast<DWORD>(program.size() + 1)),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// The system's log, in the root of the system's drive.
std::string logFile() {
  char folder[MAX_PATH] = {};
  GetWindowsDirectoryA(folder, sizeof folder);
  return std::string(folder, 3) + Localize::getInstance()->getLocalId() + ".log";
}

// Switches the client's channels on (read when the library starts) and
// makes the log file, which is written only while it exists.
void enableClientLog() {
  QmxSettings settings;
  settings.install();
  settings.setLong("Logger", "startLog", 1, 0);
  settings.setLong("Logger", "All", 0, 0);
  settings.setLong("Logger", "ComClient", 0xFF, 0);
  settings.setLong("Logger", "ComClientBidi", 0xFF, 0);
  HANDLE file = CreateFileA(logFile().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
}

std::string logText() {
  std::string hostPath;
  platform::toHostPath(logFile(), hostPath);
  std::ifstream in(hostPath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ClientLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registerServer());
    ASSERT_TRUE(useUsbTransport());
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    recorder = &events;
    client = &api;
    ASSERT_TRUE(api.load("PNQTcomc.dll"));
    ASSERT_EQ(api.QmxInitialize(), 0u);
  }

  void TearDown() override {
    {
      std::lock_guard guard(held.lock);
      held.released = true;
    }
    held.changed.notify_all();
    // The delivery threads end here, before `held` goes.
    EXPECT_EQ(api.QmxUninitialize(), 0u);
    heldScan = nullptr;
    device.reset();
    CoUninitialize();
  }

  DWORD startDevice(sim::Generation generation = sim::Generation::Cpd) {
    sim::Config config;
    config.printer = generation;
    config.scanner = generation;
    config.hid = generation == sim::Generation::Cpd;
    config.identity.portNumber = kPort;
    config.identity.serialNumber = "AIO0003";
    device = std::make_unique<sim::SimDevice>(config);
    // These tests print bare data, without a driver's end of job: the
    // service then flushes the device with NUL blocks until it acknowledges
    // the cancel, as a device does after a few (unacknowledged, the flush
    // runs its whole course, some ten seconds).
    device->setCancelAcknowledgeAfter(2);
    EXPECT_EQ(device->plugIn(), 0u);
    DWORD clientId = 0;
    EXPECT_EQ(api.QmxGetClientId(&clientId, nullptr), 0u);
    EXPECT_EQ(api.QmxDiscovery(clientId, "USB1", ""), 0u);
    return clientId;
  }

  // Kills the server that the library's connection reaches and waits for
  // its end; `server` is its process id.
  static void killServer(DWORD& server) {
    server = runningServer();
    ASSERT_NE(server, 0u);
    ::kill(static_cast<pid_t>(server), SIGKILL);
    ASSERT_TRUE(waitProcessEnd(server, kBound));
  }

  // Once the held scan callback holds, kills the server mid-scan and lets
  // the callback go.
  void killServerWhileTheScanIsHeld() {
    {
      std::unique_lock guard(held.lock);
      ASSERT_TRUE(held.changed.wait_for(guard, kBound, [&] { return held.holding; }));
    }
    DWORD server = 0;
    ASSERT_NO_FATAL_FAILURE(killServer(server));
    {
      std::lock_guard guard(held.lock);
      held.released = true;
    }
    held.changed.notify_all();
  }

  // After the server's death: `next` is a client id of the next server,
  // which has found the device. The held sink of `lost` went over to that
  // server: the id it was registered under still unregisters it.
  void takeUpWithTheNextServer(DWORD lost, DWORD& next) {
    ASSERT_EQ(api.QmxGetClientId(&next, nullptr), 0u);
    ASSERT_EQ(api.QmxDiscovery(next, "USB1", ""), 0u);
    EXPECT_EQ(api.QmxUnregisterForAsyncDataScanner(lost, kScanner), 0u);
  }

  // Lets the service drive the Bpd generation's printer and scanner only.
  static void useBpdDevices() {
    QmxSettings settings;
    for (const char* kind : {"CpdPrinter", "CpdScanner", "CpdHid"})
      ASSERT_TRUE(settings.setLong("Runtime\\SupportedDevices\\", std::string("USB1") + kind, 0, 0));
    for (const char* kind : {"BpdPrinter", "BpdScanner"})
      ASSERT_TRUE(settings.setLong("Runtime\\SupportedDevices\\", std::string("USB1") + kind, 1, 0));
  }

  static bool isBpdMarker(const std::pair<DWORD, Bytes>& event, const std::string& name) {
    return event.first == kBpdMarker && std::string(event.second.begin(), event.second.end()) == name;
  }

  // Ends the scan job of `clientId`, unregisters its sink and closes the
  // scanner, each answering success.
  void endScan(DWORD clientId) {
    EXPECT_EQ(api.QmxEndJobScanner(clientId, kScanner), 0u);
    EXPECT_EQ(api.QmxUnregisterForAsyncDataScanner(clientId, kScanner), 0u);
    EXPECT_EQ(api.QmxCloseScanner(clientId, kScanner), 0u);
  }

  bool alertArrived(const Bytes& alert, DWORD clientId) {
    return events.waitFor([&] {
      return std::any_of(events.alerts.begin(), events.alerts.end(), [&](const auto& received) {
        return received.first == clientId && received.second.size() >= 8 &&
               std::equal(alert.begin(), alert.begin() + 8, received.second.begin());
      });
    });
  }

  Recorder events;
  HeldScan held;
  Api api;
  std::unique_ptr<sim::SimDevice> device;
};

TEST_F(ClientLibraryTest, APrintJobWithAlertsRunsThroughClientServerAndServiceLibrary) {
  const DWORD clientId = startDevice();
  ASSERT_EQ(api.QmxEnumPrinters(clientId, "USB1", nullptr, &onHandle), 0u);
  EXPECT_EQ(events.handles, std::vector<DWORD>{kPrinter});
  ASSERT_EQ(api.QmxOpenPrinter(clientId, kPrinter), 0u);
  ASSERT_EQ(api.QmxRegisterForAlertsPrinter(clientId, kPrinter, 0xFFFFFFFF, &onAlert), 0u);

  // The wide value is the narrow one in wide characters, sized in bytes.
  WCHAR wide[16];
  DWORD needed = 0;
  ASSERT_EQ(api.QmxGetWideStringPrinter(clientId, kPrinter, kTransportKey, wide, sizeof wide, &needed), 0u);
  EXPECT_EQ(needed, 5 * sizeof(WCHAR));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(wide)), u"USB1");
  EXPECT_EQ(api.QmxGetWideStringPrinter(clientId, kPrinter, kTransportKey, wide, 4, &needed),
            ERROR_INSUFFICIENT_BUFFER);
  // A request longer than 255 bytes travels whole.
  const Bytes request = sim::npa::packet(0x10, 0x77, Bytes(292, 0x5A));
  ASSERT_GT(request.size(), 255u);
  Bytes reply(1024);
  DWORD replyLength = static_cast<DWORD>(reply.size());
  ASSERT_EQ(api.QmxExchangeNpaPrinter(clientId, kPrinter, request.data(), static_cast<DWORD>(request.size()),
                                      reply.data(), static_cast<DWORD>(reply.size()), &replyLength),
            0u);
  reply.resize(replyLength);
  EXPECT_EQ(reply, sim::npa::echoReply(request));

  ASSERT_EQ(api.QmxStartJobPrinter(clientId, kPrinter, 7, "queue", "host", "job", nullptr), 0u);
  // More than two buffers' worth, in spooler-sized pieces.
  Bytes data(300000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 13 + 1);
  for (std::size_t at = 0; at < data.size(); at += 4096) {
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(4096, data.size() - at));
    DWORD written = 0;
    ASSERT_EQ(api.QmxWritePrinter(clientId, kPrinter, data.data() + at, size, &written), 0u);
    ASSERT_EQ(written, size);
  }
  ASSERT_EQ(api.QmxEndJobPrinter(clientId, kPrinter), 0u);
  const Bytes printed = device->printData();
  EXPECT_NE(std::search(printed.begin(), printed.end(), data.begin(), data.end()), printed.end());

  const Bytes alert = sim::npa::statusAlert(3, 0x0102);
  device->sendOnPrinterPipe(alert);
  EXPECT_TRUE(alertArrived(alert, clientId));
  EXPECT_EQ(api.QmxUnregisterForAlertsPrinter(clientId, kPrinter), 0u);
  EXPECT_EQ(api.QmxClosePrinter(clientId, kPrinter), 0u);
}

// A Cpd scan's data arrive one ESC packet per call: scan data packets
// (1B 73 64, 16-bit little-endian payload length) and a final status packet.
TEST_F(ClientLibraryTest, ACpdScanDeliversItsDataPacketByPacketToTheCallback) {
  const DWORD clientId = startDevice();
  Bytes image(100000);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i * 7 + 3);
  device->setCpdScan(image, 16384);
  ASSERT_EQ(api.QmxOpenScanner(clientId, kScanner), 0u);
  ASSERT_EQ(api.QmxRegisterForAsyncDataScanner(clientId, kScanner, 1, &onScanData), 0u);
  ASSERT_EQ(api.QmxStartJobScanner(clientId, kScanner, ""), 0u);
  CpdScanResult received;
  ASSERT_TRUE(events.waitFor([&] {
    received = cpdScanResult(events.scanPackets);
    return received.wellFormed && received.image.size() >= image.size();
  }));
  EXPECT_EQ(received.image, image);
  endScan(clientId);
}

TEST_F(ClientLibraryTest, ACallbackThatCallsBackIntoTheLibraryIsServed) {
  const DWORD clientId = startDevice();
  ASSERT_EQ(api.QmxOpenPrinter(clientId, kPrinter), 0u);
  ASSERT_EQ(api.QmxRegisterForAlertsPrinter(clientId, kPrinter, 0xFFFFFFFF, &onAlertCallingBack), 0u);
  const Bytes alert = sim::npa::statusAlert(3, 0x0102);
  device->sendOnPrinterPipe(alert);
  ASSERT_TRUE(alertArrived(alert, clientId));
  std::lock_guard guard(events.lock);
  EXPECT_EQ(events.nested, (std::vector<DWORD>{0, 0}));
}

TEST_F(ClientLibraryTest, TwoClientsOnOnePrinterBothPrintInTurnAndBothHearItsAlerts) {
  const DWORD first = startDevice();
  DWORD second = 0;
  ASSERT_EQ(api.QmxGetClientId(&second, ""), 0u);
  ASSERT_NE(first, second);
  for (DWORD clientId : {first, second}) {
    ASSERT_EQ(api.QmxOpenPrinter(clientId, kPrinter), 0u);
    ASSERT_EQ(api.QmxRegisterForAlertsPrinter(clientId, kPrinter, 0xFFFFFFFF, &onAlert), 0u);
  }
  for (DWORD clientId : {first, second}) {
    const Bytes data(5000, static_cast<unsigned char>(0x40 + clientId));
    DWORD written = 0;
    ASSERT_EQ(api.QmxStartJobPrinter(clientId, kPrinter, clientId, "queue", nullptr, nullptr, nullptr), 0u);
    ASSERT_EQ(api.QmxWritePrinter(clientId, kPrinter, data.data(), 5000, &written), 0u);
    ASSERT_EQ(api.QmxEndJobPrinter(clientId, kPrinter), 0u);
    const Bytes printed = device->printData();
    EXPECT_NE(std::search(printed.begin(), printed.end(), data.begin(), data.end()), printed.end());
  }
  const Bytes alert = sim::npa::statusAlert(4, 0x0203);
  device->sendOnPrinterPipe(alert);
  EXPECT_TRUE(alertArrived(alert, first));
  EXPECT_TRUE(alertArrived(alert, second));
}

TEST_F(ClientLibraryTest, AServerKilledMidJobFailsTheJobAndALaterCallConnectsAgain) {
  const DWORD clientId = startDevice();
  ASSERT_EQ(api.QmxOpenPrinter(clientId, kPrinter), 0u);
  ASSERT_EQ(api.QmxStartJobPrinter(clientId, kPrinter, 7, "queue", nullptr, nullptr, nullptr), 0u);
  const Bytes data(20000, 0x55);
  DWORD written = 0;
  ASSERT_EQ(api.QmxWritePrinter(clientId, kPrinter, data.data(), static_cast<DWORD>(data.size()), &written), 0u);
  DWORD server = 0;
  ASSERT_NO_FATAL_FAILURE(killServer(server));

  // A write that the buffer cannot take without a send fails, and so does
  // every later one and the job's end: the job lost data.
  const Bytes more(150000, 0x66);
  EXPECT_EQ(api.QmxWritePrinter(clientId, kPrinter, more.data(), static_cast<DWORD>(more.size()), &written),
            static_cast<DWORD>(RPC_S_SERVER_UNAVAILABLE));
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(api.QmxWritePrinter(clientId, kPrinter, data.data(), 10, &written),
            static_cast<DWORD>(RPC_S_SERVER_UNAVAILABLE));
  EXPECT_EQ(api.QmxEndJobPrinter(clientId, kPrinter), static_cast<DWORD>(RPC_S_SERVER_UNAVAILABLE));
  // The dead server's client id means nothing to any later server.
  LONG state = 0;
  EXPECT_EQ(api.QmxGetCurrentStatePrinter(clientId, kPrinter, &state), static_cast<DWORD>(RPC_S_SERVER_UNAVAILABLE));

  DWORD again = 0;
  EXPECT_EQ(api.QmxGetClientId(&again, nullptr), 0u);
  const DWORD newServer = runningServer();
  EXPECT_NE(newServer, 0u);
  EXPECT_NE(newServer, server);
}

TEST_F(ClientLibraryTest, AServerThatCannotBeStartedIsAFailureAndTheNextCallTriesAgain) {
  setServerProgram("C:\\Program Files\\PNQT\\NoSuchServer.exe");
  DWORD clientId = 0;
  const DWORD failed = api.QmxGetClientId(&clientId, nullptr);
  EXPECT_NE(failed, 0u);
  EXPECT_EQ(clientId, 0u);
  // The loader was asked and could not start anything: no second try.
  EXPECT_EQ(loaderCalls(), "Initialize;StartRemoteQmx();");
  setServerProgram("C:\\Program Files\\PNQT\\PNQTcoms.exe");
  EXPECT_EQ(api.QmxGetClientId(&clientId, nullptr), 0u);
  EXPECT_EQ(api.QmxUninitialize(), 0u);
  EXPECT_EQ(loaderCalls(), "Initialize;StartRemoteQmx();Uninitialize;");
  EXPECT_EQ(api.QmxInitialize(), 0u);
}

// The loader starts the communication system (here: it registers the
// server program) and the activation is tried once more; at the end the
// library asks the loader to stop what it started.
TEST_F(ClientLibraryTest, AServerThatCannotBeActivatedIsStartedThroughThePeerToPeerLoader) {
  setServerProgram("C:\\Program Files\\PNQT\\NoSuchServer.exe");
  scriptLoader("StartResult", 0);
  scriptLoader("ServerKey", kServerProgramKey);
  scriptLoader("ServerProgram", "C:\\Program Files\\PNQT\\PNQTcoms.exe");
  DWORD clientId = 0;
  ASSERT_EQ(api.QmxGetClientId(&clientId, nullptr), 0u);
  LONG state = 0;
  EXPECT_EQ(api.QmxGetCurrentStatePrinter(clientId, kUnknown, &state), ERROR_INVALID_HANDLE);
  EXPECT_EQ(loaderCalls(), "Initialize;StartRemoteQmx();");
  EXPECT_EQ(api.QmxUninitialize(), 0u);
  EXPECT_EQ(loaderCalls(), "Initialize;StartRemoteQmx();StopRemoteQmx();Uninitialize;");
  EXPECT_EQ(api.QmxInitialize(), 0u);
}

// Another machine: COM refuses it here, the loader gets the name without
// its leading backslashes, and a second refusal is the call's failure.
TEST_F(ClientLibraryTest, AnotherMachineIsAskedForThroughTheLoaderWithoutItsBackslashes) {
  scriptLoader("StartResult", 0);
  DWORD clientId = 77;
  EXPECT_NE(api.QmxGetClientId(&clientId, "\\\\peer"), 0u);
  EXPECT_EQ(clientId, 0u);
  EXPECT_EQ(loaderCalls(), "Initialize;StartRemoteQmx(peer);");
}

TEST_F(ClientLibraryTest, ALoaderWhoseInitializeRefusesIsNeverAsked) {
  EXPECT_EQ(api.QmxUninitialize(), 0u);
  scriptLoader("InitializeResult", 5);
  scriptLoader("StartResult", 0);
  ASSERT_EQ(api.QmxInitialize(), 0u);
  setServerProgram("C:\\Program Files\\PNQT\\NoSuchServer.exe");
  DWORD clientId = 0;
  EXPECT_NE(api.QmxGetClientId(&clientId, nullptr), 0u);
  EXPECT_EQ(api.QmxUninitialize(), 0u);
  EXPECT_EQ(loaderCalls(), "Initialize;Uninitialize;Initialize;");
  EXPECT_EQ(api.QmxInitialize(), 0u);
}

// The trace of each call, its failure lines and the command dumps, as the
// system's log shows them; a panel PIN never appears.
TEST_F(ClientLibraryTest, TheLogShowsEachCallsTraceItsFailuresAndTheCommandDumps) {
  EXPECT_EQ(api.QmxUninitialize(), 0u);
  enableClientLog();
  // The true end of the job is asked for every 100 ms.
  QmxSettings().setLong("Settings\\", "TeojInterval", 100, 0);
  ASSERT_EQ(api.QmxInitialize(), 0u);
  const DWORD clientId = startDevice();
  LONG value = 0;
  EXPECT_EQ(api.QmxOpenPrinter(clientId, kUnknown), ERROR_INVALID_HANDLE);
  EXPECT_EQ(api.QmxGetLongPrinter(clientId, kPrinter, nullptr, &value), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(api.QmxOpenPrinter(clientId + 1000, kPrinter), ERROR_INVALID_FUNCTION);
  char defaults[256];
  DWORD needed = 0;
  api.QmxGetDiscoveryDefaults(clientId, "USB1", defaults, sizeof defaults, &needed);
  EXPECT_EQ(
      api.QmxSetHostInfo(clientId, "<Name>PinNumber</Name><Type>String</Type><Access>Writeable</Access>", "4321", 5),
      api.QmxSetHostInfo(clientId, "<Name>PinNumber</Name><Type>String</Type><Access>Writeable</Access>", "4321", 5));
  ASSERT_EQ(api.QmxOpenPrinter(clientId, kPrinter), 0u);
  const Bytes request = sim::npa::packet(0x10, 0x77, Bytes(4, 0xA5));
  Bytes reply(256);
  DWORD replyLength = static_cast<DWORD>(reply.size());
  ASSERT_EQ(api.QmxExchangeNpaPrinter(clientId, kPrinter, request.data(), static_cast<DWORD>(request.size()),
                                      reply.data(), static_cast<DWORD>(reply.size()), &replyLength),
            0u);
  ASSERT_EQ(api.QmxStartJobPrinter(clientId, kPrinter, 7, "queue", nullptr, nullptr, nullptr), 0u);
  const Bytes data(1000, 0x41);
  DWORD written = 0;
  ASSERT_EQ(api.QmxWritePrinter(clientId, kPrinter, data.data(), 1000, &written), 0u);
  ASSERT_EQ(api.QmxEndJobPrinter(clientId, kPrinter), 0u);
  EXPECT_EQ(api.QmxClosePrinter(clientId, kPrinter), 0u);

  const std::string log = logText();
  auto hex = [](const Bytes& bytes) {
    std::string text;
    char digits[3];
    for (unsigned char b : bytes) {
      std::snprintf(digits, sizeof digits, "%02x", b);
      text += digits;
    }
    return text;
  };
  const std::string id = std::to_string(clientId);
  const std::string printer = std::to_string(kPrinter);
  for (const std::string& line : std::vector<std::string>{
           "ComClient loaded by ",
           "+QmxOpenPrinter(" + std::to_string(kUnknown) + ") clientId=" + id,
           "-QmxOpenPrinter(" + std::to_string(kUnknown) + ") clientId=" + id + " rc=6",
           "QmxOpenPrinterRunnable() exception=1",
           "-QmxGetLongPrinter(" + printer + ") clientId=" + id + "\r\n",
           "+QmxGetDiscoveryDefaults(clientId=" + id + "\r\n",
           "-QmxDiscovery() clientId=" + id + " rc=0 transport=USB1",
           "-QmxSetHostInfo() clientId=" + id + " rc=",
           "QmxExchangeNpaPrinter(" + printer + ") sent=" + hex(request),
           "QmxExchangeNpaPrinter(" + printer + ") resp=" + hex(Bytes(reply.begin(), reply.begin() + replyLength)),
           "+PrintBuffers::writePrinter() handle=" + printer,
           "+PrintBuffer::append() handle=" + printer + ", bufferSize=1000)",
           "-PrintBuffer::write() handle=" + printer + " rc=0  written=1000",
           "-QmxEndJobPrinter(" + printer + ") clientId=" + id + " rc=0",
       })
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  EXPECT_EQ(log.find("4321"), std::string::npos) << log;
  EXPECT_EQ(api.QmxUninitialize(), 0u);
  EXPECT_NE(logText().find("ComClient is unloaded by "), std::string::npos);
  EXPECT_EQ(api.QmxInitialize(), 0u);
}

TEST_F(ClientLibraryTest, AMachineNameLongerThanAPathIsRefused) {
  DWORD clientId = 12345;
  EXPECT_EQ(api.QmxGetClientId(&clientId, std::string(261, 'm').c_str()), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(api.QmxGetClientId(nullptr, nullptr), ERROR_INVALID_PARAMETER);
}

// The client library and the service library answer bad handles and bad
// arguments alike.
struct BadCall {
  const char* name;
  std::function<DWORD(const Api&, DWORD clientId)> call;
};

TEST_F(ClientLibraryTest, BadHandlesAndArgumentsAreAnsweredAsTheServiceLibraryAnswersThem) {
  static char text[64];
  static unsigned char bytes[64];
  static WCHAR wide[64];
  static DWORD number;
  static LONG value;
  const char* key = "<Name>Transport</Name><Type>String</Type><Access>ReadOnly</Access>";
  const std::vector<BadCall> calls = {
      {"open handle 0", [](const Api& a, DWORD c) { return a.QmxOpenPrinter(c, 0); }},
      {"open unknown", [](const Api& a, DWORD c) { return a.QmxOpenPrinter(c, kUnknown); }},
      {"close unknown", [](const Api& a, DWORD c) { return a.QmxClosePrinter(c, kUnknown); }},
      {"start job null object",
       [](const Api& a, DWORD c) { return a.QmxStartJobPrinter(c, kUnknown, 1, nullptr, nullptr, nullptr, nullptr); }},
      {"start job unknown",
       [](const Api& a, DWORD c) { return a.QmxStartJobPrinter(c, kUnknown, 1, "q", nullptr, nullptr, nullptr); }},
      {"write unknown", [](const Api& a, DWORD c) { return a.QmxWritePrinter(c, kUnknown, bytes, 10, &number); }},
      {"write size 0", [](const Api& a, DWORD c) { return a.QmxWritePrinter(c, kUnknown, bytes, 0, &number); }},
      {"write null data", [](const Api& a, DWORD c) { return a.QmxWritePrinter(c, kUnknown, nullptr, 10, &number); }},
      {"end job unknown", [](const Api& a, DWORD c) { return a.QmxEndJobPrinter(c, kUnknown); }},
      {"cancel unknown", [](const Api& a, DWORD c) { return a.QmxCancelJobPrinter(c, kUnknown); }},
      {"npa null request",
       [](const Api& a, DWORD c) { return a.QmxExchangeNpaPrinter(c, kUnknown, nullptr, 4, bytes, 64, &number); }},
      {"npa unknown",
       [](const Api& a, DWORD c) {
         number = 64;
         return a.QmxExchangeNpaPrinter(c, kUnknown, bytes, 4, bytes, 64, &number);
       }},
      {"long null key", [](const Api& a, DWORD c) { return a.QmxGetLongPrinter(c, kUnknown, nullptr, &value); }},
      {"long null value", [key](const Api& a, DWORD c) { return a.QmxGetLongPrinter(c, kUnknown, key, nullptr); }},
      {"long unknown", [key](const Api& a, DWORD c) { return a.QmxGetLongPrinter(c, kUnknown, key, &value); }},
      {"string size 0",
       [key](const Api& a, DWORD c) { return a.QmxGetStringPrinter(c, kUnknown, key, text, 0, &number); }},
      {"string unknown",
       [key](const Api& a, DWORD c) { return a.QmxGetStringPrinter(c, kUnknown, key, text, 64, &number); }},
      {"wide string unknown",
       [key](const Api& a, DWORD c) {
         return a.QmxGetWideStringPrinter(c, kUnknown, key, wide, sizeof wide, &number);
       }},
      {"wide string null key",
       [](const Api& a, DWORD c) {
         return a.QmxGetWideStringPrinter(c, kUnknown, nullptr, wide, sizeof wide, &number);
       }},
      {"byte array unknown",
       [key](const Api& a, DWORD c) {
         number = 64;
         return a.QmxGetByteArrayPrinter(c, kUnknown, key, bytes, 64, &number);
       }},
      {"set string handle 0", [key](const Api& a, DWORD c) { return a.QmxSetStringPrinter(c, 0, key, "v", 2); }},
      {"set long unknown", [key](const Api& a, DWORD c) { return a.QmxSetLongPrinter(c, kUnknown, key, 1); }},
      {"state null", [](const Api& a, DWORD c) { return a.QmxGetCurrentStatePrinter(c, kUnknown, nullptr); }},
      {"state unknown", [](const Api& a, DWORD c) { return a.QmxGetCurrentStatePrinter(c, kUnknown, &value); }},
      {"cache null", [](const Api& a, DWORD c) { return a.QmxGetCachePrinter(c, kUnknown, nullptr, 64, &number); }},
      {"cache unknown", [](const Api& a, DWORD c) { return a.QmxGetCachePrinter(c, kUnknown, bytes, 64, &number); }},
      {"alerts null callback",
       [](const Api& a, DWORD c) { return a.QmxRegisterForAlertsPrinter(c, kUnknown, 1, nullptr); }},
      {"alerts unknown", [](const Api& a, DWORD c) { return a.QmxRegisterForAlertsPrinter(c, kUnknown, 1, &onAlert); }},
      {"discovery null transport", [](const Api& a, DWORD c) { return a.QmxDiscovery(c, nullptr, ""); }},
      {"enum null transport", [](const Api& a, DWORD c) { return a.QmxEnumPrinters(c, nullptr, nullptr, &onHandle); }},
      {"enum null callback", [](const Api& a, DWORD c) { return a.QmxEnumPrinters(c, "USB1", nullptr, nullptr); }},
      {"host info size 0", [](const Api& a, DWORD c) { return a.QmxGetHostInfo(c, "k", text, 0, &number); }},
      {"client info null key", [](const Api& a, DWORD c) { return a.QmxSetClientInfo(c, nullptr, "v"); }},
      {"specific printer unknown",
       [](const Api& a, DWORD c) { return a.QmxEnumSpecificPrinter(c, "NOPORT", &number); }},
      {"open scanner unknown", [](const Api& a, DWORD c) { return a.QmxOpenScanner(c, kUnknown); }},
      {"scanner job unknown", [](const Api& a, DWORD c) { return a.QmxStartJobScanner(c, kUnknown, ""); }},
      {"scanner state null", [](const Api& a, DWORD c) { return a.QmxGetCurrentStateScanner(c, kUnknown, nullptr); }},
      {"scanner exchange null",
       [](const Api& a, DWORD c) { return a.QmxExchangeDataScanner(c, kUnknown, nullptr, 8, bytes, 64, &number); }},
      {"scanner job string null",
       [](const Api& a, DWORD c) { return a.QmxSetJobStringScanner(c, kUnknown, nullptr, "v"); }},
      {"scan data null callback",
       [](const Api& a, DWORD c) { return a.QmxRegisterForAsyncDataScanner(c, kUnknown, 1, nullptr); }},
      {"open hid 0", [](const Api& a, DWORD c) { return a.QmxOpenHid(c, 0); }},
      {"close hid unknown", [](const Api& a, DWORD c) { return a.QmxCloseHid(c, kUnknown); }},
      {"hid long null", [](const Api& a, DWORD c) { return a.QmxGetLongHid(c, kUnknown, nullptr, &value); }},
      {"reports null callback", [](const Api& a, DWORD c) { return a.QmxRegisterForReportsHid(c, kUnknown, nullptr); }},
      {"enum scanners null transport",
       [](const Api& a, DWORD c) { return a.QmxEnumScanners(c, nullptr, nullptr, &onHandle); }},
  };
  Api service;
  ASSERT_TRUE(service.load("PNQTserv.dll"));
  ASSERT_EQ(service.QmxInitialize(), 0u);
  DWORD serviceClient = 0, clientClient = 0;
  ASSERT_EQ(service.QmxGetClientId(&serviceClient, nullptr), 0u);
  ASSERT_EQ(api.QmxGetClientId(&clientClient, nullptr), 0u);
  for (const BadCall& bad : calls) {
    // The server cancels only a job of a printer its client opened: a
    // cancel of any other printer is refused there, where the library
    // itself takes a cancel of nothing as done.
    const DWORD expected = std::string(bad.name) == "cancel unknown" ? static_cast<DWORD>(ERROR_INVALID_HANDLE)
                                                                     : bad.call(service, serviceClient);
    EXPECT_EQ(bad.call(api, clientClient), expected) << bad.name;
  }
  // An id this process never received: the client library knows no server
  // for it.
  EXPECT_EQ(api.QmxOpenPrinter(clientClient + 1000, kUnknown), ERROR_INVALID_FUNCTION);
  service.QmxUninitialize();
}

// A program may end without uninitializing: the library's connection goes
// with the program's other statics, in whatever order, and the program
// still ends well.
TEST_F(ClientLibraryTest, AProgramThatEndsWithoutUninitializingEndsWell) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        DWORD clientId = 0;
        if (api.QmxGetClientId(&clientId, nullptr) != 0) std::_Exit(3);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ClientLibraryTest, TheLibraryExportsExactlyTheSixtyNineQmxFunctions) {
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(api.QmxInitialize), &info), 0);
  const std::string command = std::string("nm -D --defined-only '") + info.dli_fname + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::set<std::string> exported;
  char line[512];
  while (fgets(line, sizeof line, pipe.get())) {
    char address[64], kind[8], name[256];
    if (std::sscanf(line, "%63s %7s %255s", address, kind, name) == 3 && (kind[0] == 'T' || kind[0] == 'W'))
      exported.insert(name);
  }
  EXPECT_EQ(exported.size(), 69u);
  for (const std::string& name : exported) EXPECT_EQ(name.rfind("Qmx", 0), 0u) << name;
  EXPECT_EQ(exported.count("QmxRemoveTransport"), 0u);
  for (const char* name : {"QmxInitialize", "QmxGetWideStringPrinter", "QmxEnumWindowsHids", "QmxAddTransport",
                           "QmxInstall", "QmxAddMonitor", "QmxResume", "QmxSuspend"})
    EXPECT_EQ(exported.count(name), 1u) << name;
}

// A client whose scan callback stops: the device read is held behind it
// instead of a piece of the image being dropped, and once the callback
// goes on every byte arrives, in order.
TEST_F(ClientLibraryTest, AScanCallbackThatStopsLosesNoByteOfALargeScan) {
  heldScan = &held;
  const DWORD clientId = startDevice();
  Bytes image(64u * 1024u * 1024u);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i * 7 + (i >> 16));
  device->setCpdScan(image, 60000);
  ASSERT_EQ(api.QmxOpenScanner(clientId, kScanner), 0u);
  ASSERT_EQ(api.QmxRegisterForAsyncDataScanner(clientId, kScanner, 1, &onScanDataHeld), 0u);
  ASSERT_EQ(api.QmxStartJobScanner(clientId, kScanner, ""), 0u);
  {
    std::unique_lock guard(held.lock);
    ASSERT_TRUE(held.changed.wait_for(guard, kBound, [&] { return held.holding; }));
  }
  // While the callback stands still the device is read no further than the
  // bounds of the queues behind it (far below the image).
  constexpr std::size_t kFarBeyondTheBounds = 32u * 1024u * 1024u;
  EXPECT_FALSE(
      device->waitUntil([&](const sim::SimDevice& d) { return d.count("scanBytes") >= kFarBeyondTheBounds; }, 3000ms));
  {
    std::lock_guard guard(held.lock);
    held.released = true;
  }
  held.changed.notify_all();
  {
    std::unique_lock guard(held.lock);
    ASSERT_TRUE(held.changed.wait_for(guard, 240s, [&] { return !held.statuses.empty(); }));
    EXPECT_EQ(held.image.size(), image.size());
    EXPECT_TRUE(held.image == image);
  }
  endScan(clientId);
}

// When the server dies, a client waiting for scan data is told at once: its
// callback receives the status packet of a lost connection.
TEST_F(ClientLibraryTest, AClientWaitingForScanDataHearsAtOnceThatTheServerIsGone) {
  held.released = true;
  heldScan = &held;
  const DWORD clientId = startDevice();
  ASSERT_EQ(api.QmxOpenScanner(clientId, kScanner), 0u);
  ASSERT_EQ(api.QmxRegisterForAsyncDataScanner(clientId, kScanner, 1, &onScanDataHeld), 0u);
  DWORD server = 0;
  ASSERT_NO_FATAL_FAILURE(killServer(server));
  std::unique_lock guard(held.lock);
  ASSERT_TRUE(held.changed.wait_for(guard, 5s, [&] { return !held.statuses.empty(); }));
  ASSERT_GE(held.statuses.front().size(), 4u);
  EXPECT_EQ(held.statuses.front()[3], 0x0B);  // the connection was lost
}

// A scan cut short by the server's death leaves the rest of its image at
// the device. The next server's scanner ends that scan when it opens, so
// the next scan receives its own image, byte for byte, and one status.
TEST_F(ClientLibraryTest, AScanCutShortByTheServersDeathLeavesNothingOfItForTheNextScan) {
  heldScan = &held;
  const DWORD clientId = startDevice();
  device->setCpdScan(Bytes(16u * 1024u * 1024u, 0xA5), 60000);
  ASSERT_EQ(api.QmxOpenScanner(clientId, kScanner), 0u);
  ASSERT_EQ(api.QmxRegisterForAsyncDataScanner(clientId, kScanner, 1, &onScanDataHeld), 0u);
  ASSERT_EQ(api.QmxStartJobScanner(clientId, kScanner, ""), 0u);
  ASSERT_NO_FATAL_FAILURE(killServerWhileTheScanIsHeld());
  EXPECT_LT(device->count("scanBytes"), 16u * 1024u * 1024u);

  DWORD next = 0;
  ASSERT_NO_FATAL_FAILURE(takeUpWithTheNextServer(clientId, next));
  const Bytes image = numberedImage(300000);
  device->setCpdScan(image, 16384);
  ASSERT_EQ(api.QmxOpenScanner(next, kScanner), 0u);
  ASSERT_EQ(api.QmxRegisterForAsyncDataScanner(next, kScanner, 1, &onScanData), 0u);
  ASSERT_EQ(api.QmxStartJobScanner(next, kScanner, ""), 0u);
  CpdScanResult received;
  ASSERT_TRUE(events.waitFor([&] {
    received = cpdScanResult(events.scanPackets);
    return !received.statuses.empty();
  }));
  EXPECT_TRUE(received.wellFormed);
  EXPECT_EQ(received.image.size(), image.size());
  EXPECT_TRUE(received.image == image);
  EXPECT_EQ(received.statuses.size(), 1u);
  endScan(next);
}

// The server's death voids its client ids for calls, not the sinks
// registered under them: the next server takes them (an alert or report
// sink once its device is open there again), their callbacks are called with the id the
// client holds, and the client can still unregister them with that id.
TEST_F(ClientLibraryTest, SinksRegisteredWithAServerThatDiedAreServedByTheNextOne) {
  const DWORD first = startDevice();
  ASSERT_EQ(api.QmxOpenPrinter(first, kPrinter), 0u);
  ASSERT_EQ(api.QmxRegisterForAlertsPrinter(first, kPrinter, 0xFFFFFFFF, &onAlert), 0u);
  ASSERT_EQ(api.QmxOpenHid(first, kPanel), 0u);
  ASSERT_EQ(api.QmxRegisterForReportsHid(first, kPanel, &onReport), 0u);
  DWORD server = 0;
  ASSERT_NO_FATAL_FAILURE(killServer(server));

  DWORD next = 0;
  ASSERT_EQ(api.QmxGetClientId(&next, nullptr), 0u);
  ASSERT_EQ(api.QmxDiscovery(next, "USB1", ""), 0u);
  ASSERT_EQ(api.QmxOpenPrinter(next, kPrinter), 0u);
  const Bytes alert = sim::npa::statusAlert(3, 0x0102);
  device->sendOnPrinterPipe(alert);
  EXPECT_TRUE(alertArrived(alert, first));
  ASSERT_EQ(api.QmxOpenHid(next, kPanel), 0u);
  const Bytes report = {0x02, 0x07, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
  device->queueHidReport(report);
  EXPECT_TRUE(events.waitFor([&] {
    return std::find(events.reports.begin(), events.reports.end(), std::make_pair(first, report)) !=
           events.reports.end();
  }));
  EXPECT_EQ(api.QmxUnregisterForReportsHid(first, kPanel), 0u);
  EXPECT_EQ(api.QmxCloseHid(next, kPanel), 0u);
  LONG state = 0;
  EXPECT_EQ(api.QmxGetCurrentStatePrinter(first, kPrinter, &state), static_cast<DWORD>(RPC_S_SERVER_UNAVAILABLE));

  EXPECT_EQ(api.QmxUnregisterForAlertsPrinter(first, kPrinter), 0u);
  ASSERT_EQ(api.QmxRegisterForAlertsPrinter(next, kPrinter, 0xFFFFFFFF, &onAlert), 0u);
  const Bytes later = sim::npa::statusAlert(4, 0x0203);
  const auto laterFor = [&](DWORD clientId) {
    return std::count_if(events.alerts.begin(), events.alerts.end(), [&](const auto& received) {
      return received.first == clientId && received.second.size() >= later.size() &&
             std::equal(later.begin(), later.end(), received.second.begin());
    });
  };
  device->sendOnPrinterPipe(later);
  ASSERT_TRUE(events.waitFor([&] { return laterFor(next) == 1; }));
  std::lock_guard guard(events.lock);
  EXPECT_EQ(laterFor(first), 0);
  EXPECT_EQ(api.QmxClosePrinter(next, kPrinter), 0u);
}

// A Bpd scan: its events are no ESC packets, and each reaches the callback
// whole, by its type: the job and page markers and every byte of each page.
TEST_F(ClientLibraryTest, ABpdScanDeliversItsMarkersAndEveryPageByteToTheCallback) {
  ASSERT_NO_FATAL_FAILURE(useBpdDevices());
  const DWORD clientId = startDevice(sim::Generation::Bpd);
  std::vector<sim::ScanPage> pages = {{"ADF", Bytes(70000)}, {"Flatbed", Bytes(120000)}};
  for (std::size_t page = 0; page < pages.size(); ++page)
    for (std::size_t i = 0; i < pages[page].image.size(); ++i)
      pages[page].image[i] = static_cast<unsigned char>(i * 5 + page * 17 + 1);
  device->setBpdJob(pages, 32768);
  ASSERT_EQ(api.QmxOpenScanner(clientId, kScanner), 0u);
  ASSERT_EQ(api.QmxRegisterForAsyncDataScanner(clientId, kScanner, 0x7000, &onTypedData), 0u);
  ASSERT_EQ(api.QmxStartJobScanner(clientId, kScanner, ""), 0u);
  ASSERT_TRUE(events.waitFor([&] {
    return std::any_of(events.typedData.begin(), events.typedData.end(),
                       [&](const auto& event) { return isBpdMarker(event, "Job.End"); });
  }));
  EXPECT_EQ(api.QmxEndJobScanner(clientId, kScanner), 0u);
  std::vector<Bytes> received;
  {
    std::lock_guard guard(events.lock);
    for (const auto& event : events.typedData) {
      if (isBpdMarker(event, "Page.Start")) received.emplace_back();
      if (event.first == kBpdImage && !received.empty())
        received.back().insert(received.back().end(), event.second.begin(), event.second.end());
    }
  }
  ASSERT_EQ(received.size(), pages.size());
  for (std::size_t page = 0; page < pages.size(); ++page) EXPECT_TRUE(received[page] == pages[page].image) << page;
  EXPECT_EQ(api.QmxUnregisterForAsyncDataScanner(clientId, kScanner), 0u);
  EXPECT_EQ(api.QmxCloseScanner(clientId, kScanner), 0u);
}

// A Bpd scan cut short by the server's death leaves the rest of its job at
// the device. The next server's scan receives its own job only: one job
// start, its page byte for byte, one job end.
TEST_F(ClientLibraryTest, ABpdScanCutShortByTheServersDeathLeavesNothingOfItForTheNextScan) {
  ASSERT_NO_FATAL_FAILURE(useBpdDevices());
  heldScan = &held;
  const DWORD clientId = startDevice(sim::Generation::Bpd);
  device->setBpdJob({{"ADF", Bytes(16u * 1024u * 1024u, 0xA5)}}, 32768);
  ASSERT_EQ(api.QmxOpenScanner(clientId, kScanner), 0u);
  ASSERT_EQ(api.QmxRegisterForAsyncDataScanner(clientId, kScanner, 0x7000, &onTypedDataHeld), 0u);
  ASSERT_EQ(api.QmxStartJobScanner(clientId, kScanner, ""), 0u);
  ASSERT_NO_FATAL_FAILURE(killServerWhileTheScanIsHeld());
  ASSERT_GT(device->count("scanBytes"), 0u);
  EXPECT_LT(device->count("scanBytes"), 16u * 1024u * 1024u);

  DWORD next = 0;
  ASSERT_NO_FATAL_FAILURE(takeUpWithTheNextServer(clientId, next));
  const Bytes image = numberedImage(300000);
  device->setBpdJob({{"ADF", image}}, 16384);
  ASSERT_EQ(api.QmxOpenScanner(next, kScanner), 0u);
  ASSERT_EQ(api.QmxRegisterForAsyncDataScanner(next, kScanner, 0x7000, &onTypedData), 0u);
  ASSERT_EQ(api.QmxStartJobScanner(next, kScanner, ""), 0u);
  ASSERT_TRUE(events.waitFor([&] {
    return std::any_of(events.typedData.begin(), events.typedData.end(),
                       [&](const auto& event) { return isBpdMarker(event, "Job.End"); });
  }));
  EXPECT_EQ(api.QmxEndJobScanner(next, kScanner), 0u);
  {
    std::lock_guard guard(events.lock);
    Bytes received;
    std::vector<std::string> markers;
    for (const auto& [type, bytes] : events.typedData) {
      if (type == kBpdImage) received.insert(received.end(), bytes.begin(), bytes.end());
      if (type == kBpdMarker) markers.emplace_back(bytes.begin(), bytes.end());
    }
    for (const char* marker : {"Job.Start", "Page.Start", "Page.End", "Job.End"})
      EXPECT_EQ(std::count(markers.begin(), markers.end(), marker), 1) << marker;
    EXPECT_EQ(received.size(), image.size());
    EXPECT_TRUE(received == image);
  }
  EXPECT_EQ(api.QmxUnregisterForAsyncDataScanner(next, kScanner), 0u);
  EXPECT_EQ(api.QmxCloseScanner(next, kScanner), 0u);
}

// The operator panel's reports reach the client's callback with its id.
TEST_F(ClientLibraryTest, APanelReportReachesTheClientsCallback) {
  const DWORD clientId = startDevice();
  ASSERT_EQ(api.QmxOpenHid(clientId, kPanel), 0u);
  ASSERT_EQ(api.QmxRegisterForReportsHid(clientId, kPanel, &onReport), 0u);
  const Bytes report = {0x02, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
  device->queueHidReport(report);
  ASSERT_TRUE(events.waitFor([&] {
    return std::find(events.reports.begin(), events.reports.end(), std::make_pair(clientId, report)) !=
           events.reports.end();
  }));
  EXPECT_EQ(api.QmxUnregisterForReportsHid(clientId, kPanel), 0u);
  EXPECT_EQ(api.QmxCloseHid(clientId, kPanel), 0u);
}

// Two client processes print to one printer at once, neither asking again
// by itself: the start of the one that comes second finds the printer busy,
// the library asks again until the other's job has ended, and both jobs
// arrive whole, one after the other.
TEST_F(ClientLibraryTest, TwoClientProcessesPrintingToOnePrinterAtOnceBothArriveWholeAndUnmixed) {
  startDevice();
  constexpr std::size_t kSize = 150000;
  const std::vector<HANDLE> signals = {CreateEventA(nullptr, TRUE, FALSE, "PrintPeersGo"),
                                       CreateEventA(nullptr, TRUE, FALSE, "first.ready"),
                                       CreateEventA(nullptr, TRUE, FALSE, "second.ready")};
  std::vector<std::future<DWORD>> peers;
  const std::string job = " " + std::to_string(kPrinter) + " ";
  for (const char* peer : {"first", "second"}) {
    const std::string line =
        std::string("client_print_peer ") + peer + job + (peer[0] == 'f' ? "0xA1 " : "0xB2 ") + std::to_string(kSize);
    peers.push_back(std::async(std::launch::async, [line] { return runProgram(line); }));
  }
  for (HANDLE ready : {signals[1], signals[2]}) ASSERT_EQ(WaitForSingleObject(ready, 30000), WAIT_OBJECT_0);
  SetEvent(signals[0]);
  for (auto& peer : peers) EXPECT_EQ(peer.get(), 0u);
  for (HANDLE signal : signals) CloseHandle(signal);

  const Bytes printed = device->printData();
  for (const unsigned char fill : {0xA1, 0xB2}) {
    const Bytes job(kSize, fill);
    EXPECT_NE(std::search(printed.begin(), printed.end(), job.begin(), job.end()), printed.end()) << int{fill};
    EXPECT_EQ(static_cast<std::size_t>(std::count(printed.begin(), printed.end(), fill)), kSize) << int{fill};
  }
}

// Fifty clients of this process, let go at once, each finds the device
// (USB discovery cycles wait for one another) and prints one job, none
// asking again by itself: every job arrives at the device whole, once, its
// bytes together.
TEST_F(ClientLibraryTest, FiftyClientsPrintingAtOnceEachGetTheirJobToTheDeviceWholeAndOnce) {
  constexpr int kClients = 50;
  constexpr std::size_t kSize = 40000;
  startDevice();
  std::mutex lock;
  std::condition_variable changed;
  int ready = 0;
  bool go = false;
  std::vector<std::future<std::string>> clients;
  for (int n = 0; n < kClients; ++n) {
    clients.push_back(std::async(std::launch::async, [&, n]() -> std::string {
      DWORD clientId = 0;
      if (api.QmxGetClientId(&clientId, nullptr) != 0) return "no client id";
      if (api.QmxOpenPrinter(clientId, kPrinter) != 0) return "open";
      {
        std::unique_lock guard(lock);
        ++ready;
        changed.notify_all();
        if (!changed.wait_for(guard, kBound, [&] { return go; })) return "never let go";
      }
      if (const DWORD result = api.QmxDiscovery(clientId, "USB1", ""); result != 0)
        return "discovery " + std::to_string(result);
      Bytes data(kSize, static_cast<unsigned char>(0x30 + n));
      data.insert(data.end(), sim::npa::kEndOfJob.begin(), sim::npa::kEndOfJob.end());
      if (const DWORD result =
              api.QmxStartJobPrinter(clientId, kPrinter, static_cast<DWORD>(n + 1), "queue", nullptr, nullptr, nullptr);
          result != 0)
        return "start " + std::to_string(result);
      for (std::size_t at = 0; at < data.size(); at += 4096) {
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(4096, data.size() - at));
        DWORD written = 0;
        if (const DWORD result = api.QmxWritePrinter(clientId, kPrinter, data.data() + at, piece, &written);
            result != 0 || written != piece)
          return "write " + std::to_string(result);
      }
      if (const DWORD result = api.QmxEndJobPrinter(clientId, kPrinter); result != 0)
        return "end " + std::to_string(result);
      if (api.QmxClosePrinter(clientId, kPrinter) != 0) return "close";
      return "";
    }));
  }
  {
    std::unique_lock guard(lock);
    ASSERT_TRUE(changed.wait_for(guard, kBound, [&] { return ready == kClients; }));
    go = true;
  }
  changed.notify_all();
  for (int n = 0; n < kClients; ++n) EXPECT_EQ(clients[static_cast<std::size_t>(n)].get(), "") << "client " << n;

  const Bytes printed = device->printData();
  EXPECT_EQ(device->count("jobs"), static_cast<std::size_t>(kClients));
  for (int n = 0; n < kClients; ++n) {
    const Bytes job(kSize, static_cast<unsigned char>(0x30 + n));
    EXPECT_NE(std::search(printed.begin(), printed.end(), job.begin(), job.end()), printed.end()) << n;
    EXPECT_EQ(static_cast<std::size_t>(std::count(printed.begin(), printed.end(), job[0])), kSize) << n;
  }
}

}  // namespace
