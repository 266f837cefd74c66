// The alignment wizard as a person uses it: the utility library loaded by
// name, its alignment topic started by the host, the pages clicked and
// typed into; what the host receives is checked call by call, with the
// file names, bytes and records that come with the calls.
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/window/CXKUTabDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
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
using ui::testing::text;

// What the visible texts of a window ask to click ("Click Next") that no
// visible control of the window is captioned with.
std::vector<std::string> clicksOnButtonsNotShown(const UiDriver& ui, HWND window) {
  std::vector<std::string> texts;
  std::vector<HWND> pending{window};
  while (!pending.empty()) {
    HWND each = pending.back();
    pending.pop_back();
    for (HWND child : ui.children(each)) {
      if (!ui.isVisible(child)) continue;
      std::string text = ui.text(child);
      text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
      texts.push_back(text);
      pending.push_back(child);
    }
  }
  std::vector<std::string> missing;
  for (const std::string& text : texts) {
    for (std::size_t at = text.find("lick "); at != std::string::npos; at = text.find("lick ", at + 1)) {
      if (at == 0 || (text[at - 1] != 'C' && text[at - 1] != 'c')) continue;
      const std::size_t start = at + 5;
      const std::size_t end = text.find_first_of(" .,;\n", start);
      const std::string name = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (std::find(texts.begin(), texts.end(), name) == texts.end()) missing.push_back(name);
    }
  }
  return missing;
}

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using NoArguments = INT (*)();

constexpr const char* kPrinter = "Office Printer";
constexpr const char* kTitle = "Align the cartridges";
constexpr const char* kInkStyle1Title = "Align the print head";
constexpr DWORD kBlack = 48;
constexpr DWORD kColour = 80;
constexpr DWORD kPhoto = 112;
constexpr DWORD kMissing = 32;

// One callback with what came with it.
struct Sent {
  std::int32_t code = 0;
  std::string file;
  std::vector<BYTE> bytes;
  ALIGNINFO align{};
  INKINFO ink{};
};

std::mutex g_sentLock;
std::vector<Sent> g_sent;

// The host's callback: records what the library hands over, then answers
// as the host double does.
std::int32_t utilityHost(std::int32_t code, void* data, std::int32_t b, std::int32_t c) {
  Sent sent;
  sent.code = code;
  if (data) {
    if (code == CBSendFile) sent.file = static_cast<const char*>(data);
    if (code == CBSendBytes && b > 0) sent.bytes.assign(static_cast<BYTE*>(data), static_cast<BYTE*>(data) + b);
    if (code == CBSendAlignment) sent.align = *static_cast<ALIGNINFO*>(data);
    if (code == CBResetChangeCount || code == CBInstallCarts) sent.ink = *static_cast<INKINFO*>(data);
  }
  {
    std::lock_guard lock(g_sentLock);
    g_sent.push_back(sent);
  }
  return HostDouble::callback(code, data, b, c);
}

std::vector<Sent> sentSince(std::size_t from) {
  std::lock_guard lock(g_sentLock);
  return std::vector<Sent>(g_sent.begin() + static_cast<long>(std::min(from, g_sent.size())), g_sent.end());
}

std::vector<std::int32_t> codesOf(const std::vector<Sent>& sent) {
  std::vector<std::int32_t> codes;
  for (const Sent& one : sent) codes.push_back(one.code);
  return codes;
}

std::optional<Sent> lastOf(const std::vector<Sent>& sent, std::int32_t code) {
  for (auto it = sent.rbegin(); it != sent.rend(); ++it)
    if (it->code == code) return *it;
  return std::nullopt;
}

class AlignWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    {
      std::lock_guard lock(g_sentLock);
      g_sent.clear();
    }
    port.iPortType = 3;
    std::strcpy(port.SerialNumber, "SN-0042");
    ink.InkStyle = 2;
    ink.iLogCartID1 = kColour;
    ink.iLogCartID2 = kBlack;
    status.iStatus = 1;
    status.lpInk = &ink;
    status.lpAlign = &align;
  }
  void TearDown() override {
    if (runner.joinable()) runner.join();
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
  // The host's records as they are now, answered to every status query.
  void scriptStatus(std::int32_t state = 1) { host.pushStatus({state, 0, 0, ink, align}); }
  int init(int topic) {
    return host.onHostThread(
        [&] { return host.entry<InitFunction>("XKUInit")(kPrinter, topic, &status, &port, &utilityHost); });
  }
  // Opens the wizard for the ink record and answers its sheet.
  HWND openWizard(const char* title = kTitle) {
    scriptStatus();
    if (init(304) != 1) return nullptr;
    HWND sheet = ui.waitFor(Query::ofText(title));
    return sheet && ui.isVisible(sheet) ? sheet : nullptr;
  }
  static Query byId(HWND sheet, int id) {
    Query query;
    query.parent = sheet;
    query.id = id;
    return query;
  }
  HWND control(HWND sheet, int id) { return ui.find(byId(sheet, id)); }
  bool shows(HWND sheet, int id) {
    HWND found = ui.find(byId(sheet, id).includingHidden());
    return found && ui.isVisible(found);
  }
  // The page the wizard shows, told by the controls only it has.
  std::string shownPage(HWND sheet) {
    if (shows(sheet, 6001)) return shows(sheet, 6190) || shows(sheet, 6191) ? "automatic first" : "first";
    if (shows(sheet, 6044)) return "ink style 1 second";
    if (shows(sheet, 6038)) return "ink style 1 first";
    if (shows(sheet, 1097)) return shows(sheet, 6003) ? "two cartridges" : "photo";
    if (shows(sheet, 1096)) return "single";
    if (shows(sheet, 6090)) return "automatic finish";
    return "none";
  }
  bool clickButton(HWND sheet, int id) {
    HWND button = control(sheet, id);
    return button && ui.click(button);
  }
  // Types into a field as a person does: the old text erased first.
  bool retype(HWND sheet, int id, const std::string& value) {
    HWND edit = control(sheet, id);
    if (!edit || !ui.focusOn(edit)) return false;
    ui.pressKey(edit, VK_END);
    for (int i = 0; i < 3; ++i) ui.pressKey(edit, VK_BACK);
    return value.empty() || ui.type(edit, value);
  }
  std::string fieldText(HWND sheet, int id) {
    HWND edit = control(sheet, id);
    return edit ? ui.text(edit) : "<none>";
  }
  // Clicks the page's Done and waits for the wizard and the session to end;
  // answers the record the host received, if one was sent.
  std::optional<Sent> finish(HWND sheet, int done = 6090) {
    const std::size_t before = sentSince(0).size();
    if (!clickButton(sheet, done) || !ui.waitUntilGone(sheet) || !host.waitForCall(CBNotifyXKUClosed)) return {};
    return lastOf(sentSince(before), CBSendAlignment);
  }
  // Answers the message box that comes with OK.
  bool answerBox() {
    HWND box = ui.waitForMessageBox();
    return box && ui.answerMessageBox(box, IDOK) && ui.waitUntilGone(box);
  }
  // Prints from the first page and answers the page that follows.
  std::string print(HWND sheet) {
    if (!clickButton(sheet, 6001)) return "no print button";
    host.waitForCall(CBResetChangeCount);
    std::string page;
    ui.waitUntil([&] {
      page = shownPage(sheet);
      return page != "first" && page != "automatic first";
    });
    return page;
  }

  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg"};
  UiDriver ui;
  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  STATUSINFO status{};
  std::thread runner;
};

// Each cartridge set through the manual wizard: the pattern the edition
// names for it is printed, the value page that fits follows, its values
// reach the record the host receives, and the session closes.
TEST_F(AlignWizardTest, TheManualWizardPrintsThePatternOfEachCartridgeSetAndSendsItsValues) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_AUTOALIGNMENT", 0),
                                         text("IDO_XKU_ALIGNMENT_DUALHEAD_CMYCART", "pnqtalgn.out"),
                                         text("IDO_XKU_ALIGNMENT_DUALHEAD_KCMCART", "pnqtphal.out"),
                                         text("IDO_XKU_ALIGNMENT_DUALHEADSINGLE_KCART", "pnqtkaln.out"),
                                         text("IDO_XKU_ALIGNMENT_SINGLEHEAD_CMYCART", "pnqtcaln.out")});
  struct Case {
    DWORD inkStyle;
    DWORD first;
    DWORD second;
    const char* file;
    const char* page;
    std::vector<std::pair<int, const char*>> typed;
    std::vector<std::pair<DWORD ALIGNINFO::*, DWORD>> stored;
  };
  const Case cases[] = {
      {2,
       kColour,
       kBlack,
       "pnqtalgn.out",
       "two cartridges",
       {{1096, "7"}, {1099, "8"}, {1098, "10"}, {1097, "12"}},
       {{&ALIGNINFO::iAlign1, 7},
        {&ALIGNINFO::iAlign2, 8},
        {&ALIGNINFO::iAlign5, 10},
        {&ALIGNINFO::iAlign6, 12},
        {&ALIGNINFO::iAlign3, 10},
        {&ALIGNINFO::iAlign4, 12}}},
      {2,
       kColour,
       kPhoto,
       "pnqtphal.out",
       "photo",
       {{1096, "1"}, {1099, "14"}, {1098, "0"}, {1097, "20"}},
       {{&ALIGNINFO::iAlign7, 1}, {&ALIGNINFO::iAlign8, 14}, {&ALIGNINFO::iAlign9, 0}, {&ALIGNINFO::iAlign10, 20}}},
      // One of two missing: the black one alone, its value up to 20.
      {2,
       kMissing,
       kBlack,
       "pnqtkaln.out",
       "single",
       {{1096, "18"}},
       {{&ALIGNINFO::iAlign3, 18}, {&ALIGNINFO::iAlign5, 18}}},
      {3,
       kColour,
       kMissing,
       "pnqtcaln.out",
       "single",
       {{1096, "14"}},
       {{&ALIGNINFO::iAlign4, 14}, {&ALIGNINFO::iAlign6, 14}}},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.page) + " " + c.file;
    ink.InkStyle = c.inkStyle;
    ink.iLogCartID1 = c.first;
    ink.iLogCartID2 = c.second;
    align = {};
    HWND sheet = openWizard();
    ASSERT_NE(sheet, nullptr) << name;
    EXPECT_EQ(shownPage(sheet), "first") << name;
    EXPECT_EQ(galleryPicture(sheet, std::string("align-first-style") + std::to_string(c.inkStyle)),
              std::vector<std::string>{})
        << name;
    const std::size_t before = sentSince(0).size();
    EXPECT_EQ(print(sheet), c.page) << name;
    auto sent = sentSince(before);
    EXPECT_EQ(codesOf(sent), (std::vector<std::int32_t>{CBOpenSession, CBGetStatus, CBSendFile, CBResetChangeCount}))
        << name;
    ASSERT_TRUE(lastOf(sent, CBSendFile).has_value()) << name;
    EXPECT_EQ(lastOf(sent, CBSendFile)->file, c.file) << name;
    EXPECT_EQ(galleryPicture(sheet, "align-" + std::string(c.page) + "-" + std::to_string(c.inkStyle)),
              std::vector<std::string>{})
        << name;
    EXPECT_EQ(clicksOnButtonsNotShown(ui, sheet), std::vector<std::string>{}) << name;
    for (const auto& [id, value] : c.typed) ASSERT_TRUE(retype(sheet, id, value)) << name << " " << id;
    const std::size_t typed = sentSince(0).size();
    const std::size_t calls = host.calls().size();
    ASSERT_TRUE(clickButton(sheet, 6090)) << name;
    EXPECT_TRUE(ui.waitUntilGone(sheet)) << name;
    ASSERT_TRUE(host.waitForCalls(calls + 4)) << name;
    sent = sentSince(typed);
    EXPECT_EQ(codesOf(sent),
              (std::vector<std::int32_t>{CBGetStatus, CBSendAlignment, CBCloseSession, CBNotifyXKUClosed}))
        << name;
    const std::optional<Sent> values = lastOf(sent, CBSendAlignment);
    ASSERT_TRUE(values.has_value()) << name;
    for (const auto& [field, value] : c.stored) EXPECT_EQ(values->align.*field, value) << name;
    EXPECT_EQ(values->align.iAlignmentType, 0u) << name;
    {
      std::lock_guard lock(g_sentLock);
      g_sent.clear();
    }
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
}

// Values at and past their ranges as the focus leaves a field: past the
// top becomes the top, "00" becomes "0", an emptied field its default, and
// the fields after the one left are corrected too, not those before it.
TEST_F(AlignWizardTest, FieldsPastTheirRangesAreCorrectedAsTheFocusLeaves) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_AUTOALIGNMENT", 0)});
  // Stored values out of range show the defaults; one in range shows.
  align.iAlign1 = static_cast<DWORD>(-3);
  align.iAlign2 = 14;
  align.iAlign5 = 40;
  HWND sheet = openWizard();
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(print(sheet), "two cartridges");
  EXPECT_EQ(fieldText(sheet, 1096), "7");
  EXPECT_EQ(fieldText(sheet, 1099), "14");
  EXPECT_EQ(fieldText(sheet, 1098), "10");
  EXPECT_EQ(fieldText(sheet, 1097), "0");

  ASSERT_TRUE(retype(sheet, 1096, "25"));
  ASSERT_TRUE(retype(sheet, 1099, "00"));
  EXPECT_EQ(fieldText(sheet, 1096), "14");
  ASSERT_TRUE(retype(sheet, 1097, "99"));
  ASSERT_TRUE(retype(sheet, 1098, ""));
  // Leaving the first field corrects it and every field after it.
  ASSERT_TRUE(ui.focusOn(control(sheet, 1096)));
  ASSERT_TRUE(ui.focusOn(control(sheet, 1099)));
  EXPECT_EQ(fieldText(sheet, 1099), "0");
  EXPECT_EQ(fieldText(sheet, 1098), "10");
  EXPECT_EQ(fieldText(sheet, 1097), "20");
  EXPECT_EQ(galleryPicture(sheet, "align-two-cartridges-corrected"), std::vector<std::string>{});
  // Leaving the last field leaves the earlier ones alone (the first one
  // emptied without the focus passing through it).
  SendMessageA(control(sheet, 1096), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  ASSERT_TRUE(ui.focusOn(control(sheet, 1097)));
  ASSERT_TRUE(ui.focusOn(control(sheet, 1099)));
  EXPECT_EQ(fieldText(sheet, 1096), "");

  // Done with the empty field is refused: the page stays, nothing is sent.
  const std::size_t before = sentSince(0).size();
  ASSERT_TRUE(clickButton(sheet, 6090));
  EXPECT_TRUE(answerBox());
  EXPECT_EQ(shownPage(sheet), "two cartridges");
  EXPECT_EQ(codesOf(sentSince(before)), std::vector<std::int32_t>{CBGetStatus});
  ASSERT_TRUE(retype(sheet, 1096, "3"));
  const std::optional<Sent> values = finish(sheet);
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(values->align.iAlign1, 3u);
  EXPECT_EQ(values->align.iAlign2, 0u);
  EXPECT_EQ(values->align.iAlign5, 10u);
  EXPECT_EQ(values->align.iAlign6, 20u);
}

// A text the data exchange refuses keeps the user on the page: nothing is
// sent, the session stays open.
TEST_F(AlignWizardTest, ARefusedTextKeepsThePageAndSendsNothing) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_AUTOALIGNMENT", 0)});
  HWND sheet = openWizard();
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(print(sheet), "two cartridges");
  ASSERT_TRUE(retype(sheet, 1099, "x"));
  const std::size_t before = sentSince(0).size();
  ASSERT_TRUE(clickButton(sheet, 6090));
  EXPECT_TRUE(answerBox());
  EXPECT_EQ(shownPage(sheet), "two cartridges");
  EXPECT_EQ(codesOf(sentSince(before)), std::vector<std::int32_t>{CBGetStatus});
}

// A printer that is not ready at Done: the not-ready dialog speaks and
// the page stays; Cancel then closes the session without sending.
TEST_F(AlignWizardTest, ABusyPrinterAtDoneKeepsThePageAndCancelSendsNothing) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_AUTOALIGNMENT", 0)});
  HWND sheet = openWizard();
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(print(sheet), "two cartridges");
  scriptStatus(4);
  const std::size_t before = sentSince(0).size();
  ASSERT_TRUE(clickButton(sheet, 6090));
  HWND notReady = ui.waitFor(Query::ofText("Printer Utility - Office Printer"));
  ASSERT_NE(notReady, nullptr);
  ASSERT_TRUE(ui.click(ui.child(notReady, IDOK)));
  EXPECT_TRUE(ui.waitUntilGone(notReady));
  EXPECT_EQ(shownPage(sheet), "two cartridges");
  const std::size_t calls = host.calls().size();
  ASSERT_TRUE(clickButton(sheet, 6000));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  ASSERT_TRUE(host.waitForCalls(calls + 2));
  EXPECT_EQ(codesOf(sentSince(before)), (std::vector<std::int32_t>{CBGetStatus, CBCloseSession, CBNotifyXKUClosed}));
}

// The automatic wizard: the automatic way prints the edition's automatic
// pattern and ends on the finish page, which sends nothing; the manual
// way prints the manual pattern and leads to the value page.
TEST_F(AlignWizardTest, TheAutomaticWizardAlignsAutomaticallyOrLeadsToTheValuePage) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_AUTOALIGNMENT", 1),
                                         text("IDO_XKU_AUTOALIGNMENT_DUALHEAD_KCMCART", "pnqtphau.out"),
                                         text("IDO_XKU_ALIGNMENT_DUALHEAD_KCMCART", "pnqtphal.out")});
  ink.iLogCartID2 = kPhoto;
  HWND sheet = openWizard();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(shownPage(sheet), "automatic first");
  EXPECT_EQ(ui.checkState(control(sheet, 6190)), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(galleryPicture(sheet, "align-automatic-first"), std::vector<std::string>{});
  std::size_t before = sentSince(0).size();
  EXPECT_EQ(print(sheet), "automatic finish");
  auto sent = sentSince(before);
  ASSERT_TRUE(lastOf(sent, CBSendFile).has_value());
  EXPECT_EQ(lastOf(sent, CBSendFile)->file, "pnqtphau.out");
  EXPECT_EQ(galleryPicture(sheet, "align-automatic-finish"), std::vector<std::string>{});
  EXPECT_EQ(clicksOnButtonsNotShown(ui, sheet), std::vector<std::string>{});
  before = sentSince(0).size();
  std::size_t calls = host.calls().size();
  ASSERT_TRUE(clickButton(sheet, 6090));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  ASSERT_TRUE(host.waitForCalls(calls + 2));
  EXPECT_EQ(codesOf(sentSince(before)), (std::vector<std::int32_t>{CBCloseSession, CBNotifyXKUClosed}));
  host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });

  sheet = openWizard();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(ui.click(control(sheet, 6143)));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.checkState(control(sheet, 6143)) == BST_CHECKED; }));
  before = sentSince(0).size();
  EXPECT_EQ(print(sheet), "photo");
  sent = sentSince(before);
  ASSERT_TRUE(lastOf(sent, CBSendFile).has_value());
  EXPECT_EQ(lastOf(sent, CBSendFile)->file, "pnqtphal.out");
}

// Where the edition aligns only automatically, no manual choice shows.
TEST_F(AlignWizardTest, AnAutomaticOnlyEditionShowsNoManualChoice) {
  OptionLibrary options("pnqtjswr.dll",
                        {number("IDO_SUPPORT_AUTOALIGNMENT", 1), number("IDO_SUPPORT_AUTOALIGN_ONLY", 1),
                         text("IDO_XKU_AUTOALIGNMENT_DUALHEAD_CMYCART", "pnqtaual.out")});
  HWND sheet = openWizard();
  ASSERT_NE(sheet, nullptr);
  for (int id : {6143, 6190, 6191, 6192}) EXPECT_FALSE(shows(sheet, id)) << id;
  const std::size_t before = sentSince(0).size();
  EXPECT_EQ(print(sheet), "automatic finish");
  ASSERT_TRUE(lastOf(sentSince(before), CBSendFile).has_value());
  EXPECT_EQ(lastOf(sentSince(before), CBSendFile)->file, "pnqtaual.out");
}

// Ink style 1: the device packet goes out as the first page opens; the
// first value page keeps its five values in the record and sends nothing,
// the second sends the whole record as alignment type 1.
TEST_F(AlignWizardTest, AnInkStyle1WizardSendsTheWholeRecordFromItsSecondValuePage) {
  OptionLibrary options("pnqtjswr.dll",
                        {number("IDO_SUPPORT_AUTOALIGNMENT", 0), text("IDO_XKU_ALIGNMENT_BIDIANDUNI", "pnqtalbi.out")});
  ink.InkStyle = 1;
  align.iAlign4 = 0;  // out of the field's 1 to 20: its default shows
  HWND sheet = openWizard(kInkStyle1Title);
  ASSERT_NE(sheet, nullptr);
  const std::optional<Sent> packet = lastOf(sentSince(0), CBSendBytes);
  ASSERT_TRUE(packet.has_value());
  EXPECT_EQ(packet->bytes,
            (std::vector<BYTE>{0xA5, 0x00, 0x0B, 0x40, 0xE0, 0x81, 0x00, 0x01, 0x00, 0x01, 0x05, 0x16, 0x01, 0x00}));
  EXPECT_EQ(galleryPicture(sheet, "align-first-style1"), std::vector<std::string>{});
  EXPECT_EQ(print(sheet), "ink style 1 first");
  EXPECT_EQ(lastOf(sentSince(0), CBSendFile)->file, "pnqtalbi.out");
  EXPECT_EQ(galleryPicture(sheet, "align-style1-values1"), std::vector<std::string>{});
  const std::pair<int, const char*> first[] = {{1096, "15"}, {1099, "16"}, {1098, "17"}, {1097, "18"}, {6038, "19"}};
  for (const auto& [id, value] : first) ASSERT_TRUE(retype(sheet, id, value)) << id;
  std::size_t before = sentSince(0).size();
  ASSERT_TRUE(clickButton(sheet, 6090));
  ASSERT_TRUE(ui.waitUntil([&] { return shownPage(sheet) == "ink style 1 second"; }));
  // Only the readiness was asked.
  EXPECT_EQ(codesOf(sentSince(before)), std::vector<std::int32_t>{CBGetStatus});
  EXPECT_EQ(fieldText(sheet, 6040), "10");
  EXPECT_EQ(galleryPicture(sheet, "align-style1-values2"), std::vector<std::string>{});
  const std::pair<int, const char*> second[] = {{1098, "0"}, {1097, "20"}, {6038, "3"},
                                                {6040, "1"}, {6042, "20"}, {6044, "9"}};
  for (const auto& [id, value] : second) ASSERT_TRUE(retype(sheet, id, value)) << id;
  before = sentSince(0).size();
  const std::size_t calls = host.calls().size();
  ASSERT_TRUE(clickButton(sheet, 6024));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  ASSERT_TRUE(host.waitForCalls(calls + 3));
  const auto sent = sentSince(before);
  EXPECT_EQ(codesOf(sent), (std::vector<std::int32_t>{CBSendAlignment, CBCloseSession, CBNotifyXKUClosed}));
  const ALIGNINFO& record = sent.front().align;
  EXPECT_EQ(record.iAlignmentType, 1u);
  const DWORD expected[] = {0, 20, 3, 1, 20, 9, 15, 16, 17, 18, 19};
  const DWORD got[] = {record.iAlign1, record.iAlign2, record.iAlign3, record.iAlign4,  record.iAlign5, record.iAlign6,
                       record.iAlign7, record.iAlign8, record.iAlign9, record.iAlign10, record.iAlign11};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(got[i], expected[i]) << "iAlign" << i + 1;
}

// A single cartridge's value is read from and stored for the same
// cartridge: a black one alone in an ink style 3 printer.
TEST_F(AlignWizardTest, TheSingleCartridgeValueIsStoredForTheCartridgeItWasReadFor) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_AUTOALIGNMENT", 0)});
  ink.InkStyle = 3;
  ink.iLogCartID1 = kBlack;
  ink.iLogCartID2 = kMissing;
  align.iAlign3 = 5;
  align.iAlign4 = 9;
  HWND sheet = openWizard();
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(print(sheet), "single");
  EXPECT_EQ(fieldText(sheet, 1096), "5");
  ASSERT_TRUE(retype(sheet, 1096, "12"));
  const std::optional<Sent> values = finish(sheet);
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(values->align.iAlign3, 12u);
  EXPECT_EQ(values->align.iAlign5, 12u);
  EXPECT_EQ(values->align.iAlign4, 9u);
  EXPECT_EQ(values->align.iAlign6, 0u);
}

// A required alignment hides Close; an offered one keeps it, and closing
// then withdraws the offer with the host.
TEST_F(AlignWizardTest, CloseIsHiddenForARequiredAlignmentAndWithdrawsAnOfferedOne) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_AUTOALIGNMENT", 0)});
  ink.iCart1AlignRequired = 1;
  HWND sheet = openWizard();
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(shows(sheet, 6000));
  host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  ASSERT_TRUE(ui.waitUntilGone(sheet));

  ink.iCart1AlignRequired = 0;
  ink.iCart2AlignRequired = 2;
  sheet = openWizard();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(shows(sheet, 6000));
  const std::size_t before = sentSince(0).size();
  const std::size_t calls = host.calls().size();
  ASSERT_TRUE(clickButton(sheet, 6000));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  ASSERT_TRUE(host.waitForCalls(calls + 3));
  const auto sent = sentSince(before);
  EXPECT_EQ(codesOf(sent), (std::vector<std::int32_t>{CBResetChangeCount, CBCloseSession, CBNotifyXKUClosed}));
  EXPECT_EQ(sent.front().ink.iCart2AlignRequired, 0u);
}

// The note on paper shows unless the printer senses its media itself and
// has read none (or the edition senses media without the note).
TEST_F(AlignWizardTest, TheFirstPagesPaperNoteFollowsTheMediaSensing) {
  const struct {
    DWORD option;  // "IDO_AUTOMEDIASENSE_AUTOQUALITY"; 99 for none
    std::int32_t media;
    bool shown;
  } cases[] = {{1, 0, false}, {1, 3, true}, {2, 3, false}, {0, 0, true}, {99, 0, true}};
  for (const auto& c : cases) {
    std::vector<ui::testing::Option> table = {number("IDO_SUPPORT_AUTOALIGNMENT", 0)};
    if (c.option != 99) table.push_back(number("IDO_AUTOMEDIASENSE_AUTOQUALITY", c.option));
    OptionLibrary options("pnqtjswr.dll", table);
    host.pushStatus({1, c.media, 0, ink, align});
    ASSERT_EQ(init(304), 1) << c.option;
    HWND sheet = ui.waitFor(Query::ofText(kTitle));
    ASSERT_NE(sheet, nullptr) << c.option;
    EXPECT_EQ(shows(sheet, 6019), c.shown) << c.option << " " << c.media;
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
    ASSERT_TRUE(ui.waitUntilGone(sheet)) << c.option;
  }
}

}  // namespace
