// The post-install wizard's first page, its alignment pages and its
// language page as a person uses them: the utility library loaded by name,
// the wizard opened by the host's post-install topic, its pages clicked and
// typed into; what the host receives is checked call by call, with the
// file names and records that come with the calls.
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/postinstall/testing/PageDriving.h"
#include "ui/utility/postinstall/testing/PostInstallFixture.h"
#include "ui/utility/window/CXKUTabDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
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

// The name also turns up in the title of the not-ready box, which one test finds by it.
constexpr const char* kPrinter = "Office Printer";
constexpr const char* kTitle = "Printer software setup";
// The test print page, the page after the alignment: a text of its own
// and its Exit button.
constexpr int kTestPrintText = 6074;
// The first page's Exit has the same id, so tests wait for the text 6074 before they click this
// one; otherwise they could hit the button of the page being left.
constexpr int kTestPrintExit = 6001;
// Cartridge ids as the tests put them into iLogCartID1 and iLogCartID2; the pair, together with
// the ink style, decides which pattern file is expected.
constexpr std::int32_t kBlack = 48;
constexpr std::int32_t kColour = 80;
constexpr std::int32_t kPhoto = 112;
constexpr std::int32_t kMissing = 32;

// One call to the host, copied by value. Only the member that belongs to the code is filled: a
// CBSendFile entry has its file name, while its align and ink stay zero.
struct Sent {
  std::int32_t code = 0;
  std::string file;
  ALIGNINFO align{};
  INKINFO ink{};
};

// Calls are added while a test may be polling the list, so both adding and reading take this lock.
std::mutex g_sentLock;
std::vector<Sent> g_sent;

// The host's callback: records what the library hands over, then answers
// as the host double does.
std::int32_t postInstallHost(std::int32_t code, void* data, std::int32_t b, std::int32_t c) {
  Sent sent;
  sent.code = code;
  // What data points at depends on the code, so each cast is tied to its own code. The contents
  // are copied during the call, and the tests never need the library's pointer afterwards.
  if (data && code == CBSendFile) sent.file = static_cast<const char*>(data);
  if (data && code == CBSendAlignment) sent.align = *static_cast<ALIGNINFO*>(data);
  if (data && code == CBResetChangeCount) sent.ink = *static_cast<INKINFO*>(data);
  {
    // The lock is given up before the host double answers. A std::mutex cannot be taken twice by
    // one thread, so a further call made from within that answer would otherwise hang here.
    std::lock_guard lock(g_sentLock);
    g_sent.push_back(sent);
  }
  return HostDouble::callback(code, data, b, c);
}

// Hands out a copy, so callers can walk through it without the lock while more calls arrive.
std::vector<Sent> sent() {
  std::lock_guard lock(g_sentLock);
  return g_sent;
}

std::vector<std::int32_t> codesOf(const std::vector<Sent>& calls) {
  std::vector<std::int32_t> codes;
  for (const Sent& one : calls) codes.push_back(one.code);
  return codes;
}

// Searches from the newest call backwards and gives nothing when the code has not come yet, which
// lets waitUntil poll it before a test reads the value.
std::optional<Sent> lastOf(std::int32_t code) {
  const std::vector<Sent> calls = sent();
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->code == code) return *it;
  return std::nullopt;
}

// Counts from the last time g_sent was emptied, which is at SetUp and, in the tests that loop over
// alignment cases, at the start of each case.
std::size_t countOf(std::int32_t code) {
  const std::vector<std::int32_t> codes = codesOf(sent());
  return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code));
}

// Drives the wizard from outside: a test picks the edition, opens the wizard on the host's thread,
// works the controls by their ids and then looks at the recorded calls. Edition has to come before
// Open, because there is no option library until it is called.
class PostInstallPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    {
      // The list is global and outlives the fixture, so the calls of the test before would
      // otherwise be counted here.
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
    status.lpStatusError = &error;
  }
  void TearDown() override {
    // Some tests finish with the wizard still open, so the library is told to end on the host's
    // thread before the fixture's records, which it was given by address, are destroyed.
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }

  // The edition: the wizard's base options with `extra` over them.
  void Edition(std::vector<ui::testing::Option> extra) {
    std::vector<ui::testing::Option> all = postinstall::testing::BaseOptions();
    all.push_back(text("IDO_PRELOAD_KEY_POSTINSTALLDIALOGS", "PostInstallDialogs"));
    for (auto& option : extra) {
      // An extra option takes the place of one with the same name, so no name occurs twice; if the
      // extras themselves repeat a name, the last one counts.
      std::erase_if(all, [&](const ui::testing::Option& each) { return each.name == option.name; });
      all.push_back(option);
    }
    // The old library has to go first. Assigning alone would build the new one under the same file
    // name while the old one still existed, and only then destroy the old one.
    options.reset();
    options = std::make_unique<OptionLibrary>("pnqtjswr.dll", all);
  }
  // Opens the wizard for the host's records on its first page; the host
  // answers status queries with `state`.
  HWND Open(int topic = 400, std::int32_t state = 1) {
    // The cartridges the printer reports are the ones it knows: no
    // cartridge check comes before the wizard.
    ink.iPhysCartID1 = ink.iLogCartID1;
    ink.iPhysCartID2 = ink.iLogCartID2;
    // The queued answer carries the same ink and alignment records as the opening call, so both
    // tell the wizard the same story. State 1 lets an alignment go ahead; 3 is the offline printer
    // of the not-ready test.
    host.pushStatus({state, 0, 0, ink, align});
    const int opened = host.onHostThread(
        [&] { return host.entry<InitFunction>("XKUInit")(kPrinter, topic, &status, &port, &postInstallHost); });
    // A refused topic gives null straight away instead of waiting for a window that will not come.
    if (opened != 1) return nullptr;
    return ui.waitFor(Query::ofText(kTitle));
  }
  // Looks once, without waiting. A plain query passes over hidden windows, so null means that the
  // control is either not there or not shown, and the tests use it for both.
  HWND Control(HWND sheet, int id) { return ui.find(Query().withId(id).in(sheet)); }
  HWND WaitForControl(HWND sheet, int id) { return ui.waitFor(Query().withId(id).in(sheet)); }
  bool Retype(HWND sheet, int id, const std::string& value) {
    return postinstall::testing::Retype(ui, Control(sheet, id), value);
  }
  // The first page with its alignment box ticked, then Continue.
  bool AlignNow(HWND sheet) {
    // Comes out false when the box does not appear or a click fails, so callers assert on it. True
    // only says that Continue was clicked; the next page still has to be waited for.
    HWND box = WaitForControl(sheet, 6052);
    if (!box) return false;
    // A click toggles the box, so it is clicked only when it is not ticked yet.
    if (ui.checkState(box) != BST_CHECKED && !ui.click(box)) return false;
    // The tick has to be seen before Continue is clicked, because the page's next step depends on
    // it.
    if (!ui.waitUntil([&] { return ui.checkState(box) == BST_CHECKED; })) return false;
    return ui.click(Control(sheet, 6000));
  }

  std::unique_ptr<OptionLibrary> options;
  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg"};
  UiDriver ui;
  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  STATUSERROR error{};
  STATUSINFO status{};
};

// Takes each cartridge set through the whole manual path: first page, printed pattern, typed
// values, the record sent to the host, and the test print page.
TEST_F(PostInstallPagesTest, AManualAlignmentPrintsThePatternOfTheCartridgesAndSendsTheTypedValues) {
  // Each row ties a cartridge set to its pattern file, the texts typed by control id and the
  // record expected from them. The record's fields are named by pointers to members, so one loop
  // can compare rows that expect different fields.
  struct Case {
    const char* what;
    std::int32_t inkStyle;
    std::int32_t cart1;
    std::int32_t cart2;
    const char* file;
    int firstEdit;  // a field only this page has
    std::vector<std::pair<int, const char*>> typed;
    std::vector<std::pair<DWORD ALIGNINFO::*, DWORD>> stored;
    bool closesSession;
    const char* picture;
  };
  // One typed value can fill two fields. With colour and black, the 9 in control 1098 goes to
  // iAlign5 and iAlign3, and the 18 in 1097 to iAlign6 and iAlign4. With a single cartridge the
  // one value again goes to a pair: 13 to iAlign3 and iAlign5 for black, 11 to iAlign4 and iAlign6
  // for colour, while the pair of the other cartridge is expected to be 0.
  const Case cases[] = {
      {"colour and black",
       2,
       kColour,
       kBlack,
       "pnqtalgn.out",
       6040,
       {{1096, "3"}, {1099, "12"}, {1098, "9"}, {1097, "18"}, {6040, "4"}},
       {{&ALIGNINFO::iAlign1, 3},
        {&ALIGNINFO::iAlign2, 12},
        {&ALIGNINFO::iAlign5, 9},
        {&ALIGNINFO::iAlign3, 9},
        {&ALIGNINFO::iAlign6, 18},
        {&ALIGNINFO::iAlign4, 18},
        {&ALIGNINFO::iAlign12, 4}},
       false,
       "postinstall-values-dual"},
      {"colour and photo",
       2,
       kColour,
       kPhoto,
       "pnqtphal.out",
       1097,
       {{1096, "25"}, {1099, "15"}, {1098, "0"}, {1097, "30"}},
       {{&ALIGNINFO::iAlign7, 25}, {&ALIGNINFO::iAlign8, 15}, {&ALIGNINFO::iAlign9, 0}, {&ALIGNINFO::iAlign10, 30}},
       false,
       "postinstall-values-photo"},
      {"one black cartridge",
       3,
       kBlack,
       0,
       "pnqtkaln.out",
       1096,
       {{1096, "13"}},
       {{&ALIGNINFO::iAlign3, 13}, {&ALIGNINFO::iAlign5, 13}, {&ALIGNINFO::iAlign4, 0}, {&ALIGNINFO::iAlign6, 0}},
       true,
       "postinstall-values-single"},
      {"one colour cartridge",
       3,
       kColour,
       0,
       "pnqtcaln.out",
       1096,
       {{1096, "11"}},
       {{&ALIGNINFO::iAlign4, 11}, {&ALIGNINFO::iAlign6, 11}, {&ALIGNINFO::iAlign3, 0}},
       true,
       nullptr},
      {"ink style 1",
       1,
       kColour,
       kBlack,
       "pnqtalbi.out",
       6038,
       {{1096, "1"}, {1099, "2"}, {1098, "3"}, {1097, "4"}, {6038, "30"}},
       {{&ALIGNINFO::iAlign7, 1},
        {&ALIGNINFO::iAlign8, 2},
        {&ALIGNINFO::iAlign9, 3},
        {&ALIGNINFO::iAlign10, 4},
        {&ALIGNINFO::iAlign11, 30},
        {&ALIGNINFO::iAlign1, 0},
        {&ALIGNINFO::iAlign12, 0},
        {&ALIGNINFO::iAlign17, 0}},
       false,
       "postinstall-values-inkstyle1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // Each row counts from nothing; the count of opened sessions below would otherwise add up
      // over the rows.
      std::lock_guard lock(g_sentLock);
      g_sent.clear();
    }
    Edition({});
    ink.InkStyle = c.inkStyle;
    ink.iLogCartID1 = c.cart1;
    ink.iLogCartID2 = c.cart2;
    // The record is made anew and then given leftovers in fields 1, 12 and 17, so the row can tell
    // a field the page clears from one it leaves alone. Ink style 1 expects all three to be 0.
    align = ALIGNINFO{};
    align.iAlign1 = 99;  // out of every range: cleared or left by the page
    align.iAlign12 = 3;
    align.iAlign17 = 5;
    HWND sheet = Open();
    ASSERT_NE(sheet, nullptr);
    // The first page is compared with its picture for one row only.
    if (c.inkStyle == 2 && c.cart2 == kBlack && c.cart1 == kColour) {
      EXPECT_EQ(galleryPicture(sheet, "postinstall-first-page"), std::vector<std::string>{});
    }
    ASSERT_TRUE(AlignNow(sheet));
    // The field belongs to the page of this cartridge set, so finding it proves that the right
    // page came up. By then the pattern has been sent, which is why the calls below are read
    // without waiting.
    ASSERT_NE(WaitForControl(sheet, c.firstEdit), nullptr);
    const std::optional<Sent> file = lastOf(CBSendFile);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->file, c.file);
    const std::optional<Sent> reset = lastOf(CBResetChangeCount);
    ASSERT_TRUE(reset.has_value());
    // With the pattern printed, the ink record goes back to the host with neither cartridge marked
    // as needing alignment.
    EXPECT_EQ(reset->ink.iCart1AlignRequired, 0);
    EXPECT_EQ(reset->ink.iCart2AlignRequired, 0);
    EXPECT_EQ(countOf(CBOpenSession), 1u);

    // The id is added to the failure message, since one line serves all the fields.
    for (const auto& [id, value] : c.typed) ASSERT_TRUE(Retype(sheet, id, value)) << id;
    if (c.picture) {
      EXPECT_EQ(galleryPicture(sheet, c.picture), std::vector<std::string>{});
    }
    // Every picture place that shows has its picture.
    std::vector<std::string> flatPictures;
    // Only defects whose text begins with "Static " are kept, as rfind from position 0 finds
    // nothing but a prefix; blank areas of other controls do not matter here.
    for (const std::string& defect : platform::user::testing::unpaintedAreas(sheet))
      if (defect.rfind("Static ", 0) == 0) flatPictures.push_back(defect);
    EXPECT_EQ(flatPictures, std::vector<std::string>{});
    // Taken before Continue, so that only the sessions closed by sending the values are counted;
    // the rows with one cartridge expect exactly one.
    const std::size_t closedBefore = countOf(CBCloseSession);
    ASSERT_TRUE(ui.click(Control(sheet, 6000)));
    ASSERT_TRUE(ui.waitUntil([] { return lastOf(CBSendAlignment).has_value(); }));
    const ALIGNINFO record = lastOf(CBSendAlignment)->align;
    for (const auto& [field, value] : c.stored) EXPECT_EQ(record.*field, value);
    // Only the colour and black row begins with iAlign1. There the 5 put into iAlign17 must come
    // through unchanged, whereas ink style 1 expects it to be cleared.
    if (c.stored.front().first == &ALIGNINFO::iAlign1) {
      EXPECT_EQ(record.iAlign17, 5u);
    }
    EXPECT_EQ(countOf(CBCloseSession) - closedBefore, c.closesSession ? 1u : 0u);
    // The wizard moved past the alignment, to its test print page.
    ASSERT_TRUE(ui.waitUntil([&] { return Control(sheet, c.firstEdit) == nullptr; }));
    ASSERT_NE(WaitForControl(sheet, kTestPrintText), nullptr);
    // Leaving by Exit takes the wizard down before the next row opens another one with the same
    // title.
    ASSERT_TRUE(ui.click(Control(sheet, kTestPrintExit)));
    ASSERT_TRUE(ui.waitUntilGone(sheet));
    ASSERT_TRUE(host.waitForCall(CBNotifyXKUClosed));
  }
}

// With automatic alignment the printer measures for itself, so the page has no values to type and
// Continue must not send an alignment record.
TEST_F(PostInstallPagesTest, AnAutomaticAlignmentPrintsThePrintersOwnPatternAndSendsNoValues) {
  // A missing cartridge would bring the cartridge check first: the single
  // head sets stand in for it.
  struct Case {
    std::int32_t inkStyle;
    std::int32_t cart1;
    std::int32_t cart2;
    const char* file;
  };
  // The file follows from both cartridges: colour prints one pattern beside black and another
  // beside photo, and photo beside black has a third.
  const Case cases[] = {{2, kColour, kBlack, "pnqtaual.out"},
                        {2, kColour, kPhoto, "pnqtphau.out"},
                        {2, kPhoto, kBlack, "pnqtkau.out"},
                        {3, kColour, 0, "pnqtcau.out"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    {
      std::lock_guard lock(g_sentLock);
      g_sent.clear();
    }
    // This option alone turns the value pages of the manual test into the automatic page.
    Edition({number("IDO_SUPPORT_AUTOALIGNMENT", 1)});
    ink.InkStyle = c.inkStyle;
    ink.iLogCartID1 = c.cart1;
    ink.iLogCartID2 = c.cart2;
    HWND sheet = Open();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(AlignNow(sheet));
    // Control 6003 is the sign that the alignment page is up: it is waited for after each Continue
    // from the first page, and the pattern has gone to the host by then.
    HWND help = WaitForControl(sheet, 6003);
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(lastOf(CBSendFile).has_value());
    EXPECT_EQ(lastOf(CBSendFile)->file, c.file);
    if (c.cart2 == kBlack && c.cart1 == kColour) {
      EXPECT_EQ(galleryPicture(sheet, "postinstall-automatic-alignment"), std::vector<std::string>{});
    }
    // Back asks the printer and returns to the first page; Continue prints
    // again and comes back.
    ASSERT_TRUE(ui.click(Control(sheet, 6002)));
    ASSERT_NE(WaitForControl(sheet, 6052), nullptr);
    ASSERT_TRUE(AlignNow(sheet));
    ASSERT_NE(WaitForControl(sheet, 6003), nullptr);
    // One pattern for each Continue with the box ticked: the first and the one after Back make
    // two, and Back itself prints nothing.
    EXPECT_EQ(countOf(CBSendFile), 2u);
    ASSERT_TRUE(ui.click(Control(sheet, 6000)));
    ASSERT_NE(WaitForControl(sheet, kTestPrintText), nullptr);
    EXPECT_EQ(countOf(CBSendAlignment), 0u);
    ASSERT_TRUE(ui.click(Control(sheet, kTestPrintExit)));
    ASSERT_TRUE(ui.waitUntilGone(sheet));
    ASSERT_TRUE(host.waitForCall(CBNotifyXKUClosed));
  }
}

// A text that is not a number brings up a message and holds the page, so a half-read set of values
// never reaches the host.
TEST_F(PostInstallPagesTest, AValueTheFieldRefusesKeepsThePersonOnThePageAndSendsNothing) {
  Edition({});
  HWND sheet = Open();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(AlignNow(sheet));
  ASSERT_NE(WaitForControl(sheet, 6040), nullptr);
  ASSERT_TRUE(Retype(sheet, 1099, "4x"));
  ASSERT_TRUE(ui.click(Control(sheet, 6000)));
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  ASSERT_TRUE(ui.waitUntilGone(box));
  // Looked at only after the box has gone, so a record sent once the message was answered would be
  // noticed too. Control 6040 being there still shows that the page has not changed.
  EXPECT_EQ(countOf(CBSendAlignment), 0u);
  EXPECT_NE(Control(sheet, 6040), nullptr);
  // Corrected, the values go.
  ASSERT_TRUE(Retype(sheet, 1099, "4"));
  ASSERT_TRUE(ui.click(Control(sheet, 6000)));
  ASSERT_TRUE(ui.waitUntil([] { return countOf(CBSendAlignment) == 1; }));
  // Control 1099 feeds iAlign2, as in the table of the manual test.
  EXPECT_EQ(lastOf(CBSendAlignment)->align.iAlign2, 4u);
}

// Correction follows the focus and not the Continue button: the emptied field must end as 2 and
// the 25 must come down to 20, with no message and no click.
TEST_F(PostInstallPagesTest, AFieldThatLosesTheFocusIsCorrectedWithEveryFieldAfterIt) {
  Edition({});
  HWND sheet = Open();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(AlignNow(sheet));
  ASSERT_NE(WaitForControl(sheet, 6040), nullptr);
  ASSERT_TRUE(Retype(sheet, 6040, ""));
  ASSERT_TRUE(Retype(sheet, 1098, "25"));
  // Moving to 1096 takes the focus off 1098 without typing anything more, and that alone has to
  // set off the correction.
  ASSERT_TRUE(ui.focusOn(Control(sheet, 1096)));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.text(Control(sheet, 1098)) == "20"; }));
  EXPECT_EQ(ui.text(Control(sheet, 6040)), "2");
}

TEST_F(PostInstallPagesTest, APrinterThatIsNotReadyKeepsThePersonOnTheFirstPageWithNothingSent) {
  Edition({});
  // Offline.
  HWND sheet = Open(400, 3);
  // The wizard itself opens even with the printer offline; the state only matters once an
  // alignment is asked for.
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(AlignNow(sheet));
  // The box is a window of its own and is found by a title that ends in the printer's name.
  HWND notReady = ui.waitFor(Query::ofText("Printer Utility - Office Printer"));
  ASSERT_NE(notReady, nullptr);
  EXPECT_EQ(galleryPicture(notReady, "postinstall-not-ready"), std::vector<std::string>{});
  ASSERT_TRUE(ui.click(ui.find(Query().withId(IDOK).in(notReady))));
  ASSERT_TRUE(ui.waitUntilGone(notReady));
  // The printer is asked before anything is sent, so there is neither an open session to close nor
  // a pattern on its way. The box 6052 below shows that the first page is still up.
  EXPECT_EQ(countOf(CBOpenSession), 0u);
  EXPECT_EQ(countOf(CBSendFile), 0u);
  EXPECT_NE(Control(sheet, 6052), nullptr);
}

// Neither alignment nor applications are wanted here, so Continue leads from the first page
// straight to the test print page.
TEST_F(PostInstallPagesTest, WithoutTheAlignmentTheWizardMovesOnAndSendsNothing) {
  Edition({});
  HWND sheet = Open();
  ASSERT_NE(sheet, nullptr);
  HWND box = WaitForControl(sheet, 6052);
  ASSERT_NE(box, nullptr);
  // The box may come up ticked or not, and a click would tick an empty one, so its state is read
  // first.
  if (ui.checkState(box) == BST_CHECKED) {
    ASSERT_TRUE(ui.click(box));
  }
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(box) == BST_UNCHECKED; }));
  ASSERT_TRUE(ui.click(Control(sheet, 6000)));
  ASSERT_NE(WaitForControl(sheet, kTestPrintText), nullptr);
  EXPECT_EQ(countOf(CBOpenSession), 0u);
  EXPECT_EQ(countOf(CBSendFile), 0u);
}

// Topic 410 opens directly on the language page. Without application files to look for, its lists
// offer all the languages, already set to the first one.
TEST_F(PostInstallPagesTest, TheTopicsLanguagePageOffersEveryLanguageAndInstallMovesOn) {
  {
    SCOPED_TRACE("applications 1 and 2");
    // Only slots 1 and 2 are offered, so the controls 6240 and 6243, which the second half finds
    // for the further slots, must not be shown.
    Edition({number("IDO_APP1", 1), number("IDO_APP2", 1), number("IDO_AIO_FAMILY", 1)});
    HWND sheet = Open(410);
    ASSERT_NE(sheet, nullptr);
    HWND list1 = WaitForControl(sheet, 6215);
    ASSERT_NE(list1, nullptr);
    HWND list2 = Control(sheet, 6214);
    ASSERT_NE(list2, nullptr);
    for (HWND list : {list1, list2}) {
      const std::vector<std::string> items = ui.items(list);
      // Both lists hold the same 24 languages in the same order; the test looks at the size, both
      // ends and the first entry being chosen.
      ASSERT_EQ(items.size(), 24u);
      EXPECT_EQ(items.front(), "Chinese (Simplified)");
      EXPECT_EQ(items.back(), "Bulgarian");
      EXPECT_EQ(ui.selection(list), 0);
    }
    EXPECT_EQ(Control(sheet, 6240), nullptr);
    EXPECT_EQ(Control(sheet, 6243), nullptr);
    postinstall::testing::ExpectCornerPicture(ui, Control(sheet, 6015), Control(sheet, 6057));
    EXPECT_EQ(galleryPicture(sheet, "postinstall-language-page"), std::vector<std::string>{});
    // Slots 3 and 4 are not offered and not settled: Install waits.
    HWND install = Control(sheet, 6000);
    ASSERT_NE(install, nullptr);
    EXPECT_FALSE(ui.isEnabled(install));
    // Install cannot be clicked in this half, so the session is ended from the host's side before
    // the next edition is set up.
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
    ASSERT_TRUE(ui.waitUntilGone(sheet));
  }
  SCOPED_TRACE("every application");
  Edition({number("IDO_APP1", 1), number("IDO_APP2", 1), number("IDO_APP3", 1), number("IDO_APP4", 1)});
  HWND sheet = Open(410);
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(WaitForControl(sheet, 6241), nullptr);
  // The printer family names the applications by its own texts.
  EXPECT_EQ(ui.text(Control(sheet, 6243)), "Card reader:");
  EXPECT_EQ(ui.items(Control(sheet, 6240)).size(), 24u);
  HWND install = Control(sheet, 6000);
  ASSERT_NE(install, nullptr);
  // All four slots are offered and each list starts on an entry, so nothing is left open and
  // Install is ready without a choice by the person.
  ASSERT_TRUE(ui.isEnabled(install));
  ASSERT_TRUE(ui.click(install));
  ASSERT_NE(WaitForControl(sheet, kTestPrintText), nullptr);
  EXPECT_EQ(Control(sheet, 6241), nullptr);
}

// Follows one choice from the disc to its results: the languages found there fill the list, the
// chosen one picks the folder whose setup runs, and its number is written to the registry.
TEST_F(PostInstallPagesTest, TheLanguageThePersonChoosesIsTheOneItsApplicationIsInstalledIn) {
  // Whatever starts setup.exe gets the test's own program, whose runs are read back through
  // ProgramRuns below.
  ASSERT_TRUE(
      platform::registerProgram("setup.exe", platform::testing::programFolder() + "/postinstall_program_double"));
  // The options put the installer's path together in pieces (folder, program name, parameter) and
  // name two marker files, pnqtcd1.tag for the disc and App3Mark for the application. The files
  // made below have to match these names.
  Edition({number("IDO_BUNDLED_APPS", 1), number("IDO_APP3", 1), number("IDO_APP3_JAPANESE", 1),
           text("IDO_APP3KEYNAME", "App3"), text("IDO_BUNDLED_APP3_PATH", "Apps\\App3\\"),
           text("IDO_BUNDLED_APP3_DIRNAME", "App3Mark"), text("IDO_BUNDLED_APP3_NAME", "setup.exe"),
           text("IDO_BUNDLED_APP3_PARAMETER", " /s"), text("IDO_APP3_CD", "pnqtcd1.tag"),
           text("IDO_OEM_INKJET_IDENT", "Nuvela"), text("IDO_PRODUCT_PREFIX", "K470"),
           text("IDO_REGISTRY_INSTALL_KEYNAME", "Install")});
  // The installation disc in drive D: the application in French and in
  // German, not in the user-interface language.
  const std::string drive = platform::rootPath() + "/drive_d";
  // The language is the name of the folder between the application's path and its program, so
  // these two folders are the whole choice.
  for (const char* language : {"french", "german"}) {
    std::filesystem::create_directories(drive + "/Apps/App3/" + language);
    std::ofstream(drive + "/Apps/App3/" + language + "/setup.exe") << "1";
  }
  std::ofstream(drive + "/pnqtcd1.tag") << "1";
  std::ofstream(drive + "/App3Mark") << "1";

  HWND sheet = Open();
  ASSERT_NE(sheet, nullptr);
  // The applications wait: the wizard cannot be left before them.
  HWND exit = WaitForControl(sheet, 6001);
  ASSERT_NE(exit, nullptr);
  // With the bundled applications option set and an application found on the disc, Exit is locked
  // from the first page on.
  EXPECT_FALSE(ui.isEnabled(exit));
  HWND box = WaitForControl(sheet, 6052);
  ASSERT_NE(box, nullptr);
  if (ui.checkState(box) == BST_CHECKED) {
    ASSERT_TRUE(ui.click(box));
  }
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(box) == BST_UNCHECKED; }));
  ASSERT_TRUE(ui.click(Control(sheet, 6000)));

  HWND list = WaitForControl(sheet, 6240);
  ASSERT_NE(list, nullptr);
  std::vector<std::string> items = ui.items(list);
  // Sorted because the test asks which languages are offered and not in which order.
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::string>{"French", "German"}));
  // Neither language on the disc is that of the user interface, so none is chosen beforehand and
  // Install stays disabled until the person picks one.
  EXPECT_EQ(ui.selection(list), -1);
  EXPECT_EQ(Control(sheet, 6215), nullptr);
  HWND install = Control(sheet, 6000);
  ASSERT_NE(install, nullptr);
  EXPECT_FALSE(ui.isEnabled(install));
  EXPECT_EQ(galleryPicture(sheet, "postinstall-language-choice"), std::vector<std::string>{});

  ASSERT_TRUE(ui.selectText(list, "French"));
  ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(install); }));
  ASSERT_TRUE(ui.click(install));
  ASSERT_TRUE(ui.waitUntil([] { return !postinstall::testing::ProgramRuns().empty(); }));
  // The path is the drive, the option's folder, the language folder and the program name; the
  // parameter follows the bar without the leading blank it has in the option.
  EXPECT_EQ(postinstall::testing::ProgramRuns(), std::vector<std::string>{"D:\\Apps\\App3\\french\\setup.exe|/s"});
  // The wizard moved on to its test print page.
  ASSERT_NE(WaitForControl(sheet, kTestPrintText), nullptr);
  HKEY key = nullptr;
  // The key is made up of three options in turn: IDO_OEM_INKJET_IDENT, IDO_PRODUCT_PREFIX and
  // IDO_REGISTRY_INSTALL_KEYNAME.
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Nuvela\\K470\\Install", 0, KEY_READ, &key), ERROR_SUCCESS);
  char lcid[16] = {};
  // One byte less than the buffer, which starts out as zeros, so the text is always terminated
  // even if the stored value is not.
  DWORD size = sizeof lcid - 1;
  RegQueryValueExA(key, "App3Mark", nullptr, nullptr, reinterpret_cast<BYTE*>(lcid), &size);
  RegCloseKey(key);
  // 1036 is the Windows language identifier of French (France), 0x040C, written as decimal text
  // under the application's marker name.
  EXPECT_EQ(std::string(lcid), "1036");
}

// Only the last step may go when registration is done elsewhere; the steps before it keep their
// places and captions.
TEST_F(PostInstallPagesTest, TheStepBarLeavesRegistrationOutWhenTheEditionRegistersElsewhere) {
  for (const bool elsewhere : {false, true}) {
    SCOPED_TRACE(elsewhere);
    Edition({text("IDO_REGISTRATION_URL_OVERRIDE", elsewhere ? "1" : "0")});
    HWND sheet = Open();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(WaitForControl(sheet, 6058), nullptr);
    EXPECT_EQ(ui.text(Control(sheet, 6058)), "Welcome");
    EXPECT_EQ(ui.text(Control(sheet, 6061)), "Test page");
    // The static is hidden and not destroyed, and the plain query does not see hidden windows, so
    // null is what a left-out step looks like here.
    HWND registration = Control(sheet, 6229);
    if (elsewhere) {
      EXPECT_EQ(registration, nullptr);
    } else {
      ASSERT_NE(registration, nullptr);
      EXPECT_EQ(ui.text(registration), "Registration");
    }
    ASSERT_TRUE(ui.click(Control(sheet, 6001)));
    ASSERT_TRUE(ui.waitUntilGone(sheet));
    ASSERT_TRUE(host.waitForCall(CBNotifyXKUClosed));
  }
}

// The lines of the help the wizard asked for: "file<TAB>command<TAB>data".
std::vector<std::string> HelpAsked() {
  // Reads the whole log anew at each call; if no help has been asked for yet and there is no log,
  // the result is simply empty.
  std::vector<std::string> lines;
  std::ifstream log(platform::rootPath() + "/user/help.log");
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

// The help option may name only a bare file. Anything with a folder or a drive in it, or ".."
// alone, gives way to pnqtxku.hlp, which carries the library's own base name.
TEST_F(PostInstallPagesTest, TheValuePagesHelpIsTheFileBesideTheLoadedLibrary) {
  struct Case {
    const char* helpOption;
    const char* file;  // the file asked for, in the library's folder
  };
  // A name that leaves the folder is no help file of the library's; two
  // dots inside a bare name are part of the name.
  const Case cases[] = {{"pnqtbook.hlp", "pnqtbook.hlp"},
                        {"pnqt..book.hlp", "pnqt..book.hlp"},
                        {"..\\other\\x.hlp", "pnqtxku.hlp"},
                        {"..", "pnqtxku.hlp"},
                        {"d:x.hlp", "pnqtxku.hlp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.helpOption);
    Edition({text("IDO_XKU_DLL", "pnqtxku.dll"), text("IDO_XKU_HELPFILE", c.helpOption)});
    HWND sheet = Open();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(AlignNow(sheet));
    ASSERT_NE(WaitForControl(sheet, 6040), nullptr);
    // The log keeps the lines of the earlier cases, so the click is proved by the list growing and
    // not by it having a line.
    const std::size_t before = HelpAsked().size();
    ASSERT_TRUE(ui.click(Control(sheet, 6003)));
    ASSERT_TRUE(ui.waitUntil([&] { return HelpAsked().size() > before; }));
    const std::string line = HelpAsked().back();
    const std::string file = line.substr(0, line.find('\t'));
    // The rest of the line is command 1, which is HELP_CONTEXT in the Windows help interface,
    // followed by the topic number 261.
    EXPECT_EQ(line.substr(line.find('\t')), "\t1\t261");
    const std::string name = file.substr(file.rfind('\\') + 1);
    EXPECT_EQ(name, c.file);
    // The file name alone would not show a detour through the parent folder, so the full path is
    // searched for one as well.
    EXPECT_EQ(file.find("\\..\\"), std::string::npos);
    // The library's own folder, as the library names it for its help.
    EXPECT_EQ(file.substr(1, 2), ":\\");
    ASSERT_TRUE(ui.click(Control(sheet, 6001)));
    ASSERT_TRUE(ui.waitUntilGone(sheet));
    ASSERT_TRUE(host.waitForCall(CBNotifyXKUClosed));
  }
}

// Looks at what the page offers for each combination and then at how the tick and the two lists
// together decide whether Install is enabled.
TEST_F(PostInstallPagesTest, TheLanguagePageOffersWhatTheEditionThePortAndThePreloadAllow) {
  // Applications 1 and 2 on the disc in drive D, each in French only.
  const std::string drive = platform::rootPath() + "/drive_d";
  for (const char* app : {"App1", "App2"}) {
    std::filesystem::create_directories(drive + "/Apps/" + app + "/french");
    std::ofstream(drive + "/" + app + "Mark") << "1";
  }
  std::ofstream(drive + "/pnqtcd1.tag") << "1";
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, sizeof system);
  const std::string preload = std::string(system) + "\\pnqtplc.ini";
  // Each row varies the port and the preload answer; the edition and the disc are the same for all
  // four. The last three members say what the page should show for it.
  struct Case {
    const char* what;
    DWORD port;
    const char* preloadChoice;  // null: no preload file
    bool list2Shown;
    const char* boxText;
    bool label1Shown;
  };
  // Port 10 takes away only the second list. A maker's name such as "Photo Suite" replaces the
  // text of application 1 and hides its label, whereas "Default" changes nothing.
  const Case cases[] = {
      {"both offered", 3, nullptr, true, "Also install the photo editor", true},
      {"no text recognition on this port", 10, nullptr, false, "Also install the photo editor", true},
      {"the computer maker names application 1", 3, "Photo Suite", true, "Photo Suite", false},
      {"a preload answer of Default is no name", 3, "Default", true, "Also install the photo editor", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the file of the row before; otherwise its answer would still hold in a row that
    // should have none.
    DeleteFileA(preload.c_str());
    if (c.preloadChoice) {
      HANDLE file =
          CreateFileA(preload.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
      // The key Program1 is the text that the edition gives in
      // IDO_PRELOAD_KEY_PROGRAM1SELECTSTRING, so the two have to agree.
      const std::string lines = std::string("[Apps]\nProgram1=") + c.preloadChoice + "\n";
      DWORD written = 0;
      WriteFile(file, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
      CloseHandle(file);
    }
    std::vector<ui::testing::Option> edition{number("IDO_BUNDLED_APPS", 1), number("IDO_APP2_KOREAN", 1),
                                             number("IDO_AIO_FAMILY", 1),
                                             text("IDO_PRELOAD_KEY_PROGRAM1SELECTSTRING", "Program1")};
    for (const char* n : {"1", "2"}) {
      // A std::string is needed because two plain character pointers cannot be joined with +. For
      // "2" the loop makes names such as IDO_BUNDLED_APP2_PATH, with the value Apps\App2\.
      const std::string k = n;
      edition.push_back(number("IDO_APP" + k, 1));
      edition.push_back(number("IDO_APP" + k + "_JAPANESE", 1));
      edition.push_back(text("IDO_APP" + k + "KEYNAME", "App" + k));
      edition.push_back(text("IDO_BUNDLED_APP" + k + "_PATH", "Apps\\App" + k + "\\"));
      edition.push_back(text("IDO_BUNDLED_APP" + k + "_DIRNAME", "App" + k + "Mark"));
    }
    Edition(edition);
    // Set before Open, which hands the port record to the library.
    port.iPortType = c.port;
    HWND sheet = Open();
    ASSERT_NE(sheet, nullptr);
    HWND box = WaitForControl(sheet, 6052);
    ASSERT_NE(box, nullptr);
    if (ui.checkState(box) == BST_CHECKED) {
      ASSERT_TRUE(ui.click(box));
    }
    ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(box) == BST_UNCHECKED; }));
    ASSERT_TRUE(ui.click(Control(sheet, 6000)));
    HWND list1 = WaitForControl(sheet, 6215);
    ASSERT_NE(list1, nullptr);
    // The disc holds a French folder only, so the list shrinks to that one entry instead of all
    // the languages.
    EXPECT_EQ(ui.items(list1), std::vector<std::string>{"French"});
    // Compared as yes or no, so one line covers both the rows that show the control and those that
    // hide it.
    EXPECT_EQ(Control(sheet, 6214) != nullptr, c.list2Shown);
    EXPECT_EQ(Control(sheet, 6217) != nullptr, c.label1Shown);
    HWND application1 = Control(sheet, 6238);
    ASSERT_NE(application1, nullptr);
    EXPECT_EQ(ui.text(application1), c.boxText);
    EXPECT_EQ(ui.checkState(application1), static_cast<UINT>(BST_CHECKED));
    HWND install = Control(sheet, 6000);
    EXPECT_FALSE(ui.isEnabled(install));
    // With list 2 hidden there is nothing to choose for application 2, and list 1 alone then
    // decides about Install.
    if (c.list2Shown) {
      HWND list2 = Control(sheet, 6214);
      ASSERT_TRUE(ui.selectText(list2, "French"));
      ASSERT_TRUE(ui.waitUntil([&] { return ui.selection(list2) == 0; }));
    }
    // Application 1 ticked: its language counts too.
    EXPECT_FALSE(ui.isEnabled(install));
    // Unticked, application 1 is not installed and its list does not count.
    ASSERT_TRUE(ui.click(application1));
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(install); }));
    ASSERT_TRUE(ui.click(application1));
    ASSERT_TRUE(ui.waitUntil([&] { return !ui.isEnabled(install); }));
    ASSERT_TRUE(ui.selectText(list1, "French"));
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(install); }));
    // Exit is locked while applications wait to be installed, so the wizard is ended by the host
    // and not by a click.
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
    ASSERT_TRUE(ui.waitUntilGone(sheet));
  }
}

}  // namespace
