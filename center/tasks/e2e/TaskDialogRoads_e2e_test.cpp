// The task framework's roads through the real task dialogs library, end to
// end: the framework's code loads the real PNQTatg and the real scan core
// from its own folder, the core scans the simulator's glass on USB, and the
// person answers the dialogs the library shows. Photos of the glass saved
// one by one under the names typed into the save dialog, turned where the
// person turned them, the series stopped where the person gives up; a
// photo e-mail in the type and turn chosen there, and two photos in one
// e-mail under the names typed for them; a fax to the printer chosen among
// two; a busy device told in the busy notice until the person closes it, a
// free device's page sent under the progress window; a warming lamp told
// until the device is warm.
#include "center/tasks/EmailTask.h"
#include "center/tasks/FaxTask.h"
#include "center/tasks/MultiPhotoScanToFileTask.h"

#include "center/testing/CenterTesting.h"
#include "center/testing/FilePictures.h"
#include "center/testing/TaskDialogsCaller.h"
#include "center/testing/TaskFiles.h"
#include "center/testing/TestScanTask.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/mapi/mapi.h"
#include "platform/user/testing/HeldTimer.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "scan/director/testing/Outbox.h"
#include "scan/testing/ScanRig.h"
#include "ui/testing/PrinterDouble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace task_dialog_roads_e2e {

using center::testing::fileExists;
using center::testing::filesLike;
using center::testing::readPicture;
using center::testing::temporaryEntries;
using center::testing::TestScanTask;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;
using scan::testing::Picture;
using scan::testing::Road;
using scan::testing::ScanRig;

// The save dialog's controls.
constexpr int kPageOfSeries = 16016, kName = 16018, kRotate = 16019, kNext = 16020, kSave = 16021, kCancel = 16022,
              kPreview = 16023, kTypes = 16025;
constexpr int kPngType = 6;  // in the picture types' list
constexpr char kSaveCaption[] = "Save Scanned Page";
constexpr char kPictureCaption[] = "Save Scanned Picture";  // of a single picture
// The question whether to scan another page of an e-mail or fax.
constexpr int kQuestionText = 16032, kAlwaysAsk = 16034, kAnotherPage = 16035, kDone = 16036;
// The fax printer choice's list, and the fax task's answer without a fax driver.
constexpr int kFaxPrinterList = 16049;
constexpr int kNoFaxDriver = -17;
// The busy and lamp notices and the progress window.
constexpr char kNoticeCaption[] = "Scanner Tasks";
constexpr int kNoticeText = 16006, kNoticeClose = 2;
constexpr int kLampText = 16010, kLampCancel = 2;
constexpr char kProgressCaption[] = "Scanning";
constexpr int kProgressText = 2086, kProgressBar = 2085;

constexpr int kGlassDpi = 100;
constexpr int kScanDpi = 200;  // scan use 8

// A photo on the glass, in inches, one colour shading across it.
struct Photo {
  float left, top, width, height;
  std::uint8_t red, green, blue;
};

// Three photos, none near white, told apart by their colour.
const std::vector<Photo>& photos() {
  static const std::vector<Photo> all = {
      {0.5f, 0.6f, 3.0f, 2.0f, 200, 40, 30},
      {4.6f, 0.8f, 2.5f, 3.0f, 40, 70, 210},
      {0.8f, 4.6f, 3.2f, 2.2f, 30, 160, 50},
  };
  return all;
}

// White, with the photos laid on it, each darker towards its right edge
// so that a turn shows.
std::shared_ptr<const sim::Glass> photoPage() {
  static const std::shared_ptr<const sim::Glass> page = [] {
    const int width = 850, height = 1170;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 0xFF);
    for (const Photo& photo : photos()) {
      const int x0 = static_cast<int>(photo.left * kGlassDpi), y0 = static_cast<int>(photo.top * kGlassDpi);
      const int w = static_cast<int>(photo.width * kGlassDpi), h = static_cast<int>(photo.height * kGlassDpi);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const float shade = 1.0f - 0.6f * static_cast<float>(x) / static_cast<float>(w);
          std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y0 + y) * width + x0 + x) * 3];
          pixel[0] = static_cast<std::uint8_t>(photo.red * shade);
          pixel[1] = static_cast<std::uint8_t>(photo.green * shade);
          pixel[2] = static_cast<std::uint8_t>(photo.blue * shade);
        }
    }
    return sim::Glass::withPicture(rgb, width, height, kGlassDpi);
  }();
  return page;
}

// The caller's block of the photos' rectangles {left, top, right, bottom}.
HGLOBAL rectanglesBlock() {
  std::vector<float> corners;
  for (const Photo& photo : photos())
    corners.insert(corners.end(), {photo.left, photo.top, photo.left + photo.width, photo.top + photo.height});
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, corners.size() * sizeof(float));
  if (!block) return nullptr;
  std::memcpy(GlobalLock(block), corners.data(), corners.size() * sizeof(float));
  GlobalUnlock(block);
  return block;
}

Picture glassOf(const Photo& photo) {
  return scan::testing::glassView(*photoPage(), photo.left, photo.top, photo.width, photo.height, kScanDpi, kScanDpi,
                                  SC_COLOR_RGB);
}

// The picture turned clockwise by a quarter.
Picture turnedClockwise(const Picture& picture) {
  Picture turned;
  turned.width = picture.height;
  turned.height = picture.width;
  turned.rgb.resize(picture.rgb.size());
  for (int y = 0; y < turned.height; ++y)
    for (int x = 0; x < turned.width; ++x) {
      const std::uint8_t* from = picture.pixel(y, picture.height - 1 - x);
      std::copy(from, from + 3, turned.rgb.begin() + (static_cast<std::ptrdiff_t>(y) * turned.width + x) * 3);
    }
  return turned;
}

// The file holds `expected` (sizes within a pixel, colours close).
void expectHolds(const std::string& file, const Picture& expected) {
  SCOPED_TRACE(file);
  Picture written;
  ASSERT_EQ(readPicture(file, written), "");
  ASSERT_NEAR(written.width, expected.width, 1);
  ASSERT_NEAR(written.height, expected.height, 1);
  if (written.width != expected.width || written.height != expected.height) return;
  const scan::testing::Difference difference = scan::testing::compare(written, expected);
  EXPECT_LT(difference.mean, 6.0);
  EXPECT_LT(difference.farShare, 0.03);
}

class TaskDialogRoadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(rig.start(), "");
    temporaryBefore = temporaryEntries();
  }
  ScanRig rig{Road::Usb};
  std::vector<std::string> temporaryBefore;
};

// The captions of this process's windows that show.
std::vector<std::string> shownCaptions(UiDriver& ui) {
  std::vector<std::string> captions;
  for (HWND window : ui.topLevelWindows()) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window)) captions.push_back(ui.text(window));
  }
  return captions;
}

// Runs the task on this thread while `drive` answers its dialogs as the
// person, and ends the driving only once the task has ended: after the
// person's last answer the task goes on under windows of its own (the
// progress of a scan or a send), which the driving's end would otherwise
// cancel as left over. A task that does not end by itself (a dialog after
// the last step) fails the test, and what it shows is cancelled then.
int taskWhileDriven(const std::function<int()>& task, const std::function<void(UiDriver&)>& drive) {
  std::mutex mutex;
  std::condition_variable endedChanged;
  bool ended = false;
  return shownWhileDriven<int>(
      [&] {
        const int done = task();
        {
          const std::lock_guard lock(mutex);
          ended = true;
        }
        endedChanged.notify_all();
        return done;
      },
      [&](UiDriver& ui) {
        drive(ui);
        // A step that failed leaves its dialog waiting: cancelled at once.
        if (::testing::Test::HasFatalFailure()) return;
        // The remainder of a task takes about a second alone; the bound only
        // ends the wait of one that does not end.
        std::unique_lock lock(mutex);
        const bool endedByItself = endedChanged.wait_for(lock, std::chrono::seconds(30), [&] { return ended; });
        lock.unlock();
        if (!endedByItself)
          ADD_FAILURE() << "the task did not end after the last step; shown: "
                        << ::testing::PrintToString(shownCaptions(ui));
      });
}

// How the person ends the save dialog of one photo.
enum class End { Save, NextPage, Cancel, Escape, CloseBox };

// What the person does in the save dialog of one photo.
struct SaveStep {
  const char* page;     // what the dialog says of the series
  End end;
  const char* name;     // typed before Save
  int type = 0;         // chosen in the list before Save
  int turns = 0;        // Rotate clicks before Save
};

// What the save dialogs offered.
struct SaveDialogsSeen {
  std::vector<std::string> names;
  std::vector<bool> nextPage;
  bool firstPreviewShowsThePhoto = false;
};

// The first photo's red in the middle of the preview, not the grey of an
// empty frame.
bool previewShowsTheFirstPhoto(UiDriver& ui, HWND dialog) {
  HWND preview = ui.child(dialog, kPreview);
  return ui.waitUntil([&] {
    RECT place = ui.clientScreenRect(preview);
    POINT middle{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    ScreenToClient(dialog, &middle);
    HDC dc = GetDC(dialog);
    const COLORREF shown = GetPixel(dc, middle.x, middle.y);
    ReleaseDC(dialog, dc);
    return GetRValue(shown) > 2 * GetBValue(shown) && GetRValue(shown) > 2 * GetGValue(shown);
  });
}

// Runs the multi-photo task over the photos of the glass into C:\Photos
// while the person answers each save dialog as `steps` say.
int savePhotos(ScanRig& rig, const std::vector<SaveStep>& steps, CAIOReturn& result, SaveDialogsSeen& seen) {
  MultiPhotoScanToFileTask task;
  EXPECT_EQ(task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 8, AIO_SCAN_AREA{0, 0, 8.5f, 11.7f, 0},
                               static_cast<int>(photos().size()), rectanglesBlock(), "C:\\Photos", 1,
                               rig.deviceName().c_str()),
            1);
  return taskWhileDriven([&] { return task.DoTask(&result); }, [&](UiDriver& ui) {
    for (const SaveStep& step : steps) {
      SCOPED_TRACE(step.page);
      HWND dialog = ui.waitFor(Query::ofText(kSaveCaption));
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(ui.text(ui.child(dialog, kPageOfSeries)), step.page);
      seen.names.push_back(ui.text(ui.child(dialog, kName)));
      seen.nextPage.push_back(ui.isEnabled(ui.child(dialog, kNext)));
      if (&step == &steps.front()) seen.firstPreviewShowsThePhoto = previewShowsTheFirstPhoto(ui, dialog);
      switch (step.end) {
        case End::Save: {
          HWND box = ui.child(dialog, kName);
          ui.focusOn(box);
          SendMessageA(box, EM_SETSEL, 0, -1);
          ui.type(box, step.name);
          ASSERT_TRUE(ui.select(ui.child(dialog, kTypes), step.type));
          for (int turn = 0; turn < step.turns; ++turn) ASSERT_TRUE(ui.click(ui.child(dialog, kRotate)));
          ASSERT_TRUE(ui.click(ui.child(dialog, kSave)));
          break;
        }
        case End::NextPage:
          ASSERT_TRUE(ui.click(ui.child(dialog, kNext)));
          break;
        case End::Cancel:
          ASSERT_TRUE(ui.click(ui.child(dialog, kCancel)));
          break;
        case End::Escape:
          ASSERT_TRUE(ui.pressKey(dialog, VK_ESCAPE));
          break;
        case End::CloseBox:
          // What the caption's close box sends.
          PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
          break;
      }
      ASSERT_TRUE(ui.waitUntilGone(dialog));
    }
  });
}

std::vector<std::string> photoFiles() {
  std::vector<std::string> files = filesLike("C:\\Photos\\*");
  std::sort(files.begin(), files.end());
  return files;
}

// Three photos scanned at once, each shown in the real save dialog: the
// first named "Beach" as a PNG and turned once, the second passed by with
// the next page, the third named "Garden" as it is, a JPEG. The folder
// then holds those two files, each its photo of the glass (the first
// turned), and the photo passed by is in no folder.
TEST_F(TaskDialogRoadsTest, EachPhotoIsSavedUnderTheNameTypedInTheSaveDialogAndTurnedWhereThePersonTurnedIt) {
  rig.device().setGlass(photoPage());
  ASSERT_TRUE(CreateDirectoryA("C:\\Photos", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  CAIOReturn result;
  SaveDialogsSeen seen;
  const int done = savePhotos(rig,
                              {{"1  of  3", End::Save, "Beach", kPngType, 1},
                               {"2  of  3", End::NextPage, nullptr},
                               {"3  of  3", End::Save, "Garden"}},
                              result, seen);
  ASSERT_EQ(done, AIO_TASK_SUCCESS) << result.GetHResult();
  EXPECT_STREQ(result.GetFilePath(), "C:\\Photos\\");
  EXPECT_EQ(seen.names, (std::vector<std::string>{"IMAGE1", "IMAGE2", "IMAGE3"}));
  EXPECT_EQ(seen.nextPage, (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(seen.firstPreviewShowsThePhoto);
  EXPECT_EQ(rig.device().flatbedScans().size(), 1u);
  EXPECT_EQ(photoFiles(), (std::vector<std::string>{"Beach.PNG", "Garden.JPG"}));
  EXPECT_EQ(center::testing::fileText("C:\\Photos\\Beach.PNG").substr(1, 3), "PNG");
  expectHolds("C:\\Photos\\Beach.PNG", turnedClockwise(glassOf(photos()[0])));
  expectHolds("C:\\Photos\\Garden.JPG", glassOf(photos()[2]));
  EXPECT_EQ(temporaryEntries(), temporaryBefore);
}

// Cancel, Esc and the close box each stop the series where the person
// gives up: the photos saved before stay, no later dialog shows, nothing
// more is stored and no photo is left in the temporary folder; with
// nothing saved the run fails.
TEST_F(TaskDialogRoadsTest, CancelEscOrTheCloseBoxStopTheSeriesAndKeepOnlyThePhotosSavedBefore) {
  rig.device().setGlass(photoPage());
  const struct {
    const char* what;
    std::vector<SaveStep> steps;
    int done;
    std::vector<std::string> files;
  } rows[] = {
      {"Cancel at the first photo", {{"1  of  3", End::Cancel, nullptr}}, AIO_TASK_FAILURE, {}},
      {"Esc at the second photo",
       {{"1  of  3", End::Save, "First"}, {"2  of  3", End::Escape, nullptr}},
       AIO_TASK_SUCCESS,
       {"First.JPG"}},
      {"the close box at the third photo",
       {{"1  of  3", End::NextPage, nullptr}, {"2  of  3", End::Save, "Second"}, {"3  of  3", End::CloseBox, nullptr}},
       AIO_TASK_SUCCESS,
       {"Second.JPG"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Each run into an empty folder.
    for (const std::string& file : photoFiles()) ASSERT_TRUE(DeleteFileA(("C:\\Photos\\" + file).c_str()));
    ASSERT_TRUE(CreateDirectoryA("C:\\Photos", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    CAIOReturn result;
    SaveDialogsSeen seen;
    EXPECT_EQ(savePhotos(rig, row.steps, result, seen), row.done) << result.GetHResult();
    EXPECT_EQ(seen.names.size(), row.steps.size());
    EXPECT_EQ(photoFiles(), row.files);
    EXPECT_EQ(temporaryEntries(), temporaryBefore);
  }
  expectHolds("C:\\Photos\\Second.JPG", glassOf(photos()[1]));
}

// A photo e-mail: the scanned photo shown in the real save dialog of a
// single picture, named there "Holiday" as a PNG and turned once; then the
// real question whether to scan another page, answered "Scan another page"
// with its box unticked; the next photo's save dialog cancelled. The one
// message in the outbox carries the one attachment, a PNG of the glass
// turned; the box's choice is kept, and nothing of either scan is left in
// the temporary folder. The attachment carries the name typed there.
TEST_F(TaskDialogRoadsTest, AnEmailCarriesThePhotoInTheTypeAndTurnChosenInTheSaveDialogAndTheQuestionKeepsItsBox) {
  platform::setRootSetting("messagebox", "ok");
  platform::mapi::registerMailClient();
  constexpr AIO_SCAN_AREA kWindow{1.0f, 2.5f, 4.0f, 3.0f, 0};
  CAIOReturn result;
  std::vector<bool> nextPageHidden;
  std::string question;
  UINT alwaysAsk = 0;
  const int done = taskWhileDriven(
      [&] {
        CEmailTask task;
        task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWindow, AIO_PROMPT_EMAIL_FAX, rig.deviceName().c_str());
        return task.DoTask(&result);
      },
      [&](UiDriver& ui) {
        HWND dialog = ui.waitFor(Query::ofText(kPictureCaption));
        ASSERT_NE(dialog, nullptr);
        nextPageHidden.push_back(!ui.isVisible(ui.child(dialog, kNext)));
        HWND box = ui.child(dialog, kName);
        ui.focusOn(box);
        SendMessageA(box, EM_SETSEL, 0, -1);
        ui.type(box, "Holiday");
        ASSERT_TRUE(ui.select(ui.child(dialog, kTypes), kPngType));
        ASSERT_TRUE(ui.click(ui.child(dialog, kRotate)));
        ASSERT_TRUE(ui.click(ui.child(dialog, kSave)));
        ASSERT_TRUE(ui.waitUntilGone(dialog));

        HWND asked = ui.waitFor(Query::ofText(kNoticeCaption));
        ASSERT_NE(asked, nullptr);
        question = ui.text(ui.child(asked, kQuestionText));
        alwaysAsk = ui.checkState(ui.child(asked, kAlwaysAsk));
        ASSERT_TRUE(ui.click(ui.child(asked, kAlwaysAsk)));
        ASSERT_TRUE(ui.click(ui.child(asked, kAnotherPage)));
        ASSERT_TRUE(ui.waitUntilGone(asked));

        dialog = ui.waitFor(Query::ofText(kPictureCaption));
        ASSERT_NE(dialog, nullptr);
        nextPageHidden.push_back(!ui.isVisible(ui.child(dialog, kNext)));
        ASSERT_TRUE(ui.click(ui.child(dialog, kCancel)));
        ASSERT_TRUE(ui.waitUntilGone(dialog));
      });
  ASSERT_EQ(done, AIO_TASK_SUCCESS) << result.GetHResult();
  EXPECT_EQ(nextPageHidden, (std::vector<bool>{true, true}));
  EXPECT_EQ(question, "Scan another page?");
  EXPECT_EQ(alwaysAsk, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(center::testing::storedSwitch("AlwaysAskEmailFax"), 0u);
  EXPECT_EQ(rig.device().flatbedScans().size(), 2u);
  const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
  ASSERT_EQ(outbox.size(), 1u);
  const std::map<std::string, std::string> attachments = scan::testing::attachmentsOf(outbox[0].hostPath);
  ASSERT_EQ(attachments.size(), 1u);
  EXPECT_EQ(attachments.begin()->first, "Holiday.PNG");
  EXPECT_EQ(attachments.begin()->second.substr(1, 3), "PNG");
  Picture picture;
  ASSERT_EQ(center::testing::pictureOfBytes(attachments.begin()->second, picture), "");
  const Picture expected = turnedClockwise(scan::testing::glassView(
      *sim::Glass::defaultPage(), kWindow.left, kWindow.top, kWindow.width, kWindow.height, 150, 150, SC_COLOR_RGB));
  ASSERT_EQ(picture.width, expected.width);
  ASSERT_EQ(picture.height, expected.height);
  const scan::testing::Difference difference = scan::testing::compare(picture, expected);
  EXPECT_LT(difference.mean, 6.0);
  EXPECT_LT(difference.farShare, 0.03);
  EXPECT_EQ(temporaryEntries(), temporaryBefore);
}

// Two photos in one e-mail: the first named "Holiday" as a PNG and turned
// once, the second named "Garden" as it is, a JPEG; the question after
// each, answered "Scan another page", then "Done". The one message carries
// both, each under the name typed for it, in its type and turn, and
// nothing of either scan is left in the temporary folder.
TEST_F(TaskDialogRoadsTest, AnEmailOfTwoPhotosCarriesEachUnderTheNameTypedForIt) {
  platform::setRootSetting("messagebox", "ok");
  platform::mapi::registerMailClient();
  constexpr AIO_SCAN_AREA kWindow{1.0f, 2.5f, 4.0f, 3.0f, 0};
  const struct {
    const char* name;
    int type;
    int turns;
    int answer;  // in the question that follows
  } steps[] = {{"Holiday", kPngType, 1, kAnotherPage}, {"Garden", 0, 0, kDone}};
  CAIOReturn result;
  const int done = taskWhileDriven(
      [&] {
        CEmailTask task;
        task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWindow, AIO_PROMPT_EMAIL_FAX, rig.deviceName().c_str());
        return task.DoTask(&result);
      },
      [&](UiDriver& ui) {
        for (const auto& step : steps) {
          SCOPED_TRACE(step.name);
          HWND dialog = ui.waitFor(Query::ofText(kPictureCaption));
          ASSERT_NE(dialog, nullptr);
          HWND box = ui.child(dialog, kName);
          ui.focusOn(box);
          SendMessageA(box, EM_SETSEL, 0, -1);
          ui.type(box, step.name);
          ASSERT_TRUE(ui.select(ui.child(dialog, kTypes), step.type));
          for (int turn = 0; turn < step.turns; ++turn) ASSERT_TRUE(ui.click(ui.child(dialog, kRotate)));
          ASSERT_TRUE(ui.click(ui.child(dialog, kSave)));
          ASSERT_TRUE(ui.waitUntilGone(dialog));
          HWND asked = ui.waitFor(Query::ofText(kNoticeCaption));
          ASSERT_NE(asked, nullptr);
          ASSERT_TRUE(ui.click(ui.child(asked, step.answer)));
          ASSERT_TRUE(ui.waitUntilGone(asked));
        }
      });
  ASSERT_EQ(done, AIO_TASK_SUCCESS) << result.GetHResult();
  EXPECT_EQ(rig.device().flatbedScans().size(), 2u);
  const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
  ASSERT_EQ(outbox.size(), 1u);
  const std::map<std::string, std::string> attachments = scan::testing::attachmentsOf(outbox[0].hostPath);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : attachments) names.push_back(name);
  ASSERT_EQ(names, (std::vector<std::string>{"Garden.JPG", "Holiday.PNG"}));
  EXPECT_EQ(attachments.at("Holiday.PNG").substr(1, 3), "PNG");
  EXPECT_EQ(attachments.at("Garden.JPG").substr(0, 3), "\xFF\xD8\xFF");
  const Picture glass = scan::testing::glassView(*sim::Glass::defaultPage(), kWindow.left, kWindow.top, kWindow.width,
                                                 kWindow.height, 150, 150, SC_COLOR_RGB);
  const std::pair<const char*, Picture> expected[] = {{"Holiday.PNG", turnedClockwise(glass)}, {"Garden.JPG", glass}};
  for (const auto& [name, picture] : expected) {
    SCOPED_TRACE(name);
    Picture attached;
    ASSERT_EQ(center::testing::pictureOfBytes(attachments.at(name), attached), "");
    ASSERT_EQ(attached.width, picture.width);
    ASSERT_EQ(attached.height, picture.height);
    const scan::testing::Difference difference = scan::testing::compare(attached, picture);
    EXPECT_LT(difference.mean, 6.0);
    EXPECT_LT(difference.farShare, 0.03);
  }
  EXPECT_EQ(temporaryEntries(), temporaryBefore);
}

// The pages the printer double received, each its printer's name.
std::vector<std::string> printersOfPagesReceived() {
  std::vector<std::string> printers;
  std::ifstream log(platform::rootPath() + "/" + ui::testing::kDoublePagesLog);
  for (std::string line; std::getline(log, line);) printers.push_back(line.substr(0, line.find('\t')));
  return printers;
}

// A fax with two fax printers and none chosen yet: the real choice lists
// both, the spooler's order reversed. Esc there ends the run before any
// scan, prints nothing and stores no choice, so the next fax asks again;
// the printer the person chooses then gets the page (after the question
// whether to scan another page, answered "Done"), and its driver is kept.
TEST_F(TaskDialogRoadsTest, WithTwoFaxPrintersTheFaxGoesWhereThePersonChoosesAndEscSendsNothing) {
  platform::setRootSetting("messagebox", "ok");
  for (const auto& [printer, driver] : {std::pair{"Home Fax", "Home Fax Driver"}, {"Office Fax Printer", "Office Fax"}}) {
    ASSERT_TRUE(center::testing::addPrinter(printer, driver));
    ASSERT_TRUE(ui::testing::SetDoublePapers(printer, {{1, 0, 850, 1100, 25, 25, 800, 1050}}, 100, 100));
  }
  const struct {
    const char* what;
    bool choose;
    int done;
  } rows[] = {{"Esc in the choice", false, AIO_TASK_FAILURE}, {"Home Fax chosen", true, AIO_TASK_SUCCESS}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    CAIOReturn result;
    std::vector<std::string> listed;
    std::string question;
    const int done = taskWhileDriven(
        [&] {
          FaxTask task;
          task.SetTaskParams(AIO_SCAN_BW_DOCUMENT, 2, AIO_SCAN_AREA{1.0f, 2.5f, 4.0f, 3.0f, 0}, AIO_PROMPT_EMAIL_FAX,
                             rig.deviceName().c_str());
          return task.DoTask(&result);
        },
        [&](UiDriver& ui) {
          HWND choice = ui.waitFor(Query::ofText(kNoticeCaption));
          ASSERT_NE(choice, nullptr);
          HWND list = ui.child(choice, kFaxPrinterList);
          listed = ui.items(list);
          if (!row.choose) {
            ASSERT_TRUE(ui.pressKey(choice, VK_ESCAPE));
            ASSERT_TRUE(ui.waitUntilGone(choice));
            return;
          }
          ASSERT_TRUE(ui.select(list, 1));
          ASSERT_TRUE(ui.click(ui.child(choice, IDOK)));
          ASSERT_TRUE(ui.waitUntilGone(choice));
          HWND asked = ui.waitFor(Query::ofText(kNoticeCaption));
          ASSERT_NE(asked, nullptr);
          question = ui.text(ui.child(asked, kQuestionText));
          ASSERT_TRUE(ui.click(ui.child(asked, kDone)));
          ASSERT_TRUE(ui.waitUntilGone(asked));
        });
    EXPECT_EQ(done, row.done) << result.GetHResult();
    EXPECT_EQ(listed, (std::vector<std::string>{"Office Fax Printer", "Home Fax"}));
    if (row.choose) {
      EXPECT_EQ(question, "Scan another page?");
      EXPECT_EQ(rig.device().flatbedScans().size(), 1u);
      EXPECT_EQ(printersOfPagesReceived(), std::vector<std::string>{"Home Fax"});
      EXPECT_EQ(CString(center::testing::storedText("FaxDriver").c_str()).CompareNoCase("Home Fax Driver"), 0)
          << center::testing::storedText("FaxDriver");
    } else {
      EXPECT_EQ(result.GetHResult(), kNoFaxDriver);
      EXPECT_TRUE(rig.device().flatbedScans().empty());
      EXPECT_TRUE(printersOfPagesReceived().empty());
      EXPECT_EQ(center::testing::storedText("FaxDriver"), "");
    }
  }
  EXPECT_EQ(temporaryEntries(), temporaryBefore);
}

// What the task's thread saw of the progress window as it closed.
struct ProgressSeen {
  int windows = 0;
  std::string text;
  int bar = -1;
  bool topmost = false;
  bool visible = false;
  int notices = 0;  // busy notices closed on this thread
};
ProgressSeen g_seen;
HHOOK g_hook = nullptr;

LRESULT CALLBACK watchClosingWindows(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_DESTROYWND) {
    HWND window = reinterpret_cast<HWND>(wParam);
    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (std::strcmp(caption, kProgressCaption) == 0) {
      ++g_seen.windows;
      char text[128] = {};
      GetWindowTextA(GetDlgItem(window, kProgressText), text, sizeof text);
      g_seen.text = text;
      g_seen.bar = static_cast<int>(SendMessageA(GetDlgItem(window, kProgressBar), PBM_GETPOS, 0, 0));
      g_seen.topmost = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
      g_seen.visible = IsWindowVisible(window) != FALSE;
    } else if (std::strcmp(caption, kNoticeCaption) == 0) {
      ++g_seen.notices;
    }
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

// A busy device: the task shows the real busy notice until the person
// closes it, and the run fails with the device's answer and no
// file. Free again, the same task scans the page, and the page is sent
// under the real progress window, topmost, its bar at the end as it closes;
// no notice this time.
TEST_F(TaskDialogRoadsTest, ABusyDeviceIsToldUntilThePersonClosesTheNoticeAndAFreeOneSendsUnderTheProgressWindow) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  constexpr char kPage[] = "C:\\Scans\\page.png";
  constexpr AIO_SCAN_AREA kWindow{1.0f, 2.5f, 4.0f, 3.0f, 0};
  auto run = [&](CAIOReturn& result) {
    TestScanTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_DOCUMENT, 1, kWindow, rig.deviceName().c_str(), AIO_PROMPT_SINGLE_PAGE);
    task.SetOutputFile(kPage);
    return task.DoTask(&result);
  };
  g_seen = {};
  g_hook = SetWindowsHookExA(WH_CBT, &watchClosingWindows, nullptr, GetCurrentThreadId());
  ASSERT_NE(g_hook, nullptr);

  sim::ScannerCondition condition;
  condition.busy = true;
  rig.usbDevice()->setScannerCondition(condition);
  CAIOReturn busy;
  std::string told;
  const int refused = taskWhileDriven([&] { return run(busy); }, [&](UiDriver& ui) {
    HWND notice = ui.waitFor(Query::ofText(kNoticeCaption));
    ASSERT_NE(notice, nullptr);
    told = ui.text(ui.child(notice, kNoticeText));
    ASSERT_TRUE(ui.click(ui.child(notice, kNoticeClose)));
    ASSERT_TRUE(ui.waitUntilGone(notice));
  });
  EXPECT_EQ(refused, AIO_TASK_FAILURE);
  EXPECT_EQ(busy.GetHResult(), SC_ERROR_BUSY);
  EXPECT_EQ(told,
            "The scanner is in use by another program or needs attention. Close the other program, check the "
            "scanner's panel and try again.");
  EXPECT_EQ(g_seen.notices, 1);
  EXPECT_FALSE(fileExists(kPage));
  EXPECT_TRUE(rig.device().flatbedScans().empty());

  rig.usbDevice()->setScannerCondition({});
  g_seen = {};
  CAIOReturn free;
  EXPECT_EQ(run(free), AIO_TASK_SUCCESS) << free.GetHResult();
  UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
  EXPECT_STREQ(free.GetFilePath(), kPage);
  Picture written;
  ASSERT_EQ(readPicture(kPage, written), "");
  EXPECT_EQ(written.width, 600);
  EXPECT_EQ(written.height, 450);
  const scan::testing::Difference difference =
      scan::testing::compare(written, scan::testing::glassView(*sim::Glass::defaultPage(), kWindow.left, kWindow.top,
                                                               kWindow.width, kWindow.height, 150, 150, SC_COLOR_RGB));
  EXPECT_LT(difference.mean, 4.0);
  EXPECT_EQ(rig.device().flatbedScans().size(), 1u);
  EXPECT_EQ(g_seen.windows, 1);
  EXPECT_EQ(g_seen.text, "Scanning. Please wait...");
  EXPECT_EQ(g_seen.bar, 100);
  EXPECT_TRUE(g_seen.topmost);
  EXPECT_TRUE(g_seen.visible);
  EXPECT_EQ(g_seen.notices, 0);
  EXPECT_EQ(UiDriver(200).find(Query::ofText(kProgressCaption)), nullptr);
}

// The lamp notice's ticks, held on the task's thread (HeldTimer) so that
// the test lets each through; a marker posted behind a tick tells when the
// thread has handled the tick, since it takes its messages in order.
constexpr UINT_PTR kLampTimer = 800;
constexpr UINT kTickHandled = WM_APP + 41;
std::atomic<int> g_markersTaken{0};

LRESULT CALLBACK countMarkers(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && (wParam & PM_REMOVE) && message->message == kTickHandled) ++g_markersTaken;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Lets one tick of the notice through and waits until it was handled.
bool tickHandled(UiDriver& ui, HWND notice) {
  const int before = g_markersTaken.load();
  platform::user::testing::HeldTimer::letOneTick(notice);
  PostMessageA(notice, kTickHandled, 0, 0);
  return ui.waitUntil([&] { return g_markersTaken.load() > before; });
}

// A lamp still warming: the task shows the real warming notice, topmost,
// whose ticks ask the device through the scan core how long it still
// needs; a tick while the device warms keeps it. Once the device is warm
// the next tick ends it and the page is scanned into its file; Cancel in
// the notice ends the run without a scan.
TEST_F(TaskDialogRoadsTest, AWarmingLampIsToldUntilTheDeviceIsWarmThenTheScanGoesOnUnlessThePersonCancels) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  constexpr char kPage[] = "C:\\Scans\\page.png";
  const struct {
    const char* what;
    bool cancel;
    int done;
  } rows[] = {{"the lamp grows warm", false, AIO_TASK_SUCCESS}, {"the person cancels", true, AIO_TASK_FAILURE}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    DeleteFileA(kPage);
    rig.device().clearRecords();
    sim::ScannerCondition warming;
    warming.warmUpSeconds = 30;
    rig.usbDevice()->setScannerCondition(warming);
    CAIOReturn result;
    std::string told;
    bool topmost = false, keptWhileWarming = false, endedByItself = false;
    const int done = taskWhileDriven(
        [&] {
          HHOOK held = platform::user::testing::HeldTimer::hold(kLampTimer);
          HHOOK markers = SetWindowsHookExA(WH_GETMESSAGE, &countMarkers, nullptr, GetCurrentThreadId());
          TestScanTask task;
          task.SetTaskParams(AIO_SCAN_COLOR_DOCUMENT, 1, AIO_SCAN_AREA{1.0f, 2.5f, 4.0f, 3.0f, 0},
                             rig.deviceName().c_str(), AIO_PROMPT_SINGLE_PAGE);
          task.SetOutputFile(kPage);
          const int ran = task.DoTask(&result);
          UnhookWindowsHookEx(markers);
          UnhookWindowsHookEx(held);
          return ran;
        },
        [&](UiDriver& ui) {
          HWND notice = ui.waitFor(Query::ofText(kNoticeCaption));
          ASSERT_NE(notice, nullptr);
          told = ui.text(ui.child(notice, kLampText));
          topmost = (GetWindowLongA(notice, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
          ASSERT_TRUE(tickHandled(ui, notice));
          keptWhileWarming = IsWindow(notice) && ui.isVisible(notice);
          if (row.cancel) {
            ASSERT_TRUE(ui.click(ui.child(notice, kLampCancel)));
            ASSERT_TRUE(ui.waitUntilGone(notice));
          } else {
            rig.usbDevice()->setScannerCondition({});
            platform::user::testing::HeldTimer::letOneTick(notice);
            endedByItself = ui.waitUntilGone(notice);
          }
        });
    rig.usbDevice()->setScannerCondition({});
    EXPECT_EQ(done, row.done) << result.GetHResult();
    EXPECT_EQ(told, "The scanner lamp is warming up. The scan starts by itself when it is ready.");
    EXPECT_TRUE(topmost);
    EXPECT_TRUE(keptWhileWarming);
    EXPECT_EQ(endedByItself, !row.cancel);
    EXPECT_EQ(rig.device().flatbedScans().size(), row.cancel ? 0u : 1u);
    EXPECT_EQ(fileExists(kPage), !row.cancel);
  }
}

}  // namespace task_dialog_roads_e2e
