// The post-install wizard's page list for each topic, edition and
// cartridge set, the page it opens on, and the marks that tell other
// programs it runs.
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"

#include "platform/kernel/kernel.h"
#include "ui/util/CRegistryException.h"
#include "ui/utility/postinstall/testing/PostInstallFixture.h"

#include <string>
#include <vector>

namespace {

using postinstall::testing::number;
using postinstall::testing::Option;
using Kind = CInstallBackendWizardSheet::PageKind;
using enum CInstallBackendWizardSheet::PageKind;

class WizardSheetTest : public postinstall::testing::PostInstallTest {
 protected:
  // Application 1 on the media, in need of a language choice.
  void OneApplicationOnTheMedia() {
    Drive('d');
    File("D:\\pnqtcd1.tag");
    File("D:\\App1Mark");
  }
};

std::vector<Option> WithApplication(std::vector<Option> options) {
  for (Option option : {number("IDO_BUNDLED_APPS", 1), number("IDO_APP1", 1), number("IDO_APP1_JAPANESE", 1),
                        postinstall::testing::text("IDO_BUNDLED_APP1_DIRNAME", "App1Mark"),
                        postinstall::testing::text("IDO_APP1KEYNAME", "App1")})
    options.push_back(option);
  return options;
}

TEST_F(WizardSheetTest, EachTopicBuildsItsPageListAndOpensOnItsPage) {
  const std::vector<Kind> registration{kTestPrintPage, kRegistrationPage, kAreYouSurePage, kClosingPage};
  const auto join = [](std::vector<Kind> head, const std::vector<Kind>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  struct Case {
    const char* what;
    int topic;
    std::vector<Option> options;
    bool application;  // application 1 on the media, needing a choice
    std::int32_t inkStyle;
    std::int32_t cart1;
    std::int32_t cart2;
    DWORD port;
    std::vector<Kind> pages;
    int start;
  };
  const Case cases[] = {
      {"auto-alignment with the language page", 400, WithApplication({number("IDO_SUPPORT_AUTOALIGNMENT", 1)}), true, 0,
       0, 0, 1, join({kFirstPage, kAutoAlignPage, kLanguagePage}, registration), 0},
      {"every application skipped: no language page", 400, WithApplication({number("IDO_SUPPORT_AUTOALIGNMENT", 1)}),
       false, 0, 0, 0, 1, join({kFirstPage, kAutoAlignPage}, registration), 0},
      {"topic 410 opens on the language page of one page set",
       410,
       {number("IDO_SUPPORT_AUTOALIGNMENT", 1)},
       false,
       0,
       0,
       0,
       1,
       join({kFirstPage, kAutoAlignPage, kLanguagePage}, registration),
       2},
      {"topic 412 on the closing page",
       412,
       {},
       false,
       1,
       0,
       0,
       1,
       join({kFirstPage, kAlignmentPage, kLanguagePage}, registration),
       6},
      {"topic 413", 413, {}, false, 1, 0, 0, 1, join({kFirstPage, kAlignmentPage, kLanguagePage}, registration), 3},
      {"topic 414", 414, {}, false, 1, 0, 0, 1, join({kFirstPage, kAlignmentPage, kLanguagePage}, registration), 5},
      {"topic 415", 415, {}, false, 1, 0, 0, 1, join({kFirstPage, kAlignmentPage, kLanguagePage}, registration), 4},
      {"topic 416", 416, {}, false, 1, 0, 0, 1, join({kFirstPage, kAlignmentPage, kLanguagePage}, registration), 1},
      {"topic 412 with participation",
       412,
       {number("IDO_CATS_GUI_SUPPORTED", 1)},
       false,
       1,
       0,
       0,
       1,
       {kFirstPage, kAlignmentPage, kLanguagePage, kTestPrintPage, kParticipationPage, kClosingPage},
       5},
      {"two steps: a start beyond the list stays on the first page",
       412,
       {number("IDO_ORNA_2STEP_INSTALLWIZARD_OPTION", 1)},
       false,
       1,
       0,
       0,
       1,
       {kFirstPage, kAlignmentPage, kLanguagePage, kCongratsPage},
       0},
      {"registration reminder", 600, {}, false, 1, 0, 0, 1, join({kFirstPage, kAlignmentPage}, registration), 3},
      {"registration reminder with the language page", 600, WithApplication({}), true, 1, 0, 0, 1,
       join({kFirstPage, kAlignmentPage, kLanguagePage}, registration), 4},
      {"photo cartridge", 400, {}, false, 2, 80, 127, 1, join({kFirstPage, kPhotoCartPage}, registration), 0},
      {"one cartridge missing", 400, {}, false, 2, 32, 48, 1, join({kFirstPage, kSingleCartPage}, registration), 0},
      {"two cartridges", 400, {}, false, 2, 80, 48, 1, join({kFirstPage, kCartPage}, registration), 0},
      {"ink style 3", 400, {}, false, 3, 80, 48, 1, join({kFirstPage, kSingleCartPage}, registration), 0},
      {"a network printer skips the alignment",
       400,
       {},
       false,
       1,
       0,
       0,
       5,
       join({kFirstPage, kAlignmentPage}, registration),
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Afresh();
    Edition(c.options);
    if (c.application) OneApplicationOnTheMedia();
    window->m_InkInfo.InkStyle = c.inkStyle;
    window->m_InkInfo.iLogCartID1 = c.cart1;
    window->m_InkInfo.iLogCartID2 = c.cart2;
    window->m_PortInfo.iPortType = c.port;
    CInstallBackendWizardSheet sheet(c.topic, nullptr);
    EXPECT_EQ(sheet.PageKinds(), c.pages);
    EXPECT_EQ(sheet.GetPageCount(), static_cast<int>(c.pages.size()));
    ASSERT_TRUE(sheet.CreateModeless(false));
    EXPECT_EQ(sheet.StartPosition(), c.start);
    EXPECT_EQ(sheet.GetActiveIndex(), c.start);
    EXPECT_EQ(g_PostInstall.registrationReminder, c.topic == 600 ? TRUE : FALSE);
  }
}

TEST_F(WizardSheetTest, AWizardWithoutPagesIsNotShown) {
  Edition({});
  window->m_InkInfo.InkStyle = 7;
  CInstallBackendWizardSheet sheet(400, nullptr);
  EXPECT_EQ(sheet.GetPageCount(), 0);
  EXPECT_FALSE(sheet.CreateModeless(true));
  EXPECT_EQ(sheet.m_hWnd, nullptr);
}

TEST_F(WizardSheetTest, EachRunStartsFromWhatItFindsNotFromTheRunBefore) {
  Edition(WithApplication({number("IDO_SUPPORT_AUTOALIGNMENT", 1)}));
  OneApplicationOnTheMedia();
  {
    CInstallBackendWizardSheet first(400, nullptr);
    EXPECT_TRUE(g_PostInstall.appsOnMedia);
    EXPECT_TRUE(g_PostInstall.languagePage);
  }
  Afresh();
  CInstallBackendWizardSheet second(400, nullptr);
  EXPECT_FALSE(g_PostInstall.appsOnMedia);
  EXPECT_FALSE(g_PostInstall.appAvailable[1]);
  EXPECT_FALSE(g_PostInstall.languagePage);
  EXPECT_EQ(second.m_pSelectLanguage, nullptr);
}

TEST_F(WizardSheetTest, TheRunningMarksLastAsLongAsTheWizard) {
  Edition({number("IDO_SUPPORT_AUTOALIGNMENT", 1)});
  EXPECT_EQ(postinstall::testing::InstallRunning("Test Printer"), 2u);
  {
    CInstallBackendWizardSheet sheet(400, nullptr);
    EXPECT_EQ(postinstall::testing::InstallRunning("Test Printer"), 1u);
    EXPECT_FALSE(postinstall::testing::InstallMutexHeld());
    ASSERT_TRUE(sheet.CreateModeless(false));
    EXPECT_TRUE(postinstall::testing::InstallMutexHeld());
  }
  EXPECT_EQ(postinstall::testing::InstallRunning("Test Printer"), 0u);
  EXPECT_FALSE(postinstall::testing::InstallMutexHeld());
}

}  // namespace
