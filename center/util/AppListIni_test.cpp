// The application list's INI reader on whole files and on files cut short
// or malformed, as an edited or damaged "QCTR_APP.INI" would be.
#include "center/util/AppListIni.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using center::util::AppListIni;
using center::util::parseAppListIni;

// One block in the shape the reader expects: four value lines and a blank one, with an Args line
// before the blank one on request. The program carries a folder, so the tests also see it
// stripped.
std::string block(int n, const std::string& program, const std::string& name, bool args = false) {
  const std::string k = "App" + std::to_string(n);
  std::string text = k + ".Exe=\"C:\\Somewhere\\" + program + "\"\r\n" + k + ".Name=\"" + name + "\"\r\n" + k +
                     ".ShortName=\"" + name + " short\"\r\n" + k + ".FileTypes=\"JPG,TIF\"\r\n";
  text += args ? k + ".Args=\"/x\"\r\n\r\n" : "\r\n";
  return text;
}

// The names in this section carry no quotes, unlike the values of a block.
const std::string kNoDup = "[NoDup]\r\nCount=1\r\nNoDup1=one.exe\r\n";

TEST(AppListIniTest, BlocksAreReadInOrderWithTheirValuesAndTheNoDuplicateNames) {
  AppListIni ini;
  // The lines before the section must be passed over. The first block has an Args line, so the
  // second is read rightly only if the reader takes one line more for the first.
  ASSERT_TRUE(parseAppListIni("; comment\r\nx=1\r\n[Application]\r\nCount=2\r\n" + block(1, "one.exe", "One", true) +
                                  block(2, "two.exe", "Two") + kNoDup,
                              ini));
  ASSERT_EQ(ini.applications.size(), 2u);
  EXPECT_EQ(ini.applications[0].number, "1");
  EXPECT_EQ(ini.applications[0].program, "one.exe");
  EXPECT_EQ(ini.applications[0].displayName, "One");
  EXPECT_EQ(ini.applications[0].shortName, "One short");
  EXPECT_EQ(ini.applications[0].fileTypes, "JPG,TIF");
  EXPECT_EQ(ini.applications[1].program, "two.exe");
  ASSERT_EQ(ini.noDuplicates.size(), 1u);
  EXPECT_EQ(ini.noDuplicates[0], "one.exe");
}

TEST(AppListIniTest, AMalformedOrShortFileIsATruncatedOneAndGivesNothing) {
  const std::string head = "[Application]\r\nCount=1\r\n";
  struct Case {
    const char* what;
    std::string text;
  };
  // Each file breaks one rule of the format. The lines around the broken one are kept well formed
  // where the case allows it, so that the named defect is what ends the read.
  const Case cases[] = {
      {"no application section", "Count=1\r\n" + block(1, "one.exe", "One") + kNoDup},
      {"count line without =", head.substr(0, 15) + "Count 1\r\n" + block(1, "one.exe", "One") + kNoDup},
      {"program line without =",
       head + "App1.Exe\r\nApp1.Name=\"a\"\r\nApp1.ShortName=\"a\"\r\nx=\"y\"\r\n\r\n" + kNoDup},
      {"program line ending at =",
       head + "App1.Exe=\r\nApp1.Name=\"a\"\r\nApp1.ShortName=\"a\"\r\nx=\"y\"\r\n\r\n" + kNoDup},
      {"name without its closing quote",
       head + "App1.Exe=\"a.exe\"\r\nApp1.Name=\"a\r\nApp1.ShortName=\"a\"\r\nx=\"y\"\r\n\r\n" + kNoDup},
      {"name line ending at =",
       head + "App1.Exe=\"a.exe\"\r\nApp1.Name=\r\nApp1.ShortName=\"a\"\r\nx=\"y\"\r\n\r\n" + kNoDup},
      {"fewer blocks than counted", "[Application]\r\nCount=2\r\n" + block(1, "one.exe", "One") + kNoDup},
      {"ends inside a block", head + "App1.Exe=\"a.exe\"\r\nApp1.Name=\"a\"\r\n"},
      {"ends after the Args line", head + "App1.Exe=\"a.exe\"\r\nApp1.Name=\"a\"\r\nApp1.ShortName=\"a\"\r\n"
                                          "App1.FileTypes=\"a\"\r\nApp1.Args=\"\"\r\n"},
      {"no NoDup section", head + block(1, "one.exe", "One")},
      {"NoDup entry without =", head + block(1, "one.exe", "One") + "[NoDup]\r\nCount=1\r\nNoDup1\r\n"},
      {"fewer NoDup entries than counted",
       head + block(1, "one.exe", "One") + "[NoDup]\r\nCount=2\r\nNoDup1=a.exe\r\n"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    AppListIni ini;
    EXPECT_FALSE(parseAppListIni(c.text, ini)) << c.what;
    // In the cases that fail in or before the second section, whole blocks have already been read,
    // so an empty list shows that they were thrown away again.
    EXPECT_TRUE(ini.applications.empty()) << c.what;
    EXPECT_TRUE(ini.noDuplicates.empty()) << c.what;
  }
}

TEST(AppListIniTest, CountsAreClampedAndValuesCutToTheirFields) {
  struct Case {
    const char* count;
    std::size_t blocks;  // blocks in the file
    std::size_t read;
  };
  // The files for the two large counts hold 101 blocks, one more than the limit, so it is the
  // clamp and not the end of the file that stops the reading. The 101st block is then skipped on
  // the way to "[NoDup]". The eleven-digit count does not fit in 32 bits.
  const Case cases[] = {{"-5", 0, 0}, {"0", 0, 0}, {"3", 3, 3}, {"99999999999", 101, 100}, {"250", 101, 100}};
  for (const Case& c : cases) {
    std::string text = std::string("[Application]\r\nCount=") + c.count + "\r\n";
    for (std::size_t i = 0; i < c.blocks; ++i)
      text += block(static_cast<int>(i + 1), "p" + std::to_string(i) + ".exe", "P");
    AppListIni ini;
    ASSERT_TRUE(parseAppListIni(text + kNoDup, ini)) << c.count;
    EXPECT_EQ(ini.applications.size(), c.read) << c.count;
  }
  // A line past 255 characters is cut there: the name keeps what fits in
  // the record's field.
  const std::string longName(200, 'n');
  AppListIni ini;
  // The program line is cut to 255 characters: 10 go to the key, "=" and the quote, which leaves
  // 245 of the 300 letters and no closing quote. That is accepted for the program only. The name
  // line has 11 + 200 + 1 = 212 characters, so its quote survives and the 99-character field does
  // the cutting.
  ASSERT_TRUE(parseAppListIni("[Application]\r\nCount=1\r\nApp1.Exe=\"" + std::string(300, 'x') +
                                  ".exe\"\r\nApp1.Name=\"" + longName +
                                  "\"\r\nApp1.ShortName=\"s\"\r\n"
                                  "App1.FileTypes=\"" +
                                  std::string(230, 'T') + "\"\r\n\r\n" + kNoDup,
                              ini));
  ASSERT_EQ(ini.applications.size(), 1u);
  // The program comes out at 245 characters, so the line limit cuts it before the field limit
  // could.
  EXPECT_LE(ini.applications[0].program.size(), 259u);
  EXPECT_FALSE(ini.applications[0].program.empty());
  EXPECT_LE(ini.applications[0].displayName.size(), 99u);
  // 16 characters before the value, 230 in it and the closing quote make 247, so this line stays
  // whole.
  EXPECT_EQ(ini.applications[0].fileTypes.size(), 230u);
}

}  // namespace
