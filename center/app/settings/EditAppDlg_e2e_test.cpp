// The application list editor against the simulated all-in-one on USB:
// Done sends the list, with an application a person just added, to the
// device's panel through the real download task and scan core; a panel
// that shows double-byte names opens the editor on its two columns.
#include "center/app/settings/EditAppDlg.h"

#include "center/app/settings/testing/AppDialogTesting.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/testing/PanelDevice.h"
#include "center/app/testing/UserLocale.h"
#include "center/controls/ControlsModule.h"
#include "center/testing/AppListTesting.h"
#include "center/testing/CenterResources.h"
#include "export/Common/QmxSettings.h"
#include "platform/registry/registry.h"
#include "scan/monitor/testing/MonitorTesting.h"
#include "scan/testing/ScanRig.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace edit_app_dlg_e2e_test {
namespace {

using center::app::testing::chooseTypes;
using center::app::testing::runDriven;
using center::app::testing::waitForOwner;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using scan::testing::Road;
using scan::testing::ScanRig;
using Strings = std::vector<std::string>;

constexpr char kViewer[] = "C:\\Apps\\viewer.exe";

class EditAppPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(resources_.module(), nullptr);
    ASSERT_NE(InitControlsDLL(), 0);
    ASSERT_NO_FATAL_FAILURE(center::app::testing::startPanelDevice(rig_));
    // A skip inside the helper returns only from the helper, so SetUp has to look for it and stop
    // by itself.
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(center::app::testing::setUserLocale("00000409"));
    // Starting from an empty list means that a name the panel gets beyond its standard ones was
    // added by the test.
    center::testing::storeAppList({}, -1);
    // The add dialog checks at OK that the program exists, so the file has to be there first.
    ASSERT_TRUE(center::testing::makeProgram(kViewer));
  }

  center::testing::CenterResources resources_;
  // The editor needs this option before it lets the panel's answer choose the two columns.
  ui::testing::OptionLibrary edition_{"pnqtjswr.dll", {ui::testing::number("IDO_OPPANELAPPDOWNLOAD", 1)}};
  ScanRig rig_{Road::Usb};
};

TEST_F(EditAppPanelTest, DoneSendsTheListWithTheApplicationJustAddedToThePanel) {
  CEditAppDlg editor;
  const INT_PTR result = runDriven(editor, "Applications", [&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(ui.click(ui.child(window, CEditAppDlg::kAdd)));
    HWND add = ui.waitFor(Query::ofClass("#32770").withText("Add Application"));
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(ui.type(ui.child(add, CAddAppDlg::kName), "Viewer"));
    ASSERT_TRUE(ui.type(ui.child(add, CAddAppDlg::kPath), kViewer));
    chooseTypes(ui, [&] { ASSERT_TRUE(ui.click(ui.child(add, CAppTypeListDlg::kAddTypes))); }, {2});
    ASSERT_TRUE(ui.click(ui.child(add, IDOK)));
    ASSERT_TRUE(ui.waitUntilGone(add));
    // The modal add dialog disables its owner, so the editor must be ready for input again before
    // Done is clicked.
    waitForOwner(ui, window);
    // Adding writes the registry only; the panel hears of it through Done.
    EXPECT_EQ(rig_.device().appLists().size(), 0u) << "nothing sent before Done";
    ASSERT_TRUE(ui.click(ui.child(window, CEditAppDlg::kDone)));
    ASSERT_TRUE(ui.waitUntilGone(window));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(editor.GetMode(), 0);
  EXPECT_EQ(editor.m_bListChanged, 1);
  // The list is awaited before it is read, since back() needs at least one element.
  ASSERT_TRUE(rig_.device().waitFor([&] { return rig_.device().appLists().size() == 1; }, std::chrono::seconds(60)));
  const Strings names = center::app::testing::panelListNames(rig_.device().appLists().back().list);
  // The four standard entries come first and the added application follows them.
  EXPECT_EQ(names, (Strings{"Clipboard", "E-mail", "File", "Fax", "Viewer"}));
}

TEST_F(EditAppPanelTest, APanelOfDoubleByteNamesOpensTheEditorOnItsTwoColumns) {
  // Code page 932 is Japanese Shift-JIS, a double-byte one. It is set before the editor runs
  // because OnInitDialog asks the panel while the dialog opens.
  auto condition = rig_.device().scannerCondition();
  condition.codePage = 932;
  rig_.device().setScannerCondition(condition);
  CEditAppDlg editor;
  runDriven(editor, "Applications", [&](UiDriver& ui, HWND window) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(ui.child(window, CEditAppDlg::kList), LVM_GETHEADER, 0, 0));
    // SetMode is not called here, so the editor starts in mode 0 and only the panel's answer can
    // give the second column.
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);
    ASSERT_TRUE(ui.pressKey(ui.child(window, CEditAppDlg::kList), VK_ESCAPE));
    ASSERT_TRUE(ui.waitUntilGone(window));
  });
  // The mode chosen at start stays readable after the dialog has closed.
  EXPECT_EQ(editor.GetMode(), 1);
  EXPECT_EQ(rig_.device().appLists().size(), 0u) << "Escape sends nothing";
}

}  // namespace
}  // namespace edit_app_dlg_e2e_test
