// Command lines as the application object splits and reads them.
#include "platform/classlib/classlib.h"

#include <gtest/gtest.h>

namespace {

// Checks how a raw command line becomes tokens, and how those become a shell command and a file
// name. The parsing tests put a line into an application's m_lpCmdLine, have ParseCommandLine feed
// a CCommandLineInfo, and read back the fields it filled. The last test calls AfxSplitCommandLine
// directly to pin down quotes and blanks.
class TestApp : public CWinApp {};

// A program's own switch on top of the library's.
class EditorCommandLine : public CCommandLineInfo {
 public:
  void ParseParam(LPCSTR param, BOOL flag, BOOL last) override {
    // The name comes without its dash: "-s" arrives as "s" with the flag set, while a plain word s
    // has no flag and does not count.
    if (flag && CString(param) == "s") fromScan = true;
    if (last) sawLast = true;
    CCommandLineInfo::ParseParam(param, flag, last);
  }
  bool fromScan = false;
  bool sawLast = false;
};

TEST(CCommandLineInfoTest, TheFirstTokenThatIsNotAFlagIsTheFile) {
  struct Case {
    LPCSTR line;
    int command;
    LPCSTR file;
    BOOL splash;
    bool fromScan;
  };
  const Case cases[] = {
      {"", CCommandLineInfo::FileNew, "", TRUE, false},
      {"photo.jpg", CCommandLineInfo::FileOpen, "photo.jpg", FALSE, false},
      {"-s \"C:\\My Pictures\\a b.jpg\" second.jpg", CCommandLineInfo::FileOpen, "C:\\My Pictures\\a b.jpg", FALSE, true},
      {"/p doc.tif", CCommandLineInfo::FilePrint, "doc.tif", FALSE, false},
      {"/nologo", CCommandLineInfo::FileNew, "", FALSE, false},
      {"  -  x  ", CCommandLineInfo::FileOpen, "-", FALSE, false},  // a lone dash is a name
      {"/Embedding", CCommandLineInfo::FileNew, "", FALSE, false},
  };
  for (const Case& c : cases) {
    TestApp app;
    app.m_lpCmdLine = c.line;
    EditorCommandLine info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, c.command) << c.line;
    EXPECT_EQ(info.m_strFileName, c.file) << c.line;
    EXPECT_EQ(info.m_bShowSplash, c.splash) << c.line;
    EXPECT_EQ(info.fromScan, c.fromScan) << c.line;
    // Only a line with something besides blanks has a last token, so the empty line must leave
    // sawLast false.
    EXPECT_EQ(info.sawLast, *c.line && CString(c.line).Trim() != "") << c.line;
  }
}

TEST(CCommandLineInfoTest, PrintToTakesPrinterDriverAndPortAfterTheFile) {
  TestApp app;
  app.m_lpCmdLine = "/pt page.bmp \"Office Printer\" driver LPT1: extra";
  CCommandLineInfo info;
  app.ParseCommandLine(info);
  EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FilePrintTo);
  EXPECT_EQ(info.m_strFileName, "page.bmp");
  EXPECT_EQ(info.m_strPrinterName, "Office Printer");
  EXPECT_EQ(info.m_strDriverName, "driver");
  EXPECT_EQ(info.m_strPortName, "LPT1:");
}

TEST(AfxSplitCommandLineTest, QuotesGroupBlanksAndAreDropped) {
  CStringArray tokens;
  AfxSplitCommandLine("a  \"b c\"\td\"e f\"g \"\"", tokens);
  ASSERT_EQ(tokens.GetSize(), 4);
  EXPECT_EQ(tokens.GetAt(0), "a");
  EXPECT_EQ(tokens.GetAt(1), "b c");
  // Quotes inside a word join it: d, the quoted "e f" and g make one token.
  EXPECT_EQ(tokens.GetAt(2), "de fg");
  EXPECT_EQ(tokens.GetAt(3), "");
  // A null line gives no tokens and also clears the four left from the call before.
  AfxSplitCommandLine(nullptr, tokens);
  EXPECT_EQ(tokens.GetSize(), 0);
}

}  // namespace
