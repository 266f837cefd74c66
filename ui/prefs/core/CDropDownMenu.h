// What the main dialog's drop-down menus share: the pale face, showing
// under the button that opened them and hiding again (Escape, a click
// elsewhere), the keyboard walk through the navigator, and closing for a
// command: the window goes before the command runs and the next opening
// makes it again.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/core/SideMenuCommands.h"
#include "ui/util/CMenuButton.h"
#include "ui/util/CNavigator.h"
#include "ui/util/Cstatbk.h"

#include <vector>

class CDropDownMenu : public CDialog {
 public:
  void ShowAnimated();
  void HideAnimated();

 protected:
  BOOL PreTranslateMessage(MSG* message) override;
  void OnCancel() override { HideAnimated(); }
  afx_msg void OnActivate(UINT state, CWnd*, BOOL);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  // The face inside a raised four-line frame, with the separators between
  // the menu's parts; the items paint themselves over it.
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 protected:
  void SetButton(CMenuButton* button);
  // The items the navigator walks, by position.
  virtual Cstatbk* Items(int& count) = 0;
  virtual void RunEntry(int index) = 0;
  // A letter or digit typed: true when it was taken.
  virtual bool OnMenuKey(UINT key) = 0;
  void CloseForCommand();
  // The letters of the menu's texts and the command each one gives, in the
  // order the texts are added; a text without a letter adds none.
  void ClearLetters();
  void AddLetter(const CString& text, UINT command);
  // The command of a key's letter, or 0.
  UINT CommandOfLetter(UINT key) const;
  void RaiseButton();
  // The rows of the lines between the menu's parts (client coordinates).
  virtual std::vector<int> SeparatorRows() { return {}; }
  virtual COLORREF SeparatorColour() const { return ::GetSysColor(COLOR_BTNSHADOW); }
  // What the menu draws on its face under the frame (icons, pictures), and
  // the controls that stand for them and paint nothing of their own.
  virtual void PaintPictures(CDC*) {}
  virtual bool DrawnByMenu(int) const { return false; }
  // The close button in the menus' skin: the pale face, raised, its
  // triangle pointing up.
  void SkinCloseButton();
  // The row halfway between the bottom of one control and the top of the
  // next; none when either is missing.
  std::vector<int> RowBetween(UINT above, UINT below);

  CNavigator m_navigator;
  CMenuButton m_closeButton;

 private:
  CMenuButton* m_pButton = nullptr;
  CBrush m_face{Cstatbk::kMenuFace};
  bool m_bHiding = false;
  SideMenuAccelerators m_letters;
  std::vector<UINT> m_letterCommands;
};
