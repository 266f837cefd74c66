// The post-install wizard through the utility library as its host loads
// it: the topics open the wizard, a person leaves it by its Exit button,
// and a wizard that the computer maker's preload suppresses ends at once
// and lets go of its marks.
#include "platform/kernel/kernel.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/utility/postinstall/testing/PostInstallFixture.h"
#include "ui/utility/window/CXKUTabDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::HostDouble;
using ui::testing::number;
using ui::testing::OptionLibrary;
using ui::testing::text;

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);

constexpr const char* kPrinter = "Office Printer";

class PostInstallLibraryTest : public ::testing::Test {
 protected:
  // The status record does not hold the ink, alignment and error records itself but points at the
  // fixture's members, so these have to be linked before init passes the record on. Cartridges 80
  // and 48 are the pair that the page tests call colour and black, and port type 3 is one that
  // gets the full step bar.
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    port.iPortType = 3;
    ink.InkStyle = 2;
    ink.iLogCartID1 = 80;
    ink.iLogCartID2 = 48;
    status.iStatus = 1;
    status.lpInk = &ink;
    status.lpAlign = &align;
    status.lpStatusError = &error;
  }
  // XKUInit is looked up by name and called on the host's thread, not the test's, and its result
  // comes back through onHostThread. The library receives the addresses of the fixture's records
  // and HostDouble's callback, which feeds host.calls().
  int init(int topic) {
    return host.onHostThread(
        [&] { return host.entry<InitFunction>("XKUInit")(kPrinter, topic, &status, &port, &HostDouble::callback); });
  }
  std::vector<std::int32_t> codes() {
    std::vector<std::int32_t> result;
    for (const auto& call : host.calls()) result.push_back(call.code);
    return result;
  }

  // Members are built in the order they are declared and destroyed in reverse, so this option
  // library is there before the host double is built and goes after it. The texts under the
  // IDO_PLC names and the preload key spell out the file, section and key that the preload test
  // writes.
  OptionLibrary options{
      "pnqtjswr.dll",
      {number("IDO_SUPPORT_AUTOALIGNMENT", 1), text("IDO_INSTALL_MUTEX", "PnqtInstallMutex"),
       text("IDO_PLC_FILENAME", "pnqtplc.ini"), text("IDO_PLC_SECTION_NAME", "Preload"),
       text("IDO_PRELOAD_KEY_POSTINSTALLDIALOGS", "PostInstallDialogs"), text("IDO_DEFAULTSTRING", "Default")}};
  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg"};
  UiDriver ui;
  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  STATUSERROR error{};
  STATUSINFO status{};
};

TEST_F(PostInstallLibraryTest, ATopicOpensTheWizardOnItsPageAndItsExitEndsTheSession) {
  // Topic 416 opens on the alignment page.
  ASSERT_EQ(init(416), 1);
  HWND wizard = ui.waitFor(Query::ofText("Printer software setup"));
  ASSERT_NE(wizard, nullptr);
  EXPECT_TRUE(postinstall::testing::InstallMutexHeld());
  EXPECT_EQ(postinstall::testing::InstallRunning(kPrinter), 1u);
  EXPECT_EQ(galleryPicture(wizard, "postinstall-wizard"), std::vector<std::string>{});
  HWND exit = ui.waitFor(Query().withId(6001).withText("Close").in(wizard));
  ASSERT_NE(exit, nullptr);
  ui.click(exit);
  ASSERT_TRUE(ui.waitUntilGone(wizard));
  ASSERT_TRUE(host.waitForCall(CBNotifyXKUClosed));
  // The list is copied only after the closing notice has arrived, so the session's end must be in
  // it by then. The test asks that CBCloseSession is there, not where it comes in the list.
  const std::vector<std::int32_t> calls = codes();
  EXPECT_NE(std::find(calls.begin(), calls.end(), CBCloseSession), calls.end());
  EXPECT_FALSE(postinstall::testing::InstallMutexHeld());
  // The mutex has to be free at once, while the running mark is polled and may take a moment
  // longer to drop to 0.
  EXPECT_TRUE(ui.waitUntil([] { return postinstall::testing::InstallRunning(kPrinter) == 0; }));
}

TEST_F(PostInstallLibraryTest, AWizardThePreloadSuppressesEndsAtOnceAndLetsGoOfItsMarks) {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, sizeof folder);
  // The file is opened with share mode 0, so nobody else can open it until the handle is closed
  // below. That is why it is written and closed before init, which has to find the answer 0 in it.
  HANDLE file = CreateFileA((std::string(folder) + "\\pnqtplc.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const std::string lines = "[Preload]\nPostInstallDialogs=0\n";
  DWORD written = 0;
  WriteFile(file, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
  CloseHandle(file);
  // The result is not looked at: what counts is that the closing notice comes although nobody has
  // clicked anything.
  init(400);
  ASSERT_TRUE(host.waitForCall(CBNotifyXKUClosed));
  // Hidden windows are searched too, so a wizard that was created but not shown would also fail
  // here.
  EXPECT_EQ(ui.find(Query::ofText("Printer software setup").includingHidden()), nullptr);
  EXPECT_FALSE(postinstall::testing::InstallMutexHeld());
  EXPECT_TRUE(ui.waitUntil([] { return postinstall::testing::InstallRunning(kPrinter) == 0; }));
}

}  // namespace
