// The side menu that drops down under the main dialog's third menu button:
// the status program's ink-levels, ordering and toolbox pages, and a close
// button. Choosing an item closes the menu, then starts the status program
// for this printer. The arrow keys, Enter and Space walk the items; their
// letters choose at once (a disabled item's letter is taken and does
// nothing); Escape, the close button and a click elsewhere close the menu.
// The main dialog owns one and creates its window again after an item
// destroyed it.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/core/SideMenuCommands.h"
#include "ui/util/CNavigator.h"
#include "ui/util/Cstatbk.h"

#include <vector>

class CMenuButton;
class PPDevModeManager;

class CPPSideMenu : public CDialog {
 public:
  static constexpr int kItems = 3;

  void SetOwner(PPDevModeManager* manager, CMenuButton* button);
  void SlideDown();
  void SlideUp();

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;
  void OnCancel() override { SlideUp(); }
  void OnItem(UINT id);
  afx_msg void OnActivate(UINT state, CWnd*, BOOL);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  bool OnMenuKey(UINT key);
  void RaiseButton();

  PPDevModeManager* m_pManager = nullptr;
  CMenuButton* m_pButton = nullptr;
  Cstatbk m_items[kItems];
  CNavigator m_navigator;
  CBrush m_face{Cstatbk::kMenuFace};
  SideMenuAccelerators m_letters;
  // The command of each accelerator position.
  std::vector<UINT> m_letterCommands;
  bool m_bHiding = false;
};
