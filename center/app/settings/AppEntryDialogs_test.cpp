// The dialogs that edit one application of the list, as a person uses
// them on a record: the file-type chooser's slots, the add dialog's types
// and default, the entry dialogs of the standard and the panel's lists
// (types read and stored again, short names, panel names, no re-marking),
// a missing program keeping the dialog open, a deep program path kept
// whole, browsing for the program, the search moving found programs into
// the list, and each dialog's help.
#include "center/app/settings/AddAppDlg.h"
#include "center/app/settings/AppEntryPanel.h"
#include "center/app/settings/AppSearchDlg.h"
#include "center/app/settings/AppTypeDlg2009.h"
#include "center/app/settings/AppTypeDlg2111.h"
#include "center/app/settings/AppTypeDlg2112.h"
#include "center/app/settings/testing/AppDialogTesting.h"
#include "center/controls/ControlsModule.h"
#include "center/testing/AppListTesting.h"
#include "center/testing/CenterResources.h"
#include "platform/user/testing/Gallery.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace app_entry_dialogs_test {
namespace {

using center::app::testing::chooseTypes;
using center::app::testing::helpFilesOpened;
using center::app::testing::helpTopicsOpened;
using center::app::testing::runDriven;
using center::app::testing::waitForOwner;
using center::testing::appRecord;
using center::testing::makeProgram;
using center::testing::storeAppList;
using center::testing::storedAppList;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::Option;
using Strings = std::vector<std::string>;

// Row numbers in the chooser's type list, not type codes. PDF at row 9 is the last of the ten rows
// a VSI-only edition offers, so these four rows exist in both editions.
constexpr int kBmp = 0, kTif = 1, kJpg = 2, kPdf = 9;
// SetUp creates this program, so a record or path field that names it passes the check OK makes
// for an existing program.
constexpr char kViewer[] = "C:\\Apps\\viewer.exe";

// Gives the tests loaded center resources, initialised controls, an edition without options and an
// existing viewer program. A test that needs another edition replaces it through UseEdition before
// it builds its dialog.
class AppEntryDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(resources.module(), nullptr);
    ASSERT_NE(InitControlsDLL(), 0);
    UseEdition({});
    ASSERT_TRUE(makeProgram(kViewer));
  }
  // The old library is released before the new one is built. With the assignment alone, the new
  // object would be constructed while the old one still existed under the same library name.
  void UseEdition(std::vector<Option> options) {
    edition.reset();
    edition = std::make_unique<ui::testing::OptionLibrary>("pnqtjswr.dll", options);
  }
  // Selects the whole text, deletes it and types the new one, so an empty text just leaves the
  // field cleared. A failed ASSERT in this helper returns to the caller and does not end the test
  // body there.
  static void Replace(UiDriver& ui, HWND field, const std::string& text) {
    ASSERT_TRUE(ui.focusOn(field));
    SendMessageA(field, EM_SETSEL, 0, -1);
    SendMessageA(field, WM_CLEAR, 0, 0);
    if (!text.empty()) ASSERT_TRUE(ui.type(field, text));
  }
  // Waits for the window to close, so it fits only an OK that is accepted. The missing-program
  // test clicks IDOK itself because its dialog has to stay open.
  static void PressOk(UiDriver& ui, HWND window) {
    ASSERT_TRUE(ui.click(ui.child(window, IDOK)));
    ASSERT_TRUE(ui.waitUntilGone(window));
  }

  // Declared before edition, so it is built first and destroyed last: the edition library goes
  // away while the center's resources are still there.
  center::testing::CenterResources resources;
  std::unique_ptr<ui::testing::OptionLibrary> edition;
};

// ------------------------------------------------------------ the chooser

TEST_F(AppEntryDialogsTest, TheChooserAnswersTheSelectedTypesInListOrderAndMarksTheRestUnused) {
  // The same object is run twice, so the second run can show what the first one leaves in
  // m_strTypes and what it does not leave in the list.
  CAppEntryPanel chooser;
  EXPECT_EQ(runDriven(chooser, "File Types",
                      [&](UiDriver& ui, HWND window) {
                        HWND list = ui.child(window, CAppEntryPanel::kTypeList);
                        EXPECT_EQ(ui.items(list).size(), 12u);
                        EXPECT_FALSE(ui.isEnabled(ui.child(window, IDOK)));
                        // PDF first, then JPG: the slots keep the list's order.
                        ASSERT_TRUE(ui.select(list, kPdf));
                        // The message takes the row from its first parameter and uses just state
                        // and stateMask from the item. The mask limits the change to the selected
                        // bit of the JPG row, so PDF stays selected beside it.
                        LVITEMA item{};
                        item.stateMask = item.state = LVIS_SELECTED;
                        SendMessageA(list, LVM_SETITEMSTATE, kJpg, reinterpret_cast<LPARAM>(&item));
                        ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(ui.child(window, IDOK)); }));
                        PressOk(ui, window);
                      }),
            1);
  Strings slots(std::begin(chooser.m_strTypes), std::end(chooser.m_strTypes));
  // There are 12 slots, one for each row of the full list, and a slot without a type holds the
  // marker. Rows 9 and 2 were selected in that order, yet slot 0 gets JPG, slot 1 gets PDF and
  // slots 2 to 11 stay marked.
  Strings expected(12, "ENDOF_SELECTION");
  expected[0] = "JPG";
  expected[1] = "PDF";
  EXPECT_EQ(slots, expected);

  // A second run starts afresh and leaves the slots alone unless OK.
  EXPECT_EQ(runDriven(chooser, "File Types",
                      [&](UiDriver& ui, HWND window) {
                        EXPECT_EQ(ui.selection(ui.child(window, CAppEntryPanel::kTypeList)), -1);
                        EXPECT_FALSE(ui.isEnabled(ui.child(window, IDOK)));
                        // BMP is selected before Cancel to make the later check count: if a
                        // selection alone were written to the slots, slot 0 would now read BMP
                        // instead of JPG.
                        ASSERT_TRUE(ui.select(ui.child(window, CAppEntryPanel::kTypeList), kBmp));
                        ASSERT_TRUE(ui.click(ui.child(window, IDCANCEL)));
                        ASSERT_TRUE(ui.waitUntilGone(window));
                      }),
            0);
  EXPECT_EQ(Strings(std::begin(chooser.m_strTypes), std::end(chooser.m_strTypes)), expected);
}

TEST_F(AppEntryDialogsTest, TheChooserOffersTenImageTypesInAVsiOnlyEditionAndTheKeyboardEnablesOk) {
  const struct {
    bool vsiOnly;
    std::size_t rows;
    const char* lastType;
  } cases[] = {{false, 12, "TXT"}, {true, 10, "PDF"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vsiOnly);
    // The edition is in place before the chooser is constructed, so the option is found whether it
    // is read then or when the dialog opens.
    UseEdition(c.vsiOnly ? std::vector<Option>{ui::testing::text("IDO_AIO_VSIONLY", "\x01")} : std::vector<Option>{});
    CAppEntryPanel chooser;
    EXPECT_EQ(runDriven(chooser, "File Types",
                        [&](UiDriver& ui, HWND window) {
                          HWND list = ui.child(window, CAppEntryPanel::kTypeList);
                          EXPECT_EQ(ui.items(list).size(), c.rows);
                          EXPECT_FALSE(ui.isEnabled(ui.child(window, IDOK)));
                          ASSERT_TRUE(ui.focusOn(list));
                          // End moves the selection to the last row, which makes the chosen type
                          // depend on the edition: TXT in the list of twelve, PDF in the list of
                          // ten.
                          ASSERT_TRUE(ui.pressKey(list, VK_END));
                          ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(ui.child(window, IDOK)); }));
                          // Return pressed in the list has to close the dialog with 1, just as a
                          // click on OK does, so a type can be chosen without the mouse.
                          ASSERT_TRUE(ui.pressKey(list, VK_RETURN));
                          ASSERT_TRUE(ui.waitUntilGone(window));
                        }),
              1);
    EXPECT_EQ(chooser.m_strTypes[0], c.lastType);
    // The marker in slot 1 shows that End selected a single row and did not extend a selection
    // from the top.
    EXPECT_EQ(chooser.m_strTypes[1], "ENDOF_SELECTION");
  }
}

// ---------------------------------------------------------- the add dialog

TEST_F(AppEntryDialogsTest, AddingTypesKeepsEachOnceWithTheFirstAsDefaultAndOkStoresThemDefaultFirst) {
  // The cases share the same two rounds of adding types. The action is the id of the button
  // pressed afterwards, or 0 for none; entries is the list as displayed, and stored is what OK
  // writes, without the default mark and joined by commas.
  const struct {
    const char* name;
    // After JPG, then BMP and JPG: a removal of entry 0, or BMP made the
    // default.
    int action;
    Strings entries;
    const char* stored;
  } cases[] = {{"as added", 0, {"JPG - Default", "BMP"}, "JPG,BMP"},
               {"the default removed", CAppTypeListDlg::kRemoveType, {"BMP - Default"}, "BMP"},
               {"BMP made the default", CAppTypeListDlg::kSetDefaultType, {"BMP - Default", "JPG"}, "BMP,JPG"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tagVIEWAPPINFO record{};
    CAddAppDlg add;
    // The dialog gets a pointer and OK writes through it, so the record has to outlive the run and
    // is read once the run has returned.
    add.SetAppInfo(&record);
    EXPECT_EQ(runDriven(add, "Add Application",
                        [&](UiDriver& ui, HWND window) {
                          HWND types = ui.child(window, CAddAppDlg::kTypeList);
                          EXPECT_FALSE(ui.isEnabled(ui.child(window, IDOK)));
                          EXPECT_FALSE(ui.isEnabled(ui.child(window, CAppTypeListDlg::kRemoveType)));
                          EXPECT_FALSE(ui.isEnabled(ui.child(window, CAppTypeListDlg::kSetDefaultType)));
                          HWND addTypes = ui.child(window, CAppTypeListDlg::kAddTypes);
                          chooseTypes(ui, [&] { ASSERT_TRUE(ui.click(addTypes)); }, {kJpg});
                          // JPG is chosen a second time here. Were the repeat not dropped, the
                          // list would hold three entries; instead JPG keeps its place and its
                          // default mark, and BMP follows it.
                          chooseTypes(ui, [&] { ASSERT_TRUE(ui.click(addTypes)); }, {kBmp, kJpg});
                          EXPECT_EQ(ui.items(types), (Strings{"JPG - Default", "BMP"}));
                          EXPECT_TRUE(ui.isEnabled(ui.child(window, CAppTypeListDlg::kRemoveType)));
                          // Both buttons act on the selected entry. Removing entry 0 passes the
                          // default to BMP, while making entry 1 the default moves BMP to the
                          // front, because the stored text shows the default by its position
                          // alone.
                          if (c.action == CAppTypeListDlg::kRemoveType) ASSERT_TRUE(ui.select(types, 0));
                          if (c.action == CAppTypeListDlg::kSetDefaultType) ASSERT_TRUE(ui.select(types, 1));
                          if (c.action) ASSERT_TRUE(ui.click(ui.child(window, c.action)));
                          EXPECT_EQ(ui.items(types), c.entries);
                          // The program is entered last on purpose. With types and a name present
                          // OK is still disabled, so the path is what enables it.
                          ASSERT_TRUE(ui.type(ui.child(window, CAddAppDlg::kName), "Photo Viewer"));
                          EXPECT_FALSE(ui.isEnabled(ui.child(window, IDOK))) << "no program yet";
                          ASSERT_TRUE(ui.type(ui.child(window, CAddAppDlg::kPath), kViewer));
                          EXPECT_TRUE(ui.isEnabled(ui.child(window, IDOK)));
                          PressOk(ui, window);
                        }),
              1);
    EXPECT_STREQ(record.szFileTypes, c.stored);
    EXPECT_STREQ(record.szDisplayName, "Photo Viewer");
    EXPECT_STREQ(record.szAppPath, kViewer);
  }
}

// Name and program stay filled in throughout, so any change of the OK button here comes from the
// type list alone.
TEST_F(AppEntryDialogsTest, RemovingTheLastTypeDisablesTheTypeButtonsAndOkAndGivesCancelTheFocus) {
  tagVIEWAPPINFO record{};
  CAddAppDlg add;
  add.SetAppInfo(&record);
  EXPECT_EQ(runDriven(add, "Add Application",
                      [&](UiDriver& ui, HWND window) {
                        ASSERT_TRUE(ui.type(ui.child(window, CAddAppDlg::kName), "Viewer"));
                        ASSERT_TRUE(ui.type(ui.child(window, CAddAppDlg::kPath), kViewer));
                        chooseTypes(ui, [&] { ASSERT_TRUE(ui.click(ui.child(window, CAppTypeListDlg::kAddTypes))); },
                                    {kTif});
                        EXPECT_TRUE(ui.isEnabled(ui.child(window, IDOK)));
                        ASSERT_TRUE(ui.select(ui.child(window, CAddAppDlg::kTypeList), 0));
                        ASSERT_TRUE(ui.click(ui.child(window, CAppTypeListDlg::kRemoveType)));
                        EXPECT_FALSE(ui.isEnabled(ui.child(window, IDOK)));
                        EXPECT_FALSE(ui.isEnabled(ui.child(window, CAppTypeListDlg::kRemoveType)));
                        EXPECT_FALSE(ui.isEnabled(ui.child(window, CAppTypeListDlg::kSetDefaultType)));
                        // The Remove button had the focus from the click and is now disabled. A
                        // disabled window receives no keyboard input, so the focus has to move to
                        // a control that is still usable.
                        EXPECT_EQ(ui.focus(window), ui.child(window, IDCANCEL));
                        ASSERT_TRUE(ui.click(ui.child(window, IDCANCEL)));
                        ASSERT_TRUE(ui.waitUntilGone(window));
                      }),
            0);
  EXPECT_STREQ(record.szDisplayName, "") << "Cancel writes nothing";
}

// The name gives the short name only where the record has none: cut at
// ".exe" and to the panel's 14 places.
TEST_F(AppEntryDialogsTest, AnEmptyShortNameIsMadeFromTheNameAndOneAlreadySetIsKept) {
  // In the first case ".exe" goes, leaving the 19 characters of "Photo Editor Deluxe", and the
  // first 14 of them are "Photo Editor D". "Viewer" is shorter and stays unpadded, unlike the
  // short name the standard entry dialog writes.
  const struct {
    const char* name;
    const char* shortBefore;
    const char* shortAfter;
  } cases[] = {{"Photo Editor Deluxe.exe", "", "Photo Editor D"},
               {"Viewer.exe", "", "Viewer"},
               {"Photo Editor Deluxe.exe", "Mine", "Mine"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tagVIEWAPPINFO record{};
    // The record is zeroed first, so an empty string here leaves the short name empty, which is
    // the condition for deriving one from the name.
    std::strcpy(record.szShortName, c.shortBefore);
    CAddAppDlg add;
    add.SetAppInfo(&record);
    EXPECT_EQ(runDriven(add, "Add Application",
                        [&](UiDriver& ui, HWND window) {
                          ASSERT_TRUE(ui.type(ui.child(window, CAddAppDlg::kName), c.name));
                          ASSERT_TRUE(ui.type(ui.child(window, CAddAppDlg::kPath), kViewer));
                          chooseTypes(ui,
                                      [&] { ASSERT_TRUE(ui.click(ui.child(window, CAppTypeListDlg::kAddTypes))); },
                                      {kJpg});
                          PressOk(ui, window);
                        }),
              1);
    EXPECT_STREQ(record.szShortName, c.shortAfter);
  }
}

// A program in a deep folder is stored with its whole path, so that it can
// start: the add dialog keeps 259 characters as the entry dialogs do.
TEST_F(AppEntryDialogsTest, AProgramInADeepFolderIsStoredWithItsWholePath) {
  std::string deep = "C:\\Programs";
  while (deep.size() < 240) deep += "\\Folder of many parts";
  // The start has 11 characters and each folder adds 21, so the loop stops after eleven folders at
  // 242. The cut at 248 removes nothing then, and the program's 9 characters bring the path to
  // 251.
  deep = deep.substr(0, 248) + "\\view.exe";
  // These two limits keep the test meaningful if the parts are edited: the path must be longer
  // than 200 characters, yet fit in 259, which is MAX_PATH without its terminating zero.
  ASSERT_GT(deep.size(), 200u);
  ASSERT_LE(deep.size(), 259u);
  ASSERT_TRUE(makeProgram(deep));
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    tagVIEWAPPINFO record{};
    CAddAppDlg add;
    CAppTypeDlg2009 edit;
    // The cast gives the expression the base type, and the other branch converts to it. The result
    // refers to one of the two dialogs above and copies neither, so both must outlive the
    // reference.
    CAppTypeListDlg& dialog = which == 0 ? static_cast<CAppTypeListDlg&>(add) : edit;
    dialog.SetAppInfo(&record);
    const int nameId = which == 0 ? CAddAppDlg::kName : CAppTypeDlg2009::kName;
    const int pathId = which == 0 ? CAddAppDlg::kPath : CAppTypeDlg2009::kPath;
    EXPECT_EQ(runDriven(dialog, which == 0 ? "Add Application" : "Edit Application",
                        [&](UiDriver& ui, HWND window) {
                          ASSERT_TRUE(ui.type(ui.child(window, nameId), "Deep Viewer"));
                          // The path is set in one step, not typed. An edit control applies its
                          // text limit to typed input and not to text set this way, so this case
                          // measures what OK stores.
                          SetWindowTextA(ui.child(window, pathId), deep.c_str());
                          chooseTypes(ui,
                                      [&] { ASSERT_TRUE(ui.click(ui.child(window, CAppTypeListDlg::kAddTypes))); },
                                      {kJpg});
                          PressOk(ui, window);
                        }),
              1);
    EXPECT_EQ(std::string(record.szAppPath), deep);
  }
}

// Covers the order of work behind OK: the name goes into the record first, then the program is
// looked for, and the types follow only if it is found.
TEST_F(AppEntryDialogsTest, AMissingProgramKeepsTheDialogOpenWithThePathSelectedAndTheTypesUnwritten) {
  tagVIEWAPPINFO record = appRecord("Viewer", "", "C:\\Apps\\missing.exe", "JPG");
  CAppTypeDlg2009 edit;
  edit.SetAppInfo(&record);
  EXPECT_EQ(runDriven(edit, "Edit Application",
                      [&](UiDriver& ui, HWND window) {
                        // Adding BMP makes the dialog's list differ from the record. Otherwise the
                        // final check for "JPG" would hold even if the types had been written.
                        chooseTypes(ui, [&] { ASSERT_TRUE(ui.click(ui.child(window, CAppTypeListDlg::kAddTypes))); },
                                    {kBmp});
                        Replace(ui, ui.child(window, CAppTypeDlg2009::kName), "Other Viewer");
                        ASSERT_TRUE(ui.click(ui.child(window, IDOK)));
                        HWND path = ui.child(window, CAppTypeDlg2009::kPath);
                        // The focus arriving in the path field is the sign that OK has finished
                        // and refused; checking the window before that could see it open merely
                        // because the click was still being handled.
                        ASSERT_TRUE(ui.waitUntil([&] { return ui.focus(window) == path; }));
                        EXPECT_TRUE(ui.isVisible(window));
                        DWORD start = 0, end = 0;
                        // Both positions are fetched through pointers. A selection from 0 to the
                        // text's length of 19 means that the whole path is selected and the next
                        // typed character replaces it.
                        SendMessageA(path, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                     reinterpret_cast<LPARAM>(&end));
                        EXPECT_EQ(start, 0u);
                        EXPECT_EQ(end, std::strlen("C:\\Apps\\missing.exe"));
                        ASSERT_TRUE(ui.click(ui.child(window, IDCANCEL)));
                        ASSERT_TRUE(ui.waitUntilGone(window));
                      }),
            0);
  // What OK wrote before the program was looked for stays.
  EXPECT_STREQ(record.szDisplayName, "Other Viewer");
  // The list held JPG and BMP when OK was pressed. After Cancel the run still answers 0, so a
  // caller cannot take that answer to mean that the whole record is untouched.
  EXPECT_STREQ(record.szFileTypes, "JPG");
}

// ------------------------------------------------------- the entry dialogs

TEST_F(AppEntryDialogsTest, TheStandardEntryDialogReadsTheTypesAndStoresThemAgainWithAPaddedShortName) {
  // A short name from this dialog fills exactly 14 places. "Photo" has 5 characters and gets 9
  // blanks; "Photo Editor Deluxe Plus" is cut after its 14th character. The earlier "Old" is
  // replaced in both cases.
  const struct {
    const char* name;
    const char* shortName;  // 14 places, then zero bytes
  } cases[] = {{"Photo", "Photo         "}, {"Photo Editor Deluxe Plus", "Photo Editor D"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tagVIEWAPPINFO record = appRecord(c.name, "Old", kViewer, "JPG,BMP,TIF");
    // Puts leftovers at positions 10 to 59, behind the zero that ends "Old". They are invisible to
    // string functions, so the check at the end succeeds only if OK also clears the bytes after
    // the 14 places.
    std::memset(record.szShortName + 10, 'x', 50);
    CAppTypeDlg2009 edit;
    edit.SetAppInfo(&record);
    EXPECT_EQ(runDriven(edit, "Edit Application",
                        [&](UiDriver& ui, HWND window) {
                          // The first type in the stored text is the default, and its mark exists
                          // only in the displayed entry. Storing has to strip it again, or the
                          // text would not come back as "JPG,BMP,TIF".
                          EXPECT_EQ(ui.items(ui.child(window, CAppTypeDlg2009::kTypeList)),
                                    (Strings{"JPG - Default", "BMP", "TIF"}));
                          EXPECT_EQ(ui.text(ui.child(window, CAppTypeDlg2009::kName)), c.name);
                          EXPECT_TRUE(ui.isEnabled(ui.child(window, IDOK)));
                          PressOk(ui, window);
                        }),
              1);
    EXPECT_STREQ(record.szFileTypes, "JPG,BMP,TIF");
    // Compares 100 bytes, not strings: a string comparison would stop at the first zero and miss
    // leftovers behind it.
    char expected[100] = {};
    std::memcpy(expected, c.shortName, 14);
    EXPECT_EQ(std::memcmp(record.szShortName, expected, sizeof expected), 0) << record.szShortName;
  }
}

// Only the standard list's dialog marks the next type when the default
// goes; the panel's dialogs store the first type as it stands.
TEST_F(AppEntryDialogsTest, RemovingTheDefaultMarksTheNextTypeOnlyInTheStandardEntryDialog) {
  const struct {
    const char* name;
    int kind;
    Strings entries;
  } cases[] = {{"2009", 2009, {"BMP - Default", "TIF"}}, {"2111", 2111, {"BMP", "TIF"}}, {"2112", 2112, {"BMP", "TIF"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tagVIEWAPPINFO record = appRecord("Viewer", "Photos", kViewer, "JPG,BMP,TIF");
    CAppTypeDlg2009 standard;
    CAppTypeDlg2111 panelAdd;
    CAppTypeDlg2112 panelEdit;
    // All three dialogs are built for every case, but only the one matching the kind is given the
    // record and run.
    CAppTypeListDlg& dialog = c.kind == 2009 ? static_cast<CAppTypeListDlg&>(standard)
                              : c.kind == 2111 ? static_cast<CAppTypeListDlg&>(panelAdd)
                                               : panelEdit;
    dialog.SetAppInfo(&record);
    // The 2111 dialog has its own id for the type list; the 2112 dialog is searched with the id of
    // the 2009 dialog.
    const int listId = c.kind == 2111 ? CAppTypeDlg2111::kTypeList : CAppTypeDlg2009::kTypeList;
    EXPECT_EQ(runDriven(dialog, c.kind == 2111 ? "Add Application" : "Edit Application",
                        [&](UiDriver& ui, HWND window) {
                          HWND types = ui.child(window, listId);
                          if (c.kind == 2111) {
                            // It starts empty whatever the record holds.
                            EXPECT_EQ(ui.items(types), Strings{});
                            EXPECT_EQ(ui.text(ui.child(window, CAppTypeDlg2111::kName)), "");
                            HWND addTypes = ui.child(window, CAppTypeListDlg::kAddTypes);
                            // JPG needs a round of its own. Chosen together, the three types would
                            // arrive in the chooser's row order with BMP first; two rounds give
                            // JPG, BMP, TIF, the order the other two dialogs read from the record.
                            chooseTypes(ui, [&] { ASSERT_TRUE(ui.click(addTypes)); }, {kJpg});
                            chooseTypes(ui, [&] { ASSERT_TRUE(ui.click(addTypes)); }, {kBmp, kTif});
                            ASSERT_TRUE(ui.type(ui.child(window, CAppTypeDlg2111::kName), "Viewer"));
                            ASSERT_TRUE(ui.type(ui.child(window, CAppTypeDlg2111::kPath), kViewer));
                          }
                          ASSERT_TRUE(ui.select(types, 0));
                          ASSERT_TRUE(ui.click(ui.child(window, CAppTypeListDlg::kRemoveType)));
                          EXPECT_EQ(ui.items(types), c.entries);
                          PressOk(ui, window);
                        }),
              1);
    // The stored text is the same for all three, because the default is whichever type comes
    // first. The missing mark in the panel's dialogs is a difference in display only.
    EXPECT_STREQ(record.szFileTypes, "BMP,TIF");
  }
}

TEST_F(AppEntryDialogsTest, ThePanelDialogsStoreTheChosenPanelName) {
  // The 2111 dialog starts on row 0 and stores its name, "Other", even if nobody touches the list.
  // The 2112 dialog starts on the record's name, "Documents" being row 2. It finds no row for
  // "Zebra", and OK then replaces that name with an empty one unless a row is chosen.
  const struct {
    const char* name;
    int kind;
    const char* shortBefore;
    int selectedAtStart;  // -1: none
    int choose;           // -1: left as it is
    const char* shortAfter;
  } cases[] = {
      {"2111 left at the name of none", 2111, "", 0, -1, "Other"},
      {"2111 with a name chosen", 2111, "", 0, 2, "Documents"},
      {"2112 on a known name", 2112, "Documents", 2, -1, "Documents"},
      {"2112 on an unknown name", 2112, "Zebra", -1, -1, ""},
      {"2112 with the name of none chosen", 2112, "Zebra", -1, 0, "Other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tagVIEWAPPINFO record = appRecord("Viewer", c.shortBefore, kViewer, "JPG");
    CAppTypeDlg2111 panelAdd;
    CAppTypeDlg2112 panelEdit;
    CAppTypeListDlg& dialog = c.kind == 2111 ? static_cast<CAppTypeListDlg&>(panelAdd) : panelEdit;
    dialog.SetAppInfo(&record);
    EXPECT_EQ(runDriven(dialog, c.kind == 2111 ? "Add Application" : "Edit Application",
                        [&](UiDriver& ui, HWND window) {
                          HWND names = ui.child(window, CAppTypeListDlg::kPanelNameList);
                          EXPECT_EQ(ui.items(names).size(), 12u);
                          EXPECT_EQ(ui.selection(names), c.selectedAtStart);
                          // The 2111 dialog starts empty, so a name, a program and a type must be
                          // entered before OK works. The 2112 dialog has all three from the
                          // record.
                          if (c.kind == 2111) {
                            ASSERT_TRUE(ui.type(ui.child(window, CAppTypeDlg2111::kName), "Viewer"));
                            ASSERT_TRUE(ui.type(ui.child(window, CAppTypeDlg2111::kPath), kViewer));
                            chooseTypes(ui,
                                        [&] { ASSERT_TRUE(ui.click(ui.child(window, CAppTypeListDlg::kAddTypes))); },
                                        {kJpg});
                          }
                          if (c.choose >= 0) ASSERT_TRUE(ui.select(names, c.choose));
                          PressOk(ui, window);
                        }),
              1);
    EXPECT_STREQ(record.szShortName, c.shortAfter);
  }
}

// The screen tester's screen 183 shows the panel names dropped down.
TEST_F(AppEntryDialogsTest, TheScreenTestersPanelScreenDropsThePanelNamesDown) {
  CAppTypeDlg2111 panelAdd;
  // The screen number is set before the run, since the list has to drop down without any input
  // from the driver.
  panelAdd.SetScreenTest(183);
  runDriven(panelAdd, "Add Application", [&](UiDriver& ui, HWND window) {
    HWND names = ui.child(window, CAppTypeListDlg::kPanelNameList);
    // The list may drop a moment after the window appears, so its state is polled and not read
    // once.
    ASSERT_TRUE(ui.waitUntil([&] { return SendMessageA(names, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    EXPECT_EQ(ui.focus(window), names);
    // An open drop-down takes Escape for itself and closes its list.
    ASSERT_TRUE(ui.pressKey(names, VK_ESCAPE));
  });
}

TEST_F(AppEntryDialogsTest, BrowsingFillsTheProgramAndTheName) {
  // The add dialog fills an empty name with the file name without its extension and leaves a typed
  // name alone. The entry dialog always takes the full file name here, so "Mine" becomes
  // "viewer.exe".
  const struct {
    const char* name;
    bool add;
    const char* nameBefore;
    const char* nameAfter;
  } cases[] = {{"add, empty name", true, "", "viewer"},
               {"add, a name typed", true, "Mine", "Mine"},
               {"entry dialog", false, "Mine", "viewer.exe"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tagVIEWAPPINFO record = appRecord(c.nameBefore, "", "", "");
    CAddAppDlg add;
    CAppTypeDlg2009 edit;
    CAppTypeListDlg& dialog = c.add ? static_cast<CAppTypeListDlg&>(add) : edit;
    dialog.SetAppInfo(&record);
    const int nameId = c.add ? CAddAppDlg::kName : CAppTypeDlg2009::kName;
    const int pathId = c.add ? CAddAppDlg::kPath : CAppTypeDlg2009::kPath;
    runDriven(dialog, c.add ? "Add Application" : "Edit Application", [&](UiDriver& ui, HWND window) {
      // The add dialog does not show the name its record holds, so that name has to be typed. If
      // it did show it, the typed text would join it and the field would not read "Mine".
      if (c.add && *c.nameBefore) ASSERT_TRUE(ui.type(ui.child(window, nameId), c.nameBefore));
      ASSERT_TRUE(ui.click(ui.child(window, CAppTypeListDlg::kBrowse)));
      HWND open = ui.waitFor(Query::ofText("Open"));
      ASSERT_NE(open, nullptr);
      // edt1 is the common file dialog's id for its file name field.
      HWND file = ui.child(open, edt1);
      ASSERT_TRUE(ui.focusOn(file));
      ASSERT_TRUE(ui.type(file, kViewer));
      ASSERT_TRUE(ui.pressKey(file, VK_RETURN));
      ASSERT_TRUE(ui.waitUntilGone(open));
      // The Open window can be gone before the dialog that opened it has taken over the chosen
      // file, so the fields are read only after waiting for the owner.
      waitForOwner(ui, window);
      EXPECT_EQ(ui.text(ui.child(window, nameId)), c.nameAfter);
      EXPECT_EQ(ui.text(ui.child(window, pathId)), kViewer);
      ASSERT_TRUE(ui.click(ui.child(window, IDCANCEL)));
      ASSERT_TRUE(ui.waitUntilGone(window));
    });
  }
}

// ------------------------------------------------------------- the search

class AppSearchTest : public AppEntryDialogsTest {
 protected:
  // Adds two programs for the search to find and a stored list with one entry. The base set-up
  // runs first because it creates the viewer program which that entry names.
  void SetUp() override {
    AppEntryDialogsTest::SetUp();
    // The demo edition's WordPad (with its types) lies on the drives, and
    // Windows knows a program without any.
    ASSERT_TRUE(makeProgram("C:\\WINDOWS\\wordpad.exe"));
    ASSERT_TRUE(makeProgram("C:\\Apps\\imgtool.exe"));
    HKEY key = nullptr;
    // Windows keeps one key per program under App Paths, named after its file, with the full path
    // in the key's default value. This is how the search learns of imgtool.
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\imgtool.exe", 0,
                    nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    const char path[] = "C:\\Apps\\imgtool.exe";
    // The null name addresses the default value. The size includes the terminating zero, as a
    // REG_SZ value requires, and sizeof counts it because path is an array and not a pointer.
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path);
    RegCloseKey(key);
    storeAppList({appRecord("Photo Viewer", "Viewer", kViewer, "JPG")}, -1);
  }
  // Reads the stored list anew at each call, in its stored order, so a test can compare it before
  // and after Save with what the dialog displays.
  static Strings StoredNames() {
    Strings names;
    for (const tagVIEWAPPINFO& record : storedAppList()) names.push_back(record.szDisplayName);
    return names;
  }
};

TEST_F(AppSearchTest, FoundProgramsJoinTheListTheirTypesAskedOnlyWhenTheyHaveNoneAndSaveWritesIt) {
  CAppSearchDlg search;
  EXPECT_EQ(runDriven(search, "Search for Applications",
                      [&](UiDriver& ui, HWND window) {
                        HWND found = ui.child(window, CAppSearchDlg::kFoundList);
                        HWND existing = ui.child(window, CAppSearchDlg::kExistingList);
                        HWND add = ui.child(window, CAppSearchDlg::kAdd);
                        EXPECT_EQ(ui.items(existing), Strings{"Photo Viewer"});
                        EXPECT_EQ(ui.items(found), (Strings{"WordPad", "imgtool"}));
                        // Nothing chosen: nothing added.
                        ASSERT_TRUE(ui.click(add));
                        EXPECT_EQ(ui.items(existing), Strings{"Photo Viewer"});
                        // WordPad has its types: added at once, twice.
                        ASSERT_TRUE(ui.selectText(found, "WordPad"));
                        ASSERT_TRUE(ui.click(add));
                        // The selection survives the first click, so the second adds the same
                        // program again. The list does not merge repeats, and both entries are
                        // stored on Save.
                        ASSERT_TRUE(ui.click(add));
                        EXPECT_EQ(ui.items(existing), (Strings{"Photo Viewer", "WordPad", "WordPad"}));
                        // imgtool has none: the type dialog, cancelled, adds nothing.
                        ASSERT_TRUE(ui.selectText(found, "imgtool"));
                        ASSERT_TRUE(ui.click(add));
                        // The click opens a second modal dialog over the search. "#32770" is the
                        // window class of Windows dialogs, and the title tells this one from its
                        // owner.
                        HWND types = ui.waitFor(Query::ofClass("#32770").withText("Edit Application"));
                        ASSERT_NE(types, nullptr);
                        // Both entry dialogs have the same title, so the panel name list tells
                        // them apart: it is absent here, where the search mode was left as
                        // constructed.
                        EXPECT_EQ(ui.child(types, CAppTypeListDlg::kPanelNameList), nullptr);
                        ASSERT_TRUE(ui.click(ui.child(types, IDCANCEL)));
                        ASSERT_TRUE(ui.waitUntilGone(types));
                        waitForOwner(ui, window);
                        EXPECT_EQ(ui.items(existing).size(), 3u);
                        // Chosen there, the types come with it.
                        ASSERT_TRUE(ui.click(add));
                        types = ui.waitFor(Query::ofClass("#32770").withText("Edit Application"));
                        ASSERT_NE(types, nullptr);
                        chooseTypes(ui, [&] { ASSERT_TRUE(ui.click(ui.child(types, CAppTypeListDlg::kAddTypes))); },
                                    {kPdf});
                        PressOk(ui, types);
                        waitForOwner(ui, window);
                        EXPECT_EQ(ui.items(existing), (Strings{"Photo Viewer", "WordPad", "WordPad", "imgtool"}));
                        EXPECT_EQ(StoredNames(), Strings{"Photo Viewer"}) << "nothing written before Save";
                        ASSERT_TRUE(ui.click(ui.child(window, CAppSearchDlg::kSave)));
                        ASSERT_TRUE(ui.waitUntilGone(window));
                      }),
            1);
  EXPECT_EQ(StoredNames(), (Strings{"Photo Viewer", "WordPad", "WordPad", "imgtool"}));
  const auto stored = storedAppList();
  ASSERT_EQ(stored.size(), 4u);
  // New programs are appended, so imgtool is entry 3. Its single type is also its default, and it
  // is stored as plain "PDF" without the mark.
  EXPECT_STREQ(stored[3].szFileTypes, "PDF");
}

TEST_F(AppSearchTest, CancelWritesNothingAndThePanelModeAsksWithThePanelsDialog) {
  CAppSearchDlg search;
  // Set before the run: mode 1 makes the search ask for missing types with the panel's entry
  // dialog instead of the standard one.
  search.m_nMode = 1;
  EXPECT_EQ(runDriven(search, "Search for Applications",
                      [&](UiDriver& ui, HWND window) {
                        HWND found = ui.child(window, CAppSearchDlg::kFoundList);
                        ASSERT_TRUE(ui.selectText(found, "imgtool"));
                        ASSERT_TRUE(ui.click(ui.child(window, CAppSearchDlg::kAdd)));
                        HWND types = ui.waitFor(Query::ofClass("#32770").withText("Edit Application"));
                        ASSERT_NE(types, nullptr);
                        EXPECT_NE(ui.child(types, CAppTypeListDlg::kPanelNameList), nullptr);
                        chooseTypes(ui, [&] { ASSERT_TRUE(ui.click(ui.child(types, CAppTypeListDlg::kAddTypes))); },
                                    {kJpg});
                        PressOk(ui, types);
                        waitForOwner(ui, window);
                        // Photo Viewer and imgtool are both listed now, but just in the dialog's
                        // working list.
                        EXPECT_EQ(ui.items(ui.child(window, CAppSearchDlg::kExistingList)).size(), 2u);
                        ASSERT_TRUE(ui.click(ui.child(window, IDCANCEL)));
                        ASSERT_TRUE(ui.waitUntilGone(window));
                      }),
            2);
  // The type dialog was closed with OK, yet cancelling the search still drops imgtool. Here Cancel
  // answers 2, the value of IDCANCEL, where the chooser and the entry dialogs answer 0.
  EXPECT_EQ(StoredNames(), Strings{"Photo Viewer"});
}

// ------------------------------------------------------ help and pictures

TEST_F(AppSearchTest, EachDialogOpensItsHelpTopic) {
  tagVIEWAPPINFO record = appRecord("Viewer", "", kViewer, "JPG");
  CAddAppDlg add;
  CAppTypeDlg2009 standard;
  CAppTypeDlg2112 panelEdit;
  CAppEntryPanel chooser;
  CAppSearchDlg search;
  const struct {
    CDialog* dialog;
    const char* title;
    const char* topic;
  } cases[] = {{&add, "Add Application", "202"},
               {&standard, "Edit Application", "204"},
               {&panelEdit, "Edit Application", "204"},
               {&chooser, "File Types", "203"},
               {&search, "Search for Applications", "205"}};
  // The three dialogs that edit an entry share one record, which is harmless because each is
  // closed with Cancel. The chooser and the search take no record.
  for (CAppTypeListDlg* entry : {static_cast<CAppTypeListDlg*>(&add), static_cast<CAppTypeListDlg*>(&standard),
                                 static_cast<CAppTypeListDlg*>(&panelEdit)})
    entry->SetAppInfo(&record);
  // Grows by one topic per case, and its size is what the wait below compares with. Counting is
  // needed because topic 204 comes twice in a row, so looking for the topic itself could end the
  // wait too early.
  Strings expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    expected.push_back(c.topic);
    runDriven(*c.dialog, c.title, [&](UiDriver& ui, HWND window) {
      // The control with id 9 opens the help in all of these dialogs.
      ASSERT_TRUE(ui.click(ui.child(window, 9)));
      ASSERT_TRUE(ui.waitUntil([&] { return helpTopicsOpened().size() == expected.size(); }));
      ASSERT_TRUE(ui.click(ui.child(window, IDCANCEL)));
      ASSERT_TRUE(ui.waitUntilGone(window));
    });
  }
  EXPECT_EQ(helpTopicsOpened(), expected);
  // The panel's add dialog takes the help beside the printer driver.
  CAppTypeDlg2111 panelAdd;
  runDriven(panelAdd, "Add Application", [&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(ui.click(ui.child(window, 9)));
    // The five dialogs above have opened one help file each, so this dialog's own makes the sixth.
    ASSERT_TRUE(ui.waitUntil([&] { return helpFilesOpened().size() == expected.size() + 1; }));
  });
  EXPECT_NE(helpFilesOpened().back().find("spool\\drivers\\w32x86\\"), std::string::npos) << helpFilesOpened().back();
  // The topic is the one the add dialog uses; what differs is the folder of the help file.
  EXPECT_EQ(helpTopicsOpened().back(), "202");
}

TEST_F(AppSearchTest, GalleryOfTheEntryDialogs) {
  tagVIEWAPPINFO record = appRecord("Photo Viewer", "Photos", kViewer, "JPG,BMP,TIF");
  CAddAppDlg add;
  CAppTypeDlg2009 standard;
  CAppTypeDlg2111 panelAdd;
  CAppTypeDlg2112 panelEdit;
  CAppEntryPanel chooser;
  CAppSearchDlg search;
  // The record is handed to all four entry dialogs, though the two titled "Add Application" start
  // with empty fields whatever it holds.
  for (CAppTypeListDlg* entry : {static_cast<CAppTypeListDlg*>(&add), static_cast<CAppTypeListDlg*>(&standard),
                                 static_cast<CAppTypeListDlg*>(&panelAdd), static_cast<CAppTypeListDlg*>(&panelEdit)})
    entry->SetAppInfo(&record);
  const struct {
    CDialog* dialog;
    const char* title;
    const char* name;
  } cases[] = {{&add, "Add Application", "add"},          {&standard, "Edit Application", "entry-2009"},
               {&panelAdd, "Add Application", "entry-2111"}, {&panelEdit, "Edit Application", "entry-2112"},
               {&chooser, "File Types", "file-types"},     {&search, "Search for Applications", "search"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runDriven(*c.dialog, c.title, [&](UiDriver& ui, HWND window) {
      // The chooser opens with nothing selected and OK disabled, so a row is selected first to
      // picture it in use. The search gets a selected program for the same purpose.
      if (c.dialog == &chooser) ASSERT_TRUE(ui.select(ui.child(window, CAppEntryPanel::kTypeList), kJpg));
      if (c.dialog == &search) ASSERT_TRUE(ui.selectText(ui.child(window, CAppSearchDlg::kFoundList), "WordPad"));
      // Any string in the answer fails the case. The picture's name is built from the case's name
      // and not from the title, since two dialogs share each of the titles "Add Application" and
      // "Edit Application"; the first entry dialog gives "center-app-list-entry-2009".
      EXPECT_EQ(platform::user::testing::galleryPicture(window, std::string("center-app-list-") + c.name), Strings{});
    });
  }
}

}  // namespace
}  // namespace app_entry_dialogs_test
