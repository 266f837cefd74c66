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

#include <cstring>
#include <mutex>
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

const Sent* lastOf(const std::vector<Sent>& sent, std::int32_t code) {
  for (auto it = sent.rbegin(); it != sent.rend(); ++it)
    if (it->code == code) return &*it;
  return nullptr;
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
    ASSERT_NE(lastOf(sent, CBSendFile), nullptr) << name;
    EXPECT_EQ(lastOf(sent, CBSendFile)->file, c.file) << name;
    EXPECT_EQ(galleryPicture(sheet, "align-" + std::string(c.page) + "-" + std::to_string(c.inkStyle)),
              std::vector<std::string>{})
        << name;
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
    const Sent* values = lastOf(sent, CBSendAlignment);
    ASSERT_NE(values, nullptr) << name;
    for (const auto& [field, value] : c.stored) EXPECT_EQ(values->align.*field, value) << name;
    EXPECT_EQ(values->align.iAlignmentType, 0u) << name;
    {
      std::lock_guard lock(g_sentLock);
      g_sent.clear();
    }
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
}

}  // namespace
