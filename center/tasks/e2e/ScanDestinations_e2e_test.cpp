// The scan destinations beside a file, end to end: PNQTafcn with the real
// scan core on the simulator's glass (USB) and the data director's real
// destinations. To an application: the program started with its switch
// and a file that holds the glass. To e-mail: a message in the root's
// outbox, parsed back, whose attachment is the glass; files sent at half
// size arrive at half size; a device lost mid-scan sends nothing and
// leaves nothing behind.
#include "center/tasks/EmailTask.h"
#include "center/tasks/ScanToAppTask.h"

#include "center/testing/Pictures.h"
#include "center/testing/TaskDoubles.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/mapi/mapi.h"
#include "scan/director/PackedDib.h"
#include "scan/director/testing/Outbox.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace scan_destinations_e2e {

using scan::testing::attachmentsOf;
using scan::testing::Picture;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr AIO_SCAN_AREA kWindow{1.0f, 2.5f, 4.0f, 3.0f, 0};
constexpr const char* kEditor = "C:\\Program Files\\Photo Editor\\NuvelPE.exe";

std::string fileText(const std::string& windowsPath) {
  std::string host;
  if (platform::toHostPath(windowsPath, host) != 0) return "";
  std::ifstream in(host, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string pictureOf(const std::string& bytes, Picture& picture) {
  platform::DibImage image;
  if (platform::decodeImage(bytes.data(), bytes.size(), &image) != 0) return "undecodable";
  HGLOBAL block = scan::makePackedDib(image);
  const std::string read = scan::testing::readDib(block, picture);
  GlobalFree(block);
  return read;
}

void expectTheGlass(const Picture& picture) {
  EXPECT_EQ(picture.width, 600);
  EXPECT_EQ(picture.height, 450);
  const scan::testing::Difference difference =
      scan::testing::compare(picture, scan::testing::glassView(*sim::Glass::defaultPage(), kWindow.left, kWindow.top,
                                                               kWindow.width, kWindow.height, 150, 150, SC_COLOR_RGB));
  EXPECT_LT(difference.mean, 6.0);
  EXPECT_LT(difference.farShare, 0.03);
}

std::vector<std::string> temporaryEntries() {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((std::string(folder) + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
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
  tagVIEWAPPINFO editor{};
  strncpy(editor.szAppPath, kEditor, sizeof editor.szAppPath - 1);
  strncpy(editor.szFileTypes, "JPG,BMP", sizeof editor.szFileTypes - 1);
  {
    ScanToAppTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 1, &editor, kWindow, rig.deviceName().c_str(), AIO_PROMPT_SINGLE_PAGE);
    CAIOReturn result;
    ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  }
  ASSERT_EQ(WaitForSingleObject(runs, 20000), WAIT_OBJECT_0);
  CloseHandle(runs);
  std::ifstream log(platform::rootPath() + "/application-runs.log");
  std::string line;
  std::getline(log, line);
  std::vector<std::string> words;
  std::stringstream split(line);
  for (std::string word; std::getline(split, word, '\t');) words.push_back(word);
  // The program, its switch, the file (and the file's size as the program found it).
  ASSERT_EQ(words.size(), 4u) << line;
  EXPECT_EQ(words[0], kEditor);
  EXPECT_EQ(words[1], "-s");
  EXPECT_EQ(words[2].substr(words[2].size() - 4), ".jpg");
  Picture picture;
  ASSERT_EQ(pictureOf(fileText(words[2]), picture), "");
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
  const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
  ASSERT_EQ(outbox.size(), 1u);
  const std::map<std::string, std::string> attachments = attachmentsOf(outbox[0].hostPath);
  ASSERT_EQ(attachments.size(), 1u);
  Picture picture;
  ASSERT_EQ(pictureOf(attachments.begin()->second, picture), "");
  expectTheGlass(picture);
  EXPECT_EQ(temporaryEntries(), before);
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
  const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
  ASSERT_EQ(outbox.size(), 1u);
  const std::map<std::string, std::string> attachments = attachmentsOf(outbox[0].hostPath);
  ASSERT_EQ(attachments.size(), 1u);
  Picture picture;
  ASSERT_EQ(pictureOf(attachments.begin()->second, picture), "");
  EXPECT_EQ(picture.width, 100);
  EXPECT_EQ(picture.height, 60);
  EXPECT_NE(GetFileAttributesA("C:\\Pictures\\photo.bmp"), INVALID_FILE_ATTRIBUTES);  // the user's file stays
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

}  // namespace scan_destinations_e2e
