// The port monitor user interface end to end: the spooler process loads
// PNQTlmpm, whose client library drives a simulated USB device; PNQTpmui,
// loaded by name as the spooler loads it, reaches the monitor only through
// the spooler's transceive channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <atomic>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>
#include <set>
#include <string>
#include <vector>

#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryKey.h"
#include "monitor/binding/QmxClient.h"
#include "monitorui/core/PortMonitorUi.h"
#include "monitorui/core/XcvCalls.h"
#include "monitorui/dialogs/PortDialogs.h"
#include "export/Common/Localize.h"
#include "export/Common/OsVersion.h"
#include "monitorui/dialogs/UiShared.h"
#include "platform/base/base.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/net/testing/NetNamespace.h"
#include "platform/net/testing/NetStage.h"
#include "platform/spooler/spooler.h"
#include "platform/shell/shell.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "server/testing/ComTestSetup.h"
#include "sim/NetDevice.h"
#include "sim/SimDevice.h"

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

constexpr std::uint32_t kPort = 3;
constexpr DWORD kBound = 60000;
const char* const kPortName = "USB003";
const char* const kMonitorName = "Test Model Port";

// The wait window (untitled) disables the device list editor until the
// discovery ends; clicks on the editor before then are lost, as a hand's are.
// Asking the editor's thread first (it answers only from a message loop)
// passes the moment between the discover dialog and the wait window, when
// the editor is enabled yet its thread has not shown the wait window.
bool discoveryOver(const UiDriver& ui, HWND editor) {
  ui.focus(editor);
  return ui.isEnabled(editor) && ui.isEnabled(ui.child(editor, 1018));
}

struct MonitorUiTable {
  DWORD size;
  BOOL (*addPortUi)(LPCWSTR, HWND, LPCWSTR, LPWSTR*);
  BOOL (*configurePortUi)(LPCWSTR, HWND, LPCWSTR);
  BOOL (*deletePortUi)(LPCWSTR, HWND, LPCWSTR);
};

class PortMonitorUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com_testing::registerServer());
    ASSERT_TRUE(com_testing::useUsbTransport());
    QmxSettings settings;
    ASSERT_TRUE(settings.setString("Runtime", "DefaultModelName", "Test_Model", 0));
    sim::Config config;
    config.scanner = sim::Generation::None;
    config.hid = false;
    config.identity.portNumber = kPort;
    config.identity.serialNumber = "PMUI003";
    device = std::make_unique<sim::SimDevice>(config);
    ASSERT_EQ(device->plugIn(), 0u);

    MONITOR_INFO_2A monitor{const_cast<LPSTR>(kMonitorName), nullptr, const_cast<LPSTR>("PNQTlmpm.dll")};
    ASSERT_TRUE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor)));
    PRINTER_INFO_2A info{};
    info.pPrinterName = const_cast<LPSTR>("Queue");
    info.pPortName = const_cast<LPSTR>(kPortName);
    info.pDriverName = const_cast<LPSTR>("Driver");
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(printer, nullptr);
    ClosePrinter(printer);

    library = LoadLibraryA("PNQTpmui.dll");
    ASSERT_NE(library, nullptr);
    auto initialize = reinterpret_cast<const MonitorUiTable* (*)()>(
        reinterpret_cast<void*>(GetProcAddress(library, "InitializePrintMonitorUI")));
    ASSERT_NE(initialize, nullptr);
    table = initialize();
    ASSERT_NE(table, nullptr);
    // The dialogs below run from this program's own copy of the library's
    // code and resources, bound to the client library as PNQTpmui is.
    pmui::uiState().moduleInstance = library;
    Localize::createInstance(library);
    owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
  }

  void TearDown() override {
    if (owner) DestroyWindow(owner);
    Localize::destroyInstance();
    if (library) FreeLibrary(library);
    EXPECT_TRUE(platform::spooler::stopSpooler(kBound));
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
    for (DWORD i = 0; i < returned; ++i) names.push_back(list[i].pPortName);
    return names;
  }

  // Calls an export on a thread of its own, as the spooler's caller does
  // (its owner window made there), while `drive` acts on the dialogs from
  // the test's thread. Whatever the driving left open, or what shows only
  // after it gave up, is cancelled until the export has returned (bounded),
  // so a failed step never leaves the export waiting: the export's own
  // dialogs, and the dialog of the network configuration program that it
  // runs and waits for. `bound` bounds each wait of the driver: a loaded
  // machine starts the services slowly.
  BOOL runExport(const std::function<BOOL(HWND)>& call, const std::function<void(UiDriver&)>& drive,
                 DWORD bound = 30000) {
    BOOL result = FALSE;
    std::atomic<DWORD> uiThread{0};
    std::atomic<bool> done{false};
    std::thread ui([&] {
      uiThread = GetCurrentThreadId();
      HWND window = CreateWindowExA(0, "STATIC", "spooler caller", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                    nullptr, nullptr);
      result = call(window);
      done = true;
      DestroyWindow(window);  // a window change: wakes the driver's wait
    });
    UiDriver driver(bound);
    drive(driver);
    auto openDialogs = [&] {
      std::vector<HWND> open;
      for (HWND window : driver.topLevelWindows())
        if ((GetWindowThreadProcessId(window, nullptr) == uiThread || isConfigurationProgram(driver, window)) &&
            driver.isVisible(window) && driver.className(window) == "#32770")
          open.push_back(window);
      return open;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!done && std::chrono::steady_clock::now() < deadline) {
      for (HWND window : openDialogs()) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
      driver.waitUntil([&] { return done || !openDialogs().empty(); });
    }
    ui.join();
    return result;
  }

  // The main dialog of the network configuration program (PNQTcfg), a
  // process of its own, and the ids of its controls.
  static constexpr int kCfgDevices = 1000;
  static constexpr int kCfgAddress = 1001;
  static constexpr int kCfgInstall = 1009;
  static Query configurationDialog() {
    Query query = Query::ofText("Network Configuration");
    query.className = "#32770";
    return query;
  }
  static bool isConfigurationProgram(UiDriver& driver, HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process != GetCurrentProcessId() && driver.text(window) == "Network Configuration";
  }

  // The text of a message box that must come, and its answer.
  static std::string answerBox(UiDriver& ui) {
    HWND box = ui.waitForMessageBox();
    if (!box) return "(no message box)";
    const std::string text = ui.messageBoxText(box);
    ui.answerMessageBox(box, IDOK);
    ui.waitUntilGone(box);
    return text;
  }

  static std::vector<std::vector<std::string>> rows(HWND list) {
    std::vector<std::vector<std::string>> out;
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
      std::vector<std::string> cells;
      for (int column = 0; column < 2; ++column) {
        char buffer[128] = {};
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        cells.push_back(buffer);
      }
      out.push_back(cells);
    }
    return out;
  }

  static void replaceText(UiDriver& ui, HWND edit, const std::string& text) {
    ui.focusOn(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    ui.pressKey(edit, VK_DELETE);
    if (!text.empty()) ui.type(edit, text);
  }

  // The dialog flows of the entries, on their open transceive channel.
  static BOOL addPortFlow(HWND window) {
    if (!pmui::openXcvHandle(5, pmui::buildXcvName("", kMonitorName, "XcvMonitor"), "")) return FALSE;
    const BOOL result = pmui::showAddPortDialog(window);
    pmui::closeXcvHandle(5);
    return result;
  }
  static BOOL configureFlow(HWND window, const std::u16string& port) {
    std::string name(port.begin(), port.end());
    if (!pmui::openXcvHandle(5, pmui::buildXcvName("", name, "XcvPort"), "")) return FALSE;
    const BOOL result = pmui::showConfigurePortDialog(window, port);
    pmui::closeXcvHandle(5);
    return result;
  }

  // The page a help request opens is there, from the library, and holds
  // the request's anchor.
  static bool helpPageHolds(const std::string& request) {
    const std::size_t hash = request.find('#');
    if (hash == std::string::npos) return false;
    std::string host;
    if (platform::toHostPath(request.substr(0, hash), host) != ERROR_SUCCESS) return false;
    std::ifstream page(host);
    const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    return text.find("<html") != std::string::npos &&
           text.find("id=\"" + request.substr(hash + 1) + "\"") != std::string::npos;
  }

  std::unique_ptr<sim::SimDevice> device;
  HMODULE library = nullptr;
  const MonitorUiTable* table = nullptr;
  HWND owner = nullptr;
};

TEST_F(PortMonitorUiTest, TheTableListsTheThreeExportsInTheSpoolersOrder) {
  EXPECT_EQ(table->size, sizeof(MonitorUiTable));
  EXPECT_EQ(reinterpret_cast<void*>(table->addPortUi), reinterpret_cast<void*>(GetProcAddress(library, "addPortUi")));
  EXPECT_EQ(reinterpret_cast<void*>(table->configurePortUi),
            reinterpret_cast<void*>(GetProcAddress(library, "configurePortUi")));
  EXPECT_EQ(reinterpret_cast<void*>(table->deletePortUi),
            reinterpret_cast<void*>(GetProcAddress(library, "deletePortUi")));
}

TEST_F(PortMonitorUiTest, DeletingNeedsAnOwnerAndAKnownPort) {
  ASSERT_EQ(ports(), std::vector<std::string>{kPortName});
  // Without an owner window nothing is sent.
  SetLastError(0);
  EXPECT_FALSE(table->deletePortUi(nullptr, nullptr, u"USB003"));
  EXPECT_EQ(ports(), std::vector<std::string>{kPortName});
  // A port the spooler does not know: the channel does not open.
  EXPECT_FALSE(table->deletePortUi(nullptr, owner, u"NOPORT"));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PORT);
}

// A USB port's name is the device's physical port: the monitor deletes a
// port by clearing the device's port name, which the USB transport cannot
// change. The monitor's refusal reaches the caller as the last error and
// the port stays.
TEST_F(PortMonitorUiTest, DeletingAUsbPortIsRefusedByTheMonitorWithItsStatus) {
  SetLastError(0);
  EXPECT_FALSE(table->deletePortUi(nullptr, owner, u"USB003"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
  EXPECT_EQ(ports(), std::vector<std::string>{kPortName});
}

// The spooler's own port calls load the library that the monitor names
// into the caller and run its table's functions with the caller's window.
TEST_F(PortMonitorUiTest, TheSpoolersPortCallsRunTheLibraryTheMonitorNames) {
  SetLastError(0);
  EXPECT_FALSE(DeletePortA(nullptr, owner, const_cast<LPSTR>("USB003")));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);  // the monitor's answer, through deletePortUi
  EXPECT_FALSE(DeletePortA(nullptr, owner, const_cast<LPSTR>("NOPORT")));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PORT);
  // Deleting needs the caller's window, as the library's function has it.
  EXPECT_FALSE(DeletePortA(nullptr, nullptr, const_cast<LPSTR>("USB003")));
  EXPECT_FALSE(DeletePortA(const_cast<LPSTR>("\\\\elsewhere"), owner, const_cast<LPSTR>("USB003")));
  EXPECT_EQ(GetLastError(), RPC_S_SERVER_UNAVAILABLE);
  EXPECT_EQ(ports(), std::vector<std::string>{kPortName});
}

TEST_F(PortMonitorUiTest, AnAnswerIsReadIntoABufferOfTheSizeTheMonitorNames) {
  pmui::uiState().xcvHandle = nullptr;
  ASSERT_TRUE(pmui::openXcvHandle(5, pmui::buildXcvName("", kMonitorName, "XcvMonitor"), ""));
  {
    XcvCalls calls;
    ASSERT_EQ(calls.doXcv(pmui::uiState().xcvHandle, "", "MonitorUI"), ERROR_SUCCESS);
    const std::u16string expected = u"pnqtpmui.dll";
    ASSERT_EQ(calls.output().size(), (expected.size() + 1) * 2);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(calls.output().data())), expected);
  }
  // A command with nothing to answer is sent once and leaves no output.
  {
    XcvCalls calls;
    EXPECT_EQ(calls.doXcv(pmui::uiState().xcvHandle, "usb003", "ValidatePortName"), ERROR_DUP_NAME);
    EXPECT_TRUE(calls.output().empty());
  }
  EXPECT_TRUE(pmui::closeXcvHandle(5));
}

// The ink-jet brand configures its network ports with the network
// configuration program, never with these dialogs: the entries run that
// program to its end and show nothing of their own.
TEST_F(PortMonitorUiTest, TheInkJetBrandLeavesPortsToTheConfigurationProgram) {
  UiDriver ui;
  const std::size_t before = ui.topLevelWindows().size();
  EXPECT_TRUE(table->addPortUi(nullptr, owner, u"Test Model Port", nullptr));
  EXPECT_TRUE(table->configurePortUi(nullptr, owner, u"USB003"));
  EXPECT_EQ(ui.topLevelWindows().size(), before);
  EXPECT_EQ(ports(), std::vector<std::string>{kPortName});
}

// The configure-port dialog shows the stored properties of the port's
// printer, finds the device active on a worker thread once it shows, and
// writes the true-end-of-job time-out that all ports share.
TEST_F(PortMonitorUiTest, TheConfigureDialogShowsThePrinterAndWritesTheTimeout) {
  platform::shell::clearRequests();
  const BOOL result = runExport([&](HWND window) { return configureFlow(window, u"USB003"); },
                                [&](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText("USB003 Properties"));
    ASSERT_NE(dialog, nullptr);
    HWND list = ui.child(dialog, 1010);
    ASSERT_TRUE(ui.waitUntil([&] { return rows(list).size() == 6 && rows(list)[5][1] == "Active"; }))
        << (rows(list).empty() ? "no rows" : rows(list).back()[1]);
    const auto shown = rows(list);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"Port Name", "USB003"}));
    EXPECT_EQ(shown[1], (std::vector<std::string>{"IP Address/Hostname", "Not Available"}));
    EXPECT_EQ(shown[4][0], "MAC Address");
    EXPECT_EQ(shown[5][0], "Communication Status");
    // Refresh reads everything again and finds the status anew.
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(ui.child(dialog, 1012)); }));
    ui.click(ui.child(dialog, 1012));
    ASSERT_TRUE(ui.waitUntil([&] { return rows(list).size() == 6 && rows(list)[5][1] == "Active"; }));
    // No address: the web page is not opened on "Not Available".
    ui.click(ui.child(dialog, 1011));
    // True end of job on, with a time-out of 15 minutes.
    HWND keep = ui.child(dialog, 1028);
    if (ui.checkState(keep) != BST_CHECKED) ui.click(keep);
    HWND timeout = ui.child(dialog, 1034);
    ASSERT_TRUE(ui.isEnabled(timeout));
    if (ui.checkState(timeout) != BST_CHECKED) ui.click(timeout);
    HWND minutes = ui.child(dialog, 1036);
    ASSERT_TRUE(ui.isEnabled(minutes));
    // An empty time-out is refused and the dialog stays.
    replaceText(ui, minutes, "");
    ui.click(ui.child(dialog, IDOK));
    EXPECT_EQ(answerBox(ui), "Invalid Timeout Value");
    EXPECT_TRUE(ui.isVisible(dialog));
    replaceText(ui, minutes, "15");
    ui.click(ui.child(dialog, IDOK));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
  });
  EXPECT_TRUE(result);
  EXPECT_TRUE(platform::shell::requests().empty());
  QmxSettings settings;
  DWORD minutes = 0;
  ASSERT_TRUE(settings.getLong("Ip1\\Settings\\", "TeojTimeout", minutes, 1));
  EXPECT_EQ(minutes, 15u);
}

TEST_F(PortMonitorUiTest, TheConfigureDialogWithTheTimeoutOffWritesNone) {
  const BOOL result = runExport([&](HWND window) { return configureFlow(window, u"USB003"); },
                                [&](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText("USB003 Properties"));
    ASSERT_NE(dialog, nullptr);
    HWND list = ui.child(dialog, 1010);
    ASSERT_TRUE(ui.waitUntil([&] { return rows(list).size() == 6 && rows(list)[5][1] == "Active"; }));
    HWND keep = ui.child(dialog, 1028);
    if (ui.checkState(keep) != BST_CHECKED) ui.click(keep);
    HWND timeout = ui.child(dialog, 1034);
    if (ui.checkState(timeout) == BST_CHECKED) ui.click(timeout);
    EXPECT_FALSE(ui.isEnabled(ui.child(dialog, 1036)));
    ui.click(ui.child(dialog, IDOK));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
  });
  EXPECT_TRUE(result);
  QmxSettings settings;
  DWORD minutes = 0;
  ASSERT_TRUE(settings.getLong("Ip1\\Settings\\", "TeojTimeout", minutes, 1));
  EXPECT_EQ(minutes, 0xFFFFFFFFu);
}

// The add-port dialog refuses bad input before anything reaches the
// monitor, and a name the spooler already has after asking it; Cancel
// then adds nothing.
TEST_F(PortMonitorUiTest, TheAddPortDialogRefusesBadNamesAndADuplicatePort) {
  platform::shell::clearRequests();
  const BOOL result = runExport([&](HWND window) { return addPortFlow(window); },
                                [&](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText("Add Port"));
    ASSERT_NE(dialog, nullptr);
    HWND ok = ui.child(dialog, IDOK);
    HWND name = ui.child(dialog, 1000);
    HWND address = ui.child(dialog, 1002);
    EXPECT_FALSE(ui.isEnabled(ok));
    EXPECT_FALSE(ui.isEnabled(ui.child(dialog, 1013)));
    ui.type(name, "NetPort");
    EXPECT_FALSE(ui.isEnabled(ok));  // no address yet
    ui.type(address, "10.9.0.99");
    EXPECT_TRUE(ui.isEnabled(ok));
    const struct {
      const char* port;
      const char* address;
      const char* told;
      int focused;
    } refused[] = {
        {" NetPort", "10.9.0.99", "Invalid Input", 1000},
        {"_NetPort", "10.9.0.99", "Invalid Input", 1000},
        {"NetPort", "10.9.0.99/24", "Invalid Input", 1002},
        {"usb003", "10.9.0.99", "Duplicate Logical Port Name. Please Re-enter.", 1000},
    };
    for (const auto& each : refused) {
      replaceText(ui, name, each.port);
      replaceText(ui, address, each.address);
      ui.click(ok);
      EXPECT_EQ(answerBox(ui), each.told) << each.port << " " << each.address;
      EXPECT_TRUE(ui.isVisible(dialog));
      EXPECT_EQ(ui.focus(dialog), ui.child(dialog, each.focused)) << each.port;
    }
    ui.click(ui.child(dialog, 1029));
    ui.click(ui.child(dialog, IDCANCEL));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(ports(), std::vector<std::string>{kPortName});
  const auto opened = platform::shell::requests();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].file, "iexplore.exe");
  EXPECT_EQ(opened[0].parameters, "C:\\WINDOWS\\system32\\pnqtpmui.htm#addport_hlp");
  EXPECT_TRUE(helpPageHolds(opened[0].parameters));
}

// A device that nobody finds at the address is told to the user, and the
// dialog stays open for another address.
TEST_F(PortMonitorUiTest, TheAddPortDialogTellsADeviceThatIsNotFound) {
  const BOOL result = runExport([&](HWND window) { return addPortFlow(window); },
                                [&](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText("Add Port"));
    ASSERT_NE(dialog, nullptr);
    ui.type(ui.child(dialog, 1000), "NetPort");
    ui.type(ui.child(dialog, 1002), "printer-nowhere");
    ui.click(ui.child(dialog, IDOK));
    EXPECT_EQ(answerBox(ui), "Failed to locate the printer you specified.");
    EXPECT_TRUE(ui.isVisible(dialog));
    ui.click(ui.child(dialog, IDCANCEL));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
  }, 60000);
  EXPECT_TRUE(result);
  EXPECT_EQ(ports(), std::vector<std::string>{kPortName});
}

// The device list editor, opened from the add-port dialog: a list file
// with a bad line imports nothing and says which line, and a discovery of
// a host runs through the wait window back to the idle editor.
TEST_F(PortMonitorUiTest, TheDeviceListEditorRefusesABadFileAndRunsADiscovery) {
  const std::string path = "C:\\bad.lst";
  std::string host;
  ASSERT_EQ(platform::toHostPath(path, host), ERROR_SUCCESS);
  {
    std::ofstream file(host);
    file << "<Address>10.9.0.21</Address><PortType>Lpt1</PortType>\n"
         << "<Address>10.9.0.22</Address><PortType>Lpt1</PortType><TrueEndOfJob>7</TrueEndOfJob>\n";
  }
  platform::shell::clearRequests();
  const BOOL result = runExport([&](HWND window) { return addPortFlow(window); }, [&](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText("Add Port"));
    ASSERT_NE(dialog, nullptr);
    ui.click(ui.child(dialog, 1003));
    ui.click(ui.child(dialog, 1008));
    HWND editor = ui.waitFor(Query::ofText("Edit Device List"));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(ui.isEnabled(ui.child(editor, 1015)));  // nothing to export
    EXPECT_FALSE(ui.isEnabled(ui.child(editor, 1016)));
    // Import: the path prompt, then the refusal with the bad line.
    ui.click(ui.child(editor, 1014));
    HWND prompt = ui.waitFor(Query::ofText("Select Import File"));
    ASSERT_NE(prompt, nullptr);
    replaceText(ui, ui.child(prompt, edt1), path);
    ui.click(ui.child(prompt, IDOK));
    const std::string told = answerBox(ui);
    EXPECT_EQ(told.rfind("Cannot read from File", 0), 0u) << told;
    EXPECT_NE(told.find("Line 2"), std::string::npos) << told;
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(ui.child(editor, IDOK)); }));
    EXPECT_TRUE(ui.items(ui.child(editor, 1013)).empty());
    // A file that is not there is refused by the file dialog itself.
    ui.click(ui.child(editor, 1014));
    prompt = ui.waitFor(Query::ofText("Select Import File"));
    ASSERT_NE(prompt, nullptr);
    replaceText(ui, ui.child(prompt, edt1), path + ".none");
    ui.click(ui.child(prompt, IDOK));
    EXPECT_EQ(answerBox(ui), path + ".none\nFile not found.\nCheck the file name and try again.");
    ui.click(ui.child(prompt, IDCANCEL));
    EXPECT_TRUE(ui.waitUntilGone(prompt));
    // Discovery of one host: the wait window comes and goes by itself.
    ui.click(ui.child(editor, 1018));
    HWND discover = ui.waitFor(Query::ofText("Discover Devices"));
    ASSERT_NE(discover, nullptr);
    ui.type(ui.child(discover, 1019), "printer-nowhere");
    ui.click(ui.child(discover, 1026));
    ui.click(ui.child(discover, 1029));
    ui.click(ui.child(discover, IDOK));
    EXPECT_TRUE(ui.waitUntilGone(discover));
    ASSERT_TRUE(ui.waitUntil([&] {
      return discoveryOver(ui, editor);
    }));
    ui.click(ui.child(editor, 1029));
    ui.click(ui.child(editor, IDCANCEL));
    EXPECT_TRUE(ui.waitUntilGone(editor));
    ui.click(ui.child(dialog, IDCANCEL));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
  });
  EXPECT_TRUE(result);
  // Each help button opens the library's page at its own place.
  const auto opened = platform::shell::requests();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].parameters, "C:\\WINDOWS\\system32\\pnqtpmui.htm#discover_hlp");
  EXPECT_EQ(opened[1].parameters, "C:\\WINDOWS\\system32\\pnqtpmui.htm#device_hlp");
  for (const auto& request : opened) EXPECT_TRUE(helpPageHolds(request.parameters)) << request.parameters;
}

// A help page left by an older library is replaced by the library's own.
TEST_F(PortMonitorUiTest, TheHelpPageIsTheLibrarysOwnEvenOverAnOlderOne) {
  std::string host;
  ASSERT_EQ(platform::toHostPath("C:\\WINDOWS\\system32\\pnqtpmui.htm", host), ERROR_SUCCESS);
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);  // makes the folder
  std::ofstream(host) << "<html>old</html>";
  platform::shell::clearRequests();
  pmui::UtilPmUi::LaunchHelpWebPage("#addport_hlp");
  const auto opened = platform::shell::requests();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(helpPageHolds(opened[0].parameters));
}

// The same dialogs against simulated DOV3 network devices in a private
// network: the spooler, the monitor's server and its DOV3 plug-in live in
// the namespace, made before anything else starts. A DOV3 device is named
// by its IPv4 address (its "Address" is its MAC text).
class NetworkPortMonitorUiTest : public PortMonitorUiTest {
 protected:
  static constexpr DWORD kModel = 0x0ABC0005;

  // The test's network: one subnet whose devices are addresses of the host.
  virtual std::vector<platform::net::testing::TestSubnet> subnets() const {
    return {{"t0", "192.168.77.1/24", {"192.168.77.20", "192.168.77.21", "192.168.77.22", "192.168.77.23"}}};
  }

  void SetUp() override {
    network = std::make_unique<platform::net::testing::NetNamespace>(subnets());
    PNQT_REQUIRE_NAMESPACE(*network);
    ASSERT_TRUE(com_testing::registerServer());
    QmxSettings settings;
    ASSERT_TRUE(settings.setString("Transports\\Network", "DOV3", "PNQThbn3.dll", 0));
    ASSERT_TRUE(settings.setLong("Runtime", "DefaultModelId", kModel, 0));
    ASSERT_TRUE(settings.setLong("Runtime\\SupportedDevices\\", "DOV3CpdPrinter", 1, 0));
    // The transport's model table, which names a configured device's port.
    RegistryKey model("Software\\Corvexa\\Zpt\\Local\\TestModel\\Runtime", true);
    model.setValue("DefaultModelId", kModel);
    model.setValue("DefaultModelName", "Test Model");
    startDevice(platform::net::testing::ipv4("192.168.77.20"), {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x22});
    if (HasFatalFailure()) return;
    PortMonitorUiTest::SetUp();
  }

  void TearDown() override {
    if (network && network->ok()) {
      PortMonitorUiTest::TearDown();
      // The monitor's start installed the server as a service, which the
      // client library then started: stopped (and removed) here.
      EXPECT_NE(com_testing::runProgram("PNQTcoms -suspend"), STILL_ACTIVE);
    }
    netDevices.clear();
    network.reset();
  }

  // A device on an address of the host, or (apart) behind the link, in the
  // devices' own namespace.
  void startDevice(std::uint32_t address, sim::Mac mac, DWORD model = kModel, bool apart = false) {
    sim::NetConfig config;
    config.address = address;
    config.mac = mac;
    config.device.identity.vendorId = static_cast<std::uint16_t>(model >> 16);
    config.device.identity.productId = static_cast<std::uint16_t>(model & 0xFFFF);
    netDevices.push_back(std::make_unique<sim::NetDevice>(config));
    std::string why = "no devices' side";
    if (!apart) why = netDevices.back()->start();
    else network->inDevices([&] { why = netDevices.back()->start(); });
    ASSERT_EQ(why, "");
  }

  bool hasPort(const std::string& name) {
    for (const std::string& port : ports())
      if (port == name) return true;
    return false;
  }

  // Types a port name and an address into the add-port dialog and presses OK.
  static void addByAddress(UiDriver& ui, HWND dialog, const std::string& port, const std::string& address) {
    replaceText(ui, ui.child(dialog, 1000), port);
    replaceText(ui, ui.child(dialog, 1002), address);
    ui.click(ui.child(dialog, IDOK));
  }

  // A discovery of one host from the device list editor: the discovery
  // dialog takes the host, and the wait window comes and goes by itself.
  static void discoverHost(UiDriver& ui, HWND editor, const std::string& host) {
    ui.click(ui.child(editor, 1018));
    HWND discover = ui.waitFor(Query::ofText("Discover Devices"));
    ASSERT_NE(discover, nullptr);
    ui.type(ui.child(discover, 1019), host);
    ui.click(ui.child(discover, 1026));
    ui.click(ui.child(discover, IDOK));
    EXPECT_TRUE(ui.waitUntilGone(discover));
    ASSERT_TRUE(ui.waitUntil([&] {
      return discoveryOver(ui, editor);
    }));
  }

  // Clicks the list view's row that reads `row`, as a person does.
  static bool clickRow(UiDriver& ui, HWND list, const std::string& row) {
    const auto texts = ui.items(list);
    const auto found = std::find(texts.begin(), texts.end(), row);
    if (found == texts.end()) return false;
    RECT bounds{};
    if (!SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(found - texts.begin()), reinterpret_cast<LPARAM>(&bounds)))
      return false;
    return ui.clickAt(list, POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
  }

  static bool listed(UiDriver& ui, HWND list, const std::string& row) {
    for (const std::string& item : ui.items(list))
      if (item == row) return true;
    return false;
  }

  // The DOV3 printers the communication system has stored.
  static std::size_t storedPrinters() {
    static std::vector<DWORD> handles;
    handles.clear();
    QmxClient client("PNQTcomc.dll", "", false);
    client.enumPrinters("DOV3", "", [](DWORD, DWORD handle) { handles.push_back(handle); });
    return handles.size();
  }

  // The stored DOV3 printer at a dotted IPv4 address, or 0.
  static DWORD printerAt(QmxClient& client, const std::string& address) {
    std::vector<DWORD> handles;
    client.collectPrinters("DOV3", "", handles);
    const DWORD wanted = platform::net::testing::ipv4(address.c_str());
    for (DWORD handle : handles) {
      LONG number = 0;
      if (client.getLongPrinter(handle, pmui::kIpAddressKey, &number) == ERROR_SUCCESS &&
          static_cast<DWORD>(number) == wanted)
        return handle;
    }
    return 0;
  }
  static std::string portNameOf(QmxClient& client, DWORD handle) {
    char name[80] = {};
    DWORD needed = 0;
    if (client.getStringPrinter(handle, pmui::kPortnameKey, name, sizeof name, &needed) != ERROR_SUCCESS)
      return "(unreadable)";
    return name;
  }
  static LONG trueEndOfJobOf(QmxClient& client, DWORD handle) {
    LONG value = -1;
    client.getLongPrinter(handle, pmui::kTrueEndOfJobKey, &value);
    return value;
  }

  // Opens the device list editor from the add-port dialog and lets `edit`
  // work in it; then both are cancelled.
  BOOL inEditor(const std::function<void(UiDriver&, HWND editor)>& edit) {
    return runExport([&](HWND window) { return addPortFlow(window); }, [&](UiDriver& ui) {
      HWND dialog = ui.waitFor(Query::ofText("Add Port"));
      ASSERT_NE(dialog, nullptr);
      ui.click(ui.child(dialog, 1003));
      ui.click(ui.child(dialog, 1008));
      HWND editor = ui.waitFor(Query::ofText("Edit Device List"));
      ASSERT_NE(editor, nullptr);
      edit(ui, editor);
      ui.click(ui.child(editor, IDCANCEL));
      EXPECT_TRUE(ui.waitUntilGone(editor));
      ui.click(ui.child(dialog, IDCANCEL));
      EXPECT_TRUE(ui.waitUntilGone(dialog));
    }, 60000);
  }

  // Names a list file in the editor's prompt (export or import) and waits
  // until the editor is idle again with `done` true.
  static void listFile(UiDriver& ui, HWND editor, int button, const char* title, const std::string& path,
                       const std::function<bool()>& done) {
    ui.click(ui.child(editor, button));
    HWND prompt = ui.waitFor(Query::ofText(title));
    ASSERT_NE(prompt, nullptr);
    replaceText(ui, ui.child(prompt, edt1), path);
    ui.click(ui.child(prompt, IDOK));
    EXPECT_TRUE(ui.waitUntilGone(prompt));
    HWND list = ui.child(editor, 1013);
    ASSERT_TRUE(ui.waitUntil([&] {
      for (const std::string& row : ui.items(list))
        if (row.find(" ...") != std::string::npos) return false;  // the busy row
      return ui.isEnabled(ui.child(editor, IDOK)) && ui.isEnabled(ui.child(editor, 1014)) && done();
    }));
  }

  std::unique_ptr<platform::net::testing::NetNamespace> network;
  std::vector<std::unique_ptr<sim::NetDevice>> netDevices;
};

// A device switched on after the monitor started: found by its address,
// the dialog closes and the device has the port the user named, which the
// spooler lists.
TEST_F(NetworkPortMonitorUiTest, AddingANetworkPortByAddressReachesTheDeviceAndTheSpooler) {
  ASSERT_TRUE(hasPort("Test_Model_11BB22_P1"));
  startDevice(platform::net::testing::ipv4("192.168.77.21"), {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x33});
  const BOOL result = runExport([&](HWND window) { return addPortFlow(window); },
                                [&](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText("Add Port"));
    ASSERT_NE(dialog, nullptr);
    addByAddress(ui, dialog, "Test_Model_Office", "192.168.77.21");
    EXPECT_TRUE(ui.waitUntilGone(dialog));
  }, 60000);
  EXPECT_TRUE(result);
  EXPECT_TRUE(hasPort("Test_Model_Office"));
  EXPECT_FALSE(hasPort("Test_Model_11BB33_P1"));
  EXPECT_TRUE(hasPort("Test_Model_11BB22_P1"));
  pmui::openXcvHandle(5, pmui::buildXcvName("", kMonitorName, "XcvMonitor"), "");
  EXPECT_EQ(pmui::PortMonitor::doValidatePortName("Test_Model_Office"), ERROR_DUP_NAME);
  pmui::closeXcvHandle(5);
}

// The device that was there at the monitor's start already has its port:
// the user is told so by its address, the dialog stays for another one,
// and nothing changes.
TEST_F(NetworkPortMonitorUiTest, ANetworkDeviceThatHasItsPortIsToldAndKeepsIt) {
  ASSERT_TRUE(hasPort("Test_Model_11BB22_P1"));
  const BOOL result = runExport([&](HWND window) { return addPortFlow(window); },
                                [&](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText("Add Port"));
    ASSERT_NE(dialog, nullptr);
    addByAddress(ui, dialog, "Test_Model_Again", "192.168.77.20");
    EXPECT_EQ(answerBox(ui), "The print server already has a port defined");
    EXPECT_TRUE(ui.isVisible(dialog));
    addByAddress(ui, dialog, "Test_Model_Again", "192.168.77.99");
    EXPECT_EQ(answerBox(ui), "Failed to locate the printer you specified.");
    ui.click(ui.child(dialog, IDCANCEL));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
  }, 60000);
  EXPECT_TRUE(result);
  EXPECT_FALSE(hasPort("Test_Model_Again"));
  EXPECT_TRUE(hasPort("Test_Model_11BB22_P1"));
}

// The device list shows the stored DOV3 printers under their IPv4
// addresses; a discovery of a host through the wait window brings in a
// device switched on later; removing both from the list deletes the one
// without a port and keeps (and tells) the one that has its port.
TEST_F(NetworkPortMonitorUiTest, TheDeviceListShowsNetworkPrintersFindsOneMoreAndRemovesOnlyThoseWithoutAPort) {
  const BOOL result = runExport([&](HWND window) { return addPortFlow(window); }, [&](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText("Add Port"));
    ASSERT_NE(dialog, nullptr);
    ui.click(ui.child(dialog, 1003));
    HWND devices = ui.child(dialog, 1013);
    ASSERT_TRUE(ui.waitUntil([&] { return listed(ui, devices, "192.168.77.20"); })) << ui.items(devices).size();
    ui.click(ui.child(dialog, 1008));
    HWND editor = ui.waitFor(Query::ofText("Edit Device List"));
    ASSERT_NE(editor, nullptr);
    HWND list = ui.child(editor, 1013);
    ASSERT_TRUE(ui.waitUntil([&] { return listed(ui, list, "192.168.77.20"); }));
    EXPECT_FALSE(listed(ui, list, "0000AA11BB22"));
    // A device of another model switched on now (the transport gives it no
    // port name): unknown until a discovery of its host, whose wait window
    // comes and goes by itself; then it is listed.
    startDevice(platform::net::testing::ipv4("192.168.77.22"), {0x00, 0x00, 0xAA, 0x12, 0xAB, 0x34}, 0x1A2B3C4D);
    EXPECT_FALSE(listed(ui, list, "192.168.77.22"));
    discoverHost(ui, editor, "192.168.77.22");
    if (HasFatalFailure()) return;
    // The editor's rows and then the add-port dialog's come through the
    // queue in order: once the dialog lists the new device, the editor's
    // list is complete.
    ASSERT_TRUE(ui.waitUntil([&] { return listed(ui, devices, "192.168.77.22"); }));
    EXPECT_EQ(ui.items(list).size(), 2u);
    EXPECT_TRUE(listed(ui, list, "192.168.77.22"));
    EXPECT_TRUE(listed(ui, list, "192.168.77.20"));
    // Remove both; the editor's OK hands them to the add-port dialog.
    ui.click(ui.child(editor, 1017));
    ui.click(ui.child(editor, 1016));
    EXPECT_FALSE(listed(ui, list, "192.168.77.20"));
    ui.click(ui.child(editor, IDOK));
    EXPECT_TRUE(ui.waitUntilGone(editor));
    const std::string told = answerBox(ui);
    EXPECT_EQ(told.rfind("One or more of the selected print servers has a port assigned", 0), 0u) << told;
    // After the deletion the list holds only the printer with a port.
    ASSERT_TRUE(ui.waitUntil([&] {
      return listed(ui, devices, "192.168.77.20") && !listed(ui, devices, "192.168.77.22");
    }));
    ui.click(ui.child(dialog, IDCANCEL));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
  }, 60000);
  EXPECT_TRUE(result);
  EXPECT_EQ(storedPrinters(), 1u);
  EXPECT_TRUE(hasPort("Test_Model_11BB22_P1"));
}

// A device whose port the user deleted stays in the add-port dialog's
// device list without one: chosen there with a new port name (OK waits for
// both), the dialog closes, the spooler lists the new port and the device
// holds its name.
TEST_F(NetworkPortMonitorUiTest, APortAddedFromTheDeviceListReachesTheDeviceAndTheSpooler) {
  ASSERT_TRUE(table->deletePortUi(nullptr, owner, u"Test_Model_11BB22_P1"));
  ASSERT_FALSE(hasPort("Test_Model_11BB22_P1"));
  const BOOL result = runExport([&](HWND window) { return addPortFlow(window); }, [&](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText("Add Port"));
    ASSERT_NE(dialog, nullptr);
    ui.click(ui.child(dialog, 1003));
    HWND devices = ui.child(dialog, 1013);
    ASSERT_TRUE(ui.waitUntil([&] { return listed(ui, devices, "192.168.77.20"); }));
    HWND ok = ui.child(dialog, IDOK);
    ui.type(ui.child(dialog, 1000), "Test_Model_Lobby");
    EXPECT_FALSE(ui.isEnabled(ok));
    ASSERT_TRUE(clickRow(ui, devices, "192.168.77.20"));
    const int selected = ui.selection(devices);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(ui.items(devices)[static_cast<std::size_t>(selected)], "192.168.77.20");
    EXPECT_TRUE(ui.isEnabled(ok));
    ui.click(ok);
    EXPECT_TRUE(ui.waitUntilGone(dialog));
  }, 60000);
  EXPECT_TRUE(result);
  EXPECT_TRUE(hasPort("Test_Model_Lobby"));
  EXPECT_FALSE(hasPort("Test_Model_11BB22_P1"));
  QmxClient client("PNQTcomc.dll", "", false);
  const DWORD chosen = printerAt(client, "192.168.77.20");
  ASSERT_NE(chosen, 0u);
  EXPECT_EQ(portNameOf(client, chosen), "Test_Model_Lobby");
}

// Two discoveries in one run of the device list editor: a device of
// another model and then one of the edition's model, switched on one after
// the other, are each found by a discovery of its host through the
// discovery dialog and the wait window, and both are listed in the editor
// and then in the add-port dialog. The transport names the port of the
// edition's device as it finds it: chosen in the list, the user is told
// that it has its port, which the spooler lists.
TEST_F(NetworkPortMonitorUiTest, ASecondDiscoveryInOneRunOfTheDeviceListEditorFindsItsDeviceToo) {
  const BOOL result = runExport([&](HWND window) { return addPortFlow(window); }, [&](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText("Add Port"));
    ASSERT_NE(dialog, nullptr);
    ui.click(ui.child(dialog, 1003));
    HWND devices = ui.child(dialog, 1013);
    ui.click(ui.child(dialog, 1008));
    HWND editor = ui.waitFor(Query::ofText("Edit Device List"));
    ASSERT_NE(editor, nullptr);
    HWND list = ui.child(editor, 1013);
    startDevice(platform::net::testing::ipv4("192.168.77.22"), {0x00, 0x00, 0xAA, 0x12, 0xAB, 0x34}, 0x1A2B3C4D);
    discoverHost(ui, editor, "192.168.77.22");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui.waitUntil([&] { return listed(ui, devices, "192.168.77.22"); }));
    startDevice(platform::net::testing::ipv4("192.168.77.23"), {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x35});
    EXPECT_FALSE(listed(ui, list, "192.168.77.23"));
    discoverHost(ui, editor, "192.168.77.23");
    if (HasFatalFailure()) return;
    // The editor's rows come before the add-port dialog's refill.
    ASSERT_TRUE(ui.waitUntil([&] { return listed(ui, devices, "192.168.77.23"); }));
    const auto rowsNow = ui.items(list);
    EXPECT_EQ(std::set<std::string>(rowsNow.begin(), rowsNow.end()),
              (std::set<std::string>{"192.168.77.20", "192.168.77.22", "192.168.77.23"}));
    ui.click(ui.child(editor, IDOK));
    EXPECT_TRUE(ui.waitUntilGone(editor));
    ui.type(ui.child(dialog, 1000), "Test_Model_Lobby");
    ASSERT_TRUE(clickRow(ui, devices, "192.168.77.23"));
    ui.click(ui.child(dialog, IDOK));
    EXPECT_EQ(answerBox(ui), "The print server already has a port defined");
    EXPECT_TRUE(ui.isVisible(dialog));
    ui.click(ui.child(dialog, IDCANCEL));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
  }, 60000);
  EXPECT_TRUE(result);
  EXPECT_TRUE(hasPort("Test_Model_11BB35_P1"));
  EXPECT_FALSE(hasPort("Test_Model_Lobby"));
  EXPECT_EQ(storedPrinters(), 3u);
}

// Beside the host's subnet, a device of another subnet behind a router
// (the devices' side of the link, which the host reaches through its
// default route): the search of the host's own networks does not reach it;
// the subnet typed in the discovery dialog does, and the device list then
// shows it, with the port name of its model.
class OtherSubnetPortMonitorUiTest : public NetworkPortMonitorUiTest {
 protected:
  std::vector<platform::net::testing::TestSubnet> subnets() const override {
    platform::net::testing::TestSubnet subnet{"t0", "192.168.77.1/24", {"192.168.77.20", "192.168.77.21"}};
    subnet.apart = {"192.168.77.254", "10.66.5.20"};
    subnet.gateway = "192.168.77.254";
    return {subnet};
  }
};

TEST_F(OtherSubnetPortMonitorUiTest, ADeviceOnAnotherSubnetIsFoundByTheTypedSubnetOnly) {
  ASSERT_NO_FATAL_FAILURE(
      startDevice(platform::net::testing::ipv4("10.66.5.20"), {0x00, 0x00, 0xAA, 0x66, 0x05, 0x20}, kModel, true));
  {
    QmxClient client("PNQTcomc.dll", "", false);
    EXPECT_EQ(client.discovery("DOV3", ""), 0u);
    EXPECT_EQ(printerAt(client, "10.66.5.20"), 0u) << "the host's own networks do not reach it";
  }
  const BOOL result = inEditor([&](UiDriver& ui, HWND editor) {
    HWND list = ui.child(editor, 1013);
    ASSERT_TRUE(ui.waitUntil([&] { return listed(ui, list, "192.168.77.20"); }));
    EXPECT_FALSE(listed(ui, list, "10.66.5.20"));
    ui.click(ui.child(editor, 1018));
    HWND discover = ui.waitFor(Query::ofText("Discover Devices"));
    ASSERT_NE(discover, nullptr);
    ui.click(ui.child(discover, 1033));
    replaceText(ui, ui.child(discover, 1020), "10.66.5.0");
    EXPECT_EQ(ui.text(ui.child(discover, 1024)), "255.255.255.0");
    ui.click(ui.child(discover, 1026));
    ui.click(ui.child(discover, IDOK));
    EXPECT_TRUE(ui.waitUntilGone(discover));
    ASSERT_TRUE(ui.waitUntil([&] {
      return discoveryOver(ui, editor);
    }));
    EXPECT_TRUE(ui.waitUntil([&] { return listed(ui, list, "10.66.5.20"); }));
  });
  EXPECT_TRUE(result);
  QmxClient client("PNQTcomc.dll", "", false);
  const DWORD found = printerAt(client, "10.66.5.20");
  ASSERT_NE(found, 0u);
  EXPECT_EQ(portNameOf(client, found), "Test_Model_660520_P1");
}

// The configure-port dialog of a DOV3 port shows the device by its IPv4
// address (its stored "Address" is the MAC text), opens the device's web
// page there, and its true-end-of-job choice reaches the printer and the
// shared time-out; opened again it shows what was written.
TEST_F(NetworkPortMonitorUiTest, TheConfigureDialogShowsANetworkPortByItsAddressAndWritesItsTrueEndOfJob) {
  const std::u16string port = u"Test_Model_11BB22_P1";
  platform::shell::clearRequests();
  auto configure = [&](const std::function<void(UiDriver&, HWND)>& drive) {
    return runExport([&](HWND window) { return configureFlow(window, port); }, [&](UiDriver& ui) {
      HWND dialog = ui.waitFor(Query::ofText("Test_Model_11BB22_P1 Properties"));
      ASSERT_NE(dialog, nullptr);
      HWND list = ui.child(dialog, 1010);
      ASSERT_TRUE(ui.waitUntil([&] { return rows(list).size() == 6 && rows(list)[5][1] != "Retrieving Status..."; }));
      drive(ui, dialog);
    }, 60000);
  };
  EXPECT_TRUE(configure([&](UiDriver& ui, HWND dialog) {
    const auto shown = rows(ui.child(dialog, 1010));
    EXPECT_EQ(shown[0], (std::vector<std::string>{"Port Name", "Test_Model_11BB22_P1"}));
    EXPECT_EQ(shown[1], (std::vector<std::string>{"IP Address/Hostname", "192.168.77.20"}));
    EXPECT_EQ(shown[4], (std::vector<std::string>{"MAC Address", "0000AA11BB22"}));
    EXPECT_EQ(shown[5], (std::vector<std::string>{"Communication Status", "Active"}));
    ui.click(ui.child(dialog, 1011));
    HWND keep = ui.child(dialog, 1028);
    if (ui.checkState(keep) == BST_CHECKED) ui.click(keep);  // from a known state
    ui.click(keep);
    HWND timeout = ui.child(dialog, 1034);
    if (ui.checkState(timeout) != BST_CHECKED) ui.click(timeout);
    replaceText(ui, ui.child(dialog, 1036), "30");
    ui.click(ui.child(dialog, IDOK));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
  }));
  const auto opened = platform::shell::requests();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].file, "iexplore.exe");
  EXPECT_EQ(opened[0].parameters, "http://192.168.77.20");
  QmxClient client("PNQTcomc.dll", "", false);
  DWORD printer = 0;
  ASSERT_EQ(client.enumSpecificPrinter("Test_Model_11BB22_P1", &printer), ERROR_SUCCESS);
  EXPECT_EQ(trueEndOfJobOf(client, printer), 1);
  DWORD minutes = 0;
  ASSERT_TRUE(QmxSettings().getLong("Ip1\\Settings\\", "TeojTimeout", minutes, 1));
  EXPECT_EQ(minutes, 30u);
  // Opened again: the stored choice; switched off, the printer's is off
  // and the shared time-out stays.
  EXPECT_TRUE(configure([&](UiDriver& ui, HWND dialog) {
    EXPECT_EQ(ui.checkState(ui.child(dialog, 1028)), BST_CHECKED);
    EXPECT_EQ(ui.checkState(ui.child(dialog, 1034)), BST_CHECKED);
    EXPECT_EQ(ui.text(ui.child(dialog, 1036)), "30");
    ui.click(ui.child(dialog, 1028));
    EXPECT_FALSE(ui.isEnabled(ui.child(dialog, 1036)));
    ui.click(ui.child(dialog, IDOK));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
  }));
  EXPECT_EQ(trueEndOfJobOf(client, printer), 0);
  ASSERT_TRUE(QmxSettings().getLong("Ip1\\Settings\\", "TeojTimeout", minutes, 1));
  EXPECT_EQ(minutes, 30u);
}

// Export and import of DOV3 printers: a record names the device by its
// IPv4 address and its print-server port as "Usb" + number (the device has
// no "PortType"). A printer forgotten since the export comes back from the
// file with its port name and true end of job; one that kept its port is
// left as it is.
TEST_F(NetworkPortMonitorUiTest, AListFileRoundTripBringsBackANetworkPrinterWithItsPortAndTrueEndOfJob) {
  startDevice(platform::net::testing::ipv4("192.168.77.22"), {0x00, 0x00, 0xAA, 0x12, 0xAB, 0x34}, 0x1A2B3C4D);
  QmxClient client("PNQTcomc.dll", "", false);
  client.discovery("DOV3", "");
  DWORD other = printerAt(client, "192.168.77.22");
  ASSERT_NE(other, 0u);
  ASSERT_EQ(portNameOf(client, other), "");  // another model: no port of its own
  ASSERT_EQ(client.setStringPrinter(other, pmui::kPortnameKey, "Lobby", 6), ERROR_SUCCESS);
  ASSERT_EQ(client.setLongPrinter(other, pmui::kTrueEndOfJobKey, 1), ERROR_SUCCESS);
  DWORD own = printerAt(client, "192.168.77.20");
  ASSERT_NE(own, 0u);
  const LONG ownTeoj = trueEndOfJobOf(client, own);

  const std::string path = "C:\\round.lst";
  std::string host;
  ASSERT_EQ(platform::toHostPath(path, host), ERROR_SUCCESS);
  auto lines = [&] {
    std::ifstream file(host);
    std::vector<std::string> out;
    for (std::string line; std::getline(file, line);) out.push_back(line);
    return out;
  };
  EXPECT_TRUE(inEditor([&](UiDriver& ui, HWND editor) {
    HWND list = ui.child(editor, 1013);
    ASSERT_TRUE(ui.waitUntil([&] { return ui.items(list).size() == 2; }));
    listFile(ui, editor, 1015, "Export To", path, [&] { return lines().size() == 2; });
  }));
  std::vector<std::string> written = lines();
  std::sort(written.begin(), written.end());
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0], "<Address>192.168.77.20</Address><MacAddress>0000AA11BB22</MacAddress><PortType>Usb1</PortType>"
                        "<Portname>Test_Model_11BB22_P1</Portname><TrueEndOfJob>" + std::to_string(ownTeoj) +
                        "</TrueEndOfJob>");
  EXPECT_EQ(written[1], "<Address>192.168.77.22</Address><MacAddress>0000AA12AB34</MacAddress><PortType>Usb1</PortType>"
                        "<Portname>Lobby</Portname><TrueEndOfJob>1</TrueEndOfJob>");

  // The printer is forgotten; the import finds the device again.
  LONG stored = 0;
  ASSERT_EQ(client.getLongPrinter(other, pmui::kHandleKey, &stored), ERROR_SUCCESS);
  ASSERT_EQ(client.deletePrinter(static_cast<DWORD>(stored)), ERROR_SUCCESS);
  ASSERT_EQ(printerAt(client, "192.168.77.22"), 0u);
  EXPECT_TRUE(inEditor([&](UiDriver& ui, HWND editor) {
    HWND list = ui.child(editor, 1013);
    ASSERT_TRUE(ui.waitUntil([&] { return ui.items(list).size() == 1; }));
    listFile(ui, editor, 1014, "Select Import File", path, [&] { return ui.items(list).size() == 2; });
    EXPECT_TRUE(listed(ui, list, "192.168.77.22"));
  }));
  other = printerAt(client, "192.168.77.22");
  ASSERT_NE(other, 0u);
  EXPECT_EQ(portNameOf(client, other), "Lobby");
  EXPECT_EQ(trueEndOfJobOf(client, other), 1);
  EXPECT_EQ(portNameOf(client, own), "Test_Model_11BB22_P1");
  EXPECT_EQ(trueEndOfJobOf(client, own), ownTeoj);
}

// The 9x line (chosen by the root's OS setting): the monitor, loaded in
// the caller as that spooler loads it, calls the library's entries itself,
// and the library's transceive channel is the monitor library's own
// exports.
class Win9xPortMonitorUiTest : public NetworkPortMonitorUiTest {
 protected:
  void SetUp() override {
    // Chosen before anything starts: the spooler, and every library with
    // its own copy of the version record, read it once.
    platform::setRootSetting("os", "98");
    OsVersion::reload();
    ASSERT_TRUE(OsVersion::getInstance().isWindows9x());
    NetworkPortMonitorUiTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    monitor = LoadLibraryA("PNQTlmpm.dll");
    ASSERT_NE(monitor, nullptr);
    auto initialize = reinterpret_cast<InitializeMonitorExFunction>(
        reinterpret_cast<void*>(GetProcAddress(monitor, "InitializeMonitorEx")));
    uninitialize = reinterpret_cast<DWORD (*)()>(reinterpret_cast<void*>(GetProcAddress(monitor, "Uninitialize")));
    ASSERT_NE(initialize, nullptr);
    ASSERT_NE(uninitialize, nullptr);
    ASSERT_TRUE(initialize(nullptr, &table9x));
  }

  void TearDown() override {
    if (uninitialize) uninitialize();
    if (monitor) FreeLibrary(monitor);
    NetworkPortMonitorUiTest::TearDown();
  }

  // A dialog flow on the 9x channel (major version 4).
  static BOOL flow9x(const std::string& name, const std::string& kind, const std::function<BOOL()>& dialog) {
    if (!pmui::openXcvHandle(4, pmui::buildXcvName("", name, kind), "")) return FALSE;
    const BOOL result = dialog();
    pmui::closeXcvHandle(4);
    return result;
  }

  // The monitor's own AddPort with the caller's window, as the 9x spooler
  // calls it; `returned` turns true once it has.
  BOOL addPortThroughMonitor(std::atomic<bool>& returned, const std::function<void(UiDriver&)>& drive) {
    std::string monitorName = kMonitorName;
    return runExport([&](HWND window) {
      const BOOL result = table9x.pfnAddPort(nullptr, window, monitorName.data());
      returned = true;
      return result;
    }, drive, 60000);
  }

  HMODULE monitor = nullptr;
  DWORD (*uninitialize)() = nullptr;
  MONITOR9X table9x{};
};

// Its configure-port dialog has no true-end-of-job controls and a Close
// button; deleting goes from the monitor through the library back to the
// monitor, which takes the port from the device.
TEST_F(Win9xPortMonitorUiTest, TheMonitorRunsTheLibraryToShowAndDeleteANetworkPort) {
  const std::string port = "Test_Model_11BB22_P1";
  ASSERT_TRUE(hasPort(port));
  const BOOL shown = runExport([&](HWND window) {
    return flow9x(port, "XcvPort", [&] { return pmui::showConfigurePortDialog(window, u"Test_Model_11BB22_P1"); });
  }, [&](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText("Test_Model_11BB22_P1 Properties"));
    ASSERT_NE(dialog, nullptr);
    HWND list = ui.child(dialog, 1010);
    ASSERT_TRUE(ui.waitUntil([&] { return rows(list).size() == 6 && rows(list)[5][1] == "Active"; }));
    EXPECT_EQ(rows(list)[1][1], "192.168.77.20");
    for (int absent : {IDOK, 1028, 1034, 1036}) EXPECT_EQ(ui.child(dialog, absent), nullptr) << absent;
    EXPECT_EQ(ui.text(ui.child(dialog, IDCANCEL)), "Close");
    ui.click(ui.child(dialog, IDCANCEL));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
  }, 60000);
  EXPECT_TRUE(shown);

  std::string name = port;
  EXPECT_FALSE(table9x.pfnDeletePort(nullptr, nullptr, name.data()));  // the library wants a window
  QmxClient client("PNQTcomc.dll", "", false);
  DWORD printer = 0;
  ASSERT_EQ(client.enumSpecificPrinter(port.c_str(), &printer), ERROR_SUCCESS);
  EXPECT_TRUE(table9x.pfnDeletePort(nullptr, owner, name.data())) << GetLastError();
  EXPECT_EQ(portNameOf(client, printer), "");
  DWORD again = 0;
  EXPECT_NE(client.enumSpecificPrinter(port.c_str(), &again), ERROR_SUCCESS);
  // A port nobody has any more: the monitor's answer is the last error.
  SetLastError(0);
  EXPECT_FALSE(table9x.pfnDeletePort(nullptr, owner, name.data()));
  EXPECT_NE(GetLastError(), 0u);
}

// The add-port dialog of this line has no true-end-of-job controls, and its
// name check goes over the monitor library's exports.
TEST_F(Win9xPortMonitorUiTest, TheAddPortDialogLacksTrueEndOfJobAndChecksOverTheMonitorsExports) {
  const BOOL result = runExport([&](HWND window) {
    return flow9x(kMonitorName, "XcvMonitor", [&] { return pmui::showAddPortDialog(window); });
  }, [&](UiDriver& driver) {
    HWND dialog = driver.waitFor(Query::ofText("Add Port"));
    ASSERT_NE(dialog, nullptr);
    for (int absent : {1028, 1034, 1035, 1036}) EXPECT_EQ(driver.child(dialog, absent), nullptr) << absent;
    // The name check goes over the monitor's exports.
    addByAddress(driver, dialog, "Test_Model_11BB22_P1", "192.168.77.20");
    EXPECT_EQ(answerBox(driver), "Duplicate Logical Port Name. Please Re-enter.");
    driver.click(driver.child(dialog, IDCANCEL));
    EXPECT_TRUE(driver.waitUntilGone(dialog));
  });
  EXPECT_TRUE(result);
  EXPECT_TRUE(hasPort("Test_Model_11BB22_P1"));
}

// For this brand the monitor's AddPort shows no dialog of the library: the
// library runs the network configuration program and waits for the person
// at it. Closed at once, nothing is added; after a device was switched on,
// the program finds it, the person chooses it and closes, and the port that
// its transport names is the spooler's too. Either way the call succeeds
// only once the program has ended.
TEST_F(Win9xPortMonitorUiTest, AddingAPortWaitsForThePersonAtTheConfigurationProgram) {
  const std::vector<std::string> before = ports();
  ASSERT_TRUE(hasPort("Test_Model_11BB22_P1"));
  const struct {
    bool switchOnAnother;
    std::vector<std::string> listed;
  } cases[] = {
      {false, {"Test_Model_11BB22_P1"}},
      {true, {"Test_Model_11BB22_P1", "Test_Model_11BB33_P1"}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.switchOnAnother ? "another device" : "closed at once");
    if (each.switchOnAnother) {
      startDevice(platform::net::testing::ipv4("192.168.77.21"), {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x33});
      EXPECT_FALSE(hasPort("Test_Model_11BB33_P1"));  // until the program's search finds it
    }
    std::atomic<bool> returned{false};
    const BOOL result = addPortThroughMonitor(returned, [&](UiDriver& ui) {
      HWND dialog = ui.waitFor(configurationDialog());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(ui.find(Query::ofText("Add Port")), nullptr);
      // Not an installation: the program only shows and configures devices.
      EXPECT_FALSE(ui.isVisible(ui.child(dialog, kCfgInstall)));
      HWND list = ui.child(dialog, kCfgDevices);
      ASSERT_TRUE(ui.waitUntil([&] { return ui.items(list).size() == each.listed.size(); })) << ui.items(list).size();
      std::vector<std::string> shown = ui.items(list);
      std::sort(shown.begin(), shown.end());
      EXPECT_EQ(shown, each.listed);
      if (each.switchOnAnother) {
        bool chosen = false;
        for (int row = 0; row < static_cast<int>(shown.size()) && !chosen; ++row)
          chosen = ui.select(list, row) && ui.text(ui.child(dialog, kCfgAddress)) == "192.168.77.21";
        EXPECT_TRUE(chosen);
      }
      EXPECT_FALSE(returned);  // the monitor waits for the program
      ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
      EXPECT_TRUE(ui.waitUntilGone(dialog));
    });
    EXPECT_TRUE(result) << GetLastError();
    for (const std::string& port : each.listed) EXPECT_TRUE(hasPort(port)) << port;
    if (!each.switchOnAnother) {
      EXPECT_EQ(ports(), before);
    }
  }
}

// Configuring a port takes the same road: the program, not the library's
// properties dialog, shows the port's device; the monitor's ConfigurePort
// returns once the person has closed it, and the port stays.
TEST_F(Win9xPortMonitorUiTest, ConfiguringAPortWaitsForThePersonAtTheConfigurationProgram) {
  std::atomic<bool> returned{false};
  std::string port = "Test_Model_11BB22_P1";
  const BOOL result = runExport([&](HWND window) {
    const BOOL answer = table9x.pfnConfigurePort(nullptr, window, port.data());
    returned = true;
    return answer;
  }, [&](UiDriver& ui) {
    HWND dialog = ui.waitFor(configurationDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ui.find(Query::ofText(port + " Properties")), nullptr);
    HWND list = ui.child(dialog, kCfgDevices);
    ASSERT_TRUE(ui.waitUntil([&] { return ui.items(list).size() == 1; }));
    EXPECT_EQ(ui.items(list)[0], port);
    ASSERT_TRUE(ui.select(list, 0));
    EXPECT_EQ(ui.text(ui.child(dialog, kCfgAddress)), "192.168.77.20");
    EXPECT_FALSE(returned);
    ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
  }, 60000);
  EXPECT_TRUE(result) << GetLastError();
  EXPECT_TRUE(hasPort(port));
}

}  // namespace
