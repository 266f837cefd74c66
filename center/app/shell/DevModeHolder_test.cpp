// The center's settings holder and GUI log as the pages use them: the
// window title from the center's resources, the device record start-up
// writes, image copies, and log entries appended to one file.
#include "center/app/shell/DevModeHolder.h"

#include "center/app/shell/AIOGuiLog.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

namespace {

// The center's resource library of the program's folder made the resource
// module, as start-up does.
HMODULE useCenterResources() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string file(path);
  file = file.substr(0, file.rfind('\\') + 1) + "center-dialogs\\pnqtaior.dll";
  HMODULE resources = LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (resources) AfxSetResourceHandle(resources);
  return resources;
}

// The demo edition scans on the network: the title names the device, so
// that one center runs per device.
TEST(DevModeHolder, OnANetworkScanningEditionTheTitleNamesTheDevice) {
  HMODULE resources = useCenterResources();
  ASSERT_NE(resources, nullptr);
  CDevModeHolder holder;
  holder.SetScanDeviceName("Office Scanner");
  CString title;
  holder.FormatTitle(title, TRUE);
  EXPECT_STREQ(title, "Scanner Center - <Office Scanner>");
  holder.FormatTitle(title, FALSE);
  EXPECT_STREQ(title, "Scanner Center");
  EXPECT_EQ(holder.IsNetworkDevice(), FALSE);
  AIO_SCAN_DEVICE_INFO network{};
  network.bNetwork = 1;
  std::strcpy(network.szDisplayName, "Hall Scanner");
  holder.SetScanDeviceInfo(network);
  EXPECT_EQ(holder.IsNetworkDevice(), TRUE);
  AfxSetResourceHandle(AfxGetInstanceHandle());
  FreeLibrary(resources);
}

TEST(DevModeHolder, AnEmptyTitleStringGetsNoDeviceName) {
  // The program's own module holds no string 65.
  AfxSetResourceHandle(AfxGetInstanceHandle());
  CDevModeHolder holder;
  AIO_SCAN_DEVICE_INFO network{};
  network.bNetwork = 1;
  std::strcpy(network.szDisplayName, "Hall Scanner");
  holder.SetScanDeviceInfo(network);
  CString title = "old";
  holder.FormatTitle(title, TRUE);
  EXPECT_STREQ(title, "");
}

TEST(DevModeHolder, ADeviceNameMakesALocalRecordAndALongOneIsCut) {
  CDevModeHolder holder;
  AIO_SCAN_DEVICE_INFO network{};
  network.bNetwork = 1;
  std::memset(network.szSecondName, 'x', sizeof network.szSecondName - 1);
  holder.SetScanDeviceInfo(network);
  holder.SetScanDeviceName("Office Scanner");
  const AIO_SCAN_DEVICE_INFO& record = holder.GetScanDeviceInfo();
  EXPECT_EQ(record.bNetwork, 0);
  EXPECT_STREQ(record.szDisplayName, "Office Scanner");
  EXPECT_EQ(record.szSecondName[0], '\0');

  holder.SetScanDeviceName(CString(std::string(400, 'n').c_str()));
  EXPECT_EQ(std::strlen(holder.GetScanDeviceInfo().szDisplayName), 259u);
}

TEST(DevModeHolder, AnImageIsCopiedWholeAndNothingReplacesItWithNothing) {
  HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE, 64);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(image));
  for (int i = 0; i < 64; ++i) bytes[i] = static_cast<unsigned char>(i);
  GlobalUnlock(image);

  CDevModeHolder holder;
  ASSERT_TRUE(holder.SetFilePreviewImage(image));
  HGLOBAL copy = holder.GetFilePreviewImage();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, image);
  EXPECT_EQ(GlobalSize(copy), 64u);
  EXPECT_EQ(std::memcmp(GlobalLock(copy), GlobalLock(image), 64), 0);
  GlobalUnlock(copy);
  GlobalUnlock(image);

  EXPECT_FALSE(holder.SetFilePreviewImage(nullptr));
  EXPECT_EQ(holder.GetFilePreviewImage(), nullptr);
  HGLOBAL target = image;
  EXPECT_EQ(CopyHGlobal(nullptr, &target), 0);
  EXPECT_EQ(target, image);
  GlobalFree(image);
}

TEST(AIOGuiLog, TwoWritesAppendTwoStampedTextsWithoutALineBetween) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  const DWORD on = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
  RegCloseKey(key);
  DeleteFileA("C:\\pnqtgui.log");
  {
    CAIOGuiLog log;
    log.Write("Device Install IS in progress!");
    log.Write("No device install in progress.");
  }
  const std::string text = platform::testing::readText("C:\\pnqtgui.log");
  static const std::regex entries(
      "[0-9]{2}:[0-9]{2}:[0-9]{2} <[A-Z][a-z]+ [0-9]{2}, [0-9]{4}>  Device Install IS in progress!"
      "[0-9]{2}:[0-9]{2}:[0-9]{2} <[A-Z][a-z]+ [0-9]{2}, [0-9]{4}>  No device install in progress\\.");
  EXPECT_TRUE(std::regex_match(text, entries)) << text;
}

}  // namespace
