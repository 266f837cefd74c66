// The troubleshooting page as a person sees it: the window opened on it by
// the host double; the headline and solution links follow each status the
// host gives; each link opens its help topic.
#include "platform/base/base.h"
#include "platform/shell/shell.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/MeantFlat.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/ink/testing/PageDriving.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace troubleshooting_page_test {

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::HostDouble;
using ui::testing::number;
using ui::testing::OptionLibrary;
using ui::testing::text;

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using StatusFunction = INT (*)(STATUSINFO*);
using NoArguments = INT (*)();

// The fixture owns the records handed to the library by pointer, so a test changes the printer's
// state by rewriting them and then calling open() or update(). Library calls go through
// host.onHostThread, while the page is searched and read from the test's own thread.
class TroubleshootingPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    port.iPortType = 3;
    std::strcpy(port.SerialNumber, "SN-0042");
    ink.InkStyle = 2;
    ink.iLogCartID1 = 80;
    ink.iLogCartID2 = 48;
    status.lpInk = &ink;
    status.lpAlign = &align;
    status.lpStatusError = &error;
    error.lpAlertStatusBytes = alert;
  }
  // Runs after a failed SetUp too, and after tests that have already ended the library themselves,
  // so XKUTerminateNow can be called more than once in a test.
  void TearDown() override {
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }

  // Rewrites the shared record and gives the host double the same state. The page is not told
  // here, so open() or update() has to follow. At most eight bytes fit `alert`.
  void setStatus(int state, std::vector<BYTE> bytes) {
    status.iStatus = state;
    std::memset(alert, 0, sizeof alert);
    // An empty vector may hand out a null pointer, which memcpy must not get even for no bytes.
    if (!bytes.empty()) std::memcpy(alert, bytes.data(), bytes.size());
    error.iAlertStatusLength = static_cast<int>(bytes.size());
    host.pushStatus({state, 0, 0, ink, {}});
  }
  // Gives the page window, found as the parent of its "Troubleshooting" title, or nullptr when
  // XKUInit does not return 1 or no title appears. The printer name passed here is part of the
  // caption searched for.
  HWND open() {
    if (host.onHostThread([&] {
          return host.entry<InitFunction>("XKUInit")("Office Printer", 102, &status, &port, &HostDouble::callback);
        }) != 1)
      return nullptr;
    HWND title = ui.waitFor(Query::ofClass("Static")
                                .withText("Troubleshooting")
                                .in(ui.waitFor(Query::ofText("Printer Utility - Office Printer"))));
    return title ? ::GetParent(title) : nullptr;
  }
  int update() {
    return host.onHostThread([&] { return host.entry<StatusFunction>("XKUUpdateStatus")(&status); });
  }
  HWND control(HWND page, int id) { return ui.find(Query().in(page).withId(id).includingHidden()); }
  // The headline comes first, then the three solution links, with "-" for a hidden one: state 4
  // with the bytes 80 02 gives "Paper jam", "Clear the paper jam", "-", "-".
  std::vector<std::string> shown(HWND page) {
    std::vector<std::string> texts;
    for (int id : {6201, 6052, 6053, 6204})
      texts.push_back(ui.isVisible(control(page, id)) ? ui.text(control(page, id)) : "-");
    return texts;
  }
  // Sends the command straight to the page, so unlike ui.click it does not depend on the control
  // being visible or within reach of the mouse.
  bool press(HWND page, int id) { return ui::testing::pressControl(host, control(page, id)); }

  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg"};
  UiDriver ui;
  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  BYTE alert[8] = {};
  STATUSERROR error{};
  STATUSINFO status{};
};

// Each new status rewrites the headline and the links; a link opens the
// help of the state at its click.
TEST_F(TroubleshootingPageTest, TheHeadlineAndLinksFollowEachStatusAndTheLinksOpenTheirHelp) {
  setStatus(1, {});
  HWND page = open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(shown(page), (std::vector<std::string>{"Ready", "Get help with this problem",
                                                   "More about the printer's status", "Other problems"}));
  EXPECT_EQ(galleryPicture(::GetParent(::GetParent(page)), "utility-troubleshooting",
                           ui::testing::kTroubleshootingSolutionLinks),
            std::vector<std::string>{});
  // The cases run on one open page in this order, so each starts from what the last one left:
  // state 4 without bytes follows the carriage stall and must get the general links back.
  // Neighbouring cases name different help, because lastHelpShown reads the last line of the log
  // and an equal earlier line would pass for the new one.
  const struct {
    int state;
    std::vector<BYTE> alert;
    std::vector<std::string> texts;
    int link;
    const char* help;
  } cases[] = {
      {4, {0x80, 0x02}, {"Paper jam", "Clear the paper jam", "-", "-"}, 6052, "pnqtxku.hlp 1 68"},
      {9,
       {0x20, 0x02, 0x00},
       {"Carriage stall", "Get help with this problem", "Free the carriage", "-"},
       6053,
       "pnqtxku.hlp 1 75"},
      {4,
       {},
       {"The printer needs attention", "Get help with this problem", "More about the printer's status",
        "Other problems"},
       6204,
       "pnqtxku.hlp 1 823"},
      {7,
       {},
       {"Cartridge door open", "Close the cartridge door", "Check the cartridges", "-"},
       6052,
       "pnqtxku.hlp 1 985"},
      {3,
       {},
       {"Offline", "Get help with this problem", "Check the cable and the power", "-"},
       6053,
       "pnqtxku.hlp 1 80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    setStatus(c.state, c.alert);
    ASSERT_EQ(update(), 1);
    // The page must show the new state before the press, since a link's help follows the state at
    // its click.
    EXPECT_TRUE(ui.waitUntil([&] { return shown(page) == c.texts; })) << testing::PrintToString(shown(page));
    ASSERT_TRUE(press(page, c.link));
    EXPECT_TRUE(ui.waitUntil([&] { return ui::testing::lastHelpShown() == c.help; })) << ui::testing::lastHelpShown();
  }
  // These links are pressed once, in the state the last case left. 4294967294 is 2^32 - 2, which
  // is -2 as an unsigned 32-bit number.
  const struct {
    int link;
    const char* help;
  } fixed[] = {{6054, "pnqtxku.hlp 1 818"},
               {6055, "pnqtxku.hlp 1 819"},
               {6056, "pnqtxku.hlp 1 820"},
               {6057, "pnqtxku.hlp 1 821"},
               {6058, "pnqtxku.hlp 15 4294967294"}};
  for (const auto& f : fixed) {
    ASSERT_TRUE(press(page, f.link));
    EXPECT_TRUE(ui.waitUntil([&] { return ui::testing::lastHelpShown() == f.help; }))
        << f.link << ": " << ui::testing::lastHelpShown();
  }
}

// The help links name the problems of the edition: an all-in-one's
// copying and scanning, the banners of one that prints them.
TEST_F(TroubleshootingPageTest, TheHelpLinksNameTheEditionsProblems) {
  const struct {
    DWORD allInOne;
    DWORD banners;
    std::vector<std::string> texts;
  } cases[] = {
      {1,
       0,
       {"Printing, copying and scanning problems", "Paper problems", "Print quality problems",
        "Scanning and copying problems", "All help topics"}},
      {0,
       1,
       {"Printing problems", "Paper problems", "Print quality and banner problems", "Printer connection problems",
        "All help topics"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.allInOne);
    // The options are set up before open() and outlive the XKUTerminateNow that ends the pass, so
    // each pass opens a page under its own options.
    OptionLibrary options("pnqtjswr.dll",
                          {number("IDO_AIO_FAMILY", c.allInOne), number("IDO_SUPPORT_BANNERPRINTING", c.banners)});
    setStatus(1, {});
    HWND page = open();
    ASSERT_NE(page, nullptr);
    std::vector<std::string> texts;
    for (int id : {6054, 6055, 6056, 6057, 6058}) texts.push_back(ui.text(control(page, id)));
    EXPECT_EQ(texts, c.texts);
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
}

// An edition that is no all-in-one: its scanning link opens its own topic;
// the support link and caption hide by the override option.
TEST_F(TroubleshootingPageTest, TheEditionChoosesTheFourthTopicAndHidesTheSupportLink) {
  // The override "1" hides both controls, whereas an address in the same option, as in the next
  // test, leaves the link visible and is what it opens.
  OptionLibrary options("pnqtjswr.dll", {number("IDO_AIO_FAMILY", 0), text("IDO_SUPPORT_URL_OVERRIDE", "1")});
  setStatus(1, {});
  HWND page = open();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(ui.isVisible(control(page, 6016)));
  EXPECT_FALSE(ui.isVisible(control(page, 6040)));
  // The same link opens topic 821 in the first test, which sets no options.
  ASSERT_TRUE(press(page, 6057));
  EXPECT_TRUE(ui.waitUntil([&] { return ui::testing::lastHelpShown() == "pnqtxku.hlp 1 310"; }))
      << ui::testing::lastHelpShown();
}

// The support link opens its address through the shell, which records it.
TEST_F(TroubleshootingPageTest, TheSupportLinkOpensItsAddressThroughTheShell) {
  // The sub-address is set as well, yet the request expected below is the override alone, with
  // nothing appended.
  OptionLibrary options("pnqtjswr.dll", {text("IDO_SUPPORT_SUBURL", "support.html"),
                                         text("IDO_SUPPORT_URL_OVERRIDE", "https://www.example.com/support/")});
  setStatus(1, {});
  HWND page = open();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(ui.isVisible(control(page, 6016)));
  // Earlier requests are dropped so that the single one counted below belongs to the click.
  platform::shell::clearRequests();
  ASSERT_TRUE(ui.click(control(page, 6016)));
  EXPECT_TRUE(ui.waitUntil([] { return !platform::shell::requests().empty(); }));
  const auto opened = platform::shell::requests();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].verb, "open");
  EXPECT_EQ(opened[0].file, "https://www.example.com/support/");
}

// The button row by the order-buttons option: which buttons show with
// which texts, and what each does when a person clicks it.
TEST_F(TroubleshootingPageTest, TheFooterRowFollowsTheOrderButtonsOption) {
  // A click may close the window, so each case has just one and each option value comes twice:
  // once for the help, once for the closing. Control 6039 opens the help under option 0 but reads
  // "Order ink" under option 1, where 6042 opens the help and 6041 closes.
  const struct {
    DWORD orderButtons;
    std::vector<int> shown;
    std::vector<int> hidden;
    int button;
    const char* help;  // nullptr: the window closes
  } cases[] = {
      {0, {6038, 6039}, {6041, 6042}, 6039, "pnqtxku.hlp>main2 1 211"},
      {0, {6038, 6039}, {6041, 6042}, 6038, nullptr},
      {1, {6039, 6041, 6042}, {6038}, 6042, "pnqtxku.hlp>main2 1 211"},
      {1, {6039, 6041, 6042}, {6038}, 6041, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.orderButtons << " " << c.button);
    OptionLibrary options("pnqtjswr.dll", {number("IDO_ORDER_INKCART_BUTTONS_OPTION", c.orderButtons)});
    setStatus(1, {});
    HWND page = open();
    ASSERT_NE(page, nullptr);
    // Taken before the click, because a page whose window has closed can no longer be asked for
    // its parent.
    HWND window = ::GetParent(::GetParent(page));
    for (int id : c.shown) EXPECT_TRUE(ui.waitUntil([&] { return ui.isVisible(control(page, id)); })) << id;
    for (int id : c.hidden) EXPECT_TRUE(ui.waitUntil([&] { return !ui.isVisible(control(page, id)); })) << id;
    if (c.orderButtons == 1) {
      EXPECT_EQ(ui.text(control(page, 6041)), "Close");
      EXPECT_EQ(ui.text(control(page, 6042)), "Help");
      EXPECT_EQ(ui.text(control(page, 6039)), "Order ink");
    }
    ASSERT_TRUE(ui.click(control(page, c.button)));
    if (c.help)
      EXPECT_TRUE(ui.waitUntil([&] { return ui::testing::lastHelpShown() == c.help; })) << ui::testing::lastHelpShown();
    else EXPECT_TRUE(ui.waitUntilGone(window));
    // Needed after a closing click as well as after a help click, so that the next pass starts
    // from an ended library.
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
}

}  // namespace

}  // namespace troubleshooting_page_test
