// The layout page's inner sheet: one sub-page per layout choice, its tab
// row hidden (the layout page's radios choose the sub-page). It hands the
// sub-pages the settings manager, the summary areas and the places of the
// layout page's radios, and passes Alt+letters to the active sub-page.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/layout/BannerPropPage.h"
#include "ui/prefs/layout/BorderlessPropPage.h"
#include "ui/prefs/layout/LayoutChoiceRules.h"
#include "ui/prefs/layout/LayoutOverviewPropPage.h"
#include "ui/prefs/layout/NupPropPage.h"
#include "ui/prefs/layout/PictureSubPage.h"
#include "ui/prefs/layout/PosterPropPage.h"

#include <array>

class OptionsPropSheet : public CPropertySheet {
 public:
  OptionsPropSheet();

  void SetManager(PPDevModeManager* manager, LayoutPropPage* page);
  // The heights under the layout page's radios of banner, mirror, pages per
  // sheet, poster, booklet and borderless (0: not offered).
  void SetOverviewRows(const std::array<int, 6>& heights);
  void SetRadioExtent(LayoutChoiceRules::Choice choice, int top, int bottom);
  // The active sub-page's letters; TRUE when the sub-page used the key.
  BOOL ForwardKey(UINT key);
  LayoutSubPage* Page(int index);
  BOOL PreTranslateMessage(MSG* message) override;

 private:
  LayoutOverviewPropPage m_overview;
  PosterPropPage m_poster;
  BannerPropPage m_banner;
  PictureSubPage m_booklet;
  NupPropPage m_nup;
  PictureSubPage m_mirror;
  BorderlessPropPage m_borderless;
  std::array<LayoutSubPage*, LayoutChoiceRules::kChoiceCount> m_pages;
};
