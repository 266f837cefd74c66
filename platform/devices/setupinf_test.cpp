#include "platform/devices/devices.h"
#include "platform/files/testing/FileHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::testing::writeText;

constexpr const char* kPrinterInf =
    "; the model's printer INF\r\n"
    "[Version]\r\n"
    "Signature=\"$Windows NT$\"\r\n"
    "Class=Printer\r\n"
    "\r\n"
    "[PreUninstallCheck]\r\n"
    "IDS_QCTR_PROGRAM_ACTIVE, pnqtqctr.exe , pnqtscan.exe ; a comment\r\n"
    "LoneLine\r\n"
    "\r\n"
    "[Uninstall]\r\n"
    "PreExecute = 120000, \"%32768%\\%Model%\\tool.exe\" -u\r\n"
    "Other = 1\r\n"
    "PreExecute = 500,%11%\\pnqtlsnt.exe, \\\r\n"
    "  \"a \"\"quoted\"\" text\"\r\n"
    "[uninstall]\r\n"
    "PreExecute = 1,100%%\r\n"
    "[Strings]\r\n"
    "Model = \"Nuvela K470\"\r\n";

class SetupInf : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, sizeof folder);
    inf = std::string(folder) + "\\inf";
    CreateDirectoryA(inf.c_str(), nullptr);
    ASSERT_TRUE(writeText(inf + "\\oem3.inf", kPrinterInf));
    ASSERT_TRUE(writeText(inf + "\\old.inf", "[Version]\r\nSignature=$Windows 3.1$\r\n"));
    ASSERT_TRUE(writeText(inf + "\\scanner.inf", "[Version]\nSignature=$Chicago$\nClass=Image\n"));
  }

  std::string text(INFCONTEXT* context) {
    DWORD needed = 0;
    EXPECT_TRUE(SetupGetLineTextA(context, nullptr, nullptr, nullptr, nullptr, 0, &needed));
    std::string buffer(needed, '\0');
    EXPECT_TRUE(SetupGetLineTextA(context, nullptr, nullptr, nullptr, buffer.data(), needed, nullptr));
    return buffer.c_str();
  }

  std::string inf;
};

std::vector<std::string> names(DWORD style) {
  DWORD needed = 0;
  EXPECT_TRUE(SetupGetInfFileListA(nullptr, style, nullptr, 0, &needed));
  std::vector<char> buffer(needed);
  EXPECT_TRUE(SetupGetInfFileListA(nullptr, style, buffer.data(), needed, nullptr));
  std::vector<std::string> list;
  for (const char* p = buffer.data(); *p; p += list.back().size() + 1) list.emplace_back(p);
  return list;
}

TEST_F(SetupInf, TheInfFolderIsListedByStyle) {
  EXPECT_EQ(names(INF_STYLE_WIN4), (std::vector<std::string>{"oem3.inf", "scanner.inf"}));
  EXPECT_EQ(names(INF_STYLE_OLDNT), (std::vector<std::string>{"old.inf"}));
  char small[4];
  DWORD needed = 0;
  EXPECT_FALSE(SetupGetInfFileListA(nullptr, INF_STYLE_WIN4, small, sizeof small, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(needed, 22u);
}

TEST_F(SetupInf, OpeningChecksTheFileItsStyleAndItsClass) {
  const struct {
    const char* name;
    const char* infClass;
    DWORD error;
  } cases[] = {
      {"oem3.inf", "Printer", 0},
      {"OEM3.INF", "printer", 0},
      {"oem3.inf", nullptr, 0},
      {"oem3.inf", "Image", ERROR_CLASS_MISMATCH},
      {"old.inf", nullptr, ERROR_WRONG_INF_STYLE},
      {"missing.inf", nullptr, ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HINF handle = SetupOpenInfFileA(c.name, c.infClass, INF_STYLE_WIN4, nullptr);
    if (c.error == 0) {
      ASSERT_NE(handle, INVALID_HANDLE_VALUE);
      SetupCloseInfFile(handle);
    } else {
      EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
  HINF byPath = SetupOpenInfFileA((inf + "\\scanner.inf").c_str(), "Image", INF_STYLE_WIN4, nullptr);
  EXPECT_NE(byPath, INVALID_HANDLE_VALUE);
  SetupCloseInfFile(byPath);
}

TEST_F(SetupInf, LinesAreWalkedWithTheirFieldsJoinedAndTheirStringsAndDirectoriesReplaced) {
  HINF handle = SetupOpenInfFileA("oem3.inf", "Printer", INF_STYLE_WIN4, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetupSetDirectoryIdA(handle, 32768, "C:\\Program Files"));
  EXPECT_FALSE(SetupSetDirectoryIdA(handle, 11, "C:\\elsewhere"));

  INFCONTEXT line{};
  ASSERT_TRUE(SetupFindFirstLineA(handle, "PreUninstallCheck", nullptr, &line));
  EXPECT_EQ(text(&line), "IDS_QCTR_PROGRAM_ACTIVE,pnqtqctr.exe,pnqtscan.exe");
  ASSERT_TRUE(SetupFindNextLine(&line, &line));
  EXPECT_EQ(text(&line), "LoneLine");
  EXPECT_FALSE(SetupFindNextLine(&line, &line));
  EXPECT_EQ(GetLastError(), ERROR_LINE_NOT_FOUND);

  // Sections of one name (in any case) are one; continued lines are joined.
  std::vector<std::string> executes;
  for (BOOL found = SetupFindFirstLineA(handle, "UNINSTALL", "preexecute", &line); found;
       found = SetupFindNextMatchLineA(&line, "PreExecute", &line))
    executes.push_back(text(&line));
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, sizeof system);
  EXPECT_EQ(executes,
            (std::vector<std::string>{"120000,C:\\Program Files\\Nuvela K470\\tool.exe -u",
                                      "500," + std::string(system) + "\\pnqtlsnt.exe,a \"quoted\" text", "1,100%"}));

  ASSERT_TRUE(SetupFindFirstLineA(handle, "Uninstall", "Other", &line));
  char field[32];
  ASSERT_TRUE(SetupGetStringFieldA(&line, 0, field, sizeof field, nullptr));
  EXPECT_STREQ(field, "Other");
  ASSERT_TRUE(SetupGetStringFieldA(&line, 1, field, sizeof field, nullptr));
  EXPECT_STREQ(field, "1");
  EXPECT_FALSE(SetupGetStringFieldA(&line, 2, field, sizeof field, nullptr));

  EXPECT_FALSE(SetupFindFirstLineA(handle, "NoSuchSection", nullptr, &line));
  EXPECT_EQ(GetLastError(), ERROR_SECTION_NOT_FOUND);
  EXPECT_FALSE(SetupFindFirstLineA(handle, "Uninstall", "PostExecute", &line));
  EXPECT_EQ(GetLastError(), ERROR_LINE_NOT_FOUND);
  // Without a context: the first line of the section with the key.
  char first[64];
  ASSERT_TRUE(SetupGetLineTextA(nullptr, handle, "Version", "Class", first, sizeof first, nullptr));
  EXPECT_STREQ(first, "Printer");
  SetupCloseInfFile(handle);
}

}  // namespace
