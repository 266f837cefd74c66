// A task menu as the preferences build theirs, for the tests of the menu
// classes: a modeless panel of four entries (the third one empty) under
// the menu button of its owner, walked with the keys through a navigator,
// closed by Escape, by choosing an entry or by losing the activation. The
// owner keeps its button lowered while the panel is open.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/util/CMenuButton.h"
#include "ui/util/CNavigator.h"
#include "ui/util/Cstatbk.h"

#include <array>
#include <functional>

namespace ui::util::testing {

// Templates of testing/util_test.rc.
inline constexpr UINT kPanel = 6100, kFirstEntry = 6101, kOwner = 6110, kTasks = 6111;
inline constexpr char kEmpty[] = "(empty)";
// A point of the menu button inside its shape (the skin has a transparent
// pixel in its middle).
inline constexpr POINT kOnTasks{20, 10};
// The face of the menus.
inline constexpr COLORREF kMenuFace = RGB(255, 255, 225);

class MenuPanel : public CDialog {
 public:
  std::array<Cstatbk, 4> entries;
  CNavigator navigator;
  int chosen = -1;
  std::function<void()> onClose;

  BOOL Open(CWnd* owner, const CRect& under);

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnCancel() override { Close(); }
  afx_msg void OnActivate(UINT state, CWnd*, BOOL);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void Close();
  bool m_closing = false;
  CBrush m_face{kMenuFace};
};

class PanelOwner : public CDialog {
 public:
  PanelOwner() : CDialog(kOwner) {}
  CMenuButton tasks;
  MenuPanel panel;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnTasks();
  DECLARE_MESSAGE_MAP()
};

// The owner runs its modal loop on the calling thread while `drive` acts
// on another, as a person would; Cancel ends it.
void RunOwner(PanelOwner& owner, const std::function<void(platform::user::testing::UiDriver&, HWND)>& drive);

}  // namespace ui::util::testing
