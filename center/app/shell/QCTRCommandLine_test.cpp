// The center's command line as other programs and a person write it: the
// options read, the start page worked out, and a line forwarded to the
// center that already runs for the device.
#include "center/app/shell/QCTRCommandLine.h"

#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/testing/RunningCenterDouble.h"
#include "center/testing/CenterResources.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using center::app::testing::forwardedLines;
using center::app::testing::makeRunningCenter;

struct Line {
  const char* text;
  int mode;
  int task;
  const char* file;
  const char* dir;
  int debugLevel;
  int startPage;
};

// clang-format off
const Line kLines[] = {
  {"/M=1 /F=C:\\Photos\\A.JPG", 1, 9999, "c:\\photos\\a.jpg", "", 0, 43},
  {"/T=100", 9999, 100, "", "", 0, 0},
  {"/m=0 /t=5", 0, 5, "", "", 0, 0},
  {"/m=0 /t=0", 0, 0, "", "", 0, 28},
  {"/m=0 /t=4", 0, 4, "", "", 0, 11},
  {"/m=0 /t=16", 0, 16, "", "", 0, 46},
  {"/m=1", 1, 9999, "", "", 0, 43},
  {"/m=1 /t=2", 1, 2, "", "", 0, 30},
  {"/m=1 /t=15", 1, 15, "", "", 0, 47},
  {"/m=1/t=3", 1, 3, "", "", 0, 27},
  {"/f=c:\\my pictures\\b.jpg /m=1", 1, 9999, "c:\\my pictures\\b.jpg", "", 0, 43},
  {"/d=c:\\scans  /m=0 /t=9", 0, 9, "", "c:\\scans", 0, 15},
  {"/dbg=2", 9999, 9999, "", "", 2, 0},
  {"/m=x /t=10", 0, 10, "", "", 0, 6},
  {"/m=1 /m=0 /t=1", 0, 1, "", "", 0, 29},
  {"/m=  1 /t=7", 1, 7, "", "", 0, 14},
  {"/m=7 /t=1", 7, 1, "", "", 0, 0},
  {"/q=1 /m /t=13", 9999, 13, "", "", 0, 0},
  {"start /m=0 /t=99999999999999999999", 0, 999999999, "", "", 0, 0},
};
// clang-format on

TEST(QCTRCommandLine, ReadsEachLineIntoItsOptionsAndStartPage) {
  for (const Line& line : kLines) {
    SCOPED_TRACE(line.text);
    CQCTRCommandLine command;
    ASSERT_TRUE(command.ProcessCommandLine(line.text, nullptr, FALSE));
    EXPECT_EQ(command.m_nMode, line.mode);
    EXPECT_EQ(command.m_nTask, line.task);
    EXPECT_STREQ(command.m_strFile, line.file);
    EXPECT_STREQ(command.m_strDir, line.dir);
    EXPECT_EQ(command.m_nDebugLevel, line.debugLevel);
    EXPECT_EQ(command.m_nStartPage, line.startPage);
    EXPECT_FALSE(command.m_strCmdLine.IsEmpty());
  }
}

TEST(QCTRCommandLine, LinesWithoutOptionsOpenTheDefaultView) {
  for (const char* text : {"", "-101", "-104 3", "photos"}) {
    SCOPED_TRACE(text);
    CQCTRCommandLine command;
    EXPECT_TRUE(command.ProcessCommandLine(text, nullptr, FALSE));
    EXPECT_TRUE(command.m_strCmdLine.IsEmpty());
    EXPECT_EQ(command.m_nMode, CQCTRCommandLine::kNotGiven);
    EXPECT_EQ(command.m_nStartPage, 0);
  }
}

TEST(QCTRCommandLine, TheEditorAndTheSearchOpenNoMainDialog) {
  CQCTRCommandLine command;
  EXPECT_FALSE(command.ProcessCommandLine("/m=2", nullptr, FALSE));
  EXPECT_FALSE(command.ProcessCommandLine("/m=2", nullptr, TRUE));
  EXPECT_FALSE(command.ProcessCommandLine("/m=3", nullptr, FALSE));
  // A forwarded search goes on as any other mode.
  EXPECT_TRUE(command.ProcessCommandLine("/m=3", nullptr, TRUE));
}

TEST(QCTRCommandLine, TellsTheSearchModeAndLeavesItselfReset) {
  struct Case {
    const char* text;
    BOOL search;
  };
  for (const Case& c : {Case{"/m=3", TRUE}, Case{"/M=3 /f=a.jpg", TRUE}, Case{"/m=1", FALSE}, Case{"-0", FALSE},
                        Case{"", FALSE}}) {
    SCOPED_TRACE(c.text);
    CQCTRCommandLine command;
    EXPECT_EQ(command.IsAppSearchMode(c.text), c.search);
    EXPECT_TRUE(command.m_strCmdLine.IsEmpty());
    EXPECT_EQ(command.m_nMode, CQCTRCommandLine::kNotGiven);
    EXPECT_EQ(command.m_nTask, CQCTRCommandLine::kNotGiven);
    EXPECT_TRUE(command.m_strFile.IsEmpty());
  }
}

TEST(QCTRCommandLine, ASecondCenterForwardsItsLowerCasedLineAndEnds) {
  HWND running = makeRunningCenter("Scanner Center");
  ASSERT_NE(running, nullptr);

  CQCTRCommandLine command;
  EXPECT_FALSE(command.ProcessCommandLine("/M=1 /F=X.jpg", running, FALSE));
  // An empty line forwards nothing.
  EXPECT_FALSE(command.ProcessCommandLine("", running, FALSE));
  ASSERT_EQ(forwardedLines().size(), 1u);
  EXPECT_EQ(forwardedLines()[0], std::string("/m=1 /f=x.jpg", 14));
  DestroyWindow(running);
}

// The demo edition scans on the network: a scan-view line for a network
// device is refused with its notice and opens nothing; the file view, and a
// scan-view line for a local device, go on.
TEST(QCTRCommandLine, AScanViewLineForANetworkDeviceIsRefusedWithItsNotice) {
  center::testing::CenterResources resources;
  ASSERT_NE(resources.module(), nullptr);
  platform::setRootSetting("messagebox", "ok");
  const struct {
    BOOL network;
    const char* line;
    BOOL goesOn;
  } cases[] = {
      {TRUE, "/m=0 /t=9", FALSE},
      {TRUE, "/m=x", FALSE},  // not a number: mode 0
      {TRUE, "/m=1 /t=2", TRUE},
      {FALSE, "/m=0 /t=9", TRUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.network ? " on the network" : " on USB"));
    AIO_SCAN_DEVICE_INFO device{};
    device.bNetwork = c.network;
    std::strcpy(device.szDisplayName, "Hall Scanner");
    GetDevModeHolder().SetScanDeviceInfo(device);
    std::remove((platform::rootPath() + "/user/messageboxes.log").c_str());
    CQCTRCommandLine command;
    EXPECT_EQ(command.ProcessCommandLine(c.line, nullptr, FALSE), c.goesOn);
    std::ifstream file(platform::rootPath() + "/user/messageboxes.log");
    const std::string boxes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (c.goesOn) {
      EXPECT_EQ(boxes, "");
    } else {
      // Caption 3933 and text 3942, OK alone, answered OK.
      EXPECT_EQ(boxes.rfind("Scanner Center\tThis device is on the network: scanning from the command line", 0), 0u)
          << boxes;
      EXPECT_NE(boxes.find("\t0x00000000\t1"), std::string::npos) << boxes;
    }
  }
  GetDevModeHolder().SetScanDeviceInfo({});
}

// The search sends the panel its application list on an edition with the
// download, unless that edition scans on the network and the device is a
// network one; a download that fails is only logged (here there is no scan
// core to send to), and the center ends all the same.
TEST(QCTRCommandLine, TheSearchDownloadsTheListAndLogsAFailedDownload) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  const DWORD toFile = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&toFile), sizeof toFile);
  RegCloseKey(key);
  platform::setRootSetting("messagebox", "ok");
  const std::string failed = "CQCTRCommandLine::ProcessCommandLine Failed to \t\t\t\t\t\t\t\t\t  download the applist";
  const struct {
    const char* what;
    DWORD download;
    DWORD networkScanning;
    BOOL network;
    const char* line;
    bool tried;
  } cases[] = {
      {"the download on a local device", 1, 0, FALSE, "/m=3", true},
      {"the download and network scanning on a local device", 1, 1, FALSE, "/m=3", true},
      {"the download on a network device of a local edition", 1, 0, TRUE, "/m=3", true},
      {"the download and network scanning on a network device", 1, 1, TRUE, "/m=3", false},
      {"no download", 0, 0, FALSE, "/m=3", false},
      {"the download with another mode", 1, 0, FALSE, "/m=2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui::testing::OptionLibrary edition("pnqtjswr.dll", {ui::testing::number("IDO_OPPANELAPPDOWNLOAD", c.download),
                                                        ui::testing::number("IDO_AIO_NETWORKSCANNING_SUPPORT",
                                                                            c.networkScanning)});
    AIO_SCAN_DEVICE_INFO device{};
    device.bNetwork = c.network;
    std::strcpy(device.szDisplayName, "Hall Scanner");
    GetDevModeHolder().SetScanDeviceInfo(device);
    DeleteFileA("C:\\pnqtgui.log");
    {
      CQCTRCommandLine command;
      EXPECT_FALSE(command.ProcessCommandLine(c.line, nullptr, FALSE));
    }
    const std::string log = platform::testing::readText("C:\\pnqtgui.log");
    const std::size_t at = log.find(failed);
    ASSERT_EQ(at != std::string::npos, c.tried) << log;
    // The log's last entry, with only the log's own line end after it.
    if (c.tried) EXPECT_EQ(log.substr(at), failed + "\n") << log;
  }
  GetDevModeHolder().SetScanDeviceInfo({});
}

}  // namespace
