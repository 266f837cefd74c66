// The verification sheet's page sets: the mode that opened it, the
// printer's holders and the edition choose the first page and the result
// page, and the flags it leaves on the window.
#include "ui/utility/wizards/CCartVerificationSheet.h"

#include "ui/testing/OptionLibrary.h"
#include "ui/utility/wizards/CCartInformation.h"
#include "ui/utility/wizards/CCartProblemRpt.h"
#include "ui/utility/wizards/CCartVerificationPage1.h"
#include "ui/utility/wizards/CCartVerificationPage1AIO.h"
#include "ui/utility/wizards/CColorSortVerifcaionPage2.h"
#include "ui/utility/wizards/CSingleCartVerifcaionPage2.h"
#include "ui/utility/wizards/testing/WindowSession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ui::testing::number;
using ui::testing::OptionLibrary;

class CartVerificationSheetTest : public wizards_testing::WindowSessionTest {};

TEST_F(CartVerificationSheetTest, TheModeTheHoldersAndTheEditionChooseThePages) {
  const struct {
    int mode;
    DWORD inkStyle;
    DWORD allInOne;
    DWORD information;
    LONG colourHolder;
    const char* pages;  // f first, a all-in-one first, p problem, i information (b: with Back), s single, c colour sort
    int problemStyle;
    BOOL promptAlignment;
    BOOL noAlignWizard;
  } cases[] = {
      {1, 2, 0, 0, 80, "fp", 1, 1, 0},
      {1, 2, 1, 0, 80, "ap", 1, 1, 0},
      {1, 2, 0, 1, 80, "fib", 0, 1, 0},
      {1, 3, 0, 1, 80, "fs", 0, 1, 0},
      // Cartridges in order and no alignment asked for: no page at all.
      {2, 2, 0, 0, 80, "", 0, 1, 0},
      {2, 2, 0, 0, 16, "fp", 2, 1, 0},
      {2, 2, 0, 1, 80, "ib", 0, 1, 0},
      {2, 3, 0, 0, 80, "s", 0, 1, 0},
      {3, 2, 0, 0, 80, "fp", 3, 0, 1},
      {3, 2, 0, 1, 80, "i", 0, 0, 1},
      {3, 3, 0, 0, 80, "s", 0, 0, 1},
      {4, 2, 0, 0, 80, "c", 0, 0, 1},
      {5, 2, 1, 0, 80, "ac", 0, 0, 1},
      {7, 2, 0, 0, 80, "p", 5, 0, 0},
      {7, 2, 0, 1, 80, "ib", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.pages);
    OptionLibrary options("pnqtjswr.dll",
                          {number("IDO_CARTRIDGE_INSTALLATION_AIO", c.allInOne),
                           number("IDO_SPECIFY_CARTRIDGE_INFO", c.information), number("IDO_PRINTSTYLE", 2)});
    std::string pages;
    int problemStyle = 0;
    BOOL promptAlignment = -1;
    BOOL noAlignWizard = -1;
    host.onHostThread([&] {
      window->m_bNoAlignWizard = 0;
      window->m_InkInfo.InkStyle = c.inkStyle;
      window->m_InkInfo.iPhysCartID1 = c.colourHolder;
      window->m_InkInfo.iPhysCartID2 = 48;
      CCartVerificationSheet sheet(c.mode, nullptr);
      for (int index = 0; index < sheet.GetPageCount(); ++index) {
        CPropertyPage* page = sheet.GetPage(index);
        if (page == sheet.m_pCartVerifyPage1.get()) pages += "f";
        if (page == sheet.m_pCartVerifyPage1AIO.get()) pages += "a";
        if (page == sheet.m_pCartProblemRpt.get()) {
          pages += "p";
          problemStyle = sheet.m_pCartProblemRpt->m_iSheetStyle;
        }
        if (page == sheet.m_pCartInfoPage.get()) pages += sheet.m_pCartInfoPage->m_bShowBackButton ? "ib" : "i";
        if (page == sheet.m_pSingleCartPage2.get()) pages += "s";
        if (page == sheet.m_pColorSortPage2.get()) pages += "c";
      }
      promptAlignment = window->m_bPromptAlignment;
      noAlignWizard = window->m_bNoAlignWizard;
      return 1;
    });
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(problemStyle, c.problemStyle);
    EXPECT_EQ(promptAlignment, c.promptAlignment);
    EXPECT_EQ(noAlignWizard, c.noAlignWizard);
  }
  // Each sheet asked the host for a fresh status first.
  EXPECT_EQ(codes(), std::vector<std::int32_t>(15, CBGetStatus));
}

}  // namespace
