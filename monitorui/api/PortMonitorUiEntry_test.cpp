// The port monitor user interface end to end: the spooler process loads
// PNQTlmpm, whose client library drives a simulated USB device; PNQTpmui,
// loaded by name as the spooler loads it, reaches the monitor only through
// the spooler's transceive channel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "export/Common/QmxSettings.h"
#include "monitorui/core/PortMonitorUi.h"
#include "monitorui/core/XcvCalls.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"
#include "platform/user/user.h"
#include "server/testing/ComTestSetup.h"
#include "sim/SimDevice.h"

namespace {

constexpr std::uint32_t kPort = 3;
constexpr DWORD kBound = 60000;
const char* const kPortName = "USB003";
const char* const kMonitorName = "Test Model Port";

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
    owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
  }

  void TearDown() override {
    if (owner) DestroyWindow(owner);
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

}  // namespace
