// Sounds and the wallpaper, which are recorded under the root instead of
// played or shown.
#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives the sound and wallpaper calls through the public API, then compares the return values,
// last errors and log files under the root. Both tests create their own files first and compare a
// whole log at the end, so an extra line fails them as surely as a missing one. They therefore
// count on logs that are empty when they start.
std::vector<std::string> soundLog() {
  std::ifstream log(platform::rootPath() + "/user/sounds.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

// An empty file is enough, since the code under test looks at attributes and not contents. A
// failed assertion here leaves only this helper; the calling test runs on.
void makeFile(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  CloseHandle(file);
}

TEST(PlaySound, WhatWouldPlayIsRecordedWithTheFileTheSystemsSearchFinds) {
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, sizeof windows);
  ASSERT_TRUE(CreateDirectoryA((std::string(windows) + "\\Media").c_str(), nullptr));
  makeFile((std::string(windows) + "\\Media\\qzv_ntmg.wav").c_str());
  makeFile("C:\\alert.wav");
  // The current directory is searched first, which is how the bare name of alert.wav is found in
  // the drive's root.
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));

  EXPECT_TRUE(PlaySoundA("qzv_ntmg.wav", nullptr, SND_FILENAME | SND_ASYNC));
  // The lookup ignores case, and the log keeps the spelling asked for rather than the one on disk.
  EXPECT_TRUE(PlaySoundA("ALERT.WAV", nullptr, SND_FILENAME));
  EXPECT_TRUE(PlaySoundA("missing.wav", nullptr, SND_FILENAME | SND_ASYNC));
  // SND_NODEFAULT turns the same missing file from a logged default into a failure that leaves no
  // line.
  EXPECT_FALSE(PlaySoundA("missing.wav", nullptr, SND_FILENAME | SND_NODEFAULT));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(PlaySoundA("SystemAsterisk", nullptr, SND_ALIAS | SND_ASYNC));
  EXPECT_TRUE(PlaySoundA(MAKEINTRESOURCEA(12), nullptr, SND_RESOURCE));
  // Stopping plays nothing.
  EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
  EXPECT_TRUE(PlaySoundA("qzv_ntmg.wav", nullptr, SND_PURGE));

  // Eight calls leave five lines: the refused file and the two stopping calls add none. The last
  // column is the flags, so SND_FILENAME with SND_ASYNC reads 0x00020001.
  EXPECT_EQ(soundLog(), (std::vector<std::string>{
                            "file\tqzv_ntmg.wav\tC:\\WINDOWS\\Media\\qzv_ntmg.wav\t0x00020001",
                            "file\tALERT.WAV\tC:\\ALERT.WAV\t0x00020000",
                            "file\tmissing.wav\tdefault\t0x00020001",
                            "alias\tSystemAsterisk\t\t0x00010001",
                            "resource\t#12\t\t0x00040004",
                        }));
}

TEST(Wallpaper, TheRootKeepsThePictureSetAndAMissingOneIsRefused) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr));
  makeFile("C:\\Scans\\photo.bmp");
  // Makes the bare name below resolve, so the test can see that the full path is stored.
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Scans"));
  char path[] = "photo.bmp";
  EXPECT_TRUE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path, SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE));
  char current[MAX_PATH] = {};
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETDESKWALLPAPER, sizeof current, current, 0));
  EXPECT_STREQ(current, "C:\\Scans\\photo.bmp");
  HKEY desktop = nullptr;
  // SPIF_UPDATEINIFILE asks for the registry copy as well, so the value is read directly rather
  // than through the getter.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &desktop), ERROR_SUCCESS);
  char stored[MAX_PATH] = {};
  DWORD size = sizeof stored;
  EXPECT_EQ(RegQueryValueExA(desktop, "Wallpaper", nullptr, nullptr, reinterpret_cast<BYTE*>(stored), &size),
            ERROR_SUCCESS);
  RegCloseKey(desktop);
  EXPECT_STREQ(stored, "C:\\Scans\\photo.bmp");

  // A missing file, or a folder, changes nothing.
  char missing[] = "C:\\Scans\\gone.bmp";
  char folder[] = "C:\\Scans";
  EXPECT_FALSE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, missing, SPIF_UPDATEINIFILE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, folder, 0));
  // Eight bytes cannot hold the 18 characters and their terminator.
  char small[8] = {};
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETDESKWALLPAPER, sizeof small, small, 0));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // Read again after both refusals to show that the earlier picture survived them.
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETDESKWALLPAPER, sizeof current, current, 0));
  EXPECT_STREQ(current, "C:\\Scans\\photo.bmp");

  // None, for this session only.
  char none[] = "";
  // Without SPIF_UPDATEINIFILE the registry still names photo.bmp, so the empty answer below shows
  // that the root's own record comes first.
  EXPECT_TRUE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, none, 0));
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETDESKWALLPAPER, sizeof current, current, 0));
  EXPECT_STREQ(current, "");
  std::ifstream log(platform::rootPath() + "/user/wallpaper.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  // The two refused sets are absent. The first line's 3 is both flags together, and the second
  // starts with a tab because its path is empty.
  EXPECT_EQ(lines, (std::vector<std::string>{"C:\\Scans\\photo.bmp\t0x00000003", "\t0x00000000"}));
}

}  // namespace
