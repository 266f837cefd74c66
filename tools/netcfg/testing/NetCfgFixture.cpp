/*
 * Gives end-to-end tests a private network with a simulated printer, the registry settings that
 * the real programs read, and ways to start those programs and drive their dialog. SetUp creates
 * the network, registers the server and one transport, writes the model and then starts the
 * device. A test next creates a Program, whose process sees those settings and devices, and works
 * on its dialog through the helpers here. TearDown takes the devices away before the network they
 * live in.
 */
#include "tools/netcfg/testing/NetCfgFixture.h"

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryPaths.h"
#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "server/testing/ComTestSetup.h"

#include <fstream>
#include <sstream>

namespace netcfg_testing {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

Query configurationDialog() {
  Query query = Query::ofText("Network Configuration");
  query.className = "#32770";
  return query;
}

// The list shows port names, not addresses, so the rows are selected in turn and the address field
// is read back. The matching row stays selected, ready for submitAddress.
bool selectDeviceAt(UiDriver& ui, HWND dialog, const std::string& address) {
  HWND list = ui.child(dialog, kDevices);
  const int rows = static_cast<int>(ui.items(list).size());
  for (int row = 0; row < rows; ++row) {
    if (ui.select(list, row) && ui.text(ui.child(dialog, kAddress)) == address) return true;
  }
  return false;
}

bool submitAddress(UiDriver& ui, HWND dialog, const std::string& address) {
  HWND field = ui.child(dialog, kAddress);
  ui.focusOn(field);
  // Ctrl+A selects the old text so that typing replaces it; otherwise the new address would be
  // mixed with the old one.
  ui.pressKey(field, 'A', {VK_CONTROL});
  return ui.type(field, address) && ui.click(ui.child(dialog, kSetAddress));
}

bool waitUntilTheProgramIsIdle(UiDriver& ui) {
  // This holds at once when no such window is up, so it marks the end of work only if that work
  // has already begun.
  return ui.waitUntil([&] { return !ui.find(Query::ofText("Please Wait")); });
}

Program::Program(const std::string& commandLine) {
  // CreateProcessA takes a writable command line, hence the copy of the const argument.
  std::string line = commandLine;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_))
    process_ = {};
  // After a failed start the handle is null: the test records the failure and goes on, exitCode
  // returns STILL_ACTIVE and the destructor does nothing.
  EXPECT_NE(process_.hProcess, nullptr) << commandLine << ": " << GetLastError();
}

Program::~Program() {
  if (!process_.hProcess) return;
  if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
    // A failed test leaves the program's dialog open: closing it ends the program.
    for (HWND window : platform::user::testing::UiDriver(1000).topLevelWindows()) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      // Only this process's windows are closed, as a test may have other programs running. Posting
      // returns at once even if the dialog's thread is busy.
      if (owner == process_.dwProcessId) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    }
    WaitForSingleObject(process_.hProcess, kBound);
  }
  CloseHandle(process_.hProcess);
  CloseHandle(process_.hThread);
}

DWORD Program::exitCode(DWORD bound) {
  if (!process_.hProcess || WaitForSingleObject(process_.hProcess, bound) != WAIT_OBJECT_0) return STILL_ACTIVE;
  // STILL_ACTIVE is 259, so a program that hangs or never started cannot pass for one that ended
  // with 0.
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

void NetCfgFixture::SetUp() {
  // The namespace first: every program started later lives in it.
  stage = std::make_unique<sim::testing::Stage>(true);
  PNQT_REQUIRE_STAGE(*stage);
  ASSERT_TRUE(com_testing::registerServer());
  QmxSettings settings;
  if (protocol == sim::NetProtocol::Dov3) {
    ASSERT_TRUE(settings.setString("Transports\\Network", "DOV3", "PNQThbn3.dll", 0));
    // The edition's own model brings the kinds listed for the transport.
    ASSERT_TRUE(settings.setLong("Runtime\\SupportedDevices\\", "DOV3CpdPrinter", 1, 0));
  } else {
    ASSERT_TRUE(settings.setString("Transports\\Network", "DAZ1", "PNQThbn1.dll", 0));
  }
  ASSERT_TRUE(settings.setString("Runtime", "DefaultModelName", "PNQT Model 5", 0));
  setDefaultModel(kModel);
  // The DAZ1 transport looks the models up under the product key itself
  // (not under its Qmx root, where the editions keep their Runtime values):
  // the model is written there too, so that the printer gets its port name.
  const std::string daz1Models = Localize::getInstance()->getProductKeyPath() + "Local\\pnqt\\Runtime";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, daz1Models.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD model = kModel;
  RegSetValueExA(key, "DefaultModelId", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&model), sizeof model);
  // The size counts the terminating null: 12 characters and 1 make 13.
  RegSetValueExA(key, "DefaultModelName", 0, REG_SZ, reinterpret_cast<const BYTE*>("PNQT Model 5"), 13);
  RegCloseKey(key);

  sim::NetConfig config = deviceConfig();
  config.address = stage->device;
  // The last three bytes end up in the port name that tests expect, such as PNQT_Model_5_11bb22;
  // the other device ends in 33 to stay distinct.
  config.mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x22};
  config.name = "SIMPRN";
  // The high half of the model is the vendor and the low half the product: 0x0ABC0005 gives 0x0ABC
  // and 0x0005.
  config.device.identity.vendorId = static_cast<std::uint16_t>(kModel >> 16);
  config.device.identity.productId = static_cast<std::uint16_t>(kModel & 0xFFFF);
  device = std::make_unique<sim::NetDevice>(config);
  ASSERT_EQ(device->start(), "");
}

// Runs even when an ASSERT in SetUp failed, so each pointer may still be null here, which reset()
// allows.
void NetCfgFixture::TearDown() {
  otherDevice.reset();
  device.reset();
  stage.reset();
}

// Needs the stage from SetUp. Call it before starting the program, so that the first enumeration
// can find both devices.
void NetCfgFixture::startOtherDevice() {
  sim::NetConfig config = deviceConfig();
  config.address = stage->otherDevice;
  config.mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x33};
  config.name = "SIMOTHER";
  config.device.identity.vendorId = static_cast<std::uint16_t>(kModel >> 16);
  config.device.identity.productId = static_cast<std::uint16_t>(kModel & 0xFFFF);
  otherDevice = std::make_unique<sim::NetDevice>(config);
  ASSERT_EQ(otherDevice->start(), "");
}

sim::NetConfig NetCfgFixture::deviceConfig() const {
  sim::NetConfig config;
  config.protocol = protocol;
  // DAZ1 uses only its own port; a DOV3 device keeps the network's
  // defaults, which the namespace has to itself.
  if (protocol == sim::NetProtocol::Daz1)
    config.tcpPort = config.udpPort = config.probePort = config.hcpPort = config.hcp1Port = 0;
  return config;
}

// A test may call this again after SetUp to make the printers a foreign model; the copy under the
// DAZ1 key keeps kModel.
void NetCfgFixture::setDefaultModel(DWORD model) {
  QmxSettings settings;
  ASSERT_TRUE(settings.setLong("Runtime", "DefaultModelId", model, 0));
}

std::string NetCfgFixture::installToPort() {
  char product[MAX_PATH] = {};
  getProductRegistryKey(Localize::getInstance()->getModule(), product);
  const std::string path = std::string(product) + "\\CustomInstall\\" + Localize::getInstance()->getLocalId();
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<none>";
  char value[512] = {};
  // The last byte stays zero, so the text is terminated even if the stored value is not.
  DWORD size = sizeof value - 1;
  const LONG read = RegQueryValueExA(key, "InstallToPort", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return read == ERROR_SUCCESS ? std::string(value) : "<none>";
}

std::string NetCfgFixture::portsFile() const { return "c:\\ports.ini"; }

std::string NetCfgFixture::portsFileText() const {
  std::string hostPath;
  platform::toHostPath(portsFile(), hostPath);
  std::ifstream in(hostPath, std::ios::binary);
  std::stringstream text;
  // With an empty or unopened file this sets only the stream's fail state, and str() still gives
  // "".
  text << in.rdbuf();
  return text.str();
}

}  // namespace netcfg_testing
