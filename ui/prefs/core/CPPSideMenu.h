// The side menu that drops down under the main dialog's third menu button:
// the status program's ink-levels, ordering and toolbox pages, and a close
// button. Choosing an item closes the menu, then starts the status program
// for this printer. The arrow keys, Enter and Space walk the items; their
// letters choose at once (a disabled item's letter is taken and does
// nothing); Escape, the close button and a click elsewhere close the menu.
// The main dialog owns one and creates its window again after an item
// destroyed it.
#pragma once

#include "ui/prefs/core/CDropDownMenu.h"

class CMenuButton;
class PPDevModeManager;

class CPPSideMenu : public CDropDownMenu {
 public:
  static constexpr int kItems = 3;

  void SetOwner(PPDevModeManager* manager, CMenuButton* button);

 protected:
  BOOL OnInitDialog() override;
  void OnItem(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  Cstatbk* Items(int& count) override {
    count = kItems;
    return m_items;
  }
  void RunEntry(int index) override;
  bool OnMenuKey(UINT key) override;

  PPDevModeManager* m_pManager = nullptr;
  Cstatbk m_items[kItems];
};
