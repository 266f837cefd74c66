// The open-with panel as a person uses it in the file view: Open and the
// list follow the number of chosen files (and a print-kiosk edition's
// start), the list's entries with and without a default e-mail program,
// the entry chosen written to the center key at once (cut to its block),
// each kind of entry handing the chosen file to its task with the result
// posted to the main window, the header link by size and edition, and the
// options dialog of a VSI-only edition.
#include "center/app/panels/OpenWithControlDlg.h"

#include "center/app/panels/OpenWithOptionsDlg.h"
#include "center/app/panels/testing/OpenWithPanelWindow.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/RightSidePropSheet.h"
#include "center/app/shell/testing/SheetsHost.h"
#include "center/testing/AppListTesting.h"
#include "center/testing/CenterResources.h"
#include "center/testing/TaskDoubles.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using center::panels::testing::OpenTaskCall;
using center::panels::testing::OpenWithPanelWindow;
using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

constexpr char kPhoto[] = "C:\\Users\\Anna\\Pictures\\garden.jpg";
constexpr char kPhotoProgram[] = "C:\\Program Files\\Lumen\\lumen.exe";

ui::testing::Option on(const char* name) { return ui::testing::text(name, "\x01"); }

// The center key's "LastImageNameApp" as stored: its type and bytes.
struct StoredValue {
  DWORD type = 0;
  std::vector<BYTE> bytes;
};

StoredValue lastEntry() {
  StoredValue value;
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  if (!registry.Open(nullptr, "AIO", 0, KEY_READ)) return value;
  std::vector<BYTE> bytes(1024);
  DWORD size = static_cast<DWORD>(bytes.size());
  try {
    registry.Read(bytes.data(), &size, &value.type, "LastImageNameApp");
    bytes.resize(size);
    value.bytes = bytes;
  } catch (CRegistryException* error) {
    error->Delete();
  }
  return value;
}

class OpenWithPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list's own entries are the controls' resources, which are
    // Chinese (PRC); the panel's are the center's.
    platform::setRootSetting("codepage", "936");
    ASSERT_NE(resources.module(), nullptr);
    GetDevModeHolder().SetScanDeviceName(CString("Office AIO"));
  }
  void TearDown() override {
    window.reset();
    GetDevModeHolder().SetScanDeviceName(CString(""));
  }
  // The list of one image application (and a text one the panel leaves
  // out), the edition's switches, then the panel.
  void Start(std::vector<ui::testing::Option> options = {}, bool mailProgram = true,
             const char* photoName = "Lumen Photo") {
    window.reset();
    edition.reset();
    // The edition chooses the center key: it comes first.
    edition = std::make_unique<ui::testing::OptionLibrary>("pnqtjswr.dll", options);
    if (mailProgram) center::testing::setDefaultMailProgram("Quill Mail");
    center::testing::storeAppList({center::testing::appRecord(photoName, "Lumen", kPhotoProgram, "JPG,BMP"),
                                   center::testing::appRecord("Plain Words", "Words",
                                                              "C:\\Program Files\\Words\\words.exe", "TXT")},
                                  0);
    window = std::make_unique<OpenWithPanelWindow>();
  }
  HWND Item(int id) { return window->control(id); }
  // A link takes a click on its picture or its text, which start at its left.
  bool ClickLink(int id) {
    const RECT place = ui.clientScreenRect(Item(id));
    return ui.clickAt(Item(id), POINT{22, (place.bottom - place.top) / 2});
  }
  std::vector<std::string> Entries() { return ui.items(Item(OpenWithControlDlg::kApplicationList)); }
  void ChooseFiles(int count, const std::string& file = kPhoto) {
    window->onPanel([&] {
      window->main().chosenFile = count == 1 ? file : "";
      window->panel().EnableOpen(count);
    });
  }
  std::vector<OpenTaskCall> Calls() {
    return window->read<std::vector<OpenTaskCall>>([&] { return window->panel().calls; });
  }
  std::vector<WPARAM> Results() {
    return window->read<std::vector<WPARAM>>([&] { return window->main().results; });
  }

  center::testing::CenterResources resources;
  std::unique_ptr<ui::testing::OptionLibrary> edition;
  std::unique_ptr<OpenWithPanelWindow> window;
  UiDriver ui;
};

TEST_F(OpenWithPanelTest, ExactlyOneChosenFileEnablesOpenAndTheList) {
  Start();
  const struct {
    int count;
    bool enabled;
  } cases[] = {{1, true}, {2, false}, {0, false}, {1, true}, {7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    ChooseFiles(c.count);
    EXPECT_EQ(ui.isEnabled(Item(OpenWithControlDlg::kOpenButton)), c.enabled);
    EXPECT_EQ(ui.isEnabled(Item(OpenWithControlDlg::kApplicationList)), c.enabled);
  }
}

TEST_F(OpenWithPanelTest, OnAPrintKioskEditionOpenStartsDisabledAndFollowsTheChosenFiles) {
  Start({on("IDO_AIO_PRINTKIOSK_SUPPORT")});
  EXPECT_FALSE(ui.isEnabled(Item(OpenWithControlDlg::kOpenButton)));
  EXPECT_TRUE(ui.isEnabled(Item(OpenWithControlDlg::kApplicationList)));
  ChooseFiles(1);
  EXPECT_TRUE(ui.isEnabled(Item(OpenWithControlDlg::kOpenButton)));
  Start();
  EXPECT_TRUE(ui.isEnabled(Item(OpenWithControlDlg::kOpenButton)));
}

TEST_F(OpenWithPanelTest, TheListHoldsTheEntriesWithoutApplicationThenTheImageApplications) {
  Start();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Clipboard", "E-mail (Quill Mail)", "Fax", "Lumen Photo"}));
  // The list chooses the default application itself.
  EXPECT_EQ(ui.selection(Item(OpenWithControlDlg::kApplicationList)), 3);
}

TEST_F(OpenWithPanelTest, WithoutADefaultEmailProgramThereIsNoEmailEntry) {
  Start({}, false);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Clipboard", "Fax", "Lumen Photo"}));
}

TEST_F(OpenWithPanelTest, ChoosingAnEntryWritesItsTextAtOnceAsABlockOf260Bytes) {
  Start();
  ChooseFiles(1);
  for (const char* entry : {"Fax", "E-mail (Quill Mail)", "Lumen Photo"}) {
    SCOPED_TRACE(entry);
    ASSERT_TRUE(ui.selectText(Item(OpenWithControlDlg::kApplicationList), entry));
    const StoredValue stored = lastEntry();
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_SZ));
    ASSERT_EQ(stored.bytes.size(), 260u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.bytes.data())), entry);
    // The rest of the block is zeros, not what lay in memory after the text.
    for (size_t i = std::string(entry).size(); i < stored.bytes.size(); ++i) ASSERT_EQ(stored.bytes[i], 0) << i;
  }
  // Nothing was opened by choosing.
  EXPECT_TRUE(Calls().empty());
}

TEST_F(OpenWithPanelTest, TheLongestEntryIsStoredWholeAndEndsInsideTheBlock) {
  const std::string longName(99, 'n');
  Start({}, true, longName.c_str());
  ASSERT_TRUE(ui.select(Item(OpenWithControlDlg::kApplicationList), 0));
  ASSERT_TRUE(ui.select(Item(OpenWithControlDlg::kApplicationList), 3));
  const StoredValue stored = lastEntry();
  ASSERT_EQ(stored.bytes.size(), 260u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.bytes.data())), longName);
  EXPECT_EQ(stored.bytes.back(), 0);
}

// Each entry's kind starts its own task with the chosen file, and the
// main window hears each result.
TEST_F(OpenWithPanelTest, OpenHandsTheChosenFileToTheTaskOfTheEntryAndPostsItsResult) {
  Start();
  ChooseFiles(1);
  const struct {
    int row;
    int type;
    const char* entry;
    int number;
    bool device;
    bool application;
    int answer;
  } cases[] = {
      {3, AIO_TASK_LAUNCH_APP, "application", 0, false, true, 1},
      {0, AIO_TASK_LAUNCH_APP, "application", 0, false, false, 12},
      {2, AIO_TASK_FAX, "files", -100, true, false, 1},
      {1, AIO_TASK_EMAIL, "files and percent", 100, true, false, 14},
  };
  std::vector<WPARAM> results;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    window->onPanel([&] {
      window->panel().calls.clear();
      window->panel().answer = c.answer;
    });
    ASSERT_TRUE(ui.select(Item(OpenWithControlDlg::kApplicationList), c.row));
    // Each click at a point of its own: two quick ones at one point are a
    // double click.
    ASSERT_TRUE(ui.clickAt(Item(OpenWithControlDlg::kOpenButton), POINT{12 + 14 * c.row, 10}));
    // The result is posted: it comes after the click.
    ASSERT_EQ(WaitForSingleObject(window->main().resultCame, 10000), WAIT_OBJECT_0);
    const std::vector<OpenTaskCall> calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].type, c.type);
    EXPECT_EQ(calls[0].entry, c.entry);
    EXPECT_EQ(calls[0].files, kPhoto);
    EXPECT_EQ(calls[0].number, c.number);
    EXPECT_EQ(calls[0].deviceGiven, c.device);
    if (c.device) EXPECT_EQ(calls[0].device, "Office AIO");
    EXPECT_EQ(calls[0].applicationGiven, c.application);
    if (c.application) EXPECT_EQ(calls[0].application, "Lumen Photo");
    EXPECT_TRUE(calls[0].run);
    results.push_back(static_cast<WPARAM>(c.answer));
    EXPECT_EQ(Results(), results);
  }
}

TEST_F(OpenWithPanelTest, WithoutAChosenFileOpenDoesNothing) {
  Start();
  window->onPanel([&] {
    window->main().chosenFile.clear();
    window->panel().EnableOpenButton();
  });
  ASSERT_TRUE(ui.click(Item(OpenWithControlDlg::kOpenButton)));
  EXPECT_EQ(window->read<int>([&] { return window->main().askedForFile; }), 1);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(Results().empty());
}

TEST_F(OpenWithPanelTest, WithoutAScanDeviceNameTheSendTasksGetNone) {
  GetDevModeHolder().SetScanDeviceName(CString(""));
  Start();
  ChooseFiles(1);
  ASSERT_TRUE(ui.select(Item(OpenWithControlDlg::kApplicationList), 2));
  ASSERT_TRUE(ui.click(Item(OpenWithControlDlg::kOpenButton)));
  const std::vector<OpenTaskCall> calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].type, AIO_TASK_FAX);
  EXPECT_FALSE(calls[0].deviceGiven);
}

// Outside a VSI-only edition the header link leaves the middle size and
// comes back at the others; a VSI-only edition keeps it as the way to the
// options.
TEST_F(OpenWithPanelTest, TheHeaderLinkFollowsTheSizeAndTheEdition) {
  for (bool vsiOnly : {false, true}) {
    SCOPED_TRACE(vsiOnly);
    Start(vsiOnly ? std::vector<ui::testing::Option>{on("IDO_AIO_VSIONLY")} : std::vector<ui::testing::Option>{});
    const HWND header = Item(OpenWithControlDlg::kHeaderLink);
    const struct {
      int size;
      bool shown;
      const char* text;
    } sizes[] = {{2, vsiOnly, vsiOnly ? "Options" : "Open"}, {3, !vsiOnly, "Open"}, {1, !vsiOnly, "Open"},
                 {4, !vsiOnly, "Open"}, {2, vsiOnly, vsiOnly ? "Options" : "Open"}};
    for (const auto& each : sizes) {
      SCOPED_TRACE(each.size);
      window->onPanel([&] { window->panel().SetPanelSize(each.size); });
      EXPECT_EQ(window->read<int>([&] { return window->panel().GetSize(); }), each.size);
      // A VSI-only edition's link, hidden by nothing, keeps what it showed.
      if (!vsiOnly) EXPECT_EQ(ui.isVisible(header), each.shown);
      EXPECT_EQ(ui.text(header), each.text);
      EXPECT_EQ(ui.isVisible(Item(OpenWithControlDlg::kOpenButton)), each.size == 1 || each.size == 2);
    }
    if (!vsiOnly) {
      window->onPanel([&] { window->panel().SetPanelSize(2); });
      ChooseFiles(1);
      EXPECT_EQ(galleryPicture(window->mainWindow(), "center-open-with-panel"), std::vector<std::string>{});
      window->onPanel([&] { window->panel().SetPanelSize(3); });
      EXPECT_EQ(galleryPicture(window->mainWindow(), "center-open-with-panel-collapsed"), std::vector<std::string>{});
    }
  }
}

TEST_F(OpenWithPanelTest, AtTheMiddleSizeAVsiOnlyHeaderOpensTheOptionsAndAnUnchangedListStays) {
  Start({on("IDO_AIO_VSIONLY")});
  ChooseFiles(1);
  EXPECT_EQ(galleryPicture(window->mainWindow(), "center-open-with-panel-vsi-only"), std::vector<std::string>{});
  ASSERT_TRUE(ui.select(Item(OpenWithControlDlg::kApplicationList), 2));
  ASSERT_TRUE(ClickLink(OpenWithControlDlg::kHeaderLink));
  HWND options = ui.waitFor(Query::ofText("Open With Options"));
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(ui.text(ui.child(options, COpenWithOptionsDlg::kNotice)), "Where the chosen pictures can be opened:");
  EXPECT_EQ(galleryPicture(options, "center-open-with-options"), std::vector<std::string>{});
  // The editor stand-in changes nothing.
  ASSERT_TRUE(ui.click(ui.child(options, COpenWithOptionsDlg::kEditApplications)));
  // A VSI-only edition's editor is the photo applications'.
  HWND editor = ui.waitFor(Query::ofText("Photo Applications"));
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(ui.pressKey(editor, VK_ESCAPE));
  ASSERT_TRUE(ui.waitUntilGone(editor));
  ASSERT_TRUE(ui.click(ui.child(options, COpenWithOptionsDlg::kClose)));
  ASSERT_TRUE(ui.waitUntilGone(options));
  EXPECT_EQ(ui.selection(Item(OpenWithControlDlg::kApplicationList)), 2);
  EXPECT_EQ(Entries().size(), 4u);
  // Elsewhere the header does nothing but at the collapsed sizes.
  window->onPanel([&] { window->panel().SetPanelSize(1); });
  ASSERT_TRUE(ClickLink(OpenWithControlDlg::kTitleLink));
  EXPECT_EQ(ui.find(Query::ofText("Open With Options")), nullptr);
}

TEST_F(OpenWithPanelTest, OutsideAVsiOnlyEditionTheTitleAtTheMiddleSizeOpensNothing) {
  Start();
  ASSERT_TRUE(ClickLink(OpenWithControlDlg::kTitleLink));
  EXPECT_EQ(ui.find(Query::ofText("Open With Options")), nullptr);
  EXPECT_EQ(window->read<int>([&] { return window->panel().GetSize(); }), 2);
}

// With no image application left in the list the third entry is chosen.
TEST_F(OpenWithPanelTest, RefreshingWithoutApplicationsChoosesTheThirdEntry) {
  Start();
  center::testing::storeAppList({center::testing::appRecord("Plain Words", "Words",
                                                            "C:\\Program Files\\Words\\words.exe", "TXT")},
                                -1);
  window->onPanel([&] { window->panel().RefreshApplications(); });
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Clipboard", "E-mail (Quill Mail)", "Fax"}));
  EXPECT_EQ(ui.selection(Item(OpenWithControlDlg::kApplicationList)), 2);
}

TEST_F(OpenWithPanelTest, TheOptionsFaxPrinterLinkShowsTheFaxPrinterChoice) {
  Start({on("IDO_AIO_VSIONLY")});
  center::testing::TaskDialogsScript* dialogs = center::testing::taskDialogsScript();
  ASSERT_NE(dialogs, nullptr);
  ASSERT_TRUE(ClickLink(OpenWithControlDlg::kHeaderLink));
  HWND options = ui.waitFor(Query::ofText("Open With Options"));
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(ui.click(ui.child(options, COpenWithOptionsDlg::kFaxPrinter)));
  {
    std::lock_guard<std::mutex> hold(dialogs->lock);
    ASSERT_EQ(dialogs->calls.size(), 1u);
    EXPECT_EQ(dialogs->calls[0].kind, 8u);
    EXPECT_EQ(dialogs->calls[0].argument, 0);
  }
  ASSERT_TRUE(ui.pressKey(options, VK_ESCAPE));
  ASSERT_TRUE(ui.waitUntilGone(options));
}

}  // namespace

namespace {

// On the file view's page of the real right-side sheet, a click on the
// header of the collapsed panel gives the page its third panel's view.
TEST(OpenWithPanelInTheSheetTest, TheCollapsedHeaderShowsTheThirdPanelsViewOfTheFileViewsPage) {
  platform::setRootSetting("codepage", "936");
  center::testing::SheetsHostRun run;
  ASSERT_TRUE(run.ready());
  RightSidePropSheet& sheet = run.host().m_rightSheet;
  run.onHost([&] {
    run.host().m_bFileView = TRUE;
    sheet.ShowPage(RightSidePropSheet::kFileMainPage);
    sheet.m_fileMainPage.ShowCopyPanel();
  });
  OpenWithControlDlg& panel = sheet.m_fileMainPage.m_openWithPanel;
  ASSERT_EQ(run.ask<int>([&] { return panel.GetSize(); }), 3);
  UiDriver ui;
  const HWND header = ::GetDlgItem(panel.m_hWnd, OpenWithControlDlg::kHeaderLink);
  ASSERT_TRUE(ui.isVisible(header));
  const RECT place = ui.clientScreenRect(header);
  ASSERT_TRUE(ui.clickAt(header, POINT{22, (place.bottom - place.top) / 2}));
  EXPECT_EQ(run.ask<int>([&] { return sheet.m_fileMainPage.m_nView; }), FileMainRightSidePage::kThirdView);
  EXPECT_EQ(run.ask<int>([&] { return panel.GetSize(); }), 3);
  EXPECT_EQ(run.ask<int>([&] { return sheet.m_fileMainPage.m_taskLinksPanel.GetSize(); }), 1);
}

}  // namespace
