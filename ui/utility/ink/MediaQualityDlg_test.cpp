// The media and print-quality dialog as a person sees it: opened by its
// topic through the library's exports, with the sensed media and the
// cartridges the host reports and the edition's options; its help buttons
// pressed; closed by its button, its close box or Escape.
#include "platform/base/base.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/ink/testing/PageDriving.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace media_quality_test {

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::HostDouble;
using ui::testing::number;
using ui::testing::Option;
using ui::testing::OptionLibrary;

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using NoArguments = INT (*)();
using Texts = std::vector<std::string>;

constexpr int kQualityTopic = 308;
constexpr std::int32_t kStatusQuery = 1;
constexpr std::int32_t kNotifyClosed = 6;
constexpr std::int32_t kOpenSession = 7;
constexpr std::int32_t kCloseSession = 8;

// The option values are unsigned, so a negative quality wraps modulo 2^32: -3 becomes 0xFFFFFFFD
// and -4 becomes 0xFFFFFFFC.
DWORD value(int quality) { return static_cast<DWORD>(quality); }

// Two threads share this fixture. The session thread sits in the topic's call while the test
// thread finds, reads and closes the dialog. A test therefore pairs each open() with waitForEnd(),
// because assigning a new std::thread over one that is still joinable terminates the process.
class MediaQualityDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    port.iPortType = 3;
    std::strcpy(port.SerialNumber, "SN-0042");
    ink.InkStyle = 2;
    // Logical and physical ids start out equal. The table test later changes the logical ones
    // alone.
    ink.iLogCartID1 = ink.iPhysCartID1 = 80;
    ink.iLogCartID2 = ink.iPhysCartID2 = 48;
    status.iStatus = 1;
    // The library gets pointers into the fixture, so a change to ink before open() reaches it
    // through status as well.
    status.lpInk = &ink;
    status.lpAlign = &align;
  }
  void TearDown() override {
    // The thread is still joinable here only if an assertion stopped the test before waitForEnd()
    // joined it. The dialog must then be closed first, or the join would wait on a call that does
    // not return.
    if (session.joinable()) {
      if (dialog) ::PostMessageA(dialog, WM_CLOSE, 0, 0);
      session.join();
    }
    // This also runs after a test that has already made the same call, so the export has to accept
    // being called twice in a row.
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
  // The dialog of the topic, the host reporting `media1` and `media2`; the
  // topic's call runs until the dialog ends.
  HWND open(int media1, int media2) {
    status.iMedia = media1;
    status.iMedia2 = media2;
    host.pushStatus({1, 0, 0, ink, {}});
    // Taken before the thread starts, so that the callback opening the session falls inside the
    // range callbacks() reads.
    before = host.calls().size();
    session = std::thread([this] {
      result = host.onHostThread([&] {
        return host.entry<InitFunction>("XKUInit")("Office Printer", kQualityTopic, &status, &port,
                                                   &HostDouble::callback);
      });
    });
    dialog = ui.waitFor(Query::ofText("Media and print quality"));
    return dialog;
  }
  // The media and quality lines 6253 to 6260, "-" for a hidden one.
  Texts lines() {
    Texts texts;
    for (int id = 6253; id <= 6260; ++id) {
      // Hidden controls must be included in the search, since telling a hidden line from a shown
      // one is the point. A visible line with no text yields "", a hidden one "-".
      HWND line = ui.find(Query().in(dialog).withId(id).includingHidden());
      texts.push_back(ui.isVisible(line) ? ui.text(line) : "-");
    }
    return texts;
  }
  // The callbacks since the dialog was asked for, status queries aside.
  std::vector<std::int32_t> callbacks() {
    std::vector<std::int32_t> codes;
    const auto calls = host.calls();
    // Status queries are dropped so that the expected sequence does not depend on how many of them
    // the dialog makes.
    for (std::size_t i = before; i < calls.size(); ++i)
      if (calls[i].code != kStatusQuery) codes.push_back(calls[i].code);
    return codes;
  }
  bool waitForEnd() {
    // On a timeout the thread stays joinable and the handle stays set, which is what TearDown
    // needs to close the dialog and join.
    if (!ui.waitUntilGone(dialog)) return false;
    session.join();
    // The window is gone, so its handle must not be posted to again.
    dialog = nullptr;
    return true;
  }

  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg"};
  UiDriver ui;
  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  STATUSINFO status{};
  std::thread session;
  HWND dialog = nullptr;
  std::size_t before = 0;
  // Written by the session thread and read by the test only after the join, which makes the plain
  // int sufficient.
  int result = -1;
};

// The lines by the edition's tray and quality options, the sensed media,
// the installed cartridges and the quality values: labels 6253/6254,
// tray 1 and 2 media, tray 1 and 2 quality, headings 6259/6260.
TEST_F(MediaQualityDlgTest, TheLinesShowTheSensedMediaAndTheQualityOfTheEditionsTable) {
  const Option oneTray = number("IDO_AUTOMEDIASENSEDUALTRAY", 0);
  const Option twoTrays = number("IDO_AUTOMEDIASENSEDUALTRAY", 1);
  const Option implemented = number("IDO_AUTO_QUALITY_IMPLEMENTED", 1);
  const Option shown = number("IDO_AUTO_QUALITY_DISPLAYED", 1);
  const Option notShown = number("IDO_AUTO_QUALITY_DISPLAYED", 0);
  // The option name follows from cartridge and media. With cartridge 112 and media 2,
  // IDO_PHOTOANDBLACK_GLOSSY is read: -3 gives "Normal (photo)", while plain paper in tray 2 with
  // the same -3 gives "Normal". With best quality supported, glossy -3 gives "Best" instead.
  // Cartridges 129 and 130 take the COLORANDBLACK value, so glossy reads -4, "Draft", and not the
  // photo option's -3.
  const struct {
    const char* name;
    std::vector<Option> options;
    DWORD cart1, cart2;
    int media1, media2;
    // Entry i belongs to control 6253 + i, so the fifth text is control 6257, the quality of tray
    // 1.
    Texts lines;
  } cases[] = {
      {"one tray, no automatic quality",
       {oneTray, number("IDO_AUTO_QUALITY_IMPLEMENTED", 0), shown},
       80,
       48,
       0,
       0,
       {"-", "-", "Plain paper", "-", "-", "-", "Paper sensed", "-"}},
      {"one tray, quality not displayed",
       {oneTray, implemented, notShown},
       80,
       48,
       1,
       0,
       {"-", "-", "Coated paper", "-", "-", "-", "Paper sensed", "-"}},
      {"one tray, no paper known",
       {oneTray, implemented, shown},
       80,
       48,
       255,
       0,
       {"-", "-", "No paper", "-", "Media not known", "-", "Paper sensed", "Print quality"}},
      {"one tray, a media value without a text",
       {oneTray, implemented, shown, number("IDO_COLORANDBLACK_PLAIN", value(-4))},
       80,
       48,
       7,
       0,
       {"-", "-", "", "-", "", "-", "Paper sensed", "Print quality"}},
      {"two trays, photo cartridge, glossy and plain, no best quality",
       {twoTrays, shown, number("IDO_PHOTOANDBLACK_GLOSSY", value(-3)), number("IDO_PHOTOANDBLACK_PLAIN", value(-3)),
        number("IDO_SUPPORT_BESTPRINTQUALITY", 0)},
       112,
       48,
       2,
       0,
       {"Tray 1:", "Tray 2:", "Glossy paper", "Plain paper", "Normal (photo)", "Normal", "Paper sensed",
        "Print quality"}},
      {"two trays, photo cartridge second, glossy, best quality",
       {twoTrays, shown, number("IDO_PHOTOANDBLACK_GLOSSY", value(-3)), number("IDO_SUPPORT_BESTPRINTQUALITY", 1),
        number("IDO_PHOTOANDBLACK_CARDSTOCK", value(-4))},
       80,
       127,
       2,
       5,
       {"Tray 1:", "Tray 2:", "Glossy paper", "Card stock", "Best", "Draft", "Paper sensed", "Print quality"}},
      {"two trays, cartridges 129 and 130 read the colour half",
       {twoTrays, shown, number("IDO_COLORANDBLACK_GLOSSY", value(-4)), number("IDO_PHOTOANDBLACK_GLOSSY", value(-3)),
        number("IDO_COLORANDBLACK_TRANSPARENCY", value(-4))},
       129,
       130,
       2,
       3,
       {"Tray 1:", "Tray 2:", "Glossy paper", "Transparency", "Draft", "Draft", "Paper sensed", "Print quality"}},
      {"two trays, cartridge 128 reads the photo half but is no photo cartridge",
       {twoTrays, shown, number("IDO_PHOTOANDBLACK_GLOSSY", value(-3)), number("IDO_PHOTOANDBLACK_COATED", value(-4)),
        number("IDO_SUPPORT_BESTPRINTQUALITY", 0)},
       128,
       48,
       2,
       1,
       {"Tray 1:", "Tray 2:", "Glossy paper", "Coated paper", "Normal", "Draft", "Paper sensed", "Print quality"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built before the dialog opens and destroyed at the end of the pass, after waitForEnd(), so
    // each case's options stay in place for the dialog's whole life.
    OptionLibrary options("pnqtjswr.dll", c.options);
    // The physical ids keep 80 and 48 from SetUp, so the expected lines also show that the logical
    // ids decide.
    ink.iLogCartID1 = c.cart1;
    ink.iLogCartID2 = c.cart2;
    ASSERT_NE(open(c.media1, c.media2), nullptr);
    EXPECT_EQ(lines(), c.lines);
    ::PostMessageA(dialog, WM_CLOSE, 0, 0);
    ASSERT_TRUE(waitForEnd());
  }
}

// Each help button opens its driver topic; the dialog closes by its
// button, its close box or Escape, each ending the session it opened
// before the window reports its end.
TEST_F(MediaQualityDlgTest, TheHelpButtonsOpenTheirTopicsAndEachWayOfClosingEndsTheSession) {
  OptionLibrary options("pnqtjswr.dll",
                        {number("IDO_AUTOMEDIASENSEDUALTRAY", 1), number("IDO_AUTO_QUALITY_DISPLAYED", 1)});
  ASSERT_NE(open(0, 2), nullptr);
  EXPECT_EQ(galleryPicture(dialog, "utility-media-quality"), Texts{});
  // The two topics differ in their last number, so the string left by the first button cannot
  // satisfy the wait for the second.
  const std::pair<int, const char*> helps[] = {{6005, "pnqtdrv.hlp>main2 1 211202"},
                                               {6252, "pnqtdrv.hlp>main2 1 211201"}};
  for (const auto& [button, help] : helps) {
    ASSERT_TRUE(ui.click(ui.child(dialog, button)));
    // The help call is polled for because it may arrive after the click returns. The init-capture
    // copies the structured binding, which a lambda cannot capture by name before C++20.
    EXPECT_TRUE(ui.waitUntil([&, help = help] { return ui::testing::lastHelpShown() == help; })) << ui::testing::lastHelpShown();
  }
  ::PostMessageA(dialog, WM_CLOSE, 0, 0);
  ASSERT_TRUE(waitForEnd());
  // The library is shut down between dialogs so that each way of closing starts from a fresh
  // XKUInit.
  host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });

  for (const char* way : {"button", "close box", "escape"}) {
    SCOPED_TRACE(way);
    ASSERT_NE(open(0, 0), nullptr);
    // Wrapping the literal in std::string compares characters; two const char pointers would
    // compare addresses.
    if (way == std::string("button")) ASSERT_TRUE(ui.click(ui.child(dialog, 6100)));
    else if (way == std::string("escape")) ASSERT_TRUE(ui.pressKey(dialog, VK_ESCAPE));
    else ::PostMessageA(dialog, WM_CLOSE, 0, 0);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(result, 1);
    // The expected codes are 7, 8, 6 in that order. The list is complete because waitForEnd() has
    // already joined the thread.
    EXPECT_EQ(callbacks(), (std::vector<std::int32_t>{kOpenSession, kCloseSession, kNotifyClosed}));
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
}

}  // namespace

}  // namespace media_quality_test
