// The banner sub-page: the banner size from a list of two, with the lines
// that describe it and a picture by orientation. A choice also becomes the
// size the banner category comes back to.
#pragma once

#include "ui/prefs/layout/LayoutSubPage.h"

class BannerPropPage : public LayoutSubPage {
 public:
  BannerPropPage();

  BOOL OnInitDialog() override;
  BOOL HandleKey(UINT key) override;

 protected:
  void SyncControls() override;
  void OnSize();
  DECLARE_MESSAGE_MAP()
};
