// The ink-cartridges and ink-tanks pages as a person uses them: the
// utility window opened on its ink page through the library's exports by
// the host double; each link and button clicked; what opens, what the
// host is asked, what help is shown, what the person is told.
#include "platform/base/base.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"
#include "ui/util/testing/Surface.h"
#include "ui/utility/ink/CPaperFeedHelpDlg.h"
#include "ui/utility/ink/testing/PageDriving.h"
#include "ui/utility/postinstall/testing/ProgramRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace ink_pages_test {

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using postinstall::testing::InstallProgram;
using postinstall::testing::ProgramRuns;
using postinstall::testing::ProgramRunSignal;
using ui::testing::HostDouble;
using ui::testing::number;
using ui::testing::OptionLibrary;
using ui::testing::text;

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using NoArguments = INT (*)();

constexpr const char* kCaption = "Printer Utility - Office Printer";

std::vector<std::int32_t> codes(const std::vector<ui::testing::HostCall>& calls, std::size_t from) {
  std::vector<std::int32_t> result;
  for (std::size_t i = from; i < calls.size(); ++i) result.push_back(calls[i].code);
  return result;
}

// A text value below a root key, its key made when missing.
void SetValue(HKEY root, const std::string& key, const char* name, const std::string& value) {
  HKEY handle = nullptr;
  ASSERT_EQ(::RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
            ERROR_SUCCESS);
  ::RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
  ::RegCloseKey(handle);
}

// The printer's stored two-way communication switch ("Bidi").
void StoreBidi(DWORD value) {
  HKEY handle = nullptr;
  ASSERT_EQ(::RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                              "System\\CurrentControlSet\\control\\Print\\Printers\\Office Printer\\GUI\\XKU", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
            ERROR_SUCCESS);
  ::RegSetValueExA(handle, "Bidi", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  ::RegCloseKey(handle);
}

// The ordering program, in the product's folder "Tools" below the system
// directory.
std::string OrderProgram() {
  char system[MAX_PATH] = {};
  ::GetSystemDirectoryA(system, sizeof system);
  return std::string(system) + "\\Tools\\order.exe";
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
  // A person's click on a task link: on its picture, at the row's left
  // end (a press beside the picture and the words is no press). The hand
  // comes onto the picture before it presses, and the page takes the move
  // first: a link whose click has just ended holds the mouse for a moment
  // (its hover look at the point it was clicked), and a press that came
  // then would go to it instead of the link under the pointer.
  bool clickLinkPicture(HWND link) {
    RECT row{};
    ::GetClientRect(link, &row);
    const POINT picture{4, row.bottom / 2};
    return ui.moveTo(link, picture) && ui.clickAt(link, picture);
  }
  // Visible top-level windows titled `caption`.
  int windowsNamed(const std::string& caption) {
    int count = 0;
    for (HWND window : ui.topLevelWindows())
      if (ui.text(window) == caption && ui.isVisible(window)) ++count;
    return count;
  }
  bool clickLink(HWND link) { return ui::testing::pressControl(host, link); }
  HWND control(HWND page, int id) { return ui.find(Query().in(page).withId(id).includingHidden()); }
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

// The host ends the session while a task's modal window of the cartridges
// page shows (the paper-feed help; the not-ready notice of a busy
// printer): the window stays to be answered, the session's window goes
// once the page's handler has returned, and the next session opens.
TEST_F(InkPagesTest, ASessionEndedWhileATasksWindowShowsGoesAfterThatWindow) {
  const struct {
    int state;
    int link;
    const char* opens;
  } cases[] = {{2, 6073, nullptr}, {1, 6076, "Paper-feed rollers"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    HWND page = openInkPage(2, c.state);
    ASSERT_NE(page, nullptr);
    HWND window = ui.find(Query::ofText(kCaption));
    ASSERT_NE(window, nullptr);
    clickInBackground(page, c.link);
    HWND opened = c.opens ? ui.waitFor(Query::ofText(c.opens)) : notReadyMessage();
    ASSERT_NE(opened, nullptr);
    if (!c.opens) opened = ::GetParent(opened);
    EXPECT_EQ(terminate(), 1);
    EXPECT_TRUE(ui.isVisible(opened));
    EXPECT_TRUE(::IsWindow(window));
    ASSERT_TRUE(ui.pressKey(opened, VK_RETURN));
    EXPECT_TRUE(ui.waitUntilGone(opened));
    finishClick();
    EXPECT_TRUE(ui.waitUntilGone(window));
  }
  EXPECT_NE(openInkPage(2), nullptr);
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

// The web label of each ink page keeps clear of its link: between the
// label's last inked point and the link's first (its picture) lies a gap
// of the page's white, on the rows they share.
TEST_F(InkPagesTest, TheWebLabelKeepsClearOfItsLink) {
  constexpr COLORREF kGround = RGB(255, 255, 255);
  constexpr int kLeastGap = 10;
  const struct {
    DWORD style;
    int link;
  } pages[] = {{2, 6016}, {1, 6000}};
  for (const auto& p : pages) {
    HWND page = openInkPage(p.style);
    ASSERT_NE(page, nullptr) << p.style;
    HWND label = control(page, 6040);
    HWND link = control(page, p.link);
    ASSERT_TRUE(label && link) << p.style;
    EXPECT_EQ(ui.text(label), "On the web:") << p.style;
    const RECT frame = ui.screenRect(page);
    const RECT words = ui.screenRect(label);
    const RECT row = ui.screenRect(link);
    int lastInk = -1;
    int firstLink = -1;
    ASSERT_TRUE(ui.waitUntil([&] {
      ui::util::testing::Surface picture(frame.right - frame.left, frame.bottom - frame.top, RGB(1, 2, 3));
      picture.print(page);
      lastInk = -1;
      firstLink = -1;
      for (int y = std::max(words.top, row.top); y < std::min(words.bottom, row.bottom); ++y) {
        for (int x = words.left; x < words.right; ++x)
          if (picture.at(x - frame.left, y - frame.top) != kGround) lastInk = std::max(lastInk, x);
        for (int x = row.left; x < row.right; ++x)
          if (picture.at(x - frame.left, y - frame.top) != kGround) {
            firstLink = firstLink < 0 ? x : std::min(firstLink, x);
            break;
          }
      }
      return lastInk >= 0 && firstLink >= 0;
    })) << p.style;
    EXPECT_GE(firstLink - lastInk - 1, kLeastGap) << p.style;
    terminate();
  }
}

// The words of each task link of the cartridges page stand whole in its
// row: inside the focused link's dotted frame, the two lines of points
// above the row's last are the page's white.
TEST_F(InkPagesTest, TheCartridgeTaskLinksWordsStandWholeInTheirRows) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_CLEANROLLERS", 1)});
  constexpr COLORREF kGround = RGB(255, 255, 255);
  constexpr int kWordsStart = 55;
  HWND page = openInkPage(2);
  ASSERT_NE(page, nullptr);
  const RECT frame = ui.screenRect(page);
  for (int id : {6070, 6072, 6073, 6071, 6076, 6077, 6030}) {
    HWND link = control(page, id);
    ASSERT_NE(link, nullptr) << id;
    ASSERT_TRUE(ui.isVisible(link)) << id;
    const RECT row = ui.screenRect(link);
    int cut = -1;
    ASSERT_TRUE(ui.waitUntil([&] {
      ui::util::testing::Surface picture(frame.right - frame.left, frame.bottom - frame.top, RGB(1, 2, 3));
      picture.print(page);
      // The words are drawn once the row shows its picture.
      if (picture.at(row.left - frame.left + 4, (row.top + row.bottom) / 2 - frame.top) == kGround) return false;
      cut = 0;
      for (int y = row.bottom - 3; y < row.bottom - 1; ++y)
        for (int x = row.left + kWordsStart + 2; x < row.right - 2; ++x)
          cut += picture.at(x - frame.left, y - frame.top) != kGround;
      return true;
    })) << id;
    EXPECT_EQ(cut, 0) << ui.text(link);
  }
}

// The footer row of the cartridges page by the order-buttons option: the
// buttons shown and their texts, and what each one does (help, the
// ordering program, or the window closes).
TEST_F(InkPagesTest, TheCartridgesFooterRowFollowsTheOrderButtonsOption) {
  ASSERT_TRUE(InstallProgram(OrderProgram(), "order.exe"));
  const struct {
    DWORD orderButtons;
    std::vector<int> shown;
    std::vector<int> hidden;
    int button;
    const char* help;  // nullptr: the ordering program starts (6039) or the window closes
  } cases[] = {
      {0, {6038, 6039}, {6041, 6042}, 6039, "pnqtxku.hlp>main2 1 218"},
      {0, {6038, 6039}, {6041, 6042}, 6038, nullptr},
      {1, {6039, 6041, 6042}, {6038}, 6042, "pnqtxku.hlp>main2 1 218"},
      {1, {6039, 6041, 6042}, {6038}, 6039, nullptr},
      {1, {6039, 6041, 6042}, {6038}, 6041, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.orderButtons << " " << c.button);
    OptionLibrary options("pnqtjswr.dll",
                          {number("IDO_ORDER_INKCART_BUTTONS_OPTION", c.orderButtons),
                           text("IDO_XKU_EXECUTABLENAME_WIN2000_PATH", "Tools\\"), text("IDO_DIRO_NT", "order.exe"),
                           text("IDO_DESKTOPICON_EXECUTABLENAME_ARGUMENTS", "/order")});
    HWND page = openInkPage(2);
    ASSERT_NE(page, nullptr);
    HWND window = ::GetParent(::GetParent(page));
    for (int id : c.shown) EXPECT_TRUE(ui.waitUntil([&] { return ui.isVisible(control(page, id)); })) << id;
    for (int id : c.hidden) EXPECT_TRUE(ui.waitUntil([&] { return !ui.isVisible(control(page, id)); })) << id;
    if (c.orderButtons == 1) {
      EXPECT_EQ(ui.text(control(page, 6041)), "Close");
      EXPECT_EQ(ui.text(control(page, 6042)), "Help");
      EXPECT_EQ(ui.text(control(page, 6039)), "Order ink");
    }
    std::remove((platform::rootPath() + "/program-runs.log").c_str());
    const ProgramRunSignal runs;
    ASSERT_TRUE(ui.click(control(page, c.button)));
    if (c.help) {
      EXPECT_TRUE(ui.waitUntil([&] { return ui::testing::lastHelpShown() == c.help; })) << ui::testing::lastHelpShown();
    } else if (c.button == 6039) {
      EXPECT_TRUE(runs.WaitForRun());
      EXPECT_EQ(ProgramRuns(), std::vector<std::string>{OrderProgram() + "|/order"});
      EXPECT_TRUE(ui.isVisible(window));
    } else {
      EXPECT_TRUE(ui.waitUntilGone(window));
    }
    terminate();
  }
}

// Two-way communication turned off on the Advanced page and not yet
// applied: the troubleshooting and cartridges pages offer apply and
// discard in place of their close button; discard closes the window and
// keeps the stored setting.
TEST_F(InkPagesTest, AChangedTwoWaySettingMakesTheFootersOfferApplyAndDiscard) {
  platform::setRootSetting("os", "98");
  OptionLibrary options("pnqtjswr.dll", {number("IDO_ORDER_INKCART_BUTTONS_OPTION", 0), number("IDO_PARALLELPORT", 1)});
  port.iPortType = 1;
  host.pushStatus({1, 0, 0, ink, {}});
  ASSERT_EQ(host.onHostThread([&] {
    return host.entry<InitFunction>("XKUInit")("Office Printer", 105, &status, &port, &HostDouble::callback);
  }),
            1);
  HWND window = ui.waitFor(Query::ofText(kCaption));
  ASSERT_NE(window, nullptr);
  HWND box = ui.waitFor(Query::ofClass("Button").in(window).withId(6099));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(ui.click(box));
  HWND question = ui.waitForMessageBox();
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(ui.answerMessageBox(question, IDOK));
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(box) == BST_CHECKED; }));

  const struct {
    const char* tab;
    const char* title;
  } pages[] = {{"Ink", "Ink cartridges"}, {"Troubleshoot", "Troubleshooting"}};
  HWND page = nullptr;
  for (const auto& each : pages) {
    SCOPED_TRACE(each.title);
    // The pointer leaves the tabs first; in this order no tip left by the
    // tab before covers the next.
    ASSERT_TRUE(ui.moveTo(window, {300, 300}));
    ASSERT_TRUE(ui.click(ui.find(Query::ofClass("Button").withText(each.tab).in(window))));
    HWND title = ui.waitFor(Query::ofClass("Static").withText(each.title).in(window));
    ASSERT_NE(title, nullptr);
    page = ::GetParent(title);
    for (int id : {6041, 6042, 6039}) EXPECT_TRUE(ui.waitUntil([&] { return ui.isVisible(control(page, id)); })) << id;
    EXPECT_TRUE(ui.waitUntil([&] { return !ui.isVisible(control(page, 6038)); }));
  }
  ASSERT_TRUE(ui.moveTo(window, {300, 300}));
  ASSERT_TRUE(ui.click(control(page, 6042)));
  EXPECT_TRUE(ui.waitUntilGone(window));
  HKEY key = nullptr;
  ASSERT_EQ(::RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                            "System\\CurrentControlSet\\control\\Print\\Printers\\Office Printer\\GUI\\XKU", 0,
                            KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD bidi = 7;
  DWORD size = sizeof bidi;
  ::RegQueryValueExA(key, "Bidi", nullptr, nullptr, reinterpret_cast<BYTE*>(&bidi), &size);
  ::RegCloseKey(key);
  EXPECT_EQ(bidi, 1u);
}

// The order link of the cartridges page: with the order buttons the
// ordering program starts, else the supplies dialog opens.
TEST_F(InkPagesTest, TheCartridgesOrderLinkStartsTheOrderingProgramOnlyWithTheOrderButtons) {
  ASSERT_TRUE(InstallProgram(OrderProgram(), "order.exe"));
  OptionLibrary options(
      "pnqtjswr.dll",
      {number("IDO_ORDER_INKCART_BUTTONS_OPTION", 1), text("IDO_XKU_EXECUTABLENAME_WIN2000_PATH", "Tools\\"),
       text("IDO_DIRO_NT", "order.exe"), text("IDO_DESKTOPICON_EXECUTABLENAME_ARGUMENTS", "/order")});
  HWND page = openInkPage(2);
  ASSERT_NE(page, nullptr);
  const ProgramRunSignal runs;
  ASSERT_TRUE(clickLinkPicture(control(page, 6030)));
  EXPECT_TRUE(runs.WaitForRun());
  EXPECT_EQ(ProgramRuns(), std::vector<std::string>{OrderProgram() + "|/order"});
  EXPECT_EQ(ui.find(Query::ofText("Order supplies")), nullptr);
}

// The supplies link of the cartridges page and the software link of the
// tanks page start the registered browser itself with the page's address;
// the shell's opener gets nothing.
TEST_F(InkPagesTest, TheSuppliesAndSoftwareLinksStartTheBrowserWithTheirAddresses) {
  ASSERT_TRUE(InstallProgram("C:\\Browser\\browser.exe", "browser.exe"));
  SetValue(HKEY_CLASSES_ROOT, ".htm", nullptr, "htmlfile");
  SetValue(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", nullptr, "\"C:\\Browser\\browser.exe\" -nohome \"%1\"");
  OptionLibrary options("pnqtjswr.dll", {text("IDO_SUPPLIES_SUBURL", "supplies.html"),
                                         text("IDO_SUPPLIES_URL_OVERRIDE", "https://www.example.com/supplies/"),
                                         text("IDO_SOFTWARE_SUBURL", "software.html"),
                                         text("IDO_SOFTWARE_URL_OVERRIDE", "https://www.example.com/software/")});
  const struct {
    DWORD style;
    int link;
    const char* address;
  } cases[] = {{2, 6016, "https://www.example.com/supplies/"}, {1, 6000, "https://www.example.com/software/"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    std::remove((platform::rootPath() + "/program-runs.log").c_str());
    platform::shell::clearRequests();
    HWND page = openInkPage(c.style);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(ui.isVisible(control(page, c.link)));
    const ProgramRunSignal runs;
    ASSERT_TRUE(ui.click(control(page, c.link)));
    EXPECT_TRUE(runs.WaitForRun());
    EXPECT_EQ(ProgramRuns(), std::vector<std::string>{std::string("C:\\Browser\\browser.exe|-nohome|") + c.address});
    EXPECT_TRUE(platform::shell::requests().empty());
    terminate();
  }
}

// The override text "1" hides the supplies and software links with their
// captions.
TEST_F(InkPagesTest, TheOverrideHidesTheSuppliesAndSoftwareLinks) {
  OptionLibrary options("pnqtjswr.dll",
                        {text("IDO_SUPPLIES_URL_OVERRIDE", "1"), text("IDO_SOFTWARE_URL_OVERRIDE", "1")});
  for (const auto& [style, link] : {std::pair<DWORD, int>{2, 6016}, {1, 6000}}) {
    HWND page = openInkPage(style);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(ui.isVisible(control(page, link))) << link;
    EXPECT_FALSE(ui.isVisible(control(page, 6040))) << link;
    terminate();
  }
}

// A person clicks the tanks page's tasks of a ready printer: alignment asks
// the host's status first and opens its sheet, closed by its own button.
// Cleaning (ink tanks have no cartridges to clean), installation and the
// ink-system sheet have nothing to run for tanks: their links show as
// unavailable and a click on them asks nothing and opens nothing.
TEST_F(InkPagesTest, TheTanksPagesTasksOfAReadyPrinterAskTheStatusAndOpenTheirSheets) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_AUTOALIGNMENT", 0)});
  HWND page = openInkPage(1);
  ASSERT_NE(page, nullptr);
  for (int link : {6073, 6070, 6074}) {
    SCOPED_TRACE(link);
    EXPECT_FALSE(ui.isEnabled(control(page, link)));
    const std::size_t before = host.calls().size();
    clickLinkPicture(control(page, link));
    EXPECT_EQ(host.calls().size(), before);
    for (const char* title : {"Ink tank check", "Ink tanks", "Clean and test"}) EXPECT_EQ(windowsNamed(title), 0);
  }
  const struct {
    int link;
    const char* opens;
  } cases[] = {{6072, "Align the print head"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    EXPECT_TRUE(ui.isEnabled(control(page, c.link)));
    const std::size_t before = host.calls().size();
    ASSERT_TRUE(clickLinkPicture(control(page, c.link)));
    if (c.opens) {
      HWND opened = ui.waitFor(Query::ofText(c.opens));
      ASSERT_NE(opened, nullptr);
      ASSERT_TRUE(ui.click(ui.find(Query::ofText("Close").in(opened))));
      EXPECT_TRUE(ui.waitUntilGone(opened));
    }
    ASSERT_TRUE(host.waitForCalls(before + 1));
    EXPECT_EQ(codes(host.calls(), before).front(), 1);
    for (const char* title : {"Ink tank check", "Ink tanks", "Clean and test"}) EXPECT_EQ(windowsNamed(title), 0);
    EXPECT_TRUE(ui.isVisible(page));
  }
}

// The host's topics of those tasks for an ink-tank printer (install 206,
// 209 and 212, the ink system 216 and 221, cleaning 305) have no sheet to
// show either: each is refused, no window opens, and the host hears the
// utility closed and gets 0, not a success with nothing on the screen.
TEST_F(InkPagesTest, AnInkTankPrintersTaskTopicsAreRefusedAndTheHostTold) {
  ink.InkStyle = 1;
  for (int topic : {206, 209, 212, 216, 221, 305}) {
    SCOPED_TRACE(topic);
    host.pushStatus({1, 0, 0, ink, {}});
    const std::size_t before = host.calls().size();
    EXPECT_EQ(host.onHostThread([&] {
      return host.entry<InitFunction>("XKUInit")("Office Printer", topic, &status, &port, &HostDouble::callback);
    }),
              0);
    const std::vector<std::int32_t> asked = codes(host.calls(), before);
    EXPECT_NE(std::find(asked.begin(), asked.end(), 6), asked.end());
    for (const char* title : {"Ink tank check", "Ink tanks", "Clean and test", kCaption})
      EXPECT_EQ(windowsNamed(title), 0) << title;
    terminate();
  }
}

// Two-way communication off on a local port (types 1 and 2): the printer's
// state cannot be read back, so a task starts without asking the host,
// even while the host would answer busy; on another port the host is
// asked and the busy printer explained.
TEST_F(InkPagesTest, WithTwoWayCommunicationOffALocalPortsTasksStartWithoutAStatus) {
  // The printer's settings key of the Windows 9x line.
  platform::setRootSetting("os", "98");
  StoreBidi(0);
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_AUTOALIGNMENT", 0)});
  const struct {
    DWORD portType;
    DWORD style;
    int link;
    const char* opens;
    const char* closeText;
    bool asks;
  } cases[] = {
      {1, 2, 6073, "Clean and test", "Cancel", false},      {2, 2, 6073, "Clean and test", "Cancel", false},
      {1, 1, 6072, "Align the print head", "Close", false}, {2, 1, 6072, "Align the print head", "Close", false},
      {3, 2, 6073, "Clean and test", "Cancel", true},       {3, 1, 6072, "Align the print head", "Close", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.portType << " " << c.style);
    port.iPortType = c.portType;
    HWND page = openInkPage(c.style, 2);
    ASSERT_NE(page, nullptr);
    const std::size_t before = host.calls().size();
    ASSERT_TRUE(clickLinkPicture(control(page, c.link)));
    if (c.asks) {
      if (c.style == 1) {
        HWND box = ui.waitForMessageBox();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
      } else {
        HWND message = notReadyMessage();
        ASSERT_NE(message, nullptr);
        ASSERT_TRUE(answerNotReady(message));
      }
      EXPECT_EQ(codes(host.calls(), before), std::vector<std::int32_t>{1});
      EXPECT_EQ(ui.find(Query::ofText(c.opens)), nullptr);
    } else {
      HWND opened = ui.waitFor(Query::ofText(c.opens));
      ASSERT_NE(opened, nullptr);
      const std::vector<std::int32_t> asked = codes(host.calls(), before);
      EXPECT_EQ(std::count(asked.begin(), asked.end(), 1), 0) << testing::PrintToString(asked);
      ASSERT_TRUE(ui.click(ui.find(Query::ofText(c.closeText).in(opened))));
      EXPECT_TRUE(ui.waitUntilGone(opened));
    }
    terminate();
  }
}

// The pictures of the task links are clicked as a person does, from the
// driver's own thread: a link that runs a modal sheet opens it and the
// page takes clicks again once it has gone; a help link shows its topic;
// a press on the empty end of a link's row, beside its picture and words,
// runs nothing.
TEST_F(InkPagesTest, ALinksPictureClickedByAPersonRunsItsTask) {
  HWND page = openInkPage(2);
  ASSERT_NE(page, nullptr);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(clickLinkPicture(control(page, 6073)));
    HWND opened = ui.waitFor(Query::ofText("Clean and test"));
    ASSERT_NE(opened, nullptr) << round;
    ASSERT_TRUE(ui.click(ui.find(Query::ofText("Cancel").in(opened))));
    EXPECT_TRUE(ui.waitUntilGone(opened));
  }
  ASSERT_TRUE(clickLinkPicture(control(page, 6077)));
  EXPECT_TRUE(ui.waitUntil([&] { return ui::testing::lastHelpShown() == "pnqtxku.hlp 1 219"; }))
      << ui::testing::lastHelpShown();

  const std::size_t before = host.calls().size();
  RECT row{};
  ::GetClientRect(control(page, 6073), &row);
  // The hand leaves the help link first, which lets the mouse go.
  const POINT emptyEnd{row.right - 2, row.bottom / 2};
  ASSERT_TRUE(ui.moveTo(control(page, 6073), emptyEnd));
  ASSERT_TRUE(ui.clickAt(control(page, 6073), emptyEnd));
  // The help link's click, a marker: the empty press before it opened nothing.
  ASSERT_TRUE(clickLinkPicture(control(page, 6077)));
  EXPECT_EQ(ui.find(Query::ofText("Clean and test")), nullptr);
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
    EXPECT_EQ(w.pressStep, c.wording.pressStep) << c.select << c.arrow << c.powerResume;
    EXPECT_EQ(w.releaseStep, c.wording.releaseStep) << c.select << c.arrow << c.powerResume;
    EXPECT_EQ(w.buttonPicture, c.wording.buttonPicture) << c.select << c.arrow << c.powerResume;
  }
}

// The manual-feed model leaves two steps out; without the fourth step only
// that one goes.
TEST_F(InkPagesTest, ThePaperFeedHelpShowsTheStepsOfTheModel) {
  const struct {
    DWORD manualFeed, step4;
    std::vector<int> hidden;
    const char* wetClothStep;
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
    EXPECT_EQ(ui.text(control(dialog, 6081)), c.wetClothStep);
    EXPECT_EQ(ui.text(control(dialog, 6086)), "3. Press and hold the Select button while you wipe the rollers.");
    ASSERT_TRUE(ui.pressKey(dialog, VK_RETURN));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
    finishClick();
    terminate();
  }
}

}  // namespace

}  // namespace ink_pages_test
