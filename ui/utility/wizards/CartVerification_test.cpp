// The cartridge verification wizard and the supplies and reorder dialogs
// as a person uses them: the utility library loaded by name, its topics
// started by the host, the pages clicked; what the host receives is checked
// call by call, with the ink records that come with them.
#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/HeldTimer.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/postinstall/testing/ProgramRuns.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/wizards/CCartVerificationSheet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace cart_verification_test {

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::unpaintedAreas;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using postinstall::testing::InstallProgram;
using postinstall::testing::ProgramRuns;
using ui::testing::HostDouble;
using ui::testing::number;
using ui::testing::Option;
using ui::testing::OptionLibrary;
using ui::testing::text;

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using NoArguments = INT (*)();

constexpr const char* kPrinter = "Office Printer";
// The caption the window builds for a USB printer (the change's sheet).
constexpr const char* kPrinterCaption = "Office Printer (USB)";
constexpr const char* kCheckCaption = "Cartridge check";
constexpr LONG kInvalid = 16;
constexpr LONG kMissing = 32;
constexpr LONG kBlack = 48;
constexpr LONG kColour = 80;

struct Sent {
  std::int32_t code = 0;
  INKINFO ink{};
};

std::mutex g_sentLock;
std::condition_variable g_sentMore;
std::vector<Sent> g_sent;

std::int32_t utilityHost(std::int32_t code, void* data, std::int32_t b, std::int32_t c) {
  Sent sent;
  sent.code = code;
  if (data && (code == CBResetChangeCount || code == CBInstallCarts)) sent.ink = *static_cast<INKINFO*>(data);
  {
    std::lock_guard lock(g_sentLock);
    g_sent.push_back(sent);
  }
  g_sentMore.notify_all();
  return HostDouble::callback(code, data, b, c);
}

// Waits (at most 10 s) until the codes of the host's calls from `from` on
// satisfy `done`, woken by each call.
bool waitForHost(std::size_t from, const std::function<bool(const std::vector<std::int32_t>&)>& done) {
  std::unique_lock lock(g_sentLock);
  return g_sentMore.wait_for(lock, std::chrono::seconds(10), [&] {
    std::vector<std::int32_t> codes;
    for (std::size_t i = from; i < g_sent.size(); ++i) codes.push_back(g_sent[i].code);
    return done(codes);
  });
}

bool waitForCodes(std::size_t from, const std::vector<std::int32_t>& wanted) {
  return waitForHost(from, [&](const std::vector<std::int32_t>& codes) { return codes == wanted; });
}

std::vector<std::int32_t> codesSince(std::size_t from) {
  std::lock_guard lock(g_sentLock);
  std::vector<std::int32_t> codes;
  for (std::size_t i = from; i < g_sent.size(); ++i) codes.push_back(g_sent[i].code);
  return codes;
}

std::size_t sentCount() {
  std::lock_guard lock(g_sentLock);
  return g_sent.size();
}

std::optional<Sent> lastOf(std::int32_t code) {
  std::lock_guard lock(g_sentLock);
  for (auto it = g_sent.rbegin(); it != g_sent.rend(); ++it)
    if (it->code == code) return *it;
  return std::nullopt;
}

std::string soundsPlayed() {
  std::ifstream log(platform::rootPath() + "/user/sounds.log");
  return std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
}

// The last help shown, as the layer records it.
std::string lastHelpShown() {
  std::ifstream log(platform::rootPath() + "/user/help.log");
  std::string last;
  for (std::string line; std::getline(log, line);) last = line;
  return last;
}

// The edition of these tests: the problem report page as the result page,
// no help button, no ordering program.
std::vector<Option> Edition(std::vector<Option> more = {}) {
  std::vector<Option> options = {number("IDO_PRINTSTYLE", 2),
                                 number("IDO_PRINTHEADFORMAT", 1),
                                 number("IDO_PRINTER_CART_INSTALL_ONLY", 0),
                                 number("IDO_ORDER_INKCART_BUTTONS_OPTION", 0),
                                 number("IDO_DEFAULT_COLORCART", 80),
                                 number("IDO_DEFAULT_BLACKCART", 48),
                                 text("IDO_PRINTER_MODEL", "Nuvela K470"),
                                 text("IDO_KEY_NAME_SERVICETAG", "ServiceTag"),
                                 text("IDO_SUPPLIES_SUBURL", "supplies.html"),
                                 text("IDO_SUPPLIES_URL_OVERRIDE", "https://www.example.com/k470/supplies/"),
                                 text("IDO_RESELLER_SUBURL", "reseller.html"),
                                 text("IDO_RESELLER_URL_OVERRIDE", "https://www.example.com/k470/reseller/"),
                                 number("IDO_CONTACT_SUPPLIES_NUMBERS_BUTTON", 1),
                                 text("IDO_PHONENUMBER_INIFILE_NAME", "pnqtphon.ini"),
                                 text("IDO_PHONENUMBER_SECTION_NAME", "Phone"),
                                 text("IDO_PHONENNUMBER_DEFAULT_KEY_NAME", "Default"),
                                 text("IDO_USB_DEVICE_KEYNAME", "VID_0C5D&PID_2F71"),
                                 text("IDO_DEFAULTSTRING", "Default")};
  for (Option& option : more) {
    bool replaced = false;
    for (Option& each : options)
      if (each.name == option.name) {
        each = option;
        replaced = true;
      }
    if (!replaced) options.push_back(option);
  }
  return options;
}

class CartVerificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    {
      std::lock_guard lock(g_sentLock);
      g_sent.clear();
    }
    port.iPortType = 4;
    std::strcpy(port.SerialNumber, "SN 0042");
    ink.InkStyle = 2;
    setCartridges(kColour, kBlack);
    status.iStatus = 1;
    status.lpInk = &ink;
    status.lpAlign = &align;
  }
  void TearDown() override {
    if (runner.joinable()) runner.join();
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
  void setCartridges(LONG colourHolder, LONG blackHolder) {
    ink.iPhysCartID1 = ink.iLogCartID1 = colourHolder;
    ink.iPhysCartID2 = ink.iLogCartID2 = blackHolder;
    for (LONG* level : {&ink.InkPercent1, &ink.InkPercent2, &ink.InkPercent3, &ink.InkPercent4, &ink.InkPercent5,
                        &ink.InkPercent6, &ink.InkPercent7})
      *level = 60;
  }
  // The host's records as they are now, answered to every status query.
  void scriptStatus() { host.pushStatus({1, 0, 0, ink, align}); }
  int init(int topic) {
    return host.onHostThread(
        [&] { return host.entry<InitFunction>("XKUInit")(kPrinter, topic, &status, &port, &utilityHost); });
  }
  // A topic whose wizard runs modally: the host's call returns at its end.
  void initInBackground(int topic) {
    scriptStatus();
    runner = std::thread([this, topic] { result = init(topic); });
  }
  int finish() {
    if (runner.joinable()) runner.join();
    return result;
  }
  HWND control(HWND window, int id, bool hidden = false) {
    Query query;
    query.parent = window;
    query.id = id;
    if (hidden) query.includingHidden();
    return ui.find(query);
  }
  bool shows(HWND window, int id) {
    HWND found = control(window, id, true);
    return found && ui.isVisible(found);
  }
  // A second click on the same button, away from the first one's point: at
  // the same point it would be a double-click.
  bool clickAgain(HWND button) { return ui.clickAt(button, POINT{4, 4}); }
  HWND visibleText(HWND window, const std::string& wanted) {
    HWND found = ui.find(Query::ofText(wanted).in(window));
    return found && ui.isVisible(found) ? found : nullptr;
  }

  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg"};
  UiDriver ui;
  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  STATUSINFO status{};
  std::thread runner;
  int result = -1;
};

// The device's cartridge change (topic 405): the reported ids choose the
// problem the page tells, with its title, explanation and sound; Cancel
// gives the change back to the device and asks for the problem notice.
TEST_F(CartVerificationTest, TheReportedCartridgesChooseTheProblemTheChangeTells) {
  OptionLibrary options("pnqtjswr.dll", Edition());
  const struct {
    LONG colourHolder;
    LONG blackHolder;
    const char* title;
    const char* sound;
    const char* picture;
  } cases[] = {
      {kMissing, kMissing, "Cartridges missing", "qzv_ntmg.wav", "cartridge-problem-missing"},
      {kInvalid, kBlack, "Cartridge not known", "qzv_ntmg.wav", "cartridge-problem-invalid"},
      {kBlack, kBlack, "Cartridge in the wrong holder", "qzv_ivcb.wav", "cartridge-problem-wrong-holder"},
      {kBlack, kColour, "Cartridges swapped", "qzv_ivcb.wav", "cartridge-problem-swapped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    setCartridges(c.colourHolder, c.blackHolder);
    const std::size_t before = sentCount();
    initInBackground(405);
    HWND sheet = ui.waitFor(Query::ofText(kPrinterCaption));
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(ui.waitFor(Query::ofText(c.title).in(sheet)), nullptr);
    EXPECT_TRUE(shows(sheet, 6250));
    EXPECT_NE(soundsPlayed().find(c.sound), std::string::npos) << soundsPlayed();
    EXPECT_EQ(galleryPicture(sheet, c.picture), std::vector<std::string>{});
    // The change's page has both Check again and Cancel.
    ASSERT_NE(visibleText(sheet, "Check again"), nullptr);
    ASSERT_TRUE(ui.click(visibleText(sheet, "Cancel")));
    EXPECT_TRUE(ui.waitUntilGone(sheet));
    EXPECT_EQ(finish(), 1);
    EXPECT_EQ(codesSince(before), (std::vector<std::int32_t>{CBOpenSession, CBGetStatus, CBGetStatus, CBGetStatus,
                                                             CBCancelJob, CBNotifyXKUClosed}));
  }
}

// Check again reads the device anew: a problem that changed is told anew,
// cartridges in order end the wizard (no alignment asked for, no reset).
TEST_F(CartVerificationTest, CheckAgainTellsTheNewProblemAndEndsOnceTheCartridgesAreInOrder) {
  OptionLibrary options("pnqtjswr.dll", Edition());
  setCartridges(kMissing, kMissing);
  initInBackground(405);
  HWND sheet = ui.waitFor(Query::ofText(kPrinterCaption));
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(ui.waitFor(Query::ofText("Cartridges missing").in(sheet)), nullptr);

  setCartridges(kInvalid, kBlack);
  scriptStatus();
  ASSERT_TRUE(ui.click(visibleText(sheet, "Check again")));
  EXPECT_NE(ui.waitFor(Query::ofText("Cartridge not known").in(sheet)), nullptr);

  // One holder empty is in order for this edition's print style: one rule
  // for the page and the sheet, so the page lets go.
  setCartridges(kColour, kMissing);
  scriptStatus();
  const std::size_t before = sentCount();
  ASSERT_TRUE(clickAgain(visibleText(sheet, "Check again")));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  EXPECT_EQ(finish(), 1);
  EXPECT_EQ(codesSince(before), (std::vector<std::int32_t>{CBGetStatus, CBNotifyXKUClosed}));
}

// Order supplies opens the supplies dialog, once per press; Back shows the
// installation instructions.
TEST_F(CartVerificationTest, OrderSuppliesOpensADialogPerPressAndBackShowsTheInstructions) {
  OptionLibrary options("pnqtjswr.dll", Edition());
  setCartridges(kMissing, kMissing);
  initInBackground(405);
  HWND sheet = ui.waitFor(Query::ofText(kPrinterCaption));
  ASSERT_NE(sheet, nullptr);
  HWND order = ui.waitFor(Query::ofText("Order supplies").in(sheet));
  ASSERT_NE(order, nullptr);
  auto dialogs = [&] {
    std::vector<HWND> found;
    for (HWND window : ui.topLevelWindows())
      if (ui.text(window) == "Order supplies" && ui.isVisible(window)) found.push_back(window);
    return found;
  };
  ASSERT_TRUE(ui.click(order));
  ASSERT_TRUE(ui.waitUntil([&] { return dialogs().size() == 1; }));
  // The first dialog stands over the wizard's button: the second press
  // comes as the button's command.
  host.onHostThread([order] {
    ::SendMessageA(::GetParent(order), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(order), BN_CLICKED),
                   reinterpret_cast<LPARAM>(order));
    return 1;
  });
  ASSERT_TRUE(ui.waitUntil([&] { return dialogs().size() == 2; }));
  EXPECT_EQ(galleryPicture(dialogs().front(), "supplies-dialog"), std::vector<std::string>{});
  // Every way to buy reads: each link's text shows beside its picture.
  EXPECT_EQ(unpaintedAreas(dialogs().front()), std::vector<std::string>{});
  // The dialogs overlap: each press goes to the one on top, once nothing
  // left of its opening can still raise the other.
  for (std::size_t left = 2; left > 0; --left) {
    HWND dialog = nullptr;
    HWND ok = nullptr;
    ASSERT_TRUE(ui.waitUntil([&] {
      const auto shown = dialogs();
      if (shown.size() != left) return false;
      dialog = shown.front();
      ok = ui.find(Query::ofText("OK").in(dialog));
      return ok && ui.isReachable(ok);
    }));
    const std::size_t before = sentCount();
    ASSERT_TRUE(ui.click(ok));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
    // The session stays: the wizard is still open.
    EXPECT_EQ(codesSince(before), (std::vector<std::int32_t>{CBCloseSession}));
  }

  ASSERT_TRUE(ui.click(visibleText(sheet, "Back")));
  ASSERT_NE(ui.waitFor(Query::ofText("Put in the cartridges").in(sheet)), nullptr);
  EXPECT_EQ(galleryPicture(sheet, "cartridge-first-page"), std::vector<std::string>{});
  // The first page's Next tests again.
  setCartridges(kColour, kBlack);
  scriptStatus();
  const std::size_t before = sentCount();
  ASSERT_TRUE(ui.click(visibleText(sheet, "Next")));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  EXPECT_EQ(finish(), 1);
  EXPECT_EQ(codesSince(before),
            (std::vector<std::int32_t>{CBGetStatus, CBResetChangeCount, CBCloseSession, CBNotifyXKUClosed}));
}

// The change's sheet with cartridges in order: nothing to show unless an
// alignment is asked for, which the wizard then starts after the reset.
TEST_F(CartVerificationTest, CartridgesInOrderShowNothingOrTheAlignmentTheDeviceAsksFor) {
  OptionLibrary options("pnqtjswr.dll", Edition({number("IDO_SUPPORT_AUTOALIGNMENT", 0)}));
  scriptStatus();
  std::size_t before = sentCount();
  EXPECT_EQ(init(405), 1);
  EXPECT_EQ(codesSince(before), (std::vector<std::int32_t>{CBOpenSession, CBGetStatus, CBNotifyXKUClosed}));

  ink.iCart1AlignRequired = 2;
  before = sentCount();
  initInBackground(405);
  HWND wizard = ui.waitFor(Query::ofText("Align the cartridges"));
  ASSERT_NE(wizard, nullptr);
  const auto reset = lastOf(CBResetChangeCount);
  ASSERT_TRUE(reset.has_value());
  EXPECT_EQ(reset->ink.iPhysCartID1, kColour);
  ASSERT_TRUE(ui.click(ui.find(Query::ofText("Close").in(wizard))));
  EXPECT_TRUE(ui.waitUntilGone(wizard));
  EXPECT_EQ(finish(), 1);
  const auto codes = codesSince(before);
  ASSERT_GE(codes.size(), 5u);
  // The test runs before the problem page is made: the session, the two
  // status queries, the reset, then the alignment's own session.
  EXPECT_EQ(std::vector<std::int32_t>(codes.begin(), codes.begin() + 5),
            (std::vector<std::int32_t>{CBOpenSession, CBGetStatus, CBGetStatus, CBResetChangeCount, CBOpenSession}));
  EXPECT_EQ(codes.back(), CBNotifyXKUClosed);
}

// The device's word that it has aligned (topic 307) ends the alignment
// the change's sheet runs; the flow then ends as after the wizard, and no
// utility window opens.
TEST_F(CartVerificationTest, TheDevicesAlignedTopicEndsTheAlignmentTheChangeRuns) {
  using DisplayFunction = INT (*)(INT, STATUSINFO*);
  OptionLibrary options("pnqtjswr.dll", Edition({number("IDO_SUPPORT_AUTOALIGNMENT", 0)}));
  ink.iCart1AlignRequired = 2;
  initInBackground(405);
  HWND wizard = ui.waitFor(Query::ofText("Align the cartridges"));
  ASSERT_NE(wizard, nullptr);
  const std::size_t before = sentCount();
  EXPECT_EQ(host.onHostThread([&] { return host.entry<DisplayFunction>("XKUDisplayTopic")(307, &status); }), 1);
  EXPECT_TRUE(ui.waitUntilGone(wizard));
  EXPECT_EQ(finish(), 1);
  // The sheet's session closed, its problem page made after its test, the
  // end.
  EXPECT_EQ(codesSince(before), (std::vector<std::int32_t>{CBCloseSession, CBGetStatus, CBNotifyXKUClosed}));
  for (HWND window : ui.topLevelWindows()) EXPECT_FALSE(ui.isVisible(window)) << ui.text(window);
}

// A one-cartridge printer: the holder's page offers the kinds, keeps Next
// disabled for no cartridge, and tells the host the chosen kind.
TEST_F(CartVerificationTest, TheSingleHolderPageTellsTheHostTheChosenKind) {
  OptionLibrary options("pnqtjswr.dll", Edition());
  ink.InkStyle = 3;
  setCartridges(kBlack, kMissing);
  ink.iChangedCartCount1 = 1;
  initInBackground(405);
  HWND sheet = ui.waitFor(Query::ofText(kPrinterCaption));
  ASSERT_NE(sheet, nullptr);
  HWND kinds = ui.waitFor([&] {
    Query query;
    query.parent = sheet;
    query.id = 6146;
    return query;
  }());
  ASSERT_NE(kinds, nullptr);
  EXPECT_EQ(ui.items(kinds),
            (std::vector<std::string>{"Black cartridge", "High-capacity black cartridge", "Economy black cartridge",
                                      "Colour cartridge", "High-capacity colour cartridge", "Economy colour cartridge",
                                      "No cartridge"}));
  EXPECT_EQ(ui.selection(kinds), 0);
  EXPECT_NE(visibleText(sheet, "A cartridge was changed. Check the kind and whether it is new."), nullptr);
  EXPECT_EQ(galleryPicture(sheet, "cartridge-single-holder"), std::vector<std::string>{});
  // The picture places that show have their pictures (the new-cartridge
  // mark only while "new" is chosen).
  EXPECT_EQ(platform::user::testing::unpaintedAreas(sheet), std::vector<std::string>{});
  HWND next = control(sheet, 6124);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(ui.isEnabled(next));
  ASSERT_TRUE(ui.selectText(kinds, "No cartridge"));
  EXPECT_TRUE(ui.waitUntil([&] { return !ui.isEnabled(next); }));
  ASSERT_TRUE(ui.selectText(kinds, "High-capacity colour cartridge"));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.isEnabled(next); }));
  const std::size_t before = sentCount();
  ASSERT_TRUE(ui.click(next));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  EXPECT_EQ(finish(), 1);
  EXPECT_EQ(codesSince(before), (std::vector<std::int32_t>{CBInstallCarts, CBCloseSession, CBNotifyXKUClosed}));
  const auto installed = lastOf(CBInstallCarts);
  ASSERT_TRUE(installed.has_value());
  EXPECT_EQ(installed->ink.iLogCartID1, 82);
  EXPECT_EQ(installed->ink.iChangedCartCount1, 0);
  // Old: the levels stay as reported.
  EXPECT_EQ(installed->ink.InkPercent2, 60);
}

// The colour-sort topic for the colour holder: a black cartridge the device
// reports back is told with the edition's message and the page stays.
TEST_F(CartVerificationTest, AColourSortTopicTellsAKindOtherThanItExpects) {
  OptionLibrary options("pnqtjswr.dll", Edition(),
                        {{41, "Ink is low"},
                         {44, "Printing can go on."},
                         {45, "Have a black cartridge."},
                         {46, "Have a colour cartridge."},
                         {61, "Ink levels"}});
  ink.InkStyle = 3;
  setCartridges(kBlack, kMissing);
  initInBackground(315);
  HWND sheet = ui.waitFor(Query::ofText(kCheckCaption));
  ASSERT_NE(sheet, nullptr);
  HWND kinds = ui.waitFor([&] {
    Query query;
    query.parent = sheet;
    query.id = 6146;
    return query;
  }());
  ASSERT_NE(kinds, nullptr);
  EXPECT_EQ(ui.items(kinds).size(), 8u);
  EXPECT_EQ(galleryPicture(sheet, "cartridge-colour-sort"), std::vector<std::string>{});
  EXPECT_EQ(platform::user::testing::unpaintedAreas(sheet), std::vector<std::string>{});
  const std::size_t before = sentCount();
  ASSERT_TRUE(ui.click(control(sheet, 6124)));
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ui.messageBoxText(box), "Ink is low\n\nPrinting can go on.\nHave a colour cartridge.");
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  EXPECT_EQ(codesSince(before), (std::vector<std::int32_t>{CBInstallCarts, CBGetStatus}));
  // The device now reports the colour cartridge.
  setCartridges(kColour, kMissing);
  scriptStatus();
  ASSERT_TRUE(ui.selectText(kinds, "Colour cartridge"));
  ASSERT_TRUE(ui.click(control(sheet, 6124)));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  EXPECT_EQ(finish(), 1);
  EXPECT_EQ(codesSince(before), (std::vector<std::int32_t>{CBInstallCarts, CBGetStatus, CBInstallCarts, CBGetStatus,
                                                           CBCloseSession, CBResumeJob, CBNotifyXKUClosed}));
  const auto installed = lastOf(CBInstallCarts);
  ASSERT_TRUE(installed.has_value());
  EXPECT_EQ(installed->ink.iLogCartID1, kColour);
}

// An edition that names its cartridges shows them instead of testing; in
// the post-install check the page has no way back.
TEST_F(CartVerificationTest, TheInformationPageShowsTheEditionsCartridges) {
  OptionLibrary options("pnqtjswr.dll",
                        Edition({number("IDO_SPECIFY_CARTRIDGE_INFO", 1), number("IDO_PRINTSTYLE", 1)}));
  setCartridges(kMissing, kMissing);
  initInBackground(405);
  HWND sheet = ui.waitFor(Query::ofText(kPrinterCaption));
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(ui.waitFor(Query::ofText("Cartridges for your printer").in(sheet)), nullptr);
  EXPECT_NE(visibleText(sheet, "Black cartridge 21"), nullptr);
  EXPECT_NE(visibleText(sheet, "Recycle the old cartridges where you can."), nullptr);
  EXPECT_TRUE(shows(sheet, 6214));
  EXPECT_TRUE(shows(sheet, 6189));
  EXPECT_EQ(galleryPicture(sheet, "cartridge-information"), std::vector<std::string>{});
  const std::size_t before = sentCount();
  ASSERT_TRUE(ui.click(visibleText(sheet, "Close")));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  EXPECT_EQ(finish(), 1);
  EXPECT_EQ(codesSince(before), (std::vector<std::int32_t>{CBCloseSession, CBNotifyXKUClosed}));
}

// The reorder dialog: the telephone number of the user's locale, the
// service tag from the device tree, the low-ink message; its link opens the
// supplies page and the service tag is stored.
TEST_F(CartVerificationTest, TheReorderDialogShowsTheNumberTagAndMessageAndFollowsItsLink) {
  OptionLibrary options("pnqtjswr.dll",
                        Edition({text("IDO_SUPPLIES_URL_OVERRIDE", "0"), text("IDO_OEM_URL_OVERRIDE", "0"),
                                 text("IDO_CORVEXAURL", "https://shop.example.com/?p=")}));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>("00000409"), 9);
  RegCloseKey(key);
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, sizeof system);
  const std::string folder = std::string(system) + "\\spool\\drivers\\w32x86\\3\\";
  std::string path;
  for (char c : folder) {
    path += c;
    if (c == '\\') CreateDirectoryA(path.c_str(), nullptr);
  }
  const std::string ini = "[Phone]\r\n  0x0409=555-0100\r\nDefault=555-0199\r\n";
  HANDLE file = CreateFileA((folder + "pnqtphon.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, ini.data(), static_cast<DWORD>(ini.size()), &written, nullptr);
  CloseHandle(file);
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Enum\\USB\\VID_0C5D&PID_2F71\\AIO 77", 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orna\\Supplies\\Nuvela K470", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD alert = 10;
  const DWORD warning = 25;
  RegSetValueExA(key, "LowInkAlert", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&alert), sizeof alert);
  RegSetValueExA(key, "LowInkWarning", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&warning), sizeof warning);
  RegCloseKey(key);
  ink.InkPercent1 = 5;
  ink.InkPercent5 = ink.InkPercent6 = ink.InkPercent7 = 100;

  scriptStatus();
  ASSERT_EQ(init(700), 1);
  HWND dialog = ui.waitFor(Query::ofText("Office Printer - Reorder ink"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ui.text(control(dialog, 6073)), "555-0100");
  EXPECT_EQ(ui.text(control(dialog, 1152)), "AIO 77");
  EXPECT_EQ(ui.text(control(dialog, 6075)), "The black cartridge is almost empty. Replace it now.");
  EXPECT_EQ(galleryPicture(dialog, "ink-reorder"), std::vector<std::string>{});
  // "Order online" reads beside its picture.
  EXPECT_EQ(unpaintedAreas(dialog), std::vector<std::string>{});

  platform::shell::clearRequests();
  // The field takes no blanks: Space is one of the keys the dialog keeps.
  ASSERT_TRUE(ui.type(control(dialog, 1152), "AIO 78-B"));
  // On the link's picture.
  ASSERT_TRUE(ui.clickAt(control(dialog, 6070), POINT{4, 4}));
  ASSERT_TRUE(ui.waitUntil([] { return !platform::shell::requests().empty(); }));
  const auto opened = platform::shell::requests();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].file.rfind("https://shop.example.com/", 0), 0u) << opened[0].file;
  char tag[64] = {};
  DWORD size = sizeof tag - 1;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORNA\\SUPPLIES\\Nuvela K470", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(key, "ServiceTag", nullptr, nullptr, reinterpret_cast<BYTE*>(tag), &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(std::string(tag), "AIO78-B");

  const std::size_t before = sentCount();
  ASSERT_TRUE(ui.click(control(dialog, 6044)));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  EXPECT_TRUE(waitForCodes(before, {CBNotifyXKUClosed}));
}

// The supplies and reseller links open the edition's addresses in the
// browser: the address an override gives, or the maker's address with the
// page.
TEST_F(CartVerificationTest, TheSuppliesAndResellerLinksOpenTheEditionsAddresses) {
  ASSERT_TRUE(InstallProgram("C:\\Browser\\browser.exe", "browser.exe"));
  ASSERT_EQ(platform::setClassesText(".htm", nullptr, "htmlfile"), ERROR_SUCCESS);
  ASSERT_EQ(platform::setClassesText("htmlfile\\shell\\open\\command", nullptr,
                                     "\"C:\\Browser\\browser.exe\" -nohome \"%1\""),
            ERROR_SUCCESS);
  const struct {
    std::vector<Option> options;
    const char* supplies;
    const char* reseller;
  } cases[] = {
      {{}, "https://www.example.com/k470/supplies/", "https://www.example.com/k470/reseller/"},
      {{text("IDO_SUPPLIES_URL_OVERRIDE", "0"), text("IDO_RESELLER_URL_OVERRIDE", "0"),
        text("IDO_OEM_URL_OVERRIDE", "0"), text("IDO_CORVEXAURL", "https://shop.example.com/")},
       "https://shop.example.com/supplies.html",
       "https://shop.example.com/reseller.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.supplies);
    OptionLibrary options("pnqtjswr.dll", Edition(c.options));
    scriptStatus();
    ASSERT_EQ(init(203), 1);
    HWND dialog = ui.waitFor(Query::ofText("Order supplies"));
    ASSERT_NE(dialog, nullptr);
    const postinstall::testing::ProgramRunSignal runs;
    for (const auto& [link, address] : {std::pair{6002, c.supplies}, std::pair{6004, c.reseller}}) {
      std::remove((platform::rootPath() + "/program-runs.log").c_str());
      // On its text, which starts 40 pixels in.
      ASSERT_TRUE(ui.clickAt(control(dialog, link), POINT{50, 8}));
      EXPECT_TRUE(runs.WaitForRun()) << link;
      EXPECT_EQ(ProgramRuns(), std::vector<std::string>{std::string("C:\\Browser\\browser.exe|-nohome|") + address})
          << link;
    }
    const std::size_t before = sentCount();
    ASSERT_TRUE(ui.click(control(dialog, 6000)));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
    EXPECT_TRUE(waitForCodes(before, {CBCloseSession, CBNotifyXKUClosed}));
  }
}

// The supplies link followed without the dialog (topic 701) carries the
// service tag stored for the printer, as the accessories store's address
// takes it.
TEST_F(CartVerificationTest, TheSuppliesLinkOfTheOrderTopicCarriesTheStoredServiceTag) {
  OptionLibrary options(
      "pnqtjswr.dll",
      Edition({text("IDO_SUPPLIES_URL_OVERRIDE", "0"), text("IDO_OEM_URL_OVERRIDE", "1"),
               text("IDO_CORVEXAURL", "https://accessories.example.com/"), text("IDO_CTRY_URLPARAM", "?ctry="),
               text("IDO_PRTR_URLPARAM", "&prtr="), text("IDO_URL_PRINTER_CODE", "K470")}));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORNA\\SUPPLIES\\Nuvela K470", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "ServiceTag", 0, REG_SZ, reinterpret_cast<const BYTE*>("TAG 9"), 6);
  RegCloseKey(key);
  platform::shell::clearRequests();
  scriptStatus();
  const std::size_t before = sentCount();
  EXPECT_EQ(init(701), 1);
  // The session ends with the link, which is opened before.
  EXPECT_TRUE(waitForHost(before, [](const std::vector<std::int32_t>& codes) {
    return !codes.empty() && codes.back() == CBNotifyXKUClosed;
  }));
  ASSERT_FALSE(platform::shell::requests().empty());
  const std::string opened = platform::shell::requests().front().file;
  EXPECT_EQ(opened.rfind("https://accessories.example.com/?ctry=", 0), 0u) << opened;
  EXPECT_NE(opened.find("&ST=TAG%209&prtr=K470&C1="), std::string::npos) << opened;
}

// The supplies dialog shows the ways the edition offers; Escape leaves it
// open, the close box closes it like its button.
TEST_F(CartVerificationTest, TheSuppliesDialogShowsTheEditionsWaysAndIgnoresEscape) {
  const struct {
    const char* suppliesOverride;
    const char* resellerOverride;
    DWORD numbers;
    bool supplies, reseller, telephone;
  } cases[] = {
      {"https://www.example.com/s/", "https://www.example.com/r/", 1, true, true, true},
      {"1", "1", 0, false, false, false},
      {"0", "1", 2, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.suppliesOverride);
    OptionLibrary options("pnqtjswr.dll", Edition({text("IDO_SUPPLIES_URL_OVERRIDE", c.suppliesOverride),
                                                   text("IDO_RESELLER_URL_OVERRIDE", c.resellerOverride),
                                                   number("IDO_CONTACT_SUPPLIES_NUMBERS_BUTTON", c.numbers)}));
    scriptStatus();
    ASSERT_EQ(init(203), 1);
    HWND dialog = ui.waitFor(Query::ofText("Order supplies"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(shows(dialog, 6002), c.supplies);
    EXPECT_EQ(shows(dialog, 6031), c.supplies);
    EXPECT_EQ(shows(dialog, 6004), c.reseller);
    EXPECT_EQ(shows(dialog, 6003), c.telephone);
    EXPECT_EQ(shows(dialog, 6032), c.telephone);
    if (c.telephone) {
      // The telephone numbers are a page of the library's own folder.
      platform::shell::clearRequests();
      // On its text, which starts 40 pixels in.
      ASSERT_TRUE(ui.clickAt(control(dialog, 6003), POINT{50, 8}));
      ASSERT_TRUE(ui.waitUntil([] { return !platform::shell::requests().empty(); }));
      const std::string page = platform::shell::requests().front().file;
      EXPECT_EQ(page.substr(page.size() - std::strlen("\\pnqtsply.htm")), "\\pnqtsply.htm") << page;
    }
    // Help: the status window of the library's help file at its topic, with
    // the printer's serial number for the usage record.
    ASSERT_TRUE(ui.click(control(dialog, 6001)));
    EXPECT_TRUE(ui.waitUntil([] { return lastHelpShown().find("pnqtxku.hlp>status\t1\t253") != std::string::npos; }))
        << lastHelpShown();
    ASSERT_TRUE(ui.pressKey(dialog, VK_ESCAPE));
    EXPECT_TRUE(ui.isVisible(dialog));
    const std::size_t before = sentCount();
    ::PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(ui.waitUntilGone(dialog));
    EXPECT_TRUE(waitForCodes(before, {CBCloseSession, CBNotifyXKUClosed}));
  }
}

}  // namespace

namespace {

// The sheet's deferred start held on the host's thread (HeldTimer), so
// that the page is seen before the start acts, whatever the real clock does.
class HeldStart {
 public:
  explicit HeldStart(HostDouble& host) : host_(host) {
    host_.onHostThread([this] {
      hook_ = platform::user::testing::HeldTimer::hold(CCartVerificationSheet::kStartTimer);
      return 0;
    });
  }
  ~HeldStart() {
    if (hook_) host_.onHostThread([this] { return UnhookWindowsHookEx(hook_); });
  }
  HeldStart(const HeldStart&) = delete;
  HeldStart& operator=(const HeldStart&) = delete;
  bool holding() const { return hook_ != nullptr; }
  void fallDue(HWND sheet) { platform::user::testing::HeldTimer::letOneTick(sheet); }

 private:
  HostDouble& host_;
  HHOOK hook_ = nullptr;
};

// Topics 406 to 409 open the change's sheet on its problem page, and a
// moment later the sheet takes the step the topic names as if the person
// pressed its button: check again, cancel, order supplies, back.
TEST_F(CartVerificationTest, TheChangeTopicsTakeTheirStepOnceThePageIsShown) {
  OptionLibrary options("pnqtjswr.dll", Edition());
  const struct {
    int topic;
    const char* step;
  } cases[] = {{406, "check again"}, {407, "cancel"}, {408, "order supplies"}, {409, "back"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    HeldStart start(host);
    ASSERT_TRUE(start.holding());
    setCartridges(kMissing, kMissing);
    initInBackground(c.topic);
    HWND sheet = ui.waitFor(Query::ofText(kPrinterCaption));
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(ui.waitFor(Query::ofText("Cartridges missing").in(sheet)), nullptr);
    HWND again = nullptr;
    ASSERT_TRUE(ui.waitUntil([&] { return (again = visibleText(sheet, "Check again")) != nullptr; }));
    // Nothing but the page while the start waits.
    EXPECT_EQ(codesSince(0), (std::vector<std::int32_t>{CBGetStatus, CBGetStatus, CBGetStatus}));
    if (c.topic == 406) {
      setCartridges(kColour, kBlack);
      scriptStatus();
    }
    const std::size_t before = sentCount();
    start.fallDue(sheet);
    switch (c.topic) {
      case 406:
        EXPECT_TRUE(ui.waitUntilGone(sheet));
        EXPECT_EQ(finish(), 1);
        EXPECT_EQ(codesSince(before), (std::vector<std::int32_t>{CBGetStatus, CBNotifyXKUClosed}));
        break;
      case 407:
        EXPECT_TRUE(ui.waitUntilGone(sheet));
        EXPECT_EQ(finish(), 1);
        EXPECT_EQ(codesSince(before), (std::vector<std::int32_t>{CBCancelJob, CBNotifyXKUClosed}));
        break;
      case 408: {
        HWND dialog = ui.waitFor(Query::ofText("Order supplies"));
        ASSERT_NE(dialog, nullptr);
        HWND ok = nullptr;
        ASSERT_TRUE(ui.waitUntil([&] {
          ok = ui.find(Query::ofText("OK").in(dialog));
          return ok && ui.isReachable(ok);
        }));
        ASSERT_TRUE(ui.click(ok));
        EXPECT_TRUE(ui.waitUntilGone(dialog));
        ASSERT_TRUE(ui.click(visibleText(sheet, "Cancel")));
        EXPECT_TRUE(ui.waitUntilGone(sheet));
        EXPECT_EQ(finish(), 1);
        break;
      }
      case 409:
        ASSERT_NE(ui.waitFor(Query::ofText("Put in the cartridges").in(sheet)), nullptr);
        setCartridges(kColour, kBlack);
        scriptStatus();
        ASSERT_TRUE(ui.click(visibleText(sheet, "Next")));
        EXPECT_TRUE(ui.waitUntilGone(sheet));
        EXPECT_EQ(finish(), 1);
        break;
    }
    std::lock_guard lock(g_sentLock);
    g_sent.clear();
  }
}

// The first page of an installation (topic 404) in the edition's variants:
// the all-in-one instructions with the panel's paragraph and no Next, and
// the standard page whose one button (without a Next step, topic 216) runs
// the cartridge test.
TEST_F(CartVerificationTest, TheFirstPagesVariantsShowTheirInstructionsAndButtons) {
  {
    OptionLibrary options(
        "pnqtjswr.dll", Edition({number("IDO_CARTRIDGE_INSTALLATION_AIO", 1), number("IDO_TWO_COVERS_CART_INSTALL", 1),
                                 number("IDO_OPPANEL_INFODLG", 0)}));
    initInBackground(404);
    HWND sheet = ui.waitFor(Query::ofText(kCheckCaption));
    ASSERT_NE(sheet, nullptr);
    HWND instructions = ui.waitFor([&] {
      Query query;
      query.parent = sheet;
      query.id = 6207;
      return query;
    }());
    ASSERT_NE(instructions, nullptr);
    const std::string shown = ui.text(instructions);
    EXPECT_EQ(shown.rfind("Lift the scanner lid, then open the front cover", 0), 0u) << shown;
    EXPECT_NE(shown.find("\n\nThe printer's panel shows what to do next."), std::string::npos) << shown;
    EXPECT_FALSE(shows(sheet, 6208));
    EXPECT_TRUE(shows(sheet, 6209));
    EXPECT_EQ(galleryPicture(sheet, "cartridge-first-page-all-in-one"), std::vector<std::string>{});
    const std::size_t before = sentCount();
    ASSERT_TRUE(ui.click(control(sheet, 6209)));
    EXPECT_TRUE(ui.waitUntilGone(sheet));
    EXPECT_EQ(finish(), 1);
    EXPECT_EQ(codesSince(before), (std::vector<std::int32_t>{CBCloseSession, CBNotifyXKUClosed}));
  }
  {
    OptionLibrary options("pnqtjswr.dll", Edition());
    initInBackground(216);
    HWND sheet = ui.waitFor(Query::ofText(kCheckCaption));
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(ui.waitFor(Query::ofText("Put in the cartridges").in(sheet)), nullptr);
    EXPECT_FALSE(shows(sheet, 6124));
    HWND only = control(sheet, 6092);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(ui.text(only), "Next");
    const std::size_t before = sentCount();
    ASSERT_TRUE(ui.click(only));
    EXPECT_TRUE(ui.waitUntilGone(sheet));
    EXPECT_EQ(finish(), 1);
    EXPECT_EQ(codesSince(before),
              (std::vector<std::int32_t>{CBGetStatus, CBResetChangeCount, CBCloseSession, CBNotifyXKUClosed}));
  }
}

// The first page tells how to put the cartridges in: an edition whose
// cartridges sit under latches has its own second and fourth steps.
TEST_F(CartVerificationTest, TheFirstPageTellsHowToPutInTheEditionsKindOfCartridge) {
  struct Case {
    DWORD latch;
    std::string instructions;
  };
  const Case cases[] = {
      {0,
       "1. Open the cartridge door and wait until the carrier stops.\n2. Take the tape off the new cartridges.\n"
       "3. Put the colour cartridge on the left and the black cartridge on the right.\n"
       "4. Close the cartridge door, then click Next."},
      {1,
       "1. Open the cartridge door and wait until the carrier stops.\n"
       "2. Take the tape off the new cartridges and lift the cartridge latches.\n"
       "3. Put the colour cartridge on the left and the black cartridge on the right.\n"
       "4. Press each cartridge in until it clicks, close the latches and the cartridge door, then click Next."},
  };
  for (const Case& c : cases) {
    OptionLibrary options("pnqtjswr.dll", Edition({number("IDO_CARTWITHLATCH", c.latch)}));
    initInBackground(216);
    HWND sheet = ui.waitFor(Query::ofText(kCheckCaption));
    ASSERT_NE(sheet, nullptr) << c.latch;
    HWND instructions = control(sheet, 6139);
    ASSERT_NE(instructions, nullptr) << c.latch;
    EXPECT_EQ(ui.text(instructions), c.instructions) << c.latch;
    ASSERT_TRUE(ui.click(control(sheet, 6092)));
    EXPECT_TRUE(ui.waitUntilGone(sheet));
    EXPECT_EQ(finish(), 1);
  }
}

// The change's sheet opened modeless (topic 206) tests once it is shown;
// ended from its page, it ends the session as its window goes.
TEST_F(CartVerificationTest, AModelessSheetEndsTheSessionWhenItsPageEndsIt) {
  OptionLibrary options("pnqtjswr.dll", Edition());
  setCartridges(kMissing, kMissing);
  scriptStatus();
  const std::size_t start = sentCount();
  ASSERT_EQ(init(206), 1);
  HWND sheet = ui.waitFor(Query::ofText(kPrinterCaption));
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(ui.waitFor(Query::ofText("Cartridges missing").in(sheet)), nullptr);
  // The sheet's own test (its window's first message) has asked too.
  ASSERT_TRUE(waitForCodes(start, {CBOpenSession, CBGetStatus, CBGetStatus, CBGetStatus}));
  // The page settled on the missing cartridges before the printer changes.
  HWND again = nullptr;
  ASSERT_TRUE(ui.waitUntil([&] { return (again = visibleText(sheet, "Check again")) != nullptr; }));
  setCartridges(kColour, kBlack);
  scriptStatus();
  const std::size_t before = sentCount();
  ASSERT_TRUE(ui.click(again));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  EXPECT_TRUE(waitForCodes(before, {CBGetStatus, CBNotifyXKUClosed}));
}

}  // namespace

}  // namespace cart_verification_test
