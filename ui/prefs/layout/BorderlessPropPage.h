// The borderless sub-page: the borderless size from the sizes the edition
// offers. A choice also becomes the size the borderless category comes
// back to.
#pragma once

#include "ui/prefs/layout/LayoutSubPage.h"

class BorderlessPropPage : public LayoutSubPage {
 public:
  BorderlessPropPage();

  // The size of a list item's string, and the string of a size (the
  // first size when it is not a borderless size).
  static LONG SizeOfString(UINT text);
  static UINT StringOfSize(LONG size);

  BOOL OnInitDialog() override;
  BOOL HandleKey(UINT key) override;

 protected:
  void SyncControls() override;
  void OnSize();
  DECLARE_MESSAGE_MAP()
};
