// The network configuration program against simulated DOV3 printers: the
// same program, dialog library, client library and server as with DAZ1,
// with "Transports\Network" naming the DOV3 plug-in PNQThbn3, which finds
// the printers through the host-configuration query and moves one through
// the set-address datagram.
#include "export/Common/QmxSettings.h"
#include "platform/testing/ProgramRun.h"
#include "platform/user/testing/UiDriver.h"
#include "tools/netcfg/testing/NetCfgFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::net::testing::dotted;
using platform::user::testing::UiDriver;
using namespace netcfg_testing;

class NetCfgDov3Test : public NetCfgFixture {
 protected:
  NetCfgDov3Test() { protocol = sim::NetProtocol::Dov3; }
};

TEST_F(NetCfgDov3Test, ListsTheDov3PrinterUnderItsPortWithItsAddress) {
  Program cfg("PNQTcfg");
  UiDriver ui(kBound);
  HWND dialog = ui.waitFor(configurationDialog());
  ASSERT_NE(dialog, nullptr);
  HWND list = ui.child(dialog, kDevices);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.items(list).size() == 1; }));
  // The port that the DOV3 transport gives a configured printer of a known
  // model: the model, the MAC's last six digits, the print-server port.
  EXPECT_EQ(ui.items(list)[0], "PNQT_Model_5_11BB22_P1");
  ASSERT_TRUE(ui.select(list, 0));
  EXPECT_EQ(ui.text(ui.child(dialog, kAddress)), dotted(stage->device));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  EXPECT_EQ(cfg.exitCode(), 0u);
}

TEST_F(NetCfgDov3Test, MovesTheDov3PrinterToAFreeAddressAndRefusesOneInUse) {
  startOtherDevice();
  Program cfg("PNQTcfg");
  UiDriver ui(kBound);
  HWND dialog = ui.waitFor(configurationDialog());
  ASSERT_NE(dialog, nullptr);
  HWND list = ui.child(dialog, kDevices);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.items(list).size() == 2; }));
  ASSERT_TRUE(selectDeviceAt(ui, dialog, dotted(stage->device)));

  // The other printer answers on this address: refused before any
  // set-address datagram goes out.
  ASSERT_TRUE(submitAddress(ui, dialog, dotted(stage->otherDevice)));
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(ui.messageBoxText(box).find("refused"), std::string::npos) << ui.messageBoxText(box);
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  EXPECT_EQ(device->count("setAddress"), 0u);
  EXPECT_EQ(device->currentAddress(), stage->device);

  // A free address of the network: the printer moves there.
  ASSERT_TRUE(submitAddress(ui, dialog, dotted(stage->spare)));
  ASSERT_TRUE(device->waitFor([&] { return device->currentAddress() == stage->spare; }, kWait));
  EXPECT_EQ(device->count("setAddress"), 1u);
  EXPECT_EQ(otherDevice->count("setAddress"), 0u);
  ASSERT_TRUE(waitUntilTheProgramIsIdle(ui));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  EXPECT_EQ(cfg.exitCode(), 0u);
}

// Installed as scripts/demo installs it: the server's command registers the
// network transport, which the program then uses.
TEST_F(NetCfgDov3Test, WithTheTransportAddedByTheServersCommandThePrinterIsListed) {
  QmxSettings settings;
  ASSERT_EQ(settings.deleteValue("Transports\\Network", "DOV3", 0), ERROR_SUCCESS);
  Program add("PNQTcoms -addtransport PNQThbn3.dll");
  ASSERT_EQ(add.exitCode(), 0u);
  std::string module;
  ASSERT_TRUE(settings.getString("Transports\\Network", "DOV3", module, 0));
  EXPECT_EQ(platform::toLowerAscii(module), "pnqthbn3.dll");

  Program cfg("PNQTcfg");
  UiDriver ui(kBound);
  HWND dialog = ui.waitFor(configurationDialog());
  ASSERT_NE(dialog, nullptr);
  HWND list = ui.child(dialog, kDevices);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.items(list).size() == 1; }));
  EXPECT_EQ(ui.items(list)[0], "PNQT_Model_5_11BB22_P1");
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  EXPECT_EQ(cfg.exitCode(), 0u);
}

// A network transport that cannot serve: the program ends and names what
// is missing, not the communication system, which is installed.
TEST_F(NetCfgDov3Test, AMissingNetworkTransportOrItsModuleIsNamed) {
  struct Case {
    const char* dov3Module;  // nullptr: neither network transport registered
    const char* says;
  };
  const Case cases[] = {
      {"PNQTgone.dll",
       "PNQTcfg: the network transport \"DOV3\" gives no discovery settings (1): its module PNQTgone.dll is not in "
       "the program folder\n"},
      {nullptr,
       "PNQTcfg: no network transport is installed: the settings' \"Transports\\Network\" name none (1); "
       "\"PNQTcoms -addtransport MODULE\" adds one\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    QmxSettings settings;
    settings.deleteValue("Transports\\Network", "DAZ1", 0);
    if (c.dov3Module) ASSERT_TRUE(settings.setString("Transports\\Network", "DOV3", c.dov3Module, 0));
    else settings.deleteValue("Transports\\Network", "DOV3", 0);
    const platform::testing::ProgramRun run = platform::testing::runProgram("PNQTcfg", {}, static_cast<int>(kBound));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("communication system"), std::string::npos) << run.err;
  }
}

}  // namespace
