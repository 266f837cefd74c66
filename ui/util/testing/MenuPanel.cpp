/*
 * Runs a modeless menu panel below its owner's button. PanelOwner opens the panel and lowers the
 * button; the panel passes keys and hover notices to its navigator, and every way of closing goes
 * through Close, whose onClose callback raises the button again. RunOwner puts the owner's modal
 * loop and the acting test on separate threads.
 */
#include "ui/util/testing/MenuPanel.h"

#include "ui/util/testing/Surface.h"

#include <thread>

namespace ui::util::testing {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

BEGIN_MESSAGE_MAP(MenuPanel, CDialog)
ON_WM_ACTIVATE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL MenuPanel::Open(CWnd* owner, const CRect& under) {
  if (!Create(kPanel, owner)) return FALSE;
  SetWindowPos(nullptr, under.left, under.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL MenuPanel::OnInitDialog() {
  CDialog::OnInitDialog();
  navigator.Init(kEmpty);
  navigator.Reset();
  // One index serves the control, the entry and the navigator: control 6103 is entry 2, and
  // choosing it sets `chosen` to 2.
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    entries[i].SubclassDlgItem(kFirstEntry + i, this);
    navigator.ConnectMenuItem(&entries[i], m_hWnd, i);
  }
  // Close leaves the flag set, so it is reset here for the panel to be closable after opening
  // again.
  m_closing = false;
  return TRUE;
}

BOOL MenuPanel::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    Close();
    return TRUE;
  }
  const bool hover = msg->message == WM_COMMAND && msg->wParam == Cstatbk::kHoverNotice;
  if (msg->message != WM_KEYDOWN && !hover) return CDialog::PreTranslateMessage(msg);
  // Key presses and hover notices end here, whether or not they activate an entry.
  const CNavigator::NAV result = navigator.Navigate(msg);
  if (result.code == CNavigator::Activate) {
    chosen = result.index;
    Close();
  }
  return TRUE;
}

void MenuPanel::OnActivate(UINT state, CWnd*, BOOL) {
  // Comes first because Close destroys the window.
  Default();
  if (state == WA_INACTIVE) Close();
}

HBRUSH MenuPanel::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  return kind == CTLCOLOR_DLG ? static_cast<HBRUSH>(m_face) : CDialog::OnCtlColor(dc, window, kind);
}

void MenuPanel::Close() {
  if (m_closing) return;  // destroying an active panel deactivates it
  m_closing = true;
  DestroyWindow();
  if (onClose) onClose();
}

BEGIN_MESSAGE_MAP(PanelOwner, CDialog)
ON_BN_CLICKED(kTasks, OnTasks)
END_MESSAGE_MAP()

BOOL PanelOwner::OnInitDialog() {
  CDialog::OnInitDialog();
  tasks.SubclassDlgItem(kTasks, this);
  tasks.Initialize(kSkin, kSkin, kSkin, kGreen, 0);
  tasks.SetDownColor(kMenuFace);
  tasks.SetUpBorder(FALSE);
  tasks.SetArrowPos(1);
  panel.onClose = [this] { tasks.RaiseButton(0); };
  return TRUE;
}

void PanelOwner::OnTasks() {
  CRect button;
  tasks.GetWindowRect(&button);
  // The button goes down only if the panel opened, since only a closing panel raises it.
  if (panel.Open(this, button)) tasks.LowerButton(0);
}

void RunOwner(PanelOwner& owner, const std::function<void(UiDriver&, HWND)>& drive) {
  std::thread driver([&drive] {
    UiDriver ui;
    HWND window = ui.waitFor(Query::ofText("Printing preferences"));
    if (window) drive(ui, window);
    // Ends the modal loop even if `drive` left the dialog open; without it DoModal would not
    // return and join would never be reached.
    ui.click(ui.child(window, IDCANCEL));
  });
  owner.DoModal();
  driver.join();
}

}  // namespace ui::util::testing
