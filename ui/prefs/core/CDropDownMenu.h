// What the main dialog's drop-down menus share: the pale face, rolling down
// under the button that opened them and up again (Escape, a click
// elsewhere), the keyboard walk through the navigator, and closing for a
// command: the window goes before the command runs and the next opening
// makes it again. The rolls run on the window's timer, one step a tick, so
// the thread goes on taking its messages meanwhile.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/core/SideMenuCommands.h"
#include "ui/util/CMenuButton.h"
#include "ui/util/CNavigator.h"
#include "ui/util/Cstatbk.h"

#include <vector>

class CDropDownMenu : public CDialog {
 public:
  // The timer of the rolls: each of its ticks takes a roll one step.
  static constexpr UINT_PTR kRollTimer = 0x4D52;
  // Pixels uncovered or covered by a step, and the pace of a roll up.
  static constexpr int kRollStep = 20;
  static constexpr UINT kRollUpPace = 7;

  // From the place the main dialog gave it: shown empty, then 20 pixels
  // more at each step until the whole menu shows; its entry waits for the
  // keyboard then.
  void ShowAnimated();
  // The menu covered from the bottom, 20 pixels a step, then hidden; not
  // painted meanwhile.
  void HideAnimated();

 protected:
  BOOL PreTranslateMessage(MSG* message) override;
  void OnCancel() override { HideAnimated(); }
  afx_msg void OnActivate(UINT state, CWnd*, BOOL);
  afx_msg void OnTimer(UINT_PTR id);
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
  // How the menu rolls down: the pace of its steps, and for a menu whose
  // last part comes slower, the rows after which that part begins and
  // before which it ends (the roll stops halfway for a moment, then
  // uncovers 5 pixels a step).
  virtual UINT RollDownPace() const { return 20; }
  virtual bool RollPause(int& /*above*/, int& /*below*/) { return false; }
  // A copy of the window's whole shape (the caller deletes it), or null
  // for a rectangle: a roll shows the part of it above its rows.
  virtual HRGN CopyShape() const { return nullptr; }

  CNavigator m_navigator;
  CMenuButton m_closeButton;

 private:
  enum class Roll { None, Down, Up };
  void RollDownStep();
  void RollUpStep();
  void StopRoll();
  // Shows the rows above `rows` of the window's shape.
  void ShowRows(int rows, BOOL redraw);

  CMenuButton* m_pButton = nullptr;
  CBrush m_face{Cstatbk::kMenuFace};
  bool m_bHiding = false;
  Roll m_roll = Roll::None;
  // The rows shown, the step of a roll down and whether it paused.
  int m_shown = 0;
  int m_step = kRollStep;
  bool m_paused = false;
  // The window's size, which the rolls leave as it is.
  CSize m_full;
  SideMenuAccelerators m_letters;
  std::vector<UINT> m_letterCommands;
};
