// The destinations other than files and the printer, as the person meets
// them: a message in the outbox with the page attached, the page on the
// clipboard, the desktop's wallpaper, an application started on the file.
#include "platform/mapi/mapi.h"
#include "platform/registry/registry.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/user.h"
#include "scan/director/PackedDib.h"
#include "scan/director/Senders.h"
#include "scan/director/testing/DirectorTesting.h"
#include "scan/director/testing/Outbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace scan {
namespace {

using namespace scan::testing;

// Attachments arrive as strings, while the decoder takes a pointer and a size. It answers 0 on
// success, hence the comparison.
bool decodeBytes(const std::string& bytes, platform::DibImage& image) {
  return platform::decodeImage(bytes.data(), bytes.size(), &image) == 0;
}

// The temporary folder holds nothing of the director's.
void expectNoTemporaryFiles() {
  // A file left over is a failure of its own that gives its name, and the loop goes on to report
  // the rest.
  for (const std::string& name : folderNames("C:\\WINDOWS\\Temp")) ADD_FAILURE() << "left behind: " << name;
}

// Holds one page to send and a freshly loaded library. The tests fill a record through recordFor,
// send it, and then look at what the destination received.
class DestinationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.loaded());
    // Here an existing folder fails the setup, unlike in DirectorTest. These tests compare the
    // whole content of C:\Scans and need it new.
    ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr));
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);  // made on first use
  }

  // The block goes out of scope when this returns, before the test looks at the result. What a
  // destination holds must therefore not depend on the caller's page.
  int send(CSendInfo* record, const platform::DibImage& page) {
    GlobalBlock block(makePackedDib(page));
    return lib.director().SendImage(block.block, record);
  }

  // Only the destination is set. Type, out file and in-files keep the record's defaults, which
  // several tests rely on.
  CSendInfo* recordFor(int destination) {
    CSendInfo* record = lib.record();
    record->SetSendDestination(destination);
    return record;
  }

  platform::DibImage page = testImage(120, 90, 24, 150);
  LoadedDirector lib;
};

TEST_F(DestinationTest, AnEmailIsAMessageInTheOutboxWithThePageAttached) {
  // With neither a type nor an out file the page travels as a JPEG called Scan.jpg. That is why it
  // is compared below with a tolerance and not for equality.
  ASSERT_EQ(send(recordFor(DDS_EMAIL), page), DDS_SUCCESS);
  const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
  ASSERT_EQ(outbox.size(), 1u);
  // The person addresses it in the mail client's window.
  EXPECT_TRUE(outbox[0].dialog);
  const std::map<std::string, std::string> attachments = attachmentsOf(outbox[0].hostPath);
  ASSERT_EQ(attachments.size(), 1u);
  ASSERT_EQ(attachments.begin()->first, "Scan.jpg");
  platform::DibImage attached;
  ASSERT_TRUE(decodeBytes(attachments.begin()->second, attached));
  EXPECT_EQ(attached.width(), 120);
  EXPECT_LT(meanDifference(attached, page), 3);
  // The attachment was made only for the mail, so its temporary file must be gone once the message
  // is in the outbox.
  expectNoTemporaryFiles();
}

TEST_F(DestinationTest, AnEmailOfANamedFileAttachesItUnderItsNameAndKeepsIt) {
  CSendInfo* record = recordFor(DDS_EMAIL);
  // The out file's extension decides the format, as no type is set. PNG loses nothing, so the
  // attached picture must equal the page exactly. A file the caller has named is kept after the
  // mail, unlike a temporary one.
  record->SetImageOutFile("C:\\Scans\\holiday.png");
  ASSERT_EQ(send(record, page), DDS_SUCCESS);
  const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
  ASSERT_EQ(outbox.size(), 1u);
  const std::map<std::string, std::string> attachments = attachmentsOf(outbox[0].hostPath);
  ASSERT_EQ(attachments.count("holiday.png"), 1u);
  platform::DibImage attached;
  ASSERT_TRUE(decodeBytes(attachments.at("holiday.png"), attached));
  EXPECT_EQ(largestDifference(attached, page), 0);
  EXPECT_TRUE(fileExists("C:\\Scans\\holiday.png"));
}

TEST_F(DestinationTest, AnEmailThePersonAbandonsIsCancelledAndLeavesNothing) {
  // The two failures must stay distinct: a mail the person abandons is DDS_ERROR_CANCELLED, and
  // one that finds no client is DDS_ERROR_SEND. In both cases the outbox and the temporary folder
  // must be empty.
  platform::setRootSetting("mailanswer", "abort");
  EXPECT_EQ(send(recordFor(DDS_EMAIL), page), DDS_ERROR_CANCELLED);
  EXPECT_TRUE(platform::mapi::outbox().empty());
  expectNoTemporaryFiles();
  platform::setRootSetting("mailanswer", "");
  platform::setRootSetting("mailclient", "none");
  EXPECT_EQ(send(recordFor(DDS_EMAIL), page), DDS_ERROR_SEND);
  EXPECT_TRUE(platform::mapi::outbox().empty());
  expectNoTemporaryFiles();
}

// Writes `image` as the file `path` of the type (a record of its own).
void writeInFile(LoadedDirector& lib, const char* path, int type, const std::vector<platform::DibImage>& pages) {
  // One record serves all the pages. A TIFF sent again from the same record gains a page, and so
  // two pictures become the two pages of Pages.tif.
  CSendInfo* record = lib.record();
  record->SetSendDestination(DDS_FILE);
  record->SetImageOutFile(path);
  record->SetOutFileType(type);
  for (const platform::DibImage& image : pages) {
    GlobalBlock block(makePackedDib(image));
    // A fatal check in a helper leaves only the helper. The calling test goes on, and the path in
    // the message tells which file failed.
    ASSERT_EQ(lib.director().SendImage(block.block, record), DDS_SUCCESS) << path;
  }
}

// Gives a file's content in the same form as the attachments, so the two can be compared directly.
std::string bytesOf(const std::string& path) {
  const std::vector<BYTE> bytes = fileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Several photos in one mail, each an attachment of its own under its own
// name: of its own format as it lies, of another picture type recoded
// (each page of a multi-page file a picture); a type with pages joins
// them. The photos stay and nothing of the director's is left behind.
TEST_F(DestinationTest, AnEmailOfSeveralPhotosAttachesEachUnderItsOwnName) {
  // The two pictures differ in size and in depth, so an attachment that carries the wrong one
  // can't pass.
  const platform::DibImage red = testImage(120, 90, 24, 150), grey = testImage(64, 48, 8, 150);
  writeInFile(lib, "C:\\Scans\\Holiday.png", SC_FILETYPE_PNG, {red});
  writeInFile(lib, "C:\\Scans\\Garden.JPG", SC_FILETYPE_JPG, {grey});
  writeInFile(lib, "C:\\Scans\\Beach.bmp", SC_FILETYPE_BMP, {grey});
  writeInFile(lib, "C:\\Scans\\Pages.tif", SC_FILETYPE_TIF, {red, grey});
  // An expected attachment has either a picture or an in-file, not both. The check below looks at
  // `inFile` first.
  struct Attached {
    const char* name;
    const platform::DibImage* picture;  // null: the in-file's bytes as they lie
    const char* inFile;
  };
  // In the first row Holiday.png already has the record's type and goes as it lies, while
  // Beach.bmp is recoded to Beach.png. In the last row the two pages of Pages.tif become Pages.bmp
  // and Pages (2).bmp.
  const struct {
    const char* what;
    int type;
    std::vector<const char*> files;
    std::vector<Attached> attached;
  } rows[] = {
      {"two photos of the record's type",
       SC_FILETYPE_PNG,
       {"C:\\Scans\\Holiday.png", "C:\\Scans\\Beach.bmp"},
       {{"Holiday.png", nullptr, "C:\\Scans\\Holiday.png"}, {"Beach.png", &grey, nullptr}}},
      {"the default type: each of its own",
       SC_FILETYPE_DEFAULT,
       {"C:\\Scans\\Holiday.png", "C:\\Scans\\Garden.JPG", "C:\\Scans\\Beach.bmp"},
       {{"Holiday.png", nullptr, "C:\\Scans\\Holiday.png"},
        {"Garden.JPG", nullptr, "C:\\Scans\\Garden.JPG"},
        {"Beach.bmp", nullptr, "C:\\Scans\\Beach.bmp"}}},
      {"a file of pages into pictures",
       SC_FILETYPE_BMP,
       {"C:\\Scans\\Pages.tif", "C:\\Scans\\Holiday.png"},
       {{"Pages.bmp", &red, nullptr}, {"Pages (2).bmp", &grey, nullptr}, {"Holiday.bmp", &red, nullptr}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The outbox keeps the messages of earlier rows, so the test asks for one more than before and
    // reads the last.
    const std::size_t before = platform::mapi::outbox().size();
    CSendInfo* record = recordFor(DDS_EMAIL);
    record->SetOutFileType(row.type);
    record->SetInFileList(row.files.data(), static_cast<int>(row.files.size()));
    ASSERT_EQ(lib.director().SendImage(nullptr, record), DDS_SUCCESS);
    const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
    ASSERT_EQ(outbox.size(), before + 1);
    const std::map<std::string, std::string> attachments = attachmentsOf(outbox.back().hostPath);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : attachments) names.push_back(name);
    std::vector<std::string> expected;
    for (const Attached& one : row.attached) expected.push_back(one.name);
    // The map gives its names in byte order, so the expected ones are sorted in the same way.
    // "Pages (2).bmp" comes before "Pages.bmp", because a blank sorts before a dot.
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(names, expected);
    for (const Attached& one : row.attached) {
      SCOPED_TRACE(one.name);
      if (one.inFile) {
        // Equal bytes prove that the file was not decoded and written again, which equal pixels
        // alone would not show.
        EXPECT_EQ(attachments.at(one.name), bytesOf(one.inFile));
        continue;
      }
      platform::DibImage back;
      ASSERT_TRUE(decodeBytes(attachments.at(one.name), back));
      // The recoded rows go to PNG or BMP, both lossless, so no tolerance is needed.
      EXPECT_EQ(largestDifference(back, *one.picture), 0);
    }
    expectNoTemporaryFiles();
  }
  // A type with pages: one attachment of all the pages.
  CSendInfo* record = recordFor(DDS_EMAIL);
  // TIFF can hold pages, so the in-files are joined: one page of Holiday.png and two of Pages.tif
  // make three. With several in-files and no out file the attachment is called Scan.tif.
  record->SetOutFileType(SC_FILETYPE_TIF);
  const char* files[] = {"C:\\Scans\\Holiday.png", "C:\\Scans\\Pages.tif"};
  record->SetInFileList(files, 2);
  ASSERT_EQ(lib.director().SendImage(nullptr, record), DDS_SUCCESS);
  const std::map<std::string, std::string> joined = attachmentsOf(platform::mapi::outbox().back().hostPath);
  ASSERT_EQ(joined.size(), 1u);
  ASSERT_EQ(joined.begin()->first, "Scan.tif");
  int pages = 0;
  ASSERT_EQ(platform::countImagePages(joined.begin()->second.data(), joined.begin()->second.size(), &pages), 0u);
  EXPECT_EQ(pages, 3);
  // Sending must neither remove nor add a file beside the photos.
  std::vector<std::string> kept = folderNames("C:\\Scans");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"Beach.bmp", "Garden.JPG", "Holiday.png", "Pages.tif"}));
  expectNoTemporaryFiles();
}

// A mail of photos the person abandons, or one of them unreadable, sends
// nothing and leaves nothing of the director's; the photos stay.
TEST_F(DestinationTest, AnEmailOfSeveralPhotosThatFailsSendsNothingAndKeepsThePhotos) {
  writeInFile(lib, "C:\\Scans\\one.png", SC_FILETYPE_PNG, {page});
  writeInFile(lib, "C:\\Scans\\two.png", SC_FILETYPE_PNG, {page});
  // In the second row the good photo comes first, so work already done on it must be undone when
  // the missing one is reached.
  const struct {
    const char* what;
    const char* mailAnswer;
    std::vector<const char*> files;
    int answer;
  } rows[] = {
      {"abandoned", "abort", {"C:\\Scans\\one.png", "C:\\Scans\\two.png"}, DDS_ERROR_CANCELLED},
      {"a photo missing", "", {"C:\\Scans\\one.png", "C:\\Scans\\gone.png"}, DDS_ERROR_BAD_IMAGE},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    platform::setRootSetting("mailanswer", row.mailAnswer);
    CSendInfo* record = recordFor(DDS_EMAIL);
    // The photos are PNG files, so a JPG type means new files have to be made for the mail. Their
    // removal is what the check of the temporary folder is about.
    record->SetOutFileType(SC_FILETYPE_JPG);  // both recoded
    record->SetInFileList(row.files.data(), static_cast<int>(row.files.size()));
    EXPECT_EQ(lib.director().SendImage(nullptr, record), row.answer);
    EXPECT_TRUE(platform::mapi::outbox().empty());
    expectNoTemporaryFiles();
  }
  std::vector<std::string> kept = folderNames("C:\\Scans");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"one.png", "two.png"}));
}

// The name the person gave the photo reaches the receiver: a mail of one
// in-file without an out file attaches it under its own name (its stem and
// the type's extension when it is recoded), not under the director's.
TEST_F(DestinationTest, AnEmailOfOnePhotoCarriesThePhotosNameNotTheDirectors) {
  writeInFile(lib, "C:\\Scans\\Holiday.PNG", SC_FILETYPE_PNG, {page});
  // The capitals of .PNG survive where the file goes as it lies, under its own type or the default
  // one. Recoded, it keeps the stem and takes the lower-case .jpg.
  const struct {
    int type;
    const char* name;
  } rows[] = {{SC_FILETYPE_PNG, "Holiday.PNG"}, {SC_FILETYPE_DEFAULT, "Holiday.PNG"}, {SC_FILETYPE_JPG, "Holiday.jpg"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t before = platform::mapi::outbox().size();
    CSendInfo* record = recordFor(DDS_EMAIL);
    record->SetOutFileType(row.type);
    record->SetInFile("C:\\Scans\\Holiday.PNG");
    ASSERT_EQ(lib.director().SendImage(nullptr, record), DDS_SUCCESS);
    const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
    ASSERT_EQ(outbox.size(), before + 1);
    const std::map<std::string, std::string> attachments = attachmentsOf(outbox.back().hostPath);
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(attachments.begin()->first, row.name);
    platform::DibImage attached;
    ASSERT_TRUE(decodeBytes(attachments.begin()->second, attached));
    // One tolerance serves the three rows, though only the JPG row needs it.
    EXPECT_LT(meanDifference(attached, page), 3);
  }
  expectNoTemporaryFiles();
}

// The mail key names the client; the client's own key must be there.
TEST_F(DestinationTest, EmailIsOfferedOnlyWhenTheMailKeyNamesAClient) {
  EXPECT_FALSE(lib.director().CanEmail());
  // Before this call CanEmail must be false and after it true, so the later changes start from a
  // state that works.
  platform::mapi::registerMailClient();
  EXPECT_TRUE(lib.director().CanEmail());
  HKEY mail = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail", 0, KEY_ALL_ACCESS, &mail), ERROR_SUCCESS);
  // The mail key now names a client that has no key of its own, and the name alone must not be
  // enough.
  const char other[] = "Gone Mail";
  // A null value name addresses the key's default value. sizeof counts the closing zero, which a
  // REG_SZ value has to include.
  ASSERT_EQ(RegSetValueExA(mail, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(other), sizeof other),
            ERROR_SUCCESS);
  EXPECT_FALSE(lib.director().CanEmail());
  const char none[] = "";
  ASSERT_EQ(RegSetValueExA(mail, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(none), sizeof none), ERROR_SUCCESS);
  EXPECT_FALSE(lib.director().CanEmail());
  RegCloseKey(mail);
}

TEST_F(DestinationTest, TheClipboardHoldsThePageAsADib) {
  ASSERT_EQ(send(recordFor(DDS_CLIPBOARD), page), DDS_SUCCESS);
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_DIB);
  platform::DibImage held;
  // The handle belongs to the clipboard and may be used only while that is open, so the page is
  // copied out first. If there is no data, an error code takes the place of the read. The checks
  // wait until the clipboard is closed, so a failure doesn't leave it open.
  const DWORD read = data ? readPackedDib(data, held) : ERROR_INVALID_HANDLE;
  CloseClipboard();
  ASSERT_EQ(read, 0u);
  EXPECT_EQ(largestDifference(held, page), 0);
  EXPECT_EQ(dotsPerInch(held.header.biXPelsPerMeter), 150);
}

TEST_F(DestinationTest, TheClipboardAndTheWallpaperTakeOnePictureOnly) {
  ASSERT_EQ(send(recordFor(DDS_FILE), page), DDS_ERROR_ARGUMENT);  // no out file
  CSendInfo* toFile = recordFor(DDS_FILE);
  toFile->SetImageOutFile("C:\\Scans\\two.tif");
  // The second send adds a page to the same TIFF. Neither destination in the loop can take a file
  // of two pages.
  ASSERT_EQ(send(toFile, page), DDS_SUCCESS);
  ASSERT_EQ(send(toFile, page), DDS_SUCCESS);
  for (int destination : {DDS_CLIPBOARD, DDS_WALLPAPER}) {
    SCOPED_TRACE(destination);
    CSendInfo* record = recordFor(destination);
    record->SetInFile("C:\\Scans\\two.tif");
    EXPECT_EQ(lib.director().SendImage(nullptr, record), DDS_ERROR_FILE_TYPE);
  }
  // The refusal must come before anything is delivered: no bitmap in the Windows folder and no DIB
  // on the clipboard.
  EXPECT_FALSE(fileExists("C:\\WINDOWS\\pnqtWallpaper.bmp"));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
}

TEST_F(DestinationTest, TheWallpaperIsABitmapInTheWindowsFolderMadeTheDesktops) {
  ASSERT_EQ(send(recordFor(DDS_WALLPAPER), page), DDS_SUCCESS);
  const std::string path = std::string("C:\\WINDOWS\\") + kWallpaperFileName;
  const std::vector<BYTE> bytes = fileBytes(path);
  platform::ImageFormat format;
  ASSERT_TRUE(platform::detectImageFormat(bytes.data(), bytes.size(), &format));
  // Read from the bytes, since the file's name proves nothing about its content.
  EXPECT_EQ(format, platform::ImageFormat::Bmp);
  platform::DibImage back;
  ASSERT_TRUE(decodeFile(path, back));
  EXPECT_EQ(largestDifference(back, page), 0);
  char wallpaper[MAX_PATH] = {};
  // Asks the system itself, because a file in the right place would not yet make it the wallpaper.
  // Windows paths ignore case, and so do the comparisons here.
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETDESKWALLPAPER, sizeof wallpaper, wallpaper, 0));
  EXPECT_TRUE(platform::equalsIgnoreCase(wallpaper, path));
  // The change was recorded with the user's settings written.
  std::ifstream log(platform::rootPath() + "/user/wallpaper.log");
  std::string line;
  ASSERT_TRUE(std::getline(log, line));
  // The log line is the path, a tab and the flags in hexadecimal, so it is split at the tab.
  EXPECT_TRUE(platform::equalsIgnoreCase(line.substr(0, line.find('\t')), path)) << line;
  // The two flags are 1 and 2, and together they give 3.
  EXPECT_EQ(line.substr(line.find('\t') + 1), "0x00000003");  // SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE
  HKEY desktop = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &desktop), ERROR_SUCCESS);
  char value[MAX_PATH] = {};
  // Holds the buffer's size on the way in and the value's length on the way out.
  DWORD size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(desktop, "Wallpaper", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
            ERROR_SUCCESS);
  RegCloseKey(desktop);
  EXPECT_TRUE(platform::equalsIgnoreCase(value, path));
}

// Puts a test program in the place of viewer.exe. The program runs in a process of its own, so the
// tests learn of it through a named semaphore and a log and not from the send's answer.
class ApplicationTest : public DestinationTest {
 protected:
  void SetUp() override {
    DestinationTest::SetUp();
    ASSERT_TRUE(platform::registerProgram("viewer.exe",
                                          platform::testing::programFolder() + "/scan_director_application_double"));
    // Made before the first send, with a count of 0, so a wait blocks until a run has been
    // signalled. A count still at 0 later means that no program ran.
    runs = CreateSemaphoreA(nullptr, 0, 100, "ScanApplicationRuns");
    ASSERT_NE(runs, nullptr);
  }
  void TearDown() override { CloseHandle(runs); }

  // The double's one run: its arguments and the file's size it found.
  std::vector<std::string> waitForRun() {
    // Waits up to 20 seconds. A timeout is not fatal here: the log then has no line, the list
    // comes back empty and the caller's check of its size fails.
    EXPECT_EQ(WaitForSingleObject(runs, 20000), WAIT_OBJECT_0);
    std::ifstream log(platform::rootPath() + "/application-runs.log");
    std::string line;
    // Only the first line is read, so a test that starts the program several times must delete the
    // log before each send.
    std::getline(log, line);
    std::vector<std::string> words;
    std::stringstream split(line);
    // Fields are separated by tabs, so a path with blanks stays one word.
    for (std::string word; std::getline(split, word, '\t');) words.push_back(word);
    return words;
  }

  HANDLE runs = nullptr;
};

TEST_F(ApplicationTest, TheApplicationStartsWithTheFileAsItsOneArgument) {
  CSendInfo* record = recordFor(DDS_APPLICATION);
  // The path has blanks and no quotes, and must still be taken as one program name.
  record->SetAppName("C:\\Program Files\\Photo Viewer\\viewer.exe");
  ASSERT_EQ(send(record, page), DDS_SUCCESS);
  const std::vector<std::string> words = waitForRun();
  // The program's path, the file and the size make three words. A path broken at a blank would
  // give more.
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0], "C:\\Program Files\\Photo Viewer\\viewer.exe");
  // A new file of the temporary folder, whole when the program started,
  // and the program's from then on.
  EXPECT_EQ(words[1].rfind("C:\\WINDOWS\\Temp\\", 0), 0u) << words[1];
  EXPECT_EQ(words[1].substr(words[1].size() - 4), ".jpg");
  // The size the program saw at its start equals the size now, so the file was complete before the
  // program was started.
  EXPECT_EQ(std::stoll(words[2]), static_cast<long long>(fileBytes(words[1]).size()));
  platform::DibImage back;
  ASSERT_TRUE(decodeFile(words[1], back));
  EXPECT_LT(meanDifference(back, page), 3);
}

// No shell reads the command line: a name with blanks and shell characters
// arrives as one argument.
TEST_F(ApplicationTest, AnOutFileWithBlanksAndShellCharactersArrivesAsOneArgument) {
  CSendInfo* record = recordFor(DDS_APPLICATION);
  record->SetAppName("viewer.exe");
  // The blanks, the ampersand and the semicolon would each split or end a command if a shell read
  // it. Here the name must come back unchanged as the one argument.
  record->SetImageOutFile("C:\\Scans\\a & b; c (d).png");
  ASSERT_EQ(send(record, page), DDS_SUCCESS);
  const std::vector<std::string> words = waitForRun();
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[1], "C:\\Scans\\a & b; c (d).png");
  EXPECT_GT(std::stoll(words[2]), 0);
}

// The center appends switches of its own to a program's path; the file
// still arrives as one argument after them.
TEST_F(ApplicationTest, AnApplicationsOwnArgumentsComeBeforeTheFile) {
  const struct {
    const char* command;
    std::vector<std::string> before;  // the arguments before the file
  } cases[] = {
      {"C:\\Program Files\\Photo Viewer\\viewer.exe -s", {"C:\\Program Files\\Photo Viewer\\viewer.exe", "-s"}},
      {"\"C:\\Program Files\\Photo Viewer\\viewer.exe\" -s -x",
       {"C:\\Program Files\\Photo Viewer\\viewer.exe", "-s", "-x"}},
      {"C:\\Viewers\\VIEWER.EXE", {"C:\\Viewers\\VIEWER.EXE"}},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.command);
    // waitForRun reads the first line only, so the line of the previous round has to go.
    std::remove((platform::rootPath() + "/application-runs.log").c_str());
    CSendInfo* record = recordFor(DDS_APPLICATION);
    record->SetAppName(item.command);
    record->SetImageOutFile("C:\\Scans\\page.png");
    ASSERT_EQ(send(record, page), DDS_SUCCESS);
    std::vector<std::string> words = waitForRun();
    // The two extra words are the file and its size. For the quoted command with -s and -x,
    // `before` has three entries, the run gives five words, and the file is at index 3.
    ASSERT_EQ(words.size(), item.before.size() + 2);
    EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + static_cast<long>(item.before.size())),
              item.before);
    EXPECT_EQ(words[item.before.size()], "C:\\Scans\\page.png");
  }
}

TEST(ApplicationCommandTest, AProgramsPathEndsWhereItsQuoteOrItsExeEnds) {
  // Without quotes the program ends at the first .exe followed by a blank or the end, in either
  // case of letters: "C:\Apps.exe dir\tool.exe -q" is cut after Apps.exe. Quotes are removed when
  // they are closed, while an unclosed one leaves the whole text as the program. Blanks before the
  // arguments are dropped.
  const struct {
    const char* command;
    const char* program;
    const char* arguments;
  } cases[] = {
      {"C:\\Program Files\\App\\app.exe", "C:\\Program Files\\App\\app.exe", ""},
      {"C:\\Program Files\\App\\app.EXE  -s -t", "C:\\Program Files\\App\\app.EXE", "-s -t"},
      {"\"C:\\My Apps\\a.b.exe\" /x", "C:\\My Apps\\a.b.exe", "/x"},
      {"C:\\Apps.exe dir\\tool.exe -q", "C:\\Apps.exe", "dir\\tool.exe -q"},
      {"C:\\Tools\\runner", "C:\\Tools\\runner", ""},
      {"\"unclosed -s", "\"unclosed -s", ""},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.command);
    const ApplicationCommand split = splitApplicationCommand(item.command);
    EXPECT_EQ(split.program, item.program);
    EXPECT_EQ(split.arguments, item.arguments);
  }
}

TEST_F(ApplicationTest, AMissingProgramIsASendFailureAndLeavesNoFile) {
  CSendInfo* record = recordFor(DDS_APPLICATION);
  record->SetAppName("C:\\Program Files\\Nothing\\absent.exe");
  // The page has to be written before a program can be started on it, so a failed start must
  // remove that file. This holds for a temporary file and, further down, for an out file the
  // caller has named.
  EXPECT_EQ(send(record, page), DDS_ERROR_SEND);
  expectNoTemporaryFiles();
  record->SetImageOutFile("C:\\Scans\\for-absent.png");
  EXPECT_EQ(send(record, page), DDS_ERROR_SEND);
  EXPECT_FALSE(fileExists("C:\\Scans\\for-absent.png"));
  record->SetAppName("");
  EXPECT_EQ(send(record, page), DDS_ERROR_ARGUMENT);
  // A wait of zero only looks at the count. It is still 0, so none of these sends started the test
  // program.
  EXPECT_EQ(WaitForSingleObject(runs, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

void writeBytes(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  // The handle was opened without sharing. Until it is closed, neither the director nor the
  // program could open the file.
  CloseHandle(file);
}

std::string bytesText(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The context of notePercent. Unlike Calls, it gives the same answer to each call, so
// DDS_CANCEL_ANSWER cancels at the first one.
struct Percents {
  std::vector<int> seen;
  int answer = 1;
};

int notePercent(int percent, void* context) {
  auto* percents = static_cast<Percents*>(context);
  percents->seen.push_back(percent);
  return percents->answer;
}

// The record of the launch-application task without text recognition and
// of the document manager's: no page, the default type, one in-file, no
// out file. The program starts on the file itself, whatever it holds (a
// document no picture decoder reads too), and nothing is made beside it.
TEST_F(ApplicationTest, TheDefaultTypeStartsTheProgramOnTheInFileItself) {
  CSendInfo* toFile = recordFor(DDS_FILE);
  toFile->SetOutFileType(SC_FILETYPE_PNG);
  toFile->SetImageOutFile("C:\\Scans\\photo.png");
  ASSERT_EQ(send(toFile, page), DDS_SUCCESS);
  // The text is no picture, so the send can succeed only if the file is handed over without being
  // decoded.
  writeBytes("C:\\Scans\\My Letter.pdf", "%PDF-1.4 a letter no picture decoder reads");
  for (const char* document : {"C:\\Scans\\photo.png", "C:\\Scans\\My Letter.pdf"}) {
    SCOPED_TRACE(document);
    std::remove((platform::rootPath() + "/application-runs.log").c_str());
    // Taken before the send and used twice: its length must be the size the program saw, and its
    // bytes must still be in the file afterwards.
    const std::string before = bytesText(fileBytes(document));
    CSendInfo* record = recordFor(DDS_APPLICATION);
    record->SetAppName("C:\\Program Files\\Photo Viewer\\viewer.exe");
    record->SetOutFileType(SC_FILETYPE_DEFAULT);
    record->SetInFile(document);
    record->SetDoOCR(false);
    Percents percents;
    record->SetStatusCallback(notePercent);
    record->SetStatusContext(&percents);
    ASSERT_EQ(lib.director().SendImage(nullptr, record), DDS_SUCCESS);
    const std::vector<std::string> words = waitForRun();
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0], "C:\\Program Files\\Photo Viewer\\viewer.exe");
    EXPECT_EQ(words[1], document);
    EXPECT_EQ(words[2], std::to_string(before.size()));
    EXPECT_EQ(bytesText(fileBytes(document)), before);
    // No page is converted on this road, so the progress has only its start and its end.
    EXPECT_EQ(percents.seen, (std::vector<int>{0, 100}));
  }
  std::vector<std::string> names = folderNames("C:\\Scans");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"My Letter.pdf", "photo.png"}));
  expectNoTemporaryFiles();
}

// On that road an in-file that is not there, a folder, a cancel before the
// start or a missing program start nothing and touch nothing.
TEST_F(ApplicationTest, TheDefaultTypesInFileThatCannotBeHandedOnStartsNothing) {
  writeBytes("C:\\Scans\\letter.pdf", "%PDF-1.4");
  // Each row spoils one thing and leaves the rest usable, so the answer points to that thing. The
  // folder C:\Scans exists but is no file, and counts as a bad image just as a missing file does.
  const struct {
    const char* inFile;
    const char* program;
    int cancel;  // the progress answer
    int answer;
  } cases[] = {
      {"C:\\Scans\\gone.pdf", "viewer.exe", 1, DDS_ERROR_BAD_IMAGE},
      {"C:\\Scans", "viewer.exe", 1, DDS_ERROR_BAD_IMAGE},
      {"C:\\Scans\\letter.pdf", "viewer.exe", DDS_CANCEL_ANSWER, DDS_ERROR_CANCELLED},
      {"C:\\Scans\\letter.pdf", "C:\\Program Files\\Nothing\\absent.exe", 1, DDS_ERROR_SEND},
      {"C:\\Scans\\letter.pdf", "", 1, DDS_ERROR_ARGUMENT},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(std::string(item.inFile) + " " + item.program);
    CSendInfo* record = recordFor(DDS_APPLICATION);
    record->SetAppName(item.program);
    record->SetOutFileType(SC_FILETYPE_DEFAULT);
    record->SetInFile(item.inFile);
    Percents percents;
    // For the cancelled row this answers the first progress call, which has to come before the
    // program is started.
    percents.answer = item.cancel;
    record->SetStatusCallback(notePercent);
    record->SetStatusContext(&percents);
    EXPECT_EQ(lib.director().SendImage(nullptr, record), item.answer);
  }
  // One look after the loop covers the rows together, since a start in one of them would have
  // raised the count.
  EXPECT_EQ(WaitForSingleObject(runs, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(bytesText(fileBytes("C:\\Scans\\letter.pdf")), "%PDF-1.4");
  EXPECT_EQ(folderNames("C:\\Scans"), std::vector<std::string>{"letter.pdf"});
  expectNoTemporaryFiles();
}

// Several in-files of the default type: one new file of the first one's
// format holds them all, and it is the program's.
TEST_F(ApplicationTest, SeveralInFilesOfTheDefaultTypeReachTheProgramAsOneFileOfTheFirstsFormat) {
  CSendInfo* toFile = recordFor(DDS_FILE);
  toFile->SetOutFileType(SC_FILETYPE_TIF);
  for (const char* name : {"C:\\Scans\\one.tif", "C:\\Scans\\two.tif"}) {
    // The record is used again under another name, which begins a new file. Each of the two holds
    // one page, and the final count of 2 depends on that.
    toFile->SetImageOutFile(name);
    ASSERT_EQ(send(toFile, page), DDS_SUCCESS);
  }
  const char* const list[] = {"C:\\Scans\\one.tif", "C:\\Scans\\two.tif"};
  CSendInfo* record = recordFor(DDS_APPLICATION);
  record->SetAppName("viewer.exe");
  record->SetOutFileType(SC_FILETYPE_DEFAULT);
  record->SetInFileList(list, 2);
  ASSERT_EQ(lib.director().SendImage(nullptr, record), DDS_SUCCESS);
  const std::vector<std::string> words = waitForRun();
  ASSERT_EQ(words.size(), 3u);
  // Several files can't be handed on as they lie, so the program gets a joined file in the
  // temporary folder, and it stays there after the send.
  EXPECT_EQ(words[1].rfind("C:\\WINDOWS\\Temp\\", 0), 0u) << words[1];
  EXPECT_EQ(words[1].substr(words[1].size() - 4), ".tif");
  const std::vector<BYTE> bytes = fileBytes(words[1]);
  int count = 0;
  ASSERT_EQ(platform::countImagePages(bytes.data(), bytes.size(), &count), 0u);
  EXPECT_EQ(count, 2);
}

// The exported senders deliver the pages they are given.
TEST_F(DestinationTest, AnExportedSenderDeliversSeveralPages) {
  // The sender is made inside the library, so it goes back through destroySender and is not
  // deleted here.
  CSender* sender = lib.createSender(DDS_FILE);
  ASSERT_NE(sender, nullptr);
  GlobalBlock first(makePackedDib(page));
  GlobalBlock second(testPage(60, 40, 8, 150));
  const HGLOBAL pages[] = {first.block, second.block};
  CSendInfo* record = recordFor(DDS_FILE);
  record->SetImageOutFile("C:\\Scans\\two.tif");
  EXPECT_EQ(sender->Send(pages, 2, record), DDS_SUCCESS);
  // A count of zero is refused although the array is valid, and so is a null record. Neither call
  // may touch the file: the count at the end must still be 2.
  EXPECT_EQ(sender->Send(pages, 0, record), DDS_ERROR_ARGUMENT);
  EXPECT_EQ(sender->Send(pages, 2, nullptr), DDS_ERROR_ARGUMENT);
  lib.destroySender(sender);
  const std::vector<BYTE> bytes = fileBytes("C:\\Scans\\two.tif");
  int count = 0;
  ASSERT_EQ(platform::countImagePages(bytes.data(), bytes.size(), &count), 0u);
  EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace scan
