/*
 * Tests the print settings against ten rules in a fixed order and puts a conflict to the user as a
 * question with three answers. Check takes a snapshot of the settings, matches the rows of kRules
 * that are not silenced against it and then against the live settings, and uses the answer's
 * number to pick the function that writes through Changes into the manager's groups. Silenced
 * rules are recorded in the manager and outlast a check, while CheckState lasts for one.
 * QualityCommand stands apart from the table and keeps its own silence flag.
 */
#include "ui/prefs/core/PPConflictRules.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsLibrary.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The top bit of the category, which makes the value negative as a LONG. It is tested as a mask,
// so 0x80000001 is an envelope too.
constexpr LONG kEnvelope = static_cast<LONG>(0x80000000u);
constexpr LONG kBorderless = 0x10000000;
constexpr LONG kTransparency = 2;
constexpr LONG kMirroredMedia = 258;
constexpr LONG kPlainMedia = 1;
constexpr LONG kCustomSize = 256;
constexpr LONG kDraft = -1;
constexpr LONG kLow = -2;
constexpr LONG kMedium = -3;
constexpr LONG kLayoutNormal = 0;
constexpr LONG kLayoutNup = 1;
constexpr LONG kLayoutBooklet = 2;
constexpr LONG kLayoutPoster = 4;

// The settings the rules read, from the manager's groups.
struct Settings {
  LONG media;
  LONG category;
  LONG jfOption;
  LONG mirror;
  LONG duplex;
  LONG quality;

  // Copies the values, so a later write to the manager leaves the result as it was; Check depends
  // on that. The list must keep the order of the fields, because all are LONG and a swap would
  // still compile.
  static Settings Of(PPDevModeManager& m) {
    return {m.Paper().GetMediaType(), m.Paper().GetPaperCategory(), m.Layout().GetJFOption(),
            m.Layout().GetMirror(),   m.Layout().GetDuplex(),       m.Quality().GetSlot(3)};
  }
  bool envelope() const { return (category & kEnvelope) != 0; }
  bool twoSided() const { return duplex == 2 || duplex == 3; }
};

bool isOneOf(LONG value, std::initializer_list<LONG> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

bool optionIsOn(const char* name) { return PrefsLibrary::Instance().Product().CompareSetting(name, 1) != FALSE; }

// What a check shares between its rules.
struct CheckState {
  bool rule2KeptBoth = false;
};

// The changes the answers are made of.
class Changes {
 public:
  explicit Changes(PPDevModeManager& manager) : m(manager) {}
  // Clears the whole category, so the envelope and borderless bits go together, and sets both
  // media fields to 1. The paper size stays; answers that need a new size call defaultSize as
  // well.
  void paperBackToPlain() {
    m.Paper().SetPaperCategory(0);
    m.Paper().SetMediaType(kPlainMedia);
    m.Paper().SetMediaType1(kPlainMedia);
  }
  void defaultSize() { m.Paper().SetPaperSize(m.GetDefaultPlainSize()); }
  void plainPaperAtDefaultSize() {
    paperBackToPlain();
    defaultSize();
  }
  // Quality slot 1 is the orientation, 2 the saved orientation and 3 the print quality, as in the
  // manager's table of quality fields.
  void orientation(LONG value) { m.Quality().SetSlot(1, value); }
  void rememberedOrientation() { orientation(m.Quality().GetSlot(2)); }
  void quality(LONG value) { m.Quality().SetSlot(3, value); }
  void jfOption(LONG value) { m.Layout().SetJFOption(value); }
  void mirror(LONG value) { m.Layout().SetMirror(value); }
  void duplex(LONG value) { m.Layout().SetDuplex(value); }
  // A custom size cannot stay with the layout the user kept.
  void customSizeBackToPlain() {
    // Size 20 returns here with nothing changed; size 256 ends with category 0, media 1, the
    // default size and the orientation from slot 2.
    if (m.Paper().GetPaperSize() != kCustomSize) return;
    plainPaperAtDefaultSize();
    rememberedOrientation();
  }
  PPDevModeManager& m;
};

struct Rule {
  // Runs up to twice in a check, on the snapshot and on the live settings, so it must not change
  // anything.
  bool (*applies)(const Settings& s, PPDevModeManager& m, const CheckState& state);
  PPConflictQuestion (*question)();
  // The answers 1, 2 and 3; they end with the repaint or refresh they need.
  void (*answers[3])(Changes& c, CheckState& state);
};

PPConflictQuestion ask(UINT a, UINT b, UINT c, UINT d) { return {{a, b, c, d}, false}; }

void repaint(Changes& c) { c.m.Repaint(); }
void refresh(Changes& c) { c.m.Refresh(); }

bool photoCartridge(DWORD id) { return isOneOf(static_cast<LONG>(id), {112, 113, 114, 127, 128}); }

// The row number is also the index into the manager's m_conflictAnswers, so moving a row changes
// both the order of the questions and which entry silences it. Fewer rows than kConflictRules
// would still compile and leave null function pointers at the end.
const Rule kRules[PPDevModeManager::kConflictRules] = {
    // 1: a transparency as a poster.
    {[](const Settings& s, PPDevModeManager&, const CheckState&) {
       return s.media == kTransparency && s.jfOption == kLayoutPoster;
     },
     [] { return ask(215, 210, 219, 220); },
     {[](Changes& c, CheckState&) {
        if (c.m.Layout().GetMirror() == 1) c.mirror(0);
        c.jfOption(kLayoutNormal);
        if (c.m.Paper().GetPaperCategory() & kBorderless) c.m.Paper().SetPaperCategory(0);
        refresh(c);
      },
      [](Changes& c, CheckState&) {
        c.plainPaperAtDefaultSize();
        repaint(c);
      },
      [](Changes& c, CheckState&) { repaint(c); }}},
    // 2: a transparency as a booklet.
    {[](const Settings& s, PPDevModeManager&, const CheckState&) {
       return s.media == kTransparency && s.jfOption == kLayoutBooklet;
     },
     [] { return ask(215, 214, 219, 220); },
     {[](Changes& c, CheckState&) {
        c.jfOption(kLayoutNormal);
        c.m.Paper().SetPaperSize(c.m.Paper().GetSavedPaperSize());
        c.duplex(1);
        refresh(c);
      },
      [](Changes& c, CheckState&) {
        // The size stays here, unlike rule 1: a booklet at size 5 is still at size 5 on plain
        // paper.
        c.paperBackToPlain();
        refresh(c);
      },
      [](Changes& c, CheckState& state) {
        state.rule2KeptBoth = true;
        repaint(c);
      }}},
    // 3: an envelope as a poster.
    {[](const Settings& s, PPDevModeManager&, const CheckState&) {
       return s.envelope() && s.jfOption == kLayoutPoster;
     },
     [] { return ask(209, 210, 219, 220); },
     {[](Changes& c, CheckState&) {
        c.jfOption(kLayoutNormal);
        refresh(c);
      },
      [](Changes& c, CheckState&) {
        c.plainPaperAtDefaultSize();
        c.orientation(1);
        refresh(c);
      },
      [](Changes& c, CheckState&) {
        c.customSizeBackToPlain();
        refresh(c);
      }}},
    // 4: several pages on one envelope.
    {[](const Settings& s, PPDevModeManager&, const CheckState&) { return s.jfOption == kLayoutNup && s.envelope(); },
     [] { return ask(209, 212, 219, 220); },
     {[](Changes& c, CheckState&) {
        c.jfOption(kLayoutNormal);
        // Writes the bare envelope bit, so 0x80000001 becomes 0x80000000.
        c.m.Paper().SetPaperCategory(kEnvelope);
        refresh(c);
      },
      [](Changes& c, CheckState&) {
        c.plainPaperAtDefaultSize();
        c.rememberedOrientation();
        refresh(c);
      },
      [](Changes& c, CheckState&) {
        // Must come before the custom size is handled: for size 256 the next call sets the
        // category to 0, and the reverse order would put the envelope bit back on plain paper.
        c.m.Paper().SetPaperCategory(kEnvelope);
        c.customSizeBackToPlain();
        refresh(c);
      }}},
    // 5: a mirrored envelope.
    {[](const Settings& s, PPDevModeManager&, const CheckState&) { return s.envelope() && s.mirror == 1; },
     [] { return ask(209, 211, 219, 220); },
     {[](Changes& c, CheckState&) {
        c.jfOption(kLayoutNormal);
        c.mirror(0);
        refresh(c);
      },
      [](Changes& c, CheckState&) {
        c.plainPaperAtDefaultSize();
        c.orientation(1);
        refresh(c);
      },
      [](Changes& c, CheckState&) { repaint(c); }}},
    // 6: a two-sided transparency.
    {[](const Settings& s, PPDevModeManager&, const CheckState& state) {
       // A booklet in the snapshot keeps this rule out even if rule 5 has since set the normal
       // layout.
       return s.media == kTransparency && s.twoSided() && s.jfOption != kLayoutBooklet && !state.rule2KeptBoth;
     },
     [] { return ask(215, 217, 219, 220); },
     {[](Changes& c, CheckState&) {
        c.duplex(1);
        c.mirror(0);
        c.jfOption(kLayoutNormal);
        refresh(c);
      },
      [](Changes& c, CheckState&) {
        c.plainPaperAtDefaultSize();
        refresh(c);
      },
      [](Changes& c, CheckState&) { refresh(c); }}},
    // 7: two-sided printing on a medium that prints mirrored.
    {[](const Settings& s, PPDevModeManager&, const CheckState&) {
       return s.media == kMirroredMedia && s.twoSided() && s.jfOption != kLayoutBooklet;
     },
     [] { return ask(440, 217, 441, 220); },
     {[](Changes& c, CheckState&) {
        c.duplex(1);
        c.mirror(1);
        c.jfOption(kLayoutNormal);
        refresh(c);
      },
      [](Changes& c, CheckState&) {
        c.paperBackToPlain();
        c.mirror(0);
        c.defaultSize();
        refresh(c);
      },
      [](Changes& c, CheckState&) { refresh(c); }}},
    // 8: draft quality with a photo cartridge.
    {[](const Settings& s, PPDevModeManager& m, const CheckState&) {
       if (!optionIsOn("IDO_DRAFT_PHOTO_CONFLICT")) return false;
       const DWORD first = m.GetFirstCartridge();
       const DWORD second = m.GetSecondCartridge();
       // Draft conflicts with any of the five photo cartridges in either place, low with 128
       // alone: 112 at -2 asks nothing, 128 at -2 does.
       return (s.quality == kDraft && (photoCartridge(first) || photoCartridge(second))) ||
              (s.quality == kLow && (first == 128 || second == 128));
     },
     [] {
       // An option equal to 0 selects texts 538 and 535, otherwise 383 and 384 are shown.
       const bool best = PrefsLibrary::Instance().Product().CompareSetting("IDO_SUPPORT_BESTPRINTQUALITY", 0) == FALSE;
       return PPConflictQuestion{{381, 382, best ? 383u : 538u, best ? 384u : 535u}, true};
     },
     {[](Changes& c, CheckState&) {
        c.quality(kLow);
        repaint(c);
      },
      [](Changes& c, CheckState&) {
        // -3 is outside the conditions of rules 9 and 10 as well, so neither asks later in the
        // same check.
        c.quality(kMedium);
        repaint(c);
      },
      [](Changes& c, CheckState&) { repaint(c); }}},
    // 9: draft quality on glossy media.
    {[](const Settings& s, PPDevModeManager&, const CheckState&) {
       return optionIsOn("IDO_DRAFT_GLOSSY_CONFLICT") && isOneOf(s.media, {3, 265, 266, 267, 268}) &&
              s.quality == kDraft;
     },
     [] { return ask(533, 534, 535, 536); },
     {[](Changes& c, CheckState&) {
        c.m.Paper().SetPaperCategory(0);
        c.m.Paper().SetMediaType1(c.m.Paper().GetMediaType());
        c.quality(kMedium);
        c.defaultSize();
        c.orientation(1);
        repaint(c);
      },
      [](Changes& c, CheckState&) {
        c.paperBackToPlain();
        repaint(c);
      },
      [](Changes& c, CheckState&) { repaint(c); }}},
    // 10: draft quality on a medium that prints mirrored.
    {[](const Settings& s, PPDevModeManager&, const CheckState&) {
       return s.media == kMirroredMedia && s.quality == kDraft;
     },
     [] { return ask(440, 534, 535, 536); },
     {[](Changes& c, CheckState&) {
        c.m.Paper().SetPaperCategory(0);
        c.m.Paper().SetMediaType(kMirroredMedia);
        c.m.Paper().SetMediaType1(kMirroredMedia);
        c.quality(kMedium);
        c.defaultSize();
        c.orientation(1);
        repaint(c);
      },
      [](Changes& c, CheckState&) {
        c.paperBackToPlain();
        repaint(c);
      },
      [](Changes& c, CheckState&) { repaint(c); }}},
};

}  // namespace

void PPConflictRules::Check(PPDevModeManager& manager) {
  // The settings as the user left them: only a conflict the user made is
  // asked about.
  const Settings user = Settings::Of(manager);
  CheckState state;
  Changes changes(manager);
  for (int index = 0; index < PPDevModeManager::kConflictRules; ++index) {
    const Rule& rule = kRules[index];
    if (manager.m_conflictAnswers[index]) continue;
    if (!rule.applies(user, manager, state)) continue;
    // Draft on medium 3 with cartridge 128 passes rule 9 on the snapshot, but if rule 8's answer
    // has set the quality to -3 it fails here and no second question appears.
    if (!rule.applies(Settings::Of(manager), manager, state)) continue;
    const int answer = manager.Ask(rule.question());
    // A question put away keeps the settings, as keeping both does, and is
    // not put again in this run.
    if (answer == PPConflictDlg::kDismissed || answer == 3) manager.m_conflictAnswers[index] = 1;
    // Keeps the index below within 0 to 2; any other answer changes no setting.
    if (answer < 1 || answer > 3) continue;
    rule.answers[answer - 1](changes, state);
  }
}

// Asks without looking at the media type, the layout or whether checks are enabled, so the caller
// decides when the question fits. Answers 1 and 2 leave the flag clear and the next call asks
// again.
int PPConflictRules::QualityCommand(PPDevModeManager& manager) {
  if (manager.m_bMirrorAnswer) return 0;
  Changes changes(manager);
  switch (manager.Ask(ask(440, 219, 441, 220))) {
    case 3:
      manager.m_bMirrorAnswer = 1;
      repaint(changes);
      return 0;
    case 2:
      changes.paperBackToPlain();
      changes.mirror(0);
      changes.jfOption(kLayoutNormal);
      refresh(changes);
      return 1;
    case 1:
      changes.jfOption(kLayoutNormal);
      changes.mirror(1);
      refresh(changes);
      return 2;
    default:
      return 0;
  }
}
