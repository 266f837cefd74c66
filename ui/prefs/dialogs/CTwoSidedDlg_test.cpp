// The two-sided printing dialog as a person reaches and uses it: from its
// entry of the task menu, choices that reach the record only through OK,
// the collation and page order kept when two-sided printing starts there,
// ports that print on one side only, and Cancel leaving the record as it
// was.
#include "ui/prefs/dialogs/CTwoSidedDlg.h"

#include "platform/user/testing/Gallery.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/dialogs/LayoutDialogsResources.h"
#include "ui/prefs/dialogs/testing/WantToMenuRun.h"
#include "ui/prefs/pages/PaperCategories.h"

#include <string>
#include <thread>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace two_sided_dialog_test {

namespace {

using platform::user::testing::Query;

constexpr const char* kTitle = "Two-sided Printing";
using prefs::kBannerCategory;

class TwoSidedTest : public prefs::testing::WantToMenuRun {
 public:
  HWND openIt() { return openDialog(IDC_WANT_TWO_SIDED, kTitle); }
};

TEST_F(TwoSidedTest, OkWritesWhatTheDialogShows) {
  const LONG plain = record.dmPaperSize;
  const auto oneSided = [](TZDEVMODE& r) {
    r.dmDuplex = 1;
    r.dmCollate = 0;
    r.dmSaveCollate = 1;
    // The reverse order (1) is given up when the preferences open.
    r.dmPageOrder = 2;
    r.dmSavePageOrder = 7;
    r.dmPrintInstructionSheet = 2;
  };
  const prefs::testing::OkRow rows[] = {
      {"it opens on, on the long edge, and OK starts two-sided printing",
       oneSided,
       {},
       {IDC_TS_TWO_SIDED, IDC_TS_LONG_EDGE, IDC_TS_INSTRUCTIONS},
       {{"duplex", &TZDEVMODE::dmDuplex, 2},
        {"collate", &TZDEVMODE::dmCollate, 1},
        {"kept collate", &TZDEVMODE::dmSaveCollate, 0},
        {"page order", &TZDEVMODE::dmPageOrder, 2},
        {"kept page order", &TZDEVMODE::dmSavePageOrder, 2},
        {"instruction sheet", &TZDEVMODE::dmPrintInstructionSheet, 2}}},
      {"the short edge by its picture, without the instruction sheet",
       oneSided,
       {IDC_TS_SHORT_EDGE_PICTURE, IDC_TS_INSTRUCTIONS},
       {},
       {{"duplex", &TZDEVMODE::dmDuplex, 3}, {"instruction sheet", &TZDEVMODE::dmPrintInstructionSheet, 1}}},
      {"off leaves the collation and page order alone",
       oneSided,
       {IDC_TS_TWO_SIDED},
       {},
       {{"duplex", &TZDEVMODE::dmDuplex, 1},
        {"collate", &TZDEVMODE::dmCollate, 0},
        {"kept collate", &TZDEVMODE::dmSaveCollate, 1},
        {"kept page order", &TZDEVMODE::dmSavePageOrder, 7},
        {"instruction sheet", &TZDEVMODE::dmPrintInstructionSheet, 2}}},
      {"off and on again brings the instruction sheet choice back",
       [](TZDEVMODE& r) {
         r.dmDuplex = 1;
         r.dmPrintInstructionSheet = 1;
       },
       {IDC_TS_INSTRUCTIONS, IDC_TS_TWO_SIDED, IDC_TS_TWO_SIDED},
       {IDC_TS_LONG_EDGE},
       {{"duplex", &TZDEVMODE::dmDuplex, 2}, {"instruction sheet", &TZDEVMODE::dmPrintInstructionSheet, 2}}},
      {"already two-sided, the kept collation and page order stay",
       [](TZDEVMODE& r) {
         r.dmDuplex = 3;
         r.dmCollate = 1;
         r.dmSaveCollate = 0;
         r.dmPageOrder = 2;
         r.dmSavePageOrder = 1;
       },
       {},
       {IDC_TS_SHORT_EDGE},
       {{"duplex", &TZDEVMODE::dmDuplex, 3},
        {"kept collate", &TZDEVMODE::dmSaveCollate, 0},
        {"kept page order", &TZDEVMODE::dmSavePageOrder, 1}}},
      {"banner paper gives way to plain paper in portrait",
       [](TZDEVMODE& r) {
         r.dmDuplex = 1;
         r.dmPaperCategory = kBannerCategory;
         r.dmPaperSize = 274;
         r.dmMediaType = 260;
         r.dmOrientation = 2;
       },
       {},
       {},
       {{"duplex", &TZDEVMODE::dmDuplex, 2},
        {"category", &TZDEVMODE::dmPaperCategory, 0},
        {"media", &TZDEVMODE::dmMediaType, 1},
        {"orientation", &TZDEVMODE::dmOrientation, 1},
        {"size", &TZDEVMODE::dmPaperSize, plain}}},
      {"a poster gives way",
       [](TZDEVMODE& r) {
         r.dmDuplex = 1;
         r.dmJFOption = 4;
       },
       {},
       {},
       {{"layout", &TZDEVMODE::dmJFOption, 0}}},
      {"a booklet ends",
       [](TZDEVMODE& r) {
         r.dmDuplex = 2;
         r.dmJFOption = 2;
       },
       {},
       {},
       {{"layout", &TZDEVMODE::dmJFOption, 0}, {"duplex", &TZDEVMODE::dmDuplex, 2}}},
  };
  expectOkRows(rows, [&] { return openIt(); });
}

// Off, the binding and the instruction sheet cannot be chosen; the box
// itself can.
TEST_F(TwoSidedTest, TurningItOffDisablesTheBindingAndTheInstructionSheet) {
  ASSERT_NE(open(), nullptr);
  ASSERT_NE(openIt(), nullptr);
  EXPECT_EQ(platform::user::testing::galleryPicture(dialog, "prefs-two-sided-dialog"), std::vector<std::string>{});
  ASSERT_TRUE(clickItem(IDC_TS_TWO_SIDED));
  for (int id : {IDC_TS_LONG_EDGE, IDC_TS_SHORT_EDGE, IDC_TS_LONG_EDGE_PICTURE, IDC_TS_SHORT_EDGE_PICTURE,
                 IDC_TS_INSTRUCTIONS}) {
    EXPECT_FALSE(ui.isEnabled(item(id))) << id;
    EXPECT_FALSE(checked(id)) << id;
  }
  EXPECT_TRUE(ui.isEnabled(item(IDC_TS_TWO_SIDED)));
  closeBoth(IDCANCEL);
}

// A port that prints on one side only: the menu's entry cannot be taken;
// the dialog itself, run over such a port, starts off and OK keeps one side.
TEST_F(TwoSidedTest, APortThatPrintsOnOneSideStartsOffAndOkKeepsOneSide) {
  ASSERT_NE(open(10), nullptr);
  HWND menu = openMenu(IDC_MENU_WANTTO, "I Want To");
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(ui.isEnabled(ui.child(menu, IDC_WANT_TWO_SIDED)));
  // The icon's command is refused as well (sent: it is done when answered).
  DWORD_PTR answer = 0;
  EXPECT_NE(::SendMessageTimeoutA(menu, WM_COMMAND, IDC_WANT_TWO_SIDED_ICON, 0, SMTO_NORMAL, 5000, &answer), 0);
  EXPECT_EQ(ui.find(Query::ofText(kTitle)), nullptr);
  ASSERT_TRUE(ui.click(ui.child(menu, IDCANCEL)));
  ASSERT_TRUE(ui.waitUntilGone(menu, true));
  finish(IDCANCEL);

  PrefsLibrary::Instance().Init();
  {
    PPDevModeManager manager;
    TZDEVMODE start = record;
    start.dmDuplex = 1;
    start.dmCollate = 0;
    start.dmPageOrder = 1;
    manager.CopyFromDevMode(&start);
    manager.SetPortType(10);
    std::thread owner([&] {
      AfxSetResourceHandle(PrefsLibrary::Instance().ResourceLibrary());
      CTwoSidedDlg shown;
      shown.SetOwner(&manager, nullptr);
      shown.DoModal();
    });
    dialog = ui.waitFor(Query::ofText(kTitle));
    if (dialog) {
      EXPECT_FALSE(checked(IDC_TS_TWO_SIDED));
      EXPECT_TRUE(ui.isEnabled(item(IDC_TS_TWO_SIDED)));
      EXPECT_FALSE(ui.isEnabled(item(IDC_TS_LONG_EDGE)));
      EXPECT_FALSE(ui.isEnabled(item(IDC_TS_INSTRUCTIONS)));
      EXPECT_TRUE(ui.click(item(IDOK)));
      EXPECT_TRUE(ui.waitUntilGone(dialog));
    }
    owner.join();
    ASSERT_NE(dialog, nullptr);
    TZDEVMODE after{};
    manager.CopyToDevMode(&after);
    EXPECT_EQ(after.dmDuplex, 1);
    EXPECT_EQ(after.dmCollate, 0);
    EXPECT_EQ(after.dmPageOrder, 1);
  }
  PrefsLibrary::Instance().Terminate();
}

TEST_F(TwoSidedTest, CancelLeavesTheRecordAsItWas) {
  TZDEVMODE start = record;
  start.dmDuplex = 1;
  start.dmPrintInstructionSheet = 2;
  const auto [cancelled, untouched] =
      cancelledBeside(start, IDC_WANT_TWO_SIDED, kTitle, {IDC_TS_SHORT_EDGE, IDC_TS_INSTRUCTIONS});
  EXPECT_TRUE(sameBytes(cancelled, untouched));
  EXPECT_EQ(cancelled.dmDuplex, 1);
}

}  // namespace

}  // namespace two_sided_dialog_test
