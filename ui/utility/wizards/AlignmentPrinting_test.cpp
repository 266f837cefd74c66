// Printing the alignment pattern as the host sees it: the callbacks in
// their order, the file name it is asked to print and the ink record it
// receives.
#include "ui/utility/wizards/AlignmentPrinting.h"

#include "ui/testing/OptionLibrary.h"
#include "ui/utility/window/CXKUTabDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::testing::number;
using ui::testing::OptionLibrary;
using ui::testing::text;

// One host callback as it looked when it arrived. The file name is copied, since the pointer leads
// into a CString local to PrintTheAlignment.
struct Call {
  std::int32_t code;
  std::string file;
  DWORD align1 = 0;
};
// Kept at namespace scope because recordCall is a free function and cannot reach the fixture.
std::vector<Call> g_calls;
std::int32_t g_sessionAnswer = 1;

std::int32_t recordCall(std::int32_t code, void* data, std::int32_t, std::int32_t) {
  Call call{code, code == CBSendFile ? static_cast<const char*>(data) : ""};
  // Read during the call, so the test sees what the host was given, not what the record holds
  // afterwards.
  if (code == CBResetChangeCount) call.align1 = static_cast<INKINFO*>(data)->iCart1AlignRequired;
  g_calls.push_back(call);
  // Only the session answer can be varied; other callbacks report 1.
  return code == CBOpenSession ? g_sessionAnswer : 1;
}

// Reduces the log to its codes so that order and completeness are compared in one step.
std::vector<std::int32_t> codes() {
  std::vector<std::int32_t> result;
  for (const Call& call : g_calls) result.push_back(call.code);
  return result;
}

class AlignmentPrintingTest : public ::testing::Test {
 protected:
  // The globals outlive a test, so they are reset here. The record describes ink style 2 with ids
  // 80 and 48, which plans result 2 manually and 1 automatically, and both align requests start
  // nonzero so that clearing them can be observed.
  void SetUp() override {
    g_calls.clear();
    g_sessionAnswer = 1;
    window.m_pfnHostCallback = &recordCall;
    window.m_InfoStruct.iStatus = 1;
    window.m_InkInfo.InkStyle = 2;
    window.m_InkInfo.iLogCartID1 = 80;
    window.m_InkInfo.iLogCartID2 = 48;
    window.m_InkInfo.iCart1AlignRequired = 1;
    window.m_InkInfo.iCart2AlignRequired = 2;
  }
  CXKUTabDlg window;
};

// The option library supplies the file name for the planned option, and that name, not the
// option's, must reach the host.
TEST_F(AlignmentPrintingTest, AManualAlignmentPrintsTheEditionsPatternAndClearsTheAlignmentRequest) {
  OptionLibrary options("pnqtjswr.dll", {text("IDO_XKU_ALIGNMENT_DUALHEAD_CMYCART", "pnqtcaln.out")});
  EXPECT_EQ(PrintTheAlignment(window, 0, 0), 2);
  EXPECT_EQ(codes(), (std::vector<std::int32_t>{CBOpenSession, CBGetStatus, CBSendFile, CBResetChangeCount}));
  EXPECT_EQ(g_calls[2].file, "pnqtcaln.out");
  // Entry 3 is the reset callback, which must already carry the cleared request.
  EXPECT_EQ(g_calls[3].align1, 0u);
  EXPECT_EQ(window.m_InkInfo.iCart2AlignRequired, 0u);
  EXPECT_EQ(window.m_bAlignmentDone, 1);
}

// The cancel has to come after the status request and before the file. It moves the file to entry
// 3, where the manual case has it at entry 2.
TEST_F(AlignmentPrintingTest, AnAutomaticAlignmentCancelsTheDevicesCartridgeChangeFirst) {
  OptionLibrary options("pnqtjswr.dll", {text("IDO_XKU_AUTOALIGNMENT_DUALHEAD_CMYCART", "pnqtaual.out")});
  window.m_bCartChangeRunning = 1;
  EXPECT_EQ(PrintTheAlignment(window, 1, 1), 1);
  EXPECT_EQ(codes(),
            (std::vector<std::int32_t>{CBOpenSession, CBGetStatus, CBCancelJob, CBSendFile, CBResetChangeCount}));
  EXPECT_EQ(g_calls[3].file, "pnqtaual.out");
}

// No option library is set up, because the function returns before reading a setting. The request
// stays at 1, so the alignment is still due.
TEST_F(AlignmentPrintingTest, ARefusedSessionPrintsNothingAndKeepsTheRequest) {
  g_sessionAnswer = 0;
  EXPECT_EQ(PrintTheAlignment(window, 0, 0), 0);
  EXPECT_EQ(codes(), (std::vector<std::int32_t>{CBOpenSession}));
  EXPECT_EQ(window.m_InkInfo.iCart1AlignRequired, 1u);
  EXPECT_EQ(window.m_bAlignmentDone, 0);
}

// The library knows the print style but not the pattern. The file callback drops out of the
// sequence, while the planned result 2 and the reset remain.
TEST_F(AlignmentPrintingTest, AnEditionWithoutThePatternOptionSendsNoFileName) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_PRINTSTYLE", 0)});
  EXPECT_EQ(PrintTheAlignment(window, 0, 0), 2);
  EXPECT_EQ(codes(), (std::vector<std::int32_t>{CBOpenSession, CBGetStatus, CBResetChangeCount}));
}

}  // namespace
