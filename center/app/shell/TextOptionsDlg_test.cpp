// The new-folder name dialog as a person meets it: the folder shown, the
// default name cut to the room the folder leaves (246 characters for
// both, 180 for the name at most), a name with a character no folder name
// may hold refused with 3891 and one that exists refused with 2224, the
// dialog staying open for the name to be corrected each time.
#include "center/app/shell/TextOptionsDlg.h"

#include "center/testing/CenterResources.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace text_options_dlg_test {
namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// Reads the expected text from the string resources the dialog uses, so the tests hold no copy of
// the wording. The fixture's resources must be loaded first.
std::string loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text.str();
}

// Gives each test a C:\Photos holding one folder and one file, the two kinds of entry a new name
// can collide with.
class TextOptionsDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(resources.module(), nullptr);
    // CreateDirectoryA makes only the last level of a path and fails when the folder exists, so
    // the parent comes first and every test has to start without C:\Photos.
    ASSERT_TRUE(CreateDirectoryA("C:\\Photos", nullptr));
    ASSERT_TRUE(CreateDirectoryA("C:\\Photos\\album", nullptr));
    ASSERT_TRUE(platform::testing::writeText("C:\\Photos\\beach.jpg", "x"));
  }
  // Sets folder and length before DoModal, since the dialog reads both as it starts, then lets
  // `drive` act on the open window. Taking the length from the string keeps the two in step.
  // Returns what DoModal returned, so `drive` has to close the dialog.
  INT_PTR Run(CTextOptionsDlg& dialog, const std::string& folder, const std::function<void(UiDriver&, HWND)>& drive) {
    dialog.SetFolder(folder.c_str());
    dialog.SetFolderLength(static_cast<int>(folder.size()));
    return platform::user::testing::shownWhileDriven<INT_PTR>([&] { return dialog.DoModal(); },
                                                              [&](UiDriver& ui) {
                                                                // #32770 is the window class of every standard
                                                                // dialog, message boxes included, so the title is
                                                                // needed to tell this one apart.
                                                                HWND window = ui.waitFor(
                                                                    Query::ofClass("#32770").withText("New Folder"));
                                                                ASSERT_NE(window, nullptr);
                                                                drive(ui, window);
                                                              });
  }
  static HWND Edit(UiDriver& ui, HWND window) { return ui.child(window, CTextOptionsDlg::kName); }
  // Replaces the name and clicks OK.
  static void TypeAndOk(UiDriver& ui, HWND window, const std::string& name) {
    HWND edit = Edit(ui, window);
    ASSERT_TRUE(ui.focusOn(edit));
    // Selects the whole text, so that the typing replaces the old name instead of adding to it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    ASSERT_TRUE(ui.type(edit, name));
    ASSERT_TRUE(ui.click(ui.child(window, IDOK)));
  }
  // The message box of a refused name: its text and caption; answered.
  static void ExpectRefusal(UiDriver& ui, UINT text, UINT caption) {
    HWND box = ui.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ui.messageBoxText(box), loaded(text));
    EXPECT_EQ(ui.text(box), loaded(caption));
    ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
    // The message box is modal, so the dialog takes no input until it is gone; callers go on to
    // type in the dialog straight away.
    ASSERT_TRUE(ui.waitUntilGone(box));
  }
  // The number of characters selected: 0 when there is only a caret, the text's length when all of
  // it is chosen.
  static DWORD Selection(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return end - start;
  }

  // Built before SetUp and destroyed after the test, so the resources outlive every dialog a test
  // makes.
  center::testing::CenterResources resources;
};

// The cases sit on both sides of each bound. 246 - 9 = 237 is capped at 180, 246 - 66 is exactly
// 180, and 246 - 100 = 146 is below the cap. 245 leaves 1, and 246 and 300 leave no room but still
// allow 1.
TEST_F(TextOptionsDlgTest, TheNameHasTheRoomTheFolderLeavesAndTheDefaultIsCutToIt) {
  const struct {
    int folderLength;
    int most;
  } cases[] = {{9, 180}, {66, 180}, {100, 146}, {240, 6}, {245, 1}, {246, 1}, {300, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folderLength);
    std::string folder = "C:\\Photos";
    // Pads the 9 characters of C:\Photos with f up to the wanted length: 91 of them for 100, none
    // for 9. A length below 9 would wrap around in the unsigned subtraction. The padded folder
    // need not exist, because these dialogs are cancelled.
    folder += std::string(static_cast<std::size_t>(c.folderLength) - folder.size(), 'f');
    CTextOptionsDlg dialog;
    EXPECT_EQ(Run(dialog, folder,
                  [&](UiDriver& ui, HWND window) {
                    HWND edit = Edit(ui, window);
                    EXPECT_EQ(ui.text(ui.child(window, CTextOptionsDlg::kFolder)), folder);
                    // substr stops at the end of the text, so a limit longer than the default name
                    // expects that name whole.
                    EXPECT_EQ(ui.text(edit), loaded(35).substr(0, static_cast<std::size_t>(c.most)));
                    // The exchange's limit holds the edit to it where the
                    // dialog sets none of its own.
                    EXPECT_EQ(static_cast<int>(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0)), c.most);
                    // The edit starts with the focus and its name chosen.
                    EXPECT_EQ(ui.focus(window), edit);
                    EXPECT_EQ(Selection(edit), ui.text(edit).size());
                    if (c.folderLength == 240) {
                      // Typing more than the room leaves six characters.
                      ASSERT_TRUE(ui.type(edit, "Holidays"));
                      // The default name was still selected, so typing replaced it, and of the
                      // eight letters typed the first six fit.
                      EXPECT_EQ(ui.text(edit), "Holida");
                      EXPECT_EQ(platform::user::testing::galleryPicture(window, "center-new-folder-name"),
                                std::vector<std::string>{});
                    }
                    ASSERT_TRUE(ui.click(ui.child(window, IDCANCEL)));
                    ASSERT_TRUE(ui.waitUntilGone(window));
                  }),
              IDCANCEL);
    // The limit is kept in the dialog object, so it can be read after the window is gone, even
    // after Cancel.
    EXPECT_EQ(dialog.GetMaxNameLength(), c.most);
  }
}

TEST_F(TextOptionsDlgTest, ANameWithAForbiddenCharacterIsRefusedAndTheDialogStaysWithTheNameChosen) {
  // Goes through the dialog's whole set one character at a time, each with a fresh dialog, so a
  // character dropped from the set is named by the trace.
  for (const char bad : std::string("\"*/:<>?\\|")) {
    SCOPED_TRACE(std::string(1, bad));
    CTextOptionsDlg dialog;
    EXPECT_EQ(Run(dialog, "C:\\Photos",
                  [&](UiDriver& ui, HWND window) {
                    TypeAndOk(ui, window, std::string("Trip") + bad + "2026");
                    ExpectRefusal(ui, 3891, 2181);
                    HWND edit = Edit(ui, window);
                    EXPECT_TRUE(ui.isVisible(window));
                    // The box disappears before OnOK goes on to move the focus, so the focus is
                    // waited for rather than checked once.
                    EXPECT_TRUE(ui.waitUntil([&] { return ui.focus(window) == edit; }));
                    EXPECT_EQ(Selection(edit), ui.text(edit).size());
                    // Corrected, the name is taken.
                    TypeAndOk(ui, window, "Trip 2026");
                    ASSERT_TRUE(ui.waitUntilGone(window));
                  }),
              IDOK);
    EXPECT_EQ(dialog.GetName(), CString("Trip 2026"));
  }
}

// The second case covers two things: a folder that already ends in a backslash, and a name
// differing from the existing one only in case. The third shows that a plain file blocks the name
// as well.
TEST_F(TextOptionsDlgTest, ANameThatExistsInTheFolderIsRefusedWhetherFolderOrFile) {
  const struct {
    const char* folder;
    const char* name;
  } cases[] = {{"C:\\Photos", "album"}, {"C:\\Photos\\", "ALBUM"}, {"C:\\Photos", "beach.jpg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTextOptionsDlg dialog;
    EXPECT_EQ(Run(dialog, c.folder,
                  [&](UiDriver& ui, HWND window) {
                    TypeAndOk(ui, window, c.name);
                    ExpectRefusal(ui, 2224, 65);
                    EXPECT_TRUE(ui.isVisible(window));
                    EXPECT_TRUE(ui.waitUntil([&] { return ui.focus(window) == Edit(ui, window); }));
                    // Begins with the existing name album but is longer, so it passes only if
                    // whole names are compared.
                    TypeAndOk(ui, window, "albums");
                    ASSERT_TRUE(ui.waitUntilGone(window));
                  }),
              IDOK);
    EXPECT_EQ(dialog.GetName(), CString("albums"));
  }
}

TEST_F(TextOptionsDlgTest, OkWithTheDefaultNameTakesItAndCancelTakesNothing) {
  CTextOptionsDlg dialog;
  EXPECT_EQ(Run(dialog, "C:\\Photos",
                [&](UiDriver& ui, HWND window) {
                  // Return in the edit acts as the dialog's default button, so OK is reached
                  // without a click.
                  ASSERT_TRUE(ui.pressKey(Edit(ui, window), VK_RETURN));
                  ASSERT_TRUE(ui.waitUntilGone(window));
                }),
            IDOK);
  EXPECT_EQ(dialog.GetName(), CString(loaded(35).c_str()));
  CTextOptionsDlg cancelled;
  EXPECT_EQ(Run(cancelled, "C:\\Photos",
                [&](UiDriver& ui, HWND window) {
                  // A changed name makes no difference here: Escape does not pass through OnOK, so
                  // the name is neither checked nor able to hold the dialog open.
                  ASSERT_TRUE(ui.type(Edit(ui, window), "Other"));
                  ASSERT_TRUE(ui.pressKey(Edit(ui, window), VK_ESCAPE));
                  ASSERT_TRUE(ui.waitUntilGone(window));
                }),
            IDCANCEL);
}

}  // namespace
}  // namespace text_options_dlg_test
