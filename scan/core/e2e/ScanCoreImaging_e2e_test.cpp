// The scan core with its companions, end to end: the image record's
// processing, the crop rectangle and the photos of the default page
// through the imaging toolkit, bands that make up the whole scan, the
// photos cut out as JPEG files, and a scan delivered to a file through the
// data director, each from the simulator's glass.
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/mapi/mapi.h"
#include "platform/registry/registry.h"
#include "scan/director/PackedDib.h"
#include "scan/director/testing/Outbox.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace scan::testing {
namespace {

using Library = ScanCoreLibrary;
using scan::testing::attachmentsOf;

// A scan core and a scan record of the rig's device.
struct Session {
  explicit Session(const ScanRig& rig, const char* file = kScanCoreFileName)
      : library(file), core(library), scan(library), image(library), send(library) {
    if (scan) scan->SetDeviceName(rig.deviceName().c_str());
  }
  void window(float x, float y, float width, float height, int dpi, int format = SC_COLOR_RGB) {
    scan->SetScanWindow(x, y, width, height);
    scan->SetResolution(dpi, dpi);
    scan->SetColorFormat(&format);
  }
  // A scan through AcquireImage, read back ("" or why it failed).
  std::string acquire(Picture& picture, CImageInfo* record = nullptr) {
    HGLOBAL dib = nullptr;
    const int code = core->AcquireImage(&dib, scan.get(), record, 0);
    if (code != SC_OK) return "AcquireImage answered " + std::to_string(code);
    const std::string read = readDib(dib, picture);
    GlobalFree(dib);
    return read;
  }
  Library library;
  Library::Core core;
  Library::ScanRecord scan;
  Library::ImageRecord image;
  Library::SendRecord send;
};

std::string hostPath(const std::string& windowsPath) {
  std::string host;
  EXPECT_EQ(platform::toHostPath(windowsPath, host), 0u) << windowsPath;
  return host;
}

bool fileExists(const std::string& windowsPath) {
  return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// An image file read back as a picture.
std::string readPicture(const std::string& windowsPath, Picture& picture) {
  platform::DibImage image;
  std::string message;
  if (platform::readImageFile(hostPath(windowsPath), &image, &message) != 0) return "unreadable: " + message;
  HGLOBAL block = makePackedDib(image);
  const std::string read = readDib(block, picture);
  GlobalFree(block);
  return read;
}

// The mean grey of a picture.
double meanLevel(const Picture& picture) {
  double sum = 0;
  for (std::uint8_t level : picture.rgb) sum += level;
  return sum / static_cast<double>(picture.rgb.size());
}

// The default page's photos in inches: left, top, width, height.
SC_FRECT photoRectangle(const sim::DefaultPage::Photo& photo) {
  return {static_cast<float>(photo.left()), static_cast<float>(photo.top()),
          static_cast<float>(photo.right() - photo.left()), static_cast<float>(photo.bottom() - photo.top())};
}

TEST(ScanCoreImaging, TheImageRecordsProcessingIsAppliedToTheScan) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  Session session(rig);
  // The first photo with some white around it.
  session.window(0.7f, 2.4f, 3.4f, 2.4f, 100);
  Picture plain;
  ASSERT_EQ(session.acquire(plain), "");
  ASSERT_EQ(plain.bits, 24);
  struct Case {
    const char* what;
    std::function<void(CImageInfo&)> set;
    std::function<void(const Picture&)> check;
  } const cases[] = {
      {"black and white",
       [](CImageInfo& i) {
         int mode = SC_COLOR_THRESHOLD;
         i.SetColorMode(&mode);
       },
       [&](const Picture& p) {
         EXPECT_EQ(p.bits, 1);
         EXPECT_EQ(p.width, plain.width);
       }},
      {"grey",
       [](CImageInfo& i) {
         int mode = SC_COLOR_GRAYSCALE;
         i.SetColorMode(&mode);
       },
       [&](const Picture& p) { EXPECT_EQ(p.bits, 8); }},
      {"brighter",
       [](CImageInfo& i) {
         int amount = 60;
         i.SetBrightness(&amount);
       },
       [&](const Picture& p) { EXPECT_GT(meanLevel(p), meanLevel(plain) + 20); }},
      {"a quarter turn",
       [](CImageInfo& i) {
         int degrees = 90;
         i.SetRotateAngle(&degrees);
       },
       [&](const Picture& p) {
         EXPECT_EQ(p.width, plain.height);
         EXPECT_EQ(p.height, plain.width);
       }},
      {"half the size",
       [](CImageInfo& i) {
         int type = SC_RESIZE_NORMAL;
         long percent = 50;
         i.SetResizePercent(&type, &percent);
       },
       [&](const Picture& p) {
         EXPECT_EQ(p.width, plain.width / 2);
         EXPECT_EQ(p.height, plain.height / 2);
       }},
      {"cropped to the photo",
       [](CImageInfo& i) {
         int tolerance = 30;
         i.SetAutoCrop(&tolerance);
       },
       [&](const Picture& p) {
         const auto& photo = sim::DefaultPage::photos()[0];
         EXPECT_NEAR(p.width, (photo.right() - photo.left()) * 100, 4);
         EXPECT_NEAR(p.height, (photo.bottom() - photo.top()) * 100, 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Library::ImageRecord record(session.library);
    c.set(*record.get());
    Picture processed;
    ASSERT_EQ(session.acquire(processed, record.get()), "");
    c.check(processed);
  }
}

TEST(ScanCoreImaging, ProcessImageWorksOnACopyAndRefusesWhatIsNoDib) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  Session session(rig);
  session.window(1, 1, 1, 1, 75);
  HGLOBAL dib = nullptr;
  ASSERT_EQ(session.core->AcquireImage(&dib, session.scan.get(), nullptr, 0), SC_OK);
  Picture before;
  ASSERT_EQ(readDib(dib, before), "");
  int mode = SC_COLOR_GRAYSCALE;
  session.image->SetColorMode(&mode);
  HGLOBAL processed = nullptr;
  ASSERT_EQ(session.core->ProcessImage(dib, &processed, session.image.get()), SC_OK);
  Picture after, original;
  EXPECT_EQ(readDib(processed, after), "");
  EXPECT_EQ(after.bits, 8);
  EXPECT_EQ(readDib(dib, original), "");
  EXPECT_EQ(original.rgb, before.rgb);  // the given DIB stays as it was
  GlobalFree(processed);
  // A block that is no DIB, and a header whose rows do not fit.
  HGLOBAL garbage = GlobalAlloc(GMEM_MOVEABLE, 64);
  std::memset(GlobalLock(garbage), 0x5A, 64);
  GlobalUnlock(garbage);
  EXPECT_EQ(session.core->ProcessImage(garbage, &processed, session.image.get()), SC_ERROR_BAD_DIB);
  EXPECT_EQ(processed, nullptr);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 1000;
  header.biHeight = 1000;
  header.biPlanes = 1;
  header.biBitCount = 24;
  std::memcpy(GlobalLock(garbage), &header, sizeof header);
  GlobalUnlock(garbage);
  EXPECT_EQ(session.core->ProcessImage(garbage, &processed, session.image.get()), SC_ERROR_BAD_DIB);
  RECT rect{1, 2, 3, 4};
  EXPECT_EQ(session.core->GetCropRect(garbage, 30, &rect), SC_ERROR_BAD_DIB);
  EXPECT_EQ(rect.right, 0);
  GlobalFree(garbage);
  GlobalFree(dib);
}

// The default page's photos found on a scan of it, and never more
// rectangles than the room given.
TEST(ScanCoreImaging, TheDefaultPagesPhotosAreFoundAndNoMoreRectanglesThanTheRoom) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  Session session(rig);
  // The part of the glass between the text and the colour chart.
  const float top = 2.2f;
  session.window(0, top, 8.5f, 7.3f, 75);
  HGLOBAL dib = nullptr;
  ASSERT_EQ(session.core->AcquireImage(&dib, session.scan.get(), nullptr, 0), SC_OK);
  std::vector<RECT> rects(20);
  int count = static_cast<int>(rects.size());
  ASSERT_EQ(session.core->ComputeSegmentation(dib, &count, rects.data(), 13, 245), SC_OK);
  const auto& photos = sim::DefaultPage::photos();
  ASSERT_EQ(count, static_cast<int>(photos.size()));
  for (const auto& photo : photos) {
    // Some rectangle lies on the photo's upright box, within a few pixels.
    const bool found = std::any_of(rects.begin(), rects.begin() + count, [&](const RECT& r) {
      return std::abs(r.left - photo.left() * 75) < 4 && std::abs(r.right - photo.right() * 75) < 4 &&
             std::abs(r.top - (photo.top() - top) * 75) < 4 && std::abs(r.bottom - (photo.bottom() - top) * 75) < 4;
    });
    EXPECT_TRUE(found) << photo.centreX << "," << photo.centreY;
  }
  // Room for two, a guard behind them.
  std::vector<RECT> small(3, RECT{-7, -7, -7, -7});
  count = 2;
  ASSERT_EQ(session.core->ComputeSegmentation(dib, &count, small.data(), 13, 245), SC_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(small[2].left, -7);
  EXPECT_EQ(small[2].bottom, -7);
  count = 4;
  EXPECT_EQ(session.core->ComputeSegmentation(dib, &count, nullptr, 13, 245), SC_ERROR_ARGUMENT);
  // The crop rectangle of one photo on white.
  GlobalFree(dib);
  const auto& first = photos[0];
  session.window(0.6f, 2.3f, 3.6f, 2.6f, 100);
  ASSERT_EQ(session.core->AcquireImage(&dib, session.scan.get(), nullptr, 0), SC_OK);
  RECT crop{};
  ASSERT_EQ(session.core->GetCropRect(dib, 30, &crop), SC_OK);
  EXPECT_NEAR(crop.left, (first.left() - 0.6) * 100, 3);
  EXPECT_NEAR(crop.top, (first.top() - 2.3) * 100, 3);
  EXPECT_NEAR(crop.right, (first.right() - 0.6) * 100, 3);
  EXPECT_NEAR(crop.bottom, (first.bottom() - 2.3) * 100, 3);
  GlobalFree(dib);
}

// The bands of a scan, one after the other, are the whole scan; after the
// last comes the end of the data.
TEST(ScanCoreImaging, BandsOfAScanPutTogetherAreTheWholeScan) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  for (const int format : {SC_COLOR_RGB, SC_COLOR_THRESHOLD}) {
    SCOPED_TRACE(format);
    Session session(rig);
    session.window(0.5f, 0.5f, 3.3f, 2.0f, 75, format);
    Picture whole;
    ASSERT_EQ(session.acquire(whole), "");
    Picture joined;
    unsigned more = 1;
    int bands = 0;
    int code = SC_OK;
    for (;;) {
      HGLOBAL band = nullptr;
      code = session.core->AcquireImageByBand(&band, &more, 37, session.scan.get());
      if (code != SC_OK) {
        EXPECT_EQ(band, nullptr);
        break;
      }
      Picture piece;
      ASSERT_EQ(readDib(band, piece), "");
      GlobalFree(band);
      ASSERT_EQ(piece.width, whole.width);
      EXPECT_EQ(piece.height, std::min(37, whole.height - joined.height));
      joined.width = piece.width;
      joined.height += piece.height;
      joined.rgb.insert(joined.rgb.end(), piece.rgb.begin(), piece.rgb.end());
      ++bands;
      ASSERT_LT(bands, 100);
    }
    EXPECT_EQ(code, SC_ERROR_END_OF_DATA);
    EXPECT_EQ(more, 0u);
    EXPECT_EQ(bands, (whole.height + 36) / 37);
    EXPECT_EQ(joined.height, whole.height);
    EXPECT_TRUE(joined.rgb == whole.rgb);
    HGLOBAL band = nullptr;
    EXPECT_EQ(session.core->AcquireImageByBand(&band, &more, 0, session.scan.get()), SC_ERROR_ARGUMENT);
  }
}

// Each photo's rectangle of one scan becomes a JPEG file of that photo in
// the temporary folder; the name buffers are filled, terminated.
TEST(ScanCoreImaging, EachRectangleOfOneScanBecomesAJpegFileOfItsPhoto) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  Session session(rig);
  session.window(0, 0, 8.5f, 11.7f, 100);
  const auto& photos = sim::DefaultPage::photos();
  std::vector<SC_FRECT> rectangles;
  for (const auto& photo : photos) rectangles.push_back(photoRectangle(photo));
  auto names = std::make_unique<char[][MAX_PATH]>(photos.size() + 1);
  std::memset(names.get(), 'x', (photos.size() + 1) * MAX_PATH);
  ASSERT_EQ(session.core->AcquireSegmentedImage(session.scan.get(), static_cast<int>(photos.size()), rectangles.data(),
                                                names.get(), nullptr),
            SC_OK);
  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof temp, temp);
  for (std::size_t i = 0; i < photos.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string name(names[i], strnlen(names[i], MAX_PATH));
    ASSERT_LT(name.size(), static_cast<std::size_t>(MAX_PATH));
    EXPECT_EQ(name.rfind(temp, 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".jpg");
    Picture picture;
    ASSERT_EQ(readPicture(name, picture), "");
    const SC_FRECT& r = rectangles[i];
    const Picture expected =
        glassView(*sim::Glass::defaultPage(), r.left, r.top, r.width, r.height, 100, 100, SC_COLOR_RGB);
    EXPECT_NEAR(picture.width, expected.width, 1);
    EXPECT_NEAR(picture.height, expected.height, 1);
    if (picture.width == expected.width && picture.height == expected.height) {
      const Difference difference = compare(picture, expected);
      EXPECT_LT(difference.mean, 6.0);
    }
    DeleteFileA(name.c_str());
  }
  // The buffer past the count is not touched.
  EXPECT_EQ(names[photos.size()][0], 'x');
  // A count out of 1..20, or nothing to write the names to.
  EXPECT_EQ(session.core->AcquireSegmentedImage(session.scan.get(), 0, rectangles.data(), names.get(), nullptr),
            SC_ERROR_ARGUMENT);
  EXPECT_EQ(session.core->AcquireSegmentedImage(session.scan.get(), 21, rectangles.data(), names.get(), nullptr),
            SC_ERROR_ARGUMENT);
  EXPECT_EQ(session.core->AcquireSegmentedImage(session.scan.get(), 1, rectangles.data(), nullptr, nullptr),
            SC_ERROR_ARGUMENT);
  EXPECT_EQ(session.core->MaxRectangleCount(), 20);
}

int sendProgress(int percent, void* context) {
  static_cast<std::vector<int>*>(context)->push_back(percent);
  return 1;
}

// A page scanned and sent to a file: the file holds the glass; a scan
// whose device goes away leaves no file and the earlier one as it was.
TEST(ScanCoreImaging, AScanSentToAFileHoldsTheGlassAndALostScanLeavesTheEarlierFile) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  Session session(rig);
  session.window(5, 8, 2, 1.5f, 150);
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  const std::string out = "C:\\Scans\\page.png";
  session.send->SetSendDestination(DDS_FILE);
  session.send->SetOutFileType(SC_FILETYPE_PNG);
  session.send->SetImageOutFile(out.c_str());
  std::vector<int> progress;
  session.send->SetStatusCallback(&sendProgress);
  session.send->SetStatusContext(&progress);
  ASSERT_EQ(session.core->SendImage(nullptr, session.scan.get(), nullptr, session.send.get()), SC_OK);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100);
  Picture written;
  ASSERT_EQ(readPicture(out, written), "");
  const Difference difference =
      compare(written, glassView(*sim::Glass::defaultPage(), 5, 8, 2, 1.5f, 150, 150, SC_COLOR_RGB));
  EXPECT_LT(difference.mean, 4.0);
  // The record's image, and a file read, turned and written anew (what the
  // photo tasks send).
  {
    HGLOBAL dib = nullptr;
    ASSERT_EQ(session.core->AcquireImage(&dib, session.scan.get(), nullptr, 0), SC_OK);
    Library::SendRecord record(session.library);
    record->SetSendDestination(DDS_FILE);
    record->SetImageOutFile("C:\\Scans\\record.bmp");
    record->SetImage(dib);
    ASSERT_EQ(session.core->SendImage(nullptr, nullptr, nullptr, record.get()), SC_OK);
    Picture fromRecord;
    ASSERT_EQ(readPicture("C:\\Scans\\record.bmp", fromRecord), "");
    EXPECT_EQ(fromRecord.width, written.width);
    EXPECT_EQ(fromRecord.height, written.height);
    GlobalFree(dib);
    Library::SendRecord turn(session.library);
    turn->SetSendDestination(DDS_FILE);
    turn->SetInFile(out.c_str());
    turn->SetImageOutFile("C:\\Scans\\turned.png");
    int degrees = 90;
    session.image->SetRotateAngle(&degrees);
    ASSERT_EQ(session.core->SendImage(nullptr, nullptr, session.image.get(), turn.get()), SC_OK);
    degrees = 0;
    session.image->SetRotateAngle(&degrees);
    Picture turned;
    ASSERT_EQ(readPicture("C:\\Scans\\turned.png", turned), "");
    EXPECT_EQ(turned.width, written.height);
    EXPECT_EQ(turned.height, written.width);
    DeleteFileA("C:\\Scans\\record.bmp");
    DeleteFileA("C:\\Scans\\turned.png");
  }
  std::ifstream before(hostPath(out), std::ios::binary);
  const std::string earlier((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());

  rig.usbDevice()->disconnectAfterScanBytes(20000);
  session.window(0, 0, 4, 4, 150);
  EXPECT_EQ(session.core->SendImage(nullptr, session.scan.get(), nullptr, session.send.get()), SC_ERROR_DEVICE_LOST);
  std::ifstream after(hostPath(out), std::ios::binary);
  const std::string kept((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(kept == earlier);
  // Nothing else was left in the folder.
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA("C:\\Scans\\*", &found);
  int files = 0;
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  EXPECT_EQ(files, 1);
  EXPECT_EQ(session.core->SendImage(nullptr, session.scan.get(), nullptr, nullptr), SC_ERROR_ARGUMENT);
}

// The names in the temporary folder.
std::vector<std::string> temporaryNames() {
  char folder[MAX_PATH] = {};
  EXPECT_GT(GetTempPathA(sizeof folder, folder), 0u);
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((std::string(folder) + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

// Photos sent by e-mail at a reduced size: one message with every photo,
// each reduced, under its own name (two of one name from two folders both
// arrive); a photo that cannot be read or a message abandoned sends
// nothing. Nothing of the reduction is left behind and the photos stay.
TEST(ScanCoreImaging, PhotosMailedAtReducedSizeGoInOneMessageEachUnderItsOwnName) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  platform::mapi::registerMailClient();
  Session session(rig);
  session.window(1, 1, 2, 1.5f, 100);  // 200 x 150
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(CreateDirectoryA("C:\\Other", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  const char* photos[] = {"C:\\Scans\\Holiday.png", "C:\\Scans\\Garden.jpg", "C:\\Other\\Beach.bmp"};
  for (const char* photo : photos) {
    Library::SendRecord record(session.library);
    record->SetSendDestination(DDS_FILE);
    record->SetOutFileType(SC_FILETYPE_DEFAULT);
    record->SetImageOutFile(photo);
    ASSERT_EQ(session.core->SendImage(nullptr, session.scan.get(), nullptr, record.get()), SC_OK) << photo;
  }
  ASSERT_TRUE(CopyFileA("C:\\Scans\\Holiday.png", "C:\\Other\\Holiday.png", FALSE));
  const std::vector<std::string> before = temporaryNames();
  int normal = SC_RESIZE_NORMAL;
  long percent = 50;
  session.image->SetResizePercent(&normal, &percent);
  {
    Library::SendRecord mail(session.library);
    mail->SetSendDestination(DDS_EMAIL);
    mail->SetOutFileType(SC_FILETYPE_DEFAULT);
    mail->SetImageOutFile("");
    mail->SetInFileList(photos, 3);
    ASSERT_EQ(session.core->SendImage(nullptr, nullptr, session.image.get(), mail.get()), SC_OK);
    const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
    ASSERT_EQ(outbox.size(), 1u);
    const std::map<std::string, std::string> attachments = attachmentsOf(outbox[0].hostPath);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : attachments) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Beach.bmp", "Garden.jpg", "Holiday.png"}));
    for (const auto& [name, bytes] : attachments) {
      SCOPED_TRACE(name);
      platform::DibImage image;
      std::string message;
      ASSERT_EQ(platform::decodeImage(bytes.data(), bytes.size(), &image, &message), 0u) << message;
      EXPECT_EQ(image.width(), 100);
      EXPECT_EQ(image.height(), 75);
    }
    EXPECT_EQ(temporaryNames(), before);
  }
  {
    // Two photos of one name from two folders: both attached.
    Library::SendRecord mail(session.library);
    mail->SetSendDestination(DDS_EMAIL);
    mail->SetOutFileType(SC_FILETYPE_DEFAULT);
    const char* twins[] = {"C:\\Scans\\Holiday.png", "C:\\Other\\Holiday.png"};
    mail->SetInFileList(twins, 2);
    ASSERT_EQ(session.core->SendImage(nullptr, nullptr, session.image.get(), mail.get()), SC_OK);
    const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
    ASSERT_EQ(outbox.size(), 2u);
    // The parsed attachments are keyed by name: count the message's lines.
    std::ifstream message(outbox[1].hostPath, std::ios::binary);
    std::size_t count = 0;
    for (std::string line; std::getline(message, line);)
      if (line.find("filename") != std::string::npos && line.find("Holiday.png") != std::string::npos) ++count;
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(temporaryNames(), before);
  }
  {
    Library::SendRecord mail(session.library);
    mail->SetSendDestination(DDS_EMAIL);
    const char* missing[] = {"C:\\Scans\\Holiday.png", "C:\\Scans\\Gone.png"};
    mail->SetInFileList(missing, 2);
    EXPECT_NE(session.core->SendImage(nullptr, nullptr, session.image.get(), mail.get()), SC_OK);
    EXPECT_EQ(platform::mapi::outbox().size(), 2u);
    EXPECT_EQ(temporaryNames(), before);
  }
  {
    // The person abandons the message in the mail client's window.
    platform::setRootSetting("mailanswer", "abort");
    Library::SendRecord mail(session.library);
    mail->SetSendDestination(DDS_EMAIL);
    mail->SetInFileList(photos, 3);
    EXPECT_EQ(session.core->SendImage(nullptr, nullptr, session.image.get(), mail.get()), SC_ERROR_CANCELLED);
    EXPECT_EQ(platform::mapi::outbox().size(), 2u);
    EXPECT_EQ(temporaryNames(), before);
    platform::setRootSetting("mailanswer", "");
  }
  for (const char* photo : photos) EXPECT_TRUE(fileExists(photo)) << photo;
}

// Whether an e-mail can be sent is the director's answer: a mail client
// named under the machine's mail key.
TEST(ScanCoreImaging, CanEmailFollowsTheMachinesMailKey) {
  Library library;
  ASSERT_TRUE(library.loaded());
  {
    Library::Core core(library);
    EXPECT_FALSE(core->CanEmail());
  }
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\Outbox Mail", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const char client[] = "Outbox Mail";
  RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(client), sizeof client);
  RegCloseKey(key);
  Library::Core core(library);
  EXPECT_TRUE(core->CanEmail());
}

// A scan core whose folder holds neither the toolkit nor the director
// (a copy of it elsewhere) finds neither by its bare name: it says so.
TEST(ScanCoreImaging, WithoutItsCompanionsBesideItTheCoreAnswersToolkitAndDirectorMissing) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  ASSERT_TRUE(CreateDirectoryA("C:\\ScanCopy", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(CopyFileA((std::string(platform::kProgramFolderWindowsPath) + "\\pnqtSCW.so").c_str(),
                        "C:\\ScanCopy\\pnqtSCW.so", FALSE));
  Session session(rig, "C:\\ScanCopy\\pnqtSCW.dll");
  ASSERT_TRUE(session.library.loaded());
  session.window(1, 1, 1, 1, 75);
  // The scan itself needs neither.
  HGLOBAL dib = nullptr;
  ASSERT_EQ(session.core->AcquireImage(&dib, session.scan.get(), nullptr, 0), SC_OK);
  HGLOBAL processed = nullptr;
  EXPECT_EQ(session.core->ProcessImage(dib, &processed, session.image.get()), SC_ERROR_TOOLKIT);
  EXPECT_EQ(session.core->AcquireImage(&processed, session.scan.get(), session.image.get(), 0), SC_ERROR_TOOLKIT);
  EXPECT_EQ(processed, nullptr);
  RECT rect{};
  EXPECT_EQ(session.core->GetCropRect(dib, 30, &rect), SC_ERROR_TOOLKIT);
  int count = 5;
  RECT rects[5];
  EXPECT_EQ(session.core->ComputeSegmentation(dib, &count, rects, 13, 245), SC_ERROR_TOOLKIT);
  EXPECT_EQ(count, 0);
  session.send->SetSendDestination(DDS_FILE);
  session.send->SetImageOutFile("C:\\ScanCopy\\page.jpg");
  EXPECT_EQ(session.core->SendImage(&dib, nullptr, nullptr, session.send.get()), SC_ERROR_DATA_DIRECTOR);
  EXPECT_FALSE(session.core->CanEmail());
  EXPECT_FALSE(fileExists("C:\\ScanCopy\\page.jpg"));
  GlobalFree(dib);
}

}  // namespace
}  // namespace scan::testing
