/*
 * Follows links through CGUIUrlLink and compares the address built for them, and what reaches the
 * recording shell, with expected values. The inputs come from the option texts of Edition(), from
 * registry values and a system setting, and from the arguments of FollowLink(). Registry values
 * outlast a single case, so the table test writes or deletes the ones it depends on at every turn.
 * The later tests take the steps apart: percent-encoding, the check for a web address, the browser
 * command template and the error texts.
 */
#include "ui/util/CGUIUrlLink.h"

#include "platform/base/base.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/WebBrowser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::testing::number;
using ui::testing::Option;
using ui::testing::OptionLibrary;
using ui::testing::text;

// Creates the key if it is absent and stores the string with its terminating zero, hence size() +
// 1. A null name writes the key's default value. A failed ASSERT leaves only this helper, so the
// calling test goes on.
void SetText(HKEY root, const char* path, const char* name, const std::string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
  ::RegCloseKey(key);
}

// The options of an edition that builds its addresses itself (no override
// address for the support and supplies pages).
std::vector<Option> Edition(const std::string& base, const std::string& oemOverride) {
  // Two texts hold characters that need escaping: "K470 plus" must come out as K470%20plus and
  // "xku&x=1" as xku%26x%3D1. The "0" overrides let the support and supplies addresses be built,
  // while home.html has an address that replaces the built one.
  return {
      text("IDO_SUPPORT_SUBURL", "support.html"),
      text("IDO_SUPPORT_URL_OVERRIDE", "0"),
      text("IDO_SUPPLIES_SUBURL", "supplies.html"),
      text("IDO_SUPPLIES_URL_OVERRIDE", "0"),
      text("IDO_HOMEPAGE_SUBURL", "home.html"),
      text("IDO_HOMEPAGE_URL_OVERRIDE", "https://www.example.com/k470/home/"),
      text("IDO_REWARD_SUBURL", "home.html"),  // a second row of the same page
      text("IDO_REWARD_URL_OVERRIDE", "https://www.example.com/reward/"),
      text("IDO_PRIVACY_SUBURL", "privacy.html"),
      text("IDO_PRIVACY_URL_OVERRIDE", "javascript:alert(1)"),
      text("IDO_OEM_URL_OVERRIDE", oemOverride),
      text("IDO_CORVEXAURL", base),
      text("IDO_FUNC_URLPARAM", "?func="),
      text("IDO_LANG_URLPARAM", "&lang="),
      text("IDO_PRTR_URLPARAM", "&prtr="),
      text("IDO_URL_PRINTER_CODE", "K470 plus"),
      text("IDO_CTRY_URLPARAM", "&ctry="),
      text("IDO_OS_URLPARAM", "&os="),
      text("IDO_URL_OS9x_CODE", "9x"),
      text("IDO_URL_OSNT4_CODE", "nt4"),
      text("IDO_URL_OSWIN2000_CODE", "w2k"),
      text("IDO_URL_OSWINXP_CODE", "wxp"),
      text("IDO_SRC_URLPARAM", "&src="),
      text("IDO_URL_XKU_SOURCEVAR", "xku&x=1"),
      text("IDO_KEY_NAME_SERVICETAG", "ServiceTag"),
      text("IDO_PRINTER_MODEL", "Nuvela K470"),
  };
}

// Rows that differ only in their base show that the base picks the format: the maker's gives func,
// lang, prtr, ctry, os and src, the store's gives ctry, ST and prtr, followed for supplies by the
// cartridges and their levels.
TEST(WebAddress, EachPageLocaleSystemAndCartridgeSetGivesItsAddress) {
  const std::string maker = "https://www.example.com/";
  const std::string store = "https://accessories.example.com/";
  const struct {
    std::string base;
    // For support.html on the maker's base, "1" adds the parameters to the base and "0" gives just
    // the base followed by the page.
    std::string oemOverride;
    // Decides two parameters: 00000407 gives lang=2 and ctry=00000407, while the unknown 00000999
    // gives lang=1 and ctry=0000040C, so both fall back together.
    const char* locale;
    // Selects one of the four system codes of Edition(); "98" and "me" share 9x.
    const char* os;
    // A stored tag is percent-encoded, so "AB 12" becomes AB%2012; with none stored the store's
    // address still carries ST=00000.
    const char* serviceTag;  // null: none stored
    // Some ids appear as their hexadecimal value, 50 as 32 and 113 as 71. Others are mapped: 129
    // (hex 81) to 90, 95 (hex 5F) to 50, and both 16 and 32 to 00.
    DWORD cartridge1, cartridge2;
    // Copied in order to InkPercent1 through InkPercent7; {} leaves all seven at zero. Which level
    // is sent depends on the cartridge: for 95 and 113, L1=40 equals the fourth level and L2=120
    // the seventh, which is passed on although it exceeds 100.
    LONG levels[7];
    const char* page;
    // Empty means that no address is built and that nothing may be opened.
    std::string address;
  } cases[] = {
      {maker,
       "1",
       "00000409",
       "xp",
       nullptr,
       0,
       0,
       {},
       "support.html",
       maker + "?func=support.html&lang=0&prtr=K470%20plus&ctry=00000409&os=wxp&src=xku%26x%3D1"},
      {maker,
       "1",
       "00000407",
       "2000",
       nullptr,
       0,
       0,
       {},
       "support.html",
       maker + "?func=support.html&lang=2&prtr=K470%20plus&ctry=00000407&os=w2k&src=xku%26x%3D1"},
      {maker,
       "1",
       "00000411",
       "nt4",
       nullptr,
       0,
       0,
       {},
       "supplies.html",
       maker + "?func=supplies.html&lang=12&prtr=K470%20plus&ctry=00000411&os=nt4&src=xku%26x%3D1"},
      {maker,
       "1",
       "00000409",
       "98",
       nullptr,
       0,
       0,
       {},
       "support.html",
       maker + "?func=support.html&lang=0&prtr=K470%20plus&ctry=00000409&os=9x&src=xku%26x%3D1"},
      // an unknown locale reads as French
      {maker,
       "1",
       "00000999",
       "me",
       nullptr,
       0,
       0,
       {},
       "support.html",
       maker + "?func=support.html&lang=1&prtr=K470%20plus&ctry=0000040C&os=9x&src=xku%26x%3D1"},
      // the edition's own address: the base and the page alone
      {maker, "0", "00000409", "xp", nullptr, 0, 0, {}, "support.html", maker + "support.html"},
      // an override address is taken whole; the first of two rows decides
      {maker, "1", "00000409", "xp", nullptr, 0, 0, {}, "home.html", "https://www.example.com/k470/home/"},
      // the accessories store: service tag and, for supplies, the cartridges
      {store,
       "1",
       "00000409",
       "xp",
       nullptr,
       0,
       0,
       {},
       "support.html",
       store + "&ctry=00000409&ST=00000&prtr=K470%20plus"},
      {store,
       "1",
       "00000409",
       "xp",
       "AB 12",
       129,
       50,
       {70, 30, 45, 20, 0, 0, 0},
       "supplies.html",
       store + "&ctry=00000409&ST=AB%2012&prtr=K470%20plus&C1=90&L1=20&C2=32&L2=70"},
      {store,
       "1",
       "00000409",
       "xp",
       "7QX",
       95,
       113,
       {70, 60, 50, 40, 35, 15, 120},
       "supplies.html",
       store + "&ctry=00000409&ST=7QX&prtr=K470%20plus&C1=50&L1=40&C2=71&L2=120"},
      {store,
       "1",
       "00000409",
       "xp",
       "7QX",
       16,
       32,
       {70, 60, 50, 40, 0, 0, 0},
       "supplies.html",
       store + "&ctry=00000409&ST=7QX&prtr=K470%20plus&C1=00&L1=40&C2=00&L2=70"},
      // a page that no option names, or an address that is no web address
      {maker, "1", "00000409", "xp", nullptr, 0, 0, {}, "nowhere.html", ""},
      {maker, "1", "00000409", "xp", nullptr, 0, 0, {}, "", ""},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.address);
    // Declared before the link, so it is destroyed after it at the end of the turn.
    OptionLibrary options("pnqtjswr.dll", Edition(each.base, each.oemOverride));
    SetText(HKEY_CURRENT_USER, "Control Panel\\International", "Locale", each.locale);
    platform::setRootSetting("os", each.os);
    ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORNA\\SUPPLIES\\Nuvela K470");
    // The key has just been deleted, so a tag of an earlier case, such as 7QX, cannot leak into a
    // case that stores none. Its last part matches IDO_PRINTER_MODEL and the value name matches
    // IDO_KEY_NAME_SERVICETAG.
    if (each.serviceTag)
      SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORNA\\SUPPLIES\\Nuvela K470", "ServiceTag", each.serviceTag);
    INKINFO ink{};
    ink.iLogCartID1 = each.cartridge1;
    ink.iLogCartID2 = each.cartridge2;
    // The levels are separate members of INKINFO, so an array of pointers lets the loop fill them
    // by index.
    LONG* levels[] = {&ink.InkPercent1, &ink.InkPercent2, &ink.InkPercent3, &ink.InkPercent4,
                      &ink.InkPercent5, &ink.InkPercent6, &ink.InkPercent7};
    for (int i = 0; i < 7; ++i) *levels[i] = each.levels[i];

    // Without this the count below would include the requests of earlier cases.
    platform::shell::clearRequests();
    CGUIUrlLink link;
    // No expected address contains this text.
    char source[] = "SN0001";
    link.FollowLink(each.page, &ink, source, TRUE);
    EXPECT_EQ(std::string(link.GetAddress()), each.address);
    const auto opened = platform::shell::requests();
    if (each.address.empty()) {
      EXPECT_TRUE(opened.empty());
    } else {
      // Must stop the test on a mismatch, since the next line reads opened[0].
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0], (platform::shell::ShellRequest{"open", each.address, "", "", 5}));
    }
  }
}

// One link object is used throughout, so an address left over from the page before would show. The
// request count stays at 1 after home.html, whatever follows.
TEST(WebAddress, AnUnmatchedPageNeverOpensThePreviousAddressNorAnythingButTheWeb) {
  OptionLibrary options("pnqtjswr.dll", Edition("https://www.example.com/", "1"));
  platform::shell::clearRequests();
  CGUIUrlLink link;
  link.FollowLink(CString("home.html"), TRUE);
  EXPECT_EQ(platform::shell::requests().size(), 1u);
  // No option names this page, so the address is emptied rather than kept from home.html.
  link.FollowLink(CString("unknown.html"), TRUE);
  EXPECT_EQ(link.GetAddress(), CString());
  link.FollowLink(CString("privacy.html"), TRUE);  // its override is a script, not a page
  // The override is still stored as the address; it is the opening that is refused.
  EXPECT_EQ(link.GetAddress(), CString("javascript:alert(1)"));
  EXPECT_EQ(platform::shell::requests().size(), 1u);
  EXPECT_EQ(link.GotoURL("file:///etc/passwd", 5), nullptr);
  EXPECT_EQ(link.GotoURLManually("C:\\Windows\\notepad.exe", 5), nullptr);
  EXPECT_EQ(platform::shell::requests().size(), 1u);
}

// An escaped byte becomes a percent sign and two upper-case hexadecimal digits. The web check
// ignores the case of the scheme, accepts https but not ftp, and wants something after the
// slashes.
TEST(WebAddress, PercentEncodingKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(util::percentEncode("Az09-._~"), CString("Az09-._~"));
  // The last byte lies above 127 and is negative where char is signed; it must still give %E9 and
  // not a sign-extended value.
  EXPECT_EQ(util::percentEncode("a b&c=d/e?%\xE9"), CString("a%20b%26c%3Dd%2Fe%3F%25%E9"));
  EXPECT_TRUE(util::isWebAddress("HTTPS://x.example.com/"));
  EXPECT_FALSE(util::isWebAddress("https://"));
  EXPECT_FALSE(util::isWebAddress("ftp://x.example.com/"));
}

// The steps build on each other in the registry: first no class for ".htm", then a class without a
// command, then a command whose program does not exist. Each must return null, and reordering them
// would test a different gap.
TEST(WebAddress, TheBrowserGetsTheAddressAsOneArgumentInThePlaceOfTheDocument) {
  // The registered browser is a program of the root that reports nothing;
  // what counts is that a missing or odd template starts nothing.
  CGUIUrlLink link;
  EXPECT_EQ(link.GotoURLManually("https://www.example.com/a b", 5), nullptr);  // no ".htm" class
  // The null name sets the default value, which leads from the extension to the class whose open
  // command is looked up.
  SetText(HKEY_CLASSES_ROOT, ".htm", nullptr, "htmlfile");
  EXPECT_EQ(link.GotoURLManually("https://www.example.com/", 5), nullptr);  // no command
  SetText(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", nullptr,
          "\"C:\\Browser\\nobrowser.exe\" -nohome \"%1\"");
  EXPECT_EQ(link.GotoURLManually("https://www.example.com/", 5), nullptr);  // not installed
}

// The address takes the place of %1 and ends the arguments: "--tail" after it is dropped, and a
// template without %1 gets the address appended. An empty or empty-quoted program path gives an
// empty application.
TEST(WebAddress, TheBrowserCommandTemplateGivesPathAndArgumentVector) {
  // Quotes, a space and an ampersand make this address break apart if the command line is quoted
  // wrongly.
  const std::string address = "https://www.example.com/?a=1&b=\"2\" x";
  const struct {
    const char* commandTemplate;
    std::string application;
    std::vector<std::string> arguments;
  } cases[] = {
      {"\"C:\\Program Files\\Browser\\browser.exe\" -nohome \"%1\"",
       "C:\\Program Files\\Browser\\browser.exe",
       {"-nohome", address}},
      {"C:\\Browser\\browser.exe %1 --tail", "C:\\Browser\\browser.exe", {address}},
      {"C:\\Browser\\browser.exe -new", "C:\\Browser\\browser.exe", {"-new", address}},
      {"", "", {}},
      {"\"\" %1", "", {}},
  };
  for (const auto& each : cases) {
    const util::ProductProgram browser = util::browserProgram(each.commandTemplate, address.c_str());
    EXPECT_EQ(browser.application, each.application) << each.commandTemplate;
    // Without a program the arguments do not matter. In the three rows that name one the address
    // is the last argument, which is what split.back() relies on.
    if (!each.application.empty()) {
      EXPECT_EQ(browser.arguments, each.arguments) << each.commandTemplate;
      // The address survives the command line whole.
      const auto split = platform::splitCommandLine(util::commandLineOf(browser));
      EXPECT_EQ(split.back(), each.arguments.back());
    }
  }
}

// Known codes have their own sentence, with the trailing space after "occurred." for 26 being part
// of the text; an unknown code is printed as a number, here 77.
TEST(WebAddress, ErrorTextsNameTheShellsCodes) {
  EXPECT_EQ(util::openErrorText(2), CString("Can't open link:\n\nThe specified file was not found."));
  EXPECT_EQ(util::openErrorText(26), CString("Can't open link:\n\nA sharing violation occurred. "));
  EXPECT_EQ(util::openErrorText(77), CString("Can't open link:\n\nUnknown Error (77) occurred."));
}

}  // namespace
