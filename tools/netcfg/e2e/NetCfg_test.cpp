// The network configuration program end to end: PNQTcfg as a process, its
// dialog library pnqtcu, the client library PNQTcomc and the server it
// activates, whose service library finds simulated DAZ1 printers by
// broadcast in a private network. The test drives the dialog as a person
// would (the window system's test driver) and asserts on what the program
// wrote and what the device received.
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "server/testing/ComTestSetup.h"
#include "tools/netcfg/testing/NetCfgFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;
using namespace netcfg_testing;
using platform::net::testing::dotted;

class NetCfgTest : public NetCfgFixture {};

TEST_F(NetCfgTest, ListsTheNetworkPrinterWithItsAddressAndStateAndClosesWithoutAPort) {
  Program cfg("PNQTcfg");
  UiDriver ui(kBound);
  HWND dialog = ui.waitFor(configurationDialog());
  ASSERT_NE(dialog, nullptr);
  HWND list = ui.child(dialog, kDevices);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.items(list).size() == 1; }));
  // The port that the transport gives a configured printer of a known model.
  EXPECT_EQ(ui.items(list)[0], "PNQT_Model_5_11bb22");
  // Choosing the device shows its address for editing.
  ASSERT_TRUE(ui.select(list, 0));
  EXPECT_EQ(ui.text(ui.child(dialog, kAddress)), dotted(stage->device));
  // The install button belongs to installations only.
  EXPECT_FALSE(ui.isVisible(ui.child(dialog, kInstall)));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  EXPECT_EQ(cfg.exitCode(), 0u);
  EXPECT_EQ(installToPort(), "<none>");
}

// A server that cannot be activated fails the first enumeration with an
// HRESULT (negative as an int): the program ends with it rather than
// showing an empty dialog and ending with 0.
TEST_F(NetCfgTest, AServerThatCannotBeActivatedEndsTheProgramWithAnError) {
  const std::string program = "CLSID\\" + platform::com::textFromGuid(com_testing::kServerClsid) + "\\LocalServer32";
  ASSERT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, program.c_str()), ERROR_SUCCESS);
  Program cfg("PNQTcfg");
  const DWORD code = cfg.exitCode();
  EXPECT_NE(code, STILL_ACTIVE);
  EXPECT_NE(code, 0u);
}

TEST_F(NetCfgTest, SetsANewAddressAndShowsTheRefusalOfAnAddressInUse) {
  startOtherDevice();
  Program cfg("PNQTcfg");
  UiDriver ui(kBound);
  HWND dialog = ui.waitFor(configurationDialog());
  ASSERT_NE(dialog, nullptr);
  HWND list = ui.child(dialog, kDevices);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.items(list).size() == 2; }));
  ASSERT_TRUE(selectDeviceAt(ui, dialog, dotted(stage->device)));

  // An address another device holds: the device refuses, the user is told.
  ASSERT_TRUE(submitAddress(ui, dialog, dotted(stage->otherDevice)));
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(ui.messageBoxText(box).find("refused"), std::string::npos) << ui.messageBoxText(box);
  EXPECT_EQ(galleryPicture(box, "pnqtcfg-address-refused"), std::vector<std::string>{});
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  EXPECT_EQ(device->currentAddress(), stage->device);

  // 0.0.0.0 never reaches the device.
  const std::size_t configures = device->count("configures");
  ASSERT_TRUE(submitAddress(ui, dialog, "0.0.0.0"));
  box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  EXPECT_EQ(device->count("configures"), configures);

  // A free address of the network: the device moves there, and the program
  // then finds it again at its new address before it takes input again.
  ASSERT_TRUE(submitAddress(ui, dialog, dotted(stage->spare)));
  ASSERT_TRUE(device->waitFor([&] { return device->currentAddress() == stage->spare; }, kWait));
  ASSERT_TRUE(waitUntilTheProgramIsIdle(ui));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  EXPECT_EQ(cfg.exitCode(), 0u);
}

TEST_F(NetCfgTest, RemoteSubnetsAreStoredWithTheirMasksAndShownAtTheNextStart) {
  {
    Program cfg("PNQTcfg");
    UiDriver ui(kBound);
    HWND dialog = ui.waitFor(configurationDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(ui.items(ui.child(dialog, kSubnets)).empty());
    for (const char* subnet : {"10.20.0.0", "172.16.0.0"}) {
      ASSERT_TRUE(ui.type(ui.child(dialog, kSubnet), subnet));
      ASSERT_TRUE(ui.click(ui.child(dialog, kAddSubnet)));
    }
    // Not an address: refused by the dialog.
    ASSERT_TRUE(ui.type(ui.child(dialog, kSubnet), "10.300.0.0"));
    ASSERT_TRUE(ui.click(ui.child(dialog, kAddSubnet)));
    HWND box = ui.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
    EXPECT_EQ(ui.items(ui.child(dialog, kSubnets)), (std::vector<std::string>{"10.20.0.0", "172.16.0.0"}));
    ASSERT_TRUE(ui.click(ui.child(dialog, kSaveSubnets)));
    ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
    EXPECT_EQ(cfg.exitCode(), 0u);
  }
  Program again("PNQTcfg");
  UiDriver ui(kBound);
  HWND dialog = ui.waitFor(configurationDialog());
  ASSERT_NE(dialog, nullptr);
  HWND subnets = ui.child(dialog, kSubnets);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.items(subnets).size() == 2; }));
  EXPECT_EQ(ui.items(subnets), (std::vector<std::string>{"10.20.0.0", "172.16.0.0"}));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  EXPECT_EQ(again.exitCode(), 0u);
}

TEST_F(NetCfgTest, InstallModeRecordsTheChosenPortAndASecondStartEndsAtOnce) {
  Program cfg("PNQTcfg /install /n " + portsFile());
  UiDriver ui(kBound);
  HWND dialog = ui.waitFor(configurationDialog());
  ASSERT_NE(dialog, nullptr);
  HWND list = ui.child(dialog, kDevices);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.items(list).size() == 1; }));
  const std::string port = ui.items(list)[0];
  ASSERT_FALSE(port.empty());

  // Another instance meanwhile: it ends with 170 and shows nothing.
  Program second("PNQTcfg");
  EXPECT_EQ(second.exitCode(), ERROR_BUSY);

  ASSERT_TRUE(ui.isVisible(ui.child(dialog, kInstall)));
  ASSERT_TRUE(ui.select(list, 0));
  ASSERT_TRUE(ui.click(ui.child(dialog, kInstall)));
  EXPECT_EQ(cfg.exitCode(), 0u);
  EXPECT_EQ(installToPort(), port);
  // The port existed at the start: it is no new port for the installer.
  EXPECT_EQ(portsFileText(), "");
}

TEST_F(NetCfgTest, InstallModeLeavesOutDevicesOfAnotherModel) {
  setDefaultModel(0x0ABC0099);
  Program cfg("PNQTcfg /install");
  UiDriver ui(kBound);
  HWND dialog = ui.waitFor(configurationDialog());
  ASSERT_NE(dialog, nullptr);
  HWND list = ui.child(dialog, kDevices);
  // The first enumeration is over once the wait window is gone.
  ASSERT_TRUE(waitUntilTheProgramIsIdle(ui));
  EXPECT_TRUE(ui.items(list).empty());
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  EXPECT_EQ(cfg.exitCode(), 0u);
}

}  // namespace
