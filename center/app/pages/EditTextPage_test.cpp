// The edit text page as a person uses it in both views: the text
// applications, the text option a resource library of a CJK language has
// not, the action only with something to send, the task each send builds
// (the tasks answer from a script and record what they were handed; the
// end-to-end tests run the real ones), the document manager reached through
// a scan to a file, and the last application remembered in "LastTextApp".
#include "center/app/pages/EditTextPage.h"

#include "center/app/pages/testing/TaskPageTest.h"
#include "center/app/panels/testing/CopyPanelTesting.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/testing/LibraryLanguage.h"
#include "center/tasks/AIOReturn.h"
#include "center/testing/AppListTesting.h"
#include "center/testing/CenterResources.h"
#include "center/testing/Pictures.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace edit_text_page_test {
namespace {

using center::app::testing::LibraryLanguage;
using center::pages::testing::TaskCall;
using center::pages::testing::TaskPageWindow;
using center::pages::testing::TaskScript;
using center::testing::appRecord;
using platform::user::testing::UiDriver;

// The page keeps its own ids inside its source file, so these repeat them; a change to the
// template's ids has to be made in both places.
constexpr int kBack = 1010, kAction = 1011, kPreviewLink = 2016, kPageTitle = 1124, kApplications = 1126,
              kInstruction = 1127, kOptionCaption = 2052, kOnePage = 1012, kSeveralPages = 1013;

// The extensions and paths of these records matter: the text list takes Writer and Notes by what
// they open, and Notes is also the preferred text-only program because of notepad.exe.
const tagVIEWAPPINFO kWriter = appRecord("Writer", "Writer", "C:\\Apps\\writer.exe", "RTF,TXT");
const tagVIEWAPPINFO kNotes = appRecord("Notes", "Notes", "C:\\Apps\\notepad.exe", "TXT");
// It opens pictures only, so it must not appear among the text applications.
const tagVIEWAPPINFO kViewer = appRecord("Photo Viewer", "Viewer", "C:\\Apps\\viewer.exe", "JPG,BMP");
// The path is what makes this the document manager for the page; the display name plays no part in
// that.
const tagVIEWAPPINFO kDocManager =
    appRecord("Document Manager", "Documents", "C:\\Program Files\\Nuvela K470\\PageManager\\DocMgrPM.exe", "RTF,PDF");

// Expected texts come from the same resources the page loads, so the tests hold whatever the
// wording or language. A missing string gives "".
std::string centerString(UINT id) {
  char text[512] = {};
  LoadStringA(AfxGetResourceHandle(), id, text, sizeof text);
  return text;
}

// The size is the caller's, so a value can be stored without its terminator: "Notes" with size 5
// has none, "Writer" with size 7 has one.
void writeLastTextApp(const void* bytes, DWORD size) {
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  key.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  key.Write("LastTextApp", static_cast<const BYTE*>(bytes), size, REG_SZ);
}

void deleteLastTextApp() {
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  try {
    // A key that cannot be opened or a value that cannot be deleted counts as already absent.
    if (key.Open(nullptr, "AIO", 0, KEY_ALL_ACCESS)) key.DeleteValue("LastTextApp");
  } catch (CRegistryException* e) {
    e->Delete();
  }
}

std::string readLastTextApp() {
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  char name[300] = {};
  try {
    // "(none)" stands for a missing key or value, which keeps it apart from a stored empty name,
    // returned as "".
    if (!key.Open(nullptr, "AIO", 0, KEY_READ)) return "(none)";
    // One byte less than the buffer is offered, so the zeroed last byte ends the name.
    DWORD size = sizeof name - 1, type = 0;
    key.Read(reinterpret_cast<BYTE*>(name), &size, &type, "LastTextApp");
  } catch (CRegistryException* e) {
    e->Delete();
    return "(none)";
  }
  return name;
}

// The task log ("GUILOG" 1: the file c:\pnqtgui.log).
void logToFile() {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  const DWORD file = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&file), sizeof file);
  RegCloseKey(key);
}

class EditTextPageTest : public center::pages::testing::TaskPageTest<EditTextPage> {
 protected:
  EditTextPageTest() : TaskPageTest(6) {}
  void Open(std::vector<tagVIEWAPPINFO> applications, bool fileView, const std::string& paths = "") {
    // An empty list here means leaving the stored one alone, so a test can store once and open
    // several times. Storing comes before opening because the page fills its list as it is shown.
    if (!applications.empty()) center::testing::storeAppList(applications, -1);
    openPage(fileView, paths);
  }
  std::string text(int id) const { return ui.text(control(id)); }
  bool visible(int id) const { return ui.isVisible(control(id)); }
  bool enabled(int id) const { return ui.isEnabled(control(id)); }
  std::vector<std::string> applications() { return ui.items(control(kApplications)); }
  std::string application() {
    const std::vector<std::string> all = applications();
    const int at = ui.selection(control(kApplications));
    // No selection gives index -1 and so an empty name, never a read outside the list.
    return at >= 0 && at < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(at)] : "";
  }
  // The action button pressed; waits until the page went back.
  void send() { pressUntilBack(kAction); }
};

TEST_F(EditTextPageTest, TheScanViewOffersTheTextApplicationsWithTheTextOptionOnOnePage) {
  Open({kViewer, kWriter, kNotes}, false);
  EXPECT_EQ(applications(), (std::vector<std::string>{"Writer", "Notes"}));
  EXPECT_FALSE(visible(kPageTitle));
  EXPECT_TRUE(visible(kPreviewLink));
  // The title is hidden in the scan view, yet its text is still set and can be checked.
  EXPECT_EQ(text(kPageTitle), centerString(2156));  // no preview yet
  EXPECT_EQ(text(kInstruction), centerString(1222));
  for (int id : {kOptionCaption, kOnePage, kSeveralPages}) EXPECT_TRUE(visible(id)) << id;
  EXPECT_EQ(ui.checkState(control(kOnePage)), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(ui.checkState(control(kSeveralPages)), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_TRUE(enabled(kAction));
  // What the preview of this page scans: colour at 300 dpi, the whole Letter page.
  int intent = -7, colour = -7, brightness = -7, level = -7, resolution = -7;
  AIO_SCAN_AREA area{};
  page_->onPage([&] { page_->page().GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area); });
  // The -7 put in beforehand is still there, so neither the page nor its base writes the intent;
  // the other values must all have been overwritten.
  EXPECT_EQ(intent, -7);
  EXPECT_EQ(colour, 2);
  EXPECT_EQ(brightness, 0);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(resolution, 300);
  EXPECT_EQ(area.width, 8.5f);
  EXPECT_EQ(area.height, 11.0f);
}

// The scan view's title tells whether the center holds a preview to send.
TEST_F(EditTextPageTest, TheScanViewsTitleTellsWhetherAPreviewIsHeld) {
  center::testing::storeAppList({kWriter}, -1);
  const struct {
    bool preview;
    UINT title;
  } cases[] = {{true, 1197}, {false, 2156}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preview);
    CAIOReturn held;
    if (c.preview) {
      held.SetDIB(center::testing::makeDib(64, 48, 96));
      held.SetImageDimensions(8.5f, 11.0f);
    }
    // The holder outlives the page and the title is chosen while the page is being shown, so the
    // preview has to be in place before Open.
    GetDevModeHolder().SetPreviewResult(held);
    EXPECT_EQ(GetDevModeHolder().GetPreviewImage() != nullptr, c.preview);
    Open({}, false);
    EXPECT_EQ(text(kPageTitle), centerString(c.title));
    page_.reset();
  }
  // The preview is cleared for the tests that follow: one left behind would give them title 1197
  // where they expect 2156.
  GetDevModeHolder().SetPreviewResult(CAIOReturn());
}

TEST_F(EditTextPageTest, AnA4LocaleScansTheWholeA4Page) {
  // 00000407 is German (Germany), where A4 is the usual paper.
  center::pages::testing::setUserLocale("00000407");
  Open({kWriter}, false);
  int intent = 0, colour = 0, brightness = 0, level = 0, resolution = 0;
  AIO_SCAN_AREA area{};
  page_->onPage([&] { page_->page().GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area); });
  EXPECT_EQ(area.left, 0.0f);
  // A4 is 210 x 297 mm: 210 / 25.4 = 8.2677 and 297 / 25.4 = 11.6929 inches.
  EXPECT_EQ(area.width, 8.2677f);
  EXPECT_EQ(area.height, 11.6929f);
}

// A resource library of Japanese or Chinese has no text option: the line
// tells what to do without it, and every scan is of one page.
TEST_F(EditTextPageTest, AJapaneseOrChineseResourceLibraryHidesTheTextOption) {
  // The upper-case "CHI_TRAD" shows that case is ignored, and "korean" that the rule covers the
  // listed languages rather than every East Asian one.
  const struct {
    const char* language;
    bool option;
  } cases[] = {{"english", true}, {"japanese", false}, {"CHI_TRAD", false}, {"chi_simp", false}, {"korean", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    LibraryLanguage language(resources_.module(), c.language);
    ASSERT_TRUE(language.made());
    // Makes sure the library really answers with this language; otherwise the cases that keep the
    // option would pass without testing anything.
    ASSERT_EQ(centerString(8003), c.language);
    // Calls pile up across the loop, so they are cleared for the count of one below.
    tasks.calls.clear();
    Open({kWriter}, false);
    for (int id : {kOptionCaption, kOnePage, kSeveralPages}) EXPECT_EQ(visible(id), c.option) << id;
    EXPECT_EQ(text(kInstruction), centerString(c.option ? 1222 : 3836));
    send();
    const std::vector<TaskCall> made = calls();
    ASSERT_EQ(made.size(), 1u);
    // One page is sent although no radio can be seen, because the page checks it before hiding
    // them.
    EXPECT_EQ(made[0].mode, 1);
    page_.reset();
  }
}

TEST_F(EditTextPageTest, AScanGoesToTheChosenApplicationAsAColourDocumentWithTheTextOption) {
  Open({kWriter, kNotes}, false);
  // Going from several pages back to one with the same application shows that the mode follows the
  // radio and not the application.
  const struct {
    const char* application;
    int option;  // the radio pressed
    int mode;
  } cases[] = {{"Notes", kOnePage, 1}, {"Writer", kSeveralPages, 2}, {"Writer", kOnePage, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.application);
    // The send before this one made the page go back, so it has to be shown again.
    page_->showAgain();
    ASSERT_TRUE(ui.selectText(control(kApplications), c.application));
    ASSERT_TRUE(press(c.option));
    // Calls are not cleared in this loop; the earlier count shows that a send adds exactly one.
    const std::size_t before = calls().size();
    send();
    const std::vector<TaskCall> made = calls();
    ASSERT_EQ(made.size(), before + 1);
    const TaskCall& call = made.back();
    EXPECT_EQ(call.type, 1);
    EXPECT_EQ(call.setUp, "scan to app");
    EXPECT_EQ(call.intent, 4);
    EXPECT_EQ(call.quality, 6);
    EXPECT_EQ(call.application, c.application);
    // These are the main window's selected area. The whole page would start at left 0 and be 11
    // high on Letter paper.
    EXPECT_EQ(call.area.left, 1.0f);
    EXPECT_EQ(call.area.height, 4.0f);
    EXPECT_EQ(call.device, "Office Scanner");
    EXPECT_EQ(call.mode, c.mode);
    EXPECT_TRUE(call.run);
    EXPECT_EQ(readLastTextApp(), c.application);
  }
}

// The document manager opens a file: the page scans to a file and never
// to the application; the edition decides whether the file is opened.
TEST_F(EditTextPageTest, TheDocumentManagerGetsAScanToAFileAndNeverTheScanToAnApplication) {
  logToFile();
  // Answer 1 is success, 2 failure and 3 cancelled; type 2 is the scan to a file and 37 the
  // opening of the document manager. In the row {true, 2, 1} the scan fails, so no 37 follows and
  // the scan's message is logged; in {true, 1, 2} both tasks run and the opening's message is
  // logged instead.
  const struct {
    bool smbTarget;
    int scanAnswer, openAnswer;
    std::vector<int> types;
    const char* logged;
  } cases[] = {
      {true, 1, 1, {2, 37}, nullptr},
      {false, 1, 1, {2}, nullptr},
      {true, 3, 1, {2}, nullptr},  // cancelled in the save dialog
      {true, 2, 1, {2}, "EditTextPage::OnPrintNow() Scan to file part of Open Doc manager failed"},
      {true, 1, 2, {2, 37}, "EditTextPage::OnPrintNow() Open doc manager failed "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.smbTarget) + " " + std::to_string(c.scanAnswer) + std::to_string(c.openAnswer));
    // The option is asked for during the send, so this library has to stay in place until the end
    // of the loop body.
    ui::testing::OptionLibrary edition(
        "pnqtjswr.dll", c.smbTarget ? std::vector<ui::testing::Option>{center::panels::testing::on("IDO_SMBTARGET")}
                                    : std::vector<ui::testing::Option>{});
    // The log is emptied for each case; a message from an earlier one would otherwise satisfy or
    // break the searches below.
    platform::testing::writeText("C:\\pnqtgui.log", "");
    // A fresh script drops both the recorded calls and the answers of the case before.
    tasks = TaskScript{};
    tasks.answers[2] = {c.scanAnswer};
    tasks.answers[37] = {c.openAnswer};
    // The scripted scan reports this file, and the opening task must receive the same path.
    tasks.filePath = "C:\\Scans\\page.pdf";
    Open({kWriter, kDocManager}, false);
    ASSERT_TRUE(ui.selectText(control(kApplications), "Document Manager"));
    send();
    const std::vector<TaskCall> made = calls();
    std::vector<int> types;
    for (const TaskCall& call : made) types.push_back(call.type);
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(made[0].setUp, "scan to file");
    EXPECT_EQ(made[0].intent, 4);
    EXPECT_EQ(made[0].quality, 6);
    EXPECT_EQ(made[0].mode, 1);
    if (made.size() > 1) EXPECT_EQ(made[1].paths, "C:\\Scans\\page.pdf");
    const std::string log = platform::testing::readText("C:\\pnqtgui.log");
    // This line is written before the scan starts, so it is there even when the scan fails or is
    // cancelled.
    EXPECT_NE(log.find("QCTR attempting to scan to doc manager"), std::string::npos);
    if (c.logged) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    } else {
      // Without a failure no message of the send may appear, and that includes the cancelled scan.
      EXPECT_EQ(log.find("EditTextPage::OnPrintNow()"), std::string::npos) << log;
    }
    // The choice is remembered in every row, the failed and cancelled ones too.
    EXPECT_EQ(readLastTextApp(), "Document Manager");
    page_.reset();
  }
}

TEST_F(EditTextPageTest, AFailedScanToAnApplicationIsLoggedAndThePageStillGoesBack) {
  logToFile();
  platform::testing::writeText("C:\\pnqtgui.log", "");
  // Type 1 is the scan to an application, and answer 2 makes it fail.
  tasks.answers[1] = {2};
  Open({kWriter}, false);
  send();
  EXPECT_NE(platform::testing::readText("C:\\pnqtgui.log").find("EditTextPage::OnPrintNow() Scan to application failed"),
            std::string::npos);
  EXPECT_EQ(page_->goBackCalls(), 1);
}

// The file view sends the chosen files: the action waits for a choice.
TEST_F(EditTextPageTest, TheFileViewSendsTheChosenFilesAsTheListGivesThemAndNeedsAChoice) {
  // The zeros are appended as characters because a string literal would end at the first one. Each
  // path has its own zero and a further one closes the list; the blanks and the "&" would be
  // changed or split if the paths went through a command line.
  const std::string paths = std::string("C:\\Texts\\one page.txt") + '\0' + "C:\\Texts\\two & three.rtf" + '\0' + '\0';
  Open({kWriter, kNotes}, true, paths);
  EXPECT_TRUE(visible(kPageTitle));
  EXPECT_FALSE(visible(kPreviewLink));
  // The same fallback as the page's: 2155 is used only when the resources have no text 1197.
  EXPECT_EQ(text(kPageTitle), centerString(1197).empty() ? centerString(2155) : centerString(1197));
  EXPECT_EQ(text(kInstruction), centerString(1223));
  for (int id : {kOptionCaption, kOnePage, kSeveralPages}) EXPECT_FALSE(visible(id)) << id;
  EXPECT_TRUE(enabled(kAction));
  ASSERT_TRUE(ui.selectText(control(kApplications), "Notes"));
  send();
  const std::vector<TaskCall> made = calls();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].type, 10);
  EXPECT_EQ(made[0].setUp, "files");
  EXPECT_EQ(made[0].application, "Notes");
  EXPECT_EQ(made[0].paths, paths);  // every path, zeros and all
  EXPECT_EQ(made[0].mode, 1);
  EXPECT_TRUE(made[0].run);
  EXPECT_EQ(readLastTextApp(), "Notes");

  // No file chosen: nothing to send, though there are text applications.
  Open({}, true, "");
  EXPECT_FALSE(enabled(kAction));
  // The change of selection is reported directly, on the page's own thread, and must switch the
  // button at once without the page being shown again.
  page_->onPage([&] { page_->page().OnSelectionCountChanged(2); });
  EXPECT_TRUE(enabled(kAction));
  page_->onPage([&] { page_->page().OnSelectionCountChanged(0); });
  EXPECT_FALSE(enabled(kAction));
}

TEST_F(EditTextPageTest, WithoutTextApplicationsTheActionIsDisabledAndSendsNothing) {
  Open({kViewer}, false);
  EXPECT_TRUE(applications().empty());
  EXPECT_FALSE(enabled(kAction));
  // The disabled button cannot be pressed, so the handler is called directly to reach its own
  // check for a selected application.
  page_->onPage([&] { page_->page().OnPrintNow(); });
  EXPECT_TRUE(calls().empty());
  // The page stays open: an empty send must not look like a finished one.
  EXPECT_EQ(page_->goBackCalls(), 0);
  EXPECT_EQ(readLastTextApp(), "(none)");
}

// "LastTextApp" chooses the application at every showing; without it the
// first of the preferred text-only programs is chosen. The value is read
// bounded and terminated, whatever the registry holds.
TEST_F(EditTextPageTest, LastTextAppChoosesTheApplicationAndIsReadBoundedAndTerminated) {
  const std::string unterminated = "Notes";
  const std::string overlong(400, 'N');
  const std::string full(260, 'W');
  // Two fallbacks are told apart. A name that is read but not listed selects the first entry,
  // Writer; a value that cannot be read selects the preferred program, Notes. So 260 W's just fit,
  // are read and lead to Writer, while 400 N's do not fit and lead to Notes.
  const struct {
    const char* name;
    const void* bytes;  // null: no value
    DWORD size;
    const char* chosen;
  } cases[] = {
      {"none", nullptr, 0, "Notes"},                          // notepad.exe is preferred
      {"Writer", "Writer", 7, "Writer"},
      {"unterminated", unterminated.data(), 5, "Notes"},
      {"gone", "Editor", 7, "Writer"},                        // no entry of that name: the first
      {"overlong", overlong.data(), 400, "Notes"},            // too long to read: the preferred one
      {"260 bytes", full.data(), 260, "Writer"},
  };
  // Writer is stored first on purpose: with Notes in front, both fallbacks would select the same
  // entry.
  center::testing::storeAppList({kWriter, kNotes}, -1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes) {
      writeLastTextApp(c.bytes, c.size);
    } else {
      // The value is removed explicitly, since an earlier send or test may have left one.
      deleteLastTextApp();
    }
    Open({}, false);
    EXPECT_EQ(application(), c.chosen);
    // Each case gets a new page, so no selection carries over from the one before.
    page_.reset();
  }
}

TEST_F(EditTextPageTest, EachViewIsPictured) {
  center::testing::storeAppList({kWriter, kNotes}, -1);
  Open({}, false);
  EXPECT_EQ(platform::user::testing::galleryPicture(page_->window(), "center-edit-text-page"),
            std::vector<std::string>{});
  // One path is enough to have the action enabled in the picture, as the page only asks whether
  // the list is empty.
  Open({}, true, std::string("C:\\Texts\\page.txt") + '\0');
  EXPECT_EQ(platform::user::testing::galleryPicture(page_->window(), "center-edit-text-page-files"),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace edit_text_page_test
