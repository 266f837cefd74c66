// The scan destinations beside a file, end to end: PNQTafcn with the real
// scan core on the simulator's glass (USB) and the data director's real
// destinations. To an application: the program started with its switch
// and a file that holds the glass; the document manager started on the
// document. To e-mail: a message in the root's outbox, parsed back, whose
// attachment is the glass, a document under its name in its type; files
// sent at half size arrive at half size. A device lost mid-scan starts no
// application, fills no clipboard, sends nothing and leaves nothing behind.
#include "center/tasks/AIOTask.h"
#include "center/tasks/EmailTask.h"
#include "center/tasks/LaunchAppTask.h"
#include "center/tasks/OpenDocMGRTask.h"
#include "center/tasks/ScanToAppTask.h"

#include "center/testing/FilePictures.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/mapi/mapi.h"
#include "scan/director/DataDirector.h"
#include "scan/director/testing/Outbox.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace scan_destinations_e2e {

using center::testing::applicationRecord;
using center::testing::applicationRuns;
using center::testing::fileText;
using center::testing::pictureOfBytes;
using center::testing::temporaryEntries;
using scan::testing::attachmentsOf;
using scan::testing::Picture;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr AIO_SCAN_AREA kWindow{1.0f, 2.5f, 4.0f, 3.0f, 0};
constexpr const char* kEditor = "C:\\Program Files\\Photo Editor\\NuvelPE.exe";
constexpr const char* kPager = "C:\\Program Files\\Pager\\Pager.exe";

void expectTheGlass(const Picture& picture) {
  EXPECT_EQ(picture.width, 600);
  EXPECT_EQ(picture.height, 450);
  const scan::testing::Difference difference =
      scan::testing::compare(picture, scan::testing::glassView(*sim::Glass::defaultPage(), kWindow.left, kWindow.top,
                                                               kWindow.width, kWindow.height, 150, 150, SC_COLOR_RGB));
  EXPECT_LT(difference.mean, 6.0);
  EXPECT_LT(difference.farShare, 0.03);
}

class ScanDestinationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    // The user has a mail client.
    platform::mapi::registerMailClient();
    ASSERT_EQ(rig.start(), "");
    dialogs = center::testing::taskDialogsScript();
    ASSERT_NE(dialogs, nullptr);
    char temporary[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(sizeof temporary, temporary), 0u);
    before = temporaryEntries();
  }
  // The picture of the one attachment of the one message in the outbox.
  static void readTheAttachment(Picture& picture) {
    const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
    ASSERT_EQ(outbox.size(), 1u);
    const std::map<std::string, std::string> attachments = attachmentsOf(outbox[0].hostPath);
    ASSERT_EQ(attachments.size(), 1u);
    ASSERT_EQ(pictureOfBytes(attachments.begin()->second, picture), "");
  }
  void attachAs(const char* name) {
    std::lock_guard<std::mutex> hold(dialogs->lock);
    dialogs->attachmentName = name;
    dialogs->rotation = 0;
  }
  ScanRig rig{Road::Usb};
  center::testing::TaskDialogsScript* dialogs = nullptr;
  std::vector<std::string> before;
};

TEST_F(ScanDestinationsTest, ThePhotoEditorStartsWithItsSwitchAndAFileOfTheGlass) {
  ASSERT_TRUE(platform::registerProgram("nuvelpe.exe",
                                        platform::programFolder() + "/scan_director_application_double"));
  HANDLE runs = CreateSemaphoreA(nullptr, 0, 100, "ScanApplicationRuns");
  ASSERT_NE(runs, nullptr);
  tagVIEWAPPINFO editor = applicationRecord(kEditor, "JPG,BMP");
  {
    ScanToAppTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, &editor, kWindow, rig.deviceName().c_str(), AIO_PROMPT_SINGLE_PAGE);
    CAIOReturn result;
    ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  }
  ASSERT_EQ(WaitForSingleObject(runs, 20000), WAIT_OBJECT_0);
  CloseHandle(runs);
  const auto started = applicationRuns();
  ASSERT_EQ(started.size(), 1u);
  const std::vector<std::string>& words = started[0];
  // The program, its switch, the file (and the file's size as the program found it).
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[0], kEditor);
  EXPECT_EQ(words[1], "-s");
  EXPECT_EQ(words[2].substr(words[2].size() - 4), ".jpg");
  Picture picture;
  ASSERT_EQ(pictureOfBytes(fileText(words[2]), picture), "");
  expectTheGlass(picture);
}

TEST_F(ScanDestinationsTest, AnEmailOfAPhotoCarriesTheGlassAndLeavesNothingBehind) {
  attachAs("Glass.jpg");
  {
    CEmailTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, kWindow, AIO_PROMPT_SINGLE_PAGE, rig.deviceName().c_str());
    CAIOReturn result;
    ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  }
  Picture picture;
  ASSERT_NO_FATAL_FAILURE(readTheAttachment(picture));
  expectTheGlass(picture);
  EXPECT_EQ(temporaryEntries(), before);
}

// A scanned document is one attachment, of the type and under the name
// given it in the attachment dialog: a PDF of the page, a TIFF of the glass.
TEST_F(ScanDestinationsTest, AnEmailOfADocumentCarriesItUnderItsNameInItsType) {
  const struct {
    const char* name;
    const char* starts;
  } rows[] = {{"Letter.pdf", "%PDF-"}, {"Letter.tif", "II*"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    attachAs(row.name);
    const std::size_t sent = platform::mapi::outbox().size();
    {
      CEmailTask task;
      task.SetTaskParams(AIO_SCAN_COLOR_DOCUMENT, 1, kWindow, AIO_PROMPT_SINGLE_PAGE, rig.deviceName().c_str());
      CAIOReturn result;
      ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS) << result.GetHResult();
    }
    const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
    ASSERT_EQ(outbox.size(), sent + 1);
    const std::map<std::string, std::string> attachments = attachmentsOf(outbox.back().hostPath);
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(attachments.begin()->first, row.name);
    EXPECT_EQ(attachments.begin()->second.rfind(row.starts, 0), 0u);
    if (std::strcmp(row.starts, "II*") == 0) {
      Picture picture;
      ASSERT_EQ(pictureOfBytes(attachments.begin()->second, picture), "");
      expectTheGlass(picture);
    }
    EXPECT_EQ(temporaryEntries(), before);
  }
}

TEST_F(ScanDestinationsTest, FilesSentAtHalfSizeArriveAtHalfSize) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Pictures", nullptr));
  HGLOBAL dib = center::testing::makeDib(200, 120, 96);
  ASSERT_TRUE(center::testing::writeBmp("C:\\Pictures\\photo.bmp", dib));
  GlobalFree(dib);
  CString files("C:\\Pictures\\photo.bmp");
  {
    CEmailTask task;
    task.SetTaskParams(files, 50, rig.deviceName().c_str());
    CAIOReturn result;
    ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  }
  Picture picture;
  ASSERT_NO_FATAL_FAILURE(readTheAttachment(picture));
  EXPECT_EQ(picture.width, 100);
  EXPECT_EQ(picture.height, 60);
  EXPECT_NE(GetFileAttributesA("C:\\Pictures\\photo.bmp"), INVALID_FILE_ATTRIBUTES);  // the user's file stays
}

// Several files at half size: one message with every file, each at half
// size under its own name; the user's files stay and nothing of the
// reduction is left behind.
TEST_F(ScanDestinationsTest, SeveralFilesSentAtHalfSizeArriveInOneMessageEachUnderItsOwnName) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Pictures", nullptr));
  HGLOBAL wide = center::testing::makeDib(200, 120, 96), tall = center::testing::makeDib(80, 160, 96);
  ASSERT_TRUE(center::testing::writeBmp("C:\\Pictures\\photo.bmp", wide));
  ASSERT_TRUE(center::testing::writeBmp("C:\\Pictures\\garden.bmp", tall));
  GlobalFree(wide);
  GlobalFree(tall);
  const char* paths[] = {"C:\\Pictures\\photo.bmp", "C:\\Pictures\\garden.bmp"};
  // The paths as the file view gives them, NUL-separated.
  CString files(paths[0]);
  files += '\0';
  files += paths[1];
  {
    CEmailTask task;
    task.SetTaskParams(files, 50, rig.deviceName().c_str());
    CAIOReturn result;
    ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  }
  const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
  ASSERT_EQ(outbox.size(), 1u);
  const std::map<std::string, std::string> attachments = attachmentsOf(outbox[0].hostPath);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : attachments) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"garden.jpg", "photo.jpg"}));
  const struct {
    const char* name;
    int width, height;
  } sizes[] = {{"photo.jpg", 100, 60}, {"garden.jpg", 40, 80}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.name);
    ASSERT_EQ(attachments.count(size.name), 1u);
    Picture picture;
    ASSERT_EQ(pictureOfBytes(attachments.at(size.name), picture), "");
    EXPECT_EQ(picture.width, size.width);
    EXPECT_EQ(picture.height, size.height);
  }
  for (const char* path : paths) EXPECT_NE(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES) << path;
  EXPECT_EQ(temporaryEntries(), before);
}

TEST_F(ScanDestinationsTest, ADeviceLostMidScanSendsNoMailAndLeavesNothingBehind) {
  rig.usbDevice()->disconnectAfterScanBytes(60000);
  attachAs("Glass.jpg");
  {
    CEmailTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, AIO_SCAN_AREA{0, 0, 8.5f, 11.7f, 0}, AIO_PROMPT_SINGLE_PAGE,
                       rig.deviceName().c_str());
    CAIOReturn result;
    EXPECT_NE(task.DoTask(&result), AIO_TASK_SUCCESS);
    EXPECT_EQ(result.GetHResult(), SC_ERROR_DEVICE_LOST);
  }
  EXPECT_TRUE(platform::mapi::outbox().empty());
  EXPECT_EQ(temporaryEntries(), before);
}

// The document manager at its fixed path, started by the data director on
// the document itself.
TEST_F(ScanDestinationsTest, TheDocumentManagerStartsOnTheDocument) {
  ASSERT_TRUE(
      platform::registerProgram("DocMgrPM.exe", platform::programFolder() + "/scan_director_application_double"));
  for (const char* folder : {"C:\\Program Files", "C:\\Program Files\\Nuvela K470",
                             "C:\\Program Files\\Nuvela K470\\PageManager", "C:\\Scans"})
    ASSERT_TRUE(CreateDirectoryA(folder, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) << folder;
  HANDLE placeholder = CreateFileA(kDocumentManagerPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(placeholder, INVALID_HANDLE_VALUE);
  CloseHandle(placeholder);
  HGLOBAL dib = center::testing::makeDib(64, 48, 96);
  ASSERT_TRUE(center::testing::writeBmp("C:\\Scans\\page.bmp", dib));
  GlobalFree(dib);
  const std::string document = fileText("C:\\Scans\\page.bmp");
  HANDLE runs = CreateSemaphoreA(nullptr, 0, 100, "ScanApplicationRuns");
  ASSERT_NE(runs, nullptr);
  {
    OpenDocMGRTask task;
    CString path("C:\\Scans\\page.bmp");
    task.SetTaskParams(path);
    CAIOReturn result;
    const int done = task.DoTask(&result);
    ASSERT_EQ(done, AIO_TASK_SUCCESS) << result.GetHResult();
    EXPECT_EQ(result.GetHResult(), 0);
  }
  ASSERT_EQ(WaitForSingleObject(runs, 20000), WAIT_OBJECT_0);
  CloseHandle(runs);
  const auto started = applicationRuns();
  ASSERT_EQ(started.size(), 1u);
  // The program, the file (and its size as the program found it).
  ASSERT_EQ(started[0].size(), 3u);
  EXPECT_EQ(started[0][0], kDocumentManagerPath);
  EXPECT_EQ(fileText(started[0][1]), document) << started[0][1];
  EXPECT_EQ(started[0][2], std::to_string(document.size()));
  EXPECT_EQ(fileText("C:\\Scans\\page.bmp"), document);  // the user's document stays as it was
}

// An application without text recognition gets the image file itself, as
// the center's gallery hands it over.
TEST_F(ScanDestinationsTest, ALaunchedApplicationWithoutTextRecognitionStartsOnTheImageFile) {
  ASSERT_TRUE(platform::registerProgram("Pager.exe", platform::programFolder() + "/scan_director_application_double"));
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  HGLOBAL dib = center::testing::makeDib(64, 48, 96);
  ASSERT_TRUE(center::testing::writeBmp("C:\\Scans\\photo.bmp", dib));
  GlobalFree(dib);
  const std::string image = fileText("C:\\Scans\\photo.bmp");
  HANDLE runs = CreateSemaphoreA(nullptr, 0, 100, "ScanApplicationRuns");
  ASSERT_NE(runs, nullptr);
  tagVIEWAPPINFO pager = applicationRecord(kPager, "TIF,RTF");
  {
    CAIOTask handle(AIO_TASK_LAUNCH_APP);
    ASSERT_NE(handle.operator->(), nullptr);
    CString path("C:\\Scans\\photo.bmp");
    handle->SetTaskParams(&pager, path, 0);
    CAIOReturn result;
    ASSERT_EQ(handle->DoTask(&result), AIO_TASK_SUCCESS) << result.GetHResult();
    EXPECT_EQ(result.GetHResult(), 0);
  }
  ASSERT_EQ(WaitForSingleObject(runs, 20000), WAIT_OBJECT_0);
  CloseHandle(runs);
  const auto started = applicationRuns();
  ASSERT_EQ(started.size(), 1u);
  const std::vector<std::string>& words = started[0];
  // The program, the image file (and its size as the program found it).
  ASSERT_GE(words.size(), 3u);
  EXPECT_EQ(words.front(), kPager);
  EXPECT_EQ(words[words.size() - 2], "C:\\Scans\\photo.bmp");
  EXPECT_EQ(words.back(), std::to_string(image.size()));
  EXPECT_EQ(fileText("C:\\Scans\\photo.bmp"), image);
  EXPECT_EQ(temporaryEntries(), before);  // no copy of the image made
}

// A device lost mid-scan on the roads to an application: one page to the
// photo editor, pages collected for an application that takes several,
// the clipboard without an application.
struct LostRoad {
  const char* name;
  const char* program;  // null: no application
  const char* types;
  int promptMode;
};

void PrintTo(const LostRoad& road, std::ostream* out) { *out << road.name; }

class ApplicationLostTest : public ScanDestinationsTest, public ::testing::WithParamInterface<LostRoad> {};

TEST_P(ApplicationLostTest, ADeviceLostMidScanStartsNoApplicationAndLeavesNothingBehind) {
  const LostRoad& road = GetParam();
  if (road.program) {
    ASSERT_TRUE(platform::registerProgram(strrchr(road.program, '\\') + 1,
                                          platform::programFolder() + "/scan_director_application_double"));
  }
  HANDLE runs = CreateSemaphoreA(nullptr, 0, 100, "ScanApplicationRuns");
  ASSERT_NE(runs, nullptr);
  tagVIEWAPPINFO record = applicationRecord(road.program ? road.program : "", road.types);
  rig.usbDevice()->disconnectAfterScanBytes(60000);
  {
    ScanToAppTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, road.program ? &record : nullptr, AIO_SCAN_AREA{0, 0, 8.5f, 11.7f, 0},
                       rig.deviceName().c_str(), road.promptMode);
    CAIOReturn result;
    EXPECT_NE(task.DoTask(&result), AIO_TASK_SUCCESS);
    EXPECT_EQ(result.GetHResult(), SC_ERROR_DEVICE_LOST);
    EXPECT_STREQ(result.GetFilePath(), "");
  }
  // A start would have been made before the task returned: no program ran
  // and none is running.
  EXPECT_EQ(WaitForSingleObject(runs, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(runs);
  EXPECT_TRUE(applicationRuns().empty());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  CloseClipboard();
  EXPECT_EQ(temporaryEntries(), before);
}

INSTANTIATE_TEST_SUITE_P(Roads, ApplicationLostTest,
                         ::testing::Values(LostRoad{"PhotoEditor", kEditor, "JPG,BMP", AIO_PROMPT_SINGLE_PAGE},
                                           LostRoad{"SeveralPages", kPager, "TIF,JPG", AIO_PROMPT_YES_NO},
                                           LostRoad{"Clipboard", nullptr, "", AIO_PROMPT_SINGLE_PAGE}),
                         [](const ::testing::TestParamInfo<LostRoad>& info) { return std::string(info.param.name); });

}  // namespace scan_destinations_e2e
