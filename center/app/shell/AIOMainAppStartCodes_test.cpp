// The whole-line start codes that other programs start the center with:
// the start page (and panel value) each gives the main dialog, and the one
// that opens no main dialog.
#include "center/app/shell/AIOMainApp.h"

#include "center/app/shell/AIOMainDlg.h"

#include <gtest/gtest.h>

#include <climits>

class AIOMainAppPeer {
 public:
  static BOOL ApplyStartCode(AIOMainApp& app, AIOMainDlg* dlg) { return app.ApplyStartCode(dlg); }
};

namespace {

struct Code {
  const char* line;
  BOOL shown;
  int startPage;
  int panelValue;
};

// clang-format off
const Code kCodes[] = {
  {"-101", FALSE, 0, 0},
  {"-102", TRUE, 3, 0},
  {"-103", TRUE, 4, 0},
  {"-104", TRUE, 5, 0},
  {"-1047", TRUE, 5, 7},
  {"x -104 12", TRUE, 5, 12},
  {"-104 99999999999999999999", TRUE, 5, INT_MAX},
  {"-105", TRUE, 39, 0},
  {"-106", TRUE, 38, 0},
  {"-107", TRUE, 40, 0},
  {"-108", TRUE, 0, 0},
  {"-0", TRUE, 0, 0},
  {"-102 ", TRUE, 0, 0},
  {"", TRUE, 0, 0},
};
// clang-format on

TEST(AIOMainAppStartCodes, EachCodeGivesItsStartPageOrNoMainDialog) {
  for (const Code& code : kCodes) {
    SCOPED_TRACE(code.line);
    AIOMainApp app;
    app.m_lpCmdLine = code.line;
    AIOMainDlg dialog;
    dialog.SetStartPage(0, "x.jpg");
    EXPECT_EQ(AIOMainAppPeer::ApplyStartCode(app, &dialog), code.shown);
    EXPECT_EQ(dialog.m_nStartPage, code.startPage);
    EXPECT_EQ(dialog.m_nPanelValue, code.panelValue);
    // A code's start page comes with no file, which leaves the one handed over.
    if (code.startPage != 0) EXPECT_STREQ(dialog.m_strStartFile, "x.jpg");
  }
}

}  // namespace
