// The alert library as the status host uses it: loaded by name, its
// exports called on the host's thread whose loop passes through its
// filter, every callback recorded. Each report is checked for the window
// it shows (or none), what the window says, the result and the callbacks.
#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "ui/alerts/AlertTypes.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/testing/PrinterValues.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/CompanionLibrary.h"
#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::HostDouble;

using Display = INT (*)(LPCSTR, BYTE*, DWORD, PORTINFO*, INKINFO*, PSWCALLBACK);
using NoArguments = INT (*)();

constexpr const char* kPrinter = "Office Printer";
constexpr const char* kCaption = "Office Printer (USB)";

std::vector<INT> codes(const std::vector<ui::testing::HostCall>& calls) {
  std::vector<INT> result;
  for (const auto& call : calls) result.push_back(call.code);
  return result;
}

std::string soundsPlayed() {
  std::ifstream log(platform::rootPath() + "/user/sounds.log");
  std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  return all;
}

class AlertLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    port.iPortType = 3;
    port.iBidiLevel = 2;
    std::strcpy(port.SerialNumber, "SN-0001");
    ink.InkPercent1 = 40;
  }
  void TearDown() override {
    terminate();
    if (runner.joinable()) runner.join();
  }
  int call(const char* name, std::vector<BYTE> bytes) {
    return host.onHostThread([&] {
      return host.entry<Display>(name)(kPrinter, bytes.data(), static_cast<DWORD>(bytes.size()), &port, &ink,
                                       &HostDouble::alertCallback);
    });
  }
  int alert(std::vector<BYTE> bytes) { return call("PSWDisplayAlert", std::move(bytes)); }
  int error(std::vector<BYTE> bytes) { return call("PSWDisplayOtherError", std::move(bytes)); }
  // A report whose window runs modally: the call returns when it is answered.
  void errorInBackground(std::vector<BYTE> bytes) {
    runner = std::thread([this, bytes] { result = error(bytes); });
  }
  void alertInBackground(std::vector<BYTE> bytes) {
    runner = std::thread([this, bytes] { result = alert(bytes); });
  }
  int finish() {
    if (runner.joinable()) runner.join();
    return result;
  }
  int query() {
    return host.onHostThread([&] { return host.entry<NoArguments>("PSWQueryIsAlertDisplayed")(); });
  }
  int terminate() {
    return host.onHostThread([&] { return host.entry<NoArguments>("PSWTerminate")(); });
  }
  // Shows the window of `c.bytes`, checks its texts, answers it, and
  // checks the dispatcher's result and the callbacks from the window on.
  struct AnswerCase {
    const char* name;
    std::vector<BYTE> bytes;
    bool isError;
    std::vector<std::pair<int, std::string>> texts;
    int answer;  // a button, or kEscape
    int result;
    std::vector<INT> callbacks;
  };
  static constexpr int kEscape = 0;
  void expectAnswer(const AnswerCase& c) {
    const std::size_t before = host.calls().size();
    if (c.isError) errorInBackground(c.bytes);
    else alertInBackground(c.bytes);
    HWND window = alertWindow();
    ASSERT_NE(window, nullptr) << c.name;
    for (const auto& [id, text] : c.texts) EXPECT_EQ(textOf(window, id), text) << c.name << " " << id;
    if (c.answer == kEscape) ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE)) << c.name;
    else ASSERT_TRUE(ui.click(ui.child(window, c.answer))) << c.name;
    EXPECT_EQ(finish(), c.result) << c.name;
    EXPECT_TRUE(ui.waitUntilGone(window)) << c.name;
    // Runs on the host's thread after the answer's handler, whose
    // callbacks may follow the window's end.
    EXPECT_EQ(query(), 0) << c.name;
    const auto calls = host.calls();
    EXPECT_EQ(codes({calls.begin() + static_cast<long>(before), calls.end()}), c.callbacks) << c.name;
  }
  HWND alertWindow() { return ui.waitFor(Query::ofText(kCaption)); }
  std::string textOf(HWND window, int id) { return ui.text(ui.child(window, id)); }

  HostDouble host{"pnqtpsw.dll", "PSWFilterDllMsg"};
  UiDriver ui;
  PORTINFO port{};
  INKINFO ink{};
  std::thread runner;
  int result = -1;
};

// Alert code x what is open -> the window shown (by a text of its own),
// the result and the host's callbacks.
TEST_F(AlertLibraryTest, EachAlertCodeShowsItsWindowWithItsResultAndCallbacks) {
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    int headingId;        // 0: no window
    const char* heading;  // its text
    int result;
    std::vector<INT> callbacks;
    int query;
  };
  const Case cases[] = {
      {"paper jam", {0x80, 0x02}, 1009, "Paper jam", 0, {4}, 2},
      {"paper jam 2nd sensor", {0x80, 0x06}, 1009, "Paper jam at the second sensor", 0, {4}, 2},
      {"paper jam 3rd sensor", {0x80, 0x07, 0, 0}, 1009, "Paper jam at the third sensor", 0, {4}, 2},
      {"paper out", {0x80, 0x01}, 1008, "Out of paper", 1, {}, 2},
      {"manual feed paper out", {0x80, 0x04}, 1008, "Out of paper in the manual feeder", 0, {}, 2},
      {"paper width", {0x40, 0x11}, 5056, "The paper is narrower than the page", 0, {4}, 2},
      {"carrier stall", {0x20, 0x51}, 5062, "Carrier stall", 0, {4}, 2},
      {"printhead short", {0x20, 0x5C}, 5063, "The printhead has a short circuit", 0, {4}, 2},
      {"printing failure, any second byte", {0x20, 0x33}, 1017, "Printing failed", 0, {4}, 2},
      {"fax queue", {0x40, 0x20}, 5019, "Faxes are waiting", 0, {4}, 2},
      {"notice", {0x01, 0x02}, 5047, "The printer needs attention", 1, {}, 2},
      {"colour ink out", {0x40, 0x13}, 5072, "A cartridge is out of ink", 1, {4}, 2},
      {"black ink out", {0x40, 0x14}, 5072, "The black cartridge is out of ink", 1, {4}, 2},
      {"cancel print", {0x80, 0x05}, 0, "", 2, {4, 2}, 0},
      {"power-on reset", {0x01, 0x01}, 0, "", 2, {4, 2}, 0},
      {"clear", {0x00, 0x00}, 0, "", 1, {2}, 0},
      {"unknown code", {0x10, 0x10}, 0, "", 1, {}, 0},
      {"one byte is no code", {0x80}, 0, "", 1, {}, 0},
      {"more bytes than a code has", {0x80, 0x02, 0, 0, 0, 0}, 1009, "Paper jam", 0, {4}, 2},
      {"no bytes are no code", {}, 0, "", 1, {}, 0},
  };
  for (const Case& c : cases) {
    const std::size_t before = host.calls().size();
    EXPECT_EQ(alert(c.bytes), c.result) << c.name;
    const auto calls = host.calls();
    EXPECT_EQ(codes({calls.begin() + static_cast<long>(before), calls.end()}), c.callbacks) << c.name;
    EXPECT_EQ(query(), c.query) << c.name;
    if (c.headingId) {
      HWND window = alertWindow();
      ASSERT_NE(window, nullptr) << c.name;
      EXPECT_TRUE(ui.isVisible(window)) << c.name;
      EXPECT_EQ(textOf(window, c.headingId), c.heading) << c.name;
    }
    EXPECT_EQ(terminate(), 1) << c.name;
    EXPECT_EQ(query(), 0) << c.name;
  }
}

TEST_F(AlertLibraryTest, AnAlertWhoseWindowIsOpenIsNotShownAgainButAnotherOneIs) {
  EXPECT_EQ(alert({0x80, 0x02}), 0);
  HWND jam = alertWindow();
  ASSERT_NE(jam, nullptr);
  const std::size_t before = host.calls().size();
  // The same code again: no row applies; the open window stays as it is.
  EXPECT_EQ(alert({0x80, 0x02}), 1);
  EXPECT_EQ(host.calls().size(), before);
  EXPECT_TRUE(ui.isVisible(jam));
  // Another alert opens beside it.
  EXPECT_EQ(alert({0x20, 0x51}), 0);
  int windows = 0;
  for (HWND window : ui.topLevelWindows())
    if (ui.text(window) == kCaption && ui.isVisible(window)) ++windows;
  EXPECT_EQ(windows, 2);
  // Clear closes both and tells the host no window is left.
  EXPECT_EQ(alert({0x00, 0x00}), 1);
  EXPECT_TRUE(ui.waitUntilGone(jam));
  EXPECT_EQ(query(), 0);
  EXPECT_EQ(host.calls().back().code, 2);
}

TEST_F(AlertLibraryTest, ANetworkPrinterWhoseNetworkErrorsAreOffShowsNothing) {
  CRegistry registry;
  registry.SetFriendlyName(kPrinter);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "XKU", 0, KEY_READ | KEY_WRITE, nullptr);
  const DWORD off = 0;
  registry.Write("Show Network Errors", reinterpret_cast<const BYTE*>(&off), sizeof off, REG_DWORD);
  registry.Close();
  port.iPortType = 5;
  EXPECT_EQ(alert({0x80, 0x02}), 1);
  EXPECT_EQ(error({0, 0, 0, 0x20, 0}), 1);
  EXPECT_EQ(query(), 0);
  EXPECT_TRUE(host.calls().empty());
  // A printer of another port type is not affected.
  port.iPortType = 3;
  EXPECT_EQ(alert({0x80, 0x02}), 0);
}

TEST_F(AlertLibraryTest, AModelessAlertAnswersItsCancelAndEscapeAndTellsTheHostWhenItWasTheLast) {
  for (const bool escape : {false, true}) {
    EXPECT_EQ(alert({0x80, 0x02}), 0);
    EXPECT_EQ(alert({0x20, 0x51}), 0);
    HWND first = nullptr;
    HWND second = nullptr;
    for (HWND window : ui.topLevelWindows()) {
      if (ui.text(window) != kCaption || !ui.isVisible(window)) continue;
      (first ? second : first) = window;
    }
    ASSERT_NE(second, nullptr);
    // Both open in the same place: the person moves one aside to reach the
    // other.
    SetWindowPos(first, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(second, nullptr, 500, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const std::size_t before = host.calls().size();
    auto dismiss = [&](HWND window) {
      if (escape) ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE));
      else ASSERT_TRUE(ui.click(ui.child(window, 2)));
      EXPECT_TRUE(ui.waitUntilGone(window));
    };
    dismiss(first);
    // Another window remains: code 4 only.
    ASSERT_TRUE(host.waitForCalls(before + 1));
    EXPECT_EQ(host.calls().size(), before + 1);
    EXPECT_EQ(host.calls().back().code, 4);
    dismiss(second);
    ASSERT_TRUE(host.waitForCalls(before + 3));
    const auto calls = host.calls();
    EXPECT_EQ(codes({calls.begin() + static_cast<long>(before), calls.end()}), (std::vector<INT>{4, 4, 2}));
    EXPECT_EQ(query(), 0);
  }
}

TEST_F(AlertLibraryTest, ErrorBitsShowTheirWindowsInTheirOrderAndTheContinueAnswerAsksTheHostAgain) {
  // Cover open runs modally; continue asks the host for the bytes as they
  // are now (code 5); fresh zero bytes end the report with 1.
  host.pushErrorBytes({0, 0, 0, 0, 0, 0});
  errorInBackground({0, 0, 0, 0x20, 0});
  HWND cover = alertWindow();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(textOf(cover, 5018), "The scanner lid or top cover is open");
  EXPECT_EQ(query(), 1);  // asked while the window runs: an error window is open
  ASSERT_TRUE(ui.click(ui.child(cover, 1)));
  EXPECT_EQ(finish(), 1);
  // Code 5 from the window (a scratch buffer of 1000), code 5 from the
  // dispatcher (6 bytes), then 2: no window left.
  const auto calls = host.calls();
  ASSERT_EQ(codes(calls), (std::vector<INT>{5, 5, 2}));
  EXPECT_EQ(calls[0].value1, 1000);
  EXPECT_EQ(calls[1].value1, 6);
}

TEST_F(AlertLibraryTest, AModalErrorIsCancelledByItsButtonAndByEscape) {
  for (const bool escape : {false, true}) {
    const std::size_t before = host.calls().size();
    errorInBackground({0, 0, 0, 0x20, 0});
    HWND cover = alertWindow();
    ASSERT_NE(cover, nullptr);
    if (escape) ASSERT_TRUE(ui.pressKey(cover, VK_ESCAPE));
    else ASSERT_TRUE(ui.click(ui.child(cover, 2)));
    EXPECT_EQ(finish(), 2);
    const auto calls = host.calls();
    EXPECT_EQ(codes({calls.begin() + static_cast<long>(before), calls.end()}), (std::vector<INT>{4, 2}));
    EXPECT_TRUE(ui.waitUntilGone(cover));
  }
}

// The buttons are the utility library's skinned kind: owner-drawn, their
// faces from the bitmap library drawn by the window, the pressed face while
// the mouse is down on them, and a release on the face still answers.
TEST_F(AlertLibraryTest, TheButtonsShowTheSkinsFacesAndTheirPressedFacesAndStillAnswer) {
  // The windows' ground; a face shows its own colours over it.
  constexpr COLORREF kGround = RGB(255, 255, 255);
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    bool isError;
    std::vector<int> buttons;  // the last one answers: cancel
    int result;
    std::vector<INT> callbacks;  // from the report on
  };
  const Case cases[] = {
      {"paper jam, modeless", {0x80, 0x02}, false, {1007, 1008, 2}, 0, {4, 4, 2}},
      {"cover open, modal", {0, 0, 0, 0x20, 0}, true, {1, 2}, 2, {4, 2}},
  };
  for (const Case& c : cases) {
    const std::size_t before = host.calls().size();
    if (c.isError) errorInBackground(c.bytes);
    else alertInBackground(c.bytes);
    HWND window = alertWindow();
    ASSERT_NE(window, nullptr) << c.name;
    const RECT frame = ui.screenRect(window);
    for (const int id : c.buttons) {
      HWND button = ui.child(window, id);
      ASSERT_NE(button, nullptr) << c.name << " " << id;
      EXPECT_EQ(ui.className(button), "Button") << c.name << " " << id;
      EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << c.name << " " << id;
      // A point of the face left of the middle, clear of the caption and
      // of the transparent corners.
      const RECT place = ui.screenRect(button);
      const POINT inside{(place.right - place.left) / 8 + 2, (place.bottom - place.top) / 2};
      auto pixel = [&] {
        return ui::util::testing::windowPixel(window, place.left - frame.left + inside.x,
                                              place.top - frame.top + inside.y);
      };
      const COLORREF face = pixel();
      EXPECT_NE(face, kGround) << c.name << " " << id;
      ASSERT_TRUE(ui.press(button, inside)) << c.name << " " << id;
      EXPECT_TRUE(ui.waitUntil([&] { return pixel() != face; })) << c.name << " " << id;
      EXPECT_NE(pixel(), kGround) << c.name << " " << id;
      if (id != c.buttons.back()) {
        // Released off the face: no answer, the face comes back up.
        ASSERT_TRUE(ui.release(window, POINT{2, 2})) << c.name << " " << id;
        EXPECT_TRUE(ui.waitUntil([&] { return pixel() == face; })) << c.name << " " << id;
        continue;
      }
      ASSERT_TRUE(ui.release(button, inside)) << c.name;
    }
    EXPECT_TRUE(ui.waitUntilGone(window)) << c.name;
    ASSERT_TRUE(host.waitForCalls(before + c.callbacks.size())) << c.name;
    EXPECT_EQ(finish(), c.result) << c.name;
    const auto calls = host.calls();
    EXPECT_EQ(codes({calls.begin() + static_cast<long>(before), calls.end()}), c.callbacks) << c.name;
  }
}

// The round buttons each show a face of their own: help, the second help
// or link, and the offer to change the two-way communication, each up and
// pressed; no two of them are one stand-in.
TEST(AlertPictures, EachRoundButtonShowsAFaceOfItsOwnUpAndPressed) {
  HMODULE bitmaps = LoadLibraryA("pnqtpswb.dll");
  ASSERT_NE(bitmaps, nullptr);
  const struct {
    const char* button;
    UINT id;
  } faces[] = {{"help", 5004},         {"help pressed", 5003},  {"link", 5017},
               {"link pressed", 5018}, {"two-way offer", 5019}, {"two-way offer pressed", 5016}};
  std::vector<std::vector<BYTE>> pictures;
  for (const auto& face : faces) {
    pictures.push_back(ui::util::testing::picturePixels(bitmaps, face.id));
    EXPECT_FALSE(pictures.back().empty()) << face.button;
  }
  for (size_t a = 0; a < pictures.size(); ++a)
    for (size_t b = a + 1; b < pictures.size(); ++b)
      EXPECT_NE(pictures[a], pictures[b]) << faces[a].button << " and " << faces[b].button;
  FreeLibrary(bitmaps);
}

// The cartridge and print-quality windows: their own texts and captions,
// and every way to answer them -> the dispatcher's result and the host's
// callbacks from the window on.
// The band that tells the kind of alert lies at the window's foot, where
// its control is, and not over the banner at the top.
TEST_F(AlertLibraryTest, TheBandOfTheAlertsKindLiesAtTheWindowsFoot) {
  constexpr COLORREF kGround = RGB(255, 255, 255);
  const std::pair<const char*, std::vector<BYTE>> cases[] = {{"paper jam", {0x80, 0x02}}, {"ink out", {0x40, 0x13}}};
  for (const auto& [name, bytes] : cases) {
    alert(bytes);
    HWND window = alertWindow();
    ASSERT_NE(window, nullptr) << name;
    HWND band = ui.child(window, 5061);
    ASSERT_NE(band, nullptr) << name;
    const RECT frame = ui.screenRect(window);
    const RECT place = ui.screenRect(band);
    const int x = (place.left + place.right) / 2 - frame.left;
    const int y = (place.top + place.bottom) / 2 - frame.top;
    EXPECT_TRUE(ui.waitUntil([&] { return ui::util::testing::windowPixel(window, x, y) != kGround; }))
        << name << " " << x << "," << y;
    terminate();
    EXPECT_TRUE(ui.waitUntilGone(window)) << name;
  }
}

TEST_F(AlertLibraryTest, CartridgeAndPrintQualityWindowsAnswerEachButtonAndEscape) {
  const std::vector<std::pair<int, std::string>> mismatch{
      {5138, "The cartridges do not belong together"}, {2, "Cancel"}, {1, "Continue"}};
  const std::vector<std::pair<int, std::string>> quality{
      {1077, "Print quality can be improved"}, {2, "Cancel"}, {1, "Print"}};
  const std::vector<std::pair<int, std::string>> align{{5050, "The cartridges could not be aligned"},
                                                       {5053, "Or align them by hand with the printed page."}};
  const std::vector<BYTE> mismatchBits{0, 0, 0, 0, 0x80};
  const std::vector<BYTE> qualityBits{0, 0, 0, 0, 0x02};
  const AnswerCase cases[] = {
      // Continue has the dispatcher ask the host for the bytes again (code 5).
      {"mismatch continue", mismatchBits, true, mismatch, 1, 1, {5, 2}},
      {"mismatch cancel", mismatchBits, true, mismatch, 2, 2, {4, 2}},
      {"mismatch escape", mismatchBits, true, mismatch, kEscape, 2, {4, 2}},
      {"print quality print", qualityBits, true, quality, 1, 1, {2}},
      {"print quality cancel", qualityBits, true, quality, 2, 2, {4, 2}},
      {"print quality escape", qualityBits, true, quality, kEscape, 2, {4, 2}},
      {"auto align ok", {0x40, 0x10}, false, align, 3, 1, {}},
      {"auto align escape", {0x40, 0x10}, false, align, kEscape, 1, {}},
  };
  for (const AnswerCase& c : cases) expectAnswer(c);
}

TEST_F(AlertLibraryTest, TheAlignmentWindowHidesItsHandAlignmentTextWhereTheEditionOnlyAlignsByItself) {
  for (const DWORD autoOnly : {0u, 1u}) {
    ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_SUPPORT_AUTOALIGN_ONLY", autoOnly)});
    alertInBackground({0x40, 0x10});
    HWND window = alertWindow();
    ASSERT_NE(window, nullptr) << autoOnly;
    EXPECT_TRUE(ui.isVisible(ui.child(window, 5052))) << autoOnly;
    EXPECT_EQ(ui.isVisible(ui.child(window, 5053)), autoOnly == 0) << autoOnly;
    ASSERT_TRUE(ui.click(ui.child(window, 3))) << autoOnly;
    EXPECT_EQ(finish(), 1) << autoOnly;
    EXPECT_TRUE(ui.waitUntilGone(window)) << autoOnly;
  }
}

// The ink window's gauges are the utility library's: pictures of the
// bitmap library's series, chosen by ink and level, as many as the record's
// ink style asks for. A point near the bottom and one near the top of each
// gauge tell its fill.
TEST_F(AlertLibraryTest, TheInkGaugesShowTheRecordsLevelsInAsManyGaugesAsItsStyleAsks) {
  constexpr COLORREF kEmpty = RGB(255, 255, 255);
  constexpr COLORREF kBlack = RGB(40, 40, 40);
  constexpr COLORREF kCyan = RGB(0, 160, 220);
  struct Gauge {
    int place;
    COLORREF bottom;  // left quarter, near the bottom
    COLORREF top;     // left quarter, near the top
  };
  struct Case {
    const char* name;
    DWORD style;
    LONG cartridge;
    std::vector<LONG> levels;  // first to fourth
    std::vector<Gauge> gauges;
  };
  const Case cases[] = {
      {"four inks", 1, 0x30, {40, 100, 0, 55}, {{5008, kBlack, kEmpty}, {5005, kCyan, kCyan}, {5006, kEmpty, kEmpty}}},
      // One gauge: the three-colour cartridge at its emptiest ink.
      {"one cartridge", 0, 0x50, {90, 60, 100, 100}, {{5008, kCyan, kEmpty}, {5005, kEmpty, kEmpty}}},
  };
  for (const Case& c : cases) {
    ink.InkStyle = c.style;
    ink.iLogCartID1 = c.cartridge;
    ink.InkPercent1 = c.levels[0];
    ink.InkPercent2 = c.levels[1];
    ink.InkPercent3 = c.levels[2];
    ink.InkPercent4 = c.levels[3];
    EXPECT_EQ(alert({0x40, 0x13}), 1) << c.name;
    HWND window = alertWindow();
    ASSERT_NE(window, nullptr) << c.name;
    const RECT frame = ui.screenRect(window);
    for (const Gauge& gauge : c.gauges) {
      const RECT place = ui.screenRect(ui.child(window, gauge.place));
      const int x = place.left - frame.left + (place.right - place.left) / 4;
      EXPECT_EQ(ui::util::testing::windowPixel(window, x, place.bottom - frame.top - 4), gauge.bottom)
          << c.name << " " << gauge.place;
      EXPECT_EQ(ui::util::testing::windowPixel(window, x, place.top - frame.top + 4), gauge.top)
          << c.name << " " << gauge.place;
    }
    EXPECT_EQ(terminate(), 1) << c.name;
    EXPECT_TRUE(ui.waitUntilGone(window)) << c.name;
  }
}

// The ink-out window is worded by the kind of the empty cartridge, stays
// above other windows after it has painted, plays no sound although the
// printer's sound switch is on, and is closed
// by its button and by Escape; its help asks the host for its topic.
TEST_F(AlertLibraryTest, TheInkOutWindowIsWordedByItsCartridgeAndAnswersItsButtonsAndEscape) {
  struct Case {
    const char* name;
    BYTE code;  // 0x13 the colour cartridge, 0x14 the black or photo one
    DWORD id1, id2;
    const char* heading;
    const char* message;
    bool escape;
  };
  const Case cases[] = {
      {"three-colour", 0x13, 80, 0, "The colour cartridge is out of ink",
       "Replace the three-colour cartridge to go on printing.", false},
      {"other colour", 0x13, 90, 0, "A cartridge is out of ink", "Replace the empty cartridge to go on printing.",
       true},
      {"alternative colour", 0x13, 128, 0, "A cartridge is out of ink",
       "Replace the empty cartridge to go on printing.", false},
      {"black", 0x14, 0, 48, "The black cartridge is out of ink", "Replace the black cartridge to go on printing.",
       false},
      {"photo", 0x14, 0, 112, "A cartridge is out of ink", "Replace the empty cartridge to go on printing.", true},
  };
  for (const Case& c : cases) {
    ink.iLogCartID1 = c.id1;
    ink.iLogCartID2 = c.id2;
    EXPECT_EQ(alert({0x40, c.code}), 1) << c.name;
    HWND window = alertWindow();
    ASSERT_NE(window, nullptr) << c.name;
    EXPECT_EQ(textOf(window, 5072), c.heading) << c.name;
    EXPECT_EQ(textOf(window, 5073), c.message) << c.name;
    EXPECT_EQ(textOf(window, 1052), "Order ink") << c.name;
    host.onHostThread([&] { return ::UpdateWindow(window); });
    EXPECT_NE(::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << c.name;
    std::size_t before = host.calls().size();
    ASSERT_TRUE(ui.click(ui.child(window, 1007))) << c.name;
    ASSERT_TRUE(host.waitForCalls(before + 1)) << c.name;
    EXPECT_EQ(host.calls()[before].code, 1) << c.name;
    EXPECT_EQ(host.calls()[before].value1, 203) << c.name;
    before = host.calls().size();
    if (c.escape) ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE)) << c.name;
    else ASSERT_TRUE(ui.click(ui.child(window, 1))) << c.name;
    EXPECT_TRUE(ui.waitUntilGone(window)) << c.name;
    ASSERT_TRUE(host.waitForCalls(before + 1)) << c.name;
    EXPECT_EQ(host.calls()[before].code, 2) << c.name;
    EXPECT_EQ(query(), 0) << c.name;
  }
  EXPECT_EQ(soundsPlayed(), "");
}

// The device-state windows: their texts and every way to answer them ->
// the dispatcher's result and the host's callbacks from the window on. An
// error report's continue has the dispatcher ask again (the second 5), and
// its end tells the host no window is left (the last 2); Escape on the
// wrong-printer window ends it unanswered.
TEST_F(AlertLibraryTest, DeviceStateWindowsAnswerEachButtonAndEscape) {
  const std::vector<BYTE> off{0, 0, 0, 0x04, 0};
  const std::vector<BYTE> wrong{0, 0, 0, 0x10, 0};
  const std::vector<BYTE> lock{0x01, 0x03};
  const char* offText = "The printer was turned off. Turn it on and press Continue.";
  const char* lockText = "The printer is locked by its panel. Unlock it and press Continue.";
  const AnswerCase cases[] = {
      {"power off continue", off, true, {{1009, offText}}, 1, 1, {5, 5, 2}},
      {"power off cancel", off, true, {{1009, offText}}, 2, 2, {4, 2}},
      {"power off escape", off, true, {{1009, offText}}, kEscape, 2, {4, 2}},
      {"printer lock continue", lock, false, {{1009, lockText}}, 1, 3, {5}},
      {"printer lock cancel", lock, false, {{1009, lockText}}, 2, 2, {4}},
      {"printer lock escape", lock, false, {{1009, lockText}}, kEscape, 2, {4}},
      {"wrong printer close", wrong, true, {{5019, "Another printer is attached"}}, 3, 2, {4, 2}},
      {"wrong printer escape", wrong, true, {{5019, "Another printer is attached"}}, kEscape, 0, {2}},
  };
  for (const AnswerCase& c : cases) expectAnswer(c);
}

std::vector<std::string> helpShown() {
  std::ifstream log(platform::rootPath() + "/user/help.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

// A local port the edition does not serve (parallel, with parallel ports
// off): the wrong-port window, for the report of a printer that cannot be
// reached and for one that was turned off. Its cancel and Escape answer 2
// and call back 4; its own window still exists when it asks whether any is
// left, so the one 2 is the report's end telling the host.
TEST_F(AlertLibraryTest, TheWrongPortWindowShowsForALocalPortTheEditionDoesNotServeAndAnswersCancelAndEscape) {
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_PARALLELPORT", 0)});
  port.iPortType = 1;
  const std::vector<BYTE> reports[] = {{0x01, 0, 0, 0, 0}, {0, 0, 0, 0x04, 0}};
  for (const std::vector<BYTE>& bytes : reports) {
    for (const int answer : {2, kEscape}) {
      const std::size_t before = host.calls().size();
      errorInBackground(bytes);
      HWND window = ui.waitFor(Query::ofText("Office Printer (parallel port)"));
      ASSERT_NE(window, nullptr) << answer;
      EXPECT_EQ(textOf(window, 5106), "The printer is on a port it cannot use") << answer;
      EXPECT_TRUE(ui.isVisible(ui.child(window, 1007))) << answer;
      if (answer == kEscape) ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE));
      else ASSERT_TRUE(ui.click(ui.child(window, answer)));
      EXPECT_EQ(finish(), 2) << answer;
      EXPECT_TRUE(ui.waitUntilGone(window)) << answer;
      EXPECT_EQ(query(), 0) << answer;
      const auto calls = host.calls();
      EXPECT_EQ(codes({calls.begin() + static_cast<long>(before), calls.end()}), (std::vector<INT>{4, 2})) << answer;
    }
  }
}

// Every help button and help text shows the library's help file at its
// window's context and leaves the window open.
TEST_F(AlertLibraryTest, EachHelpButtonAndTextShowsTheLibrarysHelpAtItsWindowsContext) {
  struct Case {
    const char* name;
    DWORD parallelPorts;
    DWORD portType;
    std::vector<BYTE> bytes;
    const char* caption;
    std::vector<std::pair<int, int>> helps;  // control, context
  };
  const Case cases[] = {
      {"general error", 1, 3, {0, 0, 0, 0x08, 0}, kCaption, {{1007, 79}, {1051, 79}}},
      {"no communication",
       1,
       1,
       {0x01, 0, 0, 0, 0},
       "Office Printer (parallel port)",
       {{1007, 80}, {1051, 80}, {5030, 82}, {1053, 82}}},
      {"wrong port", 0, 1, {0x01, 0, 0, 0, 0}, "Office Printer (parallel port)", {{1007, 987}, {1051, 987}}},
  };
  // The general error is the one of a printer talking in one direction.
  port.iBidiLevel = 1;
  for (const Case& c : cases) {
    ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_PARALLELPORT", c.parallelPorts)});
    port.iPortType = c.portType;
    errorInBackground(c.bytes);
    HWND window = ui.waitFor(Query::ofText(c.caption));
    ASSERT_NE(window, nullptr) << c.name;
    for (const auto& [control, context] : c.helps) {
      const std::size_t before = helpShown().size();
      ASSERT_TRUE(ui.click(ui.child(window, control))) << c.name << " " << control;
      ASSERT_TRUE(ui.waitUntil([&] { return helpShown().size() == before + 1; })) << c.name << " " << control;
      const std::string expected = "pnqtxku.hlp\t" + std::to_string(HELP_CONTEXT) + "\t" + std::to_string(context);
      const std::string line = helpShown().back();
      EXPECT_EQ(line.substr(line.size() - std::min(line.size(), expected.size())), expected)
          << c.name << " " << control;
      EXPECT_TRUE(ui.isVisible(window)) << c.name << " " << control;
    }
    ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE)) << c.name;
    finish();
    EXPECT_TRUE(ui.waitUntilGone(window)) << c.name;
  }
}

// The paper windows' help is the file the options name, beside the module
// they name (this library's folder when it is not loaded); a name with a
// folder, drive or parent step in either option reaches no file.
TEST_F(AlertLibraryTest, ThePaperOutHelpIsTheOptionsFileBesideTheOptionsModuleAndOnlyByBareNames) {
  const std::string folder = util::moduleFolder(GetModuleHandleA("pnqtpsw.dll"));
  ASSERT_FALSE(folder.empty());
  const struct {
    const char* module;
    const char* file;
    std::string expected;  // the help file opened
  } cases[] = {
      {"pnqtpsw.dll", "pnqtpsw.hlp", folder + "pnqtpsw.hlp"},
      {"pnqtnone.dll", "pnqtpsw.hlp", folder + "pnqtpsw.hlp"},
      // Two dots inside a name are no parent step.
      {"pnqtpsw.dll", "pnqt..hlp", folder + "pnqt..hlp"},
      {"pnqtpsw.dll", "..\\pnqtpsw.hlp", ""},
      {"pnqtpsw.dll", "..", ""},
      {"pnqtpsw.dll", "C:pnqtpsw.hlp", ""},
      {"..\\pnqtpsw.dll", "pnqtpsw.hlp", ""},
      {"C:\\Windows\\pnqtpsw.dll", "pnqtpsw.hlp", ""},
      {"pnqtpsw.dll", "", ""},
  };
  for (const auto& c : cases) {
    ui::testing::OptionLibrary options(
        "pnqtjswr.dll", {ui::testing::text("IDO_PSW_DLL", c.module), ui::testing::text("IDO_PSW_HELPFILE", c.file)});
    EXPECT_EQ(alert({0x80, 0x01}), 1) << c.file;
    HWND paper = alertWindow();
    ASSERT_NE(paper, nullptr) << c.file;
    const std::size_t before = helpShown().size();
    ASSERT_TRUE(ui.click(ui.child(paper, 1007))) << c.file;
    ASSERT_TRUE(ui.waitUntil([&] { return helpShown().size() == before + 1; })) << c.file;
    EXPECT_EQ(helpShown().back(), c.expected + "\t" + std::to_string(HELP_CONTEXT) + "\t67")
        << c.module << " " << c.file;
    EXPECT_EQ(alert({0x00, 0x00}), 1) << c.file;
    EXPECT_TRUE(ui.waitUntilGone(paper)) << c.file;
  }
}

// The no-communication window: network ports (and type 10) get the network
// wording; USB and parallel ports get the second help, and the offer to
// change the two-way setting from the second such window on.
TEST_F(AlertLibraryTest, TheNoCommunicationWindowIsWordedByItsPortAndOffersTheTwoWaySettingTheSecondTime) {
  struct Case {
    DWORD portType;
    const char* caption;
    bool network;
    bool secondHelp;
    bool offer;
  };
  // Parallel ports are served, so local ports get this window rather than
  // the wrong-port one; a parallel port comes first, when nothing was shown.
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_PARALLELPORT", 1)});
  const Case cases[] = {
      {1, "Office Printer (parallel port)", false, true, false},
      {1, "Office Printer (parallel port)", false, true, true},
      {2, "Office Printer (parallel port)", false, true, true},
      {3, kCaption, false, false, false},
      {6, "Office Printer (network printer)", true, false, false},
      {7, "Office Printer (network printer)", true, false, false},
      {10, "Office Printer ", true, false, false},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.portType) + (c.offer ? " again" : "");
    port.iPortType = c.portType;
    errorInBackground({0x01, 0, 0, 0, 0});
    HWND window = ui.waitFor(Query::ofText(c.caption));
    ASSERT_NE(window, nullptr) << name;
    EXPECT_EQ(textOf(window, 1012), "The computer cannot reach the printer") << name;
    EXPECT_EQ(textOf(window, 1034), c.network ? "2. Check that the printer is connected to the network."
                                              : "2. Check that the cable is firmly connected at both ends.")
        << name;
    EXPECT_EQ(ui.isVisible(ui.child(window, 5128)), c.network) << name;
    EXPECT_EQ(ui.isVisible(ui.child(window, 5129)), c.network) << name;
    EXPECT_EQ(ui.isVisible(ui.child(window, 1053)), c.secondHelp) << name;
    EXPECT_EQ(ui.isVisible(ui.child(window, 5030)), c.secondHelp) << name;
    EXPECT_EQ(ui.isVisible(ui.child(window, 1052)), c.offer) << name;
    EXPECT_EQ(ui.isVisible(ui.child(window, 5029)), c.offer) << name;
    if (c.offer && c.portType == 1)
      EXPECT_EQ(platform::user::testing::galleryPicture(window, "alerts-no-communication-offer"),
                std::vector<std::string>{});
    ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE)) << name;
    EXPECT_EQ(finish(), 2) << name;
    EXPECT_TRUE(ui.waitUntilGone(window)) << name;
  }
}

// The top-level window holding a control `id`, other than `besides`.
HWND windowWithControl(const UiDriver& ui, int id, HWND besides) {
  struct Search {
    int id;
    HWND besides;
    HWND found;
  } search{id, besides, nullptr};
  ui.waitUntil([&] {
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
          auto* wanted = reinterpret_cast<Search*>(parameter);
          if (window == wanted->besides || !::IsWindowVisible(window) || !::GetDlgItem(window, wanted->id)) return TRUE;
          wanted->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  });
  return search.found;
}

DWORD storedBidi() {
  CRegistry registry;
  registry.SetFriendlyName(kPrinter);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "XKU", 0, KEY_READ, nullptr);
  DWORD value = 99;
  DWORD size = sizeof value;
  DWORD type = 0;
  try {
    registry.Read(reinterpret_cast<BYTE*>(&value), &size, &type, "Bidi");
  } catch (CRegistryException* error) {
    error->Delete();
  }
  registry.Close();
  return value;
}

// The offer opens the printer's two-way setting over the window: a missing
// value is stored as on and shown ticked; clearing the box and pressing OK
// stores off, Cancel stores nothing; the no-communication window stays.
TEST_F(AlertLibraryTest, TheTwoWaySettingIsReadWrittenOnOkAndLeftOnCancel) {
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_PARALLELPORT", 1)});
  port.iPortType = 1;
  const char* caption = "Office Printer (parallel port)";
  for (const int offer : {0, 1}) {
    errorInBackground({0x01, 0, 0, 0, 0});
    HWND window = ui.waitFor(Query::ofText(caption));
    ASSERT_NE(window, nullptr) << offer;
    if (offer) {
      // Opened by the offer's text, then by its button.
      // The first finds no value, stores on and is answered OK with the box
      // cleared; the second shows that off and is cancelled with the box ticked.
      struct Step {
        int opener;
        bool ticked;
        DWORD before;
        int answer;
        DWORD stored;
      };
      for (const Step step : {Step{1052, true, 1, 1, 0}, Step{5029, false, 0, 2, 0}}) {
        ASSERT_TRUE(ui.click(ui.child(window, step.opener))) << step.opener;
        HWND bidi = windowWithControl(ui, 5032, window);
        ASSERT_NE(bidi, nullptr) << step.opener;
        EXPECT_EQ(ui.text(bidi), caption);
        EXPECT_EQ(ui.text(ui.child(bidi, 5033)), "Two-way communication");
        EXPECT_EQ(ui.checkState(ui.child(bidi, 5032)), step.ticked ? BST_CHECKED : BST_UNCHECKED) << step.opener;
        EXPECT_EQ(storedBidi(), step.before) << step.opener;
        // Skinned as the alert windows are.
        for (const int id : {1, 2})
          EXPECT_EQ(GetWindowLongA(ui.child(bidi, id), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << id;
        if (step.opener == 1052) {
          EXPECT_EQ(platform::user::testing::galleryPicture(bidi, "alerts-two-way"), std::vector<std::string>{});
        }
        ASSERT_TRUE(ui.click(ui.child(bidi, 5032))) << step.opener;
        ASSERT_TRUE(ui.click(ui.child(bidi, step.answer))) << step.opener;
        EXPECT_TRUE(ui.waitUntilGone(bidi)) << step.opener;
        EXPECT_TRUE(ui.isVisible(window)) << step.opener;
        EXPECT_EQ(storedBidi(), step.stored) << step.opener;
      }
    }
    ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE)) << offer;
    EXPECT_EQ(finish(), 2) << offer;
    EXPECT_TRUE(ui.waitUntilGone(window)) << offer;
  }
}

// The two-way setting of a printer whose settings are the machine's, off
// there, opened by a user who may not write it and whose own copy cannot be
// made: the box shows it off.
TEST_F(AlertLibraryTest, TheTwoWaySettingShowsTheMachinesValueToAUserWhoCannotKeepHisOwn) {
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_PARALLELPORT", 1)});
  port.iPortType = 1;
  ASSERT_TRUE(ui::testing::installPrinterKey(kPrinter));
  CRegistry settings;
  settings.SetFriendlyName(kPrinter);
  DWORD disposition = 0;
  settings.Create(disposition, nullptr, "XKU", 0, KEY_ALL_ACCESS);
  ASSERT_EQ(settings.GetRootKey(), HKEY_LOCAL_MACHINE);
  const DWORD off = 0;
  settings.Write("Bidi", reinterpret_cast<const BYTE*>(&off), sizeof off, REG_DWORD);
  settings.Close();
  platform::setRootSetting("administrator", "0");
  platform::failRegistryCalls(HKEY_CURRENT_USER, settings.GetSubkeyPath().GetString(), 1000, ERROR_ACCESS_DENIED);

  // The window offers the setting the second time it shows.
  const char* caption = "Office Printer (parallel port)";
  for (const int offer : {0, 1}) {
    errorInBackground({0x01, 0, 0, 0, 0});
    HWND window = ui.waitFor(Query::ofText(caption));
    ASSERT_NE(window, nullptr) << offer;
    if (offer) {
      ASSERT_TRUE(ui.click(ui.child(window, 5029)));
      HWND bidi = windowWithControl(ui, 5032, window);
      ASSERT_NE(bidi, nullptr);
      EXPECT_EQ(ui.checkState(ui.child(bidi, 5032)), static_cast<UINT>(BST_UNCHECKED));
      ASSERT_TRUE(ui.click(ui.child(bidi, 2)));
      EXPECT_TRUE(ui.waitUntilGone(bidi));
    }
    ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE)) << offer;
    EXPECT_EQ(finish(), 2) << offer;
    EXPECT_TRUE(ui.waitUntilGone(window)) << offer;
  }
}

// The communication, general error, fax queue and corner notice windows
// answered by each of their buttons and by Escape.
TEST_F(AlertLibraryTest, CommunicationAndNoticeWindowsAnswerEachButtonAndEscape) {
  const std::vector<BYTE> noCommunication{0x01, 0, 0, 0, 0};
  const std::vector<BYTE> general{0, 0, 0, 0x08, 0};
  const std::vector<BYTE> fax{0x40, 0x20};
  const std::vector<BYTE> notice{0x01, 0x02};
  const std::pair<int, std::string> noCommunicationText{1012, "The computer cannot reach the printer"};
  const std::pair<int, std::string> generalText{1016, "The printer reported an error"};
  const std::pair<int, std::string> faxText{
      5021, "The printer holds faxes that were not printed. They print when paper is loaded."};
  const std::pair<int, std::string> noticeText{5047, "The printer needs attention"};
  // The general error is the one of a printer talking in one direction.
  port.iBidiLevel = 1;
  const AnswerCase cases[] = {
      {"no communication continue", noCommunication, true, {noCommunicationText}, 1, 1, {5, 2}},
      {"no communication cancel", noCommunication, true, {noCommunicationText}, 2, 2, {4, 2}},
      {"no communication escape", noCommunication, true, {noCommunicationText}, kEscape, 2, {4, 2}},
      {"general error continue", general, true, {generalText}, 1, 1, {2}},
      {"general error cancel", general, true, {generalText}, 2, 2, {4, 2}},
      {"general error escape", general, true, {generalText}, kEscape, 2, {4, 2}},
      {"fax queue close", fax, false, {faxText}, 3, 0, {4, 2}},
      {"fax queue escape", fax, false, {faxText}, kEscape, 0, {4, 2}},
      {"notice OK", notice, false, {noticeText}, 1, 1, {}},
      {"notice cancel", notice, false, {noticeText}, 2, 1, {4}},
      {"notice escape", notice, false, {noticeText}, kEscape, 1, {4}},
  };
  for (const AnswerCase& c : cases) expectAnswer(c);
}

// The corner notice sits in the lower right corner of the work area.
TEST_F(AlertLibraryTest, TheCornerNoticeSitsInTheLowerRightCornerOfTheWorkArea) {
  alert({0x01, 0x02});
  HWND window = alertWindow();
  ASSERT_NE(window, nullptr);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT frame{};
  GetWindowRect(window, &frame);
  EXPECT_EQ(frame.right, work.right - work.left);
  EXPECT_EQ(frame.bottom, work.bottom - work.top);
}

// The thermal printhead window: its links ask the host for their topics
// (the help link only where the PC maker's warning is off), and close or
// Escape end it without a callback of its own.
TEST_F(AlertLibraryTest, ThePrintheadThermalWindowAsksTheHostForItsTopicsAndClosesQuietly) {
  // The PC makers' editions start the reorder program from the order link.
  char buffer[MAX_PATH] = {};
  ASSERT_NE(GetSystemDirectoryA(buffer, sizeof buffer), 0u);
  const std::string reorder = std::string(buffer) + "\\Status\\pnqtdiro.exe";
  CreateDirectoryA((std::string(buffer) + "\\Status").c_str(), nullptr);
  ASSERT_TRUE(platform::testing::writeText(reorder, "x"));
  ASSERT_TRUE(
      platform::registerProgram("pnqtdiro.exe", platform::testing::programFolder() + "/postinstall_program_double"));
  for (const DWORD pcMaker : {0u, 1u}) {
    for (const bool escape : {false, true}) {
      ui::testing::OptionLibrary options(
          "pnqtjswr.dll",
          {ui::testing::number("IDO_ORNA_INKLOW_WARNING_OPTION", pcMaker),
           ui::testing::text("IDO_XKU_EXECUTABLENAME_WIN2000_PATH", "Status\\"),
           ui::testing::text("IDO_DIRO_NT", "pnqtdiro.exe"), ui::testing::text("IDO_PRINTER_MODEL", "Nuvela K470")});
      const std::string name = std::to_string(pcMaker) + (escape ? " escape" : " close");
      error({0, 0, 0x08, 0, 0});
      HWND window = alertWindow();
      ASSERT_NE(window, nullptr) << name;
      EXPECT_EQ(textOf(window, 1018), "The printhead is too hot") << name;
      EXPECT_EQ(textOf(window, 1), "Close") << name;
      EXPECT_EQ(ui.isVisible(ui.child(window, 1051)), pcMaker == 0) << name;
      // No blank square where the printhead topic's button would be.
      EXPECT_EQ(ui.isVisible(ui.child(window, 1007)), pcMaker == 0) << name;
      std::size_t before = host.calls().size();
      if (pcMaker == 0) {
        ASSERT_TRUE(ui.click(ui.child(window, 1008))) << name;
        ASSERT_TRUE(host.waitForCalls(before + 1)) << name;
        EXPECT_EQ(host.calls()[before].code, 1) << name;
        EXPECT_EQ(host.calls()[before].value1, 213) << name;
        before = host.calls().size();
        ASSERT_TRUE(ui.click(ui.child(window, 1007))) << name;
        ASSERT_TRUE(host.waitForCalls(before + 1)) << name;
        EXPECT_EQ(host.calls()[before].value1, 214) << name;
      } else {
        std::remove((platform::rootPath() + "/program-runs.log").c_str());
        HANDLE runs = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
        ASSERT_TRUE(ui.click(ui.child(window, 1008))) << name;
        EXPECT_EQ(WaitForSingleObject(runs, 10000), WAIT_OBJECT_0) << name;
        CloseHandle(runs);
        std::ifstream log(platform::rootPath() + "/program-runs.log");
        std::string line;
        std::getline(log, line);
        EXPECT_EQ(line.rfind(reorder + "\t", 0), 0u) << line;
        EXPECT_EQ(host.calls().size(), before) << name;
      }
      before = host.calls().size();
      if (escape) ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE)) << name;
      else ASSERT_TRUE(ui.click(ui.child(window, 1))) << name;
      EXPECT_TRUE(ui.waitUntilGone(window)) << name;
      EXPECT_EQ(query(), 0) << name;
      EXPECT_EQ(host.calls().size(), before) << name;
    }
  }
}

// The printhead-changed window: continue has the host refresh its status
// (the window's 5), cancel and Escape answer 4.
TEST_F(AlertLibraryTest, ThePrintheadChangedWindowAnswersEachButtonAndEscape) {
  port.iPortType = 5;  // a network port
  struct Case {
    int answer;  // 0 Escape
    int result;
    INT first;
  };
  for (const Case& c : {Case{1, 1, 5}, Case{2, 2, 4}, Case{0, 2, 4}}) {
    const std::size_t before = host.calls().size();
    errorInBackground({0, 0, 0x01, 0, 0});
    HWND window = ui.waitFor(Query::ofText("Office Printer (network printer)"));
    ASSERT_NE(window, nullptr) << c.answer;
    EXPECT_EQ(textOf(window, 5042), "A printhead of the printer was changed. Press Continue to go on printing.")
        << c.answer;
    if (c.answer == 0) ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE));
    else ASSERT_TRUE(ui.click(ui.child(window, c.answer)));
    EXPECT_EQ(finish(), c.result) << c.answer;
    EXPECT_TRUE(ui.waitUntilGone(window)) << c.answer;
    const auto calls = host.calls();
    ASSERT_GT(calls.size(), before) << c.answer;
    EXPECT_EQ(calls[before].code, c.first) << c.answer;
  }
}

TEST_F(AlertLibraryTest, AReportWhileAWindowIsOpenIsRefusedAndTerminateClosesARunningModalWindow) {
  errorInBackground({0, 0, 0, 0x20, 0});
  HWND cover = alertWindow();
  ASSERT_NE(cover, nullptr);
  // An error report while a window exists: 1, nothing shown.
  EXPECT_EQ(error({0, 0, 0, 0x10, 0}), 1);
  // Terminate ends the running window as its cancel would; the resources
  // go once it has returned.
  EXPECT_EQ(terminate(), 1);
  EXPECT_EQ(finish(), 2);
  EXPECT_TRUE(ui.waitUntilGone(cover));
  EXPECT_EQ(terminate(), 1);
  // A report after it loads the companions again.
  EXPECT_EQ(alert({0x80, 0x02}), 0);
  EXPECT_NE(alertWindow(), nullptr);
}

TEST_F(AlertLibraryTest, ErrorBitsThatShowNothingAnswerOneAndTellTheHostNoWindowIsLeft) {
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
  };
  const Case cases[] = {
      {"wrong printhead", {0, 0, 0x04, 0, 0}},
      {"printhead missing on a local port", {0, 0, 0x01, 0, 0}},
      {"nothing", {0, 0, 0, 0, 0}},
      {"fewer bytes than the stages read", {0}},
  };
  for (const Case& c : cases) {
    const std::size_t before = host.calls().size();
    EXPECT_EQ(error(c.bytes), 1) << c.name;
    const auto calls = host.calls();
    EXPECT_EQ(codes({calls.begin() + static_cast<long>(before), calls.end()}), std::vector<INT>{2}) << c.name;
    EXPECT_EQ(query(), 0) << c.name;
  }
}

TEST_F(AlertLibraryTest, ModelessErrorWindowsAnswerAsTheirConditionClears) {
  // Check exit tray: the host says the condition cleared (1): the window
  // ends with 12 and the dispatcher asks again; later reports show it anew.
  host.setAnswer(6, 1);
  host.pushErrorBytes({0, 0, 0, 0, 0, 0});
  EXPECT_EQ(error({0, 0, 0, 0, 0x20}), 0);
  HWND tray = alertWindow();
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(textOf(tray, 5133), "Check the exit tray");
  EXPECT_EQ(query(), 1);
  ASSERT_TRUE(ui.click(ui.child(tray, 1)));
  EXPECT_TRUE(ui.waitUntilGone(tray));
  EXPECT_EQ(query(), 0);
  // Its cancel ends it too: a later report of its kind is shown again.
  EXPECT_EQ(error({0, 0, 0, 0, 0x20}), 0);
  tray = alertWindow();
  ASSERT_NE(tray, nullptr);
  ASSERT_TRUE(ui.click(ui.child(tray, 2)));
  EXPECT_TRUE(ui.waitUntilGone(tray));
  EXPECT_EQ(error({0, 0, 0, 0, 0x40}), 1);  // rear door: result 1 from its start
  HWND door = alertWindow();
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(textOf(door, 5076), "The rear door is open");
}

TEST_F(AlertLibraryTest, APaperOutAlertComesBackAfterContinueWithItsSoundAndTheHostIsNotCalled) {
  EXPECT_EQ(alert({0x80, 0x01}), 1);
  HWND paper = alertWindow();
  ASSERT_NE(paper, nullptr);
  const std::size_t before = host.calls().size();
  ASSERT_TRUE(ui.click(ui.child(paper, 1)));
  ASSERT_TRUE(ui.waitUntilGone(paper, true));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.isVisible(paper); }));
  EXPECT_EQ(host.calls().size(), before);
  EXPECT_EQ(query(), 2);
  // Played from the library's folder, once at showing and once on coming back.
  std::istringstream sounds(soundsPlayed());
  std::size_t count = 0;
  for (std::string line; std::getline(sounds, line);)
    if (line.find("qzv_lpaf.wav") != std::string::npos && line.find("default") == std::string::npos) ++count;
  EXPECT_EQ(count, 2u);
  // A clear while it waits to come back ends it for good.
  ASSERT_TRUE(ui.click(ui.child(paper, 1)));
  ASSERT_TRUE(ui.waitUntilGone(paper, true));
  EXPECT_EQ(alert({0x00, 0x00}), 1);
  EXPECT_TRUE(ui.waitUntilGone(paper));
}

// The sounds played from the library's folder, by file name, in order.
std::vector<std::string> soundFilesPlayed() {
  std::istringstream log(soundsPlayed());
  std::vector<std::string> names;
  for (std::string line; std::getline(log, line);) {
    std::istringstream fields(line);
    std::string kind, path, found;
    std::getline(fields, kind, '\t');
    std::getline(fields, path, '\t');
    std::getline(fields, found, '\t');
    if (kind != "file" || found.empty() || found == "default") continue;
    names.push_back(path.substr(path.find_last_of("\\/") + 1));
  }
  return names;
}

// Every alert window, modal or modeless, plays its own sound once as it
// opens, and nothing when the printer's sound switch is off.
TEST_F(AlertLibraryTest, EveryAlertWindowPlaysItsSoundAsItOpensAndNoneWhenTheSwitchIsOff) {
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    bool isError;
    bool modal;
    const char* sound;  // "" none
    DWORD portType = 3;
    const char* caption = kCaption;
    bool parallelPortsOff = false;
  };
  const Case cases[] = {
      {"cover open", {0, 0, 0, 0x20, 0}, true, true, "qzv_ntmg.wav"},
      {"no communication", {0x01, 0, 0, 0, 0}, true, true, "qzv_cmpb.wav"},
      {"general error", {0, 0, 0, 0x08, 0}, true, true, "qzv_prpb.wav"},
      {"power off", {0, 0, 0, 0x04, 0}, true, true, "qzv_ntmg.wav"},
      {"printer lock", {0x01, 0x03}, false, true, "qzv_ntmg.wav"},
      {"wrong port", {0x01, 0, 0, 0, 0}, true, true, "qzv_cmpb.wav", 1, "Office Printer (parallel port)", true},
      {"wrong printer", {0, 0, 0, 0x10, 0}, true, true, "qzv_prpb.wav"},
      {"printhead changed", {0, 0, 0x01, 0, 0}, true, true, "qzv_prpb.wav", 5, "Office Printer (network printer)"},
      {"3D mismatch", {0, 0, 0, 0, 0x80}, true, true, "qzv_ntmg.wav"},
      {"auto align failed", {0x40, 0x10}, false, true, "qzv_prpb.wav"},
      {"photo tray", {0, 0, 0x80, 0, 0}, true, true, ""},
      {"print quality", {0, 0, 0, 0, 0x02}, true, true, ""},
      {"paper jam", {0x80, 0x02}, false, false, "qzv_pajm.wav"},
      {"paper out", {0x80, 0x01}, false, false, "qzv_lpaf.wav"},
      {"manual feed", {0x80, 0x04}, false, false, "qzv_lpmf.wav"},
      {"paper width", {0x40, 0x11}, false, false, "qzv_ntmg.wav"},
      {"carrier stall", {0x20, 0x51}, false, false, "qzv_prpb.wav"},
      {"printing failure", {0x20, 0x02}, false, false, "qzv_prpb.wav"},
      {"fax queue", {0x40, 0x20}, false, false, "qzv_prpb.wav"},
      {"notice", {0x01, 0x02}, false, false, "qzv_ntmg.wav"},
      {"ink out", {0x40, 0x13}, false, false, ""},
      {"check exit tray", {0, 0, 0, 0, 0x20}, true, false, "qzv_ntmg.wav"},
      {"printhead thermal", {0, 0, 0x08, 0, 0}, true, false, "qzv_prpb.wav"},
  };
  for (const DWORD soundSwitch : {1u, 0u}) {
    CRegistry registry;
    registry.SetFriendlyName(kPrinter);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "XKU", 0, KEY_READ | KEY_WRITE, nullptr);
    registry.Write("Sound", reinterpret_cast<const BYTE*>(&soundSwitch), sizeof soundSwitch, REG_DWORD);
    registry.Close();
    for (const Case& c : cases) {
      const std::string name = std::string(c.name) + (soundSwitch ? "" : ", sound off");
      std::optional<ui::testing::OptionLibrary> options;
      if (c.parallelPortsOff) options.emplace("pnqtjswr.dll", std::vector{ui::testing::number("IDO_PARALLELPORT", 0)});
      port.iPortType = c.portType;
      const std::size_t before = soundFilesPlayed().size();
      if (c.modal) {
        if (c.isError) errorInBackground(c.bytes);
        else alertInBackground(c.bytes);
      } else if (c.isError) {
        error(c.bytes);
      } else {
        alert(c.bytes);
      }
      HWND window = ui.waitFor(Query::ofText(c.caption));
      ASSERT_NE(window, nullptr) << name;
      const auto played = soundFilesPlayed();
      const std::vector<std::string> expected =
          soundSwitch && *c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{};
      EXPECT_EQ(std::vector<std::string>(played.begin() + static_cast<long>(before), played.end()), expected) << name;
      if (c.modal) {
        ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE)) << name;
        finish();
      } else {
        terminate();
      }
      EXPECT_TRUE(ui.waitUntilGone(window)) << name;
    }
  }
}

TEST_F(AlertLibraryTest, TheManualFeedWindowComesBackForAnAlertAndEndsForAnErrorReport) {
  EXPECT_EQ(alert({0x80, 0x04}), 0);
  HWND fromAlert = alertWindow();
  ASSERT_NE(fromAlert, nullptr);
  EXPECT_EQ(textOf(fromAlert, 1008), "Out of paper in the manual feeder");
  ASSERT_TRUE(ui.click(ui.child(fromAlert, 1)));
  ASSERT_TRUE(ui.waitUntilGone(fromAlert, true));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.isVisible(fromAlert); }));
  EXPECT_EQ(alert({0x00, 0x00}), 1);
  EXPECT_TRUE(ui.waitUntilGone(fromAlert));

  const std::size_t before = host.calls().size();
  EXPECT_EQ(error({0, 0, 0x20, 0, 0}), 0);
  HWND fromError = alertWindow();
  ASSERT_NE(fromError, nullptr);
  ASSERT_TRUE(ui.click(ui.child(fromError, 1)));
  EXPECT_TRUE(ui.waitUntilGone(fromError));
  // Ended without asking the host whether the condition cleared.
  EXPECT_EQ(query(), 0);
  EXPECT_EQ(host.calls().size(), before);
}

// Cancelling a paper-out alert, or a manual-feed window from an alert or an
// error report, shows how to cancel the job at the printer: the windows
// are modeless, so their cancel runs from the host's loop.
TEST_F(AlertLibraryTest, CancellingAPaperAlertShowsHowToCancelTheJobAtThePrinter) {
  struct {
    const char* name;
    std::vector<BYTE> bytes;
    bool isError;
  } const cases[] = {
      {"paper out alert", {0x80, 0x01}, false},
      {"manual feed alert", {0x80, 0x04}, false},
      {"manual feed from a cache error", {0, 0, 0x20, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.isError) {
      EXPECT_EQ(error(c.bytes), 0);
    } else {
      alert(c.bytes);
    }
    HWND window = alertWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ui.click(ui.child(window, 2)));
    ASSERT_TRUE(ui.waitUntilGone(window));
    HWND help = nullptr;
    ui.waitUntil([&] {
      for (HWND top : ui.topLevelWindows())
        if (ui.text(top) == kCaption && ui.isVisible(top) && ui.child(top, 1039)) help = top;
      return help != nullptr;
    });
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(textOf(help, 1039), "How to cancel the print job");
    ASSERT_TRUE(ui.click(ui.child(help, 1)));
    EXPECT_TRUE(ui.waitUntilGone(help));
    EXPECT_EQ(query(), 0);
  }
}

TEST_F(AlertLibraryTest, AFullSerialNumberIsCutToFitAndTheHostsRecordsAreNotKept) {
  std::memset(port.SerialNumber, 'S', sizeof port.SerialNumber);
  EXPECT_EQ(alert({0x80, 0x02}), 0);
  // The host's record may change or go after the call.
  std::memset(&port, 0x7F, sizeof port);
  HWND jam = alertWindow();
  ASSERT_NE(jam, nullptr);
  ASSERT_TRUE(ui.click(ui.child(jam, 1007)));
  std::ifstream log(platform::rootPath() + "/user/help.log");
  std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("pnqtxku.hlp"), std::string::npos);
}

TEST_F(AlertLibraryTest, TheFilterTakesOnlyTheLibrarysOwnWindowsMessages) {
  using Filter = INT (*)(MSG*);
  EXPECT_EQ(alert({0x80, 0x02}), 0);
  HWND jam = alertWindow();
  ASSERT_NE(jam, nullptr);
  MSG other{};
  other.message = WM_KEYDOWN;
  other.wParam = VK_TAB;
  EXPECT_EQ(host.onHostThread([&] { return host.entry<Filter>("PSWFilterDllMsg")(&other); }), 0);
  EXPECT_EQ(host.onHostThread([&] { return host.entry<Filter>("PSWFilterDllMsg")(nullptr); }), 0);
  MSG tab{};
  tab.hwnd = ui.child(jam, 2);
  tab.message = WM_KEYDOWN;
  tab.wParam = VK_TAB;
  EXPECT_EQ(host.onHostThread([&] { return host.entry<Filter>("PSWFilterDllMsg")(&tab); }), 1);
}

// The ink-low windows of an edition without the PC maker's warning: once
// per step (25, 15, 5), again after a fuller cartridge, never for an
// unknown level; an empty cartridge as ink out where the edition says so.
TEST_F(AlertLibraryTest, InkLowIsShownOncePerStepAndAnEmptyCartridgeAsInkOutWhereTheEditionSaysSo) {
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_ORNA_INKLOW_WARNING_OPTION", 0),
                                                      ui::testing::number("IDO_CONVERT_INK_LOW_TO_OUT", 1)});
  struct Step {
    LONG black;
    const char* message;  // nullptr: no window
  };
  const Step steps[] = {
      {30, nullptr},
      {24, "The black cartridge is getting low. Have a new one ready."},
      {20, nullptr},
      {-1, nullptr},
      {15, "The black cartridge is very low. Replace it soon."},
      {5, "The black cartridge is nearly empty. Replace it now."},
      {3, nullptr},
      {100, nullptr},
      {10, "The black cartridge is very low. Replace it soon."},
  };
  ink.iLogCartID1 = 0x30;  // black, for the gauge
  for (const Step& step : steps) {
    ink.InkPercent1 = step.black;
    const std::size_t before = host.calls().size();
    EXPECT_EQ(error({0x02, 0, 0, 0, 0}), 1) << step.black;
    if (!step.message) {
      EXPECT_EQ(query(), 0) << step.black;
      continue;
    }
    EXPECT_EQ(query(), 1) << step.black;
    HWND window = alertWindow();
    ASSERT_NE(window, nullptr) << step.black;
    EXPECT_EQ(textOf(window, 1014), "Black ink is low");
    EXPECT_EQ(textOf(window, 1046), step.message);
    if (step.black == 24) {
      EXPECT_EQ(platform::user::testing::galleryPicture(window, "alerts-ink-low"), std::vector<std::string>{});
    }
    // Its link asks the host for the utility window's topic; OK closes it.
    ASSERT_TRUE(ui.click(ui.child(window, 1051)));
    ASSERT_TRUE(ui.click(ui.child(window, 1)));
    EXPECT_TRUE(ui.waitUntilGone(window));
    ASSERT_TRUE(host.waitForCalls(before + 2)) << step.black;
    const auto calls = host.calls();
    EXPECT_EQ(calls[before].code, 1);
    EXPECT_EQ(calls[before].value1, 203);
    EXPECT_EQ(calls[before + 1].code, 2);
  }
  // An empty black cartridge: ink out, not ink low.
  ink.InkPercent1 = 0;
  error({0x02, 0, 0, 0, 0});
  HWND out = alertWindow();
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(textOf(out, 5072), "The black cartridge is out of ink");
  EXPECT_EQ(terminate(), 1);
  // Black, colour and photo in one report: three windows.
  ink = INKINFO{};
  ink.InkPercent1 = 100;  // the fuller cartridge starts the black steps over
  error({0, 0, 0, 0, 0});
  for (LONG* level : {&ink.InkPercent1, &ink.InkPercent2, &ink.InkPercent3, &ink.InkPercent4, &ink.InkPercent5,
                      &ink.InkPercent6, &ink.InkPercent7})
    *level = 20;
  ink.InkPercent3 = 12;
  EXPECT_EQ(error({0x02 | 0x04 | 0x20, 0, 0, 0, 0}), 1);
  std::vector<std::string> headings;
  for (HWND window : ui.topLevelWindows())
    if (ui.text(window) == kCaption && ui.isVisible(window)) headings.push_back(textOf(window, 1014));
  std::sort(headings.begin(), headings.end());
  EXPECT_EQ(headings, (std::vector<std::string>{"Black ink is low", "Colour ink is low", "Photo ink is low"}));
}

// The black cartridge's warning was given at 24 on a printer whose settings
// are the machine's. A user who may not write them, and whose own copy
// cannot be made (a profile he may not write), still reads that step: 20
// gives no second window, 15 gives the next.
TEST_F(AlertLibraryTest, AUserWhoCannotKeepStepsOfHisOwnIsWarnedOnlyAtTheNextStepTheMachineRecords) {
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_ORNA_INKLOW_WARNING_OPTION", 0)});
  ASSERT_TRUE(ui::testing::installPrinterKey(kPrinter));
  CRegistry key;
  key.SetFriendlyName(kPrinter);
  DWORD disposition = 0;
  key.Create(disposition, nullptr, "PSW", 0, KEY_ALL_ACCESS);
  ASSERT_EQ(key.GetRootKey(), HKEY_LOCAL_MACHINE);
  const DWORD announced = 24;
  key.Write("K Ink Low", reinterpret_cast<const BYTE*>(&announced), sizeof announced, REG_DWORD);
  const std::string path = key.GetSubkeyPath().GetString();
  key.Close();
  platform::setRootSetting("administrator", "0");
  platform::failRegistryCalls(HKEY_CURRENT_USER, path, 1000, ERROR_ACCESS_DENIED);

  ink.iLogCartID1 = 0x30;
  ink.InkPercent1 = 20;
  EXPECT_EQ(error({0x02, 0, 0, 0, 0}), 1);
  EXPECT_EQ(query(), 0);
  ink.InkPercent1 = 15;
  EXPECT_EQ(error({0x02, 0, 0, 0, 0}), 1);
  EXPECT_EQ(query(), 1);
  HWND window = alertWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(textOf(window, 1046), "The black cartridge is very low. Replace it soon.");
  EXPECT_EQ(terminate(), 1);
}

// The PC maker's warning on a printer whose settings are the machine's and
// whose cartridge the machine records as ordered: a user who may not write
// them, and whose own copy cannot be made, is not warned; once the record
// says not ordered, he is.
TEST_F(AlertLibraryTest, AUserWhoCannotKeepFlagsOfHisOwnIsNotWarnedOfACartridgeTheMachineRecordsAsOrdered) {
  ASSERT_TRUE(ui::testing::installPrinterKey(kPrinter));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orna\\Supplies\\Nuvela K470", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, value] :
       {std::pair<const char*, DWORD>{"LowInkWarning", 25}, {"LowInkWarning2", 15}, {"LowInkAlert", 5}}) {
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  RegCloseKey(key);
  CRegistry settings;
  settings.SetFriendlyName(kPrinter);
  const auto recordOrdered = [&](DWORD ordered) {
    platform::setRootSetting("administrator", "1");
    DWORD disposition = 0;
    settings.Create(disposition, nullptr, "PSW", 0, KEY_ALL_ACCESS);
    ASSERT_EQ(settings.GetRootKey(), HKEY_LOCAL_MACHINE);
    settings.Write("CartAlreadyOrdered", reinterpret_cast<const BYTE*>(&ordered), sizeof ordered, REG_DWORD);
    settings.Close();
    platform::setRootSetting("administrator", "0");
    platform::failRegistryCalls(HKEY_CURRENT_USER, settings.GetSubkeyPath().GetString(), 1000, ERROR_ACCESS_DENIED);
  };
  const auto warningShown = [&]() -> HWND {
    for (HWND window : ui.topLevelWindows())
      if (ui.text(window).rfind("Office Printer - ", 0) == 0 && ui.isVisible(window)) return window;
    return nullptr;
  };
  ink = INKINFO{};
  ink.InkPercent1 = 20;
  ink.InkPercent2 = ink.InkPercent3 = ink.InkPercent4 = 60;
  ink.InkPercent5 = ink.InkPercent6 = ink.InkPercent7 = 70;

  recordOrdered(1);
  EXPECT_EQ(error({0x02, 0, 0, 0, 0}), 1);
  EXPECT_EQ(query(), 0);
  EXPECT_EQ(warningShown(), nullptr);

  recordOrdered(0);
  EXPECT_EQ(error({0x02, 0, 0, 0, 0}), 1);
  HWND warning = nullptr;
  ASSERT_TRUE(ui.waitUntil([&] { return (warning = warningShown()) != nullptr; }));
  EXPECT_EQ(ui.text(warning), "Office Printer - Ink is running low");
  ASSERT_TRUE(ui.pressKey(warning, VK_ESCAPE));
  EXPECT_TRUE(ui.waitUntilGone(warning));
}

// A colour cartridge of the alternative three-colour kind: its ink-low
// window has the photo group's wording and sound.
TEST_F(AlertLibraryTest, TheAlternativeColourCartridgesInkLowHasThePhotoWordingAndSound) {
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_ORNA_INKLOW_WARNING_OPTION", 0)});
  struct {
    DWORD colourId;
    const char* heading;
    const char* sound;
  } const cases[] = {{80, "Colour ink is low", "qzv_cllo.wav"}, {128, "Photo ink is low", "qzv_phlo.wav"}};
  CRegistry registry;
  registry.SetFriendlyName(kPrinter);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "XKU", 0, KEY_READ | KEY_WRITE, nullptr);
  const DWORD soundOn = 1;
  registry.Write("Sound", reinterpret_cast<const BYTE*>(&soundOn), sizeof soundOn, REG_DWORD);
  registry.Close();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colourId);
    ink = INKINFO{};
    ink.InkPercent1 = ink.InkPercent2 = ink.InkPercent3 = ink.InkPercent4 = 100;
    error({0, 0, 0, 0, 0});
    ink.iLogCartID1 = c.colourId;
    ink.InkPercent2 = ink.InkPercent3 = ink.InkPercent4 = 20;
    const std::size_t before = soundFilesPlayed().size();
    EXPECT_EQ(error({0x04, 0, 0, 0, 0}), 1);
    HWND window = alertWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(textOf(window, 1014), c.heading);
    const auto played = soundFilesPlayed();
    EXPECT_EQ(std::vector<std::string>(played.begin() + static_cast<long>(before), played.end()),
              std::vector<std::string>{c.sound});
    EXPECT_EQ(terminate(), 1);
  }
}

// The colour a control shows at (x, y) of its client area, as it paints
// itself with its parent's colours.
COLORREF colourInControl(HWND control, int x, int y) {
  RECT client{};
  GetClientRect(control, &client);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
  HGDIOBJ previous = SelectObject(memory, bitmap);
  const COLORREF colour = PrintWindow(control, memory, PW_CLIENTONLY) ? GetPixel(memory, x, y) : CLR_INVALID;
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return colour;
}

// The PC maker's warning (the edition's own choice): its levels from the
// PC maker's key, the first and second warning once each, the alert level
// every time; nothing without those levels or while the "Warning" mutex is
// held elsewhere.
// A refilled cartridge starts its ink-low steps over, the photo ones too,
// whichever warning the edition gives; the PC maker's warning also clears
// its flags then.
TEST_F(AlertLibraryTest, ARefilledCartridgeStartsItsStepsOverAndThePcMakersWarningClearsItsFlags) {
  for (DWORD pcMaker : {0u, 1u}) {
    ui::testing::OptionLibrary options("pnqtjswr.dll",
                                       {ui::testing::number("IDO_ORNA_INKLOW_WARNING_OPTION", pcMaker),
                                        ui::testing::text("IDO_KEY_NAME_CART_ALREADY_ORDERED", "CartAlreadyOrdered")});
    CRegistry key;
    key.SetFriendlyName(kPrinter);
    DWORD disposition = 0;
    key.Create(disposition, nullptr, "PSW", 0, KEY_ALL_ACCESS);
    auto store = [&](const char* name, DWORD value) {
      key.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
    };
    auto stored = [&](const char* name) {
      DWORD value = 0;
      DWORD size = sizeof value;
      key.Read(reinterpret_cast<BYTE*>(&value), &size, nullptr, name);
      return value;
    };
    for (const char* name :
         {"K Ink Low", "C Ink Low", "M Ink Low", "Y Ink Low", "PhC Ink Low", "PhM Ink Low", "CMY Ink Low"})
      store(name, 100);
    store("PhK Ink Low", 15);
    store("KCM Ink Low", 15);
    store("CartAlreadyOrdered", 1);
    ink = INKINFO{};
    for (LONG* level : {&ink.InkPercent1, &ink.InkPercent2, &ink.InkPercent3, &ink.InkPercent4, &ink.InkPercent5,
                        &ink.InkPercent6, &ink.InkPercent7})
      *level = 80;
    EXPECT_EQ(error({0, 0, 0, 0, 0}), 1) << pcMaker;
    EXPECT_EQ(stored("PhK Ink Low"), 100u) << pcMaker;
    EXPECT_EQ(stored("KCM Ink Low"), 100u) << pcMaker;
    EXPECT_EQ(stored("CartAlreadyOrdered"), pcMaker ? 0u : 1u) << pcMaker;
    key.Close();
  }
}

TEST_F(AlertLibraryTest, ThePcMakersWarningComesOncePerLevelAndEveryTimeAtTheAlertLevel) {
  auto level = [&](LONG black) {
    ink = INKINFO{};
    ink.InkPercent1 = black;
    ink.InkPercent2 = ink.InkPercent3 = ink.InkPercent4 = 60;
    ink.InkPercent5 = ink.InkPercent6 = ink.InkPercent7 = 70;
  };
  auto warningShown = [&]() -> HWND {
    for (HWND window : ui.topLevelWindows())
      if (ui.text(window).rfind("Office Printer - ", 0) == 0 && ui.isVisible(window)) return window;
    return nullptr;
  };
  // Without the PC maker's levels: no warning.
  level(3);
  EXPECT_EQ(error({0x02, 0, 0, 0, 0}), 1);
  EXPECT_EQ(query(), 0);

  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orna\\Supplies\\Nuvela K470", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, value] :
       {std::pair<const char*, DWORD>{"LowInkWarning", 25}, {"LowInkWarning2", 15}, {"LowInkAlert", 5}}) {
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  RegCloseKey(key);

  struct Step {
    LONG black;
    const char* title;  // nullptr: no warning
    bool staysTopmost;  // the alert level keeps it above other windows
  };
  const Step steps[] = {
      {20, "Office Printer - Ink is running low", false},
      {18, nullptr, false},
      {-1, nullptr, false},
      {14, "Office Printer - Ink is running low", false},
      {5, "Office Printer - Ink is almost out", true},
      {5, "Office Printer - Ink is almost out", true},
  };
  for (const Step& step : steps) {
    level(step.black);
    const std::size_t before = host.calls().size();
    EXPECT_EQ(error({0x02, 0, 0, 0, 0}), 1) << step.black;
    if (!step.title) {
      EXPECT_EQ(query(), 0) << step.black;
      continue;
    }
    HWND warning = nullptr;
    ASSERT_TRUE(ui.waitUntil([&] { return (warning = warningShown()) != nullptr; })) << step.black;
    EXPECT_EQ(ui.text(warning), step.title);
    EXPECT_EQ(query(), 1);
    // Once painted, a warning steps back behind the topmost windows; an
    // alert stays in front of them.
    host.onHostThread([&] { return ::UpdateWindow(warning); });
    EXPECT_EQ((::GetWindowLongA(warning, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, step.staysTopmost) << step.black;
    if (step.black == 20) {
      // The already-ordered box sits on the window's white, not on grey:
      // the pixel just right of the 13-pixel box, halfway down.
      HWND ordered = ui.child(warning, 1008);
      ASSERT_NE(ordered, nullptr);
      EXPECT_TRUE(ui.isVisible(ordered));
      RECT box{};
      GetClientRect(ordered, &box);
      EXPECT_EQ(colourInControl(ordered, 14, box.bottom / 2), RGB(255, 255, 255));
    }
    // The caption bar in the mode's colour: red at the alert level, else
    // yellow (a point left of the title's text).
    const RECT placedFrame = ui.screenRect(warning);
    const RECT inside = ui.clientScreenRect(warning);
    EXPECT_EQ(ui::util::testing::windowPixel(warning, GetSystemMetrics(SM_CXDLGFRAME) + 2,
                                             (inside.top - placedFrame.top) / 2),
              step.staysTopmost ? RGB(255, 0, 0) : RGB(255, 255, 0))
        << step.black;
    if (step.black == 20 || step.black == 14) {
      EXPECT_EQ(platform::user::testing::galleryPicture(
                    warning, step.black == 20 ? "alerts-low-ink-warning" : "alerts-low-ink-second-warning"),
                std::vector<std::string>{});
    }
    // In the lower right corner of the work area.
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const RECT placed = ui.screenRect(warning);
    EXPECT_EQ(placed.right, work.right);
    EXPECT_EQ(placed.bottom, work.bottom);
    // While it is open, another process's warning cannot open.
    HANDLE held = CreateMutexA(nullptr, FALSE, "Warning");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(held);
    ASSERT_TRUE(ui.pressKey(warning, VK_ESCAPE));
    EXPECT_TRUE(ui.waitUntilGone(warning));
    ASSERT_TRUE(host.waitForCalls(before + 1));
    EXPECT_EQ(host.calls().back().code, 2);
  }
  // The mutex held elsewhere: nothing is shown.
  HANDLE elsewhere = CreateMutexA(nullptr, TRUE, "Warning");
  level(4);
  EXPECT_EQ(error({0x02, 0, 0, 0, 0}), 1);
  EXPECT_EQ(query(), 0);
  CloseHandle(elsewhere);
}

// The warning's status button starts the status program in its reordering
// mode from the product's folder below the system directory; a folder
// option that could lead elsewhere (a drive, "..") starts nothing there.
TEST_F(AlertLibraryTest, ThePcMakersWarningStartsTheStatusProgramFromTheProductsFolderOnly) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orna\\Supplies\\Nuvela K470", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // At the alert level the warning comes every time.
  for (const auto& [name, value] :
       {std::pair<const char*, DWORD>{"LowInkWarning", 25}, {"LowInkWarning2", 15}, {"LowInkAlert", 5}}) {
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  RegCloseKey(key);
  char buffer[MAX_PATH] = {};
  ASSERT_NE(GetSystemDirectoryA(buffer, sizeof buffer), 0u);
  const std::string system = buffer;
  ASSERT_TRUE(
      platform::registerProgram("pnqtdiro.exe", platform::testing::programFolder() + "/postinstall_program_double"));
  const struct {
    const char* folder;
    std::string started;
  } cases[] = {
      {"Status\\", system + "\\Status\\pnqtdiro.exe"},
      {"C:\\Temp\\", system + "\\pnqtdiro.exe"},
      {"..\\..\\Temp\\", system + "\\pnqtdiro.exe"},
  };
  for (const auto& c : cases) {
    ui::testing::OptionLibrary options(
        "pnqtjswr.dll",
        {ui::testing::number("IDO_ORNA_INKLOW_WARNING_OPTION", 1),
         ui::testing::text("IDO_XKU_EXECUTABLENAME_WIN2000_PATH", c.folder),
         ui::testing::text("IDO_DIRO_NT", "pnqtdiro.exe"), ui::testing::text("IDO_PRINTER_MODEL", "Nuvela K470")});
    // Each run's program is where the rule leads; an attacker's copy in
    // the temporary folder is never the one started.
    for (const std::string& folder : {system + "\\Status", std::string("C:\\Temp")}) {
      CreateDirectoryA(folder.c_str(), nullptr);
      ASSERT_TRUE(platform::testing::writeText(folder + "\\pnqtdiro.exe", "x"));
    }
    ASSERT_TRUE(platform::testing::writeText(system + "\\pnqtdiro.exe", "x"));
    std::remove((platform::rootPath() + "/program-runs.log").c_str());
    ink = INKINFO{};
    ink.InkPercent1 = 5;
    ink.InkPercent2 = ink.InkPercent3 = ink.InkPercent4 = 60;
    EXPECT_EQ(error({0x02, 0, 0, 0, 0}), 1) << c.folder;
    HWND shown = nullptr;
    ASSERT_TRUE(ui.waitUntil([&] {
      for (HWND window : ui.topLevelWindows())
        if (ui.text(window).rfind("Office Printer - ", 0) == 0 && ui.isVisible(window)) shown = window;
      return shown != nullptr;
    })) << c.folder;
    HANDLE runs = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
    ASSERT_TRUE(ui.click(ui.child(shown, 1007))) << c.folder;
    EXPECT_EQ(WaitForSingleObject(runs, 10000), WAIT_OBJECT_0) << c.folder;
    CloseHandle(runs);
    std::ifstream log(platform::rootPath() + "/program-runs.log");
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, c.started + "\t/M=Nuvela K470\t/T=701\t/L=a") << c.folder;
    ASSERT_TRUE(ui.pressKey(shown, VK_ESCAPE));
    EXPECT_TRUE(ui.waitUntilGone(shown));
  }
}

TEST_F(AlertLibraryTest, GalleryOfTheAlertWindows) {
  // Four gauges, one of them empty.
  ink.InkStyle = 1;
  ink.InkPercent1 = 40;
  ink.InkPercent2 = 75;
  ink.InkPercent3 = 10;
  ink.InkPercent4 = 0;
  struct Picture {
    const char* name;
    std::vector<BYTE> bytes;
    bool error;
  };
  const Picture pictures[] = {
      {"alerts-paper-jam", {0x80, 0x02}, false},
      {"alerts-paper-jam-2nd", {0x80, 0x06}, false},
      {"alerts-paper-jam-3rd", {0x80, 0x07}, false},
      {"alerts-paper-out", {0x80, 0x01}, false},
      {"alerts-manual-feed", {0x80, 0x04}, false},
      {"alerts-paper-width", {0x40, 0x11}, false},
      {"alerts-carrier-stall", {0x20, 0x51}, false},
      {"alerts-printhead-short", {0x20, 0x5C}, false},
      {"alerts-printing-failure", {0x20, 0x02}, false},
      {"alerts-fax-queue", {0x40, 0x20}, false},
      {"alerts-notice", {0x01, 0x02}, false},
      {"alerts-ink-out", {0x40, 0x13}, false},
      {"alerts-check-exit-tray", {0, 0, 0, 0, 0x20}, true},
      {"alerts-rear-door", {0, 0, 0, 0, 0x40}, true},
      {"alerts-printhead-thermal", {0, 0, 0x08, 0, 0}, true},
  };
  for (const Picture& p : pictures) {
    if (p.error) error(p.bytes);
    else alert(p.bytes);
    HWND window = alertWindow();
    ASSERT_NE(window, nullptr) << p.name;
    EXPECT_EQ(platform::user::testing::galleryPicture(window, p.name), std::vector<std::string>{}) << p.name;
    terminate();
    EXPECT_TRUE(ui.waitUntilGone(window)) << p.name;
  }
  // The modal ones, answered after their picture.
  const Picture modal[] = {
      {"alerts-cover-open", {0, 0, 0, 0x20, 0}, true},       {"alerts-power-off", {0, 0, 0, 0x04, 0}, true},
      {"alerts-wrong-printer", {0, 0, 0, 0x10, 0}, true},    {"alerts-photo-tray", {0, 0, 0x80, 0, 0}, true},
      {"alerts-print-quality", {0, 0, 0, 0, 0x02}, true},    {"alerts-mismatch", {0, 0, 0, 0, 0x80}, true},
      {"alerts-no-communication", {0x01, 0, 0, 0, 0}, true}, {"alerts-general-error", {0, 0, 0, 0x08, 0}, true},
      {"alerts-printer-lock", {0x01, 0x03}, false},          {"alerts-auto-align", {0x40, 0x10}, false},
  };
  for (const Picture& p : modal) {
    if (p.error) errorInBackground(p.bytes);
    else alertInBackground(p.bytes);
    HWND window = alertWindow();
    ASSERT_NE(window, nullptr) << p.name;
    EXPECT_EQ(platform::user::testing::galleryPicture(window, p.name), std::vector<std::string>{}) << p.name;
    ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE)) << p.name;
    finish();
    EXPECT_TRUE(ui.waitUntilGone(window)) << p.name;
  }
  // Those that need a port of their own: a changed printhead on a network
  // port, and a parallel port the edition does not serve.
  struct PortPicture {
    const char* name;
    DWORD parallelPorts;
    DWORD portType;
    std::vector<BYTE> bytes;
    const char* caption;
  };
  const PortPicture ported[] = {
      {"alerts-printhead-changed", 1, 5, {0, 0, 0x01, 0, 0}, "Office Printer (network printer)"},
      {"alerts-wrong-port", 0, 1, {0x01, 0, 0, 0, 0}, "Office Printer (parallel port)"},
  };
  for (const PortPicture& p : ported) {
    ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_PARALLELPORT", p.parallelPorts)});
    port.iPortType = p.portType;
    errorInBackground(p.bytes);
    HWND window = ui.waitFor(Query::ofText(p.caption));
    ASSERT_NE(window, nullptr) << p.name;
    EXPECT_EQ(platform::user::testing::galleryPicture(window, p.name), std::vector<std::string>{}) << p.name;
    ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE)) << p.name;
    finish();
    EXPECT_TRUE(ui.waitUntilGone(window)) << p.name;
  }
}

// Where the printer's key of `subkey` lies, as the library reaches it.
std::pair<HKEY, std::string> printerKey(const char* subkey) {
  CRegistry registry;
  registry.SetFriendlyName(kPrinter);
  registry.Open(nullptr, subkey, 0, KEY_READ);
  return {registry.GetRootKey(), std::string(registry.GetSubkeyPath().GetString())};
}

// Every call on the printer's "XKU" and "PSW" keys fails: the windows still
// come up with their defaults (sounds on, two-way on) and say what they
// say; the two-way window's OK, whose setting cannot be stored, keeps it
// open, and stores once the registry answers again. An ink-low notice still
// shows, its step counted as not yet announced.
TEST_F(AlertLibraryTest, ARegistryThatFailsLeavesTheWindowsUpWithTheirDefaults) {
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_PARALLELPORT", 1),
                                                      ui::testing::number("IDO_ORNA_INKLOW_WARNING_OPTION", 0)});
  const auto [xkuRoot, xkuPath] = printerKey("XKU");
  const auto failAll = [](LONG error) {
    for (const char* subkey : {"XKU", "PSW"}) {
      const auto [root, path] = printerKey(subkey);
      platform::failRegistryCalls(root, path, 1000, error);
    }
  };
  const char* caption = "Office Printer (parallel port)";
  // The two-way setting is offered from the second such window on.
  port.iPortType = 1;
  errorInBackground({0x01, 0, 0, 0, 0});
  HWND first = ui.waitFor(Query::ofText(caption));
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(ui.pressKey(first, VK_ESCAPE));
  finish();
  ASSERT_TRUE(ui.waitUntilGone(first));
  for (const LONG failure : {ERROR_NOT_ENOUGH_MEMORY, ERROR_ACCESS_DENIED}) {
    SCOPED_TRACE(failure);
    HKEY key = nullptr;
    if (RegOpenKeyExA(xkuRoot, xkuPath.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
      RegDeleteValueA(key, "Bidi");
      RegCloseKey(key);
    }
    failAll(failure);
    port.iPortType = 1;
    const std::size_t sounds = soundFilesPlayed().size();
    errorInBackground({0x01, 0, 0, 0, 0});
    HWND window = ui.waitFor(Query::ofText(caption));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(textOf(window, 1012), "The computer cannot reach the printer");
    const auto played = soundFilesPlayed();
    EXPECT_EQ(std::vector<std::string>(played.begin() + static_cast<long>(sounds), played.end()),
              std::vector<std::string>{"qzv_cmpb.wav"});
    ASSERT_TRUE(ui.isVisible(ui.child(window, 1052)));
    ASSERT_TRUE(ui.click(ui.child(window, 1052)));
    HWND bidi = windowWithControl(ui, 5032, window);
    ASSERT_NE(bidi, nullptr);
    EXPECT_EQ(ui.checkState(ui.child(bidi, 5032)), BST_CHECKED);
    ASSERT_TRUE(ui.click(ui.child(bidi, 5032)));
    ASSERT_TRUE(ui.click(ui.child(bidi, 1)));
    EXPECT_TRUE(ui.isVisible(bidi));
    platform::clearRegistryFaults();
    EXPECT_EQ(storedBidi(), 99u);
    // Away from the first click's point: the same point again so soon
    // would be a double click.
    RECT ok{};
    ::GetClientRect(ui.child(bidi, 1), &ok);
    ASSERT_TRUE(ui.clickAt(ui.child(bidi, 1), POINT{ok.right / 2 - 10, ok.bottom / 2}));
    EXPECT_TRUE(ui.waitUntilGone(bidi));
    EXPECT_EQ(storedBidi(), 0u);
    ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE));
    EXPECT_EQ(finish(), 2);
    EXPECT_TRUE(ui.waitUntilGone(window));

    failAll(failure);
    port.iPortType = 3;
    ink.iLogCartID1 = 0x30;
    ink.InkPercent1 = 24;
    EXPECT_EQ(error({0x02, 0, 0, 0, 0}), 1);
    HWND low = alertWindow();
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(textOf(low, 1014), "Black ink is low");
    ASSERT_TRUE(ui.click(ui.child(low, 1)));
    EXPECT_TRUE(ui.waitUntilGone(low));
    platform::clearRegistryFaults();
  }
}

}  // namespace
