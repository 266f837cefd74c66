// The pages-per-sheet sub-page: 2, 3, 4 or 8 document pages on a sheet and
// a border round each, with previews that follow the orientation and the
// borders; a click on a preview chooses its count.
#pragma once

#include "ui/prefs/layout/LayoutSubPage.h"

class NupPropPage : public LayoutSubPage {
 public:
  NupPropPage();

  // A count other than 2, 3, 4 or 8 becomes 2; borders other than 0 become 1.
  void SetManager(PPDevModeManager* manager, LayoutPropPage* page) override;
  BOOL OnInitDialog() override;
  BOOL HandleKey(UINT key) override;

 protected:
  void SyncControls() override;
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  void On2() { Choose(2); }
  void On3() { Choose(3); }
  void On4() { Choose(4); }
  void On8() { Choose(8); }
  void OnBorders();
  DECLARE_MESSAGE_MAP()

 private:
  void Choose(LONG pages);
  void CheckCount();
};
