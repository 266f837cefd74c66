/*
 * Moves the settings from one layout choice to another, saving the user's values before a choice
 * forces its own and restoring them on the way out. The choice is not stored as such: Current
 * works it out from the paper category, the mirror slot and the layout option. Take passes the
 * wanted choice to its handler, which reads the old choice before its first write and answers the
 * new choice or kUnchanged. The saved copies are slots of the settings too. OnTwoSided and
 * OnBinding change the duplex setting within the current choice.
 */
#include "ui/prefs/layout/LayoutChoiceRules.h"

#include "ui/prefs/core/EnvelopeSizes.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/pages/PaperCategories.h"

#include <initializer_list>

using namespace prefs;

namespace {

// The paper group's slots the rules read and write.
enum PaperSlot : int {
  kSize = 1,
  // The category and the media that LeaveBannerOrBorderless goes back to.
  kPreviousCategory = 5,
  kSavedMedia = 6,
  // Each of these four slots remembers the size of one kind of paper, so that coming back to that
  // kind brings its own size.
  kBannerSize = 8,
  kPlainSize = 9,
  kEnvelopeSize = 10,
  kBorderlessSize = 11,
  kMedia = 13,
  kMedia1 = 14,
  kCategory = 17,
};

enum LayoutSlot : int { kJFOption = 3, kDuplex = 10, kMirrorSlot = 12 };

// Banner, borderless and mirror have no value here: their handlers set option 0 and mark the
// category or the mirror slot instead.
constexpr LONG kNoJF = 0;
constexpr LONG kNupJF = 1;
constexpr LONG kBookletJF = 2;
constexpr LONG kPosterJF = 4;
constexpr LONG kIronOn = 258;
constexpr LONG kForcedPageOrder = 2;

bool isAny(LayoutChoiceRules::Choice choice, std::initializer_list<LayoutChoiceRules::Choice> choices) {
  for (auto each : choices)
    if (each == choice) return true;
  return false;
}

bool twoSided(LONG duplex) { return duplex == 2 || duplex == 3; }

using C = LayoutChoiceRules;

}  // namespace

// The order of the tests decides: a banner or borderless category wins over the mirror slot, and
// that over the layout option. An option other than 1, 2 or 4 counts as normal.
LayoutChoiceRules::Choice LayoutChoiceRules::Current(PPDevModeManager& manager) {
  const LONG category = manager.Paper().GetPaperCategory();
  const LONG jf = manager.Layout().GetJFOption();
  if (category & kBannerCategory) return kBanner;
  if (category & kBorderlessCategory) return kBorderless;
  if (manager.Layout().GetMirror() == 1) return kMirror;
  if (jf == kNupJF) return kNup;
  if (jf == kBookletJF) return kBooklet;
  if (jf == kPosterJF) return kPoster;
  return kNormal;
}

LONG LayoutChoiceRules::Quality(int slot) const { return m.Quality().GetSlot(slot); }
LONG LayoutChoiceRules::Paper(int slot) const { return m.Paper().GetSlot(slot); }
LONG LayoutChoiceRules::Layout(int slot) const { return m.Layout().GetSlot(slot); }

// Each setter runs CheckConflicts right after its write, so the order of the calls below decides
// which states are checked, and later reads see the values as they stand after the check.
void LayoutChoiceRules::SetQuality(int slot, LONG value) {
  m.Quality().SetSlot(slot, value);
  m.CheckConflicts();
}
void LayoutChoiceRules::SetPaper(int slot, LONG value) {
  m.Paper().SetSlot(slot, value);
  m.CheckConflicts();
}
void LayoutChoiceRules::SetLayout(int slot, LONG value) {
  m.Layout().SetSlot(slot, value);
  m.CheckConflicts();
}
// Saving overwrites the earlier copy. Once a value is forced, another Save would put the forced
// value in place of the user's, which is why the handlers test the old choice before they save.
void LayoutChoiceRules::Save(int slot, int saved) { SetQuality(saved, Quality(slot)); }
void LayoutChoiceRules::Restore(int slot, int saved) { SetQuality(slot, Quality(saved)); }

int LayoutChoiceRules::Take(Choice choice) {
  switch (choice) {
    case kNormal:
      return OnNormal();
    case kPoster:
      return OnPoster();
    case kBanner:
      return OnBanner();
    case kBooklet:
      return OnBooklet();
    case kNup:
      return OnNup();
    case kMirror:
      return OnMirror();
    case kBorderless:
      return OnBorderless();
    case kChoiceCount:
      break;
  }
  return kUnchanged;
}

// Must run before the option, category or size changes, since it branches on the old ones. Booklet
// gives back only the orientation, while banner and borderless also store their size. Envelopes
// store their size and get orientation 1 or 2 by kind; other paper stores size, category and media
// for the way back.
void LayoutChoiceRules::SaveCurrentPaperSize() {
  const LONG category = Paper(kCategory);
  const LONG size = Paper(kSize);
  if (Layout(kJFOption) == kBookletJF) {
    Restore(kOrientation, kSaveOrientation);
  } else if (category & kEnvelopeCategory) {
    SetPaper(kEnvelopeSize, size);
    SetQuality(kOrientation, IsJapaneseEnvelope(size) ? 1 : 2);
  } else if (category & (kBannerCategory | kBorderlessCategory)) {
    SetPaper(category & kBannerCategory ? kBannerSize : kBorderlessSize, size);
    Restore(kOrientation, kSaveOrientation);
  } else {
    SetPaper(kPlainSize, size);
    SetPaper(kPreviousCategory, category);
    SetPaper(kSavedMedia, Paper(kMedia));
  }
}

// Normal, N-up and mirror can be two-sided by the user's own setting, so their duplex value is
// kept.
void LayoutChoiceRules::ResetTwoSided(Choice choice) {
  if (isAny(choice, {kBooklet, kPoster, kBanner, kBorderless})) SetLayout(kDuplex, 1);
}

void LayoutChoiceRules::ForcePageOrder(Choice choice) {
  if (isAny(choice, {kBooklet, kPoster, kBanner, kBorderless}) || twoSided(Layout(kDuplex))) return;
  if (Layout(kJFOption) != kNupJF && m_bWin9x) Save(kPageOrder, kSavePageOrder);
  SetQuality(kPageOrder, kForcedPageOrder);
}

void LayoutChoiceRules::LeaveBannerOrBorderless(bool normal) {
  if (!(Paper(kCategory) & (kBannerCategory | kBorderlessCategory))) return;
  // The category goes back first because it then decides the size: an envelope gets the envelope
  // size, other paper the plain size, or the locale's when the plain size is a custom one.
  SetPaper(kCategory, Paper(kPreviousCategory));
  SetPaper(kMedia, Paper(kSavedMedia));
  if (normal) SetPaper(kMedia1, Paper(kSavedMedia));
  const LONG category = Paper(kCategory);
  const LONG localeSize = m.GetDefaultPlainSize();
  if (category & (kBannerCategory | kBorderlessCategory)) {
    // The category before was special too: plain paper of the locale's size.
    SetPaper(kCategory, 0);
    SetPaper(kMedia, 1);
    SetPaper(kSize, localeSize);
    if (normal) SetQuality(kOrientation, 1);
    else SetPaper(kPlainSize, localeSize);
  } else if (category & kEnvelopeCategory) {
    SetPaper(kSize, Paper(kEnvelopeSize));
  } else {
    SetPaper(kSize, Paper(kPlainSize) == kCustomPaperSize ? localeSize : Paper(kPlainSize));
  }
}

int LayoutChoiceRules::OnNormal() {
  const Choice choice = Current(m);
  if (Layout(kJFOption) == kNoJF && !(Paper(kCategory) & (kBannerCategory | kBorderlessCategory)) &&
      Layout(kMirrorSlot) != 1)
    return kUnchanged;
  // Iron-on media print mirrored: on the 9x line the user is asked first,
  // and an answer other than leaving it to us has been applied already.
  if (Paper(kMedia) == kIronOn && m_bWin9x &&
      PrefsLibrary::Instance().Product().CompareSetting("IDO_SOFTWARE2000DRIVER", 1) && m.OnQualityCommand() != 0)
    return Current(m);
  SaveCurrentPaperSize();
  ResetTwoSided(choice);
  // Duplex is read after ResetTwoSided: a former booklet is one-sided by now and gets its page
  // order back, while two-sided N-up keeps the order it has.
  if (isAny(choice, {kNup, kBooklet, kPoster, kBanner, kBorderless}) && !twoSided(Layout(kDuplex)))
    Restore(kPageOrder, kSavePageOrder);
  if (isAny(choice, {kBooklet, kPoster, kBanner, kBorderless})) Restore(kCollate, kSaveCollate);
  if (isAny(choice, {kPoster, kBanner, kBorderless})) Restore(kCopies, kSaveCopies);
  LeaveBannerOrBorderless(true);
  SetLayout(kMirrorSlot, 0);
  SetLayout(kJFOption, kNoJF);
  return kNormal;
}

int LayoutChoiceRules::OnNup() {
  const Choice choice = Current(m);
  if (Layout(kJFOption) == kNupJF) return kUnchanged;
  SaveCurrentPaperSize();
  ResetTwoSided(choice);
  if (isAny(choice, {kBooklet, kPoster, kBanner, kBorderless})) Restore(kCollate, kSaveCollate);
  if (isAny(choice, {kPoster, kBanner, kBorderless})) Restore(kCopies, kSaveCopies);
  LeaveBannerOrBorderless(false);
  SetLayout(kMirrorSlot, 0);
  SetLayout(kJFOption, kNupJF);
  return kNup;
}

int LayoutChoiceRules::OnBooklet() {
  const Choice choice = Current(m);
  if (Layout(kJFOption) == kBookletJF) return kUnchanged;
  SaveCurrentPaperSize();
  if (Paper(kCategory) & kSpecialCategories) {
    // Special paper gives way to plain, and the previous category is cleared too, so that nothing
    // leads back to it.
    SetPaper(kCategory, 0);
    SetPaper(kPreviousCategory, 0);
  }
  if (Paper(kMedia) == kIronOn) {
    SetPaper(kMedia, 1);
    SetPaper(kSavedMedia, 1);
  }
  // Booklet keeps sizes 1 and 9; size 5, for example, becomes the default plain size.
  if (Paper(kSize) != 1 && Paper(kSize) != 9) SetPaper(kSize, m.GetDefaultPlainSize());
  // Poster, banner and borderless forced these settings and keep the
  // user's own in the saved copies: those stay for the way back.
  const bool forced = isAny(choice, {kPoster, kBanner, kBorderless});
  if (forced) Restore(kCopies, kSaveCopies);
  if (!forced) Save(kPageOrder, kSavePageOrder);
  SetQuality(kPageOrder, kForcedPageOrder);
  if (!forced) Save(kCollate, kSaveCollate);
  // Coming from banner, SaveCurrentPaperSize has already put back the saved orientation, so this
  // does not store the 2 that banner forced.
  Save(kOrientation, kSaveOrientation);
  SetLayout(kJFOption, kBookletJF);
  SetQuality(kCollate, 1);
  SetLayout(kDuplex, 2);
  SetLayout(kMirrorSlot, 0);
  return kBooklet;
}

int LayoutChoiceRules::OnPoster() {
  const Choice choice = Current(m);
  if (Layout(kJFOption) == kPosterJF) return kUnchanged;
  SaveCurrentPaperSize();
  ForcePageOrder(choice);
  // Banner and borderless have copies and collation saved already. Booklet saved only the
  // collation of the two, so from there the copies still need saving.
  if (!isAny(choice, {kBanner, kBorderless})) {
    Save(kCopies, kSaveCopies);
    if (choice != kBooklet) Save(kCollate, kSaveCollate);
  }
  SetLayout(kJFOption, kPosterJF);
  SetQuality(kCollate, 0);
  SetQuality(kCopies, 1);
  SetLayout(kDuplex, 1);
  LeaveBannerOrBorderless(false);
  SetLayout(kMirrorSlot, 0);
  return kPoster;
}

int LayoutChoiceRules::OnMirror() {
  const Choice choice = Current(m);
  if (Layout(kMirrorSlot) == 1) return kUnchanged;
  SaveCurrentPaperSize();
  ResetTwoSided(choice);
  const bool forcing = isAny(choice, {kNup, kBooklet, kPoster, kBanner, kBorderless});
  if (forcing) Restore(kPageOrder, kSavePageOrder);
  if (isAny(choice, {kPoster, kBanner, kBorderless})) {
    Restore(kCopies, kSaveCopies);
    Restore(kCollate, kSaveCollate);
  }
  if (forcing && !twoSided(Layout(kDuplex))) Restore(kCollate, kSaveCollate);
  SetLayout(kJFOption, kNoJF);
  SetLayout(kMirrorSlot, 1);
  LeaveBannerOrBorderless(false);
  return kMirror;
}

int LayoutChoiceRules::OnBanner() {
  const Choice choice = Current(m);
  const LONG category = Paper(kCategory);
  if (category & kBannerCategory) return kUnchanged;
  SetPaper(category & kEnvelopeCategory ? kEnvelopeSize : kPlainSize, Paper(kSize));
  // Photo and iron-on media do not come on banner paper.
  for (LONG media : {2, 3, 265, 266, 267, 268, 258})
    if (Paper(kMedia) == media) SetPaper(kMedia, 1);
  SetPaper(kPreviousCategory, category);
  // Saved after the replacement above, so leaving banner brings back media 1 rather than iron-on.
  SetPaper(kSavedMedia, Paper(kMedia));
  ForcePageOrder(choice);
  if (!(category & kEnvelopeCategory)) Save(kOrientation, kSaveOrientation);
  SetQuality(kOrientation, 2);
  // Borderless forced the collation, as poster and booklet did.
  if (choice != kPoster) Save(kCopies, kSaveCopies);
  if (!isAny(choice, {kPoster, kBooklet, kBorderless})) Save(kCollate, kSaveCollate);
  SetQuality(kCollate, 0);
  SetQuality(kCopies, 1);
  SetLayout(kDuplex, 1);
  SetLayout(kJFOption, kNoJF);
  SetPaper(kSize, Paper(kBannerSize));
  SetPaper(kCategory, kBannerCategory);
  SetLayout(kMirrorSlot, 0);
  return kBanner;
}

int LayoutChoiceRules::OnBorderless() {
  const Choice choice = Current(m);
  const LONG category = Paper(kCategory);
  if (category & kBorderlessCategory) return kUnchanged;
  SetPaper(category & kEnvelopeCategory ? kEnvelopeSize : kPlainSize, Paper(kSize));
  SetPaper(kPreviousCategory, category);
  // Saved before iron-on gives way to media 1, so iron-on comes back when borderless is left.
  SetPaper(kSavedMedia, Paper(kMedia));
  if (Paper(kMedia) == kIronOn) SetPaper(kMedia, 1);
  ForcePageOrder(choice);
  if (!(category & kEnvelopeCategory)) Save(kOrientation, kSaveOrientation);
  // Banner forced the copies and the collation: the saved ones are the user's.
  if (!isAny(choice, {kPoster, kBanner})) Save(kCopies, kSaveCopies);
  if (!isAny(choice, {kPoster, kBooklet, kBanner})) Save(kCollate, kSaveCollate);
  SetQuality(kCollate, 0);
  SetLayout(kDuplex, 1);
  SetLayout(kJFOption, kNoJF);
  SetPaper(kSize, Paper(kBorderlessSize));
  SetPaper(kCategory, kBorderlessCategory);
  SetLayout(kMirrorSlot, 0);
  return kBorderless;
}

// With duplex 1 and collation 0, a first call gives duplex 2, collation 1 and a saved 0; a second
// call gives back 1 and 0. Duplex 3 also counts as on and goes to 1.
void LayoutChoiceRules::OnTwoSided() {
  const Choice choice = Current(m);
  if (Layout(kDuplex) == 1) {
    SetLayout(kDuplex, 2);
    Save(kCollate, kSaveCollate);
    SetQuality(kCollate, 1);
    if (!isAny(choice, {kBooklet, kPoster, kNup, kBanner, kBorderless})) {
      Save(kPageOrder, kSavePageOrder);
      SetQuality(kPageOrder, kForcedPageOrder);
    }
  } else {
    SetLayout(kDuplex, 1);
    Restore(kCollate, kSaveCollate);
    if (!isAny(choice, {kBooklet, kPoster, kBanner, kBorderless})) Restore(kPageOrder, kSavePageOrder);
  }
}

// Changes the duplex value only while printing is two-sided, and leaves a booklet's own value
// alone. `duplex` should be 2 or 3: 1 would end two-sided printing without the restoring that
// OnTwoSided does. The answer tells whether the value was written.
bool LayoutChoiceRules::OnBinding(LONG duplex) {
  if (Layout(kDuplex) == 1 || Layout(kJFOption) == kBookletJF) return false;
  SetLayout(kDuplex, duplex);
  return true;
}
