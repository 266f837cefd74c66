// What the closing pages decide before they draw: the step bar's form
// (right to left for the resources' Hebrew and Arabic, short for printers
// on the network or out of reach and for editions that specify the
// cartridges, without the registration step when registration is switched
// off) and the positions, one further on when the sheet holds the language
// page.
#include "ui/utility/postinstall/PostInstallPageSupport.h"

#include "ui/testing/OptionLibrary.h"
#include "ui/utility/postinstall/PostInstallState.h"
#include "ui/utility/postinstall/testing/PostInstallFixture.h"

namespace {

using postinstall::testing::number;
using postinstall::testing::text;

class PageSupportTest : public postinstall::testing::PostInstallTest {};

TEST_F(PageSupportTest, TheResourcesLanguageChoosesTheRightToLeftLayoutWhateverItsCase) {
  const struct {
    const char* language;
    bool rightToLeft;
  } cases[] = {{"hebrew", true}, {"Hebrew", true}, {"ARABIC", true}, {"english", false}, {"hebrewx", false}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.language);
    ui::testing::OptionLibrary strings("pnqtxkur.dll", {},
                                       {{8003, each.language}, {10021, "arabic"}, {10032, "hebrew"}});
    EXPECT_EQ(postinstall::RightToLeft(true), each.rightToLeft);
  }
}

TEST_F(PageSupportTest, TheStepBarIsShortForNetworkAndUnreachablePrintersAndSpecifiedCartridges) {
  const struct {
    DWORD portType;
    bool specifyCartridges;
    bool shortBar;
  } cases[] = {{1, false, false}, {3, false, false}, {4, false, false}, {5, false, true},
               {6, false, true},  {7, false, true},  {9, false, true},  {1, true, true}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.portType);
    Edition({number("IDO_SPECIFY_CARTRIDGE_INFO", each.specifyCartridges ? 1 : 0)});
    window->m_PortInfo.iPortType = each.portType;
    EXPECT_EQ(postinstall::ShortStepBar(), each.shortBar);
  }
}

TEST_F(PageSupportTest, RegistrationIsSwitchedOffOnlyByTheTextOne) {
  const struct {
    const char* value;
    bool off;
  } cases[] = {{"1", true}, {"0", false}, {"https://www.example.com/register", false}, {" 1", false}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.value);
    Edition({text("IDO_REGISTRATION_URL_OVERRIDE", each.value)});
    EXPECT_EQ(postinstall::RegistrationSwitchedOff(), each.off);
  }
  Edition({});
  EXPECT_FALSE(postinstall::RegistrationSwitchedOff());
}

TEST_F(PageSupportTest, ThePositionsMoveOnByOneWithTheLanguagePage) {
  g_PostInstall.languagePage = FALSE;
  EXPECT_EQ(postinstall::Position(3), 3);
  g_PostInstall.languagePage = TRUE;
  EXPECT_EQ(postinstall::Position(3), 4);
  EXPECT_EQ(postinstall::Position(0), 1);
}

}  // namespace
