// The scan panel on the center's resources as a person uses it: the
// destinations and the content choice each brings, the content choices'
// settings, the advanced state, the list editor's entry, and the job each
// Scan press builds (the tasks answer from a script and record what they
// were handed; the end-to-end tests run the real ones).
#include "center/app/panels/ScanToControlDlg.h"

#include "center/app/panels/testing/CopyPanelTesting.h"
#include "center/app/panels/testing/ScanPanelWindow.h"
#include "center/app/panels/testing/TaskAnswers.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOBaseTask.h"
#include "center/testing/AppListTesting.h"
#include "center/testing/CenterResources.h"
#include "center/util/AppUtil.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scan_panel_test {
namespace {

using center::panels::testing::MainWindowDouble;
using center::panels::testing::ScanPanelWindow;
using center::panels::testing::Sent;
using center::panels::testing::setUserLocale;
using center::testing::appRecord;
using platform::user::testing::UiDriver;

constexpr int kScanButton = 1010, kDestinationList = 1011, kTitleLink = 1025, kQualityList = 1036, kAdvancedLink = 1040,
              kAdvancedIndicator = 1169;
constexpr int kRadios[] = {2152, 2156, 2154, 2159};
constexpr int kPictures[] = {2153, 2157, 2155, 2158};

const tagVIEWAPPINFO kViewer = appRecord("Photo Viewer", "Viewer", "C:\\Apps\\viewer.exe", "JPG,BMP");
const tagVIEWAPPINFO kWriter = appRecord("Writer", "Writer", "C:\\Apps\\writer.exe", "RTF,TXT");
const tagVIEWAPPINFO kNotes = appRecord("Notes", "Notes", "C:\\Apps\\notes.exe", "TXT");
const tagVIEWAPPINFO kOffice = appRecord("Office", "Office", "C:\\Apps\\office.exe", "DOC");
const tagVIEWAPPINFO kArchive = appRecord("Archive", "Archive", "C:\\Apps\\archive.exe", "PDF,TIF");
const tagVIEWAPPINFO kDocManager =
    appRecord("Document Manager", "Documents", "C:\\Program Files\\Nuvela K470\\PageManager\\DocMgrPM.exe", "PDF");

// What a task was handed, and how it was run.
struct TaskCall {
  int type = 0;
  int intent = -100, quality = -100;
  std::string application;  // the record's display name; "" for none
  AIO_SCAN_AREA area{};
  std::string device;
  int mode = -100;
  bool advanced = false;
  AIO_ADV_SCAN_SETTINGS record{};
  std::string documentPath;
  bool run = false;
};

// The tasks' answers per type, in turn (the last one stays; none: 1), and
// the file a scan to file reports.
struct TaskScript {
  center::panels::testing::TaskAnswers answers;
  std::string filePath = "C:\\Scans\\page.jpg";
  std::vector<TaskCall> calls;
};

class RecordingTask : public CAIOBaseTask {
 public:
  RecordingTask(int type, TaskScript& script) : script_(script) {
    script_.calls.push_back({});
    index_ = script_.calls.size() - 1;
    call().type = type;
  }
  int SetTaskParams(int intent, int use, tagVIEWAPPINFO* application, AIO_SCAN_AREA area, const char* printer,
                    int mode) override {
    fill(intent, use, area, printer, mode);
    call().application = application ? application->szDisplayName : "";
    return 1;
  }
  int SetTaskParams(int intent, int use, AIO_SCAN_AREA area, const char* printer, int mode) override {
    fill(intent, use, area, printer, mode);
    return 1;
  }
  int SetTaskParams(int intent, int use, AIO_SCAN_AREA area, int mode, const char* printer) override {
    fill(intent, use, area, printer, mode);
    return 1;
  }
  int SetTaskParams(CString& path) override {
    call().documentPath = path.GetString();
    return 1;
  }
  void SetAdvancedSettingsRecord(AdvancedScanSettings* settings) override {
    call().advanced = settings != nullptr;
    if (settings) call().record = *settings;
  }
  int DoTask(CAIOReturn* result) override {
    call().run = true;
    const int answer = center::panels::testing::nextAnswer(script_.answers, call().type);
    if (answer == 1) result->SetFilePath(CString(script_.filePath.c_str()));
    return answer;
  }

 private:
  TaskCall& call() { return script_.calls[index_]; }
  void fill(int intent, int use, AIO_SCAN_AREA area, const char* printer, int mode) {
    call().intent = intent;
    call().quality = use;
    call().area = area;
    call().device = printer ? printer : "(none)";
    call().mode = mode;
  }
  TaskScript& script_;
  std::size_t index_ = 0;
};

// The advanced sheet's and the list editor's answers.
struct OutsideScript {
  std::deque<int> sheetAnswers;
  int sheetRuns = 0;
  // What the sheet writes into the record it is given (-1: nothing), and
  // the application list it stores (none: it leaves the list).
  int brightness = -1;
  std::vector<tagVIEWAPPINFO> listAfterSheet;
  INT_PTR editorAnswer = IDCANCEL;
  bool editorChangesList = false;
  std::vector<tagVIEWAPPINFO> listAfterEditor;
  int editorRuns = 0;
};

class TestScanPanel : public ScanToControlDlg {
 public:
  TestScanPanel(TaskScript& tasks, OutsideScript& outside) : tasks_(tasks), outside_(outside) {}

 protected:
  CAIOBaseTask* NewTask(AIO_TASK_TYPE type) override { return new RecordingTask(type, tasks_); }
  int RunAdvancedSheet(AIO_ADV_SCAN_SETTINGS* record) override {
    ++outside_.sheetRuns;
    const int answer = outside_.sheetAnswers.empty() ? 2 : outside_.sheetAnswers.front();
    if (!outside_.sheetAnswers.empty()) outside_.sheetAnswers.pop_front();
    if (outside_.brightness != -1) record->nBrightness = outside_.brightness;
    if (!outside_.listAfterSheet.empty()) {
      center::testing::storeAppList(outside_.listAfterSheet, -1);
      record->bAppListChanged = 1;
    }
    return answer;
  }
  INT_PTR RunAppListEditor(BOOL& listChanged) override {
    ++outside_.editorRuns;
    listChanged = outside_.editorChangesList;
    if (outside_.editorChangesList) center::testing::storeAppList(outside_.listAfterEditor, -1);
    return outside_.editorAnswer;
  }

 private:
  TaskScript& tasks_;
  OutsideScript& outside_;
};

// The task log ("GUILOG" 1: the file c:\pnqtgui.log).
void logToFile() {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  const DWORD file = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&file), sizeof file);
  RegCloseKey(key);
}

class ScanPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(resources_.module(), nullptr);
    setUserLocale("00000409");
    GetDevModeHolder().SetScanDeviceName("Office Scanner");
  }
  void TearDown() override {
    page_.reset();
    GetDevModeHolder().SetScanDeviceName("");
  }
  // The panel on its page, expanded, on a thread of its own.
  void Open(std::vector<tagVIEWAPPINFO> applications, bool mailProgram = true) {
    center::testing::setDefaultMailProgram(mailProgram ? "Mailer" : "");
    if (!applications.empty()) center::testing::storeAppList(applications, -1);
    page_.reset();
    page_ = std::make_unique<ScanPanelWindow<TestScanPanel>>(std::make_unique<TestScanPanel>(tasks, outside));
  }
  TestScanPanel& panel() { return page_->panel(); }
  MainWindowDouble& main() { return page_->main(); }
  void onPanel(const std::function<void()>& work) { page_->onPanel(work); }
  template <class Result>
  Result read(const std::function<Result()>& work) {
    return page_->template read<Result>(work);
  }
  HWND control(int id) const { return page_->control(id); }
  std::vector<std::string> destinations() { return ui.items(control(kDestinationList)); }
  bool chooseDestination(const std::string& name) { return ui.selectText(control(kDestinationList), name); }
  std::string destination() {
    const std::vector<std::string> all = destinations();
    const int at = ui.selection(control(kDestinationList));
    return at >= 0 && at < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(at)] : "";
  }
  // The radios checked, as the choices' letters (A to D), "E" for the
  // advanced indicator.
  std::string checked() {
    std::string letters;
    for (int i = 0; i < 4; ++i)
      if (ui.checkState(control(kRadios[i])) == BST_CHECKED) letters += static_cast<char>('A' + i);
    if (ui.isVisible(control(kAdvancedIndicator)) && ui.checkState(control(kAdvancedIndicator)) == BST_CHECKED)
      letters += "E";
    return letters;
  }
  int qualityCode() {
    return read<int>([&] {
      auto* list = static_cast<CComboBox*>(panel().GetDlgItem(kQualityList));
      const int at = list->GetCurSel();
      return at == CB_ERR ? -1 : static_cast<int>(list->GetItemData(at));
    });
  }
  // A click as a person's: one spot never twice in a row, so that quick
  // clicks of one control are no double-click.
  bool press(int id) {
    HWND window = control(id);
    RECT client{};
    ::GetClientRect(window, &client);
    const int shift = (++presses_ % 2) ? -6 : 6;
    return ui.clickAt(window, POINT{client.right / 2 + shift, client.bottom / 2});
  }
  void scan() {
    const std::size_t before = sentOf(1540).size();
    ASSERT_TRUE(press(kScanButton));
    // The scan runs in the click and posts its result to the main window:
    // no window changes for it, so it is read once that queue is drained.
    ASSERT_TRUE(platform::user::waitForQueueToDrain(page_->mainWindow(), 120000));
    ASSERT_GT(sentOf(1540).size(), before);
  }
  std::vector<TaskCall> calls() {
    return read<std::vector<TaskCall>>([&] { return tasks.calls; });
  }
  std::vector<Sent> sentOf(UINT message) { return page_->sentOf(message); }
  void forgetSent() {
    onPanel([&] { main().sent.clear(); });
  }

  center::testing::CenterResources resources_;
  TaskScript tasks;
  OutsideScript outside;
  UiDriver ui;
  std::unique_ptr<ScanPanelWindow<TestScanPanel>> page_;
  int presses_ = 0;
};

constexpr const char* kClipboard = "Clipboard";
constexpr const char* kFile = "File";
constexpr const char* kFax = "Fax";
constexpr const char* kEmail = "E-mail (Mailer)";
constexpr const char* kEditor = "Edit the application list...";

TEST_F(ScanPanelTest, TheListOffersTheEntriesThatAreNoApplicationAroundTheApplications) {
  Open({kViewer, kWriter});
  EXPECT_EQ(destinations(),
            (std::vector<std::string>{kClipboard, kEmail, kFile, kFax, "Photo Viewer", "Writer", kEditor}));
  // The first application is the default; a photo viewer scans colour photos.
  EXPECT_EQ(destination(), "Photo Viewer");
  EXPECT_EQ(checked(), "A");
  EXPECT_EQ(outside.editorRuns, 0);
  // The panel's start changes nothing the main window would hear of.
  EXPECT_TRUE(sentOf(1525).empty());
}

// Each destination: the content choice it brings (type 5 of an
// application's file list leaves the choice alone), then the task a
// Scan press builds with the area the preview gives.
TEST_F(ScanPanelTest, EachDestinationBringsItsContentChoiceAndItsTask) {
  Open({kViewer, kWriter, kNotes, kOffice, kArchive});
  const struct {
    const char* destination;
    const char* before;  // the choice clicked first
    const char* checked;
    int quality;
    int task;
    int intent;
    const char* application;
    int mode;
  } cases[] = {
      {"Writer", "A", "C", 6, 1, 4, "Writer", 1},  // RTF: colour document
      {"Photo Viewer", "D", "A", 2, 1, 3, "Photo Viewer", 1},
      {"Notes", "A", "D", 6, 1, 2, "Notes", 1},  // TXT: black-and-white document
      {"Archive", "D", "A", 2, 1, 3, "Archive", 1},
      {"Office", "D", "D", 6, 1, 2, "Office", 1},  // any other type leaves the choice
      {kClipboard, "D", "A", 2, 1, 3, "", 1},
      {kFile, "D", "A", 2, 2, 3, "", 1},
      {kEmail, "D", "A", 2, 7, 3, "", 3},
      // The fax's quality 3: the 150 dots per inch entry elsewhere than in Japan.
      {kFax, "A", "D", 1, 6, 2, "", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination);
    ASSERT_TRUE(press(kRadios[c.before[0] - 'A']));
    ASSERT_TRUE(chooseDestination(c.destination));
    EXPECT_EQ(checked(), c.checked);
    EXPECT_EQ(qualityCode(), c.quality);
    const std::size_t before = calls().size();
    scan();
    const std::vector<TaskCall> made = calls();
    ASSERT_EQ(made.size(), before + 1);
    const TaskCall& call = made.back();
    EXPECT_EQ(call.type, c.task);
    EXPECT_EQ(call.intent, c.intent);
    EXPECT_EQ(call.quality, c.quality);
    EXPECT_EQ(call.application, c.application);
    EXPECT_EQ(call.device, "Office Scanner");
    EXPECT_EQ(call.mode, c.mode);
    EXPECT_FALSE(call.advanced);
    EXPECT_TRUE(call.run);
    EXPECT_EQ(call.area.left, 1.0f);
    EXPECT_EQ(call.area.height, 4.0f);
    EXPECT_EQ(sentOf(1540).back(), (Sent{1540, 1}));
  }
}

TEST_F(ScanPanelTest, TheFaxTakesTheTwoHundredDpiEntryOfTheJapaneseList) {
  setUserLocale("00000411");
  Open({kViewer});
  ASSERT_TRUE(chooseDestination(kFax));
  EXPECT_EQ(checked(), "D");
  EXPECT_EQ(qualityCode(), 4);
  EXPECT_EQ(read<int>([&] { return panel().GetResolution(); }), 200);
}

// Each choice, by its radio and by its picture: the settings a scan and the
// preview take, and the main window told.
TEST_F(ScanPanelTest, EachContentChoiceSetsItsIntentColourAreaAndQuality) {
  const struct {
    int choice;
    int intent, colour, quality, resolution;
    AIO_SCAN_AREA area;
  } cases[] = {
      {0, 3, 2, 2, 200, {-1, -1, -1, -1, 0}},
      {1, 1, 1, 2, 200, {-1, -1, -1, -1, 0}},
      {2, 4, 2, 6, 300, {0, 0, 8.5f, 11.0f, 0}},
      {3, 2, 0, 6, 300, {0, 0, 8.5f, 11.0f, 0}},
  };
  Open({kOffice});
  for (bool picture : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.choice) + (picture ? " by its picture" : " by its radio"));
      forgetSent();
      ASSERT_TRUE(press(picture ? kPictures[c.choice] : kRadios[c.choice]));
      EXPECT_EQ(checked(), std::string(1, static_cast<char>('A' + c.choice)));
      EXPECT_EQ(qualityCode(), c.quality);
      EXPECT_EQ(sentOf(1525), (std::vector<Sent>{{1525, 0}}));
      int colour = -7, brightness = -7, level = -7, resolution = -7;
      AIO_SCAN_AREA area{};
      onPanel([&] { panel().GetScanSettings(&colour, &brightness, &level, &resolution, &area); });
      EXPECT_EQ(read<int>([&] { return panel().GetScanIntent(); }), c.intent);
      EXPECT_EQ(colour, c.colour);
      EXPECT_EQ(brightness, 0);
      EXPECT_EQ(level, 128);
      EXPECT_EQ(resolution, c.resolution);
      EXPECT_EQ(area.left, c.area.left);
      EXPECT_EQ(area.width, c.area.width);
      EXPECT_EQ(area.height, c.area.height);
      EXPECT_EQ(area.memoryHint, 0u);
    }
  }
}

TEST_F(ScanPanelTest, ADocumentIsTheWholeA4PageWhereTheLocaleMeasuresInCentimetres) {
  setUserLocale("00000407");
  Open({kOffice});
  ASSERT_TRUE(press(kRadios[2]));
  const AIO_SCAN_AREA area = read<AIO_SCAN_AREA>([&] { return panel().GetScanArea(); });
  EXPECT_EQ(area.left, 0);
  EXPECT_FLOAT_EQ(area.width, 8.2677f);
  EXPECT_FLOAT_EQ(area.height, 11.6929f);
}

// The advanced dialog accepted: the indicator in place of the choices, the
// quality list's advanced entry, the record's settings in every answer and
// in the job, which also gets the area the preview gives.
TEST_F(ScanPanelTest, AcceptedAdvancedSettingsAreInForceUntilAPlainQualityDropsThem) {
  Open({kWriter});
  ASSERT_EQ(checked(), "C");
  outside.sheetAnswers = {1};
  outside.brightness = 40;
  forgetSent();
  ASSERT_TRUE(press(kAdvancedLink));
  EXPECT_EQ(outside.sheetRuns, 1);
  EXPECT_EQ(checked(), "E");
  EXPECT_EQ(ui.text(control(kAdvancedIndicator)), "Advanced settings");
  EXPECT_EQ(qualityCode(), 0);
  EXPECT_EQ(sentOf(1525), (std::vector<Sent>{{1525, 1}}));
  const AIO_ADV_SCAN_SETTINGS record = read<AIO_ADV_SCAN_SETTINGS>([&] { return *panel().GetAdvancedRecord(); });
  EXPECT_EQ(record.nSize, 136);
  EXPECT_EQ(record.nColorIntent, 2);
  EXPECT_EQ(record.nResolution, 300);
  EXPECT_EQ(record.nResolution2, 300);
  EXPECT_EQ(record.area.width, 8.5f);
  EXPECT_EQ(record.bAutoCrop, 0);
  EXPECT_EQ(record.nAutoCropTolerance, 128);
  EXPECT_EQ(record.nBrightness, 40);
  // An application whose default type is a text one wants text recognition of a document.
  EXPECT_EQ(record.bOcr & 0xFF, CAppUtil::CheckForAppDefaultOCR(&kWriter, AIO_SCAN_COLOR_DOCUMENT));

  int colour = -7, brightness = -7, level = -7, resolution = -7;
  AIO_SCAN_AREA area{};
  onPanel([&] { panel().GetScanSettings(&colour, &brightness, &level, &resolution, &area); });
  EXPECT_EQ(brightness, 40);
  EXPECT_EQ(level, 128);
  EXPECT_EQ(resolution, 300);
  scan();
  const TaskCall call = calls().back();
  EXPECT_EQ(call.intent, 5);
  EXPECT_EQ(call.quality, 0);
  ASSERT_TRUE(call.advanced);
  EXPECT_EQ(call.record.nBrightness, 40);
  EXPECT_EQ(call.record.area.left, 1.0f);  // the preview's area
  EXPECT_EQ(call.record.area.width, 3.0f);

  // A plain quality: the record goes, the destination's choice comes back
  // and the quality chosen stays.
  forgetSent();
  ASSERT_TRUE(ui.select(control(kQualityList), 1));
  EXPECT_EQ(read<bool>([&] { return panel().GetAdvancedRecord() == nullptr; }), true);
  EXPECT_FALSE(ui.isVisible(control(kAdvancedIndicator)));
  EXPECT_EQ(checked(), "C");
  EXPECT_EQ(qualityCode(), 1);
  EXPECT_EQ(ui.items(control(kQualityList)).size(), 4u);
  EXPECT_EQ(sentOf(1525).back(), (Sent{1525, 0}));
  scan();
  EXPECT_FALSE(calls().back().advanced);
  EXPECT_EQ(calls().back().intent, 4);
  EXPECT_EQ(calls().back().quality, 1);
}

TEST_F(ScanPanelTest, CancellingAFirstAdvancedDialogDeletesItsRecordALaterOneKeepsTheRecordInForce) {
  Open({kViewer});
  outside.sheetAnswers = {2};
  forgetSent();
  ASSERT_TRUE(press(kAdvancedLink));
  EXPECT_EQ(outside.sheetRuns, 1);
  EXPECT_TRUE(read<bool>([&] { return panel().GetAdvancedRecord() == nullptr; }));
  EXPECT_EQ(checked(), "A");
  EXPECT_TRUE(sentOf(1525).empty());

  outside.sheetAnswers = {1, 2};
  outside.brightness = 25;
  ASSERT_TRUE(press(kAdvancedLink));
  outside.brightness = 70;  // what the cancelled sheet had shown
  ASSERT_TRUE(press(kAdvancedLink));
  EXPECT_EQ(outside.sheetRuns, 3);
  EXPECT_EQ(checked(), "E");
  EXPECT_TRUE(read<bool>([&] { return panel().AdvancedSettingsInForce() != FALSE; }));
  EXPECT_EQ(read<int>([&] { return panel().GetAdvancedRecord()->nSize; }), 136);
  EXPECT_EQ(sentOf(1525), (std::vector<Sent>{{1525, 1}}));
  // A content choice drops the settings.
  ASSERT_TRUE(press(kRadios[1]));
  EXPECT_TRUE(read<bool>([&] { return panel().GetAdvancedRecord() == nullptr; }));
  EXPECT_EQ(checked(), "B");
}

// The advanced sheet's scan page can edit the application list: the
// panel's list is read again after it, whatever the sheet's answer.
TEST_F(ScanPanelTest, AnApplicationListTheAdvancedSheetChangedIsReadAgain) {
  Open({kViewer});
  for (int answer : {2, 1}) {
    SCOPED_TRACE(answer);
    outside.sheetAnswers = {answer};
    outside.listAfterSheet = answer == 2 ? std::vector<tagVIEWAPPINFO>{kViewer, kNotes}
                                         : std::vector<tagVIEWAPPINFO>{kViewer, kNotes, kWriter};
    ASSERT_TRUE(press(kAdvancedLink));
    const std::vector<std::string> all = destinations();
    EXPECT_NE(std::find(all.begin(), all.end(), "Notes"), all.end());
    EXPECT_EQ(std::find(all.begin(), all.end(), "Writer") != all.end(), answer == 1);
    EXPECT_EQ(checked(), answer == 1 ? "E" : "A");
  }
}

// No e-mail program to hand the scan to: the same scan goes to a file.
TEST_F(ScanPanelTest, ADestinationThatCannotBeServedScansToAFileInstead) {
  Open({kViewer});
  tasks.answers[7] = {13};
  tasks.answers[2] = {1};
  ASSERT_TRUE(chooseDestination(kEmail));
  scan();
  const std::vector<TaskCall> made = calls();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].type, 7);
  EXPECT_EQ(made[1].type, 2);
  EXPECT_EQ(made[1].application, "");
  EXPECT_EQ(made[1].intent, 3);
  EXPECT_EQ(made[1].mode, 1);
  EXPECT_EQ(sentOf(1540), (std::vector<Sent>{{1540, 1}}));
  // The file scanned is shown in the file view.
  EXPECT_EQ(read<std::vector<std::string>>([&] { return main().filesShown; }),
            std::vector<std::string>{"C:\\Scans\\|page.jpg"});
}

// A failed job is posted all the same and leaves its destination's line
// in the task log.
TEST_F(ScanPanelTest, AFailedJobIsPostedAndLoggedWithItsDestination) {
  logToFile();
  Open({kViewer});
  const struct {
    const char* destination;
    int task;
    const char* line;
  } cases[] = {
      {"Photo Viewer", 1, "ScanToControlDlg::OnScanNow() Scan to app/clipboard failed\n"},
      {kClipboard, 1, "ScanToControlDlg::OnScanNow() Scan to clipboard failed\n"},
      {kFile, 2, "ScanToControlDlg::OnScanNow() Scan to File failed \n"},
      {kFax, 6, "ScanToControlDlg::OnScanNow() Scan to Fax failed. \n"},
      {kEmail, 7, "ScanToControlDlg::OnScanNow() Scan to Email failed \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination);
    tasks.answers[c.task] = {2};
    ASSERT_TRUE(chooseDestination(c.destination));
    scan();
    EXPECT_EQ(sentOf(1540).back(), (Sent{1540, 2}));
    EXPECT_NE(platform::testing::readText("C:\\pnqtgui.log").find(c.line), std::string::npos);
  }
  EXPECT_TRUE(read<std::vector<std::string>>([&] { return main().filesShown; }).empty());
}

// The fault mended: the list editor's entry is no destination. After the
// editor, cancelled or accepted, the destination chosen before it is
// chosen again, found by its name in the refreshed list, with its
// content choice; a scan goes there, not to the clipboard. A list changed
// in an editor then cancelled is refreshed too.
TEST_F(ScanPanelTest, AfterTheListEditorTheDestinationChosenBeforeIsChosenAgain) {
  const struct {
    INT_PTR answer;
    bool changed;
  } cases[] = {{IDCANCEL, false}, {IDOK, false}, {IDCANCEL, true}, {IDOK, true}};
  Open({kViewer, kWriter});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.answer) + (c.changed ? " changed" : ""));
    ASSERT_TRUE(chooseDestination("Writer"));
    ASSERT_TRUE(press(kRadios[0]));
    outside.editorAnswer = c.answer;
    outside.editorChangesList = c.changed;
    // The editor puts a new application first, so the entry moves.
    outside.listAfterEditor = {kNotes, kViewer, kWriter};
    const int runs = outside.editorRuns;
    ASSERT_TRUE(chooseDestination(kEditor));
    EXPECT_EQ(outside.editorRuns, runs + 1);
    EXPECT_EQ(destination(), "Writer");
    // Cancel without a change changes nothing; after an accepted editor, or
    // one that changed the list before it was cancelled, the destination's
    // choice comes back.
    EXPECT_EQ(checked(), c.answer == IDCANCEL && !c.changed ? "A" : "C");
    if (c.changed)
      EXPECT_EQ(destinations(), (std::vector<std::string>{kClipboard, kEmail, kFile, kFax, "Notes", "Photo Viewer",
                                                          "Writer", kEditor}));
    scan();
    EXPECT_EQ(calls().back().type, 1);
    EXPECT_EQ(calls().back().application, "Writer");
  }
  EXPECT_EQ(destinations(),
            (std::vector<std::string>{kClipboard, kEmail, kFile, kFax, "Notes", "Photo Viewer", "Writer", kEditor}));
}

TEST_F(ScanPanelTest, AnApplicationTheEditorRemovedLeavesTheListsOwnChoice) {
  Open({kViewer, kWriter});
  ASSERT_TRUE(chooseDestination("Writer"));
  outside.editorAnswer = IDOK;
  outside.editorChangesList = true;
  outside.listAfterEditor = {kNotes};
  ASSERT_TRUE(chooseDestination(kEditor));
  EXPECT_EQ(destination(), "Notes");
  EXPECT_EQ(checked(), "D");
}

// With no application registered the fourth entry is chosen: the fax,
// also where no e-mail program puts the editor's entry fourth (which
// would open the editor by itself).
TEST_F(ScanPanelTest, WithoutApplicationsTheFaxIsChosenAndTheEditorStaysClosed) {
  for (bool mail : {true, false}) {
    SCOPED_TRACE(mail ? "with an e-mail program" : "without");
    Open({}, mail);
    EXPECT_EQ(destination(), kFax);
    EXPECT_EQ(checked(), "D");
    EXPECT_EQ(outside.editorRuns, 0);
    page_.reset();
  }
}

// Each size shows what fits: the middle size the destination and the scan
// button, the collapsed one only the header with its links.
TEST_F(ScanPanelTest, EachSizeShowsTheControlsThatFitAndTheExpandLinksText) {
  Open({kViewer});
  const struct {
    int size;
    bool destination, scanButton, choices, quality;
    const char* link;
  } cases[] = {
      {1, true, true, true, true, "Fewer options"},
      {2, true, true, false, false, "More options"},
      {3, false, false, false, false, "Open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    onPanel([&] { panel().SetPanelSize(c.size); });
    EXPECT_EQ(ui.isVisible(control(kDestinationList)), c.destination);
    EXPECT_EQ(ui.isVisible(control(kScanButton)), c.scanButton);
    for (int radio : kRadios) EXPECT_EQ(ui.isVisible(control(radio)), c.choices) << radio;
    EXPECT_EQ(ui.isVisible(control(kQualityList)), c.quality);
    EXPECT_TRUE(ui.isVisible(control(kTitleLink)));
    EXPECT_TRUE(ui.isVisible(control(1017)));
    EXPECT_EQ(ui.text(control(1017)), c.link);
    // The expand link keeps to the bottom edge.
    RECT panelRect = ui.screenRect(page_->window()), linkRect = ui.screenRect(control(1017));
    EXPECT_EQ(linkRect.bottom, panelRect.bottom - 2);
  }
}

TEST_F(ScanPanelTest, TheTitleLinkExpandsTheScanPanelAndAtFullSizeShowsAllPanels) {
  Open({kViewer});
  const struct {
    int size;
    const char* view;
    const char* linkText;
  } cases[] = {{2, "scan", "More options"}, {3, "scan", "Open"}, {1, "all", "Fewer options"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    onPanel([&] { panel().SetPanelSize(c.size); });
    EXPECT_EQ(ui.text(control(1017)), c.linkText);
    onPanel([&] { main().views.clear(); });
    panel().SendMessage(WM_COMMAND, MAKEWPARAM(kTitleLink, BN_CLICKED), 0);
    EXPECT_EQ(read<std::vector<std::string>>([&] { return main().views; }), std::vector<std::string>{c.view});
  }
}

// The document manager's application is scanned to a file; the file goes
// to the document manager where the edition sends it there, as a document
// file (RTF, TXT, PDF) of the file destination does; else the file view
// shows it.
TEST_F(ScanPanelTest, TheDocumentManagerOpensTheScannedFileWhereTheEditionSendsItThere) {
  const struct {
    const char* destination;
    bool option;
    const char* file;
    std::vector<int> tasks;
    const char* shown;  // "" for none
  } cases[] = {
      {"Document Manager", true, "C:\\Scans\\page.jpg", {2, 37}, ""},
      {"Document Manager", false, "C:\\Scans\\page.jpg", {2}, "C:\\Scans\\|page.jpg"},
      {kFile, true, "C:\\Scans\\page.pdf", {2, 37}, ""},
      {kFile, true, "C:\\Scans\\page.jpg", {2}, "C:\\Scans\\|page.jpg"},
      {kFile, false, "C:\\Scans\\page.txt", {2}, "C:\\Scans\\|page.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.destination) + (c.option ? " on " : " off ") + c.file);
    ui::testing::OptionLibrary edition(
        "pnqtjswr.dll", c.option ? std::vector<ui::testing::Option>{center::panels::testing::on("IDO_SMBTARGET")}
                                 : std::vector<ui::testing::Option>{});
    tasks = TaskScript{};
    tasks.filePath = c.file;
    tasks.answers[37] = {5};
    Open({kViewer, kDocManager});
    ASSERT_TRUE(chooseDestination(c.destination));
    scan();
    std::vector<int> made;
    for (const TaskCall& call : calls()) made.push_back(call.type);
    EXPECT_EQ(made, c.tasks);
    EXPECT_EQ(calls()[0].application, "");
    if (c.tasks.size() > 1) {
      EXPECT_EQ(calls()[1].documentPath, c.file);
      EXPECT_EQ(sentOf(1540).back(), (Sent{1540, 5}));  // the document manager's answer
    }
    const std::vector<std::string> shown = read<std::vector<std::string>>([&] { return main().filesShown; });
    EXPECT_EQ(shown, *c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
  }
}

// The usage events: Scan pressed, the panel expanded by its title link
// (not shown at full size), the advanced link.
TEST_F(ScanPanelTest, ThePersonsActionsAreRecordedAsUsageEvents) {
  ui::testing::OptionLibrary edition("pnqtjswr.dll", center::panels::testing::editionOptions());
  Open({kViewer});
  center::panels::testing::forgetUsageEvents();
  scan();
  EXPECT_EQ(center::panels::testing::usageEvents(), std::vector<int>{28674});
  for (int size : {2, 3, 1}) {
    SCOPED_TRACE(size);
    center::panels::testing::forgetUsageEvents();
    onPanel([&] { panel().SetPanelSize(size); });
    panel().SendMessage(WM_COMMAND, MAKEWPARAM(kTitleLink, BN_CLICKED), 0);
    EXPECT_EQ(center::panels::testing::usageEvents(), size == 1 ? std::vector<int>{} : std::vector<int>{28676});
  }
  center::panels::testing::forgetUsageEvents();
  ASSERT_TRUE(press(kAdvancedLink));
  EXPECT_EQ(center::panels::testing::usageEvents(), std::vector<int>{28678});
}

TEST_F(ScanPanelTest, TheExpandedPanelIsPictured) {
  Open({kViewer, kWriter});
  EXPECT_EQ(platform::user::testing::galleryPicture(page_->window(), "center-scan-panel"), std::vector<std::string>{});
  outside.sheetAnswers = {1};
  ASSERT_TRUE(press(kAdvancedLink));
  EXPECT_EQ(platform::user::testing::galleryPicture(page_->window(), "center-scan-panel-advanced"),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace scan_panel_test
