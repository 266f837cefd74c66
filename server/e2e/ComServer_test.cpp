// The communication server end to end: PNQTcoms started by activation in
// the test's root, its clients in this process and in processes of their
// own (com_test_client), the service library PNQTserv loaded by the server
// and driving a simulated USB all-in-one.
#include "platform/kernel/kernel.h"
#include "server/testing/ComTestSetup.h"
#include "sim/Packets.h"
#include "sim/SimDevice.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace com_testing;
using Bytes = std::vector<unsigned char>;

// Handles in these tests combine 0x2000 with the port number plus an offset: the printer is 0x2003
// (8195), the HID device at offset 200 is 0x20CB (8395), and the scanner used further down, at
// offset 400, is 0x2193 (8595). A change of kPort moves them all, and with them the decimal texts
// the enumeration tests expect.
constexpr std::uint32_t kPort = 3;
constexpr LONG kPrinter = 0x2000 | kPort;
constexpr LONG kHid = 0x2000 | (kPort + 200);
// The longest wait for a server process to end or for its service library to be unloaded. It is a
// ceiling and not a delay: the waits return as soon as the condition holds.
constexpr auto kBound = 30s;
const char* const kTransportKey = "<Name>Transport</Name><Type>String</Type><Access>ReadOnly</Access>";

// A client process of the tests, ended (killed if need be) by the end.
class ClientProcess {
 public:
  explicit ClientProcess(const std::string& arguments) {
    // CreateProcessA takes a writable command line, so the text is copied into a vector and given
    // its own NUL instead of passing the string's constant characters.
    std::string line = "com_test_client " + arguments;
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &process) != FALSE;
    // A non-fatal check, since a constructor cannot use the ASSERT macros. The started flag then
    // tells the destructor whether there are handles to close.
    EXPECT_TRUE(started) << GetLastError();
  }
  ~ClientProcess() {
    if (!started) return;
    // The zero timeout asks for the process's state without waiting, so a client that has already
    // ended gets no signal. A test that leaves early through an ASSERT therefore leaves no client
    // process behind. The handles are closed last because kill() still waits on one of them.
    if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) kill();
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  void kill() {
    ::kill(static_cast<pid_t>(process.dwProcessId), SIGKILL);
    // SIGKILL takes effect asynchronously. Waiting here, for up to 20 s, lets the caller go on
    // from a client that is gone instead of one that is still dying.
    WaitForSingleObject(process.hProcess, 20000);
  }
  DWORD exitCode() {
    // A client that is still running after 30 s yields STILL_ACTIVE (259). That differs from both
    // 0 and EXIT_FAILURE, so a hung client fails the comparisons the tests make.
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION process{};
  bool started = false;
};

// A named event of the root, for the client processes.
class NamedEvent {
 public:
  // Manual reset and initially unset: once set, the event stays set, so one set() lets through
  // every process waiting on it, including one that starts to wait later. The tests create their
  // events before they start the client that uses them.
  explicit NamedEvent(const std::string& name) : handle(CreateEventA(nullptr, TRUE, FALSE, name.c_str())) {}
  ~NamedEvent() { CloseHandle(handle); }
  // False means that the time ran out or the wait failed. Some tests wait on an event nobody sets,
  // purely to let a given time pass.
  bool wait(DWORD milliseconds = 30000) { return WaitForSingleObject(handle, milliseconds) == WAIT_OBJECT_0; }
  void set() { SetEvent(handle); }

 private:
  HANDLE handle;
};

// The fixture owns what a test leaves behind: the interface pointers from activate(), the
// simulated device and one sink. Its members are destroyed in reverse order of declaration, after
// TearDown has released the pointers and seen the servers end.
class ComServerTest : public ::testing::Test {
 protected:
  // The class and the transport are set up before any activation can start a server. A failed
  // ASSERT here makes the framework skip the test body. The multithreaded apartment matters
  // because several tests call one interface pointer from many threads.
  void SetUp() override {
    ASSERT_TRUE(registerServer());
    ASSERT_TRUE(useUsbTransport());
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  }

  void TearDown() override {
    // The order counts. A server's process id is read through the interface, so before its
    // Release. The waits come after every pointer is released, because a server lives as long as
    // any client. The device goes once the servers that use it have ended, and COM is shut down
    // last.
    std::vector<DWORD> servers;
    for (IQmx* qmx : clients) {
      if (DWORD pid = platform::com::serverProcessId(qmx)) servers.push_back(pid);
      qmx->Release();
    }
    // Emptied so that no released pointer stays in the list. Tests that release a pointer
    // themselves take it out of this list first, or it would be released twice here.
    clients.clear();
    for (DWORD pid : servers) EXPECT_TRUE(waitProcessEnd(pid, kBound)) << "the server outlived its clients";
    device.reset();
    CoUninitialize();
  }

  IQmx* activate() {
    IQmx* qmx = nullptr;
    const HRESULT hr =
        CoCreateInstance(kServerClsid, nullptr, CLSCTX_LOCAL_SERVER, kServerIid, reinterpret_cast<void**>(&qmx));
    EXPECT_EQ(hr, S_OK);
    // The list takes over the one reference the activation returned, so callers use the pointer
    // without releasing it. On failure they get null and a recorded non-fatal failure, which is
    // why they assert on the pointer before using it.
    if (qmx) clients.push_back(qmx);
    return qmx;
  }

  // An all-in-one with printer, scanner and panel, discovered by a client.
  LONG startDevice(IQmx* qmx) {
    // The port number must be kPort, since the handle constants are derived from it.
    sim::Config config;
    config.identity.portNumber = kPort;
    config.identity.serialNumber = "AIO0003";
    device = std::make_unique<sim::SimDevice>(config);
    EXPECT_EQ(device->plugIn(), 0u);
    LONG result = -1, clientId = 0;
    // Each call reports twice: the HRESULT says whether the call was carried to the server and
    // back, and result holds the outcome of the operation itself. Starting result at -1 keeps an
    // answer that was never written from passing as success.
    EXPECT_EQ(qmx->getClientId(&result, &clientId, ""), S_OK);
    EXPECT_EQ(result, 0);
    // Discovery needs the device plugged in already and uses the client id just obtained. That
    // same id is returned for the caller's later calls.
    EXPECT_EQ(qmx->discovery(&result, clientId, "USB1", ""), S_OK);
    EXPECT_EQ(result, 0);
    return clientId;
  }

  // Declared first: a sink lives until its clients' connections are gone.
  RecordingSink sink;
  std::vector<IQmx*> clients;
  std::unique_ptr<sim::SimDevice> device;
};

TEST_F(ComServerTest, ManyFirstClientsAtOnceShareOneServerThatEndsWithTheLast) {
  constexpr int kClients = 6;
  NamedEvent go("ComTestGo"), release("ComTestRelease");
  std::vector<std::unique_ptr<NamedEvent>> done;
  std::vector<std::unique_ptr<ClientProcess>> processes;
  for (int i = 0; i < kClients; ++i) {
    done.push_back(std::make_unique<NamedEvent>("ComTestDone-" + std::to_string(i)));
    processes.push_back(std::make_unique<ClientProcess>("activate " + std::to_string(i)));
  }
  // Set after all six processes have been started, so that their activations can fall together and
  // compete to start the server.
  go.set();
  std::vector<std::string> servers;
  for (int i = 0; i < kClients; ++i) {
    ASSERT_TRUE(done[static_cast<std::size_t>(i)]->wait()) << "client " << i;
    // The client's file is opened after its event has been seen. If the file were missing or
    // empty, both strings would stay empty and the comparison of result with "0" would fail.
    std::ifstream file(platform::rootPath() + "/client-" + std::to_string(i));
    std::string pid, result;
    file >> pid >> result;
    EXPECT_NE(pid, "0");
    EXPECT_EQ(result, "0");
    servers.push_back(pid);
  }
  // All six process ids must equal the first one, which means that one server answered everybody.
  EXPECT_EQ(std::count(servers.begin(), servers.end(), servers.front()), kClients);
  // The clients are let go after the ids have been compared. If they left earlier, the server
  // could end between two of them and a second one would rightly be started.
  release.set();
  for (auto& process : processes) EXPECT_EQ(process->exitCode(), 0u);
  // This process activated nothing, so TearDown has no server to wait for and the end of the
  // shared one is checked here.
  EXPECT_TRUE(waitProcessEnd(static_cast<DWORD>(std::stoul(servers.front())), kBound));
}

TEST_F(ComServerTest, CallsCarryEveryKindOfArgumentToTheLibrary) {
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  const LONG clientId = startDevice(qmx);
  LONG result = -1;

  // Bytes out with their size; too small a buffer is the library's 122.
  unsigned char handles[64] = {};
  // The expected text is the decimal handle with a colon, "8195:". With its NUL it takes six
  // bytes, so the 64-byte buffer is ample and the two-byte size passed further down is too small.
  ASSERT_EQ(qmx->Enumprinters(&result, clientId, "USB1", nullptr, handles, sizeof handles), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(handles)), std::to_string(kPrinter) + ":");
  EXPECT_EQ(qmx->Enumprinters(&result, clientId, "USB1", nullptr, handles, 2), S_OK);
  EXPECT_EQ(result, static_cast<LONG>(ERROR_INSUFFICIENT_BUFFER));
  // A null text reaches the library as null.
  EXPECT_EQ(qmx->Enumprinters(&result, clientId, nullptr, nullptr, handles, sizeof handles), S_OK);
  EXPECT_EQ(result, static_cast<LONG>(ERROR_INVALID_PARAMETER));

  ASSERT_EQ(qmx->openPrinter(&result, clientId, kPrinter), S_OK);
  ASSERT_EQ(result, 0);
  // Text in, bytes out, long out.
  unsigned char value[128] = {};
  LONG length = 0;
  ASSERT_EQ(qmx->getStringPrinter(&result, clientId, kPrinter, kTransportKey, value, sizeof value, &length), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(value)), "USB1");
  // Long in-out.
  LONG state = -12345;
  ASSERT_EQ(qmx->getCurrentStatePrinter(&result, clientId, kPrinter, &state), S_OK);
  EXPECT_EQ(result, 0);
  // The value set before the call is an unlikely state, so a difference shows that the server's
  // answer was written back into the caller's variable.
  EXPECT_NE(state, -12345);
  // Bytes in and out with sizes, and an in-out length: the device echoes.
  const Bytes request = sim::npa::packet(0x10, 0x77, {0x01, 0x02, 0x03});
  unsigned char reply[64] = {};
  // Goes in as the room, 64, and comes back as the size of the reply. It is checked to be positive
  // before it serves as the end of the range copied from the buffer.
  LONG replyLength = sizeof reply;
  ASSERT_EQ(qmx->exchangeNpaPrinter(&result, clientId, kPrinter, request.data(), static_cast<LONG>(request.size()),
                                    reply, sizeof reply, &replyLength),
            S_OK);
  EXPECT_EQ(result, 0);
  ASSERT_GT(replyLength, 0);
  const Bytes echoed(reply, reply + replyLength);
  EXPECT_EQ(echoed, sim::npa::echoReply(request));
  // Bytes in with the count written back; the device receives them.
  ASSERT_EQ(qmx->startJobPrinter(&result, clientId, kPrinter, 7, "queue", "host", "job", nullptr), S_OK);
  EXPECT_EQ(result, 0);
  Bytes data(100000);
  // A changing pattern, so that shifted or missing bytes show. As 13 is odd, the low byte runs
  // through all 256 values before it repeats: 0, 13, 26 and so on.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 13);
  LONG written = 0;
  ASSERT_EQ(qmx->writePrinter(&result, clientId, kPrinter, data.data(), static_cast<LONG>(data.size()), &written),
            S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(written, static_cast<LONG>(data.size()));
  ASSERT_EQ(qmx->endJobPrinter(&result, clientId, kPrinter), S_OK);
  const Bytes printed = device->printData();
  // The block is searched for inside what the device printed instead of compared with it, so other
  // bytes before or after it do not matter, but the 100000 bytes must be there in one unbroken
  // run.
  EXPECT_NE(std::search(printed.begin(), printed.end(), data.begin(), data.end()), printed.end());
  // A close of what this client never opened does not reach the library.
  ASSERT_EQ(qmx->closeHid(&result, clientId, kHid), S_OK);
  EXPECT_EQ(result, static_cast<LONG>(ERROR_INVALID_HANDLE));
  ASSERT_EQ(qmx->closePrinter(&result, clientId, kPrinter), S_OK);
  EXPECT_EQ(result, 0);
  // Pointers that must not be null fail before anything is sent.
  EXPECT_EQ(qmx->discovery(&result, clientId, "USB1", nullptr), RPC_X_NULL_REF_POINTER);
  EXPECT_EQ(qmx->writePrinter(&result, clientId, kPrinter, nullptr, 10, &written), RPC_X_NULL_REF_POINTER);
}

TEST_F(ComServerTest, EnumerationsAtOnceEachGetTheirWholeList) {
  IQmx* first = activate();
  IQmx* second = activate();
  ASSERT_TRUE(first && second);
  const LONG clientId = startDevice(first);
  const std::string expected = std::to_string(kPrinter) + ":";
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  // Eight threads make 20 calls each, 160 in all, with odd threads on one interface pointer and
  // even ones on the other. Each call has its own buffer and result, so a list that is mixed up or
  // cut short shows in the call that received it.
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      IQmx* qmx = t % 2 ? first : second;
      for (int i = 0; i < 20; ++i) {
        unsigned char handles[64] = {};
        LONG result = -1;
        qmx->Enumprinters(&result, clientId, "USB1", nullptr, handles, sizeof handles);
        // The HRESULT needs no check of its own: a call that failed on the way leaves result at -1
        // and is counted as wrong.
        if (result != 0 || expected != reinterpret_cast<char*>(handles)) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(ComServerTest, AServerWithoutItsClassIdDoesNotStart) {
  // The Runtime value goes; the class registration stays.
  ASSERT_TRUE(clearServerClsid());
  // Set well above the 15 s allowed below, so that an activation that merely waited out its
  // timeout cannot pass for one that noticed the program's end.
  platform::setRootSetting("ComActivationTimeoutMs", "20000");
  IQmx* qmx = nullptr;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(CoCreateInstance(kServerClsid, nullptr, CLSCTX_LOCAL_SERVER, kServerIid, reinterpret_cast<void**>(&qmx)),
            CO_E_SERVER_EXEC_FAILURE);
  // The program ended at once instead of serving the zero class.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
  EXPECT_EQ(qmx, nullptr);
}

TEST_F(ComServerTest, ASlowCallDoesNotHoldUpAFastOneOfTheSameClient) {
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  const LONG clientId = startDevice(qmx);
  LONG result = -1;
  ASSERT_EQ(qmx->openPrinter(&result, clientId, kPrinter), S_OK);
  const Bytes request = sim::npa::packet(0x10, 0x77, {0x05});
  sim::NpaRule slow;
  slow.prefix = request;
  slow.delay = 2500ms;
  // The rule is in place before the slow call's thread starts, so the device holds back the reply
  // to exactly this request for 2.5 s while other requests are answered as usual.
  device->addNpaRule(slow);

  std::atomic<bool> slowDone{false};
  // The thread uses this function's variables by reference and the printer opened above. It is
  // therefore joined before the printer is closed and before those variables go out of scope.
  std::thread slowCall([&] {
    LONG slowResult = -1;
    unsigned char reply[64];
    LONG replyLength = sizeof reply;
    qmx->exchangeNpaPrinter(&slowResult, clientId, kPrinter, request.data(), static_cast<LONG>(request.size()), reply,
                            sizeof reply, &replyLength);
    EXPECT_EQ(slowResult, 0);
    slowDone = true;
  });
  // Fast calls go through while the slow one waits for the device.
  for (int i = 0; i < 20; ++i) {
    LONG state = 0, fastResult = -1;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(qmx->getCurrentStatePrinter(&fastResult, clientId, kPrinter, &state), S_OK);
    // One second is well under the 2.5 s the device delays the slow reply, so a fast call that had
    // to queue behind the slow one would exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
  }
  // All 20 fast calls have returned and the slow one has not. Without this check the loop could
  // have run after the slow call was over and proved nothing.
  EXPECT_FALSE(slowDone.load());
  slowCall.join();
  EXPECT_EQ(qmx->closePrinter(&result, clientId, kPrinter), S_OK);
}

TEST_F(ComServerTest, AlertsNotificationsAndReportsReachTheSinks) {
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  const LONG clientId = startDevice(qmx);
  LONG result = -1;
  ASSERT_EQ(qmx->openPrinter(&result, clientId, kPrinter), S_OK);
  ASSERT_EQ(qmx->registerForAlertsPrinter(&result, clientId, kPrinter, -1, kEventSinkIid, &sink), S_OK);
  EXPECT_EQ(result, 0);
  // A sink that is not of the interface named registers nothing: it cannot
  // even be marshalled as that interface.
  EXPECT_EQ(qmx->registerForAlertsPrinter(&result, clientId, kPrinter, -1, kServerIid, &sink), E_NOINTERFACE);

  // The sink hears alerts, HID reports and notifications alike, so each wait below looks for an
  // event of its kind with matching contents instead of counting on a position in the list.
  const Bytes alert = sim::npa::statusAlert(3, 0x0102);
  device->sendOnPrinterPipe(alert);
  ASSERT_TRUE(sink.waitFor([&](const std::vector<Received>& events) {
    return std::any_of(events.begin(), events.end(), [&](const Received& e) {
      // The first eight bytes are compared and more may follow. The size is tested first because
      // std::equal would otherwise read past the end of a shorter event.
      return e.kind == "alert" && e.handle == kPrinter && e.clientId == clientId && e.bytes.size() >= 8 &&
             std::equal(alert.begin(), alert.begin() + 8, e.bytes.begin());
    });
  }));

  ASSERT_EQ(qmx->openHid(&result, clientId, kHid), S_OK);
  ASSERT_EQ(result, 0);
  // Reports and notifications are registered separately although they go to the same sink. Both
  // must be in place before the report is queued and the device unplugged.
  ASSERT_EQ(qmx->registerForReportsHid(&result, clientId, kHid, kEventSinkIid, &sink), S_OK);
  ASSERT_EQ(qmx->registerForNotificationsHid(&result, clientId, kHid, kEventSinkIid, &sink), S_OK);
  const Bytes report = {0x02, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
  device->queueHidReport(report);
  ASSERT_TRUE(sink.waitFor([&](const std::vector<Received>& events) {
    return std::any_of(events.begin(), events.end(),
                       [&](const Received& e) { return e.kind == "report" && e.bytes == report; });
  }));
  // The printer has an alert registration and no notification one, so the note awaited here is the
  // one for the HID handle.
  device->unplug();
  ASSERT_TRUE(sink.waitFor([&](const std::vector<Received>& events) {
    return std::any_of(events.begin(), events.end(), [&](const Received& e) {
      return e.kind == "note" && e.handle == kHid && e.first == 2 && e.second == 2;
    });
  }));

  // Unregistered: the sink is released by the server.
  EXPECT_EQ(qmx->unregisterForAlertsPrinter(&result, clientId, kPrinter, 0), S_OK);
  EXPECT_EQ(qmx->unregisterForReportsHid(&result, clientId, kHid), S_OK);
  EXPECT_EQ(qmx->unregisterForNotificationsHid(&result, clientId, kHid), S_OK);
  EXPECT_EQ(qmx->closeHid(&result, clientId, kHid), S_OK);
  EXPECT_EQ(qmx->closePrinter(&result, clientId, kPrinter), S_OK);
  // One reference is the sink's own, held by the test. The server's releases come from another
  // process and may arrive after the unregister calls have returned, hence a wait of up to 5 s
  // instead of a single look.
  EXPECT_TRUE(sink.waitFor([&](const std::vector<Received>&) { return sink.references() == 1; }, 5s));
}

// The image bytes of a Cpd scan in the order the sink received them: scan
// data packets (1B 73 64, 16-bit little-endian length, 8-byte header) and
// at the end a status packet (1B 53 53).
Bytes cpdImage(const std::vector<Received>& events, int& statusPackets) {
  // The data events are joined into one stream before it is parsed, so a packet may be spread over
  // several events. Each call parses from the beginning and keeps no state, which lets a wait call
  // it again and again as events arrive.
  Bytes all, image;
  for (const Received& e : events)
    if (e.kind == "data") all.insert(all.end(), e.bytes.begin(), e.bytes.end());
  // Reset on each call, so repeated calls on a growing list report the status packets in that list
  // and not a running total.
  statusPackets = 0;
  std::size_t at = 0;
  // Eight bytes are needed for a complete header, and a packet starts with 1B. The walk ends at
  // the first place where either is missing and returns what it has collected.
  while (at + 8 <= all.size() && all[at] == 0x1B) {
    if (all[at + 1] == 0x73 && all[at + 2] == 0x64) {
      // The low byte comes first: 00 40 gives 0x4000, 16384 bytes of image after the header, and
      // the next packet then starts 8 + 16384 = 16392 bytes further on.
      const std::size_t length = all[at + 3] | (all[at + 4] << 8);
      // A packet whose data has not fully arrived is left out. A later call with more events takes
      // it whole.
      if (at + 8 + length > all.size()) break;
      image.insert(image.end(), all.begin() + static_cast<std::ptrdiff_t>(at + 8),
                   all.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
      at += 8 + length;
    } else {
      if (all[at + 1] == 0x53 && all[at + 2] == 0x53) ++statusPackets;
      // Packets other than scan data are taken as a bare eight-byte header, whether or not they
      // are status packets.
      at += 8;
    }
  }
  return image;
}

TEST_F(ComServerTest, ScanDataReachesTheSinkWholeAndInOrder) {
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  const LONG clientId = startDevice(qmx);
  const LONG scanner = 0x2000 | (kPort + 400);
  Bytes image(300000);
  // The pattern repeats after 256 bytes, and the test compares the whole image, so a lost, doubled
  // or reordered piece of another length shows as a difference in contents or size.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i * 7 + 3);
  device->setCpdScan(image, 16384);
  LONG result = -1;
  ASSERT_EQ(qmx->openScanner(&result, clientId, scanner), S_OK);
  ASSERT_EQ(result, 0);
  // The sink is registered before the job starts, so that the first scan data already has
  // somewhere to go.
  ASSERT_EQ(qmx->registerForAsyncDataScanner(&result, clientId, scanner, 1, kEventSinkIid, &sink), S_OK);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(qmx->startJobScanner(&result, clientId, scanner, ""), S_OK);
  ASSERT_EQ(result, 0);
  int statusPackets = 0;
  ASSERT_TRUE(sink.waitFor([&](const std::vector<Received>& events) {
    // The image is discarded here; the call is made for the count it writes to statusPackets. The
    // status packet ends the scan, so once it is seen the image is complete and can be compared.
    cpdImage(events, statusPackets);
    return statusPackets > 0;
  }));
  EXPECT_EQ(cpdImage(sink.events(), statusPackets), image);
  EXPECT_EQ(qmx->endJobScanner(&result, clientId, scanner), S_OK);
  EXPECT_EQ(qmx->unregisterForAsyncDataScanner(&result, clientId, scanner), S_OK);
  EXPECT_EQ(qmx->closeScanner(&result, clientId, scanner), S_OK);
}

TEST_F(ComServerTest, TwoSinksOfOneClientBothHearItsPrinterAndAreBothReleased) {
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  const LONG clientId = startDevice(qmx);
  // This sink is local to the test and is destroyed before TearDown releases the client. The test
  // must therefore see the server let go of it before returning.
  RecordingSink second;
  LONG result = -1;
  ASSERT_EQ(qmx->openPrinter(&result, clientId, kPrinter), S_OK);
  ASSERT_EQ(qmx->registerForAlertsPrinter(&result, clientId, kPrinter, -1, kEventSinkIid, &sink), S_OK);
  ASSERT_EQ(qmx->registerForAlertsPrinter(&result, clientId, kPrinter, -1, kEventSinkIid, &second), S_OK);
  // The same sink again adds nothing.
  ASSERT_EQ(qmx->registerForAlertsPrinter(&result, clientId, kPrinter, -1, kEventSinkIid, &sink), S_OK);
  const Bytes alert = sim::npa::statusAlert(4, 0x0203);
  device->sendOnPrinterPipe(alert);
  const auto heard = [&](const std::vector<Received>& events) {
    return std::count_if(events.begin(), events.end(), [&](const Received& e) { return e.kind == "alert"; });
  };
  ASSERT_TRUE(sink.waitFor([&](const std::vector<Received>& events) { return heard(events) >= 1; }));
  ASSERT_TRUE(second.waitFor([&](const std::vector<Received>& events) { return heard(events) >= 1; }));
  // The sink was registered twice and one alert was sent. A second registration that counted would
  // have delivered it twice.
  EXPECT_EQ(heard(sink.events()), 1);
  // One unregister call covers both sinks, as the two reference checks after it show.
  EXPECT_EQ(qmx->unregisterForAlertsPrinter(&result, clientId, kPrinter, 0), S_OK);
  EXPECT_TRUE(sink.waitFor([&](const std::vector<Received>&) { return sink.references() == 1; }, 5s));
  EXPECT_TRUE(second.waitFor([&](const std::vector<Received>&) { return second.references() == 1; }, 5s));
  EXPECT_EQ(qmx->closePrinter(&result, clientId, kPrinter), S_OK);
}

TEST_F(ComServerTest, AClientKilledMidCallIsRunDownAndTheServerEnds) {
  {
    IQmx* qmx = activate();
    ASSERT_NE(qmx, nullptr);
    startDevice(qmx);
    LONG result = -1;
    sim::NpaRule slow;
    slow.prefix = sim::npa::packet(0x10, 0x77, {0x01, 0x02});
    slow.delay = 1500ms;
    device->addNpaRule(slow);
    // This process's client leaves; the other keeps the server.
    const DWORD server = platform::com::serverProcessId(qmx);
    NamedEvent ready("ComTestReady");
    ClientProcess client("slow-call " + std::to_string(kPrinter));
    // The other client must have a hold on the server before this process gives up its own.
    // Otherwise the server could lose its last client and end too early.
    ASSERT_TRUE(ready.wait());
    // Cleared before the Release so that TearDown does not release the pointer a second time. From
    // here on the client process is the one that keeps the server alive.
    clients.clear();
    qmx->Release();
    (void)result;
    // The call is on its way to the device; the client dies under it.
    const Bytes slowRequest = slow.prefix;
    // The device has seen the request and will hold its reply for 1.5 s. Killing the client right
    // after this catches the call in flight, neither before it was sent nor after it was answered.
    ASSERT_TRUE(device->waitUntil(
        [&](const sim::SimDevice& d) {
          const auto requests = d.npaRequests();
          return std::find(requests.begin(), requests.end(), slowRequest) != requests.end();
        },
        20000ms));
    client.kill();
    // The call ends, the client's object, sink and open printer go, and
    // with the last client the server.
    EXPECT_TRUE(waitProcessEnd(server, kBound));
  }
}

TEST_F(ComServerTest, AClientStuckOrKilledInACallbackCostsTheOthersNothing) {
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  const LONG clientId = startDevice(qmx);
  LONG result = -1;
  ASSERT_EQ(qmx->openHid(&result, clientId, kHid), S_OK);
  ASSERT_EQ(qmx->registerForReportsHid(&result, clientId, kHid, kEventSinkIid, &sink), S_OK);

  NamedEvent ready("ComTestReady"), inCallback("ComTestInCallback");
  ClientProcess blocked("block-callback " + std::to_string(kHid));
  ASSERT_TRUE(ready.wait());
  const Bytes first = {0x02, 0x01, 0, 0, 0, 0, 0, 0};
  device->queueHidReport(first);
  // The blocked client is now known to be inside its callback, so the reports that follow really
  // are sent while it sits there.
  ASSERT_TRUE(inCallback.wait());
  // Reports keep coming to the live client at once, none held up: while
  // the other client sits in its callback, and after it died there.
  const auto reportArrives = [&](unsigned char n) {
    // The second byte makes each report unique: 1 was used for the first, 2 to 4 go out while the
    // other client is stuck and 5 to 7 after its death. An earlier report thus cannot satisfy a
    // later wait.
    const Bytes report = {0x02, n, 0, 0, 0, 0, 0, 0};
    const auto start = std::chrono::steady_clock::now();
    device->queueHidReport(report);
    EXPECT_TRUE(sink.waitFor([&](const std::vector<Received>& events) {
      return std::any_of(events.begin(), events.end(), [&](const Received& e) { return e.bytes == report; });
    }));
    // Arrival alone is not enough. The time limit catches a server that delivers to the live
    // client only after giving up on the stuck one.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
  };
  for (unsigned char n = 2; n < 5; ++n) reportArrives(n);
  blocked.kill();
  for (unsigned char n = 5; n < 8; ++n) reportArrives(n);
  EXPECT_EQ(qmx->unregisterForReportsHid(&result, clientId, kHid), S_OK);
  EXPECT_EQ(qmx->closeHid(&result, clientId, kHid), S_OK);
}

TEST_F(ComServerTest, AKilledServerFailsCallsWith1722AndTheNextActivationStartsANewOne) {
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  LONG result = -1, clientId = 0;
  ASSERT_EQ(qmx->getClientId(&result, &clientId, ""), S_OK);
  const DWORD server = platform::com::serverProcessId(qmx);
  ASSERT_NE(server, 0u);
  ::kill(static_cast<pid_t>(server), SIGKILL);
  // The call below must meet a server that is certainly gone, not one still being torn down by the
  // signal.
  ASSERT_TRUE(waitProcessEnd(server, kBound));
  const HRESULT hr = qmx->getClientId(&result, &clientId, "");
  // HRESULT_CODE takes the low 16 bits: 0x800706BA gives 0x06BA, which is 1722. The failure bit is
  // checked separately because the code alone does not carry it.
  EXPECT_EQ(HRESULT_CODE(hr), RPC_S_SERVER_UNAVAILABLE);
  EXPECT_TRUE(FAILED(hr));

  IQmx* again = activate();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getClientId(&result, &clientId, ""), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_NE(platform::com::serverProcessId(again), server);
}

// What the printer's write pipe carried, in order: NPA packets one by one
// and print data as it came.
struct PipeItem {
  // True for a single NPA packet, false for one whole transfer of print data.
  bool npa = false;
  Bytes bytes;
  bool isJobStart() const { return npa && bytes.size() >= 6 && bytes[4] == 0x05 && bytes[5] == 0x00; }
  // Nine bytes are required, not six as for a start, because the job id is read from bytes 7 and 8
  // of the end packet.
  bool isJobEnd() const { return npa && bytes.size() >= 9 && bytes[4] == 0x05 && bytes[5] == 0x01; }
  // The high byte comes first: 00 02 is job 2 and 01 02 is job 258. A packet too short to hold an
  // id gives 0.
  unsigned jobId() const { return bytes.size() >= 9 ? (bytes[7] << 8) | bytes[8] : 0; }
};

std::vector<PipeItem> printerPipe(const sim::SimDevice& device) {
  std::vector<PipeItem> items;
  for (const auto& transfer : device.received()) {
    if (transfer.kind != sim::InterfaceKind::Printer || transfer.endPoint != "\\PIPE00") continue;
    std::vector<Bytes> packets;
    // A leading A5 is not enough, since print data may begin with that byte too. The transfer
    // counts as packets only if it also splits as such; otherwise it is kept whole as data.
    if (!transfer.bytes.empty() && transfer.bytes[0] == 0xA5 && sim::npa::splitPackets(transfer.bytes, packets)) {
      for (auto& packet : packets) items.push_back({true, std::move(packet)});
    } else {
      items.push_back({false, transfer.bytes});
    }
  }
  return items;
}

// The server dies 2 MB into a job: the device keeps the job's first part,
// left open. The next server ends that job at the device (NULs, then the
// job's end) before the next job starts, and the next job arrives whole.
TEST_F(ComServerTest, AJobItsKilledServerLeftOpenAtTheDeviceIsEndedBeforeTheNextServersJob) {
  // 2 MiB is 32 blocks of 64 KiB, so the server dies with a good part of the job at the device and
  // the job's end not yet sent.
  constexpr std::size_t kKillAt = 2u * 1024u * 1024u;
  constexpr std::size_t kBlock = 65536;
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  const LONG clientId = startDevice(qmx);
  device->setCancelAcknowledgeAfter(3);
  const DWORD server = platform::com::serverProcessId(qmx);
  ASSERT_NE(server, 0u);
  LONG result = -1;
  ASSERT_EQ(qmx->openPrinter(&result, clientId, kPrinter), S_OK);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(qmx->startJobPrinter(&result, clientId, kPrinter, 1, "queue", nullptr, nullptr, nullptr), S_OK);
  ASSERT_EQ(result, 0);
  // The killer watches the device from a second thread because this one is busy writing. It kills
  // the server even when the 60 s run out, so the writer still gets its error, and it returns
  // whether the mark was reached.
  auto killer = std::async(std::launch::async, [&] {
    const bool reached =
        device->waitUntil([&](const sim::SimDevice& d) { return d.count("printBytes") >= kKillAt; }, 60000ms);
    ::kill(static_cast<pid_t>(server), SIGKILL);
    return reached;
  });
  const Bytes first(kBlock, 0x11);
  // The loop is meant to end at the first failed write, once the server is dead. The limit of 256
  // MiB, 4096 blocks, keeps it finite if no write fails.
  for (std::size_t sent = 0; sent < 256u * 1024u * 1024u; sent += kBlock) {
    LONG written = 0;
    if (qmx->writePrinter(&result, clientId, kPrinter, first.data(), kBlock, &written) != S_OK || result != 0) break;
  }
  // Waits for the killer thread as well as fetching its verdict.
  ASSERT_TRUE(killer.get());
  ASSERT_TRUE(waitProcessEnd(server, kBound));
  const std::size_t kept = device->count("printBytes");
  EXPECT_GE(kept, kKillAt);

  IQmx* again = activate();
  ASSERT_NE(again, nullptr);
  LONG againId = 0;
  // The new server is asked for a client id of its own; the one from the dead server is not
  // carried over.
  ASSERT_EQ(again->getClientId(&result, &againId, ""), S_OK);
  ASSERT_EQ(again->openPrinter(&result, againId, kPrinter), S_OK);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(again->startJobPrinter(&result, againId, kPrinter, 2, "queue", nullptr, nullptr, nullptr), S_OK);
  ASSERT_EQ(result, 0);
  Bytes second(700000);
  // The bytes stay between 0x30 and 0x6F, so no block can be taken for the NUL flush or for a
  // packet starting with A5. The i / 4096 term shifts the pattern every 4 KiB: byte 0 is 0x30 and
  // byte 4096 is 0x31, so neighbouring blocks differ and a swapped one shows.
  for (std::size_t i = 0; i < second.size(); ++i)
    second[i] = static_cast<unsigned char>(0x30 + (i * 7 + i / 4096) % 64);
  // A driver's end: the job ends without a flush of its own.
  second.insert(second.end(), sim::npa::kEndOfJob.begin(), sim::npa::kEndOfJob.end());
  for (std::size_t at = 0; at < second.size(); at += kBlock) {
    // Full blocks of 65536 bytes, with the remainder in the last call.
    const LONG piece = static_cast<LONG>(std::min(kBlock, second.size() - at));
    LONG written = 0;
    ASSERT_EQ(again->writePrinter(&result, againId, kPrinter, second.data() + at, piece, &written), S_OK);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(written, piece);
  }
  ASSERT_EQ(again->endJobPrinter(&result, againId, kPrinter), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(again->closePrinter(&result, againId, kPrinter), S_OK);

  const std::vector<PipeItem> pipe = printerPipe(*device);
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < pipe.size(); ++i)
    if (pipe[i].isJobStart()) starts.push_back(i);
  // Exactly one start for each of the two jobs, and the checks below divide the pipe at these two
  // positions.
  ASSERT_EQ(starts.size(), 2u);
  // Between the two starts: the first job's data, then NUL blocks, then
  // the first job's end (the device numbered it 1) and nothing else.
  std::size_t end = starts[1];
  for (std::size_t i = starts[0]; i < starts[1]; ++i)
    if (pipe[i].isJobEnd()) end = i;
  ASSERT_LT(end, starts[1]) << "the first job was never ended at the device";
  EXPECT_EQ(pipe[end].jobId(), 1u);
  std::size_t lastData = starts[0];
  std::size_t nulBlocks = 0;
  for (std::size_t i = starts[0] + 1; i < end; ++i) {
    if (pipe[i].npa) continue;
    const bool nuls = std::all_of(pipe[i].bytes.begin(), pipe[i].bytes.end(), [](unsigned char b) { return b == 0; });
    // Once a NUL block has been counted, any block with other contents is an error: the flush must
    // follow the first job's data and not be mixed with it.
    if (nuls) {
      ++nulBlocks;
    } else {
      EXPECT_EQ(nulBlocks, 0u) << "job data after the flush began";
      lastData = i;
    }
  }
  // At least one block of real data was found after the first start, so the first job did reach
  // the device.
  EXPECT_GT(lastData, starts[0]);
  // Matches the 3 given to setCancelAcknowledgeAfter at the start of the test; the two numbers
  // have to be changed together.
  EXPECT_GE(nulBlocks, 3u);
  // After the second start: the second job whole, then its end.
  Bytes printed;
  std::size_t secondEnd = pipe.size();
  // Collects data up to the first job end, at which point secondEnd leaves its "not found" value
  // and stops the loop. Other packets in between are passed over and do not enter the comparison.
  for (std::size_t i = starts[1] + 1; i < pipe.size() && secondEnd == pipe.size(); ++i) {
    if (pipe[i].isJobEnd()) secondEnd = i;
    else if (!pipe[i].npa) printed.insert(printed.end(), pipe[i].bytes.begin(), pipe[i].bytes.end());
  }
  ASSERT_LT(secondEnd, pipe.size());
  EXPECT_EQ(pipe[secondEnd].jobId(), 2u);
  // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not some 700000 bytes
  // of each vector.
  EXPECT_TRUE(printed == second) << printed.size() << " bytes of " << second.size();
}

TEST_F(ComServerTest, TheLibraryIsUnloadedWhenIdleAndLoadedAgainOnDemand) {
  // Set before the activation, so that the setting is in place when the server starts.
  platform::setRootSetting("QmxSystemIdleMs", "1000");
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  const DWORD server = platform::com::serverProcessId(qmx);
  LONG result = -1, clientId = 0;
  ASSERT_EQ(qmx->getClientId(&result, &clientId, ""), S_OK);
  EXPECT_TRUE(hasServiceLibrary(server));
  const auto unloaded = [&] { return waitServiceLibraryUnloaded(server, kBound); };
  EXPECT_TRUE(unloaded());
  // The library is known to be unloaded at this point, so a successful answer means that the call
  // itself brought it back.
  ASSERT_EQ(qmx->getClientId(&result, &clientId, ""), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(hasServiceLibrary(server));
  EXPECT_TRUE(unloaded());

  // A registration keeps it: the library holds the server's callbacks.
  startDevice(qmx);
  ASSERT_EQ(qmx->registerForAlertsPrinter(&result, clientId, kPrinter, -1, kEventSinkIid, &sink), S_OK);
  NamedEvent never("ComTestNever");
  // The event is never set, so this passes 2.5 s, in which a one-second idle limit would have
  // unloaded a library that nothing held.
  never.wait(2500);  // more than two idle periods
  EXPECT_TRUE(hasServiceLibrary(server));
  EXPECT_EQ(qmx->unregisterForAlertsPrinter(&result, clientId, kPrinter, 0), S_OK);
  EXPECT_TRUE(unloaded());
}

TEST_F(ComServerTest, TheServerLogsItsLifeOnTheCOMServerChannel) {
  ASSERT_TRUE(enableServerLog());
  platform::setRootSetting("QmxSystemIdleMs", "300");
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  const DWORD server = platform::com::serverProcessId(qmx);
  const LONG clientId = startDevice(qmx);
  LONG result = -1;
  unsigned char handles[64] = {};
  ASSERT_EQ(qmx->Enumprinters(&result, clientId, "USB1", "", handles, sizeof handles), S_OK);
  ASSERT_EQ(result, 0);
  // The unload must happen while the client still holds the server. Otherwise the server could end
  // first and the log would lack its line about unloading.
  EXPECT_TRUE(waitServiceLibraryUnloaded(server, kBound));
  // The test releases its client itself, because the log is read after the server has ended and
  // TearDown would come too late for that.
  clients.clear();
  qmx->Release();
  ASSERT_TRUE(waitProcessEnd(server, kBound));

  const std::string log = serverLogText();
  const std::vector<std::string> lines = {"COMServer",
                                          "ServerMain() called",
                                          "EnumPrintersCallback() handle=" + std::to_string(kPrinter),
                                          "QmxSystem::monitor() unloading system module",
                                          "Server reference is 0",
                                          "ServerMain() exiting"};
  for (const std::string& line : lines) EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // The lines were first looked for anywhere in the text; these two checks fix the order of start,
  // last reference and exit.
  EXPECT_LT(log.find("ServerMain() called"), log.find("Server reference is 0"));
  EXPECT_LT(log.find("Server reference is 0"), log.find("ServerMain() exiting"));
}

TEST_F(ComServerTest, AnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a client as another user";
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  // The test's root is no root of the other user's: it is refused before
  // it can even look for the server.
  ClientProcess other("as-uid 65534");
  // A client that hung would give STILL_ACTIVE instead, so it cannot be mistaken for one that was
  // refused.
  EXPECT_EQ(other.exitCode(), static_cast<DWORD>(EXIT_FAILURE));
}

// The folder's mode is set aside so that the other user reaches the
// socket: the server's peer check alone refuses the connection.
TEST_F(ComServerTest, AnotherUserWhoReachesTheSocketIsRefusedByThePeerCheck) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a client as another user";
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  const std::string root = platform::rootPath(), com = root + "/com";
  const std::string socket = com + "/" + platform::com::textFromGuid(kServerClsid) + ".sock";
  // Mode 0711 lets other users pass through a folder without listing it, and 0666 on the socket
  // lets them connect. All three are needed for the other user to get as far as the server.
  ASSERT_EQ(::chmod(root.c_str(), 0711), 0);
  ASSERT_EQ(::chmod(com.c_str(), 0711), 0);
  ASSERT_EQ(::chmod(socket.c_str(), 0666), 0);
  // The other user's own root, whose class sockets are the server's.
  const std::string foreign = root + "/foreign";
  ASSERT_EQ(::mkdir(foreign.c_str(), 0700), 0);
  ASSERT_EQ(::symlink(com.c_str(), (foreign + "/com").c_str()), 0);
  // lchown changes the owner of the link itself. A plain chown would follow it and hand the
  // server's own folder to the other user.
  ASSERT_EQ(::lchown((foreign + "/com").c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
  ClientProcess other("peer-check 65534 " + foreign);
  // Here 0 is the passing code, unlike the as-uid client above, for which EXIT_FAILURE is
  // expected.
  EXPECT_EQ(other.exitCode(), 0u);
  // The server goes on serving its own user.
  LONG result = -1, clientId = 0;
  EXPECT_EQ(qmx->getClientId(&result, &clientId, ""), S_OK);
  EXPECT_EQ(result, 0);
}

TEST_F(ComServerTest, RemoteActivationIsRefusedUnlessEnabled) {
  std::u16string name = u"otherhost";
  // The structure holds a bare pointer to the name's characters, so the string has to outlive both
  // calls.
  COSERVERINFO info{0, name.data(), nullptr, 0};
  MULTI_QI result{&kServerIid, nullptr, S_OK};
  EXPECT_EQ(CoCreateInstanceEx(kServerClsid, nullptr, CLSCTX_REMOTE_SERVER, &info, 1, &result), E_ACCESSDENIED);
  platform::setRootSetting("ComRemoteActivation", "1");
  // With the setting on, the answer changes from a refusal to an unreachable server. The changed
  // error shows that the activation got past the check, without a real remote host being needed.
  EXPECT_EQ(CoCreateInstanceEx(kServerClsid, nullptr, CLSCTX_REMOTE_SERVER, &info, 1, &result),
            HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE));
  EXPECT_EQ(result.pItf, nullptr);
}

TEST_F(ComServerTest, AHostValueIsStoredExactlyAsTheBlockCarriedIt) {
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  LONG result = -1, clientId = 0;
  ASSERT_EQ(qmx->getClientId(&result, &clientId, ""), S_OK);
  const char* key = "<Name>PcName</Name><Type>String</Type><Access>Writeable</Access>";
  // Three bytes without their NUL: in the request they are followed by the
  // size argument, which must not become part of the value.
  const unsigned char value[] = {'a', 'b', 'c'};
  ASSERT_EQ(qmx->setHostInfo(&result, clientId, key, value, sizeof value), S_OK);
  EXPECT_EQ(result, 0);
  unsigned char stored[64] = {};
  LONG length = 0;
  ASSERT_EQ(qmx->getHostInfo(&result, clientId, key, stored, sizeof stored, &length), S_OK);
  EXPECT_EQ(result, 0);
  // The buffer began as zeros and is read up to its first NUL, so any stray byte stored after the
  // c would make the text longer than "abc".
  EXPECT_EQ(std::string(reinterpret_cast<char*>(stored)), "abc");
}

TEST_F(ComServerTest, AHostValueLongerThanAComputerNameCanBeIsRefusedAndTheStoredOneKept) {
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  LONG result = -1, clientId = 0;
  ASSERT_EQ(qmx->getClientId(&result, &clientId, ""), S_OK);
  const char* key = "<Name>PcName</Name><Type>String</Type><Access>Writeable</Access>";
  struct Case {
    std::size_t length;  // with its NUL
    LONG expected;
  };
  // With MAX_PATH at 260, the first case is 260 characters and a NUL and is accepted. One
  // character more is refused, and so is a value of 4 MiB, far beyond the limit.
  const Case cases[] = {
      {MAX_PATH + 1, 0}, {MAX_PATH + 2, ERROR_INVALID_PARAMETER}, {4u << 20, ERROR_INVALID_PARAMETER}};
  std::string stored;
  for (const Case& c : cases) {
    // The fill letter depends on the length, b for 261 and c for 262, so a value read back tells
    // which case stored it.
    std::string value(c.length - 1, static_cast<char>('a' + c.length % 26));
    ASSERT_EQ(qmx->setHostInfo(&result, clientId, key, reinterpret_cast<const unsigned char*>(value.c_str()),
                               static_cast<LONG>(c.length)),
              S_OK);
    EXPECT_EQ(result, c.expected) << c.length;
    // Updated for an accepted value alone. After a refused one the read below must still find the
    // earlier text.
    if (c.expected == 0) stored = value;
    std::vector<unsigned char> read(MAX_PATH + 8);
    LONG length = 0;
    ASSERT_EQ(qmx->getHostInfo(&result, clientId, key, read.data(), static_cast<LONG>(read.size()), &length), S_OK);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read.data())), stored) << c.length;
  }
}

TEST_F(ComServerTest, AClientCannotFeedEndOrCancelAnotherClientsJob) {
  IQmx* owner = activate();
  IQmx* other = activate();
  ASSERT_TRUE(owner && other);
  const LONG ownerId = startDevice(owner);
  LONG result = -1, otherId = 0;
  ASSERT_EQ(other->getClientId(&result, &otherId, ""), S_OK);
  ASSERT_EQ(owner->openPrinter(&result, ownerId, kPrinter), S_OK);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(owner->startJobPrinter(&result, ownerId, kPrinter, 9, "queue", nullptr, nullptr, nullptr), S_OK);
  ASSERT_EQ(result, 0);
  const Bytes foreign(3000, 0xEE);
  // The second client tries with its own id and then with the owner's. Both must fail, so knowing
  // another client's id gives no hold on its job.
  for (LONG clientId : {otherId, ownerId}) {
    LONG written = -1;
    EXPECT_EQ(other->startJobPrinter(&result, clientId, kPrinter, 1, "q", nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(result, static_cast<LONG>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(other->writePrinter(&result, clientId, kPrinter, foreign.data(), 3000, &written), S_OK);
    EXPECT_EQ(result, static_cast<LONG>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(other->cancelJobPrinter(&result, clientId, kPrinter), S_OK);
    EXPECT_EQ(result, static_cast<LONG>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(other->endJobPrinter(&result, clientId, kPrinter), S_OK);
    EXPECT_EQ(result, static_cast<LONG>(ERROR_INVALID_HANDLE));
  }
  // The owner's job goes on untouched.
  const Bytes mine(4000, 0x31);
  LONG written = 0;
  ASSERT_EQ(owner->writePrinter(&result, ownerId, kPrinter, mine.data(), 4000, &written), S_OK);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(owner->endJobPrinter(&result, ownerId, kPrinter), S_OK);
  EXPECT_EQ(result, 0);
  const Bytes printed = device->printData();
  EXPECT_NE(std::search(printed.begin(), printed.end(), mine.begin(), mine.end()), printed.end());
  EXPECT_EQ(std::search(printed.begin(), printed.end(), foreign.begin(), foreign.end()), printed.end());
  EXPECT_EQ(owner->closePrinter(&result, ownerId, kPrinter), S_OK);
}

TEST_F(ComServerTest, AClientsConnectionIsClosedWhenItEndsNotWhenTheNextComes) {
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  const DWORD server = platform::com::serverProcessId(qmx);
  const int before = socketCount(server);
  IQmx* passing = nullptr;
  // Activated directly and not through activate(), since this pointer must be released in the
  // middle of the test and not by TearDown.
  ASSERT_EQ(
      CoCreateInstance(kServerClsid, nullptr, CLSCTX_LOCAL_SERVER, kServerIid, reinterpret_cast<void**>(&passing)),
      S_OK);
  EXPECT_EQ(socketCount(server), before + 1);
  passing->Release();
  // Polled: another process's descriptors give no event to wait on.
  NamedEvent never("ComTestNever");
  bool closed = false;
  // Up to 200 looks 25 ms apart, about 5 s in all. No other client connects meanwhile, so a drop
  // in the count comes from the departed client alone.
  for (int i = 0; i < 200 && !closed; ++i) {
    closed = socketCount(server) == before;
    if (!closed) never.wait(25);
  }
  EXPECT_TRUE(closed) << socketCount(server) << " sockets, " << before << " before";
}

// Under ThreadSanitizer every byte the server touches has four of shadow
// in its resident memory, and a flood takes several times as long: the
// floods are smaller and only their service is checked there.
#if defined(__SANITIZE_THREAD__)
constexpr bool kMeasuresMemory = false;
constexpr std::size_t kFloodBlock = 16u * 1024u * 1024u;
#else
constexpr bool kMeasuresMemory = true;
constexpr std::size_t kFloodBlock = 48u * 1024u * 1024u;
#endif

// Clients that ask for 64 MiB answers at once and send 48 MiB blocks from
// many threads: the server holds no more than its memory budget for them
// (kTotalBudget, 160 MiB, beside small frames) and keeps serving another
// client meanwhile.
TEST_F(ComServerTest, FloodsOfLargeCallsStayWithinTheServersMemoryBoundWhileOthersAreServed) {
  // Freed blocks go back at once under the address sanitizer, so that the
  // peak shows what was held, not what waited for reuse.
  std::string options = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  ::setenv("ASAN_OPTIONS", (options + (options.empty() ? "" : ":") + "quarantine_size_mb=8").c_str(), 1);
  // The server is activated after the environment is changed, so that a server process started
  // here can inherit the option.
  IQmx* quiet = activate();
  ASSERT_NE(quiet, nullptr);
  const DWORD server = platform::com::serverProcessId(quiet);
  LONG result = -1, quietId = 0;
  ASSERT_EQ(quiet->getClientId(&result, &quietId, ""), S_OK);
  // Measured after the first call has been answered, so the cost of starting up and serving a
  // client is in the baseline and not charged to the flood.
  const std::size_t baseline = processStatusKb(server, "VmRSS");
  ASSERT_GT(baseline, 0u);

  // Four clients with eight threads each make 32 calls: 16 ask for 64 MiB answers and 16 send 48
  // MiB blocks, together about 1.75 GiB of demand against a budget of 160 MiB.
  constexpr int kFlooders = 4;
  constexpr int kThreads = 8;
  std::vector<IQmx*> flooders;
  for (int i = 0; i < kFlooders; ++i) {
    IQmx* qmx = activate();
    ASSERT_NE(qmx, nullptr);
    flooders.push_back(qmx);
  }
  const Bytes block(kFloodBlock, 0x4B);
  std::atomic<int> unanswered{0};
  std::atomic<bool> flooding{true};
  std::vector<std::thread> threads;
  for (int i = 0; i < kFlooders; ++i) {
    for (int t = 0; t < kThreads; ++t) {
      // The interface pointer and t are copied because they change or end with the loops, while
      // the block is shared by reference and lives until the threads are joined.
      threads.emplace_back([&, qmx = flooders[static_cast<std::size_t>(i)], t] {
        LONG r = -1;
        HRESULT hr;
        if (t % 2 == 0) {
          // Room that is never touched beyond what comes back.
          constexpr LONG kRoom = 64 * 1024 * 1024;
          // Plain new[] leaves the bytes uninitialised; make_unique would write zeros to all 64
          // MiB in every such thread.
          std::unique_ptr<unsigned char[]> answer(new unsigned char[kRoom]);
          LONG length = 0;
          hr = qmx->getHostInfo(&r, quietId, "<Name>PcName</Name><Type>String</Type><Access>Writeable</Access>",
                                answer.get(), kRoom, &length);
        } else {
          LONG written = 0;
          hr = qmx->writePrinter(&r, quietId, kPrinter, block.data(), static_cast<LONG>(block.size()), &written);
        }
        // Being turned away for lack of memory is a proper answer under this load. Other failures
        // count as unanswered, and the operation's own result in r is not looked at.
        if (hr != S_OK && hr != E_OUTOFMEMORY) ++unanswered;
      });
    }
  }
  // The quiet client is served all along.
  int served = 0;
  // The counter needs no atomic: this thread alone writes it, and it is read after the join. The
  // flag is cleared once the flood has finished, so the loop spans the whole of it.
  std::thread watcher([&] {
    while (flooding.load()) {
      LONG r = -1, id = 0;
      if (quiet->getClientId(&r, &id, "") == S_OK && r == 0) ++served;
    }
  });
  for (std::thread& thread : threads) thread.join();
  flooding = false;
  watcher.join();
  EXPECT_EQ(unanswered.load(), 0);
  EXPECT_GT(served, 0);
  // VmHWM is the highest resident size the process has reached, so a brief peak during the flood
  // is caught although it is read afterwards.
  const std::size_t peak = processStatusKb(server, "VmHWM");
  RecordProperty("serverPeakOverBaselineKb", static_cast<int>(peak - std::min(peak, baseline)));
  if (kMeasuresMemory) {
    // 240 MiB, or 245760 kB, the unit of the two readings. The min() in the subtraction gives 0
    // instead of a huge unsigned number if the peak were below the baseline.
    const std::size_t boundKb = (160u + 80u) * 1024u;  // the budget, its shadow and the allocator's slack
    EXPECT_LT(peak - std::min(peak, baseline), boundKb) << "peak " << peak << " kB over " << baseline << " kB";
  }
  // The variable belongs to the whole test process, so it is put back for the tests that follow:
  // removed if it had no value before, restored otherwise.
  if (options.empty()) {
    ::unsetenv("ASAN_OPTIONS");
  } else {
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
  }
}

}  // namespace
