// The utility library as a host program uses it: loaded by name, its
// exports called on the host's thread whose loop passes through its
// filter, every callback recorded and status queries answered from a
// script. Each topic is checked for what it opens, the result and the
// callbacks; the window's home page for what it shows.
#include "platform/base/base.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/MeantFlat.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"
#include "ui/util/testing/Surface.h"
#include "ui/utility/postinstall/testing/ProgramRuns.h"
#include "ui/utility/window/testing/HeldStatusPoll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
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

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using TopicFunction = INT (*)(INT, STATUSINFO*);
using StatusFunction = INT (*)(STATUSINFO*);
using NoArguments = INT (*)();
using ChooseFunction = INT (*)(LPCSTR);

constexpr const char* kPrinter = "Office Printer";
constexpr const char* kCaption = "Printer Utility - Office Printer";
constexpr int kHomeStatus = 6011;
constexpr int kHomeDetail = 6014;
constexpr int kCart1Name = 6165;
constexpr int kCart2Name = 6166;

std::vector<std::int32_t> codes(const std::vector<ui::testing::HostCall>& calls, std::size_t from = 0) {
  std::vector<std::int32_t> result;
  for (std::size_t i = from; i < calls.size(); ++i) result.push_back(calls[i].code);
  return result;
}

class UtilityWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    ASSERT_TRUE(poll.holding());
    port.iPortType = 3;
    port.iBidiLevel = 2;
    std::strcpy(port.SerialNumber, "SN-0042");
    ink.InkStyle = 2;
    ink.InkPercent1 = 60;
    ink.InkPercent2 = 40;
    ink.iLogCartID1 = 48;
    ink.iLogCartID2 = 80;
    status.iStatus = 1;
    status.lpInk = &ink;
    status.lpAlign = &align;
    status.lpStatusError = &error;
    error.lpAlertStatusBytes = alertBytes;
  }
  void TearDown() override {
    if (runner.joinable()) runner.join();
    terminate();
  }
  int init(int topic) {
    return host.onHostThread(
        [&] { return host.entry<InitFunction>("XKUInit")(kPrinter, topic, &status, &port, &HostDouble::callback); });
  }
  // A topic whose window runs modally: the call returns when it is closed.
  void initInBackground(int topic) {
    runner = std::thread([this, topic] { result = init(topic); });
  }
  int finish() {
    if (runner.joinable()) runner.join();
    return result;
  }
  int displayTopic(int topic) {
    return host.onHostThread([&] { return host.entry<TopicFunction>("XKUDisplayTopic")(topic, &status); });
  }
  int updateStatus() {
    return host.onHostThread([&] { return host.entry<StatusFunction>("XKUUpdateStatus")(&status); });
  }
  int terminate() {
    // A library that did not load has failed SetUp already: nothing to end.
    if (!host.loaded()) return -1;
    return host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
  HWND utilityWindow() { return ui.waitFor(Query::ofText(kCaption)); }
  HWND windowOf(const std::string& caption) { return ui.waitFor(Query::ofText(caption)); }
  // The home page: the page of the status line (other pages share its
  // footer's ids).
  HWND homePage(HWND window) {
    HWND status = ui.find(Query::ofClass("Static").in(window).withId(kHomeStatus).includingHidden());
    return status ? ::GetParent(status) : window;
  }
  HWND homeControl(HWND window, int id) {
    return ui.find(Query().in(homePage(window)).withId(id).includingHidden());
  }
  // The text of a control of the home page.
  std::string homeText(HWND window, int id) {
    HWND control = ui.find(Query().in(homePage(window)).withId(id).includingHidden());
    return control ? ui.text(control) : std::string("<none>");
  }
  bool homeShows(HWND window, int id) {
    HWND control = ui.find(Query().in(homePage(window)).withId(id).includingHidden());
    return control && ui.isVisible(control);
  }
  // The title of the page shown: each page's first text.
  std::string shownPage(HWND window) {
    for (const char* title :
         {"Printer features", "Troubleshooting", "Ink cartridges", "Ink tanks", "Contact information", "Advanced"}) {
      HWND page = ui.find(Query::ofClass("Static").withText(title).in(window).includingHidden());
      if (page && IsWindowVisible(page)) return title;
    }
    HWND status = ui.find(Query::ofClass("Static").in(window).withId(kHomeStatus).includingHidden());
    return status && IsWindowVisible(status) ? "Home" : "none";
  }
  // A page by its title (the home page: "Home"); NULL when it has none yet.
  HWND pageTitled(HWND window, const std::string& title) {
    HWND first = title == "Home" ? ui.find(Query::ofClass("Static").in(window).withId(kHomeStatus).includingHidden())
                                 : ui.find(Query::ofClass("Static").withText(title).in(window).includingHidden());
    return first ? ::GetParent(first) : nullptr;
  }
  // The gauges a page shows (its gauge controls not hidden, the page itself
  // may be), read where the page draws them: per gauge, by id, a point an
  // eighth of its height above the bottom and one an eighth below the top,
  // a quarter of its width from the left (a colour gauge's first ink).
  struct GaugePoints {
    COLORREF low;
    COLORREF high;
    bool operator==(const GaugePoints&) const = default;
  };
  std::vector<GaugePoints> gaugePoints(HWND page) {
    std::vector<GaugePoints> seen;
    if (!page) return seen;
    const RECT frame = ui.screenRect(page);
    ui::util::testing::Surface picture(frame.right - frame.left, frame.bottom - frame.top, RGB(1, 2, 3));
    picture.print(page);
    for (int id = 2023; id <= 2028; ++id) {
      HWND gauge = ::GetDlgItem(page, id);
      if (!gauge || !(::GetWindowLongA(gauge, GWL_STYLE) & WS_VISIBLE)) continue;
      const RECT place = ui.screenRect(gauge);
      const int x = place.left - frame.left + (place.right - place.left) / 4;
      const int eighth = (place.bottom - place.top) / 8;
      seen.push_back({picture.at(x, place.bottom - frame.top - eighth), picture.at(x, place.top - frame.top + eighth)});
    }
    return seen;
  }
  int windowsNamed(const std::string& caption) {
    int count = 0;
    for (HWND window : ui.topLevelWindows())
      if (ui.text(window) == caption && ui.isVisible(window)) ++count;
    return count;
  }

  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg"};
  // Callbacks are counted exactly: no poll comes from the real clock.
  utility_testing::HeldStatusPoll poll{host};
  UiDriver ui;
  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  BYTE alertBytes[8] = {};
  STATUSERROR error{};
  STATUSINFO status{};
  std::thread runner;
  int result = -1;
};

// Topic -> what opens (a window by its caption, or nothing), the result
// and the callbacks the host hears.
TEST_F(UtilityWindowTest, EachTopicOpensItsWindowWithItsResultAndCallbacks) {
  struct Case {
    int topic;
    DWORD inkStyle;
    const char* opens;  // caption, "" for nothing
    int result;
    std::vector<std::int32_t> callbacks;
  };
  const Case cases[] = {
      // The change's sheet of a one-cartridge printer asks which cartridge
      // is in the holder (its caption the printer's). First: the status it
      // asks for is this case's, not one the topics before left unasked.
      {206, 3, "Office Printer (serial port)", 1, {7, 1}},
      {100, 2, kCaption, 1, {}},
      {225, 2, kCaption, 1, {}},
      {999, 2, kCaption, 1, {}},
      {203, 2, "Order supplies", 1, {}},
      {303, 2, "Order supplies", 1, {}},
      {206, 1, "", 0, {6}},
      {209, 1, "", 0, {6}},
      {214, 2, "", 1, {6}},
      {222, 2, "", 0, {6}},
      {201, 2, "", 0, {6}},
      {304, 2, "Align the cartridges", 1, {1, 7}},
      {305, 2, "Clean and test", 1, {1, 7}},
      {412, 2, "Printer software setup", 1, {}},
      {600, 2, "Registration", 1, {}},
      {601, 2, "Reminder", 1, {}},
      {651, 2, "Help improve your printer", 1, {}},
      {700, 2, "Office Printer - Reorder ink", 1, {}},
      {500, 2, "", 1, {6}},
  };
  for (const Case& c : cases) {
    ink.InkStyle = c.inkStyle;
    host.pushStatus({1, 0, 0, ink, {}});
    const std::size_t before = host.calls().size();
    EXPECT_EQ(init(c.topic), c.result) << c.topic;
    if (*c.opens) {
      HWND window = windowOf(c.opens);
      ASSERT_NE(window, nullptr) << c.topic;
      EXPECT_TRUE(ui.isVisible(window)) << c.topic;
      EXPECT_EQ(galleryPicture(window, "utility-topic-" + std::to_string(c.topic),
                               c.topic == 225 ? ui::testing::kTroubleshootingSolutionLinks
                                              : std::vector<platform::user::testing::MeantFlat>{}),
                std::vector<std::string>{})
          << c.topic;
    }
    EXPECT_EQ(codes(host.calls(), before), c.callbacks) << c.topic;
    EXPECT_EQ(terminate(), 1) << c.topic;
    EXPECT_EQ(windowsNamed(c.opens), 0) << c.topic;
  }
}

TEST_F(UtilityWindowTest, TheWindowOpensOnThePageItsTopicNames) {
  const std::pair<int, const char*> cases[] = {{100, "Home"},
                                               {101, "Printer features"},
                                               {102, "Troubleshooting"},
                                               {103, "Ink cartridges"},
                                               {104, "Contact information"},
                                               {105, "Advanced"},
                                               {223, "Advanced"},
                                               {225, "Troubleshooting"},
                                               {301, "Troubleshooting"},
                                               {302, "Home"}};
  for (const auto& [topic, page] : cases) {
    EXPECT_EQ(init(topic), 1) << topic;
    HWND window = utilityWindow();
    ASSERT_NE(window, nullptr) << topic;
    EXPECT_EQ(shownPage(window), page) << topic;
    terminate();
  }
  // An ink-tank printer's ink page is the tanks page.
  ink.InkStyle = 1;
  EXPECT_EQ(init(103), 1);
  EXPECT_EQ(shownPage(utilityWindow()), "Ink tanks");
}

TEST_F(UtilityWindowTest, TheTabButtonsSwitchThePages) {
  ASSERT_EQ(init(100), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(galleryPicture(window, "utility-home"), std::vector<std::string>{});
  const std::pair<int, const char*> tabs[] = {
      {6044, "Troubleshooting"}, {6047, "Advanced"}, {6045, "Ink cartridges"}, {6042, "Home"}};
  for (const auto& [button, page] : tabs) {
    // The pointer leaves the buttons first, so that no tip covers the next.
    ASSERT_TRUE(ui.moveTo(window, {300, 300}));
    ASSERT_TRUE(ui.click(ui.child(window, button))) << button;
    const std::string wanted = page;
    EXPECT_TRUE(ui.waitUntil([&] { return shownPage(window) == wanted; })) << button << " " << shownPage(window);
  }
}

// A person changing pages from left to right clicks each tab where the
// pointer lands after the last one: the tip of the tab just chosen is gone,
// so it covers no button beside it.
TEST_F(UtilityWindowTest, TabsClickedFromLeftToRightEachShowTheirPage) {
  ASSERT_EQ(init(100), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  const std::pair<int, const char*> tabs[] = {{6043, "Printer features"}, {6044, "Troubleshooting"},
                                              {6045, "Ink cartridges"},  {6046, "Contact information"},
                                              {6047, "Advanced"}};
  for (const auto& [button, page] : tabs) {
    HWND tab = ui.child(window, button);
    ASSERT_NE(tab, nullptr) << button;
    RECT face{};
    GetClientRect(tab, &face);
    const POINT middle{face.right / 2, face.bottom / 2};
    ASSERT_TRUE(ui.moveTo(tab, middle)) << button;
    ASSERT_TRUE(ui.clickAt(tab, middle)) << button;
    const std::string wanted = page;
    EXPECT_TRUE(ui.waitUntil([&] { return shownPage(window) == wanted; })) << button << " " << shownPage(window);
  }
}

// The tab of the page shown is drawn lowered, the others raised: a point of
// the face clear of the caption shows the two looks of tabs of one width.
TEST_F(UtilityWindowTest, TheTabOfThePageShownLooksLoweredAndTheOthersRaised) {
  ASSERT_EQ(init(100), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  const RECT frame = ui.screenRect(window);
  auto face = [&](int id) {
    const RECT place = ui.screenRect(ui.child(window, id));
    return ui::util::testing::windowPixel(window, place.left - frame.left + 6, place.bottom - frame.top - 5);
  };
  constexpr int kHome = 6042, kFeatures = 6043, kContact = 6046;
  ASSERT_TRUE(ui.waitUntil([&] { return face(kHome) != face(kFeatures); }));
  const COLORREF lowered = face(kHome);
  const COLORREF raised = face(kFeatures);
  EXPECT_EQ(face(kContact), raised);
  ASSERT_TRUE(ui.moveTo(window, {300, 300}));
  ASSERT_TRUE(ui.click(ui.child(window, kFeatures)));
  ASSERT_TRUE(ui.moveTo(window, {300, 300}));
  EXPECT_TRUE(ui.waitUntil([&] { return face(kFeatures) == lowered && face(kHome) == raised; }))
      << std::hex << face(kFeatures) << " " << face(kHome);
  EXPECT_EQ(face(kContact), raised);
}

// The window that the last press of the host's thread went to.
std::atomic<HWND> pressed{nullptr};
LRESULT recordPress(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && message->message == WM_LBUTTONDOWN) pressed = message->hwnd;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(UtilityWindowTest, ThePagesTakeClicksOnlyThroughTheSkinFramesOpening) {
  ASSERT_EQ(init(100), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  // The page sheet fills the window below the tab buttons, with a shape.
  RECT client{};
  GetClientRect(window, &client);
  HWND sheet = ChildWindowFromPointEx(window, POINT{client.right / 2, client.bottom / 2}, CWP_SKIPINVISIBLE);
  ASSERT_NE(sheet, nullptr);
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(sheet, shape), ERROR);
  DeleteObject(shape);
  RECT place{};
  GetWindowRect(sheet, &place);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
  HHOOK hook = nullptr;
  host.onHostThread([&] {
    hook = SetWindowsHookExA(WH_GETMESSAGE, &recordPress, nullptr, GetCurrentThreadId());
    return 0;
  });
  ASSERT_NE(hook, nullptr);
  // The frame's left edge and the rounded corner of its opening lie on the
  // sheet's rectangle: clicks there reach the window, not the pages.
  const struct {
    POINT point;
    bool toPages;
  } clicks[] = {
      {{place.left + 1, (place.top + place.bottom) / 2}, false},
      {{place.left + 7, place.bottom - 8}, false},
      {{(place.left + place.right) / 2, (place.top + place.bottom) / 2}, true},
      {{place.left + 30, place.bottom - 30}, true},
  };
  for (const auto& each : clicks) {
    pressed = nullptr;
    ASSERT_TRUE(ui.clickAt(window, each.point));
    HWND target = pressed;
    EXPECT_EQ(target != window && (target == sheet || IsChild(sheet, target)), each.toPages)
        << each.point.x << "," << each.point.y;
  }
  host.onHostThread([&] { return UnhookWindowsHookEx(hook); });
}

TEST_F(UtilityWindowTest, TheHomePageShowsTheStatusOfEachPrinterState) {
  ASSERT_EQ(init(100), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  struct Case {
    int state;
    std::vector<BYTE> bytes;
    int count;  // the count the host claims
    const char* line;
    const char* detail;  // nullptr: no detail line
  };
  const Case cases[] = {
      {1, {}, 0, "Ready", nullptr},
      {2, {}, 0, "Busy printing", nullptr},
      {4, {0x80, 0x02, 0, 0}, 4, "Printer error", "Paper jam"},
      {9, {0x80, 0x03}, 2, "Attention needed", "The top cover is open"},
      {9, {0x20, 0x51, 0}, 3, "Attention needed", "Carriage stall"},
      // No bytes match no pattern, and a count past the patterns is cut.
      {9, {0x80, 0x03}, 0, "Attention needed", "The printer needs attention"},
      {9, {0x80, 0x03}, -5, "Attention needed", "The printer needs attention"},
      {9, {0x80, 0x02, 0, 0, 1, 2, 3, 4}, 8, "Attention needed", "Paper jam"},
      {5, {}, 0, "Offline", nullptr},
      {10, {}, 0, "Printer busy", nullptr},
      {42, {}, 0, "Status unknown", nullptr},
  };
  for (const Case& c : cases) {
    std::memset(alertBytes, 0, sizeof alertBytes);
    if (!c.bytes.empty()) std::memcpy(alertBytes, c.bytes.data(), c.bytes.size());
    error.iAlertStatusLength = c.count;
    status.iStatus = c.state;
    ASSERT_EQ(updateStatus(), 1) << c.state;
    // The host's bytes may go once the call returned.
    std::memset(alertBytes, 0xEE, sizeof alertBytes);
    EXPECT_EQ(homeText(window, kHomeStatus), c.line) << c.state;
    EXPECT_EQ(homeShows(window, kHomeDetail), c.detail != nullptr) << c.state;
    if (c.detail) {
      EXPECT_EQ(homeText(window, kHomeDetail), c.detail) << c.state;
    }
  }
}

// The labels stand centred under what they name: as much page shows left
// of their text as right of it.
TEST_F(UtilityWindowTest, TheHomePageCentresItsLabels) {
  ASSERT_EQ(init(100), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  HWND page = homePage(window);
  const RECT frame = ui.screenRect(page);
  ui::util::testing::Surface picture(frame.right - frame.left, frame.bottom - frame.top, RGB(1, 2, 3));
  picture.print(page);
  for (int id : {6008, 6010, 6019}) {
    HWND label = homeControl(window, id);
    ASSERT_NE(label, nullptr) << id;
    ASSERT_FALSE(ui.text(label).empty()) << id;
    const RECT place = ui.screenRect(label);
    const int left = place.left - frame.left, right = place.right - frame.left;
    const int top = place.top - frame.top, bottom = place.bottom - frame.top;
    const COLORREF background = picture.at(left, top);
    int first = right, last = left - 1;
    for (int x = left; x < right; ++x)
      for (int y = top; y < bottom; ++y)
        if (picture.at(x, y) != background) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    ASSERT_LE(first, last) << id << ": no text drawn";
    EXPECT_LE(std::abs((first - left) - (right - 1 - last)), 3) << id << ": " << first - left << " left of the text, "
                                                               << right - 1 - last << " right of it";
  }
}

TEST_F(UtilityWindowTest, TheHomePageShowsEachCartridgeByItsId) {
  struct Case {
    DWORD id;
    const char* name;
  };
  const Case cases[] = {{48, "Black cartridge"},    {50, "High-capacity black cartridge"},
                        {80, "Colour cartridge"},   {82, "High-capacity colour cartridge"},
                        {112, "Photo cartridge"},   {128, "Tri-colour cartridge"},
                        {32, "No cartridge"},       {16, "Unknown cartridge"},
                        {129, "Unknown cartridge"}, {200, "Unknown cartridge"}};
  for (const Case& c : cases) {
    ink.iLogCartID1 = c.id;
    ink.iLogCartID2 = c.id;
    ASSERT_EQ(init(100), 1) << c.id;
    HWND window = utilityWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(homeText(window, kCart1Name), c.name) << c.id;
    EXPECT_EQ(homeText(window, kCart2Name), c.name) << c.id;
    terminate();
  }
  // One cartridge: the second name stays hidden.
  ink.InkStyle = 3;
  ink.iLogCartID1 = 48;
  ASSERT_EQ(init(100), 1);
  HWND window = utilityWindow();
  // The names are shown or hidden when the page paints.
  EXPECT_TRUE(ui.waitUntil([&] { return homeShows(window, kCart1Name) && !homeShows(window, kCart2Name); }));
}

// The home page's gauges are the bitmap library's pictures of each ink's
// series, filled from the bottom as far as the level: a point low in a
// gauge and one high in it tell empty, half and full.
TEST_F(UtilityWindowTest, TheHomePageGaugesShowEmptyHalfAndFullInk) {
  constexpr COLORREF kEmpty = RGB(255, 255, 255);
  struct Case {
    int level;
    bool lowInked;   // a quarter of the height above the bottom
    bool highInked;  // a quarter of the height below the top
  };
  const Case cases[] = {{0, false, false}, {50, true, false}, {100, true, true}};
  // Head format 1: the first gauge shows the second cartridge (colour, its
  // left ink cyan), the second gauge the first (black).
  const struct {
    int id;
    COLORREF ink;
  } gauges[] = {{2026, RGB(0, 160, 220)}, {2025, RGB(40, 40, 40)}};
  for (const Case& c : cases) {
    ink.InkPercent1 = ink.InkPercent2 = ink.InkPercent3 = ink.InkPercent4 = c.level;
    ASSERT_EQ(init(100), 1) << c.level;
    HWND window = utilityWindow();
    ASSERT_NE(window, nullptr);
    const RECT frame = ui.screenRect(window);
    for (const auto& gauge : gauges) {
      HWND control = homeControl(window, gauge.id);
      ASSERT_NE(control, nullptr) << gauge.id;
      const RECT place = ui.screenRect(control);
      const int x = place.left - frame.left + (place.right - place.left) / 4;
      const int quarter = (place.bottom - place.top) / 4;
      const COLORREF low = c.lowInked ? gauge.ink : kEmpty;
      const COLORREF high = c.highInked ? gauge.ink : kEmpty;
      EXPECT_TRUE(ui.waitUntil(
          [&] { return ui::util::testing::windowPixel(window, x, place.bottom - frame.top - quarter) == low; }))
          << c.level << " " << gauge.id;
      EXPECT_EQ(ui::util::testing::windowPixel(window, x, place.top - frame.top + quarter), high)
          << c.level << " " << gauge.id;
    }
    terminate();
  }
}

// The ink-cartridges, ink-tanks and features pages draw their gauges from
// the bitmap library as the home page does: empty, half and full read
// apart low and high in each gauge.
TEST_F(UtilityWindowTest, TheGaugesOfTheInkTanksAndFeaturesPagesShowEmptyHalfAndFullInk) {
  constexpr COLORREF kEmpty = RGB(255, 255, 255);
  const struct {
    int topic;
    DWORD style;
    const char* page;
    std::size_t gauges;
  } pages[] = {{103, 2, "Ink cartridges", 2}, {103, 1, "Ink tanks", 4}, {101, 2, "Printer features", 2}};
  const struct {
    int level;
    bool lowInked;
    bool highInked;
  } levels[] = {{0, false, false}, {50, true, false}, {100, true, true}};
  for (const auto& p : pages) {
    for (const auto& l : levels) {
      ink.InkStyle = p.style;
      ink.InkPercent1 = ink.InkPercent2 = ink.InkPercent3 = ink.InkPercent4 = l.level;
      ink.InkPercent5 = ink.InkPercent6 = ink.InkPercent7 = l.level;
      ASSERT_EQ(init(p.topic), 1) << p.page;
      HWND window = utilityWindow();
      ASSERT_NE(window, nullptr);
      ASSERT_TRUE(ui.waitUntil([&] { return shownPage(window) == p.page; })) << p.page;
      const auto shows = [&] {
        const std::vector<GaugePoints> seen = gaugePoints(pageTitled(window, p.page));
        if (seen.size() != p.gauges) return false;
        for (const GaugePoints& gauge : seen)
          if ((gauge.low != kEmpty) != l.lowInked || (gauge.high != kEmpty) != l.highInked) return false;
        return true;
      };
      EXPECT_TRUE(ui.waitUntil(shows)) << p.page << " " << l.level;
      terminate();
      ASSERT_TRUE(ui.waitUntilGone(window));
    }
  }
}

// Each page's frame draws a band along its top; the page's title stands
// below it, on the page's white: no point of the title's place has the
// band's colour.
TEST_F(UtilityWindowTest, EachPageTitleStandsBelowTheFrameBand) {
  const struct {
    int topic;
    DWORD style;
    const char* title;
  } pages[] = {{101, 2, "Printer features"}, {102, 2, "Troubleshooting"},     {103, 2, "Ink cartridges"},
               {103, 1, "Ink tanks"},        {104, 2, "Contact information"}, {105, 2, "Advanced"}};
  for (const auto& p : pages) {
    ink.InkStyle = p.style;
    ASSERT_EQ(init(p.topic), 1) << p.title;
    HWND window = utilityWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ui.waitUntil([&] { return shownPage(window) == p.title; })) << p.title;
    HWND title = ui.find(Query::ofClass("Static").withText(p.title).in(window));
    ASSERT_NE(title, nullptr) << p.title;
    HWND page = ::GetParent(title);
    const RECT frame = ui.screenRect(page);
    ui::util::testing::Surface picture(frame.right - frame.left, frame.bottom - frame.top, RGB(1, 2, 3));
    picture.print(page);
    const COLORREF band = picture.at((frame.right - frame.left) / 2, 2);
    ASSERT_NE(band, RGB(255, 255, 255)) << p.title;
    const RECT place = ui.screenRect(title);
    int onBand = 0;
    for (int y = place.top; y < place.bottom; ++y)
      for (int x = place.left; x < place.right; ++x) onBand += picture.at(x - frame.left, y - frame.top) == band;
    EXPECT_EQ(onBand, 0) << p.title;
    terminate();
    ASSERT_TRUE(ui.waitUntilGone(window));
  }
}

// An update that changes the cartridges redraws the gauges of the page on
// show, not only the home page's: the ink page then looks as it does when
// opened on the new cartridges.
TEST_F(UtilityWindowTest, AnUpdateRedrawsTheGaugesOfThePageOnShow) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_PRINTHEADFORMAT", 0)});
  ink.InkPercent1 = ink.InkPercent2 = ink.InkPercent3 = ink.InkPercent4 = 50;
  ink.InkPercent5 = ink.InkPercent6 = ink.InkPercent7 = 50;
  const auto gauges = [&](HWND window) { return gaugePoints(pageTitled(window, "Ink cartridges")); };
  // The ink page opened on a colour and a photo cartridge.
  ink.iLogCartID1 = 80;
  ink.iLogCartID2 = 112;
  ASSERT_EQ(init(103), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(shownPage(window), "Ink cartridges");
  std::vector<GaugePoints> photo;
  ASSERT_TRUE(ui.waitUntil([&] {
    photo = gauges(window);
    return photo.size() == 2 && photo[1].low != RGB(255, 255, 255);
  }));
  terminate();
  ASSERT_TRUE(ui.waitUntilGone(window));
  // Opened on a black one, then the photo cartridge put in.
  ink.iLogCartID2 = 48;
  ink.iChangedCartCount1 = ink.iChangedCartCount2 = 0;
  ASSERT_EQ(init(103), 1);
  window = utilityWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] {
    const std::vector<GaugePoints> black = gauges(window);
    return black.size() == 2 && black[1].low != RGB(255, 255, 255) && black != photo;
  }));
  ink.iChangedCartCount2 = 1;
  ink.iPhysCartID1 = 80;
  ink.iPhysCartID2 = 112;
  ASSERT_EQ(updateStatus(), 1);
  EXPECT_TRUE(ui.waitUntil([&] { return gauges(window) == photo; }));
}

// An update with new levels redraws the gauges of every page that shows
// them: each page turned to afterwards shows the new levels, the pages that
// were not on show too (all made with the window, before the update).
TEST_F(UtilityWindowTest, AnUpdateRedrawsTheGaugesOfEveryPage) {
  constexpr COLORREF kEmpty = RGB(255, 255, 255);
  constexpr int kFirstPageButton = 6042;
  ink.InkPercent1 = ink.InkPercent2 = ink.InkPercent3 = ink.InkPercent4 = 0;
  ASSERT_EQ(init(105), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(shownPage(window), "Advanced");
  const struct {
    int index;
    const char* title;
  } pages[] = {{5, "Advanced"},        {4, "Contact information"}, {3, "Ink cartridges"},
               {2, "Troubleshooting"}, {1, "Printer features"},    {0, "Home"}};
  for (const auto& page : pages) ASSERT_NE(pageTitled(window, page.title), nullptr) << page.title;
  ink.InkPercent1 = ink.InkPercent2 = ink.InkPercent3 = ink.InkPercent4 = 100;
  ASSERT_EQ(updateStatus(), 1);
  for (const auto& page : pages) {
    // Right to left: the tip of a lowered button covers its right-hand
    // neighbour.
    HWND button = ui.child(window, kFirstPageButton + page.index);
    ASSERT_TRUE(ui.moveTo(window, {2, 2}));
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isReachable(button); })) << page.title;
    ASSERT_TRUE(ui.click(button)) << page.title;
    ASSERT_TRUE(ui.waitUntil([&] { return shownPage(window) == page.title; })) << page.title;
    EXPECT_TRUE(ui.waitUntil([&] {
      const std::vector<GaugePoints> seen = gaugePoints(pageTitled(window, page.title));
      return seen.size() == 2 && seen[0].high != kEmpty && seen[1].high != kEmpty;
    })) << page.title;
  }
}

TEST_F(UtilityWindowTest, AChangedCartridgeIsShownByItsNewIdAfterAnUpdate) {
  // Head format 2 shows a black or photo cartridge in the first place as
  // unknown, and swaps the two name lines; format 0 shows each as it is.
  // The names are those of the lines 6165 and 6166.
  const struct {
    DWORD format;
    DWORD first;
    DWORD second;
    DWORD shownFirst;
    DWORD shownSecond;
    const char* name1;
    const char* name2;
  } cases[] = {{2, 80, 48, 80, 48, "Black cartridge", "Colour cartridge"},
               {0, 112, 82, 112, 82, "Photo cartridge", "High-capacity colour cartridge"},
               {2, 48, 82, 16, 16, "Unknown cartridge", "Unknown cartridge"}};
  for (const auto& c : cases) {
    OptionLibrary options("pnqtjswr.dll", {number("IDO_PRINTHEADFORMAT", c.format)});
    ink.iChangedCartCount1 = 0;
    ink.iChangedCartCount2 = 0;
    ink.iLogCartID1 = 48;
    ink.iLogCartID2 = 80;
    ASSERT_EQ(init(100), 1);
    HWND window = utilityWindow();
    ASSERT_NE(window, nullptr);
    ink.iChangedCartCount1 = 1;
    ink.iChangedCartCount2 = 1;
    ink.iPhysCartID1 = c.first;
    ink.iPhysCartID2 = c.second;
    ASSERT_EQ(updateStatus(), 1);
    EXPECT_EQ(homeText(window, kCart1Name), c.name1) << c.format << " " << c.first;
    EXPECT_EQ(homeText(window, kCart2Name), c.name2) << c.format << " " << c.second;
    // The host's record holds the ids the window shows.
    EXPECT_EQ(ink.iLogCartID1, c.shownFirst);
    EXPECT_EQ(ink.iLogCartID2, c.shownSecond);
    terminate();
  }
}

// Topic 411 asks for the disc of the additional application once: its
// Continue ends it (whatever the drive holds) and the session with it.
TEST_F(UtilityWindowTest, TheApplicationDiscPromptOfTopic411EndsByItsContinue) {
  const std::size_t before = host.calls().size();
  initInBackground(411);
  HWND prompt = windowOf("Printer software setup");
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(ui.text(ui.child(prompt, 6036)), "Continue");
  ASSERT_TRUE(ui.click(ui.child(prompt, 6036)));
  EXPECT_TRUE(ui.waitUntilGone(prompt));
  EXPECT_EQ(finish(), 1);
  EXPECT_EQ(codes(host.calls(), before), std::vector<std::int32_t>{6});
}

// Each sensed media value names the same paper on the home page, in either
// tray and in a one-tray edition, as the media and quality dialog does:
// 0 plain, 1 coated, 2 glossy, 3 transparency, 4 iron-on, 5 card stock.
TEST_F(UtilityWindowTest, MediaLinesFollowTheSensedMediaOfBothTrays) {
  OptionLibrary options("pnqtjswr.dll",
                        {number("IDO_AUTOMEDIASENSE_AUTOQUALITY", 1), number("IDO_AUTOMEDIASENSEDUALTRAY", 1)});
  status.iMedia = 0;
  status.iMedia2 = 2;
  ASSERT_EQ(init(100), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(homeText(window, 6012), "Tray 1: plain paper");
  EXPECT_EQ(homeText(window, 6217), "Tray 2: glossy paper");
  const struct {
    int media;
    int media2;
    const char* line1;
    const char* line2;
  } cases[] = {{255, 5, "Tray 1: no paper", "Tray 2: card stock"},
               {7, 1, "Tray 1: no paper", "Tray 2: coated paper"},  // 7 has no text: the line stays
               {4, 3, "Tray 1: iron-on transfer", "Tray 2: transparency"},
               {1, 4, "Tray 1: coated paper", "Tray 2: iron-on transfer"},
               {5, 0, "Tray 1: card stock", "Tray 2: plain paper"},
               {3, 255, "Tray 1: transparency", "Tray 2: no paper"},
               {2, 2, "Tray 1: glossy paper", "Tray 2: glossy paper"}};
  for (const auto& c : cases) {
    status.iMedia = c.media;
    status.iMedia2 = c.media2;
    ASSERT_EQ(updateStatus(), 1);
    EXPECT_EQ(homeText(window, 6012), c.line1) << c.media;
    EXPECT_EQ(homeText(window, 6217), c.line2) << c.media2;
  }
}

// With two-way communication off the printer's sensed media cannot be read
// back: the home page shows the media as not known, whatever the host says.
TEST_F(UtilityWindowTest, WithTwoWayCommunicationOffTheHomePageShowsTheMediaAsNotKnown) {
  // The printer's settings key of the Windows 9x line.
  platform::setRootSetting("os", "98");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                            "System\\CurrentControlSet\\control\\Print\\Printers\\Office Printer\\GUI\\XKU", 0, nullptr,
                            0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD off = 0;
  RegSetValueExA(key, "Bidi", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
  RegCloseKey(key);
  OptionLibrary options("pnqtjswr.dll",
                        {number("IDO_AUTOMEDIASENSE_AUTOQUALITY", 1), number("IDO_AUTOMEDIASENSEDUALTRAY", 1)});
  port.iPortType = 1;
  ASSERT_EQ(init(100), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  status.iMedia = 2;
  status.iMedia2 = 4;
  ASSERT_EQ(updateStatus(), 1);
  EXPECT_EQ(homeText(window, 6012), "Tray 1: not known");
  EXPECT_EQ(homeText(window, 6217), "Tray 2: not known");
}

TEST_F(UtilityWindowTest, AOneTrayEditionNamesTheSensedPaperInItsSecondLine) {
  OptionLibrary options("pnqtjswr.dll",
                        {number("IDO_AUTOMEDIASENSE_AUTOQUALITY", 1), number("IDO_AUTOMEDIASENSEDUALTRAY", 0)});
  status.iMedia = 9;
  ASSERT_EQ(init(100), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  const struct {
    int media;
    const char* line;
  } cases[] = {{0, "Plain paper"},      {1, "Coated paper"}, {2, "Glossy paper"}, {3, "Transparency"},
               {4, "Iron-on transfer"}, {5, "Card stock"},   {255, "No paper"}};
  for (const auto& c : cases) {
    status.iMedia = c.media;
    ASSERT_EQ(updateStatus(), 1);
    EXPECT_EQ(homeText(window, 6217), c.line) << c.media;
    // The page's painting hides the first line of a one-tray edition.
    EXPECT_TRUE(ui.waitUntil([&] { return !homeShows(window, 6012); })) << c.media;
  }
}

// A topic of an additional application opens the utility window with the
// notice that names that application's installation; the notice's timer
// takes it away and leaves the window.
TEST_F(UtilityWindowTest, AnApplicationTopicShowsItsInstallationNoticeUntilTheTimerTakesItAway) {
  const struct {
    int topic;
    const char* line;
  } cases[] = {{402, "Installing the photo application..."},
               {403, "Installing the text recognition application..."},
               {417, "Installing the photo album..."},
               {418, "Installing the card reader software..."},
               {419, "Installing the printer tools..."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.topic);
    ASSERT_EQ(init(c.topic), 1);
    HWND window = utilityWindow();
    ASSERT_NE(window, nullptr);
    HWND notice = windowOf("Printer software setup");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(ui.text(ui.child(notice, 6224)), c.line);
    if (c.topic == 402) {
      EXPECT_EQ(galleryPicture(notice, "utility-application-notice"), std::vector<std::string>{});
    }
    // The notice's five seconds are up.
    PostMessageA(window, WM_TIMER, 1, 0);
    EXPECT_TRUE(ui.waitUntilGone(notice));
    EXPECT_TRUE(ui.isVisible(window));
    terminate();
  }
}

TEST_F(UtilityWindowTest, ThePollAsksTheHostAndRefreshesTheHomePage) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_PRINTHEADFORMAT", 0)});
  ASSERT_EQ(init(100), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(homeText(window, kHomeStatus), "Ready");
  INKINFO polled = ink;
  polled.iChangedCartCount2 = 1;
  polled.iPhysCartID2 = 128;
  host.pushStatus({8, 0, 0, polled, {}});
  const std::size_t before = host.calls().size();
  poll.fallDue(window);
  EXPECT_TRUE(host.waitForCall(1));
  EXPECT_TRUE(ui.waitUntil([&] { return homeText(window, kHomeStatus) == "Paper out"; }));
  EXPECT_EQ(homeText(window, kCart2Name), "Tri-colour cartridge");
  EXPECT_EQ(codes(host.calls(), before), std::vector<std::int32_t>{1});
}

TEST_F(UtilityWindowTest, ATopicForAnOpenWindowIsCarriedOutThereAndASecondInitOpensNoSecondWindow) {
  ASSERT_EQ(init(100), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(displayTopic(102), 1);
  EXPECT_EQ(shownPage(window), "Troubleshooting");
  EXPECT_EQ(displayTopic(900), 1);
  EXPECT_EQ(shownPage(window), "Troubleshooting");
  // The host starts again while the window is open: the same window takes
  // the topic.
  EXPECT_EQ(init(105), 1);
  EXPECT_EQ(shownPage(window), "Advanced");
  EXPECT_EQ(windowsNamed(kCaption), 1);
  // Without any session nothing is shown.
  terminate();
  EXPECT_EQ(displayTopic(100), 0);
  EXPECT_EQ(updateStatus(), 0);
}

TEST_F(UtilityWindowTest, ClosingTheLastWindowTellsTheHostOnceAndNotBefore) {
  // The alignment sheet, then the window on top of it.
  host.pushStatus({1, 0, 0, ink, {}});
  ASSERT_EQ(init(304), 1);
  HWND sheet = windowOf("Align the cartridges");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(displayTopic(100), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  const std::size_t before = host.calls().size();
  ASSERT_TRUE(ui.click(ui.find(Query::ofText("Close").in(window))));
  EXPECT_TRUE(ui.waitUntilGone(window));
  EXPECT_EQ(codes(host.calls(), before), std::vector<std::int32_t>{});
  // The sheet is the last window: its end closes the device session and
  // ends the utility session.
  ASSERT_TRUE(ui.click(ui.find(Query::ofText("Close").in(sheet))));
  EXPECT_TRUE(host.waitForCall(6));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  EXPECT_EQ(codes(host.calls(), before), (std::vector<std::int32_t>{8, 6}));
  // The session is gone: a topic finds nothing.
  EXPECT_EQ(displayTopic(100), 0);
}

// A window closed and opened again while a wizard keeps the session gets
// its pages anew (the earlier sheet goes with its window, not leaked).
TEST_F(UtilityWindowTest, AWindowOpenedAgainWhileAWizardStaysOpenHasItsPages) {
  host.pushStatus({1, 0, 0, ink, {}});
  ASSERT_EQ(init(304), 1);
  HWND sheet = windowOf("Align the cartridges");
  ASSERT_NE(sheet, nullptr);
  for (int opening = 0; opening < 2; ++opening) {
    EXPECT_EQ(displayTopic(100), 1);
    HWND window = utilityWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(shownPage(window), "Home");
    ASSERT_TRUE(ui.click(ui.find(Query::ofText("Close").in(window))));
    EXPECT_TRUE(ui.waitUntilGone(window));
  }
  EXPECT_EQ(displayTopic(101), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(shownPage(window), "Printer features");
  ASSERT_TRUE(ui.click(ui.find(Query::ofText("Close").in(window))));
  EXPECT_TRUE(ui.waitUntilGone(window));
  ASSERT_TRUE(ui.click(ui.find(Query::ofText("Close").in(sheet))));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
}

// The skinned buttons of the utility's windows are owner-drawn buttons
// whose place shows the skin's face (a point left of the caption is not the
// ground beside the button), as the gallery's check finds too: the home
// page, the not-ready dialog, the printer chooser, the registration
// reminder and the alignment wizard's first page.
TEST_F(UtilityWindowTest, TheSkinnedButtonsShowTheirFaces) {
  // The home page with its three footer buttons.
  std::optional<OptionLibrary> options;
  auto showsFaces = [&](const std::string& what, HWND window, const std::vector<int>& ids) {
    const RECT frame = ui.screenRect(window);
    for (int id : ids) {
      HWND button = ui.find(Query().in(window).withId(id));
      ASSERT_NE(button, nullptr) << what << " " << id;
      const std::string name = what + " " + ui.text(button);
      EXPECT_EQ(ui.className(button), "Button") << name;
      EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << name;
      const RECT place = ui.screenRect(button);
      const int middle = (place.top + place.bottom) / 2 - frame.top;
      const int x = place.left - frame.left;
      const COLORREF ground = ui::util::testing::windowPixel(window, x - 3, middle);
      EXPECT_TRUE(ui.waitUntil([&] { return ui::util::testing::windowPixel(window, x + 6, middle) != ground; }))
          << name;
    }
    for (const std::string& defect : platform::user::testing::unpaintedAreas(window))
      EXPECT_EQ(defect.rfind("Button ", 0), std::string::npos) << what << " " << defect;
  };
  std::thread modal;
  const struct {
    const char* what;
    std::function<HWND()> open;
    std::vector<int> buttons;
    int close;  // 0: the window goes with the session
  } windows[] = {
      {"home page",
       [&] {
         options.emplace("pnqtjswr.dll",
                         std::vector<ui::testing::Option>{number("IDO_ORDER_INKCART_BUTTONS_OPTION", 1)});
         EXPECT_EQ(init(100), 1);
         HWND window = utilityWindow();
         EXPECT_TRUE(ui.waitUntil([&] { return homeShows(window, 6041); }));
         return window;
       },
       {6041, 6042, 6039},
       6041},
      {"not-ready dialog",
       [&] {
         host.pushStatus({4, 0, 0, ink, {}});
         initInBackground(304);
         return windowOf(kCaption);
       },
       {IDOK, 6199},
       IDOK},
      {"printer chooser",
       [&] {
         static const char kList[] = "A\0B\0";
         modal = std::thread(
             [&] { host.onHostThread([&] { return host.entry<ChooseFunction>("XKUChoosePrinter")(kList); }); });
         return windowOf("Printer Utility");
       },
       {6000, 6092},
       6092},
      {"registration reminder",
       [&] {
         EXPECT_EQ(init(600), 1);
         return windowOf("Registration");
       },
       {7065, 7066},
       0},
      {"alignment wizard",
       [&] {
         host.pushStatus({1, 0, 0, ink, {}});
         EXPECT_EQ(init(304), 1);
         return windowOf("Align the cartridges");
       },
       {6001, 6000},
       6000},
  };
  for (const auto& each : windows) {
    HWND window = each.open();
    ASSERT_NE(window, nullptr) << each.what;
    showsFaces(each.what, window, each.buttons);
    // Closed by its button, or else with the session.
    if (each.close) {
      ASSERT_TRUE(ui.click(ui.find(Query().in(window).withId(each.close)))) << each.what;
    }
    finish();
    if (modal.joinable()) modal.join();
    terminate();
    EXPECT_TRUE(ui.waitUntilGone(window)) << each.what;
    options.reset();
  }
}

// Every picture place of these windows shows its picture: none is left the
// flat colour around it (the home page's page-picture place and the ink
// page's two cartridge places, only bound, are hidden; the corner mark of
// the registration windows has its place where it is drawn).
TEST_F(UtilityWindowTest, NoPicturePlaceIsLeftUnpainted) {
  const struct {
    int topic;
    const char* opens;
  } windows[] = {{100, kCaption}, {103, kCaption}, {600, "Registration"}, {651, "Help improve your printer"}};
  for (const auto& each : windows) {
    host.pushStatus({1, 0, 0, ink, {}});
    ASSERT_EQ(init(each.topic), 1) << each.topic;
    HWND window = windowOf(each.opens);
    ASSERT_NE(window, nullptr) << each.topic;
    std::vector<std::string> pictures;
    ui.waitUntil([&] {
      pictures.clear();
      for (const std::string& defect : platform::user::testing::unpaintedAreas(window))
        if (defect.rfind("Static ", 0) == 0) pictures.push_back(defect);
      return pictures.empty();
    });
    EXPECT_EQ(pictures, std::vector<std::string>{}) << each.topic;
    terminate();
    EXPECT_TRUE(ui.waitUntilGone(window)) << each.topic;
  }
}

// The footer by the edition's order-buttons option: with it, Close, Help
// and Order ink; without it, Close and Help. Its Close ends the session.
TEST_F(UtilityWindowTest, TheFooterButtonsFollowTheOrderOptionAndCloseTheWindow) {
  const struct {
    DWORD option;
    std::vector<int> shown;
    std::vector<int> hidden;
    int close;
  } cases[] = {{1, {6041, 6042, 6039}, {6043}, 6041}, {0, {6043, 6039}, {6041, 6042}, 6043}};
  for (const auto& c : cases) {
    OptionLibrary options("pnqtjswr.dll", {number("IDO_ORDER_INKCART_BUTTONS_OPTION", c.option)});
    ASSERT_EQ(init(100), 1);
    HWND window = utilityWindow();
    ASSERT_NE(window, nullptr);
    for (int id : c.shown) EXPECT_TRUE(ui.waitUntil([&] { return homeShows(window, id); })) << c.option << " " << id;
    for (int id : c.hidden) EXPECT_FALSE(homeShows(window, id)) << c.option << " " << id;
    if (c.option == 1) {
      EXPECT_EQ(homeText(window, 6041), "Close");
      EXPECT_EQ(homeText(window, 6042), "Help");
      EXPECT_EQ(homeText(window, 6039), "Order ink");
      EXPECT_EQ(galleryPicture(window, "utility-home-order-buttons"), std::vector<std::string>{});
    }
    const std::size_t before = host.calls().size();
    ASSERT_TRUE(ui.click(homeControl(window, c.close)));
    EXPECT_TRUE(ui.waitUntilGone(window)) << c.option;
    EXPECT_TRUE(host.waitForCalls(before + 1));
    EXPECT_EQ(codes(host.calls(), before), std::vector<std::int32_t>{6}) << c.option;
  }
}

TEST_F(UtilityWindowTest, EscapeClosesTheWindowAndEndsTheSession) {
  ASSERT_EQ(init(100), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE));
  EXPECT_TRUE(ui.waitUntilGone(window));
  EXPECT_TRUE(host.waitForCall(6));
  EXPECT_EQ(displayTopic(100), 0);
}

// Dialogs the session counts by their pointer alone end the session too
// once their window is gone.
TEST_F(UtilityWindowTest, ClosingADialogCountedByItsPointerEndsTheSession) {
  // (The usage-data reminder also closes the host's session first; its
  // own tests show it.)
  // (The supplies dialog closes the device session first.)
  const struct {
    int topic;
    const char* caption;
    const char* close;
    std::vector<std::int32_t> codes;
  } cases[] = {{203, "Order supplies", "OK", {8, 6}},
               {700, "Office Printer - Reorder ink", "Close", {6}},
               {601, "Reminder", "Close", {6}}};
  for (const auto& [topic, caption, close, expected] : cases) {
    ASSERT_EQ(init(topic), 1) << topic;
    HWND dialog = windowOf(caption);
    ASSERT_NE(dialog, nullptr) << topic;
    const std::size_t before = host.calls().size();
    ASSERT_TRUE(ui.click(ui.find(Query::ofText(close).in(dialog)))) << topic;
    EXPECT_TRUE(ui.waitUntilGone(dialog)) << topic;
    EXPECT_TRUE(host.waitForCalls(before + expected.size())) << topic;
    EXPECT_EQ(codes(host.calls(), before), expected) << topic;
    EXPECT_EQ(displayTopic(100), 0) << topic;
  }
}

// An ordering program the registry names without an absolute path is not
// started through the search path: the reorder dialog opens instead.
TEST_F(UtilityWindowTest, AnOrderingProgramWithoutAnAbsolutePathIsNotStarted) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORNA\\SUPPLIES", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const char order[] = "order.exe /T=701";
  RegSetValueExA(key, "OrderAppName", 0, REG_SZ, reinterpret_cast<const BYTE*>(order), sizeof order);
  RegCloseKey(key);
  EXPECT_EQ(init(700), 1);
  EXPECT_NE(windowOf("Office Printer - Reorder ink"), nullptr);
  EXPECT_EQ(codes(host.calls()), std::vector<std::int32_t>{});
}

// One the registry names by its quoted path starts with the line's
// arguments, split as the line gives them, and the session ends.
TEST_F(UtilityWindowTest, AnOrderingProgramNamedByItsPathStartsWithTheLinesArguments) {
  const std::string program = "C:\\Program Files\\Order Tool\\order.exe";
  ASSERT_TRUE(postinstall::testing::InstallProgram(program, "order.exe"));
  const postinstall::testing::ProgramRunSignal ran;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORNA\\SUPPLIES", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const std::string order = "\"" + program + "\" /T=701 \"two words\"";
  RegSetValueExA(key, "OrderAppName", 0, REG_SZ, reinterpret_cast<const BYTE*>(order.c_str()),
                 static_cast<DWORD>(order.size() + 1));
  RegCloseKey(key);
  EXPECT_EQ(init(700), 1);
  ASSERT_TRUE(ran.WaitForRun());
  EXPECT_EQ(postinstall::testing::ProgramRuns(), std::vector<std::string>{program + "|/T=701|two words"});
  EXPECT_EQ(windowsNamed("Office Printer - Reorder ink"), 0);
}

TEST_F(UtilityWindowTest, TheNotReadyDialogStopsAnAlignmentOfABusyPrinter) {
  host.pushStatus({4, 0, 0, ink, {}});
  initInBackground(304);
  HWND dialog = windowOf("Printer Utility - Office Printer");
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(
      ui.find(Query::ofText("The printer is busy or has an error. Wait until it is ready and try again.").in(dialog)),
      nullptr);
  EXPECT_EQ(galleryPicture(dialog, "utility-not-ready"), std::vector<std::string>{});
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  EXPECT_EQ(finish(), 0);
  EXPECT_EQ(codes(host.calls()), (std::vector<std::int32_t>{1, 6}));
  EXPECT_EQ(windowsNamed("Align the cartridges"), 0);
}

TEST_F(UtilityWindowTest, ChoosingAPrinterIsRefusedWhileASessionIsOpen) {
  ASSERT_EQ(init(100), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(host.onHostThread([&] { return host.entry<ChooseFunction>("XKUChoosePrinter")(kPrinter); }), -1);
  // The session stays as it was.
  EXPECT_TRUE(ui.isVisible(window));
  EXPECT_EQ(displayTopic(101), 1);
  EXPECT_EQ(shownPage(window), "Printer features");
}

// However often the host starts, the resource library is loaded once and
// freed with the session's end; the bitmap library stays until the host's
// terminate.
TEST_F(UtilityWindowTest, TheResourceLibraryIsLoadedOnceAndFreedWithTheSession) {
  auto loaded = [&](const char* name) {
    return host.onHostThread([name] { return GetModuleHandleA(name) != nullptr ? 1 : 0; });
  };
  ASSERT_EQ(init(100), 1);
  ASSERT_EQ(init(105), 1);
  EXPECT_EQ(displayTopic(101), 1);
  HWND window = utilityWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(loaded("pnqtxkur.dll"), 1);
  ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE));
  EXPECT_TRUE(host.waitForCall(6));
  EXPECT_TRUE(ui.waitUntil([&] { return loaded("pnqtxkur.dll") == 0; }));
  EXPECT_EQ(loaded("pnqtxkub.dll"), 1);
  EXPECT_EQ(terminate(), 1);
  EXPECT_EQ(loaded("pnqtxkub.dll"), 0);
}

TEST_F(UtilityWindowTest, TerminatingTwiceIsHarmlessAndANewSessionOpensAfterwards) {
  ASSERT_EQ(init(100), 1);
  EXPECT_EQ(terminate(), 1);
  EXPECT_EQ(terminate(), 1);
  EXPECT_EQ(windowsNamed(kCaption), 0);
  EXPECT_EQ(codes(host.calls()), std::vector<std::int32_t>{});
  ASSERT_EQ(init(100), 1);
  EXPECT_NE(utilityWindow(), nullptr);
}

}  // namespace
