#include "scan/core/ScanRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace scan {
namespace {

TEST(ScanRecords, ANewRecordHoldsTheDefaultsTheCallersRelyOn) {
  ScanInfo scan;
  int x = 0, y = 0;
  scan.GetResolution(&x, &y);
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, 150);
  float left = -1, top = -1, width = -1, height = -1;
  scan.GetScanWindow(&left, &top, &width, &height);
  EXPECT_EQ(left, 0.0f);
  EXPECT_EQ(top, 0.0f);
  EXPECT_EQ(width, 8.5f);
  EXPECT_EQ(height, 11.0f);
  EXPECT_EQ(scan.GetColorFormat(), SC_COLOR_RGB);
  EXPECT_EQ(scan.GetContentType(), 2);
  EXPECT_EQ(scan.GetScanType(), 0);
  EXPECT_STREQ(scan.GetDeviceName(), "");

  ImageInfo image;
  EXPECT_EQ(image.GetAutoCrop(), SC_AUTOCROP_OFF);
  EXPECT_EQ(image.GetRotateAngle(), 0);
  EXPECT_EQ(image.GetResizePercent(), 100);
  EXPECT_EQ(image.GetGamma(), 1.0f);

  SendInfo send;
  EXPECT_EQ(send.GetSendDestination(), 0);
  EXPECT_EQ(send.GetOutFileType(), 2);
  EXPECT_EQ(send.GetPrintPosition(), 10);
  EXPECT_EQ(send.GetPrintSizeMode(), 4);
  EXPECT_EQ(send.GetPrintSizePercentage(), 100);
  EXPECT_EQ(send.GetCustomWidth(), 8.5f);
  EXPECT_EQ(send.GetCustomHeight(), 11.0f);
  EXPECT_EQ(send.GetNumOfADFPages(), -1);
  EXPECT_STREQ(send.GetImageOutFile(), "");
}

// The device name is copied into 260 bytes: at most 259 characters and the
// terminator, however long the name given.
TEST(ScanRecords, ALongDeviceNameKeeps259CharactersAndItsTerminator) {
  for (std::size_t length : {258u, 259u, 260u, 261u, 1000u}) {
    ScanInfo scan;
    const std::string name(length, 'N');
    scan.SetDeviceName(name.c_str());
    EXPECT_EQ(std::strlen(scan.GetDeviceName()), std::min<std::size_t>(length, 259)) << length;
  }
  ScanInfo scan;
  scan.SetDeviceName("USB001");
  scan.SetDeviceName(nullptr);
  EXPECT_STREQ(scan.GetDeviceName(), "");
}

TEST(ScanRecords, ResolutionsAreClampedAndEverySetterIsReadBack) {
  ScanInfo scan;
  const struct {
    int x, y, keptX, keptY;
  } resolutions[] = {{10, 20000, 30, 19200}, {30, 19200, 30, 19200}, {300, 600, 300, 600}, {-5, 0, 30, 30}};
  for (const auto& r : resolutions) {
    scan.SetResolution(r.x, r.y);
    int x = 0, y = 0;
    scan.GetResolution(&x, &y);
    EXPECT_EQ(x, r.keptX);
    EXPECT_EQ(y, r.keptY);
  }
  int format = SC_COLOR_GRAYSCALE, content = 4;
  scan.SetColorFormat(&format);
  scan.SetContentType(&content);
  scan.SetColorFormat(nullptr);  // nothing changes
  scan.SetScanType(3);
  EXPECT_EQ(scan.GetColorFormat(), SC_COLOR_GRAYSCALE);
  EXPECT_EQ(scan.GetContentType(), 4);
  EXPECT_EQ(scan.GetScanType(), 3);

  ImageInfo image;
  struct IntSetter {
    void (CImageInfo::*set)(int*);
    int (CImageInfo::*get)() const;
  } const setters[] = {
      {&CImageInfo::SetColorMode, &CImageInfo::GetColorMode},
      {&CImageInfo::SetDitherIndex, &CImageInfo::GetDitherIndex},
      {&CImageInfo::SetThreshold, &CImageInfo::GetThreshold},
      {&CImageInfo::SetBrightness, &CImageInfo::GetBrightness},
      {&CImageInfo::SetContrast, &CImageInfo::GetContrast},
      {&CImageInfo::SetInvert, &CImageInfo::GetInvert},
      {&CImageInfo::SetRotateAngle, &CImageInfo::GetRotateAngle},
      {&CImageInfo::SetAutoCrop, &CImageInfo::GetAutoCrop},
      {&CImageInfo::SetHueAngle, &CImageInfo::GetHueAngle},
      {&CImageInfo::SetSaturation, &CImageInfo::GetSaturation},
      {&CImageInfo::SetSharpness, &CImageInfo::GetSharpness},
      {&CImageInfo::SetWhitePoint, &CImageInfo::GetWhitePoint},
      {&CImageInfo::SetDescreen, &CImageInfo::GetDescreen},
      {&CImageInfo::SetTextEdge, &CImageInfo::GetTextEdge},
  };
  int value = 7;
  for (const auto& setter : setters) {
    (image.*setter.set)(&value);
    EXPECT_EQ((image.*setter.get)(), value);
    (image.*setter.set)(nullptr);
    EXPECT_EQ((image.*setter.get)(), value);
    ++value;
  }
  float gamma = 2.2f;
  image.SetGamma(&gamma);
  EXPECT_EQ(image.GetGamma(), 2.2f);
  unsigned char deskew = 1;
  image.SetDeskew(&deskew);
  EXPECT_EQ(image.GetDeskew(), 1);
  int type = SC_RESIZE_NORMAL;
  long percent = 55;
  image.SetResizePercent(&type, &percent);
  EXPECT_EQ(image.GetResizePercent(), 55);
}

TEST(ScanRecords, SendRecordTextsAreBoundedAndTheInFilesCopied) {
  SendInfo send;
  const std::string longName(400, 'x');
  struct TextSetter {
    void (CSCSendInfo::*set)(const char*);
    const char* (CSCSendInfo::*get)() const;
  } const texts[] = {
      {&CSCSendInfo::SetImageOutFile, &CSCSendInfo::GetImageOutFile},
      {&CSCSendInfo::SetAppName, &CSCSendInfo::GetAppName},
      {&CSCSendInfo::SetPrinterDriverName, &CSCSendInfo::GetPrinterDriverName},
      {&CSCSendInfo::SetPrinterName, &CSCSendInfo::GetPrinterName},
      {&CSCSendInfo::SetPrintJobName, &CSCSendInfo::GetPrintJobName},
      {&CSCSendInfo::SetInFile, &CSCSendInfo::GetInFile},
  };
  for (const auto& text : texts) {
    (send.*text.set)("C:\\scans\\page.jpg");
    EXPECT_STREQ((send.*text.get)(), "C:\\scans\\page.jpg");
    (send.*text.set)(longName.c_str());
    EXPECT_EQ(std::strlen((send.*text.get)()), 259u);
  }
  EXPECT_EQ(send.GetNumOfImages(), 1);
  std::string first = "C:\\a.jpg", second = "C:\\b.tif";
  const char* list[] = {first.c_str(), second.c_str()};
  send.SetInFileList(list, 2);
  first = "changed";  // the record holds its own copies
  EXPECT_EQ(send.GetNumOfImages(), 2);
  ASSERT_EQ(send.GetInFileCount(), 2);
  EXPECT_STREQ(send.GetInFileAt(0), "C:\\a.jpg");
  EXPECT_STREQ(send.GetInFileAt(1), "C:\\b.tif");
  EXPECT_EQ(send.GetInFileAt(2), nullptr);
  EXPECT_STREQ(send.GetInFile(), "C:\\a.jpg");

  send.SetSendDestination(4);
  send.SetOutFileType(11);
  send.SetDoOCR(TRUE);
  send.SetDoFastPathCopy(TRUE);
  send.SetPrintPosition(5);
  send.SetPrintSizeMode(2);
  send.SetPrintSizePercentage(150);
  send.SetCustomWidth(4.0f);
  send.SetCustomHeight(6.0f);
  send.SetNumOfADFPages(3);
  EXPECT_EQ(send.GetSendDestination(), 4);
  EXPECT_EQ(send.GetOutFileType(), 11);
  EXPECT_TRUE(send.GetDoOCR());
  EXPECT_TRUE(send.GetDoFastPathCopy());
  EXPECT_EQ(send.GetPrintPosition(), 5);
  EXPECT_EQ(send.GetPrintSizeMode(), 2);
  EXPECT_EQ(send.GetPrintSizePercentage(), 150);
  EXPECT_EQ(send.GetCustomWidth(), 4.0f);
  EXPECT_EQ(send.GetCustomHeight(), 6.0f);
  EXPECT_EQ(send.GetNumOfADFPages(), 3);
}

// What the task logger reads of a scan record: the window in pixels by the
// settings' rule, and the bytes of a row of the device's data.
TEST(ScanRecords, TheWindowInPixelsFollowsTheResolutionAndFormat) {
  struct Case {
    float x, y, width, height;
    int dpi, format;
    DWORD xPos, yPos, pixelsWide, pixelsHigh, rowBytes;
  } const cases[] = {
      {1, 1, 2, 3, 100, SC_COLOR_RGB, 100, 100, 200, 300, 600},
      {0, 0, 8.5f, 11, 75, SC_COLOR_THRESHOLD, 0, 0, 638, 825, 80},
      {0.5f, 0.25f, 1, 1, 300, SC_COLOR_GRAYSCALE, 150, 75, 300, 300, 300},
      {0, 0, -1, 1, 300, SC_COLOR_RGB, 0, 0, 0, 0, 0},  // no window
  };
  for (const auto& c : cases) {
    ScanInfo scan;
    scan.SetScanWindow(c.x, c.y, c.width, c.height);
    scan.SetResolution(c.dpi, c.dpi);
    int format = c.format;
    scan.SetColorFormat(&format);
    EXPECT_EQ(scan.GetXPosInPixels(), c.xPos);
    EXPECT_EQ(scan.GetYPosInPixels(), c.yPos);
    EXPECT_EQ(scan.GetRowLengthInPixels(), c.pixelsWide);
    EXPECT_EQ(scan.GetXExtentInPixels(), c.pixelsWide);
    EXPECT_EQ(scan.GetWindowHeightInPixels(), c.pixelsHigh);
    EXPECT_EQ(scan.GetYExtentInPixels(), c.pixelsHigh);
    EXPECT_EQ(scan.GetBytesPerRow(), c.rowBytes);
    EXPECT_EQ(scan.GetRowLengthInInches(), c.width);
    EXPECT_EQ(scan.GetWindowHeightInInches(), c.height);
  }
}

}  // namespace
}  // namespace scan
