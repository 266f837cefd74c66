// The peer-to-peer loader server PNQTppls as a process: a loopback peer
// has it start and stop the communication system (the server program
// activated through the client library, driving nothing) and then stop the
// loader, through the loader client library's double; in a private network
// a peer that the setting does not name is refused; the switch "Enable
// P2P" undoes the settings the loader changed; the 9x installation lists
// the loader at logon, starts it, and its removal stops it.
#include "export/Common/QmxSettings.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/net/testing/NetNamespace.h"
#include "platform/registry/registry.h"
#include "platform/rpc/rpc.h"
#include "platform/testing/ProgramRun.h"
#include "server/testing/ComTestSetup.h"
#include "tools/ppls/LoaderServer.h"
#include "tools/ppls/PeerToPeerLoaderInterface.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace com_testing;

constexpr const char* kProductKey = "Software\\NuvelaInkjet";
constexpr const char* kOleKey = "Software\\Microsoft\\OLE";
constexpr const char* kInternetSettingsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr const char* kSettingsSection = "Settings\\";
constexpr DWORD kBoundMs = 30000;

// The loader client library's double, loaded by name as the client library
// and the server's removal load it.
struct LoaderClient {
  using Initialize = DWORD (*)();
  using MachineCall = DWORD (*)(const char*);
  bool load() {
    HMODULE module = LoadLibraryA("PNQTpplc.dll");
    if (!module) return false;
    auto find = [&](const char* name) { return reinterpret_cast<void (*)()>(GetProcAddress(module, name)); };
    initialize = reinterpret_cast<Initialize>(find("Initialize"));
    start = reinterpret_cast<MachineCall>(find("StartRemoteQmx"));
    stop = reinterpret_cast<MachineCall>(find("StopRemoteQmx"));
    stopServer = reinterpret_cast<MachineCall>(find("StopPeerToPeerLoaderServer"));
    return initialize && start && stop && stopServer && initialize() == 0;
  }
  Initialize initialize = nullptr;
  MachineCall start = nullptr, stop = nullptr, stopServer = nullptr;
};

DWORD machineLong(HKEY root, const char* path, const char* name, DWORD fallback = 0xDEAD) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return fallback;
  DWORD value = 0, size = sizeof value, type = 0;
  const LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && type == REG_DWORD ? value : fallback;
}

std::string machineText(const char* path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  char value[64] = {};
  DWORD size = sizeof value - 1;
  const LONG result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(value) : "<no value>";
}

void setValue(HKEY root, const char* path, const char* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

void setText(const char* path, const char* name, const std::string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

// The loader's settings section of the edition ("Local\pnqt\Settings\").
DWORD loaderSetting(const char* name) {
  DWORD value = 0xDEAD;
  QmxSettings().getLong(kSettingsSection, name, value, 0);
  return value;
}

// The port the loader's endpoint has in the map.
WORD loaderPort() {
  char path[128];
  std::snprintf(path, sizeof path,
                "SYSTEM\\CurrentControlSet\\Services\\RpcEptMapper\\Endpoints\\"
                "{7D775E13-BC1E-49EC-A627-95EABE6D528B}");
  return static_cast<WORD>(std::stoi("0" + machineText(path, "ncacn_ip_tcp")));
}

// One call written on the wire by hand from the given address, as a peer
// elsewhere would make it: the reply's status, or -1 when the connection was
// refused, -2 when it was closed without a reply.
LONG rawCall(const char* from, const char* to, unsigned operation, std::uint16_t port = 0) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in source{};
  source.sin_family = AF_INET;
  ::inet_pton(AF_INET, from, &source.sin_addr);
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source), 0) << from;
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(port != 0 ? port : loaderPort());
  ::inet_pton(AF_INET, to, &target.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
    ::close(fd);
    return -1;
  }
  unsigned char request[32] = {'P', 'R', 'Q', '1'};
  const GUID& id = kPeerToPeerLoaderId;
  for (int i = 0; i < 4; ++i) request[4 + i] = static_cast<unsigned char>(id.Data1 >> (8 * i));
  request[8] = static_cast<unsigned char>(id.Data2);
  request[9] = static_cast<unsigned char>(id.Data2 >> 8);
  request[10] = static_cast<unsigned char>(id.Data3);
  request[11] = static_cast<unsigned char>(id.Data3 >> 8);
  std::memcpy(&request[12], id.Data4, 8);
  request[20] = 1;  // version 1.0
  request[24] = static_cast<unsigned char>(operation);
  ::send(fd, request, sizeof request, MSG_NOSIGNAL);
  unsigned char reply[12] = {};
  std::size_t got = 0;
  while (got < sizeof reply) {
    const ssize_t n = ::recv(fd, reply + got, sizeof reply - got, 0);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got != sizeof reply) return -2;
  return static_cast<LONG>(reply[4] | (reply[5] << 8) | (reply[6] << 16) | (reply[7] << 24));
}

// The loader processes of this test's root (a loader that the installation
// started is no child of the test).
std::vector<pid_t> loaderProcesses() {
  std::vector<pid_t> found;
  const std::string rootEntry = "PNQT_ROOT=" + platform::rootPath();
  DIR* proc = ::opendir("/proc");
  if (!proc) return found;
  while (dirent* entry = ::readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::ifstream commandFile("/proc/" + std::string(entry->d_name) + "/cmdline", std::ios::binary);
    std::string program;
    std::getline(commandFile, program, '\0');
    for (char& c : program) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (program.find("pnqtppls") == std::string::npos) continue;
    std::ifstream environmentFile("/proc/" + std::string(entry->d_name) + "/environ", std::ios::binary);
    for (std::string variable; std::getline(environmentFile, variable, '\0');)
      if (variable == rootEntry) found.push_back(pid);
  }
  ::closedir(proc);
  return found;
}

class PeerToPeerLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registerServer());
    ASSERT_TRUE(useUsbTransport());
    endpoint = CreateEventA(nullptr, TRUE, FALSE, platform::rpc::endpointEventName(kPeerToPeerLoaderId).c_str());
    ASSERT_NE(endpoint, nullptr);
  }

  void TearDown() override {
    // No loader outlives its test.
    for (pid_t pid : loaderProcesses()) {
      ADD_FAILURE() << "a loader still runs: " << pid;
      ::kill(pid, SIGKILL);
      waitProcessEnd(static_cast<DWORD>(pid), 10s);
    }
    if (loader) CloseHandle(loader);
    CloseHandle(endpoint);
  }

  bool launchLoader() {
    if (loader) CloseHandle(loader);
    loader = nullptr;
    char line[] = "PNQTppls";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return false;
    CloseHandle(process.hThread);
    loader = process.hProcess;
    return true;
  }

  // Starts the program and waits until it serves (false when it ended first).
  bool startLoader() {
    if (!launchLoader()) return false;
    HANDLE either[] = {endpoint, loader};
    return WaitForMultipleObjects(2, either, FALSE, kBoundMs) == WAIT_OBJECT_0;
  }

  // The program's exit code once it ended by itself, bounded.
  DWORD loaderExit() {
    if (WaitForSingleObject(loader, kBoundMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(loader, &code);
    return code;
  }

  HANDLE endpoint = nullptr;
  HANDLE loader = nullptr;
  LoaderClient client;
};

TEST_F(PeerToPeerLoaderTest, ALoopbackPeerHasTheCommunicationSystemStartedAndStoppedAndThenStopsTheLoader) {
  setValue(HKEY_CURRENT_USER, kInternetSettingsKey, "EnableAutodial", 1);
  ASSERT_TRUE(startLoader());
  ASSERT_TRUE(client.load());
  // Its first run: the switch recorded, remote activation enabled and
  // noted as the loader's own change.
  EXPECT_EQ(machineLong(HKEY_LOCAL_MACHINE, kProductKey, "Enable P2P"), 1u);
  EXPECT_EQ(machineText(kOleKey, "EnableDCOM"), "Y");
  EXPECT_EQ(machineText(kOleKey, "EnableRemoteConnect"), "Y");
  EXPECT_EQ(loaderSetting("SetDCOM"), 1u);
  EXPECT_EQ(loaderSetting("SetRemoteConnect"), 1u);

  // Two holds: the server runs, and autodial is off while it is held.
  ASSERT_EQ(client.start(""), 0u);
  ASSERT_EQ(client.start(""), 0u);
  EXPECT_EQ(machineLong(HKEY_CURRENT_USER, kInternetSettingsKey, "EnableAutodial"), 0u);
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  IQmx* probe = nullptr;
  ASSERT_EQ(CoCreateInstance(kServerClsid, nullptr, CLSCTX_LOCAL_SERVER, kServerIid, reinterpret_cast<void**>(&probe)),
            S_OK);
  const DWORD server = platform::com::serverProcessId(probe);
  probe->Release();
  CoUninitialize();
  ASSERT_NE(server, 0u);

  // The first stop leaves one hold; the second lets the server end and
  // gives the user's autodial value back.
  EXPECT_EQ(client.stop(""), 0u);
  EXPECT_EQ(::kill(static_cast<pid_t>(server), 0), 0) << "still held";
  EXPECT_EQ(client.stop(""), 0u);
  EXPECT_TRUE(waitProcessEnd(server, 30s));
  EXPECT_EQ(machineLong(HKEY_CURRENT_USER, kInternetSettingsKey, "EnableAutodial"), 1u);

  EXPECT_EQ(client.stopServer(""), 0u);
  EXPECT_EQ(loaderExit(), 0u);
  // The endpoint left the map: nobody is asked any more.
  EXPECT_EQ(WaitForSingleObject(endpoint, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(client.start(""), static_cast<DWORD>(EPT_S_NOT_REGISTERED));
}

// A private network with two other computers behind its link (10.77.0.2
// and .3, addresses apart from the loader's computer).
platform::net::testing::TestSubnet twoOtherComputers() {
  platform::net::testing::TestSubnet subnet{"ppl0", "10.77.0.1/24"};
  subnet.apart = {"10.77.0.2", "10.77.0.3"};
  return subnet;
}

// Another computer: only the peer that the setting names is served; with
// none named the loader does not even listen there.
TEST_F(PeerToPeerLoaderTest, APeerThatTheSettingDoesNotNameIsRefused) {
  platform::net::testing::NetNamespace network({twoOtherComputers()});
  PNQT_REQUIRE_NAMESPACE(network);
  ASSERT_TRUE(client.load());
  // A call from another computer, made on its side of the link.
  auto callFrom = [&](const char* from, unsigned operation, std::uint16_t port) {
    LONG answer = -3;
    EXPECT_TRUE(network.inDevices([&] { answer = rawCall(from, "10.77.0.1", operation, port); }));
    return answer;
  };

  ASSERT_TRUE(startLoader());
  EXPECT_EQ(callFrom("10.77.0.2", kStopCommunication, loaderPort()), -1) << "loopback only";
  EXPECT_EQ(rawCall("127.0.0.1", "127.0.0.1", kStopCommunication), 0);
  EXPECT_EQ(client.stopServer(""), 0u);
  ASSERT_EQ(loaderExit(), 0u);

  ASSERT_TRUE(QmxSettings().setString(kSettingsSection, "AllowedPeers", "10.77.0.2, not-an-address", 0));
  ASSERT_TRUE(startLoader());
  const auto port = static_cast<std::uint16_t>(loaderPort());
  EXPECT_EQ(callFrom("10.77.0.2", kStopCommunication, port), 0);
  EXPECT_EQ(callFrom("10.77.0.3", kStopCommunication, port), static_cast<LONG>(RPC_S_ACCESS_DENIED));
  // Refused, the stop of the loader itself does not run either.
  EXPECT_EQ(callFrom("10.77.0.3", kStopServer, port), static_cast<LONG>(RPC_S_ACCESS_DENIED));
  EXPECT_EQ(client.stopServer("127.0.0.1"), 0u);
  EXPECT_EQ(loaderExit(), 0u);
}

// The switch at 0 puts "N" back only where the loader had put "Y"; a
// second loader finds the first and leaves.
TEST_F(PeerToPeerLoaderTest, TheSwitchOffUndoesOnlyWhatTheLoaderChangedAndOneInstanceServes) {
  setText(kOleKey, "EnableRemoteConnect", "y");
  ASSERT_TRUE(client.load());
  ASSERT_TRUE(startLoader());
  HANDLE first = loader;
  loader = nullptr;
  ASSERT_TRUE(launchLoader());
  EXPECT_EQ(loaderExit(), 0u) << "the second instance ends at once";
  CloseHandle(loader);
  loader = first;
  EXPECT_EQ(client.stop(""), 0u) << "the first one serves on";
  EXPECT_EQ(client.stopServer(""), 0u);
  ASSERT_EQ(loaderExit(), 0u);
  EXPECT_EQ(machineText(kOleKey, "EnableDCOM"), "Y");
  EXPECT_EQ(machineText(kOleKey, "EnableRemoteConnect"), "y");
  EXPECT_EQ(loaderSetting("SetRemoteConnect"), 0xDEADu) << "not the loader's change";

  setValue(HKEY_LOCAL_MACHINE, kProductKey, "Enable P2P", 0);
  ASSERT_TRUE(launchLoader());
  EXPECT_EQ(loaderExit(), 0u);
  EXPECT_EQ(WaitForSingleObject(endpoint, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "switched off, it serves nobody";
  EXPECT_EQ(machineText(kOleKey, "EnableDCOM"), "N");
  EXPECT_EQ(loaderSetting("SetDCOM"), 0u);
  EXPECT_EQ(machineText(kOleKey, "EnableRemoteConnect"), "y");
}

// Started by hand, a loader that does not serve says why; the exit codes
// stay those of its starters.
TEST_F(PeerToPeerLoaderTest, ALoaderThatDoesNotServeSaysWhyOnItsErrorStream) {
  using platform::testing::CommandCase;
  ASSERT_TRUE(client.load());
  ASSERT_TRUE(startLoader());
  platform::testing::expectCommand({"PNQTppls", {}, 0, CommandCase::kErr, "PNQTppls: another loader runs already"});
  EXPECT_EQ(client.stopServer(""), 0u);
  ASSERT_EQ(loaderExit(), 0u);
  setValue(HKEY_LOCAL_MACHINE, kProductKey, "Enable P2P", 0);
  platform::testing::expectCommand({"PNQTppls", {}, 0, CommandCase::kErr, "PNQTppls: \"Enable P2P\" is 0"});
}

std::string runAtLogon() {
  char value[261] = {};
  GetProfileStringA("windows", "run", "", value, sizeof value);
  return value;
}

// The 9x installation lists the loader among the programs run at logon
// and starts it; the removal takes it out of the list and has it stop.
TEST_F(PeerToPeerLoaderTest, The9xInstallationStartsTheLoaderAtLogonAndItsRemovalStopsIt) {
  platform::setRootSetting("os", "98");
  ASSERT_TRUE(makeMachineKeys());
  ASSERT_TRUE(writeLocalizationFile());
  // The loader's program in the system folder, as the installation media
  // put it there; another program already runs at logon.
  char folder[MAX_PATH + 1] = {};
  GetSystemDirectoryA(folder, sizeof folder);
  HANDLE file = CreateFileA((std::string(folder) + "\\PNQTppls.exe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  ASSERT_TRUE(WriteProfileStringA("windows", "run", "other.exe"));

  ASSERT_EQ(runProgram("PNQTcoms -install"), 0u);
  // The module prefix is the edition's, lower-cased.
  EXPECT_EQ(runAtLogon(), "other.exe,pnqtppls.exe");
  ASSERT_EQ(WaitForSingleObject(endpoint, kBoundMs), WAIT_OBJECT_0) << "the loader serves";
  const std::vector<pid_t> started = loaderProcesses();
  ASSERT_EQ(started.size(), 1u);
  ASSERT_TRUE(client.load());
  EXPECT_EQ(client.stop(""), 0u);

  ASSERT_EQ(runProgram("PNQTcoms -uninstall"), 0u);
  EXPECT_EQ(runAtLogon(), "other.exe");
  EXPECT_TRUE(waitProcessEnd(static_cast<DWORD>(started[0]), 30s));
}

TEST(PeerAccess, TheSameUserOfThisComputerAndOnlyTheNamedOtherComputersAreServed) {
  const unsigned me = static_cast<unsigned>(::geteuid()), other = me + 1;
  struct Case {
    const char* setting;
    const char* caller;
    bool local;
    bool userKnown;
    unsigned uid;
    bool allowed;
  };
  const Case cases[] = {
      {"", "127.0.0.1", true, true, me, true},
      {"", "127.8.9.10", true, true, me, true},
      {"", "127.0.0.1", true, true, other, false},
      {"", "127.0.0.1", true, false, me, false},
      {"", "127.0.0.1", false, false, me, false},
      {"", "10.77.0.2", false, false, 0, false},
      {"", "", true, true, me, false},
      // This computer's own addresses, named or not: its users, not its
      // addresses, decide.
      {"", "10.77.0.3", true, true, me, true},
      {"10.77.0.2", "10.77.0.2", true, true, me, true},
      {"10.77.0.2", "10.77.0.2", true, true, other, false},
      {"10.77.0.2", "10.77.0.2", true, false, 0, false},
      {"", "10.77.0.3", true, true, other, false},
      // Other computers.
      {"10.77.0.2", "10.77.0.2", false, false, 0, true},
      {"10.77.0.2", "10.77.0.20", false, false, 0, false},
      {"10.77.0.2,10.77.0.5", "10.77.0.5", false, false, 0, true},
      {"10.77.0.2 ; 10.77.0.5", "10.77.0.5", false, false, 0, true},
      {"host.example, 10.77.0.256, 1.2.3", "10.77.0.256", false, false, 0, false},
      {"10.77.0.2", "::ffff:10.77.0.2", false, false, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PeerAccess(c.setting).allows(c.caller, c.local, c.userKnown, c.uid), c.allowed)
        << c.setting << " / " << c.caller << " / " << c.local << " / " << c.uid;
  EXPECT_FALSE(PeerAccess("").servesOtherComputers());
  EXPECT_FALSE(PeerAccess("host.example, 10.77.0.256").servesOtherComputers()) << "nothing valid named";
  EXPECT_TRUE(PeerAccess("10.77.0.2").servesOtherComputers());
}

// A start that cannot hold the communication system (here: no client
// library of this program's prefix) leaves autodial off; starts after it
// must not take that 0 for the user's value, which the stop gives back.
TEST(SystemStarter, StartsThatFailedDoNotLoseTheUsersAutodialValue) {
  setValue(HKEY_CURRENT_USER, kInternetSettingsKey, "EnableAutodial", 1);
  SystemStarter starter;
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_NE(starter.start(), 0) << attempt;
    EXPECT_EQ(machineLong(HKEY_CURRENT_USER, kInternetSettingsKey, "EnableAutodial"), 0u) << attempt;
  }
  EXPECT_EQ(starter.stop(), 0);
  EXPECT_EQ(machineLong(HKEY_CURRENT_USER, kInternetSettingsKey, "EnableAutodial"), 1u);
}

// The loader knows the owner of a loopback caller's socket: another user
// of this computer is refused before the operation runs.
TEST_F(PeerToPeerLoaderTest, AnotherUserOfThisComputerIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to call as another user";
  ASSERT_TRUE(client.load());
  ASSERT_TRUE(startLoader());
  // Found as the test's user: the other user cannot read the root.
  const auto port = static_cast<std::uint16_t>(loaderPort());
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    ::_exit(rawCall("127.0.0.1", "127.0.0.1", kStopCommunication, port) == static_cast<LONG>(RPC_S_ACCESS_DENIED) ? 0
                                                                                                                  : 4);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The loader's own user is served.
  EXPECT_EQ(rawCall("127.0.0.1", "127.0.0.1", kStopCommunication), 0);
  EXPECT_EQ(client.stopServer(""), 0u);
  EXPECT_EQ(loaderExit(), 0u);
}

// The same from this computer's own network addresses: another user is
// refused from each of them, the one the setting names among them, while
// the loader's own user is served from any.
TEST_F(PeerToPeerLoaderTest, AnotherUserOfThisComputerIsRefusedFromEachOfItsAddresses) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to call as another user";
  platform::net::testing::NetNamespace network({{"ppl0", "10.77.0.1/24", {"10.77.0.2", "10.77.0.3"}}});
  PNQT_REQUIRE_NAMESPACE(network);
  ASSERT_TRUE(client.load());
  ASSERT_TRUE(QmxSettings().setString(kSettingsSection, "AllowedPeers", "10.77.0.2", 0));
  ASSERT_TRUE(startLoader());
  const auto port = static_cast<std::uint16_t>(loaderPort());
  for (const char* from : {"10.77.0.2", "10.77.0.3", "10.77.0.1"}) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
      ::_exit(rawCall(from, "10.77.0.1", kStopCommunication, port) == static_cast<LONG>(RPC_S_ACCESS_DENIED) ? 0 : 4);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << from << ": " << status;
    EXPECT_EQ(rawCall(from, "10.77.0.1", kStopCommunication, port), 0) << from;
  }
  EXPECT_EQ(client.stopServer("127.0.0.1"), 0u);
  EXPECT_EQ(loaderExit(), 0u);
}

}  // namespace
