// The file dialogs driven as a person would, over a folder of the root:
// choosing in the list, typing names, folders and patterns, the questions
// before replacing or when a file is missing, Cancel, the hooks' messages
// and the templates' controls, in both looks.
#include "platform/commdlg/commdlg.h"

#include "platform/files/files.h"
#include "platform/user/testing/DialogItems.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using platform::user::DialogTemplate;
using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

namespace {

constexpr auto item = platform::user::testing::dialogItem;
// Each label is followed by its patterns, both ended by a null. The null written at the end and
// the literal's own make the empty string that closes the list. nFilterIndex counts these pairs
// from 1, while the types box counts from 0, so "Logs" is 2 in the record and 1 in ui.select.
constexpr char kFilter[] = "Text files (*.txt)\0*.txt\0Logs (*.log;*.txt)\0*.log;*.txt\0All files (*.*)\0*.*\0";
// An id clear of those dlgs.h gives to the standard controls, so a search for it cannot find one
// of them.
constexpr int kExtra = 2000;

// The dialog functions block until the dialog closes, so the call that shows it and the steps that
// drive it are handed over separately. The result is the dialog function's own answer.
BOOL showWhile(const std::function<BOOL()>& show, const std::function<void(UiDriver&)>& drive) {
  return platform::user::testing::shownWhileDriven(show, drive);
}

// ASSERT_NE needs a function that returns void, and it leaves this helper alone: the failure is
// recorded, but SetUp goes on.
void makeFile(const char* path) {
  // Opened without sharing, so the handle has to be closed before anything else can open the file.
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  CloseHandle(file);
}

std::string currentDirectory() {
  // Zeroed first, so a failed call gives an empty string.
  char path[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof path, path);
  return path;
}

// Types into the name box and presses Enter, as a person does.
void enterName(UiDriver& ui, HWND dialog, const std::string& name) {
  HWND box = ui.child(dialog, edt1);
  ui.focusOn(box);
  // With all the text selected, typing replaces what the box held, such as the "*.txt" the old
  // look starts with, instead of adding to it.
  SendMessageA(box, EM_SETSEL, 0, -1);
  ui.type(box, name);
  ui.pressKey(box, VK_RETURN);
}

// Gives each test the same small tree and a record that opens on C:\Docs with the "*.txt" type.
// The record points into the fixture's own buffer, so both live as long as the test that shows the
// dialog.
class FileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // CreateDirectoryA fails on a folder that exists, so every test has to start from a root
    // without Docs.
    ASSERT_TRUE(CreateDirectoryA("C:\\Docs", nullptr));
    ASSERT_TRUE(CreateDirectoryA("C:\\Docs\\Letters", nullptr));
    makeFile("C:\\Docs\\report.txt");
    makeFile("C:\\Docs\\notes.log");
    makeFile("C:\\Docs\\photo.jpg");
    makeFile("C:\\Docs\\Letters\\mother.txt");
    // The starting directory differs from the dialog's first folder, so a test can tell whether
    // the dialog moved it and whether it was put back.
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    record.lStructSize = sizeof record;
    record.lpstrFile = file;
    record.nMaxFile = sizeof file;
    record.lpstrFilter = kFilter;
    record.nFilterIndex = 1;
    record.lpstrInitialDir = "C:\\Docs";
  }

  OPENFILENAMEA record{};
  // Empty, so the dialog starts with no proposed name, and a cancelled dialog can be checked for
  // leaving it so.
  char file[MAX_PATH] = {};
};

// -------------------------------------------------------- Explorer look

TEST_F(FileDialogsTest, OpenListsTheFolderByTypeAndTakesTheFileChosenInTheList) {
  char title[MAX_PATH] = {};
  record.lpstrFileTitle = title;
  record.nMaxFileTitle = sizeof title;
  record.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  const BOOL chosen =
      showWhile([&] { return GetOpenFileNameA(&record); },
                [](UiDriver& ui) {
                  HWND dialog = ui.waitFor(Query::ofText("Open"));
                  // An ASSERT inside the driving lambda ends that lambda, not the test; the checks
                  // after showWhile still run.
                  ASSERT_NE(dialog, nullptr);
                  HWND list = ui.child(dialog, lst1);
                  // Folders come first and are listed whatever the type; notes.log and photo.jpg
                  // are left out by "*.txt".
                  EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Letters", "report.txt"}));
                  HWND places = ui.child(dialog, cmb2);
                  EXPECT_EQ(ui.items(places), (std::vector<std::string>{"Local Disk (C:)", "Docs"}));
                  // The folder shown is the last step of the path, here index 1, "Docs".
                  EXPECT_EQ(ui.selection(places), 1);
                  // Hidden by OFN_HIDEREADONLY; the Help button below is hidden because
                  // OFN_SHOWHELP is not set.
                  EXPECT_FALSE(ui.isVisible(ui.child(dialog, chx1)));
                  EXPECT_FALSE(ui.isVisible(ui.child(dialog, pshHelp)));
                  // Index 1 is the "Logs" type, whose two patterns both count: "*.log" brings
                  // notes.log and "*.txt" keeps report.txt.
                  ui.select(ui.child(dialog, cmb1), 1);
                  EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Letters", "notes.log", "report.txt"}));
                  // The picture is taken with the second type chosen and nothing selected yet, so
                  // moving this line changes what it shows.
                  EXPECT_EQ(galleryPicture(dialog, "commdlg-open"), std::vector<std::string>{});
                  // Index 0 is the folder Letters, so index 1 is notes.log.
                  ui.select(list, 1);
                  EXPECT_EQ(ui.text(ui.child(dialog, edt1)), "notes.log");
                  ui.click(ui.child(dialog, IDOK));
                });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_STREQ(file, "C:\\Docs\\notes.log");
  // Offsets count from 0 in the full path: "C:\Docs\" takes 8 characters, so the name starts at 8;
  // "notes." takes 6 more, so the extension starts at 14.
  EXPECT_EQ(record.nFileOffset, 8);
  EXPECT_EQ(record.nFileExtension, 14);
  EXPECT_STREQ(title, "notes.log");
  // The type chosen while the dialog was open is written back counted from 1: index 1 in the box
  // becomes 2.
  EXPECT_EQ(record.nFilterIndex, 2u);
}

// One dialog is driven throughout, and each step starts from the folder and pattern the step
// before left, so the steps cannot be reordered freely.
TEST_F(FileDialogsTest, ThePersonMovesBetweenFoldersByNameByLookInAndUpAndTypesPatterns) {
  const BOOL chosen = showWhile(
      [&] { return GetOpenFileNameA(&record); },
      [](UiDriver& ui) {
        HWND dialog = ui.waitFor(Query::ofText("Open"));
        ASSERT_NE(dialog, nullptr);
        HWND list = ui.child(dialog, lst1);
        HWND places = ui.child(dialog, cmb2);
        // A name that is a folder opens it and keeps the dialog up, where a file's name would end
        // it.
        enterName(ui, dialog, "Letters");
        EXPECT_EQ(ui.items(list), std::vector<std::string>{"mother.txt"});
        EXPECT_EQ(ui.items(places), (std::vector<std::string>{"Local Disk (C:)", "Docs", "Letters"}));
        // The typed folder name is used up; left in the box, it would be looked for again inside
        // Letters.
        EXPECT_EQ(ui.text(ui.child(dialog, edt1)), "");
        // The current directory follows the person while the dialog is still open, not just when
        // it closes.
        EXPECT_EQ(currentDirectory(), "C:\\Docs\\Letters");
        // Goes up one folder, from Letters back to Docs.
        ui.click(ui.child(dialog, ctl1));
        EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Letters", "report.txt"}));
        ui.select(places, 0);
        const auto atRoot = ui.items(list);
        // The root may hold other entries besides the fixture's, so Docs is searched for rather
        // than the whole list compared.
        EXPECT_NE(std::find(atRoot.begin(), atRoot.end(), "Docs"), atRoot.end());
        // Nothing lies above the root of the disk, so going up is disabled there.
        EXPECT_FALSE(ui.isEnabled(ui.child(dialog, ctl1)));
        // A pattern with a folder opens the folder and lists by the pattern.
        enterName(ui, dialog, "Docs\\*.jpg");
        EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Letters", "photo.jpg"}));
        // A folder chosen in the list opens with Enter; the typed pattern stays.
        ui.select(list, 0);
        // Enter acts on the list's selection when the list has the focus; in the name box it would
        // act on the text there.
        ui.focusOn(list);
        ui.pressKey(list, VK_RETURN);
        EXPECT_EQ(ui.items(ui.child(dialog, cmb2)), (std::vector<std::string>{"Local Disk (C:)", "Docs", "Letters"}));
        // "*.jpg" is still in force and Letters holds just mother.txt, so the list is empty.
        EXPECT_EQ(ui.items(list), std::vector<std::string>{});
        // Choosing a type replaces the typed pattern: "*.*" brings mother.txt back.
        ui.select(ui.child(dialog, cmb1), 2);
        EXPECT_EQ(ui.items(list), std::vector<std::string>{"mother.txt"});
        // A relative path starts from the folder shown, so ".." leads from Letters to Docs.
        // Choosing the file this way does not move the dialog, which is why the current directory
        // is still Letters at the end.
        enterName(ui, dialog, "..\\report.txt");
      });
  EXPECT_TRUE(chosen);
  EXPECT_STREQ(file, "C:\\Docs\\report.txt");
  // Without OFN_NOCHANGEDIR the current directory stays where the person went.
  EXPECT_EQ(currentDirectory(), "C:\\Docs\\Letters");
}

// The rows fix the order of choice. A typed extension is kept. Otherwise the chosen type's first
// pattern gives it, so type 2, "*.log;*.txt", gives "draft.log" even when the default is "txt".
// "*.*" names no extension, so type 3 falls back to the default.
TEST_F(FileDialogsTest, ANameWithoutExtensionGetsTheDefaultOrTheChosenTypes) {
  const struct {
    // Null and empty differ: null turns the adding off and "draft" stays as typed, while "" still
    // lets the type supply "log". A leading dot, as in ".txt", is not doubled.
    const char* defaultExtension;
    DWORD type;
    const char* typed;
    const char* chosen;
    // Whether OFN_EXTENSIONDIFFERENT comes back: true when the result's extension is not the
    // default one, as "log" or "doc" against "txt". With a null default there is nothing to differ
    // from.
    bool different;
  } cases[] = {
      {"txt", 1, "draft", "C:\\Docs\\draft.txt", false},
      {"txt", 2, "draft", "C:\\Docs\\draft.log", true},
      {"", 2, "draft", "C:\\Docs\\draft.log", true},
      {nullptr, 2, "draft", "C:\\Docs\\draft", false},
      {"txt", 1, "draft.doc", "C:\\Docs\\draft.doc", true},
      {".txt", 1, "draft", "C:\\Docs\\draft.txt", false},
      {"txt", 3, "Letters\\draft", "C:\\Docs\\Letters\\draft.txt", false},
  };
  for (const auto& each : cases) {
    record.lpstrDefExt = each.defaultExtension;
    record.nFilterIndex = each.type;
    // Set anew each round because the dialog writes result bits into Flags; an
    // OFN_EXTENSIONDIFFERENT left from one row would spoil the next.
    record.Flags = OFN_PATHMUSTEXIST;
    // Without this, the path chosen in the last round would be the name proposed in this one.
    file[0] = '\0';
    const BOOL chosen = showWhile([&] { return GetSaveFileNameA(&record); },
                                  [&](UiDriver& ui) {
                                    HWND dialog = ui.waitFor(Query::ofText("Save As"));
                                    ASSERT_NE(dialog, nullptr);
                                    enterName(ui, dialog, each.typed);
                                  });
    EXPECT_TRUE(chosen) << each.typed;
    EXPECT_STREQ(file, each.chosen) << each.typed;
    EXPECT_EQ((record.Flags & OFN_EXTENSIONDIFFERENT) != 0, each.different) << each.chosen;
  }
}

// The question is asked twice, to show that No returns to the dialog with the name kept and that
// Yes ends it.
TEST_F(FileDialogsTest, SaveAsksBeforeReplacingAFile) {
  record.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  const BOOL chosen =
      showWhile([&] { return GetSaveFileNameA(&record); },
                [](UiDriver& ui) {
                  HWND dialog = ui.waitFor(Query::ofText("Save As"));
                  ASSERT_NE(dialog, nullptr);
                  EXPECT_EQ(ui.text(ui.child(dialog, IDOK)), "&Save");
                  // Taken before a name is typed, while the name box is still as the dialog opened
                  // it.
                  EXPECT_EQ(galleryPicture(dialog, "commdlg-save"), std::vector<std::string>{});
                  enterName(ui, dialog, "report.txt");
                  HWND box = ui.waitForMessageBox();
                  ASSERT_NE(box, nullptr);
                  EXPECT_EQ(ui.messageBoxText(box), "report.txt already exists.\nDo you want to replace it?");
                  ui.answerMessageBox(box, IDNO);
                  EXPECT_TRUE(ui.isVisible(dialog));
                  // Nothing is retyped: "report.txt" still stands in the box after No, so OK alone
                  // brings the question again.
                  ui.click(ui.child(dialog, IDOK));
                  box = ui.waitForMessageBox();
                  ASSERT_NE(box, nullptr);
                  ui.answerMessageBox(box, IDYES);
                });
  EXPECT_TRUE(chosen);
  EXPECT_STREQ(file, "C:\\Docs\\report.txt");
}

// Three wrong names are tried in one dialog; each brings its own message and leaves the dialog
// open for the next.
TEST_F(FileDialogsTest, OpenTellsOfAMissingFileOrFolderAndCancelAnswersFalse) {
  record.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  const BOOL chosen =
      showWhile([&] { return GetOpenFileNameA(&record); },
                [](UiDriver& ui) {
                  HWND dialog = ui.waitFor(Query::ofText("Open"));
                  ASSERT_NE(dialog, nullptr);
                  // The folder is checked apart from the file: "Nowhere\a.txt" is told as a
                  // missing path, "missing.txt" as a missing file. The bar in "a|b.txt" cannot be
                  // part of a name, so that one is not looked for at all.
                  const struct {
                    const char* typed;
                    const char* told;
                  } cases[] = {
                      {"missing.txt", "missing.txt\nFile not found.\nCheck the file name and try again."},
                      {"Nowhere\\a.txt", "Nowhere\\a.txt\nPath does not exist.\nCheck the path and try again."},
                      {"a|b.txt", "a|b.txt\nThe file name is not valid."},
                  };
                  for (const auto& each : cases) {
                    enterName(ui, dialog, each.typed);
                    HWND box = ui.waitForMessageBox();
                    ASSERT_NE(box, nullptr) << each.typed;
                    EXPECT_EQ(ui.messageBoxText(box), each.told);
                    // The message box has to be answered before the next name can be typed into
                    // the dialog behind it.
                    ui.answerMessageBox(box, IDOK);
                  }
                  EXPECT_TRUE(ui.isVisible(dialog));
                  ui.click(ui.child(dialog, IDCANCEL));
                });
  EXPECT_FALSE(chosen);
  // Zero is what tells Cancel from a failure, since both make the function return FALSE.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_STREQ(file, "");
}

TEST_F(FileDialogsTest, APathLongerThanTheBufferEndsTheDialogWithTheSizeNeeded) {
  // The path chosen, "C:\Docs\report.txt", has 18 characters and needs 19 bytes with its null, so
  // 10 are too few.
  record.nMaxFile = 10;
  const BOOL chosen = showWhile([&] { return GetOpenFileNameA(&record); },
                                [](UiDriver& ui) {
                                  HWND dialog = ui.waitFor(Query::ofText("Open"));
                                  ASSERT_NE(dialog, nullptr);
                                  enterName(ui, dialog, "report.txt");
                                });
  EXPECT_FALSE(chosen);
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  // On this error the buffer's first two bytes hold the size needed as a binary number, not text.
  // It is copied out because a char array need not be aligned for a WORD.
  WORD needed = 0;
  std::memcpy(&needed, file, sizeof needed);
  // sizeof counts the literal's closing null, so 19 is expected.
  EXPECT_EQ(needed, sizeof "C:\\Docs\\report.txt");
}

// These records are refused before a dialog appears, so the function is called directly; a dialog
// shown here would wait with nobody to close it.
TEST_F(FileDialogsTest, RecordsThatCannotBeShownFailWithTheirReason) {
  char tiny[4] = {};
  const struct {
    const char* what;
    // Changes one thing in a record that is otherwise good, so the error can come from that change
    // alone.
    std::function<void(OPENFILENAMEA&)> spoil;
    DWORD error;
  } cases[] = {
      {"another size", [](OPENFILENAMEA& r) { r.lStructSize = 76 + 1; }, CDERR_STRUCTSIZE},
      {"no file buffer", [](OPENFILENAMEA& r) { r.lpstrFile = nullptr; }, CDERR_INITIALIZATION},
      {"a hook flag without a hook", [](OPENFILENAMEA& r) { r.Flags = OFN_ENABLEHOOK; }, CDERR_NOHOOK},
      {"a template flag without a name", [](OPENFILENAMEA& r) { r.Flags = OFN_ENABLETEMPLATE; }, CDERR_NOTEMPLATE},
      {"an old template not found",
       [](OPENFILENAMEA& r) {
         // Without OFN_EXPLORER the template is for the old look; the next row asks for the same
         // error by way of the Explorer look.
         r.Flags = OFN_ENABLETEMPLATE;
         r.lpTemplateName = MAKEINTRESOURCEA(1536);
       },
       CDERR_FINDRESFAILURE},
      {"an Explorer template not found",
       [](OPENFILENAMEA& r) {
         r.Flags = OFN_EXPLORER | OFN_ENABLETEMPLATE;
         r.lpTemplateName = MAKEINTRESOURCEA(1547);
       },
       CDERR_FINDRESFAILURE},
      {"an owner that is gone", [](OPENFILENAMEA& r) { r.hwndOwner = reinterpret_cast<HWND>(0x7FFF0001); },
       CDERR_DIALOGFAILURE},
  };
  for (const auto& each : cases) {
    // A fresh copy each round keeps one row's damage out of the next.
    OPENFILENAMEA spoilt = record;
    spoilt.lpstrFile = tiny;
    spoilt.nMaxFile = sizeof tiny;
    // Runs after the buffer is set, so the row that removes the buffer has the last word.
    each.spoil(spoilt);
    EXPECT_FALSE(GetOpenFileNameA(&spoilt)) << each.what;
    EXPECT_EQ(CommDlgExtendedError(), each.error) << each.what;
  }
  // The first form of the record is taken too.
  record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  // FALSE comes from Cancel here. A refused record would also give FALSE, so it is finding the
  // dialog and the zero error below that show the size was accepted.
  EXPECT_FALSE(showWhile([&] { return GetOpenFileNameA(&record); },
                         [](UiDriver& ui) {
                           HWND dialog = ui.waitFor(Query::ofText("Open"));
                           ASSERT_NE(dialog, nullptr);
                           ui.click(ui.child(dialog, IDCANCEL));
                         }));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

// What the hooks heard, in order (they run on the dialog's thread, and the
// test reads it once the dialog is gone).
std::vector<std::string> heard;
// Set by a test before it shows the dialog; the hooks and the owner compare pointers with it, to
// show they are handed the caller's own record and not a copy.
OPENFILENAMEA* expectedRecord = nullptr;
// How many OKs the hook still turns down. It is a global that keeps its value between tests, so
// each test with a hook sets it first.
int refusals = 0;

// The Explorer hook is given the child dialog, so questions go to its parent, the file dialog
// itself. These messages take the buffer's size and address and answer a negative number when
// there is nothing to give.
std::string askParent(HWND child, UINT message) {
  char text[MAX_PATH] = {};
  const LRESULT size = SendMessageA(GetParent(child), message, sizeof text, reinterpret_cast<LPARAM>(text));
  return size < 0 ? "(none)" : text;
}

// Writes what it hears as lines the test compares whole and in order, so an extra or repeated
// notice fails the test as surely as a missing one.
UINT_PTR explorerHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    heard.push_back(reinterpret_cast<OPENFILENAMEA*>(lParam) == expectedRecord ? "WM_INITDIALOG record"
                                                                               : "WM_INITDIALOG");
    return TRUE;
  }
  if (message != WM_NOTIFY) return FALSE;
  const auto* notice = reinterpret_cast<const OFNOTIFYA*>(lParam);
  // Adds a line no test expects, so a wrong record shows up in the comparison.
  if (notice->lpOFN != expectedRecord) heard.push_back("a notice without the record");
  switch (notice->hdr.code) {
    case CDN_INITDONE:
      heard.push_back("CDN_INITDONE");
      // CDN_INITDONE comes once the standard controls are in place, so they can be renamed and
      // hidden from here on. The control's id travels in wParam.
      SendMessageA(GetParent(child), CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>("&Choose"));
      SendMessageA(GetParent(child), CDM_HIDECONTROL, stc2, 0);
      SendMessageA(GetParent(child), CDM_HIDECONTROL, cmb1, 0);
      return FALSE;
    case CDN_FOLDERCHANGE:
      heard.push_back("CDN_FOLDERCHANGE " + askParent(child, CDM_GETFOLDERPATH));
      return FALSE;
    case CDN_SELCHANGE:
      heard.push_back("CDN_SELCHANGE " + askParent(child, CDM_GETFILEPATH) + " " + askParent(child, CDM_GETSPEC));
      return FALSE;
    case CDN_HELP:
      heard.push_back("CDN_HELP");
      return FALSE;
    case CDN_FILEOK: {
      // The count is tested and then lowered: starting at 1, the first OK is refused and the
      // second, at 0, is let through.
      const bool refuse = refusals-- > 0;
      heard.push_back(std::string("CDN_FILEOK ") + notice->lpOFN->lpstrFile + (refuse ? " refused" : ""));
      // A dialog procedure answers a notice through DWLP_MSGRESULT and returns TRUE to say it did;
      // nonzero keeps the dialog open. Zero is stored as well, so no older value is taken for the
      // answer.
      SetWindowLongPtrA(child, DWLP_MSGRESULT, refuse ? 1 : 0);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Builds a template whose one control of its own is a check box. Without stc32 the dialog places
// the template below the standard controls; with it, the standard controls go where stc32 lies.
DialogTemplate childTemplate(bool withPlaceOfStandardControls) {
  DialogTemplate child;
  // WS_CHILD and DS_CONTROL let the template live inside the file dialog as part of it, sharing
  // its keyboard movement.
  child.style = WS_CHILD | WS_CLIPSIBLINGS | DS_CONTROL | DS_3DLOOK | DS_SETFONT;
  child.cx = 280;
  child.cy = 30;
  child.items = {item("Button", "&Preview", kExtra, BS_AUTOCHECKBOX | WS_TABSTOP, 6, 6, 80, 10)};
  if (withPlaceOfStandardControls) {
    // Room for both: the check box ends at 16, and stc32 runs from 24 to 196 within the 200.
    child.cy = 200;
    child.items.push_back(item("Static", "", stc32, SS_LEFT, 0, 24, 280, 172));
  }
  return child;
}

// An owner that hears the Help button.
int helpAsked = 0;
LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The number of a registered message is handed out at run time, so it cannot be a case label; it
  // is asked for once and kept.
  static const UINT help = RegisterWindowMessageA(HELPMSGSTRINGA);
  if (message == help && reinterpret_cast<OPENFILENAMEA*>(lParam) == expectedRecord) ++helpAsked;
  return DefWindowProcA(window, message, wParam, lParam);
}

// The class uses ownerProc, so the Help message sent to the owner is counted. The caller destroys
// the window.
HWND makeOwner() {
  WNDCLASSA kind{};
  kind.lpfnWndProc = &ownerProc;
  kind.lpszClassName = "FileDialogOwner";
  RegisterClassA(&kind);
  return CreateWindowExA(0, "FileDialogOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                         nullptr, nullptr, nullptr);
}

TEST_F(FileDialogsTest, TheExplorerHookHearsTheDialogAndItsTemplateAddsItsControls) {
  // The dialog reads the template from these bytes, so they have to stay alive until it closes.
  const auto child = platform::user::encodeDialogTemplate(childTemplate(false));
  HWND owner = makeOwner();
  ASSERT_NE(owner, nullptr);
  helpAsked = 0;
  record.hwndOwner = owner;
  record.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE | OFN_HIDEREADONLY | OFN_SHOWHELP;
  record.lpfnHook = &explorerHook;
  // With OFN_ENABLETEMPLATEHANDLE, hInstance carries the address of the template in memory instead
  // of a module.
  record.hInstance = reinterpret_cast<HINSTANCE>(const_cast<BYTE*>(child.data()));
  heard.clear();
  expectedRecord = &record;
  refusals = 1;
  const BOOL chosen =
      showWhile([&] { return GetOpenFileNameA(&record); },
                [](UiDriver& ui) {
                  HWND dialog = ui.waitFor(Query::ofText("Open"));
                  ASSERT_NE(dialog, nullptr);
                  // The check box sits in the child dialog made from the template, so it is
                  // searched for by id within the whole dialog.
                  HWND extra = ui.find(Query().withId(kExtra).in(dialog));
                  ASSERT_NE(extra, nullptr);
                  EXPECT_EQ(ui.text(extra), "&Preview");
                  // Below the standard controls.
                  RECT extraAt{};
                  RECT cancelAt{};
                  GetWindowRect(extra, &extraAt);
                  GetWindowRect(ui.child(dialog, IDCANCEL), &cancelAt);
                  // Both rectangles are in screen coordinates, so they compare directly although
                  // the controls have different parents.
                  EXPECT_GT(extraAt.top, cancelAt.bottom);
                  EXPECT_EQ(ui.text(ui.child(dialog, IDOK)), "&Choose");
                  EXPECT_FALSE(ui.isVisible(ui.child(dialog, cmb1)));
                  EXPECT_EQ(galleryPicture(dialog, "commdlg-open-template"), std::vector<std::string>{});
                  ui.click(extra);
                  ui.click(ui.child(dialog, pshHelp));
                  ui.select(ui.child(dialog, lst1), 1);
                  // Refused by the hook, as refusals is 1; the dialog stays, and the second click
                  // below ends it.
                  ui.click(ui.child(dialog, IDOK));
                  EXPECT_TRUE(ui.isVisible(dialog));
                  ui.click(ui.child(dialog, IDOK));
                });
  EXPECT_TRUE(chosen);
  EXPECT_STREQ(file, "C:\\Docs\\report.txt");
  // The first folder is announced too, after CDN_INITDONE. The click on the check box leaves no
  // line, since the hook records no commands.
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "WM_INITDIALOG record",
                       "CDN_INITDONE",
                       "CDN_FOLDERCHANGE C:\\Docs",
                       "CDN_HELP",
                       "CDN_SELCHANGE C:\\Docs\\report.txt report.txt",
                       "CDN_FILEOK C:\\Docs\\report.txt refused",
                       "CDN_FILEOK C:\\Docs\\report.txt",
                   }));
  // One click on Help reaches both sides: the hook as CDN_HELP and the owner as the registered
  // message.
  EXPECT_EQ(helpAsked, 1);
  // The owner is disabled while the dialog is up and has to take input again afterwards.
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

TEST_F(FileDialogsTest, AChildTemplateWithStc32HoldsTheStandardControlsInItsPlace) {
  const auto child = platform::user::encodeDialogTemplate(childTemplate(true));
  record.Flags = OFN_EXPLORER | OFN_ENABLETEMPLATEHANDLE;
  record.hInstance = reinterpret_cast<HINSTANCE>(const_cast<BYTE*>(child.data()));
  showWhile([&] { return GetOpenFileNameA(&record); },
            [](UiDriver& ui) {
              HWND dialog = ui.waitFor(Query::ofText("Open"));
              ASSERT_NE(dialog, nullptr);
              HWND extra = ui.find(Query().withId(kExtra).in(dialog));
              ASSERT_NE(extra, nullptr);
              RECT extraAt{};
              RECT placesAt{};
              GetWindowRect(extra, &extraAt);
              GetWindowRect(ui.child(dialog, cmb2), &placesAt);
              // The check box lies above stc32 in the template, so it has to end above the look-in
              // box, which now sits inside that place.
              EXPECT_LT(extraAt.bottom, placesAt.top);
              RECT client{};
              GetClientRect(dialog, &client);
              RECT helpAt{};
              // The Help button is hidden here, as OFN_SHOWHELP is not set, but it still has a
              // position, and the dialog has to be tall enough for it.
              GetWindowRect(ui.child(dialog, pshHelp), &helpAt);
              // Two points make the rectangle: both corners go from screen to client coordinates,
              // to be compared with the client area.
              MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&helpAt), 2);
              EXPECT_LE(helpAt.bottom, client.bottom);
              ui.click(ui.child(dialog, IDCANCEL));
            });
}

// ------------------------------------------------------------- old look

UINT_PTR oldHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The old look speaks to its hook through registered messages rather than notices, so their
  // numbers are asked for at run time.
  static const UINT fileOk = RegisterWindowMessageA(FILEOKSTRINGA);
  static const UINT selectionChanged = RegisterWindowMessageA(LBSELCHSTRINGA);
  if (message == WM_INITDIALOG) {
    heard.push_back(reinterpret_cast<OPENFILENAMEA*>(lParam) == expectedRecord ? "WM_INITDIALOG record"
                                                                               : "WM_INITDIALOG");
    return TRUE;
  }
  if (message == selectionChanged) {
    // wParam is the list's id, the low word the index chosen and the high word the kind of change.
    // The high word is read as signed because one of its values, for no item, is -1.
    heard.push_back("selection " + std::to_string(wParam) + " " + std::to_string(LOWORD(lParam)) + " " +
                    std::to_string(static_cast<short>(HIWORD(lParam))));
    return 0;
  }
  if (message == fileOk) {
    const bool refuse = refusals-- > 0;
    char stc1Text[MAX_PATH] = {};
    // Read at the moment of OK, to record which folder the dialog shows beside the path it has
    // already put in the record.
    GetDlgItemTextA(dialog, stc1, stc1Text, sizeof stc1Text);
    heard.push_back(std::string("file ok ") + reinterpret_cast<OPENFILENAMEA*>(lParam)->lpstrFile + " in " + stc1Text +
                    (refuse ? " refused" : ""));
    // Here the return value itself refuses, with no DWLP_MSGRESULT as in explorerHook.
    return refuse ? 1 : 0;
  }
  return 0;
}

TEST_F(FileDialogsTest, AnOldTemplateReplacesTheDialogAndTheHookHearsItsListsAndOk) {
  // This template is the whole dialog, a popup with its own caption, so it has to bring the
  // standard controls itself under the ids the dialog looks for.
  DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  form.cx = 220;
  form.cy = 150;
  form.title = "Template";
  // LBS_NOTIFY lets the lists report choices. The folders' list is not sorted, as its order is the
  // path downwards, and being drawn by its owner it needs LBS_HASSTRINGS for its texts to be
  // readable.
  form.items = {
      item("Static", "Pick a letter", kExtra, SS_LEFT, 6, 4, 200, 9),
      item("Edit", "", edt1, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 16, 90, 12),
      item("ListBox", "", lst1, LBS_SORT | LBS_NOTIFY | LBS_HASSTRINGS | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 6, 32, 90,
           68),
      item("Static", "", stc1, SS_LEFT | SS_NOPREFIX, 110, 16, 100, 9),
      item("ListBox", "", lst2, LBS_NOTIFY | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | WS_BORDER | WS_VSCROLL | WS_TABSTOP,
           110, 32, 100, 68),
      item("ComboBox", "", cmb1, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 6, 106, 90, 60),
      item("ComboBox", "", cmb2, CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 110, 106, 100, 60),
      item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 130, 50, 14),
      item("Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 160, 130, 50, 14),
  };
  const auto bytes = platform::user::encodeDialogTemplate(form);
  record.Flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  record.lpfnHook = &oldHook;
  record.hInstance = reinterpret_cast<HINSTANCE>(const_cast<BYTE*>(bytes.data()));
  // Takes the place of the template's own "Template" caption; the driver finds the dialog by it.
  record.lpstrTitle = "Pick a file";
  heard.clear();
  expectedRecord = &record;
  refusals = 1;
  const BOOL chosen = showWhile([&] { return GetOpenFileNameA(&record); },
                                [](UiDriver& ui) {
                                  HWND dialog = ui.waitFor(Query::ofText("Pick a file"));
                                  ASSERT_NE(dialog, nullptr);
                                  EXPECT_TRUE(ui.isVisible(ui.child(dialog, kExtra)));
                                  HWND folders = ui.child(dialog, lst2);
                                  // The path from the root comes first, then the folders inside
                                  // the current one; the selection, index 1, marks where the
                                  // dialog stands.
                                  EXPECT_EQ(ui.items(folders), (std::vector<std::string>{"C:\\", "Docs", "Letters"}));
                                  EXPECT_EQ(ui.selection(folders), 1);
                                  EXPECT_EQ(ui.items(ui.child(dialog, cmb2)), std::vector<std::string>{"c:"});
                                  // The old look shows the type's pattern in the name box, where
                                  // the Explorer look leaves it empty.
                                  EXPECT_EQ(ui.text(ui.child(dialog, edt1)), "*.txt");
                                  // A folder opens with Enter on the folders' list.
                                  ui.select(folders, 2);
                                  ui.focusOn(folders);
                                  ui.pressKey(folders, VK_RETURN);
                                  EXPECT_EQ(ui.text(ui.child(dialog, stc1)), "C:\\Docs\\Letters");
                                  // OFN_NOCHANGEDIR does not hold the directory still while the
                                  // dialog is open; it counts when the dialog ends.
                                  EXPECT_EQ(currentDirectory(), "C:\\Docs\\Letters");
                                  EXPECT_EQ(ui.items(ui.child(dialog, lst1)), std::vector<std::string>{"mother.txt"});
                                  ui.select(ui.child(dialog, lst1), 0);
                                  EXPECT_EQ(ui.text(ui.child(dialog, edt1)), "mother.txt");
                                  ui.click(ui.child(dialog, IDOK));
                                  EXPECT_TRUE(ui.isVisible(dialog));
                                  ui.click(ui.child(dialog, IDOK));
                                });
  EXPECT_TRUE(chosen);
  EXPECT_STREQ(file, "C:\\Docs\\Letters\\mother.txt");
  // Letters is index 2 of the folders' list and mother.txt index 0 of the files' list, each with 0
  // for a plain change of selection. Opening the folder with Enter adds no line.
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "WM_INITDIALOG record",
                       "selection " + std::to_string(lst2) + " 2 0",
                       "selection " + std::to_string(lst1) + " 0 0",
                       "file ok C:\\Docs\\Letters\\mother.txt in C:\\Docs\\Letters refused",
                       "file ok C:\\Docs\\Letters\\mother.txt in C:\\Docs\\Letters",
                   }));
  // OFN_NOCHANGEDIR puts the current directory back.
  EXPECT_EQ(currentDirectory(), "C:\\");
}

// A hook without OFN_EXPLORER is enough to bring the old look; with no template, its built-in
// dialog is used.
TEST_F(FileDialogsTest, AHookAloneGetsTheOldLooksOwnDialog) {
  record.Flags = OFN_ENABLEHOOK | OFN_SHOWHELP;
  record.lpfnHook = &oldHook;
  heard.clear();
  expectedRecord = &record;
  refusals = 0;
  const BOOL chosen = showWhile([&] { return GetOpenFileNameA(&record); },
                                [](UiDriver& ui) {
                                  HWND dialog = ui.waitFor(Query::ofText("Open"));
                                  ASSERT_NE(dialog, nullptr);
                                  EXPECT_EQ(ui.items(ui.child(dialog, cmb2)), std::vector<std::string>{"c:"});
                                  EXPECT_TRUE(ui.isVisible(ui.child(dialog, chx1)));
                                  EXPECT_TRUE(ui.isVisible(ui.child(dialog, pshHelp)));
                                  EXPECT_EQ(galleryPicture(dialog, "commdlg-open-old"), std::vector<std::string>{});
                                  // A pattern fills the list again and, unlike a folder's name,
                                  // stays in the box.
                                  enterName(ui, dialog, "*.log");
                                  EXPECT_EQ(ui.items(ui.child(dialog, lst1)), std::vector<std::string>{"notes.log"});
                                  EXPECT_EQ(ui.text(ui.child(dialog, edt1)), "*.log");
                                  // Ticks the read-only box, which the dialog gives back as
                                  // OFN_READONLY in the record's Flags.
                                  ui.click(ui.child(dialog, chx1));
                                  enterName(ui, dialog, "notes.log");
                                });
  EXPECT_TRUE(chosen);
  EXPECT_STREQ(file, "C:\\Docs\\notes.log");
  EXPECT_TRUE(record.Flags & OFN_READONLY);
}

}  // namespace
