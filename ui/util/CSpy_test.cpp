/*
 * Exercises CSpy from the outside: a test writes the GUILOG value, constructs a CSpy, sends it
 * values or records, and compares the text of C:\pnqtgui.log with what it expects. The switch is
 * set before the CSpy is constructed. Time stamps vary from run to run, so exact comparisons go
 * through withoutStamps, and one test checks the stamp's form on the raw text.
 */
#include "ui/util/CSpy.h"

#include "platform/files/testing/FileHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <thread>

namespace {

// The type only labels the stored bytes, so the same number can be written as REG_DWORD or
// REG_BINARY. The size must stay within the 4 bytes of value, which is where the data is read
// from.
void setSwitch(DWORD value, DWORD type = REG_DWORD, DWORD size = 4) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  RegSetValueExA(key, "GUILOG", 0, type, reinterpret_cast<const BYTE*>(&value), size);
  RegCloseKey(key);
}

std::string logText() { return platform::testing::readText("C:\\pnqtgui.log"); }

// The entries of the log without their time stamps.
std::string withoutStamps(const std::string& text) {
  // Matches a stamp anywhere in the text together with its two trailing spaces, so what is left of
  // an entry begins at its type, as in "(int)-7".
  static const std::regex stamp("[0-9]{2}:[0-9]{2}:[0-9]{2} <[A-Z][a-z]+ [0-9]{2}, [0-9]{4}>  ");
  return std::regex_replace(text, stamp, "");
}

TEST(CSpyTest, TheSwitchChoosesTheOutputs) {
  struct {
    DWORD value;
    DWORD type;
    bool file;
  } const cases[] = {
      {1, REG_DWORD, true}, {3, REG_DWORD, true}, {2, REG_DWORD, false}, {4, REG_DWORD, false}, {1, REG_BINARY, false}};
  // Values 1 and 3 have bit 0 set and write the file; 2 and 4 lack it and do not, so a nonzero
  // value alone is not enough. The last case stores 1 under another type and must count as off.
  for (const auto& c : cases) {
    DeleteFileA("C:\\pnqtgui.log");
    setSwitch(c.value, c.type);
    platform::setRootSetting("messagebox", "ok");
    CSpy spy;
    spy.OutputData(CString("hello"));
    // The log was deleted at the top of the loop, so anything but the missing-file answer means
    // that this case wrote it.
    EXPECT_EQ(logText() != "<error 2>", c.file) << c.value;
  }
  // Without the key: off.
  HKEY key = nullptr;
  RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_ALL_ACCESS, &key);
  // Removes the key together with its values, so the next CSpy finds no key at all rather than a
  // value that says off.
  SHDeleteKeyA(key, "CORVEXA");
  RegCloseKey(key);
  CSpy spy;
  EXPECT_FALSE(spy.IsSpyOn());
}

TEST(CSpyTest, AUserWithoutAdministratorRightsCanTurnTheLogOn) {
  setSwitch(1);
  platform::setRootSetting("administrator", "0");
  CSpy spy;
  EXPECT_TRUE(spy.IsSpyOn());
}

TEST(CSpyTest, EntriesAreAppendedWithTheirStampAndValueForms) {
  // Text already in the file must survive as its first line, which shows that the log is appended
  // to and not started again.
  ASSERT_TRUE(platform::testing::writeText("C:\\pnqtgui.log", "earlier run\n"));
  setSwitch(1);
  CSpy spy;
  spy.OutputData(CString("text"));
  // A DWORD with its top bit set is expected as -1: the log prints it signed.
  spy.OutputData(static_cast<DWORD>(0xFFFFFFFF));
  spy.OutputData(-7);
  spy.OutputData(12L);
  spy.OutputData(1.5f);
  // Bytes are expected in hex without a leading zero and with two spaces after each: 0x1B gives
  // "1b  " and 0x00 gives "0  ".
  BYTE bytes[] = {0x1B, 0x00};
  spy.OutputData(bytes, 2);
  // The cast picks the BYTE pointer overload; a null pointer prints NULL even though the length
  // says 3.
  spy.OutputData(static_cast<BYTE*>(nullptr), 3);
  const std::string text = logText();
  EXPECT_TRUE(std::regex_search(text, std::regex("^earlier run\n[0-9]{2}:[0-9]{2}:[0-9]{2} <[A-Z][a-z]+ [0-9]{2}, "
                                                 "[0-9]{4}>  \\(char\\)text\n")))
      << text;
  EXPECT_EQ(withoutStamps(text),
            "earlier run\n(char)text\n(DWORD)-1\n(int)-7\n(long)12\n(float)1.500000\n(LPBYTE)1b  0  \n(LPBYTE)NULL\n");
}

TEST(CSpyTest, TwoThreadsWritingAtOnceLoseNoEntry) {
  setSwitch(1);
  constexpr int kEntries = 200;
  auto writer = [](const char* who) {
    // Each thread has a CSpy of its own, so the entries must stay whole across objects and not
    // just within one.
    CSpy spy;
    for (int i = 0; i < kEntries; ++i) spy.OutputData(CString(who));
  };
  std::thread a(writer, "first");
  std::thread b(writer, "second");
  a.join();
  b.join();
  const std::string text = withoutStamps(logText());
  int first = 0;
  int second = 0;
  for (std::size_t at = 0; (at = text.find("(char)", at)) != std::string::npos; ++at) {
    // The newline is part of the comparison, so an entry cut into by the other thread is not
    // counted.
    if (text.compare(at, 12, "(char)first\n") == 0) ++first;
    if (text.compare(at, 13, "(char)second\n") == 0) ++second;
  }
  EXPECT_EQ(first, kEntries);
  EXPECT_EQ(second, kEntries);
  // The two entries are 12 and 13 characters long, so 200 of each make 5000. Stray characters
  // would change the size even if both counts were right.
  EXPECT_EQ(text.size(), static_cast<std::size_t>(kEntries) * (12 + 13));
}

TEST(CSpyTest, HostRecordsPrintFieldByFieldAndMissingNestedRecordsAsAbsent) {
  setSwitch(1);
  CSpy spy;
  INKINFO ink{};
  ink.InkStyle = 1;
  ink.InkPercent1 = -1;
  ink.iLogCartID1 = 80;
  BYTE status[] = {0x01, 0x1F, 0x00};
  STATUSERROR error{status, 3};
  STATUSINFO info{4, &error, 2, 0, &ink, nullptr};
  spy.OutputData(&info);
  PORTINFO port{1, 2, {}, 0};
  // The 32 letters must be followed directly by the line end in the log, which shows that reading
  // stops before iRes.
  std::memset(port.SerialNumber, 'S', sizeof port.SerialNumber);  // no zero: read to the field's end
  spy.OutputData(&port);
  spy.OutputData(static_cast<PRINTERPORTINFO*>(nullptr));
  const std::string text = withoutStamps(logText());
  EXPECT_NE(text.find("(LPSTATUSINFO)\n\tiStatus(int)4\n\tlpStatusError->lpAlertStatusBytes(LPBYTE)1  1f  0  \n"
                      "\tiMedia(int)2\n\tiMedia2(int)0\n\tlpInk(LPINKINFO)\n\tInkStyle(DWORD)1\n"
                      "\tInkPercent1(long)-1\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\tiLogCartID1(DWORD)80\n"), std::string::npos);
  EXPECT_NE(text.find("\tlpAlign(char)NULL\n"), std::string::npos);
  EXPECT_NE(text.find("(LPPORTINFO)\n\tiPortType(DWORD)1\n\tiBidiLevel(DWORD)2\n\tSerialNumber[32](char)" +
                      std::string(32, 'S') + "\n\tiRes(DWORD)0\n"),
            std::string::npos);
  EXPECT_NE(text.find("(LPPRINTERPORTINFO)\n\tPortName[32](char)NULL\n"), std::string::npos);
  EXPECT_NE(text.find("\tPrinter_installed(char)NULL\n\tPrinter_configured(char)NULL\n"), std::string::npos);
}

}  // namespace
