// The clean-and-test-cartridge wizard as a person uses it: the utility
// library loaded by name by the host double, topic 305 opens the wizard,
// the person clicks through it; the test checks what the host was asked
// to do (the cleaning files, the session), the usage records and what the
// person was told.
#include "platform/files/testing/FileHelpers.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"
#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::HostDouble;
using ui::testing::number;
using ui::testing::Option;
using ui::testing::OptionLibrary;
using ui::testing::text;

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using NoArguments = INT (*)();

constexpr DWORD K = 48, C = 80, P = 112, M = 32;
constexpr const char* kWizard = "Clean and test";

std::vector<std::int32_t> codes(const std::vector<ui::testing::HostCall>& calls, std::size_t from = 0) {
  std::vector<std::int32_t> result;
  for (std::size_t i = from; i < calls.size(); ++i) result.push_back(calls[i].code);
  return result;
}

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The edition's options with the usage recorder's (whose double logs each
// record) and the carrier's print style and head format.
std::vector<Option> edition(DWORD headFormat, std::vector<Option> more = {}) {
  std::vector<Option> options = {number("IDO_DATA_REC_SUPPORTED", 1), text("IDO_FARROWGATE_DLL", "pnqtfgpt.dll"),
                                 text("IDO_DATA_RECORDER_DLL", "pnqtfgrc.dll"), number("IDO_PRINTSTYLE", 2),
                                 number("IDO_PRINTHEADFORMAT", headFormat)};
  options.insert(options.end(), more.begin(), more.end());
  return options;
}

std::string usageLog() { return platform::testing::readText("C:\\usage.log"); }

class CleanAndTestWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    port.iPortType = 3;
    port.iBidiLevel = 2;
    std::strcpy(port.SerialNumber, "SN-0042");
    ink.InkStyle = 2;
    ink.iLogCartID1 = ink.iPhysCartID1 = C;
    ink.iLogCartID2 = ink.iPhysCartID2 = K;
    status.iStatus = 1;
    status.lpInk = &ink;
    status.lpAlign = &align;
    host.setAction(2, [this](void* data, std::int32_t, std::int32_t) {
      std::lock_guard lock(filesMutex);
      files.emplace_back(data ? static_cast<const char*>(data) : "(null)");
      return sendAnswer;
    });
  }
  void TearDown() override { terminate(); }

  // The cartridges the host reports from the next status query on.
  void setCartridges(DWORD style, DWORD first, DWORD second) {
    ink.InkStyle = style;
    ink.iLogCartID1 = ink.iPhysCartID1 = first;
    ink.iLogCartID2 = ink.iPhysCartID2 = second;
    host.pushStatus({1, 0, 0, ink, {}});
  }
  int init(int topic) {
    return host.onHostThread([&] {
      return host.entry<InitFunction>("XKUInit")("Office Printer", topic, &status, &port, &HostDouble::callback);
    });
  }
  int terminate() {
    return host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
  std::vector<std::string> sentFiles() {
    std::lock_guard lock(filesMutex);
    return files;
  }
  // The visible button of the wizard's current page.
  HWND button(HWND wizard, int id) { return ui.waitFor(Query::ofClass("Button").in(wizard).withId(id)); }
  HWND textOf(HWND wizard, int id) { return ui.find(Query::ofClass("Static").in(wizard).withId(id).includingHidden()); }
  bool pageShows(HWND wizard, int id) {
    return ui.waitUntil([&] { return button(wizard, id) != nullptr; });
  }

  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg"};
  UiDriver ui;
  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  STATUSINFO status{};
  std::mutex filesMutex;
  std::vector<std::string> files;
  std::int32_t sendAnswer = 1;
};

// Each carrier's cleaning: the file of its cartridges on both passes, its
// usage records per pass, the session opened once and closed at the end.
TEST_F(CleanAndTestWizardTest, BothPassesSendTheCarriersCleaningFileAndTheCloseEndsTheSession) {
  const struct {
    DWORD style, first, second, headFormat;
    const char* file;
    std::vector<const char*> records;
  } cases[] = {
      {2, C, K, 1, "pnqtcln.out", {"number 8238 ", "number 12334 "}},
      {2, C, P, 0, "pnqtphcl.out", {"number 8238 ", "number 16430 "}},
      {2, M, K, 1, "pnqtcln.out", {"number 12334 "}},
      {3, K, M, 0, "pnqtkcln.out", {"number 12334 "}},
      {3, C, M, 0, "pnqtccln.out", {"number 8238 "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    OptionLibrary options("pnqtjswr.dll", edition(c.headFormat));
    setCartridges(c.style, c.first, c.second);
    {
      std::lock_guard lock(filesMutex);
      files.clear();
    }
    const std::string usageBefore = usageLog();
    const std::size_t before = host.calls().size();
    ASSERT_EQ(init(305), 1);
    HWND wizard = ui.waitFor(Query::ofText(kWizard));
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(ui.click(button(wizard, 6001)));
    ASSERT_TRUE(pageShows(wizard, 6024));
    ASSERT_TRUE(ui.click(button(wizard, 6000)));
    ASSERT_TRUE(ui.waitUntil([&] { return sentFiles().size() == 2; }));
    ASSERT_TRUE(ui.click(button(wizard, 6024)));
    EXPECT_TRUE(ui.waitUntilGone(wizard));
    ASSERT_TRUE(host.waitForCalls(before + 9));
    EXPECT_EQ(sentFiles(), (std::vector<std::string>{c.file, c.file}));
    // The dispatcher's status and session, each pass's status, the first
    // pass's session, the files, the close.
    EXPECT_EQ(codes(host.calls(), before), (std::vector<std::int32_t>{1, 7, 1, 7, 2, 1, 2, 8, 6}));
    const std::string usage = usageLog().substr(usageBefore.size());
    for (const char* record : c.records) EXPECT_EQ(occurrences(usage, record), 2) << record;
    terminate();
  }
}

TEST_F(CleanAndTestWizardTest, EachPageShowsItsTextsAndPictureByTheEditionsRamps) {
  for (DWORD ramps : {1u, 0u}) {
    SCOPED_TRACE(ramps);
    OptionLibrary options("pnqtjswr.dll", edition(1, {number("IDO_CLEANPAGE_RAMPS", ramps)}));
    setCartridges(2, C, K);
    ASSERT_EQ(init(305), 1);
    HWND wizard = ui.waitFor(Query::ofText(kWizard));
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(ui.text(textOf(wizard, 6017)), "Clean the print cartridges");
    EXPECT_EQ(ui.text(button(wizard, 6001)), "Clean");
    EXPECT_EQ(ui.text(button(wizard, 6000)), "Cancel");
    EXPECT_EQ(galleryPicture(wizard, "utility-clean-page1"), std::vector<std::string>{});
    ASSERT_TRUE(ui.click(button(wizard, 6001)));
    ASSERT_TRUE(pageShows(wizard, 6024));
    EXPECT_EQ(ui.text(button(wizard, 6000)), "Clean again");
    // The caption fits its face: no letter reaches the face's sides.
    for (int id : {6000, 6024}) {
      HWND face = button(wizard, id);
      const RECT frame = ui.screenRect(wizard);
      const RECT place = ui.screenRect(face);
      for (int y = place.top + 4; y < place.bottom - 4; ++y)
        for (int x : {place.left + 3, place.left + 5, place.right - 6, place.right - 4}) {
          const COLORREF pixel = ui::util::testing::windowPixel(wizard, x - frame.left, y - frame.top);
          EXPECT_FALSE(GetRValue(pixel) < 80 && GetGValue(pixel) < 80 && GetBValue(pixel) < 80)
              << id << " at " << x - place.left << ", " << y - place.top;
        }
    }
    const struct {
      int id;
      bool shown;
    } steps[] = {{6068, true}, {6081, ramps != 0}, {6086, true}, {6123, ramps != 0}, {6124, ramps != 0}};
    for (const auto& step : steps)
      EXPECT_EQ(ui.find(Query::ofClass("Static").in(wizard).withId(step.id)) != nullptr, step.shown) << step.id;
    HWND step6086 = ui.find(Query::ofClass("Static").in(wizard).withId(6086));
    ASSERT_NE(step6086, nullptr);
    EXPECT_EQ(ui.text(step6086), ramps ? "If the pattern is good, click Close."
                                       : "If lines are still missing, click Clean again; else click Close.");
    EXPECT_EQ(galleryPicture(wizard, "utility-clean-page2-ramps" + std::to_string(ramps)), std::vector<std::string>{});
    ASSERT_TRUE(ui.click(button(wizard, 6000)));
    ASSERT_TRUE(ui.waitUntil([&] {
      HWND step = ui.find(Query::ofClass("Static").in(wizard).withId(6086));
      return step && ui.text(step) == "If the pattern is still poor, replace the cartridge.";
    }));
    EXPECT_EQ(ui.find(Query::ofClass("Button").in(wizard).withId(6000)), nullptr);
    EXPECT_EQ(galleryPicture(wizard, "utility-clean-page3-ramps" + std::to_string(ramps)), std::vector<std::string>{});
    terminate();
  }
}

// Cartridges that no cleaning file fits: nothing is sent, the person is
// told, the page stays; Cancel then ends the session.
TEST_F(CleanAndTestWizardTest, ACarrierWithoutACleaningSendsNothingAndSaysSo) {
  OptionLibrary options("pnqtjswr.dll", edition(1));
  setCartridges(2, M, M);
  ASSERT_EQ(init(305), 1);
  HWND wizard = ui.waitFor(Query::ofText(kWizard));
  ASSERT_NE(wizard, nullptr);
  const std::size_t before = host.calls().size();
  ASSERT_TRUE(ui.click(button(wizard, 6001)));
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ui.messageBoxText(box),
            "The cartridges in the printer are not known, so no cleaning was started. Check the cartridges and try "
            "again.");
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  EXPECT_TRUE(ui.waitUntilGone(box));
  EXPECT_NE(button(wizard, 6001), nullptr);
  EXPECT_TRUE(sentFiles().empty());
  ASSERT_TRUE(ui.click(button(wizard, 6000)));
  EXPECT_TRUE(ui.waitUntilGone(wizard));
  ASSERT_TRUE(host.waitForCall(6));
  EXPECT_EQ(codes(host.calls(), before), (std::vector<std::int32_t>{1, 7, 8, 6}));
}

// The host could not print the cleaning file: the person is told and the
// wizard ends with the session closed.
TEST_F(CleanAndTestWizardTest, ASendTheHostCouldNotCarryOutEndsTheWizardWithItsError) {
  OptionLibrary options("pnqtjswr.dll", edition(1));
  setCartridges(2, C, K);
  sendAnswer = 0;
  ASSERT_EQ(init(305), 1);
  HWND wizard = ui.waitFor(Query::ofText(kWizard));
  ASSERT_NE(wizard, nullptr);
  const std::size_t before = host.calls().size();
  ASSERT_TRUE(ui.click(button(wizard, 6001)));
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ui.messageBoxText(box),
            "The printer did not take the cleaning. Check the printer and the connection, then start the cleaning "
            "again.");
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  EXPECT_TRUE(ui.waitUntilGone(wizard));
  ASSERT_TRUE(host.waitForCall(6));
  EXPECT_EQ(codes(host.calls(), before), (std::vector<std::int32_t>{1, 7, 2, 8, 6}));
  EXPECT_EQ(occurrences(usageLog(), "number 8238 "), 0);
}

// A printer that cannot take the cleaning is explained and nothing is sent;
// a session the host refuses sends nothing either. The page stays.
TEST_F(CleanAndTestWizardTest, ABusyPrinterOrARefusedSessionLeavesThePageAndSendsNothing) {
  setCartridges(2, C, K);
  ASSERT_EQ(init(305), 1);
  HWND wizard = ui.waitFor(Query::ofText(kWizard));
  ASSERT_NE(wizard, nullptr);
  host.pushStatus({2, 0, 0, ink, {}});
  std::size_t before = host.calls().size();
  ASSERT_TRUE(ui.click(button(wizard, 6001)));
  HWND notReady = ui.waitFor(Query::ofText("Printer Utility - Office Printer"));
  ASSERT_NE(notReady, nullptr);
  ASSERT_TRUE(ui.click(ui.find(Query().in(notReady).withId(1))));
  EXPECT_TRUE(ui.waitUntilGone(notReady));
  EXPECT_EQ(codes(host.calls(), before), (std::vector<std::int32_t>{1}));

  host.pushStatus({1, 0, 0, ink, {}});
  host.setAnswer(7, 0);
  before = host.calls().size();
  ASSERT_TRUE(ui.click(button(wizard, 6001)));
  ASSERT_TRUE(host.waitForCalls(before + 2));
  EXPECT_EQ(codes(host.calls(), before), (std::vector<std::int32_t>{1, 7}));
  EXPECT_NE(button(wizard, 6001), nullptr);
  EXPECT_TRUE(sentFiles().empty());
}

// Escape and the close box (Alt+F4) end the wizard on any page as its
// close buttons do: the session closes.
TEST_F(CleanAndTestWizardTest, EscapeOnAnyPageClosesTheSession) {
  OptionLibrary options("pnqtjswr.dll", edition(1));
  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    setCartridges(2, C, K);
    ASSERT_EQ(init(305), 1);
    HWND wizard = ui.waitFor(Query::ofText(kWizard));
    ASSERT_NE(wizard, nullptr);
    if (page == 2) {
      ASSERT_TRUE(ui.click(button(wizard, 6001)));
      ASSERT_TRUE(pageShows(wizard, 6024));
    }
    const std::size_t before = host.calls().size();
    ASSERT_TRUE(ui.pressKey(button(wizard, page == 1 ? 6001 : 6024), VK_ESCAPE));
    EXPECT_TRUE(ui.waitUntilGone(wizard));
    ASSERT_TRUE(host.waitForCalls(before + 2));
    EXPECT_EQ(codes(host.calls(), before), (std::vector<std::int32_t>{8, 6}));
    terminate();
  }
}

// Ink tanks have no cartridges to clean: the topic opens nothing, the
// session the dispatcher opened is closed and the host hears the end.
TEST_F(CleanAndTestWizardTest, AnInkTankPrinterGetsNoWizard) {
  setCartridges(1, 0, 0);
  const std::size_t before = host.calls().size();
  EXPECT_EQ(init(305), 0);
  EXPECT_EQ(codes(host.calls(), before), (std::vector<std::int32_t>{1, 7, 8, 6}));
  EXPECT_EQ(ui.find(Query::ofText(kWizard)), nullptr);
}

}  // namespace
