// The printer features page as a person uses it: the window opened on it
// by the host double; each list's entries by the edition, each Go button
// opening the chosen topic, the links and the footer row.
#include "platform/base/base.h"
#include "platform/shell/shell.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/ink/testing/PageDriving.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace features_page_test {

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
using NoArguments = INT (*)();
using Texts = std::vector<std::string>;

constexpr const char* kCaption = "Printer Utility - Office Printer";

class FeaturesPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    port.iPortType = 3;
    std::strcpy(port.SerialNumber, "SN-0042");
    ink.InkStyle = 2;
    ink.InkPercent1 = 60;
    ink.InkPercent2 = 40;
    ink.iLogCartID1 = 80;
    ink.iLogCartID2 = 48;
    status.iStatus = 1;
    status.lpInk = &ink;
    status.lpAlign = &align;
  }
  void TearDown() override {
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
  // The window opened by `topic` on the features page.
  HWND open(int topic = 101) {
    host.pushStatus({1, 0, 0, ink, {}});
    if (host.onHostThread([&] {
          return host.entry<InitFunction>("XKUInit")("Office Printer", topic, &status, &port, &HostDouble::callback);
        }) != 1)
      return nullptr;
    window = ui.waitFor(Query::ofText(kCaption));
    if (!window) return nullptr;
    HWND title = ui.waitFor(Query::ofClass("Static").withText("Printer features").in(window));
    return title ? ::GetParent(title) : nullptr;
  }
  HWND control(HWND page, int id) { return ui.find(Query().in(page).withId(id).includingHidden()); }
  HWND list(HWND page, int id) { return ui.find(Query::ofClass("ComboBox").in(page).withId(id)); }
  bool press(HWND page, int id) { return ui::testing::pressControl(host, control(page, id)); }
  // Chooses entry `index` of `listId` and presses its Go button.
  std::string go(HWND page, int listId, int goId, int index) {
    if (!ui.select(list(page, listId), index) || !press(page, goId)) return "not pressed";
    return ui::testing::lastHelpShown();
  }

  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg"};
  UiDriver ui;
  HWND window = nullptr;
  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  STATUSINFO status{};
};

// An all-in-one edition with the printable guide and no panel menu: six
// entries in the first list, whose third opens 803 (the panel's 802 is
// skipped); each Go button opens the chosen entry's topic.
TEST_F(FeaturesPageTest, AnAllInOneEditionListsItsTopicsAndEachGoButtonOpensTheChosenOne) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_AIO_FAMILY", 1), number("IDO_FIND_PRINTABLE_USER_GUIDE", 1),
                                         number("IDO_PANEL_MENU", 0)});
  HWND page = open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(galleryPicture(window, "utility-features-all-in-one"), Texts{});
  EXPECT_EQ(ui.items(list(page, 6188)), (Texts{"Find the printable user guide", "Print a document", "Make a copy",
                                               "Scan a picture", "Send a fax", "Print photos from a card"}));
  EXPECT_EQ(ui.items(list(page, 6189)),
            (Texts{"Copy on photo paper", "Scan to a file", "Fax from the computer", "Change the copy settings"}));
  EXPECT_EQ(ui.items(list(page, 6190)).size(), 7u);
  for (int id : {6188, 6189, 6190}) EXPECT_EQ(ui.selection(list(page, id)), 0) << id;
  EXPECT_EQ(ui.text(control(page, 6193)), "Printing");
  EXPECT_EQ(ui.text(control(page, 6194)), "Scanning, copying and faxing");
  const struct {
    int list;
    int go;
    int index;
    const char* help;
  } cases[] = {
      {6188, 6191, 0, "pnqtxku.hlp>howtos 1 155"}, {6188, 6191, 2, "pnqtxku.hlp>howtos 1 803"},
      {6188, 6191, 5, "pnqtxku.hlp>howtos 1 806"}, {6189, 6192, 0, "pnqtxku.hlp>howtos 1 807"},
      {6189, 6192, 3, "pnqtxku.hlp>howtos 1 810"}, {6190, 6196, 0, "pnqtxku.hlp>howtos 1 811"},
      {6190, 6196, 6, "pnqtxku.hlp>howtos 1 817"},
  };
  for (const auto& c : cases) EXPECT_EQ(go(page, c.list, c.go, c.index), c.help) << c.list << " " << c.index;
  ASSERT_TRUE(press(page, 6068));
  EXPECT_EQ(ui::testing::lastHelpShown(), "pnqtxku.hlp>howtos 15 4294967294");
}

// The first list by the guide and panel options of an all-in-one edition:
// the entries added and the topic of the last one; an option neither 0
// nor 1 leaves the list empty and its Go button opens nothing.
TEST_F(FeaturesPageTest, TheGuideAndPanelOptionsChooseTheFirstListsEntries) {
  const struct {
    DWORD guide;
    DWORD panel;
    std::size_t entries;
    int second;
    const char* secondHelp;
  } cases[] = {
      {1, 1, 7, 2, "pnqtxku.hlp>howtos 1 802"},
      {0, 1, 6, 1, "pnqtxku.hlp>howtos 1 802"},
      {0, 0, 5, 1, "pnqtxku.hlp>howtos 1 803"},
      {2, 0, 0, 0, "pnqtxku.hlp 15 4294967294"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.guide << " " << c.panel);
    OptionLibrary options("pnqtjswr.dll",
                          {number("IDO_AIO_FAMILY", 1), number("IDO_FIND_PRINTABLE_USER_GUIDE", c.guide),
                           number("IDO_PANEL_MENU", c.panel)});
    HWND page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ui.items(list(page, 6188)).size(), c.entries);
    // A marker in the log: a press that opens nothing leaves it last.
    ASSERT_TRUE(press(page, 6068));
    if (c.entries) EXPECT_EQ(go(page, 6188, 6191, c.second), c.secondHelp);
    else {
      ASSERT_TRUE(press(page, 6191));
      EXPECT_EQ(ui::testing::lastHelpShown(), "pnqtxku.hlp>howtos 15 4294967294");
    }
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
}

// An edition that is no all-in-one: its own headings and topics 301 to
// 309; the reward link and its caption hide by the override option.
TEST_F(FeaturesPageTest, APrinterOnlyEditionOpensItsOwnTopicsAndHidesTheRewardLink) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_AIO_FAMILY", 0), number("IDO_FIND_PRINTABLE_USER_GUIDE", 0),
                                         text("IDO_REWARD_URL_OVERRIDE", "1")});
  HWND page = open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(galleryPicture(window, "utility-features-printer"), Texts{});
  EXPECT_EQ(ui.items(list(page, 6188)),
            (Texts{"Print a document", "Print photos", "Print on envelopes", "Print on labels"}));
  EXPECT_EQ(ui.items(list(page, 6189)).size(), 5u);
  EXPECT_EQ(ui.text(control(page, 6193)), "Printing");
  EXPECT_EQ(ui.text(control(page, 6194)), "Paper and media");
  EXPECT_FALSE(ui.isVisible(control(page, 6016)));
  EXPECT_FALSE(ui.isVisible(control(page, 6040)));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(go(page, 6188, 6191, i), "pnqtxku.hlp>howtos 1 " + std::to_string(301 + i));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(go(page, 6189, 6192, i), "pnqtxku.hlp>howtos 1 " + std::to_string(305 + i));
}

// The reward link opens its web address.
TEST_F(FeaturesPageTest, TheRewardLinkOpensItsWebAddress) {
  OptionLibrary options("pnqtjswr.dll",
                        {number("IDO_ORDER_INKCART_BUTTONS_OPTION", 0), text("IDO_REWARD_SUBURL", "rewards"),
                         text("IDO_REWARD_URL_OVERRIDE", "https://www.example.com/rewards/")});
  HWND page = open();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(ui.isVisible(control(page, 6016)));
  platform::shell::clearRequests();
  ASSERT_TRUE(press(page, 6016));
  const auto opened = platform::shell::requests();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].file, "https://www.example.com/rewards/");
}

// Each footer button by the order-buttons option: help, or the window
// closes (closing, applying or keeping the settings).
TEST_F(FeaturesPageTest, EachFooterButtonActsByTheOrderButtonsOption) {
  const struct {
    DWORD orderButtons;
    int button;
    const char* help;  // nullptr: the window closes
  } cases[] = {
      {0, 6039, "pnqtxku.hlp>main2 1 201"}, {0, 6041, nullptr}, {0, 6042, nullptr}, {0, 6043, nullptr},
      {1, 6042, "pnqtxku.hlp>main2 1 201"}, {1, 6041, nullptr}, {1, 6043, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.orderButtons << " " << c.button);
    OptionLibrary options("pnqtjswr.dll", {number("IDO_ORDER_INKCART_BUTTONS_OPTION", c.orderButtons)});
    HWND page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(press(page, 6068));
    ASSERT_TRUE(press(page, c.button));
    if (c.help) EXPECT_EQ(ui::testing::lastHelpShown(), c.help);
    else EXPECT_TRUE(ui.waitUntilGone(window));
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
}

// A topic that opens one of the lists: the window shows the page and
// drops that list down with the focus on it.
TEST_F(FeaturesPageTest, ATopicDropsItsListDown) {
  for (int topic : {106, 107, 108}) {
    SCOPED_TRACE(topic);
    HWND page = open(topic);
    ASSERT_NE(page, nullptr);
    HWND combo = list(page, 6188 + topic - 106);
    EXPECT_TRUE(ui.waitUntil([&] { return ::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    EXPECT_EQ(ui.focus(combo), combo);
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
}

}  // namespace

}  // namespace features_page_test
