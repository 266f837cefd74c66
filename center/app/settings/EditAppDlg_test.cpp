// The application list editor as a person uses it, over the center's list
// in the root's registry and programs on its drives: the selection buttons
// follow the list, every change written tells the caller to reload, No
// keeps a row, the panel's mode gives two columns and the panel's entry
// dialogs, "ShowGUIOnButtonPress" is created and kept, Done answers
// whether the list reached the panel.
#include "center/app/settings/EditAppDlg.h"

#include "center/app/settings/testing/AppDialogTesting.h"
#include "center/controls/ControlsModule.h"
#include "center/testing/AppListTesting.h"
#include "center/testing/CenterResources.h"
#include "platform/user/testing/Gallery.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace edit_app_dlg_test {
namespace {

using center::app::testing::chooseTypes;
using center::app::testing::helpTopicsOpened;
using center::app::testing::runDriven;
using center::app::testing::showGuiValue;
using center::app::testing::waitForOwner;
using center::testing::appRecord;
using center::testing::storeAppList;
using center::testing::storedAppList;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::Option;
using Strings = std::vector<std::string>;

// The five buttons that EnableSelectionButtons switches together.
constexpr int kSelectionButtons[] = {CEditAppDlg::kDelete, CEditAppDlg::kEdit, CEditAppDlg::kMoveDown,
                                     CEditAppDlg::kMoveUp, CEditAppDlg::kSetDefault};
// These need no row, so they are expected enabled on an empty list too.
constexpr int kAlwaysEnabled[] = {CEditAppDlg::kAdd, CEditAppDlg::kSearch, CEditAppDlg::kDone, CEditAppDlg::kHelp};

// The records differ in display name, panel name, program and types, so a mixed-up field or row
// shows in a comparison.
std::vector<tagVIEWAPPINFO> twoApplications() {
  return {appRecord("Photo Viewer", "Viewer", "C:\\Apps\\viewer.exe", "JPG,BMP"),
          appRecord("Text Pad", "Text", "C:\\Apps\\textpad.exe", "TXT")};
}

// Keeps the stored order, so comparing the result checks a move as well as which entries are left.
Strings namesOf(const std::vector<tagVIEWAPPINFO>& records) {
  Strings names;
  for (const tagVIEWAPPINFO& record : records) names.push_back(record.szDisplayName);
  return names;
}

class EditAppDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(resources.module(), nullptr);
    ASSERT_NE(InitControlsDLL(), 0);
    UseEdition({});
  }
  void UseEdition(std::vector<Option> options) {
    // The old library goes first. Assigning alone would build the new one while the old still
    // existed under the same file name.
    edition.reset();
    edition = std::make_unique<ui::testing::OptionLibrary>("pnqtjswr.dll", options);
  }
  // The editor run while `drive` acts on it; Escape ends it unless the
  // driving ended it.
  INT_PTR Run(CEditAppDlg& editor, const std::function<void(UiDriver&, HWND)>& drive, const char* title = "Applications") {
    return runDriven(editor, title, [&](UiDriver& ui, HWND window) {
      drive(ui, window);
      // A failed ASSERT in drive returns only from that lambda, so control still gets here and
      // Escape closes the editor; otherwise the modal run would have nothing to end it. The checks
      // skip a window that the driving has already closed.
      if (IsWindow(window) && ui.isVisible(window)) {
        ui.pressKey(ui.child(window, CEditAppDlg::kList), VK_ESCAPE);
        ui.waitUntilGone(window);
      }
    });
  }
  static void ExpectSelectionButtons(UiDriver& ui, HWND window, bool enabled) {
    // The enabled state needs a selected row, not just a filled list, because OnListItemChanged
    // disables Delete, Edit and Set default when nothing is selected.
    for (int id : kSelectionButtons) EXPECT_EQ(ui.isEnabled(ui.child(window, id)), enabled) << id;
    for (int id : kAlwaysEnabled) EXPECT_TRUE(ui.isEnabled(ui.child(window, id))) << id;
  }

  center::testing::CenterResources resources;
  std::unique_ptr<ui::testing::OptionLibrary> edition;
};

TEST_F(EditAppDlgTest, TheSelectionButtonsFollowAnEmptyListTheFirstAddAndTheLastDelete) {
  // Answers the delete question, so that the click on Delete below goes through without a person.
  platform::setRootSetting("messagebox", "yes");
  storeAppList({}, -1);
  ASSERT_TRUE(center::testing::makeProgram("C:\\Apps\\viewer.exe"));
  CEditAppDlg editor;
  const INT_PTR result = Run(editor, [&](UiDriver& ui, HWND window) {
    HWND list = ui.child(window, CEditAppDlg::kList);
    EXPECT_EQ(ui.items(list).size(), 0u);
    ExpectSelectionButtons(ui, window, false);

    ASSERT_TRUE(ui.click(ui.child(window, CEditAppDlg::kAdd)));
    HWND add = ui.waitFor(Query::ofClass("#32770").withText("Add Application"));
    ASSERT_NE(add, nullptr);
    // Mode 0 must open the add dialog without the list of panel names.
    EXPECT_EQ(ui.child(add, CAppTypeListDlg::kPanelNameList), nullptr) << "the standard list's add dialog";
    ASSERT_TRUE(ui.type(ui.child(add, CAddAppDlg::kName), "Photo Viewer"));
    ASSERT_TRUE(ui.type(ui.child(add, CAddAppDlg::kPath), "C:\\Apps\\viewer.exe"));
    chooseTypes(ui, [&] { ASSERT_TRUE(ui.click(ui.child(add, CAppTypeListDlg::kAddTypes))); }, {2});
    ASSERT_TRUE(ui.click(ui.child(add, IDOK)));
    ASSERT_TRUE(ui.waitUntilGone(add));
    waitForOwner(ui, window);
    EXPECT_EQ(ui.items(list).size(), 1u);
    // The first entry took the count from 0 to 1, so OnAdd enabled all five buttons.
    ExpectSelectionButtons(ui, window, true);
    const auto stored = storedAppList();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_STREQ(stored[0].szAppPath, "C:\\Apps\\viewer.exe");
    // The type is stored without the mark that the add dialog shows on its default type.
    EXPECT_STREQ(stored[0].szFileTypes, "JPG");

    ASSERT_TRUE(ui.click(ui.child(window, CEditAppDlg::kDelete)));
    ASSERT_TRUE(ui.waitUntil([&] { return ui.items(list).empty(); }));
    ExpectSelectionButtons(ui, window, false);
    EXPECT_EQ(storedAppList().size(), 0u);
  });
  // Escape answers IDCANCEL although the add and the delete were both written. A caller has to go
  // by m_bListChanged and not by the result.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(editor.m_bListChanged, 1);
}

// Each change written tells the caller to reload, also when a later move
// or default changed nothing; what changed nothing leaves the flag 0.
TEST_F(EditAppDlgTest, EveryChangeWrittenTellsTheCallerToReloadAndNothingClearsIt) {
  // The editor opens with row 0 selected, so each button acts on "Photo Viewer" first. In the case
  // past the end, the first move puts it on row 1 and returns 1; the second has nowhere to go,
  // writes nothing and leaves the flag at 1. After the delete, "Text Pad" is the only row, so
  // moving it up changes nothing either.
  const struct {
    const char* name;
    const char* answer;  // the delete question's
    std::vector<int> buttons;
    int changed;
    Strings stored;
  } cases[] = {
      {"Escape alone", "no", {}, 0, {"Photo Viewer", "Text Pad"}},
      {"move up on the first row", "no", {CEditAppDlg::kMoveUp}, 0, {"Photo Viewer", "Text Pad"}},
      {"delete answered No", "no", {CEditAppDlg::kDelete}, 0, {"Photo Viewer", "Text Pad"}},
      {"delete answered Yes", "yes", {CEditAppDlg::kDelete}, 1, {"Text Pad"}},
      {"move down", "no", {CEditAppDlg::kMoveDown}, 1, {"Text Pad", "Photo Viewer"}},
      {"move down, then past the end", "no", {CEditAppDlg::kMoveDown, CEditAppDlg::kMoveDown}, 1,
       {"Text Pad", "Photo Viewer"}},
      {"delete, then move up on the first row", "yes", {CEditAppDlg::kDelete, CEditAppDlg::kMoveUp}, 1, {"Text Pad"}},
      {"set default", "no", {CEditAppDlg::kSetDefault}, 1, {"Photo Viewer", "Text Pad"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::setRootSetting("messagebox", c.answer);
    // Each case starts from the same stored pair and a new editor, so neither rows nor the flag
    // carry over.
    storeAppList(twoApplications(), -1);
    CEditAppDlg editor;
    // Run ends the editor with Escape, so the result is IDCANCEL whether or not something was
    // written.
    EXPECT_EQ(Run(editor,
                  [&](UiDriver& ui, HWND window) {
                    // A deletion's question is answered at once.
                    for (int id : c.buttons) ASSERT_TRUE(ui.click(ui.child(window, id)));
                  }),
              IDCANCEL);
    EXPECT_EQ(editor.m_bListChanged, c.changed);
    EXPECT_EQ(namesOf(storedAppList()), c.stored);
  }
}

TEST_F(EditAppDlgTest, EditingWritesTheChangedEntryAndTellsTheCaller) {
  storeAppList(twoApplications(), -1);
  CEditAppDlg editor;
  Run(editor, [&](UiDriver& ui, HWND window) {
    HWND list = ui.child(window, CEditAppDlg::kList);
    // Row 1 is chosen because the editor opens on row 0: an edit that ignored the selection would
    // open "Photo Viewer" instead.
    ASSERT_TRUE(ui.select(list, 1));
    ASSERT_TRUE(ui.click(ui.child(window, CEditAppDlg::kEdit)));
    HWND edit = ui.waitFor(Query::ofClass("#32770").withText("Edit Application"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(ui.text(ui.child(edit, CAppTypeDlg2009::kName)), "Text Pad");
    HWND name = ui.child(edit, CAppTypeDlg2009::kName);
    ASSERT_TRUE(ui.focusOn(name));
    // Selects the whole text, so typing replaces "Text Pad" instead of adding to it.
    SendMessageA(name, EM_SETSEL, 0, -1);
    ASSERT_TRUE(ui.type(name, "Notes"));
    ASSERT_TRUE(ui.click(ui.child(edit, IDOK)));
    ASSERT_TRUE(ui.waitUntilGone(edit));
    waitForOwner(ui, window);
    // OnEdit refreshes the names and then selects the row it started from, so the edited entry is
    // still the current one.
    EXPECT_EQ(ui.selection(list), 1);
  });
  EXPECT_EQ(editor.m_bListChanged, 1);
  const auto stored = storedAppList();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_STREQ(stored[1].szDisplayName, "Notes");
  // The dialog's copy replaces the whole record, so a field that was not edited must come back
  // unchanged.
  EXPECT_STREQ(stored[1].szAppPath, "C:\\Apps\\textpad.exe");
}

// On a panel's list a panel name belongs to one application: the one
// edited to take it takes it from the other.
TEST_F(EditAppDlgTest, APanelNameChosenInThePanelsEditDialogIsTakenFromTheOtherApplication) {
  storeAppList({appRecord("Photo Viewer", "Photos", "C:\\Apps\\viewer.exe", "JPG"),
                appRecord("Text Pad", "Text", "C:\\Apps\\textpad.exe", "TXT")},
               -1);
  CEditAppDlg editor;
  // Set before the run, because OnInitDialog builds the columns from it. The fixture's edition has
  // no options, so the panel query plays no part in the mode.
  editor.SetMode(1);
  Run(editor, [&](UiDriver& ui, HWND window) {
    HWND list = ui.child(window, CEditAppDlg::kList);
    ASSERT_TRUE(ui.select(list, 1));
    ASSERT_TRUE(ui.click(ui.child(window, CEditAppDlg::kEdit)));
    HWND edit = ui.waitFor(Query::ofClass("#32770").withText("Edit Application"));
    ASSERT_NE(edit, nullptr);
    HWND names = ui.child(edit, CAppTypeListDlg::kPanelNameList);
    // The list of panel names opens on the name that the entry already has.
    EXPECT_EQ(ui.items(names)[static_cast<std::size_t>(ui.selection(names))], "Text");
    // "Photos" belongs to row 0 at this point, so choosing it for row 1 makes the conflict.
    ASSERT_TRUE(ui.selectText(names, "Photos"));
    ASSERT_TRUE(ui.click(ui.child(edit, IDOK)));
    ASSERT_TRUE(ui.waitUntilGone(edit));
    waitForOwner(ui, window);
  });
  EXPECT_EQ(editor.m_bListChanged, 1);
  const auto stored = storedAppList();
  ASSERT_EQ(stored.size(), 2u);
  // The first application stays in the list and loses only its panel name.
  EXPECT_STREQ(stored[0].szShortName, "");
  EXPECT_STREQ(stored[1].szShortName, "Photos");
}

// What the search saved is the editor's list from then on.
TEST_F(EditAppDlgTest, ASavedSearchReloadsTheListAndTellsTheCaller) {
  // The search offers only what it finds, so the program is put in place before the editor opens.
  ASSERT_TRUE(center::testing::makeProgram("C:\\WINDOWS\\wordpad.exe"));
  storeAppList({}, -1);
  CEditAppDlg editor;
  Run(editor, [&](UiDriver& ui, HWND window) {
    HWND list = ui.child(window, CEditAppDlg::kList);
    ExpectSelectionButtons(ui, window, false);
    ASSERT_TRUE(ui.click(ui.child(window, CEditAppDlg::kSearch)));
    HWND search = ui.waitFor(Query::ofClass("#32770").withText("Search for Applications"));
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(ui.selectText(ui.child(search, CAppSearchDlg::kFoundList), "WordPad"));
    ASSERT_TRUE(ui.click(ui.child(search, CAppSearchDlg::kAdd)));
    ASSERT_TRUE(ui.click(ui.child(search, CAppSearchDlg::kSave)));
    ASSERT_TRUE(ui.waitUntilGone(search));
    waitForOwner(ui, window);
    EXPECT_EQ(ui.items(list).size(), 1u);
    // OnSearch selects the first row after loading the list again.
    EXPECT_EQ(ui.selection(list), 0);
    // The buttons were disabled on the empty list and are enabled once the reload gives a row.
    ExpectSelectionButtons(ui, window, true);
  });
  EXPECT_EQ(editor.m_bListChanged, 1);
  // OnSearch itself writes nothing, so this entry was stored by the search dialog's Save.
  EXPECT_EQ(namesOf(storedAppList()), Strings{"WordPad"});
}

TEST_F(EditAppDlgTest, TheButtonPressValueIsCreatedAsOneAndTheRadiosWriteIt) {
  const struct {
    bool radiosShown;
  } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radiosShown);
    // The editor compares this setting with "\x01" and hides the radios and their caption when it
    // differs, as it does with no options set.
    UseEdition(c.radiosShown ? std::vector<Option>{ui::testing::text("IDO_DISPLAYCORVEXAORDEFAULT", "\x01")}
                             : std::vector<Option>{});
    storeAppList(twoApplications(), -1);
    {
      // A value of an earlier case goes, so that this one is missing.
      CRegistry key;
      key.InitMode(CRegistry::MODE_PRODUCT);
      // If the key is not there, the value is missing already and nothing has to be deleted.
      if (key.Open(nullptr, "AIO", 0, KEY_ALL_ACCESS)) {
        try {
          key.DeleteValue("ShowGUIOnButtonPress");
        } catch (CRegistryException* e) {
          e->Delete();
        }
      }
    }
    // Makes sure the value is really missing, or the check for its creation would pass on an old
    // one.
    ASSERT_FALSE(showGuiValue().has_value());
    CEditAppDlg editor;
    Run(editor, [&](UiDriver& ui, HWND window) {
      // The value is written while the dialog opens, before anything is clicked, and with the
      // radios hidden as well.
      EXPECT_EQ(showGuiValue(), std::optional<DWORD>(1));
      HWND on = ui.child(window, CEditAppDlg::kShowGuiOn);
      HWND off = ui.child(window, CEditAppDlg::kShowGuiOff);
      EXPECT_EQ(ui.checkState(on), static_cast<UINT>(BST_CHECKED));
      for (int id : {CEditAppDlg::kShowGuiOn, CEditAppDlg::kShowGuiOff, CEditAppDlg::kRadioCaption})
        EXPECT_EQ(ui.isVisible(ui.child(window, id)), c.radiosShown) << id;
      // Hidden radios cannot be clicked, so this case ends with the created value.
      if (!c.radiosShown) return;
      ASSERT_TRUE(ui.click(off));
      // Waits for the stored value first, because the radios' final state is set only after the
      // write.
      ASSERT_TRUE(ui.waitUntil([&] { return showGuiValue() == std::optional<DWORD>(0); }));
      EXPECT_EQ(ui.checkState(off), static_cast<UINT>(BST_CHECKED));
      EXPECT_EQ(ui.checkState(on), static_cast<UINT>(BST_UNCHECKED));
      ASSERT_TRUE(ui.click(on));
      ASSERT_TRUE(ui.waitUntil([&] { return showGuiValue() == std::optional<DWORD>(1); }));
    });
    // Writing the value is no change of the list.
    EXPECT_EQ(editor.m_bListChanged, 0);
  }
}

TEST_F(EditAppDlgTest, DoneAnswersWhetherTheListReachedThePanelAndTellsTheCaller) {
  // With no options the send counts as done and Done answers IDOK. With the option set to 1 the
  // download is tried and fails, which gives IDCANCEL.
  const struct {
    const char* name;
    std::vector<Option> options;
    INT_PTR result;
  } cases[] = {
      {"an edition without the panel's list", {}, IDOK},
      // No device answers the download.
      {"a download that fails", {ui::testing::number("IDO_OPPANELAPPDOWNLOAD", 1)}, IDCANCEL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseEdition(c.options);
    storeAppList(twoApplications(), -1);
    CEditAppDlg editor;
    // Run is not used, so no Escape follows and only Done can end the editor and give the result.
    EXPECT_EQ(runDriven(editor, "Applications",
                        [&](UiDriver& ui, HWND window) {
                          ASSERT_TRUE(ui.click(ui.child(window, CEditAppDlg::kDone)));
                          ASSERT_TRUE(ui.waitUntilGone(window));
                        }),
              c.result);
    // The flag is 1 in both cases, since OnDone sets it whatever the send answered.
    EXPECT_EQ(editor.m_bListChanged, 1);
  }
}

TEST_F(EditAppDlgTest, APanelOfDoubleByteNamesGetsTwoColumnsAndThePanelsEntryDialogs) {
  const struct {
    int mode;
    std::vector<int> widths;
    bool panelDialogs;
  } cases[] = {{0, {480}, false}, {1, {250, 230}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    storeAppList(twoApplications(), -1);
    CEditAppDlg editor;
    editor.SetMode(c.mode);
    Run(editor, [&](UiDriver& ui, HWND window) {
      HWND list = ui.child(window, CEditAppDlg::kList);
      std::vector<int> widths;
      // The header control knows how many columns there are; the widths come from the list itself.
      HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
      const int columns = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
      for (int column = 0; column < columns; ++column)
        widths.push_back(static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0)));
      EXPECT_EQ(widths, c.widths);
      // Both entry dialogs are opened in each mode, since OnAdd and OnEdit each choose theirs by
      // the mode.
      for (const auto& [button, title] : {std::pair{CEditAppDlg::kAdd, "Add Application"},
                                          std::pair{CEditAppDlg::kEdit, "Edit Application"}}) {
        ASSERT_TRUE(ui.click(ui.child(window, button)));
        HWND entry = ui.waitFor(Query::ofClass("#32770").withText(title));
        ASSERT_NE(entry, nullptr) << title;
        // The panel-name list is what tells the panel's dialogs from the standard ones, because
        // the titles are the same.
        EXPECT_EQ(ui.child(entry, CAppTypeListDlg::kPanelNameList) != nullptr, c.panelDialogs) << title;
        ASSERT_TRUE(ui.click(ui.child(entry, IDCANCEL)));
        ASSERT_TRUE(ui.waitUntilGone(entry));
        waitForOwner(ui, window);
      }
    });
    EXPECT_EQ(editor.GetMode(), c.mode);
    // Both dialogs were cancelled, so nothing was written and the caller need not reload.
    EXPECT_EQ(editor.m_bListChanged, 0);
  }
}

TEST_F(EditAppDlgTest, HelpOpensItsTopic) {
  storeAppList(twoApplications(), -1);
  CEditAppDlg editor;
  Run(editor, [&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(ui.click(ui.child(window, CEditAppDlg::kHelp)));
    ASSERT_TRUE(ui.waitUntil([] { return !helpTopicsOpened().empty(); }));
  });
  // The topic is kHelpTopic, and a single entry shows that one click opened help once.
  EXPECT_EQ(helpTopicsOpened(), Strings{"201"});
}

TEST_F(EditAppDlgTest, GalleryOfTheEditor) {
  const struct {
    const char* name;
    std::vector<Option> options;
    int mode;
    const char* title;
  } cases[] = {
      {"standard", {ui::testing::text("IDO_DISPLAYCORVEXAORDEFAULT", "\x01")}, 0, "Applications"},
      {"panel", {ui::testing::text("IDO_DISPLAYCORVEXAORDEFAULT", "\x01")}, 1, "Applications"},
      {"vsi", {ui::testing::text("IDO_AIO_VSIONLY", "\x01")}, 0, "Photo Applications"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseEdition(c.options);
    storeAppList(twoApplications(), 0);
    CEditAppDlg editor;
    editor.SetMode(c.mode);
    Run(
        editor,
        [&](UiDriver& ui, HWND window) {
          // Checks that the rows are there before the picture is taken.
          EXPECT_EQ(ui.items(ui.child(window, CEditAppDlg::kList)).size(), 2u);
          EXPECT_EQ(platform::user::testing::galleryPicture(window, std::string("center-app-editor-") + c.name),
                    Strings{});
        },
        c.title);
  }
}

}  // namespace
}  // namespace edit_app_dlg_test
