// The task logger: the message-box switch "AIO_DEBUG_MSG", the location
// and time before each record, the record dumps and the null texts.
#include "center/tasks/AIOLogger.h"

#include "center/testing/TaskDoubles.h"
#include "center/testing/TestScanTask.h"
#include "platform/registry/registry.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void setDebugMsg(DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  RegSetValueExA(key, "AIO_DEBUG_MSG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

class AIOLoggerTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::setRootSetting("messagebox", "ok"); }
};

// The time stamps of `from` and `to` as a record shows them: a record made
// between the two carries one of them.
std::vector<std::string> stampsOf(const SYSTEMTIME& from, const SYSTEMTIME& to) {
  static constexpr const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
  std::vector<std::string> stamps;
  for (const SYSTEMTIME* at : {&from, &to}) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02u:%02u:%02u <%s %02u, %04u>", at->wHour, at->wMinute, at->wSecond,
                  months[at->wMonth - 1], at->wDay, at->wYear);
    stamps.push_back(stamp);
  }
  return stamps;
}

TEST_F(AIOLoggerTest, WithTheSwitchAtOneEveryRecordShowsOneBoxWithLocationTimeAndData) {
  setDebugMsg(1);
  CAIOLogger logger;
  ASSERT_TRUE(logger.ShowsMessageBoxes());
  SYSTEMTIME before{};
  GetLocalTime(&before);
  EXPECT_TRUE(logger.OutputData("Scanning now", CString("BaseScanTask"), 268));
  SYSTEMTIME after{};
  GetLocalTime(&after);
  EXPECT_TRUE(logger.OutputData(42, CString("AIOBaseTask"), 7));
  const std::vector<std::string> boxes = center::testing::messageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("Source File: (char)BaseScanTask"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("Line Number: (int)268"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("(char)Scanning now"), std::string::npos) << boxes[0];
  // The local time of the record, after the location and before the data.
  const std::size_t line = boxes[0].find("Line Number");
  const std::size_t text = boxes[0].find("(char)Scanning now");
  bool stamped = false;
  for (const std::string& stamp : stampsOf(before, after)) {
    const std::size_t at = boxes[0].find(stamp + "  ");
    stamped = stamped || (at != std::string::npos && at > line && at < text);
  }
  EXPECT_TRUE(stamped) << boxes[0];
  EXPECT_NE(boxes[0].find("0x00000040"), std::string::npos) << boxes[0];  // the information icon
  EXPECT_NE(boxes[1].find("(int)42"), std::string::npos) << boxes[1];
}

TEST_F(AIOLoggerTest, TheSwitchAtTwoOrMissingShowsNoBox) {
  {
    CAIOLogger logger;
    EXPECT_FALSE(logger.ShowsMessageBoxes());
    EXPECT_TRUE(logger.OutputData("quiet", CString("Unit"), 1));
  }
  setDebugMsg(2);
  CAIOLogger logger;
  EXPECT_FALSE(logger.ShowsMessageBoxes());
  EXPECT_TRUE(logger.OutputData("quiet", CString("Unit"), 1));
  EXPECT_TRUE(center::testing::messageBoxes().empty());
}

TEST_F(AIOLoggerTest, AnEmptyUnitAndLineZeroWriteNeitherLocationLine) {
  setDebugMsg(1);
  CAIOLogger logger;
  EXPECT_TRUE(logger.OutputData(7L, CString(), 0));
  const std::vector<std::string> boxes = center::testing::messageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].find("Source File"), std::string::npos) << boxes[0];
  EXPECT_EQ(boxes[0].find("Line Number"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("(long)7"), std::string::npos) << boxes[0];
}

TEST_F(AIOLoggerTest, NullTextsAndRecordsWriteNothingAndGiveFalse) {
  setDebugMsg(1);
  CAIOLogger logger;
  EXPECT_FALSE(logger.OutputData(static_cast<const char*>(nullptr), CString("Unit"), 3));
  EXPECT_FALSE(logger.OutputData(static_cast<CScanInfo*>(nullptr), CString("Unit"), 3));
  EXPECT_FALSE(logger.OutputData(static_cast<CImageInfo*>(nullptr), CString("Unit"), 3));
  EXPECT_FALSE(logger.OutputData(static_cast<CSCSendInfo*>(nullptr), CString("Unit"), 3));
  EXPECT_FALSE(logger.OutputData(static_cast<DEVMON_REQUEST_DATA*>(nullptr), CString("Unit"), 3));
  EXPECT_TRUE(center::testing::messageBoxes().empty());
  // Nothing of them is left in the buffer for the next record.
  EXPECT_TRUE(logger.OutputData("next", CString(), 0));
  const std::vector<std::string> boxes = center::testing::messageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].find("Unit"), std::string::npos) << boxes[0];
}

TEST_F(AIOLoggerTest, APanelRequestIsDumpedFieldByFieldWithoutItsTransport) {
  setDebugMsg(1);
  DEVMON_REQUEST_DATA request{};
  request.Request = DEVMON_REQUEST_SCAN_TO_APP;
  std::memset(request.FriendlyName, 'N', sizeof request.FriendlyName);  // no terminator: read bounded
  request.TransportType = SC_TRANSPORT_NETWORK;
  request.DPI = {300, 200};
  request.Area = {10, 20, 30, 40};
  request.ColorMode = 2;
  request.ButtonID = 5;
  request.AppIndex = 3;
  request.Content = 4;
  CAIOLogger logger;
  EXPECT_TRUE(logger.OutputData(&request, CString("DeviceMonitorRequest"), 12));
  const std::vector<std::string> boxes = center::testing::messageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  const std::string& box = boxes[0];
  for (const char* field : {"Device Monitor Request Data: ", "\\tDEVMON_REQUEST: (int)0", "\\tDPI x: (long)300",
                            "\\tDPI y: (long)200", "\\tArea yExtent: (long)40", "\\tColor Format: (int)2",
                            "\\tButton ID: (DWORD)5", "\\tApp Index: (int)3", "\\tContent: (int)4"})
    EXPECT_NE(box.find(field), std::string::npos) << field << " in " << box;
  EXPECT_NE(box.find("(char)" + std::string(260, 'N') + "\\n"), std::string::npos);
  EXPECT_EQ(box.find("Transport"), std::string::npos);
}

}  // namespace

namespace {

// The scan core's records (the double's, which are the scan core's own).
TEST_F(AIOLoggerTest, TheScanCoresRecordsAreDumpedWithTheirLabelsInOrder) {
  setDebugMsg(1);
  center::testing::TestScanTask task;
  ASSERT_TRUE(task.CreateScanObjects(AIO_CREATE_IMAGE_INFO | AIO_CREATE_SCAN_INFO | AIO_CREATE_SEND_INFO));
  int threshold = 77;
  task.ImageInfo()->SetThreshold(&threshold);
  float gamma = 2.7f;
  task.ImageInfo()->SetGamma(&gamma);
  task.ScanInfo()->SetScanWindow(1, 2, 3.5f, 4);
  task.SendInfo()->SetImageOutFile("C:\\Scans\\page.jpg");
  CAIOLogger logger;
  EXPECT_TRUE(logger.OutputData(*task.ImageInfo(), CString("Unit"), 1));
  EXPECT_TRUE(logger.OutputData(task.ScanInfo(), CString("Unit"), 2));
  EXPECT_TRUE(logger.OutputData(*task.SendInfo(), CString("Unit"), 3));
  const std::vector<std::string> boxes = center::testing::messageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  const struct {
    std::size_t box;
    std::vector<std::string> fields;  // in this order
  } cases[] = {
      {0,
       {"CImageInfo: \\n\\tColor Mode: (int)2", "\\tDither Index: ", "\\tThreshold: (int)77", "\\tGamma: (int)2",
        "\\tBrightness: ", "\\tContrast: ", "\\tInvert: ", "\\tRotate Angle: ", "\\tAuto Crop Tolerance: (int)-1000",
        "\\tHueAngle: ", "\\tSaturation: ", "\\tSharpness: ", "\\tWhite Point: "}},
      {1,
       {"CScanInfo: \\n\\tStatus Callback: (int)0", "\\tRow Length InInches: (int)3",
        "\\tWindow Height InInches: (int)4",
        "\\tRow Length In Pixels: ", "\\tWindow Height InPixels: ", "\\tX Pos In Pixels: ", "\\tY Pos In Pixels: ",
        "\\tX Extent In Pixels: ", "\\tY Extent In Pixels: ", "\\tBytes Per Row: "}},
      {2,
       {"CSCSendInfo: \\n\\tSend Destination: (int)1", "\\tInFile Name: (char)", "\\tNumber O fImages: ",
        "\\tImage Out File: (char)C:\\\\Scans\\\\page.jpg", "\\tDo OCR: (int)0", "\\tDo Fast Path Copy: ",
        "\\tApp Name: ", "\\tPrinter Driver Name: ", "\\tPrinter Name: ", "\\tPrint Job Name: "}},
  };
  for (const auto& c : cases) {
    const std::string& box = boxes[c.box];
    std::size_t at = box.find("Line Number");
    ASSERT_NE(at, std::string::npos) << box;
    for (const std::string& field : c.fields) {
      const std::size_t found = box.find(field, at);
      EXPECT_NE(found, std::string::npos) << field << " after " << at << " in " << box;
      if (found != std::string::npos) at = found;
    }
  }
}

}  // namespace
