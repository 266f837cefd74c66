// The network configuration program against simulated DOV3 printers: the
// same program, dialog library, client library and server as with DAZ1,
// with "Transports\Network" naming the DOV3 plug-in PNQThbn3, which finds
// the printers through the host-configuration query and moves one through
// the set-address datagram.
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

}  // namespace
