// The network settings' configure button end to end: the utility library
// loaded by a host double starts the real network configuration program
// as a process, which lists a simulated network printer of a private
// network; the person closes it and the utility stays open.
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "tools/netcfg/testing/NetCfgFixture.h"
#include "ui/testing/HostDouble.h"
#include "ui/util/HostRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::HostDouble;
using namespace netcfg_testing;

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using NoArguments = INT (*)();

// Adds nothing to the shared fixture; the subclass gives these tests a suite name of their own.
class UtilityNetworkConfigurationTest : public NetCfgFixture {};

TEST_F(UtilityNetworkConfigurationTest, TheConfigureButtonStartsTheConfigurationProgramThatListsThePrinter) {
  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg"};
  ASSERT_TRUE(host.loaded());
  UiDriver ui(kBound);
  PORTINFO port{};
  port.iPortType = 5;
  std::strcpy(port.SerialNumber, "SN-0042");
  INKINFO ink{};
  ink.InkStyle = 2;
  ALIGNINFO align{};
  STATUSERROR error{};
  // The status holds plain pointers to the ink, alignment and error locals, so they are declared
  // in the test body and outlive the terminate call at the end.
  STATUSINFO status{};
  status.iStatus = 1;
  status.lpInk = &ink;
  status.lpAlign = &align;
  status.lpStatusError = &error;
  // The library is entered on the host double's thread, while the test's own thread goes on to
  // drive the windows.
  ASSERT_EQ(host.onHostThread([&] {
    return host.entry<InitFunction>("XKUInit")("Office Printer", 105, &status, &port, &HostDouble::callback);
  }),
            1);
  HWND window = ui.waitFor(Query::ofText("Printer Utility - Office Printer"));
  ASSERT_NE(window, nullptr);
  // Control 6180 may be hidden, so the search includes hidden windows. Its parent narrows the
  // search for button 6038 to the siblings of that control.
  HWND marked = ui.find(Query::ofClass("Static").in(window).withId(6180).includingHidden());
  ASSERT_NE(marked, nullptr);
  ASSERT_TRUE(ui.click(ui.find(Query().in(GetParent(marked)).withId(6038))));
  HWND settings = ui.waitFor(Query::ofText("Network settings"));
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(ui.click(GetDlgItem(settings, 6100)));

  HWND dialog = ui.waitFor(configurationDialog());
  ASSERT_NE(dialog, nullptr);
  HWND list = ui.child(dialog, kDevices);
  // The dialog can appear before its list is filled, so the test polls for exactly one device
  // before it reads item 0.
  ASSERT_TRUE(ui.waitUntil([&] { return ui.items(list).size() == 1; }));
  EXPECT_EQ(ui.items(list)[0], "PNQT_Model_5_11bb22");
  // The picture check passes when it returns an empty list.
  EXPECT_EQ(galleryPicture(dialog, "utility-network-configuration"), std::vector<std::string>{});
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  EXPECT_TRUE(ui.waitUntilGone(dialog));

  // Closing the configuration program must leave the settings dialog open; it goes away after its
  // own button 6000 is clicked.
  EXPECT_TRUE(ui.isVisible(settings));
  ASSERT_TRUE(ui.click(GetDlgItem(settings, 6000)));
  EXPECT_TRUE(ui.waitUntilGone(settings));
  // Termination comes last, on the same thread that made the XKUInit call, once the settings
  // dialog is gone.
  host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
}

}  // namespace
