// The conflict rules as a table: the settings before, the question asked,
// the answer, the settings after.
#include "ui/prefs/core/PPConflictRules.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPSlots.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using ui::testing::number;
using ui::testing::OptionLibrary;

// What the rules read and write, by record field.
struct Settings {
  // These defaults match none of the ten rules, so a case names just the values that make its
  // conflict. The saved orientation differs from the current one, which makes an answer that
  // restores it visible.
  LONG media = 1, media1 = 1, category = 0, paper = 1, saved = 1, jf = 0, mirror = 0, duplex = 1, quality = -3,
       orientation = 1, savedOrientation = 2;
};

// Writes straight into the groups, which runs no conflict check; the tests call CheckConflicts
// when the whole set is in place.
void apply(PPDevModeManager& m, const Settings& s) {
  m.Paper().SetMediaType(s.media);
  m.Paper().SetMediaType1(s.media1);
  m.Paper().SetPaperCategory(s.category);
  m.Paper().SetPaperSize(s.paper);
  m.Paper().SetSavedPaperSize(s.saved);
  m.Layout().SetJFOption(s.jf);
  m.Layout().SetMirror(s.mirror);
  m.Layout().SetDuplex(s.duplex);
  m.Quality().SetSlot(3, s.quality);
  m.Quality().SetSlot(1, s.orientation);
  m.Quality().SetSlot(2, s.savedOrientation);
}

Settings read(PPDevModeManager& m) {
  Settings s;
  s.media = m.Paper().GetMediaType();
  s.media1 = m.Paper().GetMediaType1();
  s.category = m.Paper().GetPaperCategory();
  s.paper = m.Paper().GetPaperSize();
  s.saved = m.Paper().GetSavedPaperSize();
  s.jf = m.Layout().GetJFOption();
  s.mirror = m.Layout().GetMirror();
  s.duplex = m.Layout().GetDuplex();
  s.quality = m.Quality().GetSlot(3);
  s.orientation = m.Quality().GetSlot(1);
  s.savedOrientation = m.Quality().GetSlot(2);
  return s;
}

// One line for the comparison, so a failed case prints its values together. The saved size and
// saved orientation are left out, as the answers read them but do not write them.
std::string describe(const Settings& s) {
  return "media " + std::to_string(s.media) + " media1 " + std::to_string(s.media1) + " category " +
         std::to_string(s.category) + " paper " + std::to_string(s.paper) + " jf " + std::to_string(s.jf) + " mirror " +
         std::to_string(s.mirror) + " duplex " + std::to_string(s.duplex) + " quality " + std::to_string(s.quality) +
         " orientation " + std::to_string(s.orientation);
}

constexpr LONG kEnvelope = static_cast<LONG>(0x80000000u);

// A manager with checks on, the default plain size A4 (9), photo cartridge
// 128 in the second place; its questions are answered from a list and
// recorded.
class ConflictRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager.EnableChecks(true);
    manager.SetCartridges(80, 128);
    manager.SetConflictAsker([this](const PPConflictQuestion& q) {
      asked.push_back(q);
      // With no answer left the question is still recorded and gets 2, so a test sees a question
      // it did not expect in asked.
      if (answers.empty()) return 2;
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    });
  }
  PPDevModeManager manager;
  std::vector<int> answers;
  std::vector<PPConflictQuestion> asked;
};

// One answer to one rule. The flag second is the expected arrangement of the question and also
// decides whether the loop below fits photo cartridge 128.
struct RuleCase {
  const char* name;
  Settings before;
  std::array<UINT, 4> texts;
  bool second;
  int answer;
  // Edits a copy of before, so the fields it does not name are expected at their old values.
  std::function<void(Settings&)> after;  // changes from `before`
};

Settings with(std::function<void(Settings&)> change) {
  Settings s;
  change(s);
  return s;
}

// Runs each case on its own manager: set the conflict, answer it, compare the question and the
// settings, then set the same conflict again to see whether the rule asks.
TEST_F(ConflictRulesTest, EachRuleAsksItsQuestionAndEachAnswerChangesItsSide) {
  // All three options are 1, so rules 8 and 9 are active and rule 8 shows texts 383 and 384.
  OptionLibrary options("pnqtjswr.dll", {number("IDO_DRAFT_PHOTO_CONFLICT", 1), number("IDO_DRAFT_GLOSSY_CONFLICT", 1),
                                         number("IDO_SUPPORT_BESTPRINTQUALITY", 1)});
  // Mirror 1 and the borderless category give the first answer something to clear besides the
  // poster layout.
  const Settings transparencyPoster =
      with([](Settings& s) { s = {}, s.media = 2, s.jf = 4, s.mirror = 1, s.category = 0x10000000, s.paper = 20; });
  // The saved size 3 differs from the size 5 in use, so the first answer's return to it shows.
  // Duplex 3 brings no question from rule 6, which leaves booklets out.
  const Settings transparencyBooklet =
      with([](Settings& s) { s.media = 2, s.media1 = 2, s.jf = 2, s.paper = 5, s.saved = 3, s.duplex = 3; });
  const Settings envelopePoster =
      with([](Settings& s) { s.category = kEnvelope, s.jf = 4, s.paper = 20, s.orientation = 2; });
  // Size 256 makes keeping both fall back to plain paper at the default size, with orientation 1
  // replaced by the saved 2.
  const Settings customEnvelopePoster =
      with([](Settings& s) { s.category = kEnvelope, s.jf = 4, s.paper = 256, s.orientation = 1; });
  // The extra low bit shows that the first and third answers write the bare envelope category.
  const Settings envelopeNup =
      with([](Settings& s) { s.category = kEnvelope | 1, s.jf = 1, s.paper = 20, s.orientation = 1; });
  const Settings envelopeMirror =
      with([](Settings& s) { s.category = kEnvelope, s.mirror = 1, s.paper = 20, s.orientation = 2; });
  const Settings transparencyTwoSided =
      with([](Settings& s) { s.media = 2, s.media1 = 2, s.duplex = 2, s.mirror = 1, s.paper = 1; });
  const Settings transferTwoSided = with([](Settings& s) { s.media = 258, s.media1 = 258, s.duplex = 3, s.paper = 1; });
  const Settings draftPhoto = with([](Settings& s) { s.quality = -1; });
  // media1 starts at 1, so the first answer's copy of 3 into it shows in the result.
  const Settings draftGlossy = with([](Settings& s) {
    s.media = 3, s.media1 = 1, s.quality = -1, s.category = 0x10000000, s.paper = 296, s.orientation = 2;
  });
  const Settings draftTransfer = with([](Settings& s) {
    s.media = 258, s.media1 = 1, s.quality = -1, s.category = 0x10000000, s.paper = 296, s.orientation = 2;
  });

  // The expectation for paperBackToPlain. Cases that also reset the size add paper 9, the A4
  // default.
  auto plain = [](Settings& s) { s.category = 0, s.media = 1, s.media1 = 1; };
  const RuleCase cases[] = {
      {"1 keep the transparency",
       transparencyPoster,
       {215, 210, 219, 220},
       false,
       1,
       [](Settings& s) { s.mirror = 0, s.jf = 0, s.category = 0; }},
      {"1 keep the poster",
       transparencyPoster,
       {215, 210, 219, 220},
       false,
       2,
       [&](Settings& s) { plain(s), s.paper = 9; }},
      {"1 keep both", transparencyPoster, {215, 210, 219, 220}, false, 3, [](Settings&) {}},
      {"2 keep the transparency",
       transparencyBooklet,
       {215, 214, 219, 220},
       false,
       1,
       [](Settings& s) { s.jf = 0, s.paper = 3, s.duplex = 1; }},
      {"2 keep the booklet", transparencyBooklet, {215, 214, 219, 220}, false, 2, [&](Settings& s) { plain(s); }},
      {"2 keep both", transparencyBooklet, {215, 214, 219, 220}, false, 3, [](Settings&) {}},
      {"3 keep the envelope", envelopePoster, {209, 210, 219, 220}, false, 1, [](Settings& s) { s.jf = 0; }},
      {"3 keep the poster",
       envelopePoster,
       {209, 210, 219, 220},
       false,
       2,
       [&](Settings& s) { plain(s), s.paper = 9, s.orientation = 1; }},
      {"3 keep both", envelopePoster, {209, 210, 219, 220}, false, 3, [](Settings&) {}},
      {"3 keep both on a custom size",
       customEnvelopePoster,
       {209, 210, 219, 220},
       false,
       3,
       [&](Settings& s) { plain(s), s.paper = 9, s.orientation = 2; }},
      {"4 keep the envelope",
       envelopeNup,
       {209, 212, 219, 220},
       false,
       1,
       [](Settings& s) { s.jf = 0, s.category = kEnvelope; }},
      {"4 keep the pages per sheet",
       envelopeNup,
       {209, 212, 219, 220},
       false,
       2,
       [&](Settings& s) { plain(s), s.paper = 9, s.orientation = 2; }},
      {"4 keep both", envelopeNup, {209, 212, 219, 220}, false, 3, [](Settings& s) { s.category = kEnvelope; }},
      {"5 keep the envelope", envelopeMirror, {209, 211, 219, 220}, false, 1, [](Settings& s) { s.mirror = 0; }},
      {"5 keep the mirror",
       envelopeMirror,
       {209, 211, 219, 220},
       false,
       2,
       [&](Settings& s) { plain(s), s.paper = 9, s.orientation = 1; }},
      {"5 keep both", envelopeMirror, {209, 211, 219, 220}, false, 3, [](Settings&) {}},
      {"6 keep the transparency",
       transparencyTwoSided,
       {215, 217, 219, 220},
       false,
       1,
       [](Settings& s) { s.duplex = 1, s.mirror = 0; }},
      {"6 keep two sides",
       transparencyTwoSided,
       {215, 217, 219, 220},
       false,
       2,
       [&](Settings& s) { plain(s), s.paper = 9; }},
      {"6 keep both", transparencyTwoSided, {215, 217, 219, 220}, false, 3, [](Settings&) {}},
      {"7 keep the transfer",
       transferTwoSided,
       {440, 217, 441, 220},
       false,
       1,
       [](Settings& s) { s.duplex = 1, s.mirror = 1; }},
      {"7 keep two sides",
       transferTwoSided,
       {440, 217, 441, 220},
       false,
       2,
       [&](Settings& s) { plain(s), s.mirror = 0, s.paper = 9; }},
      {"7 keep both", transferTwoSided, {440, 217, 441, 220}, false, 3, [](Settings&) {}},
      {"8 low quality", draftPhoto, {381, 382, 383, 384}, true, 1, [](Settings& s) { s.quality = -2; }},
      {"8 normal quality", draftPhoto, {381, 382, 383, 384}, true, 2, [](Settings& s) { s.quality = -3; }},
      {"8 keep both", draftPhoto, {381, 382, 383, 384}, true, 3, [](Settings&) {}},
      {"9 keep the glossy medium",
       draftGlossy,
       {533, 534, 535, 536},
       false,
       1,
       [](Settings& s) { s.category = 0, s.media1 = 3, s.quality = -3, s.paper = 9, s.orientation = 1; }},
      {"9 keep draft", draftGlossy, {533, 534, 535, 536}, false, 2, [&](Settings& s) { plain(s); }},
      {"9 keep both", draftGlossy, {533, 534, 535, 536}, false, 3, [](Settings&) {}},
      {"10 keep the transfer",
       draftTransfer,
       {440, 534, 535, 536},
       false,
       1,
       [](Settings& s) { s.category = 0, s.media1 = 258, s.quality = -3, s.paper = 9, s.orientation = 1; }},
      {"10 keep draft", draftTransfer, {440, 534, 535, 536}, false, 2, [&](Settings& s) { plain(s); }},
      {"10 keep both", draftTransfer, {440, 534, 535, 536}, false, 3, [](Settings&) {}},
  };
  for (const RuleCase& c : cases) {
    // A silenced rule stays in its manager, so sharing one between cases would hide the questions
    // of later ones.
    PPDevModeManager m;
    m.EnableChecks(true);
    // The photo cartridge only where the draft/photo rule is meant.
    m.SetCartridges(80, c.second ? 128 : 48);
    std::vector<PPConflictQuestion> questions;
    m.SetConflictAsker([&](const PPConflictQuestion& q) {
      questions.push_back(q);
      // Counts the current question too, so the first gets the case's answer and any later one
      // gets 2.
      return questions.size() == 1 ? c.answer : 2;
    });
    apply(m, c.before);
    EXPECT_EQ(m.CheckConflicts(), 1);
    // Stops the test here if no question or a second one came, before questions[0] is read.
    ASSERT_EQ(questions.size(), 1u) << c.name;
    EXPECT_EQ(questions[0].texts, c.texts) << c.name;
    EXPECT_EQ(questions[0].secondArrangement, c.second) << c.name;
    Settings expected = c.before;
    c.after(expected);
    EXPECT_EQ(describe(read(m)), describe(expected)) << c.name;
    // After "keep both" the rule stays silent for the rest of the run.
    const std::size_t before = questions.size();
    // The answer may have removed the conflict, so the settings are put back; without that a quiet
    // second check would not prove the rule was silenced.
    apply(m, c.before);
    m.CheckConflicts();
    // Answers 1 and 2 silence nothing, so the same conflict may be asked about again and no count
    // is expected.
    if (c.answer == 3) {
      EXPECT_EQ(questions.size(), before) << c.name;
    }
  }
}

// The poster on a transparency would match rule 1, but CheckConflicts returns before the rules are
// reached, so the layout is still 4 at the end.
TEST_F(ConflictRulesTest, BeforeTheFirstPaintNoQuestionIsAsked) {
  manager.EnableChecks(false);
  Settings s;
  s.media = 2, s.jf = 4, s.duplex = 2;
  apply(manager, s);
  manager.CheckConflicts();
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(read(manager).jf, 4);
}

// A slot written through the manager is checked at once: the same change
// set by the group alone asks nothing until the next check.
TEST_F(ConflictRulesTest, ASlotSetCheckedAsksTheRulesAtOnce) {
  Settings s;
  // An envelope with the normal layout matches no rule; the layout written below is the missing
  // half of rule 3.
  s.category = kEnvelope, s.paper = 20, s.orientation = 2;
  apply(manager, s);
  manager.CheckConflicts();
  asked.clear();
  manager.Layout().SetSlot(pp::slots::kLayoutJFOption, 4);
  EXPECT_TRUE(asked.empty());
  manager.Layout().SetSlot(pp::slots::kLayoutJFOption, 0);
  answers = {1};
  // Writes the slot first and then checks, so the snapshot in the check already holds the poster.
  manager.SetSlotChecked(manager.Layout(), pp::slots::kLayoutJFOption, 4);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].texts, (std::array<UINT, 4>{209, 210, 219, 220}));
  // Keeping the envelope ends the poster the write asked for.
  EXPECT_EQ(read(manager).jf, 0);
}

TEST_F(ConflictRulesTest, TheDraftRulesFollowTheEditionAndTheCartridges) {
  struct Case {
    const char* name;
    DWORD first, second;
    LONG quality;
    LONG media;
    DWORD photoOption, glossyOption, bestOption;
    // The questions in the order asked; an empty list means that none may come.
    std::vector<std::array<UINT, 4>> questions;
  };
  const Case cases[] = {
      {"photo cartridge 128 at draft", 80, 128, -1, 1, 1, 1, 1, {{381, 382, 383, 384}}},
      {"photo cartridge 128 at low", 128, 80, -2, 1, 1, 1, 1, {{381, 382, 383, 384}}},
      {"photo cartridge 112 at draft", 112, 48, -1, 1, 1, 1, 1, {{381, 382, 383, 384}}},
      {"photo cartridge 112 at low", 112, 48, -2, 1, 1, 1, 1, {}},
      {"no photo cartridge", 80, 48, -1, 1, 1, 1, 1, {}},
      {"edition without the rule", 80, 128, -1, 1, 0, 1, 1, {}},
      {"texts without best quality", 80, 128, -1, 1, 1, 1, 0, {{381, 382, 538, 535}}},
      {"glossy at draft", 80, 48, -1, 266, 1, 1, 1, {{533, 534, 535, 536}}},
      {"glossy without the rule", 80, 48, -1, 266, 1, 0, 1, {}},
      // The photo question moves the quality off draft: the glossy one no
      // longer applies.
      {"photo answered first", 80, 128, -1, 3, 1, 1, 1, {{381, 382, 383, 384}}},
  };
  for (const Case& c : cases) {
    OptionLibrary options("pnqtjswr.dll", {number("IDO_DRAFT_PHOTO_CONFLICT", c.photoOption),
                                           number("IDO_DRAFT_GLOSSY_CONFLICT", c.glossyOption),
                                           number("IDO_SUPPORT_BESTPRINTQUALITY", c.bestOption)});
    PPDevModeManager m;
    m.EnableChecks(true);
    m.SetCartridges(c.first, c.second);
    std::vector<std::array<UINT, 4>> questions;
    m.SetConflictAsker([&](const PPConflictQuestion& q) {
      questions.push_back(q.texts);
      // For rule 8 this answer sets quality -3, so in the last case rule 9 passes on the snapshot
      // and fails on the live settings.
      return 2;
    });
    Settings s;
    s.quality = c.quality;
    s.media = c.media;
    apply(m, s);
    m.CheckConflicts();
    EXPECT_EQ(questions, c.questions) << c.name;
  }
}

TEST_F(ConflictRulesTest, AfterKeepingBothForTheBookletTheTwoSidedQuestionIsNotAskedInThatCheck) {
  // A two-sided, mirrored booklet on a transparency in an envelope's size:
  // rule 2 asks (kept both), rule 5 asks and its first answer sets the
  // normal layout, and still rule 6 does not ask.
  Settings s;
  // These values match rules 2 and 5 from the start. Rules 3 and 4 need a poster or several pages
  // per sheet, and rule 6 leaves a booklet out.
  s.media = 2, s.jf = 2, s.duplex = 2, s.mirror = 1, s.category = kEnvelope;
  apply(manager, s);
  // The 3 goes to rule 2 and the 1 to rule 5, which follow the order of the table.
  answers = {3, 1};
  manager.CheckConflicts();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].texts, (std::array<UINT, 4>{215, 214, 219, 220}));
  EXPECT_EQ(asked[1].texts, (std::array<UINT, 4>{209, 211, 219, 220}));
  EXPECT_TRUE(manager.ConflictAnswered(2));
  EXPECT_EQ(read(manager).jf, 0);
  // Two sides on a transparency are left with the normal layout, which is rule 6's conflict in the
  // live settings; the snapshot still holds the booklet and keeps it from asking.
  EXPECT_EQ(read(manager).duplex, 2);
}

// Follows the three answers through OnQualityCommand: the result, the settings left behind and
// whether a second call asks again.
TEST_F(ConflictRulesTest, TheMirrorQuestionOfTheQualityPage) {
  struct Case {
    int answer;
    int result;
    LONG jf, mirror, media;
  };
  // The fields are answer, result, layout, mirror and media. Answer 1 returns 2 and keeps medium
  // 258 mirrored, answer 2 returns 1 on plain paper, and answer 3 leaves the poster as it was.
  for (const Case& c : {Case{1, 2, 0, 1, 258}, Case{2, 1, 0, 0, 1}, Case{3, 0, 4, 0, 258}}) {
    PPDevModeManager m;
    int questions = 0;
    m.SetConflictAsker([&](const PPConflictQuestion& q) {
      ++questions;
      EXPECT_EQ(q.texts, (std::array<UINT, 4>{440, 219, 441, 220}));
      return c.answer;
    });
    Settings s;
    s.media = 258, s.jf = 4;
    apply(m, s);
    EXPECT_EQ(m.OnQualityCommand(), c.result) << c.answer;
    const Settings after = read(m);
    EXPECT_EQ(after.jf, c.jf) << c.answer;
    EXPECT_EQ(after.mirror, c.mirror) << c.answer;
    EXPECT_EQ(after.media, c.media) << c.answer;
    // After "keep both" it is not asked again.
    EXPECT_EQ(m.OnQualityCommand(), c.answer == 3 ? 0 : c.result);
    // Only answer 3 sets the manager's flag, so after the other two the second call asks again and
    // the count is 2.
    EXPECT_EQ(questions, c.answer == 3 ? 1 : 2);
  }
}

}  // namespace
