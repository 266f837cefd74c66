// The copy panel's jobs as a person starts them with its button: what the
// copy and print tasks are handed (output block, area, DEVMODE fields,
// device name), the usage events of a copy, the result told to the main
// window, the print-kiosk hand-over to the photo printing program without
// a task, and the advanced settings sheet's records, their OK, Cancel and
// the original size they move.
#include "center/app/panels/CopyToControlDlg.h"

#include "center/app/panels/testing/CopyPanelHost.h"
#include "center/app/panels/testing/CopyPanelTesting.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using center::panels::testing::CopyPanelHostRun;
using center::panels::testing::editionOptions;
using center::panels::testing::Message;
using center::panels::testing::on;
using center::panels::testing::TaskRecord;
using center::panels::testing::usageEvents;
using platform::user::testing::UiDriver;

constexpr int kBlackDocumentRow = 2;

// The outside programs started so far: the program, then its arguments.
std::vector<std::vector<std::string>> programRuns() {
  std::vector<std::vector<std::string>> all;
  std::ifstream log(platform::rootPath() + "/program-runs.log");
  for (std::string line; std::getline(log, line);) {
    std::vector<std::string> words;
    std::stringstream split(line);
    for (std::string word; std::getline(split, word, '\t');) words.push_back(word);
    all.push_back(words);
  }
  return all;
}

class CopyJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    center::panels::testing::useControlsCodePage();
    // A4 photo paper at best quality in the printer.
    center::panels::testing::setPrinterDevMode(AIO_PAPER_A4, -4, 262);
    GetDevModeHolder().SetScanDeviceName(CString(""));
  }
  void TearDown() override {
    run.reset();
    GetDevModeHolder().SetPrinterDevMode(nullptr);
    GetDevModeHolder().SetScanDeviceName(CString(""));
  }
  void Start(std::vector<ui::testing::Option> options = {}) {
    edition = std::make_unique<ui::testing::OptionLibrary>("pnqtjswr.dll", editionOptions(std::move(options)));
    run = std::make_unique<CopyPanelHostRun>();
    ASSERT_TRUE(run->ready());
    run->onHost([&] { Panel().SetPanelSize(1); });
    center::panels::testing::forgetUsageEvents();
    Forget();
  }
  HWND Item(int id) { return run->item(id); }
  center::panels::testing::TestCopyPanel& Panel() { return run->panel(); }
  std::vector<Message> Of(UINT message) {
    return run->ask<std::vector<Message>>([&] { return run->host().of(message); });
  }
  void Forget() {
    run->onHost([&] { run->host().messages.clear(); });
  }
  std::vector<TaskRecord> Tasks() {
    return run->ask<std::vector<TaskRecord>>([&] {
      std::vector<TaskRecord> copies;
      for (const auto& each : Panel().tasks) copies.push_back(*each);
      return copies;
    });
  }
  void SetText(int id, const char* text) {
    run->onHost([&] { ::SetWindowTextA(Item(id), text); });
  }
  void PressCopyNow() { ClickApart(CopyToControlDlg::kCopyButton); }
  // A click after a click elsewhere, as a person's clicks come: never the
  // second half of a double click.
  void ClickApart(int id) {
    ASSERT_TRUE(ui.click(Item(CopyToControlDlg::kSizeLabel)));
    ASSERT_TRUE(ui.click(Item(id)));
  }

  UiDriver ui;
  std::unique_ptr<ui::testing::OptionLibrary> edition;
  std::unique_ptr<CopyPanelHostRun> run;
};

// A copy of the glass's chosen area: the task gets the content's intent,
// the zoom, the area the main window chose, the printer's DEVMODE with the
// panel's quality, paper and copies, no device name when there is none;
// its answer goes to the main window.
TEST_F(CopyJobTest, CopyNowHandsTheCopyTaskThePanelsSettingsAndPostsItsResult) {
  Start();
  run->onHost([&] {
    run->host().answerArea = true;
    run->host().area = AIO_SCAN_AREA{1, 1.5f, 4, 3, 0};
    Panel().taskAnswer = 14;
  });
  ASSERT_TRUE(ui.select(Item(CopyToControlDlg::kContentType), kBlackDocumentRow));
  ASSERT_TRUE(ui.click(Item(CopyToControlDlg::kQuality3)));
  SetText(CopyToControlDlg::kCopies, "2");
  SetText(CopyToControlDlg::kZoom, "50");
  Forget();
  PressCopyNow();
  const std::vector<TaskRecord> tasks = Tasks();
  ASSERT_EQ(tasks.size(), 1u);
  const TaskRecord& task = tasks[0];
  EXPECT_EQ(task.type, AIO_TASK_COPY);
  EXPECT_TRUE(task.copyParams);
  EXPECT_EQ(task.runs, 1);
  EXPECT_EQ(task.intentOrColour, AIO_SCAN_BW_DOCUMENT);
  EXPECT_EQ(task.output.layoutKind, AIO_LAYOUT_PERCENTAGE);
  EXPECT_EQ(task.output.percentage, 50);
  EXPECT_EQ(task.output.pageOrder, 0);
  EXPECT_EQ(task.area.left, 1);
  EXPECT_EQ(task.area.top, 1.5f);
  EXPECT_EQ(task.area.width, 4);
  EXPECT_EQ(task.area.height, 3);
  EXPECT_EQ(task.brightness, 0);
  ASSERT_TRUE(task.devmodeGiven);
  EXPECT_EQ(task.devmode.dmPrintQuality, -3);
  EXPECT_EQ(task.devmode.dmPaperSize, AIO_PAPER_A4);
  EXPECT_EQ(task.devmode.dmCopies, 2);
  EXPECT_EQ(task.devmode.dmMediaType, 262u) << "the printer's own";
  EXPECT_FALSE(task.deviceGiven) << "no device name";
  EXPECT_FALSE(task.advancedGiven);
  EXPECT_EQ(Of(1526), (std::vector<Message>{{1526, 1}}));
  EXPECT_EQ(Of(1540), (std::vector<Message>{{1540, 14}}));
  // The working copy is the one the task was given.
  EXPECT_EQ(GetDevModeHolder().GetDevMode(FALSE)->dmCopies, 2);
}

TEST_F(CopyJobTest, WithADeviceTheTasksGetItsName) {
  GetDevModeHolder().SetScanDeviceName(CString("PNQT Model 1 USB"));
  Start();
  PressCopyNow();
  const std::vector<TaskRecord> tasks = Tasks();
  ASSERT_EQ(tasks.size(), 1u);
  ASSERT_TRUE(tasks[0].deviceGiven);
  EXPECT_EQ(tasks[0].device, "PNQT Model 1 USB");
  // Without an answer from the main window the list's area is copied.
  EXPECT_EQ(tasks[0].area.width, -1);
}

// Every press is counted; a copy not at 100 percent zoom, one collated on
// an edition that counts collation, and one in reverse order each add
// their own.
TEST_F(CopyJobTest, ACopyRecordsTheUsageEventsOfItsSettings) {
  const struct {
    const char* name;
    bool collateEdition;
    const char* zoom;
    bool fit;
    bool advancedCollate;
    bool reverse;
    std::vector<int> events;
  } cases[] = {
      {"zoom 100", false, "100", false, false, false, {28675}},
      {"zoom 50", false, "50", false, false, false, {28675, 28680}},
      {"fit", false, "100", true, false, false, {28675, 28680}},
      {"collated, not counted", false, "100", false, true, false, {28679, 28675}},
      {"collated", true, "100", false, true, false, {28679, 28675, 28681}},
      {"reverse", false, "100", false, false, true, {28679, 28675, 28682}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.collateEdition ? std::vector<ui::testing::Option>{on("IDO_AIOCOLLATESUPPORT")}
                           : std::vector<ui::testing::Option>{});
    SetText(CopyToControlDlg::kZoom, c.zoom);
    if (c.fit) ASSERT_TRUE(ui.click(Item(CopyToControlDlg::kFitMode)));
    if (c.advancedCollate || c.reverse) {
      run->onHost([&] {
        Panel().sheet = [&c](AIO_ADV_SCAN_SETTINGS*, AIO_ADV_PRINT_SETTINGS* print) {
          print->devMode.dmCollate = c.advancedCollate ? 1 : 0;
          print->output.pageOrder = c.reverse ? 1 : 0;
          return 1;
        };
      });
      ClickApart(CopyToControlDlg::kAdvancedLink);
    }
    PressCopyNow();
    EXPECT_EQ(usageEvents(), c.events);
    ASSERT_EQ(Tasks().size(), 1u);
    run.reset();
  }
}

// In the file view the button prints the chosen files with the panel's
// colour and output block.
TEST_F(CopyJobTest, InTheFileViewThePrintTaskPrintsTheChosenFiles) {
  Start();
  run->onHost([&] {
    Panel().SetPanelMode(0);
    Panel().SetPanelSize(1);
    run->host().fileView = TRUE;
    run->host().files = "C:\\Photos\\a.jpg";
  });
  ASSERT_TRUE(ui.select(Item(CopyToControlDlg::kContentType), 1));  // grey
  ASSERT_TRUE(ui.click(Item(CopyToControlDlg::kQuality1)));
  Forget();
  PressCopyNow();
  const std::vector<TaskRecord> tasks = Tasks();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].type, AIO_TASK_PRINT);
  EXPECT_TRUE(tasks[0].printParams);
  EXPECT_EQ(tasks[0].intentOrColour, AIO_COLOR_GRAYSCALE);
  EXPECT_EQ(tasks[0].files, "C:\\Photos\\a.jpg");
  EXPECT_EQ(tasks[0].output.layoutKind, AIO_LAYOUT_PERCENTAGE);
  EXPECT_EQ(tasks[0].output.percentage, 100);
  EXPECT_EQ(tasks[0].devmode.dmPrintQuality, -1);
  EXPECT_EQ(tasks[0].runs, 1);
  EXPECT_EQ(Of(1531), (std::vector<Message>{{1531, 0}}));
  EXPECT_TRUE(Of(1540).empty()) << "a print reports nothing";
  EXPECT_TRUE(Of(1526).empty());
  EXPECT_EQ(usageEvents(), std::vector<int>{28675});
}

// The kiosk hands the checked photos to the photo printing program, started
// by the launcher by its path with the list file as an argument; no task.
TEST_F(CopyJobTest, OnAPrintKioskTheCheckedPhotosGoToThePhotoProgramWithoutATask) {
  ASSERT_TRUE(platform::registerProgram("glyphen.exe",
                                        platform::testing::programFolder() + "/postinstall_program_double"));
  Start({on("IDO_AIO_PRINTKIOSK_SUPPORT")});
  run->onHost([&] {
    Panel().SetPanelMode(0);
    Panel().SetPanelSize(2);
    run->host().fileView = TRUE;
    using namespace std::string_literals;
    run->host().files = "C:\\Photos\\a.jpg\0C:\\Photos\\b.jpg\0\0"s;
  });
  ASSERT_EQ(run->ask<int>([&] { return Panel().IsPrintKiosk(); }), 1);
  Forget();
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
  PressCopyNow();
  ASSERT_EQ(WaitForSingleObject(ran, 20000), WAIT_OBJECT_0);
  CloseHandle(ran);
  EXPECT_TRUE(Tasks().empty());
  EXPECT_EQ(Of(1531), (std::vector<Message>{{1531, 1}}));
  const auto runs = programRuns();
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].size(), 3u);
  EXPECT_EQ(runs[0][0], "C:\\WINDOWS\\system32\\glyphen.exe");
  EXPECT_EQ(runs[0][1], "-h201");
  EXPECT_EQ(platform::testing::readText(runs[0][2]),
            "[Folder]\r\nC:\\Photos=\r\n[Files Checked]\r\na.jpg=\r\nb.jpg=\r\n\r\n");
  EXPECT_TRUE(Of(1540).empty());
}

// The sheet's OK puts the advanced settings in force: the indicator, no
// quality, the custom content; the job takes the record's resolution and
// colour, hands the record over with the job's area.
TEST_F(CopyJobTest, AnAcceptedAdvancedSheetIsInForceUntilAQualityIsClicked) {
  Start();
  ASSERT_TRUE(ui.click(Item(CopyToControlDlg::kQuality3)));
  AIO_ADV_SCAN_SETTINGS shownScan{};
  AIO_ADV_PRINT_SETTINGS shownPrint{};
  run->onHost([&] {
    Panel().sheet = [&](AIO_ADV_SCAN_SETTINGS* scan, AIO_ADV_PRINT_SETTINGS* print) {
      shownScan = *scan;
      shownPrint = *print;
      scan->nResolution = scan->nResolution2 = 1200;
      scan->nColorIntent = AIO_COLOR_GRAYSCALE;
      scan->nBrightness = 113;
      print->devMode.dmPaperSize = AIO_PAPER_LETTER;
      print->devMode.dmPrintQuality = -4;
      return 1;
    };
  });
  Forget();
  ClickApart(CopyToControlDlg::kAdvancedLink);
  // The records the sheet was shown: the panel's settings.
  EXPECT_EQ(shownScan.nSize, 136);
  EXPECT_EQ(shownScan.bNoScanPage, 0);
  EXPECT_EQ(shownScan.nColorIntent, AIO_COLOR_COLOR);
  EXPECT_EQ(shownScan.nResolution, 300);
  EXPECT_EQ(shownScan.nResolution2, 300);
  EXPECT_EQ(shownScan.bAutoCrop, 1);
  EXPECT_EQ(shownScan.nAutoCropTolerance, 128);
  EXPECT_EQ(shownPrint.devMode.dmCollate, 1);
  EXPECT_EQ(shownPrint.devMode.dmPrintQuality, -3);
  EXPECT_EQ(shownPrint.devMode.dmPaperSize, AIO_PAPER_A4);
  EXPECT_EQ(shownPrint.output.layoutKind, AIO_LAYOUT_PERCENTAGE);
  EXPECT_EQ(shownPrint.output.percentage, 100);
  EXPECT_EQ(usageEvents(), std::vector<int>{28679});
  EXPECT_EQ(Of(1525), (std::vector<Message>{{1525, 1}}));
  EXPECT_EQ(Of(1532).size(), 1u);

  EXPECT_TRUE(ui.isVisible(Item(CopyToControlDlg::kAdvancedIndicator)));
  EXPECT_EQ(ui.checkState(Item(CopyToControlDlg::kAdvancedIndicator)), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kAdvancedIndicator)), "Advanced settings");
  for (int id : {CopyToControlDlg::kQuality1, CopyToControlDlg::kQuality2, CopyToControlDlg::kQuality3})
    EXPECT_EQ(ui.checkState(Item(id)), static_cast<UINT>(BST_UNCHECKED)) << id;
  EXPECT_EQ(ui.items(Item(CopyToControlDlg::kContentType)).size(), 5u);
  EXPECT_EQ(ui.selection(Item(CopyToControlDlg::kContentType)), 4);
  EXPECT_EQ(platform::user::testing::galleryPicture(run->window(), "center-copy-panel-advanced"),
            std::vector<std::string>{});
  EXPECT_EQ(run->ask<int>([&] { return Panel().GetResolution(); }), 1200);
  EXPECT_EQ(run->ask<int>([&] { return Panel().m_brightness.GetColorMode(); }), AIO_COLOR_GRAYSCALE);
  EXPECT_EQ(run->ask<int>([&] { return Panel().m_paperSize.GetPaperSize(0); }), AIO_PAPER_LETTER);

  int intent = 0, colour = 0, brightness = 0, level = 0, resolution = 0;
  AIO_SCAN_AREA area{};
  run->onHost([&] { Panel().GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area); });
  EXPECT_EQ(intent, AIO_SCAN_ADVANCED);
  EXPECT_EQ(colour, AIO_COLOR_GRAYSCALE);
  EXPECT_EQ(brightness, 113);
  EXPECT_EQ(level, 128);
  EXPECT_EQ(resolution, 1200);

  run->onHost([&] {
    run->host().answerArea = true;
    run->host().area = AIO_SCAN_AREA{2, 2, 3, 3, 0};
  });
  PressCopyNow();
  std::vector<TaskRecord> tasks = Tasks();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].intentOrColour, AIO_SCAN_ADVANCED);
  EXPECT_EQ(tasks[0].devmode.dmPrintQuality, -4) << "the record's quality";
  EXPECT_EQ(tasks[0].devmode.dmCollate, 1);
  EXPECT_EQ(tasks[0].devmode.dmPaperSize, AIO_PAPER_LETTER);
  ASSERT_TRUE(tasks[0].advancedGiven);
  EXPECT_EQ(tasks[0].advanced.nResolution, 1200);
  EXPECT_EQ(tasks[0].advanced.area.left, 2);
  EXPECT_EQ(tasks[0].advanced.area.width, 3);
  // The custom colour reads the slider's colour row; the record's own
  // brightness goes with the record, and the slider keeps its grey mode.
  EXPECT_EQ(tasks[0].brightness, 210);
  EXPECT_EQ(tasks[0].advanced.nBrightness, 113);
  EXPECT_EQ(run->ask<int>([&] { return Panel().m_brightness.GetColorMode(); }), AIO_COLOR_GRAYSCALE);

  // A quality click drops them: the custom entry and the indicator go.
  ASSERT_TRUE(ui.click(Item(CopyToControlDlg::kQuality1)));
  EXPECT_FALSE(ui.isVisible(Item(CopyToControlDlg::kAdvancedIndicator)));
  EXPECT_EQ(ui.items(Item(CopyToControlDlg::kContentType)).size(), 4u);
  EXPECT_EQ(run->ask<int>([&] { return Panel().GetResolution(); }), 150);
  EXPECT_EQ(run->ask<AIO_ADV_SCAN_SETTINGS*>([&] { return Panel().GetScanRecord(); }), nullptr);
  PressCopyNow();
  tasks = Tasks();
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_FALSE(tasks[1].advancedGiven);
  EXPECT_EQ(tasks[1].devmode.dmPrintQuality, -1);
}

TEST_F(CopyJobTest, AnotherContentTypeDropsTheAdvancedSettingsAndNormalQualityComesBack) {
  Start();
  run->onHost([&] { Panel().sheet = [](AIO_ADV_SCAN_SETTINGS*, AIO_ADV_PRINT_SETTINGS*) { return 1; }; });
  ClickApart(CopyToControlDlg::kAdvancedLink);
  ASSERT_TRUE(ui.isVisible(Item(CopyToControlDlg::kAdvancedIndicator)));
  ASSERT_TRUE(ui.select(Item(CopyToControlDlg::kContentType), kBlackDocumentRow));
  EXPECT_FALSE(ui.isVisible(Item(CopyToControlDlg::kAdvancedIndicator)));
  EXPECT_EQ(ui.checkState(Item(CopyToControlDlg::kQuality2)), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(ui.items(Item(CopyToControlDlg::kContentType)).size(), 4u);
  EXPECT_EQ(ui.selection(Item(CopyToControlDlg::kContentType)), kBlackDocumentRow);
  EXPECT_EQ(run->ask<int>([&] { return Panel().GetResolution(); }), 300);
}

// The sheet's area and crop choice: a chosen area without auto-crop moves
// the original size list to it; auto-crop on a chosen size selects the
// automatic entry; Cancel changes nothing and the next sheet gets fresh
// records.
TEST_F(CopyJobTest, TheSheetsAreaMovesTheOriginalSizeAndCancelLeavesThePanelAsItWas) {
  Start();
  // Letter, the item after the automatic entry.
  ASSERT_TRUE(ui.select(Item(CopyToControlDlg::kOriginalSize), 1));
  const AIO_SCAN_AREA a4 = COriginalSizeComboBox::kScanSizes[4].area;
  ASSERT_EQ(run->ask<AIO_SCAN_AREA>([&] { return Panel().m_originalSize.GetCurSelScanArea(); }).width, 8.5f);
  run->onHost([&] {
    Panel().sheet = [&](AIO_ADV_SCAN_SETTINGS* scan, AIO_ADV_PRINT_SETTINGS*) {
      scan->area = a4;
      scan->bAutoCrop = 0;
      return 2;
    };
  });
  ClickApart(CopyToControlDlg::kAdvancedLink);
  EXPECT_EQ(ui.selection(Item(CopyToControlDlg::kOriginalSize)), 1) << "cancelled";
  EXPECT_FALSE(ui.isVisible(Item(CopyToControlDlg::kAdvancedIndicator)));
  EXPECT_EQ(ui.checkState(Item(CopyToControlDlg::kQuality2)), static_cast<UINT>(BST_CHECKED));
  EXPECT_FALSE(run->ask<BOOL>([&] { return Panel().IsAdvancedInForce(); }));

  AIO_ADV_SCAN_SETTINGS shown{};
  run->onHost([&] {
    Panel().sheet = [&](AIO_ADV_SCAN_SETTINGS* scan, AIO_ADV_PRINT_SETTINGS*) {
      shown = *scan;
      scan->area = a4;
      scan->bAutoCrop = 0;
      return 1;
    };
  });
  ClickApart(CopyToControlDlg::kAdvancedLink);
  EXPECT_EQ(shown.area.width, 8.5f) << "a fresh record of the panel's Letter, not the cancelled A4";
  EXPECT_EQ(shown.bAutoCrop, 0);
  const AIO_SCAN_AREA chosen = run->ask<AIO_SCAN_AREA>([&] { return Panel().m_originalSize.GetCurSelScanArea(); });
  EXPECT_EQ(chosen.width, a4.width);
  EXPECT_EQ(chosen.height, a4.height);

  // A later sheet works on the records in force; auto-crop selects the
  // automatic entry.
  run->onHost([&] {
    Panel().sheet = [&](AIO_ADV_SCAN_SETTINGS* scan, AIO_ADV_PRINT_SETTINGS*) {
      shown = *scan;
      scan->bAutoCrop = 1;
      scan->area = AIO_SCAN_AREA{-1, -1, -1, -1, 0};
      return 1;
    };
  });
  ClickApart(CopyToControlDlg::kAdvancedLink);
  EXPECT_EQ(shown.area.width, a4.width);
  EXPECT_EQ(ui.selection(Item(CopyToControlDlg::kOriginalSize)), 0) << "the automatic entry";
  EXPECT_EQ(run->ask<int>([&] { return Panel().sheetRuns; }), 3);
}

TEST_F(CopyJobTest, WithoutThePrintersDevModeNoSheetIsShown) {
  Start();
  GetDevModeHolder().SetPrinterDevMode(nullptr);
  run->onHost([&] { Panel().sheet = [](AIO_ADV_SCAN_SETTINGS*, AIO_ADV_PRINT_SETTINGS*) { return 1; }; });
  EXPECT_EQ(run->ask<int>([&] { return Panel().RunAdvancedSheet(); }), 2);
  ClickApart(CopyToControlDlg::kAdvancedLink);
  EXPECT_EQ(run->ask<int>([&] { return Panel().sheetRuns; }), 0);
  EXPECT_FALSE(ui.isVisible(Item(CopyToControlDlg::kAdvancedIndicator)));
  // A copy still runs, on no DEVMODE.
  PressCopyNow();
  const std::vector<TaskRecord> tasks = Tasks();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_FALSE(tasks[0].devmodeGiven);
}

}  // namespace
