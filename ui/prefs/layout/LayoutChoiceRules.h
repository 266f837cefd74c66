// What taking a layout choice or changing two-sided printing does to the
// settings. A layout choice is not one setting: banner, borderless, booklet,
// poster, pages per sheet and mirror each force paper, media, orientation,
// copies, collation, page order or two-sided printing, and the user's own
// values are saved when a choice forces them and restored when it is left.
// The layout page, its overview pictures and its keys all end here; the
// page only shows what the settings then say.
#pragma once

#include "platform/base/base.h"

class PPDevModeManager;

class LayoutChoiceRules {
 public:
  // The layout choices, also the index of each one's sub-page.
  enum Choice : int {
    kNormal = 0,
    kPoster = 1,
    kBanner = 2,
    kBooklet = 3,
    kNup = 4,
    kMirror = 5,
    kBorderless = 6,
    kChoiceCount = 7,
  };
  // Returned by a choice that changed nothing.
  static constexpr int kUnchanged = -1;

  // `win9x`: the Windows 9x line, where leaving normal with iron-on media
  // asks first (when the edition says so) and forcing the page order saves it.
  LayoutChoiceRules(PPDevModeManager& manager, bool win9x) : m(manager), m_bWin9x(win9x) {}

  // The choice the settings mean; banner, borderless, mirror, pages per
  // sheet, booklet and poster win in that order.
  static Choice Current(PPDevModeManager& manager);

  // Takes a choice; returns the sub-page to show, or kUnchanged.
  int Take(Choice choice);
  int OnNormal();
  int OnNup();
  int OnBooklet();
  int OnBanner();
  int OnBorderless();
  int OnPoster();
  int OnMirror();

  // The two-sided box: on with binding A, or off.
  void OnTwoSided();
  // Binding A (2) or B (3); only while two-sided printing is on and the
  // choice is not booklet. Returns whether it changed.
  bool OnBinding(LONG duplex);

 private:
  void SaveCurrentPaperSize();
  void ResetTwoSided(Choice choice);
  void ForcePageOrder(Choice choice);
  void LeaveBannerOrBorderless(bool normal);
  // Copies a quality setting into its saved copy, or back.
  void Save(int slot, int saved);
  void Restore(int slot, int saved);
  void SetQuality(int slot, LONG value);
  void SetPaper(int slot, LONG value);
  void SetLayout(int slot, LONG value);
  LONG Quality(int slot) const;
  LONG Paper(int slot) const;
  LONG Layout(int slot) const;

  PPDevModeManager& m;
  bool m_bWin9x;
};
