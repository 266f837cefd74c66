// The scan file page as a person uses it: the four kinds of original by
// radio and by picture with the quality each starts with, the settings the
// preview takes, the scan to a file each press builds (the tasks answer
// from a script and record what they were handed; the end-to-end tests run
// the real ones) and where a saved file goes: the document manager, the
// file view, or back.
#include "center/app/pages/ScanFilePage.h"

#include "center/app/pages/testing/TaskPageTest.h"
#include "center/app/panels/testing/CopyPanelTesting.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/testing/CenterResources.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scan_file_page_test {
namespace {

using center::pages::testing::Sent;
using center::pages::testing::TaskCall;
using center::pages::testing::TaskPageWindow;
using center::pages::testing::TaskScript;
using platform::user::testing::UiDriver;

constexpr int kAction = 1011, kQualityList = 1132;
constexpr int kColourPhoto = 2152, kGreyPhoto = 2156, kColourDocument = 2161, kBlackWhiteDocument = 2159;
constexpr int kColourPhotoPicture = 2153, kGreyPhotoPicture = 2157, kColourDocumentPicture = 2160,
              kBlackWhiteDocumentPicture = 2158;

struct Settings {
  int intent = -7, colour = -7, brightness = -7, level = -7, resolution = -7;
  AIO_SCAN_AREA area{};
};

class ScanFilePageTest : public center::pages::testing::TaskPageTest<ScanFilePage> {
 protected:
  ScanFilePageTest() : TaskPageTest(4) {}
  void Open(bool fileView = false) { openPage(fileView); }
  std::string checked() {
    std::string which;
    for (int id : {kColourPhoto, kGreyPhoto, kColourDocument, kBlackWhiteDocument})
      if (ui.checkState(control(id)) == BST_CHECKED) which += std::to_string(id);
    return which;
  }
  int quality() { return ui.selection(control(kQualityList)); }
  Settings settings() {
    Settings s;
    page_->onPage([&] {
      page_->page().GetScanSettings(&s.intent, &s.colour, &s.brightness, &s.level, &s.resolution, &s.area);
    });
    return s;
  }
  // The action pressed; waits until the scan task ran.
  void scan() {
    const std::size_t before = calls().size();
    ASSERT_TRUE(press(kAction));
    ASSERT_TRUE(ui.waitUntil([&] {
      const std::vector<TaskCall> made = calls();
      return made.size() > before && made[before].run;
    }));
    // The rest of the press (the document manager, the file view, Back)
    // is done once the page answers again.
    page_->onPage([] {});
  }
};

TEST_F(ScanFilePageTest, EveryShowingStartsWithAColourPhotoAtTheFirstQuality) {
  Open();
  EXPECT_EQ(checked(), std::to_string(kColourPhoto));
  EXPECT_EQ(quality(), 0);
  EXPECT_EQ(ui.items(control(kQualityList)).size(), 4u);
  ASSERT_TRUE(press(kBlackWhiteDocument));
  ASSERT_TRUE(ui.select(control(kQualityList), 1));
  page_->showAgain();
  EXPECT_EQ(checked(), std::to_string(kColourPhoto));
  EXPECT_EQ(quality(), 0);
}

// Each kind by its radio and by its picture: the quality it starts with,
// the main dialog told, and the settings the preview and the scan take.
TEST_F(ScanFilePageTest, EachKindOfOriginalSetsItsQualityIntentColourAndArea) {
  Open();
  const struct {
    int radio, picture;
    int quality;
    int intent, colour, resolution;
    bool automaticArea;
    int code;
  } cases[] = {
      {kColourDocument, kColourDocumentPicture, 3, 4, 2, 300, false, 9},
      {kGreyPhoto, kGreyPhotoPicture, 0, 1, 1, 72, true, 5},
      {kBlackWhiteDocument, kBlackWhiteDocumentPicture, 3, 2, 0, 300, false, 9},
      {kColourPhoto, kColourPhotoPicture, 0, 3, 2, 72, true, 5},
  };
  for (const auto& c : cases) {
    for (int clicked : {c.picture, c.radio}) {
      SCOPED_TRACE(clicked);
      ASSERT_TRUE(press(c.radio == kColourPhoto ? kGreyPhoto : kColourPhoto));  // another kind first
      const std::size_t told = page_->sentOf(1525).size();
      ASSERT_TRUE(press(clicked));
      EXPECT_EQ(checked(), std::to_string(c.radio));
      EXPECT_EQ(quality(), c.quality);
      EXPECT_EQ(page_->sentOf(1525).size(), told + 1);
      const Settings s = settings();
      EXPECT_EQ(s.intent, c.intent);
      EXPECT_EQ(s.colour, c.colour);
      EXPECT_EQ(s.resolution, c.resolution);
      if (c.automaticArea) {
        EXPECT_EQ(s.area.left, -1.0f);
        EXPECT_EQ(s.area.width, -1.0f);
      } else {
        EXPECT_EQ(s.area.left, 0.0f);
        EXPECT_EQ(s.area.width, 8.5f);
        EXPECT_EQ(s.area.height, 11.0f);
      }
    }
    const std::size_t before = calls().size();
    scan();
    const TaskCall call = calls().at(before);
    EXPECT_EQ(call.type, 2);
    EXPECT_EQ(call.setUp, "scan to file");
    EXPECT_EQ(call.intent, c.intent);
    EXPECT_EQ(call.quality, c.code);
    EXPECT_EQ(call.device, "Office Scanner");
    EXPECT_EQ(call.mode, 1);
    EXPECT_EQ(call.area.left, 1.0f);  // the preview's selection
    EXPECT_EQ(call.area.height, 4.0f);
  }
}

TEST_F(ScanFilePageTest, AGreyPhotoAtTheThirdQualityIsScannedAtTwoHundredDpi) {
  Open();
  ASSERT_TRUE(press(kGreyPhoto));
  const std::size_t told = page_->sentOf(1525).size();
  ASSERT_TRUE(ui.select(control(kQualityList), 2));
  EXPECT_EQ(page_->sentOf(1525).size(), told + 1);
  const Settings s = settings();
  EXPECT_EQ(s.intent, 1);
  EXPECT_EQ(s.colour, 1);
  EXPECT_EQ(s.resolution, 200);
  EXPECT_EQ(s.area.left, -1.0f);
  EXPECT_EQ(s.area.top, -1.0f);
  EXPECT_EQ(s.area.width, -1.0f);
  EXPECT_EQ(s.area.height, -1.0f);
  scan();
  EXPECT_EQ(calls().at(0).intent, 1);
  EXPECT_EQ(calls().at(0).quality, 8);
}

TEST_F(ScanFilePageTest, ADocumentIsTheWholeA4PageWhereTheLocaleMeasuresInCentimetres) {
  center::pages::testing::setUserLocale("00000407");
  Open();
  ASSERT_TRUE(press(kColourDocumentPicture));
  const Settings s = settings();
  EXPECT_EQ(s.area.width, 8.2677f);
  EXPECT_EQ(s.area.height, 11.6929f);
}

// Where a saved file goes: a document to the document manager where the
// edition sends documents there (then back); anything else to the file
// view under its name with its extension (the file view refuses documents
// by it), and the page stays; a scan not done goes back.
TEST_F(ScanFilePageTest, ASavedFileGoesToTheDocumentManagerOrTheFileViewAndAScanNotDoneGoesBack) {
  const struct {
    const char* file;
    bool smbTarget;
    int answer;
    std::vector<int> types;
    const char* shown;  // "" for none
    int backs;
  } cases[] = {
      {"C:\\Scans\\photo.jpg", true, 1, {2}, "C:\\Scans\\|photo.jpg", 0},
      {"C:\\Scans\\photo.jpg", false, 1, {2}, "C:\\Scans\\|photo.jpg", 0},
      {"C:\\Scans\\page.pdf", true, 1, {2, 37}, "", 1},
      {"C:\\Scans\\page.pdf", false, 1, {2}, "C:\\Scans\\|page.pdf", 0},
      {"C:\\Scans\\page.txt", true, 1, {2, 37}, "", 1},
      {"C:\\Scans\\photo.jpg", true, 3, {2}, "", 1},  // cancelled
      {"C:\\Scans\\photo.jpg", true, 2, {2}, "", 1},  // failed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.smbTarget) + " " + std::to_string(c.answer));
    ui::testing::OptionLibrary edition(
        "pnqtjswr.dll", c.smbTarget ? std::vector<ui::testing::Option>{center::panels::testing::on("IDO_SMBTARGET")}
                                    : std::vector<ui::testing::Option>{});
    tasks = TaskScript{};
    tasks.filePath = c.file;
    tasks.answers[2] = {c.answer};
    Open();
    scan();
    const std::vector<TaskCall> made = calls();
    std::vector<int> types;
    for (const TaskCall& call : made) types.push_back(call.type);
    EXPECT_EQ(types, c.types);
    if (made.size() > 1) EXPECT_EQ(made[1].paths, c.file);
    const auto shown = page_->read<std::vector<std::string>>([&] { return page_->main().filesShown; });
    EXPECT_EQ(shown, *c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
    EXPECT_EQ(page_->goBackCalls(), c.backs);
    page_.reset();
  }
}

TEST_F(ScanFilePageTest, EachViewIsPictured) {
  Open(false);
  EXPECT_EQ(platform::user::testing::galleryPicture(page_->window(), "center-scan-file-page"),
            std::vector<std::string>{});
  Open(true);
  EXPECT_EQ(platform::user::testing::galleryPicture(page_->window(), "center-scan-file-page-files"),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace scan_file_page_test
