// The ink-cartridges and ink-tanks pages as a person uses them: the
// utility window opened on its ink page through the library's exports by
// the host double; each link and button clicked; what opens, what the
// host is asked, what help is shown, what the person is told.
#include "platform/base/base.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/ink/CPaperFeedHelpDlg.h"
#include "ui/utility/ink/testing/PageDriving.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::HostDouble;
using ui::testing::number;
using ui::testing::OptionLibrary;

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using NoArguments = INT (*)();

constexpr const char* kCaption = "Printer Utility - Office Printer";

std::vector<std::int32_t> codes(const std::vector<ui::testing::HostCall>& calls, std::size_t from) {
  std::vector<std::int32_t> result;
  for (std::size_t i = from; i < calls.size(); ++i) result.push_back(calls[i].code);
  return result;
}

class InkPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    port.iPortType = 3;
    port.iBidiLevel = 2;
    std::strcpy(port.SerialNumber, "SN-0042");
    ink.InkStyle = 2;
    ink.InkPercent1 = 60;
    ink.InkPercent2 = 40;
    ink.iLogCartID1 = ink.iPhysCartID1 = 80;
    ink.iLogCartID2 = ink.iPhysCartID2 = 48;
    status.iStatus = 1;
    status.lpInk = &ink;
    status.lpAlign = &align;
  }
  void TearDown() override {
    if (clicker.joinable()) clicker.join();
    terminate();
  }
  // The window on its ink page, the host answering `state` from then on.
  HWND openInkPage(DWORD style, int state = 1) {
    ink.InkStyle = style;
    host.pushStatus({state, 0, 0, ink, {}});
    if (host.onHostThread([&] {
          return host.entry<InitFunction>("XKUInit")("Office Printer", 103, &status, &port, &HostDouble::callback);
        }) != 1)
      return nullptr;
    HWND window = ui.waitFor(Query::ofText(kCaption));
    if (!window) return nullptr;
    const char* title = style == 1 ? "Ink tanks" : "Ink cartridges";
    HWND heading = ui.waitFor(Query::ofClass("Static").withText(title).in(window));
    return heading ? ::GetParent(heading) : nullptr;
  }
  // The not-ready dialog's message once it shows.
  HWND notReadyMessage() {
    HWND message = nullptr;
    ui.waitUntil([&] {
      for (HWND window : ui.topLevelWindows())
        if (HWND text = ui.child(window, 6200); text && ui.isVisible(window)) message = text;
      return message != nullptr;
    });
    return message;
  }
  // Answers the not-ready dialog of `message` with its OK.
  bool answerNotReady(HWND message) {
    HWND dialog = ::GetParent(message);
    return ui.click(ui.child(dialog, IDOK)) && ui.waitUntilGone(dialog);
  }
  int terminate() {
    return host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
  bool clickLink(HWND link) { return ui::testing::pressControl(host, link); }
  HWND control(HWND page, int id) { return ui.find(Query::ofClass("Static").in(page).withId(id).includingHidden()); }
  // The command of a control whose task runs a modal window, given on the
  // host's thread as its click would be; it returns once that window has
  // gone, so it runs in the background while the test answers the window.
  void clickInBackground(HWND page, int id) {
    if (clicker.joinable()) clicker.join();
    clicker = std::thread([this, page, id] {
      host.onHostThread([page, id] {
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        return 0;
      });
    });
  }
  void finishClick() {
    if (clicker.joinable()) clicker.join();
  }

  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg"};
  UiDriver ui;
  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  STATUSINFO status{};
  std::thread clicker;
};

// Each maintenance link of the cartridges page opens its window (closed
// by its own button); the help links show their topics.
TEST_F(InkPagesTest, EachCartridgeTaskLinkOpensItsWindow) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_ORDER_INKCART_BUTTONS_OPTION", 0)});
  HWND page = openInkPage(2);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(galleryPicture(::GetParent(::GetParent(page)), "utility-ink-cartridges"), std::vector<std::string>{});
  const struct {
    int link;
    const char* opens;
    const char* closeText;
  } cases[] = {
      {6070, "Cartridge check", "Cancel"}, {6072, "Align the cartridges", "Close"},
      {6073, "Clean and test", "Cancel"}, {6076, "Paper-feed rollers", "Close"},
      {6030, "Order supplies", "OK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    clickInBackground(page, c.link);
    HWND opened = ui.waitFor(Query::ofText(c.opens));
    ASSERT_NE(opened, nullptr);
    if (c.link == 6076) {
      EXPECT_EQ(galleryPicture(opened, "utility-paper-feed-help"), std::vector<std::string>{});
    }
    ASSERT_TRUE(ui.click(ui.find(Query::ofText(c.closeText).in(opened))));
    EXPECT_TRUE(ui.waitUntilGone(opened));
    finishClick();
  }
  const struct {
    int link;
    const char* help;
  } helps[] = {{6071, "pnqtxku.hlp>status 1 998"}, {6077, "pnqtxku.hlp 1 219"}};
  for (const auto& h : helps) {
    ASSERT_TRUE(clickLink(control(page, h.link)));
    EXPECT_TRUE(ui.waitUntil([&] { return ui::testing::lastHelpShown() == h.help; }))
        << h.link << ": " << ui::testing::lastHelpShown();
  }
}

// A printer that cannot take a task is explained and nothing opens; a
// network port shows the tasks disabled and only its test page works.
TEST_F(InkPagesTest, ABusyPrinterOrANetworkPortOpensNoTask) {
  HWND page = openInkPage(2, 2);
  ASSERT_NE(page, nullptr);
  const std::size_t before = host.calls().size();
  clickInBackground(page, 6073);
  HWND message = notReadyMessage();
  ASSERT_NE(message, nullptr);
  ASSERT_TRUE(answerNotReady(message));
  finishClick();
  EXPECT_EQ(codes(host.calls(), before), std::vector<std::int32_t>{1});
  EXPECT_EQ(ui.find(Query::ofText("Clean and test")), nullptr);
  terminate();

  port.iPortType = 6;
  page = openInkPage(2);
  ASSERT_NE(page, nullptr);
  for (int id : {6070, 6072, 6073, 6076}) EXPECT_FALSE(ui.isEnabled(control(page, id))) << id;
  EXPECT_TRUE(ui.isEnabled(control(page, 6071)));
  ASSERT_TRUE(clickLink(control(page, 6071)));
  EXPECT_TRUE(ui.waitUntil([&] { return ui::testing::lastHelpShown() == "pnqtxku.hlp>status 1 998"; }))
      << ui::testing::lastHelpShown();
}

// Without cartridge information from the edition the session decides: a
// session the host refuses is explained and the task does not start.
TEST_F(InkPagesTest, ARefusedSessionStopsATaskWhenTheEditionGivesNoCartridgeInformation) {
  OptionLibrary options("pnqtjswr.dll",
                        {number("IDO_SPECIFY_CARTRIDGE_INFO", 0), number("IDO_PRINTER_CART_INSTALL_ONLY", 0)});
  host.setAnswer(7, 0);
  HWND page = openInkPage(2);
  ASSERT_NE(page, nullptr);
  const std::size_t before = host.calls().size();
  clickInBackground(page, 6072);
  HWND message = notReadyMessage();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(ui.text(message), "The printer is busy or has an error. Wait until it is ready and try again.");
  ASSERT_TRUE(answerNotReady(message));
  finishClick();
  EXPECT_EQ(codes(host.calls(), before), (std::vector<std::int32_t>{1, 7}));
  EXPECT_EQ(ui.find(Query::ofText("Align the cartridges")), nullptr);
}

// An unreachable printer: the rollers link only explains.
TEST_F(InkPagesTest, TheRollersLinkOfAnUnreachablePrinterOnlyExplains) {
  port.iPortType = 9;
  HWND page = openInkPage(2);
  ASSERT_NE(page, nullptr);
  clickInBackground(page, 6076);
  HWND message = notReadyMessage();
  ASSERT_NE(message, nullptr);
  ASSERT_TRUE(answerNotReady(message));
  finishClick();
  EXPECT_EQ(ui.find(Query::ofText("Paper-feed rollers")), nullptr);
}

// The tanks page: its test page waits for a printer that is busy unless a
// networked one queues it; port 9 leaves its tasks disabled and silent;
// its order link always opens the supplies dialog.
TEST_F(InkPagesTest, TheTanksPagesTestPageTasksAndOrderLink) {
  HWND page = openInkPage(1, 2);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(galleryPicture(::GetParent(::GetParent(page)), "utility-ink-tanks"), std::vector<std::string>{});
  clickInBackground(page, 6071);
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ui.messageBoxText(box), "The printer is busy or has an error. Wait until it is ready and try again.");
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  finishClick();
  clickInBackground(page, 6030);
  HWND order = ui.waitFor(Query::ofText("Order supplies"));
  ASSERT_NE(order, nullptr);
  ASSERT_TRUE(ui.click(ui.find(Query::ofText("OK").in(order))));
  finishClick();
  ASSERT_TRUE(clickLink(control(page, 6076)));
  EXPECT_TRUE(ui.waitUntil([&] { return ui::testing::lastHelpShown() == "pnqtxku.hlp 1 219"; }))
      << ui::testing::lastHelpShown();
  terminate();

  port.iPortType = 9;
  page = openInkPage(1);
  ASSERT_NE(page, nullptr);
  const std::size_t before = host.calls().size();
  for (int id : {6070, 6072, 6073, 6074}) {
    EXPECT_FALSE(ui.isEnabled(control(page, id))) << id;
    ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  }
  EXPECT_EQ(codes(host.calls(), before), std::vector<std::int32_t>{});
}

TEST(PaperFeedWordingTest, TheButtonOptionsChooseTheStepsAndPowerResumeWins) {
  const struct {
    bool select, arrow, powerResume;
    PaperFeedWording wording;
  } cases[] = {
      {false, false, false, {6142, 6143, 6157}}, {true, false, false, {7027, 7028, 6157}},
      {false, true, false, {8101, 8102, 6157}},  {true, true, false, {7027, 7028, 6157}},
      {true, false, true, {7115, 7116, 8045}},   {false, false, true, {7115, 7116, 8045}},
  };
  for (const auto& c : cases) {
    const PaperFeedWording w = PaperFeedWordingFor(c.select, c.arrow, c.powerResume);
    EXPECT_EQ(w.step6086, c.wording.step6086) << c.select << c.arrow << c.powerResume;
    EXPECT_EQ(w.step6088, c.wording.step6088) << c.select << c.arrow << c.powerResume;
    EXPECT_EQ(w.picture6087, c.wording.picture6087) << c.select << c.arrow << c.powerResume;
  }
}

// The manual-feed model leaves two steps out; without the fourth step only
// that one goes.
TEST_F(InkPagesTest, ThePaperFeedHelpShowsTheStepsOfTheModel) {
  const struct {
    DWORD manualFeed, step4;
    std::vector<int> hidden;
    const char* step6081;
  } cases[] = {{1, 1, {6110, 6088}, "2. Wet a lint-free cloth and wipe the rollers of the manual feeder."},
               {0, 0, {6110}, "2. Wet a lint-free cloth with water and wring it out."},
               {0, 1, {}, "2. Wet a lint-free cloth with water and wring it out."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.manualFeed * 10 + c.step4);
    OptionLibrary options("pnqtjswr.dll",
                          {number("IDO_MANUALFEED_PAPEROUT", c.manualFeed), number("IDO_CLEANROLLER_STEP4", c.step4),
                           number("IDO_SELECT_BUTTON", 1), number("IDO_PAPERFEED_POWERRESUME", 0)});
    HWND page = openInkPage(2);
    ASSERT_NE(page, nullptr);
    clickInBackground(page, 6076);
    HWND dialog = ui.waitFor(Query::ofText("Paper-feed rollers"));
    ASSERT_NE(dialog, nullptr);
    for (int id : {6068, 6081, 6086, 6110, 6088}) {
      const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), id) != c.hidden.end();
      EXPECT_EQ(ui.isVisible(control(dialog, id)), !hidden) << id;
    }
    EXPECT_EQ(ui.text(control(dialog, 6081)), c.step6081);
    EXPECT_EQ(ui.text(control(dialog, 6086)), "3. Press and hold the Select button while you wipe the rollers.");
    ASSERT_TRUE(ui.pressKey(dialog, VK_RETURN));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
    finishClick();
    terminate();
  }
}

}  // namespace
