// The layout page, third tab of the preferences: seven layout choices
// (normal, poster, banner, booklet, pages per sheet, mirror, borderless)
// whose options live on sub-pages of an inner sheet, and two-sided printing
// with its binding. Choices run the layout rules; the page keeps no copy of
// the settings and puts its controls in step with them at every painting.
#pragma once

#include "ui/prefs/layout/LayoutChoiceRules.h"
#include "ui/prefs/layout/OptionsPropSheet.h"
#include "ui/prefs/pages/PrefsPropPage.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/COwnButton.h"

#include <memory>

class LayoutPropPage : public PrefsPropPage {
 public:
  // The summary areas this page is given, in the order the container gives them.
  enum Summary : std::size_t { kR3 = 0, kR4 = 1, kR5 = 2, kR6 = 3 };

  LayoutPropPage();
  static std::unique_ptr<PrefsPropPage> Make() { return std::make_unique<LayoutPropPage>(); }

  void SetManager(PPDevModeManager* manager) override;
  void Refresh() override;
  BOOL HandleKey(UINT key) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL PreTranslateMessage(MSG* message) override;

  // Takes a layout choice as its radio does (also the overview's pictures).
  void Take(LayoutChoiceRules::Choice choice);
  void RepaintSummary(Summary area) { InvalidateSummary(area); }
  OptionsPropSheet& Sheet() { return m_sheet; }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  void OnNormal() { Take(LayoutChoiceRules::kNormal); }
  void OnPoster() { Take(LayoutChoiceRules::kPoster); }
  void OnBanner() { Take(LayoutChoiceRules::kBanner); }
  void OnBooklet() { Take(LayoutChoiceRules::kBooklet); }
  void OnNup() { Take(LayoutChoiceRules::kNup); }
  void OnMirror() { Take(LayoutChoiceRules::kMirror); }
  void OnBorderless() { Take(LayoutChoiceRules::kBorderless); }
  void OnTwoSided();
  void OnBindingA() { OnBinding(2); }
  void OnBindingB() { OnBinding(3); }
  DECLARE_MESSAGE_MAP()

 private:
  LayoutChoiceRules Rules();
  void OnBinding(LONG duplex);
  void ShowSubPage(int index);
  void SyncControls();
  void Enable(UINT control, bool on);
  void Check(UINT control, bool on);
  CRect PlaceOf(UINT control);
  bool Borderless() const { return m_bBorderless; }

  OptionsPropSheet m_sheet;
  CGUIFont m_font;
  CGUIFont m_boldFont;
  COwnButton m_bindingA;
  COwnButton m_bindingB;
  bool m_bBorderless = false;
  bool m_bWin9x = false;
};
