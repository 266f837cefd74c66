// Sounds, which are recorded under the root instead of played.
#include "platform/files/files.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> soundLog() {
  std::ifstream log(platform::rootPath() + "/user/sounds.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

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
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));

  EXPECT_TRUE(PlaySoundA("qzv_ntmg.wav", nullptr, SND_FILENAME | SND_ASYNC));
  EXPECT_TRUE(PlaySoundA("ALERT.WAV", nullptr, SND_FILENAME));
  EXPECT_TRUE(PlaySoundA("missing.wav", nullptr, SND_FILENAME | SND_ASYNC));
  EXPECT_FALSE(PlaySoundA("missing.wav", nullptr, SND_FILENAME | SND_NODEFAULT));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(PlaySoundA("SystemAsterisk", nullptr, SND_ALIAS | SND_ASYNC));
  EXPECT_TRUE(PlaySoundA(MAKEINTRESOURCEA(12), nullptr, SND_RESOURCE));
  // Stopping plays nothing.
  EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
  EXPECT_TRUE(PlaySoundA("qzv_ntmg.wav", nullptr, SND_PURGE));

  EXPECT_EQ(soundLog(), (std::vector<std::string>{
                            "file\tqzv_ntmg.wav\tC:\\WINDOWS\\Media\\qzv_ntmg.wav\t0x00020001",
                            "file\tALERT.WAV\tC:\\ALERT.WAV\t0x00020000",
                            "file\tmissing.wav\tdefault\t0x00020001",
                            "alias\tSystemAsterisk\t\t0x00010001",
                            "resource\t#12\t\t0x00040004",
                        }));
}

}  // namespace
