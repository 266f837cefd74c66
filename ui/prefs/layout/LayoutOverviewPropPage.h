// The sub-page of the normal layout: a picture of each other choice, which
// takes that choice as its radio on the layout page does, joined by a line
// to the line under that radio.
#pragma once

#include "ui/prefs/layout/LayoutSubPage.h"
#include "ui/util/CGUIButton.h"

#include <array>

class LayoutOverviewPropPage : public LayoutSubPage {
 public:
  LayoutOverviewPropPage();

  // The heights of the lines under the layout page's radios of banner,
  // mirror, pages per sheet, poster, booklet and borderless.
  void SetRows(const std::array<int, 6>& heights) { m_rows = heights; }
  BOOL OnInitDialog() override;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  void OnBanner();
  void OnMirror();
  void OnNup();
  void OnPoster();
  void OnBooklet();
  void OnBorderless();
  DECLARE_MESSAGE_MAP()

 private:
  bool CustomSize() const;
  std::array<CGUIButton, 6> m_buttons;
  std::array<int, 6> m_rows{};
  bool m_bBorderless = false;
};
