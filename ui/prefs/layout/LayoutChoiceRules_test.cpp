// The layout choices as a table: the settings each choice forces, and the
// user's own settings that come back when the choice is left for normal.
#include "ui/prefs/layout/LayoutChoiceRules.h"

#include "ui/prefs/core/LocaleDefaults.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/testing/UserLocale.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

using C = LayoutChoiceRules;
using Field = LONG TZDEVMODE::*;
using Values = std::vector<std::pair<Field, LONG>>;

// The category values are bits, tested with a mask, since a row further down sets banner and
// borderless together. This one is the top bit and makes a 32-bit LONG negative, hence the cast,
// and a comparison such as "greater than 0" would miss it.
constexpr LONG kEnvelope = static_cast<LONG>(0x80000000u);
constexpr LONG kBanner = 0x40000000;
constexpr LONG kBorderless = 0x10000000;

// A user's settings on plain A4 paper in a letter-size locale: glossy
// media, portrait, 3 collated copies in reverse order, one-sided.
TZDEVMODE userRecord() {
  // The locale's own paper size is 1 and the user's is 9, so a check can tell a restored user size
  // from a fall back to the locale.
  TZDEVMODE r = prefs::DefaultDevMode("00000409");
  r.dmPaperSize = 9;
  r.dmPaperCategory = 0;
  r.dmMediaType = r.dmMediaType1 = 2;
  // Live and saved values start out equal. A forced value that was wrongly saved over the user's
  // therefore shows up as a difference after the way back.
  r.dmOrientation = r.dmSaveOrientation = 1;
  r.dmCopies = r.dmSaveCopies = 3;
  r.dmCollate = r.dmSaveCollate = 1;
  r.dmPageOrder = r.dmSavePageOrder = 1;
  r.dmDuplex = 1;
  r.dmJFOption = 0;
  r.dmMirror = 0;
  return r;
}

// What the user set in userRecord(), as it must come back.
const Values kUsersOwn = {
    {&TZDEVMODE::dmPaperSize, 9}, {&TZDEVMODE::dmPaperCategory, 0}, {&TZDEVMODE::dmOrientation, 1},
    {&TZDEVMODE::dmCopies, 3},    {&TZDEVMODE::dmCollate, 1},       {&TZDEVMODE::dmPageOrder, 1},
    {&TZDEVMODE::dmDuplex, 1},    {&TZDEVMODE::dmJFOption, 0},      {&TZDEVMODE::dmMirror, 0}};

// Gives a failed check the name of its field. Pointers to members can be compared for equality but
// not ordered, so the table is searched in turn. A field missing from it, such as
// dmSaveOrientation, is reported as plain "field".
std::string nameOf(Field field) {
  const std::pair<Field, const char*> names[] = {
      {&TZDEVMODE::dmPaperSize, "dmPaperSize"},     {&TZDEVMODE::dmPaperCategory, "dmPaperCategory"},
      {&TZDEVMODE::dmMediaType, "dmMediaType"},     {&TZDEVMODE::dmSaveMediaType, "dmSaveMediaType"},
      {&TZDEVMODE::dmOrientation, "dmOrientation"}, {&TZDEVMODE::dmCopies, "dmCopies"},
      {&TZDEVMODE::dmCollate, "dmCollate"},         {&TZDEVMODE::dmPageOrder, "dmPageOrder"},
      {&TZDEVMODE::dmDuplex, "dmDuplex"},           {&TZDEVMODE::dmJFOption, "dmJFOption"},
      {&TZDEVMODE::dmMirror, "dmMirror"},           {&TZDEVMODE::dmMediaType1, "dmMediaType1"}};
  for (const auto& [each, name] : names)
    if (each == field) return name;
  return "field";
}

class LayoutChoiceRulesTest : public ::testing::Test {
 protected:
  // The same locale as in userRecord(), so the size taken from the user's locale agrees with the
  // expected 1.
  void SetUp() override { prefs::testing::SetUserLocale("00000409"); }

  // Makes a new manager, so that nothing an earlier row left in the old one can reach the next.
  // Rules hold a reference to the manager, so they must be built after load(); rules from before
  // it would refer to a destroyed object.
  void load(const TZDEVMODE& record) {
    manager = std::make_unique<PPDevModeManager>();
    manager->CopyFromDevMode(&record);
  }
  // Reads the settings back through a record, the way they went in. load() must have run first,
  // because there is no manager before it.
  TZDEVMODE settings() {
    TZDEVMODE out = userRecord();
    manager->CopyToDevMode(&out);
    return out;
  }
  // Takes one snapshot and compares the listed fields with it. EXPECT rather than ASSERT lets a
  // row report every field that differs, by name; fields not listed are not checked.
  void expect(const Values& values) {
    const TZDEVMODE now = settings();
    for (const auto& [field, value] : values) EXPECT_EQ(now.*field, value) << nameOf(field);
  }

  std::unique_ptr<PPDevModeManager> manager;
};

// Runs a full round for each choice: take it, take it again, go back to normal. The settings are
// checked after each step, so a value lost on the way in is told apart from one lost on the way
// out.
TEST_F(LayoutChoiceRulesTest, EachChoiceForcesItsSettingsAndLeavingItForNormalRestoresTheUsers) {
  struct Row {
    C::Choice choice;
    int subPage;
    Values forced;
  };
  // The rows differ in what they leave alone as much as in what they force. Banner and poster
  // bring the 3 copies down to 1, while booklet, pages per sheet, mirror and borderless keep them.
  // Borderless keeps media 2 where banner puts in 1.
  const Row rows[] = {
      {C::kPoster,
       1,
       {{&TZDEVMODE::dmJFOption, 4},
        {&TZDEVMODE::dmCopies, 1},
        {&TZDEVMODE::dmCollate, 0},
        {&TZDEVMODE::dmPageOrder, 2},
        {&TZDEVMODE::dmDuplex, 1},
        {&TZDEVMODE::dmPaperSize, 9}}},
      {C::kBanner,
       2,
       {{&TZDEVMODE::dmPaperCategory, kBanner},
        {&TZDEVMODE::dmPaperSize, 274},
        {&TZDEVMODE::dmMediaType, 1},
        {&TZDEVMODE::dmOrientation, 2},
        {&TZDEVMODE::dmCopies, 1},
        {&TZDEVMODE::dmCollate, 0},
        {&TZDEVMODE::dmPageOrder, 2},
        {&TZDEVMODE::dmDuplex, 1},
        {&TZDEVMODE::dmJFOption, 0}}},
      {C::kBooklet,
       3,
       {{&TZDEVMODE::dmJFOption, 2},
        {&TZDEVMODE::dmDuplex, 2},
        {&TZDEVMODE::dmCollate, 1},
        {&TZDEVMODE::dmPageOrder, 2},
        {&TZDEVMODE::dmCopies, 3},
        {&TZDEVMODE::dmPaperSize, 9}}},
      {C::kNup,
       4,
       {{&TZDEVMODE::dmJFOption, 1},
        {&TZDEVMODE::dmCopies, 3},
        {&TZDEVMODE::dmCollate, 1},
        {&TZDEVMODE::dmPageOrder, 1},
        {&TZDEVMODE::dmDuplex, 1}}},
      {C::kMirror, 5, {{&TZDEVMODE::dmMirror, 1}, {&TZDEVMODE::dmJFOption, 0}, {&TZDEVMODE::dmCopies, 3}}},
      {C::kBorderless,
       6,
       {{&TZDEVMODE::dmPaperCategory, kBorderless},
        {&TZDEVMODE::dmPaperSize, 296},
        {&TZDEVMODE::dmMediaType, 2},
        {&TZDEVMODE::dmOrientation, 1},
        {&TZDEVMODE::dmCopies, 3},
        {&TZDEVMODE::dmCollate, 0},
        {&TZDEVMODE::dmPageOrder, 2},
        {&TZDEVMODE::dmDuplex, 1}}},
  };
  // Both lines must end the same here: the user's media is 2, not iron-on, so the question of the
  // 9x line does not come up.
  for (bool win9x : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << "choice " << row.choice << (win9x ? " on the 9x line" : ""));
      load(userRecord());
      C rules(*manager, win9x);
      EXPECT_EQ(rules.Take(row.choice), row.subPage);
      EXPECT_EQ(C::Current(*manager), row.choice);
      expect(row.forced);
      // Taken again it changes nothing.
      EXPECT_EQ(rules.Take(row.choice), C::kUnchanged);
      // The second Take must not save again. Poster saves copies 3 and forces 1; saving once more
      // would store the forced 1, and normal would then bring back 1 instead of 3.
      expect(row.forced);
      // Normal is sub-page 0 and "unchanged" is -1, so a caller has to compare the result with
      // kUnchanged and not test it for zero.
      EXPECT_EQ(rules.Take(C::kNormal), C::kNormal);
      EXPECT_EQ(C::Current(*manager), C::kNormal);
      expect(kUsersOwn);
      // Photo media do not come on banner paper: plain paper replaced them.
      EXPECT_EQ(settings().dmMediaType, row.choice == C::kBanner ? 1 : 2);
    }
  }
}

// From one choice to another and back to normal: a choice entered from one
// that forced a setting keeps the user's saved value, not the forced one.
TEST_F(LayoutChoiceRulesTest, GoingFromOneChoiceToAnotherLosesNoneOfTheUsersSettings) {
  // Six choices give 30 ordered pairs, run on both lines. Order matters: banner then booklet ends
  // on another paper size than booklet then banner.
  const C::Choice choices[] = {C::kPoster, C::kBanner, C::kBooklet, C::kNup, C::kMirror, C::kBorderless};
  for (bool win9x : {false, true}) {
    for (C::Choice first : choices) {
      for (C::Choice second : choices) {
        if (first == second) continue;
        SCOPED_TRACE(testing::Message() << first << " then " << second << (win9x ? " on the 9x line" : ""));
        load(userRecord());
        C rules(*manager, win9x);
        rules.Take(first);
        rules.Take(second);
        rules.Take(C::kNormal);
        // A copy, since some pairs change the expected paper size. That change goes through
        // front(), so dmPaperSize must stay the first entry of kUsersOwn.
        Values own = kUsersOwn;
        // Banner and borderless remember each other as the earlier
        // category, and booklet takes letter or A4 only: the way back
        // ends on plain paper of the locale's size.
        const bool special = first == C::kBanner || first == C::kBorderless;
        // Banner then borderless expects size 1 instead of 9, with the copies, collation and other
        // values still the user's. Banner then pages per sheet is not among these pairs and must
        // come back to 9.
        if (special && (second == C::kBanner || second == C::kBorderless || second == C::kBooklet))
          own.front().second = 1;
        expect(own);
      }
    }
  }
}

// Size 9 stays although the locale's size is 1, which shows that the locale is asked only for
// sizes a booklet cannot use. Sizes 5 and 256 both end as 1.
TEST_F(LayoutChoiceRulesTest, BookletKeepsLetterAndA4AndTakesTheLocalesSizeForAnyOther) {
  // The first element spells out the pair type; the plain braces after it take their type from
  // that one.
  for (const auto& [size, expected] : {std::pair{1L, 1L}, {9L, 9L}, {5L, 1L}, {256L, 1L}}) {
    SCOPED_TRACE(size);
    TZDEVMODE record = userRecord();
    record.dmPaperSize = size;
    load(record);
    // Rules made for a single call are enough, since they hold only the manager reference and the
    // line flag. Whatever has to last between calls is in the manager.
    C(*manager, false).OnBooklet();
    EXPECT_EQ(settings().dmPaperSize, expected);
  }
}

// An envelope already has the user's orientation put aside: 2 is in force and 1 is saved. Banner
// also forces 2, and if it saved the current value first, the 1 would be lost and normal would end
// on 2.
TEST_F(LayoutChoiceRulesTest, BannerFromAnEnvelopeKeepsTheOrientationSavedBeforeTheEnvelopeAndComesBackToIt) {
  TZDEVMODE record = userRecord();
  record.dmPaperCategory = kEnvelope;
  record.dmPaperSize = 20;
  record.dmOrientation = 2;
  record.dmSaveOrientation = 1;
  load(record);
  C rules(*manager, false);
  rules.OnBanner();
  // The saved orientation is the point of this check. The live 2 alone proves nothing, because the
  // envelope had it before banner was taken.
  expect({{&TZDEVMODE::dmOrientation, 2}, {&TZDEVMODE::dmSaveOrientation, 1}, {&TZDEVMODE::dmPaperCategory, kBanner}});
  rules.OnNormal();
  // Category and size return to the envelope, but the orientation is the saved 1 and not the 2
  // that was in force when banner was entered.
  expect({{&TZDEVMODE::dmPaperCategory, kEnvelope}, {&TZDEVMODE::dmPaperSize, 20}, {&TZDEVMODE::dmOrientation, 1}});
}

TEST_F(LayoutChoiceRulesTest, LeavingBannerWhoseEarlierCategoryWasSpecialEndsOnPlainPaperOfTheLocaleInPortrait) {
  TZDEVMODE record = userRecord();
  record.dmPaperCategory = kBanner;
  record.dmPaperSize = 275;
  record.dmOrientation = 2;
  load(record);
  // The paper page's choice of banner left no earlier category: banner itself.
  manager->Paper().SetWorkValue(kBorderless);
  // Banner was loaded as a setting and not taken through the rules. The work value has to be set
  // after load(), which would otherwise replace the manager that holds it.
  C(*manager, false).OnNormal();
  // Neither the banner size 275 nor the user's 9 may remain: the size becomes the locale's 1, and
  // the media goes from 2 to 1.
  expect({{&TZDEVMODE::dmPaperCategory, 0},
          {&TZDEVMODE::dmPaperSize, 1},
          {&TZDEVMODE::dmMediaType, 1},
          {&TZDEVMODE::dmOrientation, 1}});
}

// Pages per sheet leaves the page order at the user's 1 while two-sided printing is on; normal and
// mirror force it to 2. Switching off must give 1 in all three rows.
TEST_F(LayoutChoiceRulesTest, TwoSidedPrintingForcesCollationAndPageOrderOnlyWhereTheChoiceLetsIt) {
  struct Row {
    C::Choice choice;
    LONG pageOrderWhileOn;
  };
  for (const Row& row : {Row{C::kNormal, 2}, Row{C::kMirror, 2}, Row{C::kNup, 1}}) {
    SCOPED_TRACE(row.choice);
    load(userRecord());
    C rules(*manager, false);
    rules.Take(row.choice);
    // OnTwoSided is a toggle: this call finds duplex 1 and switches to binding A, which is 2. The
    // later call switches off.
    rules.OnTwoSided();
    expect({{&TZDEVMODE::dmDuplex, 2}, {&TZDEVMODE::dmCollate, 1}, {&TZDEVMODE::dmPageOrder, row.pageOrderWhileOn}});
    EXPECT_TRUE(rules.OnBinding(3));
    EXPECT_EQ(settings().dmDuplex, 3);
    // Off goes back to 1 from binding B as well, so the toggle must treat 2 and 3 alike as on.
    rules.OnTwoSided();
    expect({{&TZDEVMODE::dmDuplex, 1}, {&TZDEVMODE::dmCollate, 1}, {&TZDEVMODE::dmPageOrder, 1}});
    // The bindings need two-sided printing.
    EXPECT_FALSE(rules.OnBinding(2));
    EXPECT_EQ(settings().dmDuplex, 1);
  }
  // Booklet binds on one edge only.
  load(userRecord());
  // These rules are built after the load above, which replaced the manager used in the loop.
  C rules(*manager, false);
  rules.OnBooklet();
  EXPECT_FALSE(rules.OnBinding(3));
  EXPECT_EQ(settings().dmDuplex, 2);
}

// The rows set several choices at once, and the one expected is the first in the order. Pages per
// sheet, booklet and poster are values of one field, so they cannot clash with each other, only
// with the category and mirror.
TEST_F(LayoutChoiceRulesTest, TheFirstMatchingChoiceOfTheSettingsIsTheCurrentOne) {
  struct Row {
    LONG category, mirror, jf;
    C::Choice expected;
  };
  // The envelope bit is not a choice: with option 1 it still means pages per sheet, and with
  // option 0 normal. Option 3 matches no choice and falls through to normal.
  const Row rows[] = {{kBanner | kBorderless, 1, 1, C::kBanner},
                      {kBorderless, 1, 1, C::kBorderless},
                      {0, 1, 4, C::kMirror},
                      {kEnvelope, 0, 1, C::kNup},
                      {0, 0, 2, C::kBooklet},
                      {0, 0, 4, C::kPoster},
                      {kEnvelope, 0, 0, C::kNormal},
                      {0, 0, 3, C::kNormal}};
  for (const Row& row : rows) {
    TZDEVMODE record = userRecord();
    record.dmPaperCategory = row.category;
    record.dmMirror = row.mirror;
    record.dmJFOption = row.jf;
    load(record);
    EXPECT_EQ(C::Current(*manager), row.expected) << row.category << " " << row.mirror << " " << row.jf;
  }
}

// Leaving mirror for normal with iron-on media: on the 9x line an edition
// that says so asks first, once a run; the answer decides where it ends.
TEST_F(LayoutChoiceRulesTest, NormalWithIronOnMediaOnThe9xLineAsksFirstAndFollowsTheAnswer) {
  struct Row {
    const char* what;
    bool win9x;
    LONG option;
    int answer;  // 0: no question is to be asked
    int result;
    Values after;
  };
  // Going back to plain paper has to change both media fields. With only one of them at 1 the two
  // would disagree.
  const Values plain = {{&TZDEVMODE::dmPaperCategory, 0},
                        {&TZDEVMODE::dmMediaType, 1},
                        {&TZDEVMODE::dmMediaType1, 1},
                        {&TZDEVMODE::dmMirror, 0},
                        {&TZDEVMODE::dmJFOption, 0}};
  // The answers lead to three ends: 3 leaves mirror and keeps media 258, 2 leaves mirror and takes
  // media 1, and 1 stays. In the last case OnNormal returns kMirror, the sub-page to go on
  // showing, and not kUnchanged.
  const Row rows[] = {
      {"keep both: normal is taken",
       true,
       1,
       3,
       C::kNormal,
       {{&TZDEVMODE::dmMirror, 0}, {&TZDEVMODE::dmMediaType, 258}}},
      {"back to plain paper", true, 1, 2, C::kNormal, plain},
      {"keep mirror: the page stays on mirror",
       true,
       1,
       1,
       C::kMirror,
       {{&TZDEVMODE::dmMirror, 1}, {&TZDEVMODE::dmMediaType, 258}, {&TZDEVMODE::dmJFOption, 0}}},
      {"the NT line asks nothing",
       false,
       1,
       0,
       C::kNormal,
       {{&TZDEVMODE::dmMirror, 0}, {&TZDEVMODE::dmMediaType, 258}}},
      {"an edition that does not say so asks nothing",
       true,
       0,
       0,
       C::kNormal,
       {{&TZDEVMODE::dmMirror, 0}, {&TZDEVMODE::dmMediaType, 258}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The library with this row's option is in place before the settings are loaded and stays
    // until the row ends, so that the rules meet this option and not another row's.
    ui::testing::OptionLibrary options{"pnqtjswr.dll", {ui::testing::number("IDO_SOFTWARE2000DRIVER", row.option)}};
    TZDEVMODE start = userRecord();
    start.dmMediaType = start.dmMediaType1 = 258;
    start.dmMirror = 1;
    load(start);
    std::vector<std::array<UINT, 4>> asked;
    // Answers in place of a dialog and notes the texts it was asked with. It refers to this row's
    // local variables, so it may be called only within the row; the next load() brings a new
    // manager.
    manager->SetConflictAsker([&](const PPConflictQuestion& question) {
      asked.push_back(question.texts);
      return row.answer;
    });
    C rules(*manager, row.win9x);
    EXPECT_EQ(rules.OnNormal(), row.result);
    expect(row.after);
    if (row.answer == 0) {
      EXPECT_TRUE(asked.empty());
    } else {
      // Comparing the whole list checks the four texts and also that the question came exactly
      // once.
      EXPECT_EQ(asked, (std::vector<std::array<UINT, 4>>{{440, 219, 441, 220}}));
    }
  }
}

}  // namespace
