// The peer-to-peer install program end to end: PNQTpplc as a process with
// its dialog library pnqtins, checking a shared printer through the client
// library and the server (a simulated DAZ1 printer in a private network,
// reached under the share's name), adding its local port through the
// spooler stand-in's standard local port monitor, and running PNQTcfg for
// a printer on the network.
#include "platform/spooler/spooler.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "tools/netcfg/testing/NetCfgFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using namespace netcfg_testing;

constexpr int kNetwork = 1000;
constexpr int kPeer = 1001;
constexpr int kShareName = 1002;
constexpr int kBack = 1003;

Query installDialog() {
  Query query = Query::ofText("Printer Installation");
  query.className = "#32770";
  return query;
}

std::string computerName() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof name;
  GetComputerNameA(name, &size);
  return name;
}

std::vector<std::string> spoolerPorts() {
  DWORD needed = 0;
  DWORD returned = 0;
  EnumPortsA(nullptr, 2, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed + 1);
  std::vector<std::string> names;
  if (!EnumPortsA(nullptr, 2, buffer.data(), needed, &needed, &returned)) return {"<failed>"};
  const auto* list = reinterpret_cast<const PORT_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < returned; ++i) names.push_back(std::string(list[i].pPortName) + "|" + list[i].pMonitorName);
  return names;
}

class PeerInstallTest : public NetCfgFixture {
 protected:
  void TearDown() override {
    EXPECT_TRUE(platform::spooler::stopSpooler(kBound));
    NetCfgFixture::TearDown();
  }

  // Chooses the shared printer in the connection screen; the shared-printer
  // screen that follows.
  HWND choosePeerToPeer(UiDriver& ui) {
    HWND connection = ui.waitFor(Query(installDialog()));
    if (!connection) return nullptr;
    HWND peer = ui.child(connection, kPeer);
    ui.click(peer);
    ui.click(ui.child(connection, IDOK));
    Query shared = installDialog();
    HWND dialog = nullptr;
    ui.waitUntil([&] {
      HWND found = ui.find(shared);
      dialog = found && ui.child(found, kShareName) ? found : nullptr;
      return dialog != nullptr;
    });
    return dialog;
  }
};

// The share is checked through this computer's communication system (its
// name is this computer's): a share it does not know is told to the user,
// the screen stays, and nothing is recorded.
TEST_F(PeerInstallTest, AShareTheComputerDoesNotHaveIsToldAndNothingIsRecorded) {
  Program pplc("PNQTpplc /install /n " + portsFile());
  UiDriver ui(kBound);
  HWND dialog = choosePeerToPeer(ui);
  ASSERT_NE(dialog, nullptr);
  HWND name = ui.child(dialog, kShareName);
  ASSERT_TRUE(ui.type(name, "\\\\" + computerName() + "\\Nothing"));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(ui.messageBoxText(box).find("does not share"), std::string::npos) << ui.messageBoxText(box);
  EXPECT_EQ(galleryPicture(box, "pnqtpplc-share-unknown"), std::vector<std::string>{});
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));

  // A name without a share: the dialog asks for the whole name.
  ui.focusOn(name);
  ui.pressKey(name, 'A', {VK_CONTROL});
  ASSERT_TRUE(ui.type(name, "\\\\" + computerName()));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(ui.messageBoxText(box).find("computer"), std::string::npos) << ui.messageBoxText(box);
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  EXPECT_TRUE(ui.isVisible(dialog));

  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  EXPECT_EQ(pplc.exitCode(), 0u);
  EXPECT_EQ(installToPort(), "<none>");
  EXPECT_EQ(portsFileText(), "");
  EXPECT_TRUE(spoolerPorts().empty());
}

TEST_F(PeerInstallTest, BackReturnsToTheConnectionScreenAndANetworkPrinterRunsTheConfigurationProgram) {
  Program pplc("PNQTpplc /install");
  UiDriver ui(kBound);
  HWND shared = choosePeerToPeer(ui);
  ASSERT_NE(shared, nullptr);
  ASSERT_TRUE(ui.click(ui.child(shared, kBack)));
  HWND connection = nullptr;
  ASSERT_TRUE(ui.waitUntil([&] {
    HWND found = ui.find(installDialog());
    connection = found && ui.child(found, kNetwork) ? found : nullptr;
    return connection != nullptr;
  }));
  ASSERT_TRUE(ui.click(ui.child(connection, kNetwork)));
  ASSERT_TRUE(ui.click(ui.child(connection, IDOK)));

  // The configuration program, in install mode: it lists the printer and
  // offers the install button.
  HWND cfg = ui.waitFor(configurationDialog());
  ASSERT_NE(cfg, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.items(ui.child(cfg, kDevices)).size() == 1; }));
  EXPECT_TRUE(ui.isVisible(ui.child(cfg, kInstall)));
  ASSERT_TRUE(ui.click(ui.child(cfg, IDCANCEL)));
  // PNQTpplc waited for it and ends once it did.
  EXPECT_EQ(pplc.exitCode(), 0u);
  EXPECT_EQ(installToPort(), "<none>");
}

}  // namespace
