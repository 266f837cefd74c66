// The server's installation and control commands as processes of their
// own against a fresh root, and the server running as a service: started
// by a client's activation, stopped under a connected client, killed.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "client/connection/testing/PeerToPeerLoaderDouble.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/services/services.h"
#include "platform/spooler/spooler.h"
#include "server/install/LaunchPermission.h"
#include "server/testing/ComTestSetup.h"
#include "sim/SimDevice.h"

namespace {

using namespace std::chrono_literals;
using namespace com_testing;
namespace svc = platform::services;

// The module prefix as the edition's Localize gives it.
constexpr const char* kService = "pnqt_device";
constexpr const char* kProgramId = "qmx.pnqt";
constexpr const char* kMonitorName = "PNQT Model 1 Port";
constexpr const char* kMonitorKey = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\PNQT Model 1 Port";

std::string classesText(const std::string& path, const char* name = "") {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  char value[1024] = {};
  DWORD size = sizeof value - 1;
  const LONG result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(value) : "<no value>";
}

std::vector<BYTE> launchPermission(const std::string& applicationId) {
  HKEY key = nullptr;
  std::vector<BYTE> bytes;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, ("APPID\\" + applicationId).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return bytes;
  DWORD size = 0;
  if (RegQueryValueExA(key, "LaunchPermission", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
    bytes.resize(size);
    RegQueryValueExA(key, "LaunchPermission", nullptr, nullptr, bytes.data(), &size);
  }
  RegCloseKey(key);
  return bytes;
}

bool machineKeyExists(const char* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

std::string serviceText(const char* value) {
  HKEY key = nullptr;
  const std::string path = std::string("SYSTEM\\CurrentControlSet\\Services\\") + kService;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no service>";
  char data[1024] = {};
  DWORD size = sizeof data - 1;
  RegQueryValueExA(key, value, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  return data;
}

// The service's state and process (0 when it does not exist).
SERVICE_STATUS_PROCESS serviceStatus() {
  SERVICE_STATUS_PROCESS status{};
  SC_HANDLE manager = svc::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  SC_HANDLE service = manager ? svc::OpenServiceA(manager, kService, SERVICE_ALL_ACCESS) : nullptr;
  DWORD needed = 0;
  if (service)
    svc::QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&status), sizeof status,
                              &needed);
  if (service) svc::CloseServiceHandle(service);
  if (manager) svc::CloseServiceHandle(manager);
  return status;
}

class InstallCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(makeMachineKeys());
    ASSERT_TRUE(writeLocalizationFile());
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  }
  void TearDown() override { CoUninitialize(); }

  static DWORD command(const std::string& arguments) { return runProgram("PNQTcoms " + arguments); }

  IQmx* activate(HRESULT expected = S_OK) {
    IQmx* qmx = nullptr;
    const HRESULT hr =
        CoCreateInstance(kServerClsid, nullptr, CLSCTX_LOCAL_SERVER, kServerIid, reinterpret_cast<void**>(&qmx));
    EXPECT_EQ(hr, expected);
    return qmx;
  }

  const std::string clsid = platform::com::textFromGuid(kServerClsid);
};

TEST_F(InstallCommandsTest, InstallRegistersEverythingAndUninstallLeavesTheRootAsItWas) {
  const std::string registryBefore = registryListing();
  const std::string filesBefore = fileListing();

  ASSERT_EQ(command("-install"), 0u);
  // The service, its program path quoted.
  const std::string imagePath = serviceText("ImagePath");
  EXPECT_EQ(imagePath.front(), '"') << imagePath;
  EXPECT_NE(imagePath.find("PNQTcoms\" -service"), std::string::npos) << imagePath;
  EXPECT_EQ(serviceText("ObjectName"), "LocalSystem");
  // The class of the service, its program id and application id.
  EXPECT_EQ(classesText(kProgramId), kProgramId);
  EXPECT_EQ(classesText(std::string(kProgramId) + "\\CLSID"), clsid);
  EXPECT_EQ(classesText("AppId\\" + clsid), kProgramId);
  EXPECT_EQ(classesText("AppId\\" + clsid, "LocalService"), kService);
  EXPECT_EQ(classesText("AppId\\" + clsid, "ServiceParameters"), "");
  EXPECT_EQ(classesText("CLSID\\" + clsid), kProgramId);
  EXPECT_EQ(classesText("CLSID\\" + clsid, "AppId"), clsid);
  EXPECT_EQ(classesText("CLSID\\" + clsid + "\\LocalService"), kService);
  EXPECT_EQ(classesText("CLSID\\" + clsid + "\\ProgId"), kProgramId);
  // The proxy of both interfaces.
  const std::string iid = platform::com::textFromGuid(kServerIid);
  EXPECT_EQ(classesText("Interface\\" + iid + "\\ProxyStubClsid32"), iid);
  EXPECT_EQ(classesText("Interface\\" + platform::com::textFromGuid(kEventSinkIid) + "\\ProxyStubClsid32"), iid);
  EXPECT_NE(classesText("CLSID\\" + iid + "\\InprocServer32"), "<no key>");

  // Installing again renews the registration: one set, one "Everyone" entry.
  ASSERT_EQ(command("-install"), 0u);
  std::vector<LaunchEntry> entries;
  ASSERT_TRUE(readLaunchEntries(launchPermission(clsid), entries));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[1].sid, "S-1-5-18");
  EXPECT_EQ(entries[2].sid, "S-1-5-4");
  EXPECT_EQ(entries[3].sid, "S-1-1-0");
  for (const LaunchEntry& entry : entries) EXPECT_EQ(entry.mask, 1u);

  ASSERT_EQ(command("-uninstall"), 0u);
  EXPECT_EQ(registryListing(), registryBefore);
  EXPECT_EQ(fileListing(), filesBefore);
}

TEST_F(InstallCommandsTest, ACommandThatFailsSaysSoInItsExitCode) {
  // Before the system is installed.
  EXPECT_EQ(command("-addtransport PNQTusb1"), ERROR_NOT_READY);
  EXPECT_EQ(command("-addmonitor"), ERROR_NOT_READY);
  // Started as the service, but not by the manager.
  EXPECT_EQ(command("-service"), ERROR_FAILED_SERVICE_CONTROLLER_CONNECT);

  ASSERT_EQ(command("-install"), 0u);
  struct Case {
    const char* arguments;
    DWORD exitCode;
  };
  const Case cases[] = {
      {"-addtransport ..\\evil", ERROR_INVALID_PARAMETER},
      {"-addtransport C:evil", ERROR_INVALID_PARAMETER},
      {"-addtransport /tmp/evil", ERROR_INVALID_PARAMETER},
      {"-addtransport nosuchmodule", ERROR_INVALID_PARAMETER},
      {"-addtransport PNQT usb1", 0},  // blanks go, letters are lowered: "pnqtusb1"
  };
  for (const Case& c : cases) EXPECT_EQ(command(c.arguments), c.exitCode) << c.arguments;
  ASSERT_EQ(command("-uninstall"), 0u);
}

// The spooler's monitors as "name|library", and its ports as "port|monitor".
std::vector<std::string> spoolerMonitors() {
  DWORD needed = 0, returned = 0;
  EnumMonitorsA(nullptr, 2, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed + 1);
  std::vector<std::string> names;
  if (!EnumMonitorsA(nullptr, 2, buffer.data(), needed, &needed, &returned)) return {"<failed>"};
  const auto* list = reinterpret_cast<const MONITOR_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < returned; ++i) names.push_back(std::string(list[i].pName) + "|" + list[i].pDLLName);
  return names;
}

std::vector<std::string> spoolerPorts() {
  DWORD needed = 0, returned = 0;
  EnumPortsA(nullptr, 2, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed + 1);
  std::vector<std::string> names;
  if (!EnumPortsA(nullptr, 2, buffer.data(), needed, &needed, &returned)) return {"<failed>"};
  const auto* list = reinterpret_cast<const PORT_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < returned; ++i) names.push_back(std::string(list[i].pPortName) + "|" + list[i].pMonitorName);
  return names;
}

// The system's spooler service is registered when the spooler first runs:
// the machine's, not the installation's.
std::string withoutSpoolerService(const std::string& listing) {
  std::istringstream lines(listing);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("HKLM\\SYSTEM\\CurrentControlSet\\Services\\Spooler", 0) != 0) kept += line + "\n";
  return kept;
}

// The installation's road to a print queue: the spooler process loads the
// monitor the command adds, the monitor reaches the device through the
// installed service, and deleting the monitor takes its ports away again.
TEST_F(InstallCommandsTest, AddMonitorHasTheSpoolerLoadTheMonitorAndDeleteMonitorRemovesIt) {
  sim::Config config;
  config.scanner = sim::Generation::None;
  config.hid = false;
  config.identity.portNumber = 4;
  config.identity.serialNumber = "INS0004";
  sim::SimDevice device(config);
  ASSERT_EQ(device.plugIn(), 0u);
  // The device's own keys are the machine's, there before and after.
  const std::string registryBefore = registryListing();
  const std::string filesBefore = fileListing();

  ASSERT_EQ(command("-install"), 0u);
  ASSERT_TRUE(useUsbTransport());
  ASSERT_EQ(command("-addmonitor"), 0u);
  EXPECT_EQ(spoolerMonitors(), std::vector<std::string>{std::string(kMonitorName) + "|pnqtlmpm.dll"});
  EXPECT_EQ(spoolerPorts(), std::vector<std::string>{std::string("USB004|") + kMonitorName});
  // Adding it again is no failure and changes nothing.
  EXPECT_EQ(command("/addmonitor"), 0u);
  EXPECT_EQ(spoolerMonitors().size(), 1u);

  EXPECT_EQ(command("-deletemonitor"), 0u);
  EXPECT_TRUE(spoolerMonitors().empty());
  EXPECT_TRUE(spoolerPorts().empty());
  EXPECT_FALSE(machineKeyExists(kMonitorKey));
  // Nothing left to delete is no failure either.
  EXPECT_EQ(command("-deletemonitor"), 0u);

  ASSERT_EQ(command("-addmonitor"), 0u);
  ASSERT_EQ(command("-uninstall"), 0u);
  EXPECT_TRUE(spoolerMonitors().empty()) << "uninstalling removes the monitor";
  EXPECT_TRUE(platform::spooler::stopSpooler(60000));
  EXPECT_EQ(withoutSpoolerService(registryListing()), registryBefore);
  EXPECT_EQ(fileListing(), filesBefore);
}

TEST_F(InstallCommandsTest, AClientReachesTheServiceAndSuspendAndResumeSwitchTheSystem) {
  platform::setRootSetting("ServiceStopWaitMs", "2000");
  ASSERT_EQ(command("-install"), 0u);
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  LONG result = -1, clientId = 0;
  ASSERT_EQ(qmx->getClientId(&result, &clientId, ""), S_OK);
  EXPECT_EQ(result, 0);
  SERVICE_STATUS_PROCESS running = serviceStatus();
  EXPECT_EQ(running.dwCurrentState, SERVICE_RUNNING);
  EXPECT_EQ(running.dwProcessId, platform::com::serverProcessId(qmx));

  // Suspending stops the service under the connected client: its next call
  // fails at once instead of hanging.
  ASSERT_EQ(command("-suspend"), 0u);
  EXPECT_TRUE(waitProcessEnd(running.dwProcessId, 30s));
  EXPECT_EQ(qmx->getClientId(&result, &clientId, ""), HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE));
  qmx->Release();
  EXPECT_EQ(classesText("CLSID\\" + clsid), "<no key>");
  EXPECT_EQ(serviceText("ImagePath"), "<no service>");
  EXPECT_EQ(activate(REGDB_E_CLASSNOTREG), nullptr);

  // Suspending again finds nothing left to switch off.
  EXPECT_EQ(command("-suspend"), 0u);
  ASSERT_EQ(command("-resume"), 0u);
  qmx = activate();
  ASSERT_NE(qmx, nullptr);
  EXPECT_EQ(qmx->getClientId(&result, &clientId, ""), S_OK);
  EXPECT_EQ(result, 0);
  qmx->Release();
  ASSERT_EQ(command("-uninstall"), 0u);
  EXPECT_EQ(serviceStatus().dwCurrentState, 0u) << "the service is gone";
}

TEST_F(InstallCommandsTest, AKilledServiceProgramIsSeenStoppedAndStartedAgainByTheNextClient) {
  ASSERT_EQ(command("-install"), 0u);
  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  const DWORD pid = platform::com::serverProcessId(qmx);
  ASSERT_NE(pid, 0u);
  ::kill(static_cast<pid_t>(pid), SIGKILL);
  ASSERT_TRUE(waitProcessEnd(pid, 30s));
  LONG result = -1, clientId = 0;
  EXPECT_EQ(qmx->getClientId(&result, &clientId, ""), HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE));
  qmx->Release();
  EXPECT_EQ(serviceStatus().dwCurrentState, SERVICE_STOPPED);

  qmx = activate();
  ASSERT_NE(qmx, nullptr);
  EXPECT_EQ(qmx->getClientId(&result, &clientId, ""), S_OK);
  EXPECT_NE(platform::com::serverProcessId(qmx), pid);
  qmx->Release();
  ASSERT_EQ(command("-uninstall"), 0u);
}

std::string machineText(const char* path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  char value[1024] = {};
  DWORD size = sizeof value - 1;
  const LONG result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(value) : "<no value>";
}

std::string runAtLogon() {
  char value[261] = {};
  GetProfileStringA("windows", "run", "", value, sizeof value);
  return value;
}

// The 9x line has no services: the server is a local server that COM
// starts with "-embedding", its class naming the program.
TEST_F(InstallCommandsTest, OnThe9xLineTheServerIsALocalServerThatActivationStartsAndUninstallLeavesTheRootAsItWas) {
  platform::setRootSetting("os", "98");
  // Another program runs at logon; the peer-to-peer loader is not installed.
  ASSERT_TRUE(WriteProfileStringA("windows", "run", "other.exe"));
  const std::string registryBefore = registryListing();
  const std::string filesBefore = fileListing();

  ASSERT_EQ(command("-install"), 0u);
  EXPECT_EQ(serviceText("ImagePath"), "<no service>");
  EXPECT_EQ(classesText("CLSID\\" + clsid), kProgramId);
  EXPECT_EQ(classesText("CLSID\\" + clsid, "AppId"), clsid);
  const std::string program = classesText("CLSID\\" + clsid + "\\LocalServer32");
  EXPECT_NE(program.find("\\PNQTcoms"), std::string::npos) << program;
  EXPECT_EQ(classesText("CLSID\\" + clsid + "\\ProgID"), kProgramId);
  EXPECT_EQ(classesText("CLSID\\" + clsid + "\\LocalService"), "<no key>");
  EXPECT_EQ(classesText(kProgramId), kProgramId);
  EXPECT_EQ(classesText(std::string(kProgramId) + "\\CLSID"), clsid);
  EXPECT_EQ(classesText("AppId\\" + clsid), kProgramId);
  EXPECT_EQ(classesText("AppId\\" + clsid, "LocalService"), "<no value>");
  EXPECT_TRUE(launchPermission(clsid).empty());
  const std::string iid = platform::com::textFromGuid(kServerIid);
  EXPECT_EQ(classesText("Interface\\" + platform::com::textFromGuid(kEventSinkIid) + "\\ProxyStubClsid32"), iid);
  EXPECT_EQ(runAtLogon(), "other.exe");

  IQmx* qmx = activate();
  ASSERT_NE(qmx, nullptr);
  LONG result = -1, clientId = 0;
  EXPECT_EQ(qmx->getClientId(&result, &clientId, ""), S_OK);
  EXPECT_EQ(result, 0);
  DWORD pid = platform::com::serverProcessId(qmx);
  qmx->Release();
  // Its last client gone, the server started by activation ends.
  EXPECT_TRUE(waitProcessEnd(pid, 30s));

  ASSERT_EQ(command("-suspend"), 0u);
  EXPECT_EQ(classesText("CLSID\\" + clsid), "<no key>");
  EXPECT_EQ(classesText(kProgramId), "<no key>");
  EXPECT_EQ(activate(REGDB_E_CLASSNOTREG), nullptr);
  ASSERT_EQ(command("-resume"), 0u);
  qmx = activate();
  ASSERT_NE(qmx, nullptr);
  EXPECT_EQ(qmx->getClientId(&result, &clientId, ""), S_OK);
  pid = platform::com::serverProcessId(qmx);
  qmx->Release();
  EXPECT_TRUE(waitProcessEnd(pid, 30s));

  // Installing again finds the system installed and changes nothing.
  ASSERT_EQ(command("-install"), 0u);
  ASSERT_EQ(command("-uninstall"), 0u);
  EXPECT_EQ(runAtLogon(), "other.exe");
  // The removal asked this computer's loader to stop, through the loader's
  // client library (its double keeps the record of its calls in the root).
  EXPECT_EQ(machineText(pplc_double::kDoubleKey, "Calls"), "Initialize;StopPeerToPeerLoaderServer();");
  SHDeleteKeyA(HKEY_LOCAL_MACHINE, pplc_double::kDoubleKey);
  EXPECT_EQ(registryListing(), registryBefore);
  EXPECT_EQ(fileListing(), filesBefore);
}

}  // namespace
