// The save dialog of a scanned page as a person answers it while a task
// waits: the name typed, a type chosen, the picture turned, Save, Cancel,
// Esc or the next page; the questions it asks answered. The library is the
// real one, loaded by full path as the tasks load it; the tests assert on
// the answer, the record the caller reads and what the dialog shows.
#include "center/testing/Pictures.h"
#include "center/testing/TaskDialogsCaller.h"
#include "platform/files/files.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace save_scan_file_test {
namespace {

using center::testing::AttachmentRecord;
using center::testing::saveFileRecord;
using center::testing::TaskDialogsCaller;
using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

constexpr int kRotate = 16019, kNext = 16020, kSave = 16021, kCancel = 16022, kPreview = 16023, kName = 16018,
              kTypes = 16025;
constexpr char kPage[] = "C:\\Scans\\page.jpg";
constexpr char kSeriesCaption[] = "Save Scanned Page";
constexpr char kSingleCaption[] = "Save Scanned Picture";

class SaveScanFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library.loaded());
    ASSERT_TRUE(center::testing::writePicture(kPage, 640, 480, 150, platform::ImageFormat::Jpeg));
  }
  // Shows type 3 in `mode` with the record and lets `drive` answer.
  int show(int mode, AttachmentRecord* record, const char* caption, const std::function<void(UiDriver&, HWND)>& drive) {
    return shownWhileDriven<int>([&] { return library.show(3, mode, nullptr, record); },
                                 [&](UiDriver& ui) {
                                   HWND dialog = ui.waitFor(Query::ofText(caption));
                                   ASSERT_NE(dialog, nullptr);
                                   drive(ui, dialog);
                                 });
  }
  static void typeName(UiDriver& ui, HWND dialog, const std::string& name) {
    HWND box = ui.child(dialog, kName);
    ui.focusOn(box);
    SendMessageA(box, EM_SETSEL, 0, -1);
    ui.type(box, name);
  }
  TaskDialogsCaller library;
};

TEST_F(SaveScanFileTest, EachWayOfClosingGivesItsAnswerAndOnlySaveFillsTheRecordWithTheNameAndItsType) {
  struct Row {
    const char* what;
    std::string name;  // typed first (empty: the default name stays)
    int type;          // chosen in the list
    std::function<void(UiDriver&, HWND)> close;
    int result;
    const char* saved;  // the record's name afterwards (null: unchanged)
  };
  auto click = [](int id) { return [id](UiDriver& ui, HWND dialog) { ui.click(ui.child(dialog, id)); }; };
  const Row rows[] = {
      {"Save with the TIFF type", "Holiday", 2, click(kSave), 2, "Holiday.TIF"},
      {"Enter saves", "Holiday", 6, [](UiDriver& ui, HWND dialog) { ui.pressKey(dialog, VK_RETURN); }, 2,
       "Holiday.PNG"},
      {"a typed type wins", "photo.bmp", 0, click(kSave), 2, "photo.bmp"},
      {"the Cancel button", "Holiday", 0, click(kCancel), 3, nullptr},
      {"Esc", "Holiday", 0, [](UiDriver& ui, HWND dialog) { ui.pressKey(dialog, VK_ESCAPE); }, 3, nullptr},
      {"the close box", "", 0, [](UiDriver&, HWND dialog) { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }, 3,
       nullptr},
      {"the next page", "Holiday", 0, click(kNext), 4, nullptr},
      {"the OK command", "", 0,
       [](UiDriver&, HWND dialog) { PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }, 1, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    AttachmentRecord record = saveFileRecord(kPage, "C:\\Scans\\Scan.jpg", 2, 3, false);
    const AttachmentRecord before = record;
    const int result = show(1, &record, kSeriesCaption, [&](UiDriver& ui, HWND dialog) {
      if (!row.name.empty()) typeName(ui, dialog, row.name);
      ui.select(ui.child(dialog, kTypes), row.type);
      row.close(ui, dialog);
      ui.waitUntilGone(dialog);
    });
    EXPECT_EQ(result, row.result);
    if (row.saved) {
      EXPECT_STREQ(record.attachmentName, row.saved);
      EXPECT_EQ(record.rotation, 0);
      EXPECT_STREQ(record.picturePath, kPage);
    } else {
      EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    }
  }
}

TEST_F(SaveScanFileTest, RotateFiveTimesThenSaveStoresAQuarterTurn) {
  AttachmentRecord record = saveFileRecord(kPage, "C:\\Scans\\Scan.jpg", 1, 2, false);
  std::vector<std::string> picture;
  const int result = show(1, &record, kSeriesCaption, [&](UiDriver& ui, HWND dialog) {
    for (int i = 0; i < 5; ++i) ui.click(ui.child(dialog, kRotate));
    picture = galleryPicture(dialog, "task-dialog-save-page");
    ui.click(ui.child(dialog, kSave));
    ui.waitUntilGone(dialog);
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(record.rotation, 90);
  EXPECT_STREQ(record.attachmentName, "Scan.JPG");
  EXPECT_EQ(picture, std::vector<std::string>{});
}

TEST_F(SaveScanFileTest, ThePreviewShowsTheScanAndTheSeriesItsPageAndTheLastPageHasNoNextPage) {
  AttachmentRecord record = saveFileRecord(kPage, "C:\\Scans\\Scan.jpg", 3, 3, false);
  const int result = show(1, &record, kSeriesCaption, [&](UiDriver& ui, HWND dialog) {
    EXPECT_EQ(ui.text(ui.child(dialog, 16016)), "3  of  3");
    EXPECT_FALSE(ui.isEnabled(ui.child(dialog, kNext)));
    EXPECT_TRUE(ui.isVisible(ui.child(dialog, kRotate)));
    EXPECT_EQ(ui.text(ui.child(dialog, kName)), "Scan");
    EXPECT_EQ(ui.items(ui.child(dialog, kTypes)),
              (std::vector<std::string>{"JPG(*.jpg)", "BMP(*.bmp)", "TIFF(*.tif)", "CMP(*.cmp)", "PCX(*.pcx)",
                                        "PSD(*.psd)", "PNG(*.png)"}));
    // The scan's sky at the preview's middle, not the grey of an empty frame.
    HWND preview = ui.child(dialog, kPreview);
    RECT place = ui.clientScreenRect(preview);
    POINT middle{(place.left + place.right) / 2, place.top + (place.bottom - place.top) / 3};
    ScreenToClient(dialog, &middle);
    HDC dc = GetDC(dialog);
    const COLORREF shown = GetPixel(dc, middle.x, middle.y);
    ReleaseDC(dialog, dc);
    EXPECT_NE(shown, GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(shown, RGB(0xCF, 0xCF, 0xCF));
    EXPECT_GT(GetBValue(shown), GetRValue(shown));
    ui.click(ui.child(dialog, kCancel));
    ui.waitUntilGone(dialog);
  });
  EXPECT_EQ(result, 3);
}

TEST_F(SaveScanFileTest, ASinglePictureTakesItsNameAndFolderFromTheScanAndTextOffersTextTypesOnly) {
  AttachmentRecord picture = saveFileRecord(kPage, "", 2, 1, false);
  int result = show(0, &picture, kSingleCaption, [&](UiDriver& ui, HWND dialog) {
    EXPECT_FALSE(ui.isVisible(ui.child(dialog, kNext)));
    EXPECT_EQ(ui.text(ui.child(dialog, kName)), "page2");
    ui.click(ui.child(dialog, kSave));
    ui.waitUntilGone(dialog);
  });
  EXPECT_EQ(result, 2);
  EXPECT_STREQ(picture.attachmentName, "page2.JPG");

  AttachmentRecord text = saveFileRecord(kPage, "C:\\Scans\\Letter.txt", 1, 1, true);
  result = show(1, &text, kSeriesCaption, [&](UiDriver& ui, HWND dialog) {
    EXPECT_EQ(ui.items(ui.child(dialog, kTypes)), (std::vector<std::string>{"RTF(*.rtf)", "TXT(*.txt)"}));
    EXPECT_FALSE(ui.isVisible(ui.child(dialog, kRotate)));
    // A text's own types only: ".bmp" is no type of a text.
    typeName(ui, dialog, "notes.bmp");
    ui.select(ui.child(dialog, kTypes), 1);
    ui.click(ui.child(dialog, kSave));
    ui.waitUntilGone(dialog);
  });
  EXPECT_EQ(result, 2);
  EXPECT_STREQ(text.attachmentName, "notes.bmp.TXT");
}

TEST_F(SaveScanFileTest, AnInvalidOrTooLongNameOrARefusedReplaceKeepsTheDialogOpenWithTheNameFocused) {
  ASSERT_TRUE(center::testing::writePicture("C:\\Scans\\Taken.JPG", 10, 10, 96));
  // A folder that leaves room for short names only.
  const std::string deep = "C:\\Scans\\" + std::string(240, 'd');
  ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr));
  struct Row {
    const char* what;
    std::string folder;
    std::string name;
    const char* message;  // the box's text, or its start
    int answer;
  };
  const Row rows[] = {
      {"a colon", "C:\\Scans\\", "a:b", "A file name cannot contain", IDOK},
      {"too long for its folder", deep + "\\", std::string(20, 'n'),
       "The folder and the file name together are too long", IDOK},
      {"a file that is there, not replaced", "C:\\Scans\\", "Taken", "TAKEN.JPG already exists.", IDNO},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    AttachmentRecord record = saveFileRecord(kPage, row.folder + "Scan.jpg", 1, 2, false);
    const AttachmentRecord before = record;
    const int result = show(1, &record, kSeriesCaption, [&](UiDriver& ui, HWND dialog) {
      typeName(ui, dialog, row.name);
      ui.click(ui.child(dialog, kSave));
      HWND box = ui.waitForMessageBox();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(ui.messageBoxText(box).rfind(row.message, 0), 0u) << ui.messageBoxText(box);
      ui.answerMessageBox(box, row.answer);
      ui.waitUntilGone(box);
      EXPECT_TRUE(ui.isVisible(dialog));
      EXPECT_EQ(ui.focus(dialog), ui.child(dialog, kName));
      EXPECT_EQ(ui.text(ui.child(dialog, kName)), row.name);
      ui.click(ui.child(dialog, kCancel));
      ui.waitUntilGone(dialog);
    });
    EXPECT_EQ(result, 3);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
  }

  // Replacing the file that is there is the person's choice.
  AttachmentRecord record = saveFileRecord(kPage, "C:\\Scans\\Scan.jpg", 1, 2, false);
  const int result = show(1, &record, kSeriesCaption, [&](UiDriver& ui, HWND dialog) {
    typeName(ui, dialog, "Taken");
    ui.click(ui.child(dialog, kSave));
    HWND box = ui.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    ui.answerMessageBox(box, IDYES);
    ui.waitUntilGone(dialog);
  });
  EXPECT_EQ(result, 2);
  EXPECT_STREQ(record.attachmentName, "Taken.JPG");
}

TEST_F(SaveScanFileTest, WithoutARecordTheDialogEndsAsItStarts) { EXPECT_EQ(library.show(3, 1, nullptr, nullptr), 1); }

}  // namespace
}  // namespace save_scan_file_test
