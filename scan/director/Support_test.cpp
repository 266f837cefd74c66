// The scan support code the scan core and the device monitor share: the
// configuration library found only where it belongs, the scan logger, and
// packed DIBs read back as they were made.
#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/ProgramRun.h"
#include "platform/testing/TempRoot.h"
#include "scan/director/ConfigDll.h"
#include "scan/director/PackedDib.h"
#include "scan/director/ScanLogger.h"
#include "scan/director/testing/DirectorTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace scan {
namespace {

using namespace scan::testing;

std::string driverFolder3() {
  char directory[MAX_PATH] = {};
  DWORD needed = 0;
  GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(directory), sizeof directory, &needed);
  const std::string folder = std::string(directory) + "\\3\\";
  for (std::size_t at = folder.find('\\', 3); at != std::string::npos; at = folder.find('\\', at + 1))
    CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
  return folder;
}

std::string programFolder() { return std::string(platform::kProgramFolderWindowsPath) + "\\"; }

// The probe program's model name (its prefix "scan_" ... is "scan"; the
// probe's is "cfgp", whose library the program folder lacks).
std::string probedModel() {
  const platform::testing::ProgramRun run = platform::testing::runProgram("cfgprobe", {});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string out = run.out;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

TEST(ConfigDllTest, ThePrefixIsTheProgramsFirstFourCharacters) { EXPECT_EQ(ConfigDll::getModulePrefix(), "scan"); }

// This program's library lies in the program folder; copies of another
// one in the driver folder and the current folder are not taken.
TEST(ConfigDllTest, TheProgramFoldersLibraryComesFirst) {
  ASSERT_TRUE(CopyFileA((programFolder() + "wxhdcfg.so").c_str(), (driverFolder3() + "scancfg.so").c_str(), FALSE));
  ASSERT_TRUE(CreateDirectoryA("C:\\Here", nullptr));
  ASSERT_TRUE(CopyFileA((programFolder() + "wxhdcfg.so").c_str(), "C:\\Here\\scancfg.so", FALSE));
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Here"));
  ConfigDll config;
  HGLOBAL block = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(config.getConfigData(CONFIG_MODEL_NAME, 0, &block, &size));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(size, sizeof "Program Folder Model");
  EXPECT_EQ(GlobalSize(block), size);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "Program Folder Model");
  GlobalUnlock(block);
  GlobalFree(block);
  EXPECT_EQ(config.getConfigText(CONFIG_REGISTRY_ROOT), "Software\\ScanTest");
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
}

// An item that claims more than any item holds, or one the library lacks:
// FALSE, no block.
TEST(ConfigDllTest, AnItemOfAnImpossibleSizeOrNoneIsRefused) {
  ConfigDll config;
  HGLOBAL block = reinterpret_cast<HGLOBAL>(1);
  DWORD size = 7;
  EXPECT_FALSE(config.getConfigData(CONFIG_SHORT_PREFIX, 0, &block, &size));
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(config.getConfigData(CONFIG_USAGE_FILE, 0, &block, &size));
  EXPECT_FALSE(config.getConfigData(CONFIG_MODEL_NAME, 0, nullptr, &size));
}

TEST(ConfigDllTest, WithoutOneInTheProgramFolderTheDriverFoldersLibraryIsTaken) {
  EXPECT_EQ(probedModel(), "<none>");
  ASSERT_TRUE(CopyFileA((programFolder() + "wxhdcfg.so").c_str(), (driverFolder3() + "cfgpcfg.so").c_str(), FALSE));
  EXPECT_EQ(probedModel(), "Sablequist R7430");
}

// A library in the current folder (the probe starts in "C:\") is never taken.
TEST(ConfigDllTest, TheCurrentFoldersLibraryIsNeverTaken) {
  ASSERT_TRUE(CopyFileA((programFolder() + "wxhdcfg.so").c_str(), "C:\\cfgpcfg.so", FALSE));
  ASSERT_TRUE(CopyFileA((programFolder() + "wxhdcfg.so").c_str(), "C:\\cfgpcfg.dll", FALSE));
  EXPECT_EQ(probedModel(), "<none>");
}

TEST(ScanLoggerTest, TheLogLiesBesideTheProgramOrInTheWindowsFolder) {
  EXPECT_EQ(ScanLogger::logFileFor("C:\\Tools\\pnqtmon.exe", "pnqt"), "C:\\Tools\\pnqtscan.log");
  EXPECT_EQ(ScanLogger::logFileFor("C:\\Program Files\\PNQT\\pnqtmon.exe", "pnqt"), "C:\\WINDOWS\\pnqtscan.log");
  EXPECT_EQ(ScanLogger::logFileFor("c:\\program files\\pnqt\\PNQTMON.EXE", "PNQT"), "C:\\WINDOWS\\PNQTscan.log");
}

// The process's logger is the scan logger; its level comes from "logger"
// under the configuration's root, model and "Scan".
TEST(ScanLoggerTest, ScanLinesAreWrittenAtTheLevelTheSettingsAllow) {
  BasicLogger* logger = ScanLogger::instance();
  ASSERT_NE(logger, nullptr);
  EXPECT_EQ(BasicLogger::getInstance(), logger);
  EXPECT_EQ(ScanLogger::instance(), logger);
  auto* scanLogger = dynamic_cast<ScanLogger*>(logger);
  ASSERT_NE(scanLogger, nullptr);
  EXPECT_EQ(scanLogger->settingsKey(), "Software\\ScanTest\\Program Folder Model\\Scan");
  EXPECT_EQ(logger->getLogFilePath(), "C:\\WINDOWS\\scanscan.log");

  scanLog(logChannelSCW, 8, "not yet");
  scanLog(logChannelSCW, 1, "an error always");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\ScanTest\\Program Folder Model\\Scan", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD level = 8;
  ASSERT_EQ(RegSetValueExA(key, "logger", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&level), sizeof level),
            ERROR_SUCCESS);
  RegCloseKey(key);
  scanLog(logChannelSCW, 8, "a scan line");
  scanLog(logChannelMON, 8, "a monitor line");
  scanLog(logChannelSCW, 4, "a level not asked");

  const std::vector<BYTE> bytes = fileBytes("C:\\WINDOWS\\scanscan.log");
  const std::string log(bytes.begin(), bytes.end());
  EXPECT_EQ(log.find("not yet"), std::string::npos);
  EXPECT_NE(log.find("an error always"), std::string::npos);
  // The channel's name in 25 columns, a blank, the text.
  EXPECT_NE(log.find("SCW" + std::string(23, ' ') + "a scan line\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("MON" + std::string(23, ' ') + "a monitor line\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("a level not asked"), std::string::npos);
  BasicLogger::destroyInstance();
}

// A DIB whose rows run from the top, with a table of fewer colours than
// its depth holds: read back bottom-up with its own table.
TEST(PackedDibTest, ATopDownDibWithAShortTableReadsBackBottomUp) {
  const int width = 5;
  const int height = 3;
  const DWORD row = dibRowBytes(width, 8);
  std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD) + row * height);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = -height;
  header.biPlanes = 1;
  header.biBitCount = 8;
  header.biClrUsed = 2;
  std::memcpy(block.data(), &header, sizeof header);
  const RGBQUAD colors[2] = {{0, 0, 255, 0}, {255, 0, 0, 0}};  // red, blue
  std::memcpy(block.data() + sizeof header, colors, sizeof colors);
  BYTE* rows = block.data() + sizeof header + sizeof colors;
  for (int x = 0; x < width; ++x) rows[x] = 1;  // the top row blue
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, block.size());
  std::memcpy(GlobalLock(handle), block.data(), block.size());
  GlobalUnlock(handle);
  platform::DibImage image;
  ASSERT_EQ(readPackedDib(handle, image), 0u);
  EXPECT_GT(image.header.biHeight, 0);
  ASSERT_EQ(image.colors.size(), 2u);
  EXPECT_EQ(pixelAt(image, 2, 0), 0x0000FFu);
  EXPECT_EQ(pixelAt(image, 2, 2), 0xFF0000u);
  // A table that claims more colours than 8 bits hold.
  header.biClrUsed = 257;
  std::memcpy(GlobalLock(handle), &header, sizeof header);
  GlobalUnlock(handle);
  EXPECT_EQ(readPackedDib(handle, image), static_cast<DWORD>(ERROR_INVALID_DATA));
  GlobalFree(handle);
  EXPECT_EQ(readPackedDib(nullptr, image), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
}  // namespace scan
