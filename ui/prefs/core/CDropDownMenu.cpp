/*
 * Uncovers and covers a popup dialog by changing its window region, with m_roll as the state and
 * m_shown as the count of visible rows. ShowAnimated and HideAnimated start a roll, OnTimer passes
 * each tick to RollDownStep or RollUpStep, and StopRoll ends it. Key presses and hover notices go
 * from PreTranslateMessage to the navigator, whose answer leads to the derived menu's RunEntry or
 * OnMenuKey.
 */
#include "ui/prefs/core/CDropDownMenu.h"

#include "ui/prefs/core/DialogParts.h"
#include "ui/prefs/core/PrefsResources.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDropDownMenu, CDialog)
ON_WM_ACTIVATE()
ON_WM_TIMER()
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// One line of the frame, from the first point through the others.
void line(CDC* dc, COLORREF colour, std::initializer_list<POINT> points) {
  CPen pen(PS_SOLID, 1, colour);
  CPen* previous = dc->SelectObject(&pen);
  const POINT* first = points.begin();
  dc->MoveTo(first->x, first->y);
  // LineTo does not draw its end point, so a line stops one pixel short of the last point given:
  // from l + 4 to r - 4 the last pixel is at r - 5.
  for (const POINT* point = first + 1; point != points.end(); ++point) dc->LineTo(point->x, point->y);
  // The earlier pen goes back before `pen` is destroyed, because GDI does not delete a pen that is
  // still selected.
  dc->SelectObject(previous);
}

}  // namespace

void CDropDownMenu::SkinCloseButton() {
  if (!m_closeButton.SubclassDlgItem(IDCANCEL, this)) return;
  {
    FromBitmapLibrary pictures;
    m_closeButton.Initialize(IDB_MENU_HOVER, IDB_MENU_PRESSED, 0x00FF00, 0);
  }
  m_closeButton.SetUpColor(Cstatbk::kMenuFace);
  m_closeButton.SetHoverColor(Cstatbk::kMenuFace);
  m_closeButton.SetDownColor(Cstatbk::kMenuFace);
  m_closeButton.SetUpBorder(TRUE);
}

void CDropDownMenu::SetButton(CMenuButton* button) {
  m_pButton = button;
  m_navigator.Reset();
}

namespace {

// The steps of a roll down's slow part and the stop before it (ms).
constexpr int kSlowStep = 5;
constexpr UINT kRollPause = 95;

}  // namespace

void CDropDownMenu::ShowAnimated() {
  if (!m_hWnd) return;
  StopRoll();
  // A roll up cut short here never reaches the line that clears this flag. Left set, it would make
  // every later HideAnimated return at once.
  m_bHiding = false;
  // The window keeps its place and size; its region uncovers it.
  CRect window;
  GetWindowRect(&window);
  m_full = window.Size();
  m_shown = 0;
  m_step = kRollStep;
  m_paused = false;
  // The region is cut to no rows before the window is shown, or the whole menu would flash up
  // ahead of the first step.
  ShowRows(0, FALSE);
  ShowWindow(SW_SHOW);
  SetActiveWindow();
  m_roll = Roll::Down;
  RollDownStep();
}

void CDropDownMenu::RollDownStep() {
  int above = 0, below = 0;
  const bool pauses = !m_paused && RollPause(above, below);
  // The last step is cut to the window's height: at 130 rows, 120 is followed by 130 and not by
  // 140.
  m_shown = std::min<int>(m_shown + m_step, m_full.cy);
  UINT pace = RollDownPace();
  // The pause is taken once, at the first step that lands strictly between the two rows. With 100
  // and 160, steps of 20 reach 100, which is not yet past `above`, then 120: m_shown becomes 130,
  // the roll waits 95 ms and goes on 5 rows at a time. If no step lands between them, the roll
  // keeps its pace throughout.
  if (pauses && m_shown > above && m_shown < below) {
    m_shown = (above + below) / 2;
    m_paused = true;
    m_step = kSlowStep;
    pace = kRollPause;
  }
  ShowRows(m_shown, TRUE);
  if (m_shown < m_full.cy) {
    // Setting a timer with the same id replaces the running one, so the long wait of the pause
    // holds for one tick only.
    SetTimer(kRollTimer, pace);
    return;
  }
  StopRoll();
  m_navigator.Recall();
}

void CDropDownMenu::HideAnimated() {
  if (m_bHiding || !m_hWnd) return;
  // Set before the window is touched: hiding it while it is active deactivates it, and OnActivate
  // then calls HideAnimated again, which must return. RollUpStep clears the flag only after
  // ShowWindow for the same reason.
  m_bHiding = true;
  int count = 0;
  Cstatbk* items = Items(count);
  for (int i = 0; i < count; ++i) items[i].Unhighlight();
  RaiseButton();
  if (!IsWindowVisible()) {
    StopRoll();
    m_bHiding = false;
    return;
  }
  // From the rows a roll down had reached, or from the bottom.
  m_shown = (m_roll == Roll::Down ? m_shown : m_full.cy) + kRollStep;
  // StopRoll resets m_roll, so it has to come after the line above has read it.
  StopRoll();
  m_roll = Roll::Up;
  SetTimer(kRollTimer, kRollUpPace);
  // The first step runs without waiting for a tick and takes off the kRollStep added above, so the
  // roll begins with the rows now showing: 300 gives 320, then 300, 280 and so on.
  RollUpStep();
}

void CDropDownMenu::RollUpStep() {
  m_shown -= kRollStep;
  if (m_shown > 0) {
    ShowRows(m_shown, FALSE);
    return;
  }
  StopRoll();
  ShowWindow(SW_HIDE);
  m_bHiding = false;
}

void CDropDownMenu::StopRoll() {
  if (m_roll != Roll::None && m_hWnd) KillTimer(kRollTimer);
  m_roll = Roll::None;
}

void CDropDownMenu::ShowRows(int rows, BOOL redraw) {
  CRgn visible;
  // A window region counts from the window's top left corner, frame included, which is why m_full
  // holds the window's size and not the client area's.
  visible.CreateRectRgn(0, 0, m_full.cx, std::max(rows, 0));
  if (HRGN shape = CopyShape()) {
    ::CombineRgn(static_cast<HRGN>(visible.m_hObject), static_cast<HRGN>(visible.m_hObject), shape, RGN_AND);
    ::DeleteObject(shape);
  }
  // The window owns its region from here on.
  if (SetWindowRgn(static_cast<HRGN>(visible.m_hObject), redraw)) visible.Detach();
}

void CDropDownMenu::OnTimer(UINT_PTR id) {
  if (id != kRollTimer) {
    CDialog::OnTimer(id);
    return;
  }
  // A tick still queued when its roll was stopped finds Roll::None and changes no rows.
  if (m_roll == Roll::Down) RollDownStep();
  else if (m_roll == Roll::Up) RollUpStep();
  else KillTimer(kRollTimer);
}

void CDropDownMenu::RaiseButton() {
  if (m_pButton) m_pButton->RaiseButton(TRUE);
}

void CDropDownMenu::CloseForCommand() {
  // Keeps the deactivation that DestroyWindow brings from starting a roll up on a window that is
  // going away.
  m_bHiding = true;
  StopRoll();
  DestroyWindow();
  m_bHiding = false;
  RaiseButton();
}

void CDropDownMenu::ClearLetters() {
  m_letters = SideMenuAccelerators();
  m_letterCommands.clear();
}

void CDropDownMenu::AddLetter(const CString& text, UINT command) {
  // CommandOfLetter uses a letter's position as the index into m_letterCommands, so a command is
  // added only when Add took a letter. One entry too many would shift the commands after it.
  if (m_letters.Add(static_cast<LPCSTR>(text))) m_letterCommands.push_back(command);
}

UINT CDropDownMenu::CommandOfLetter(UINT key) const {
  const int position = m_letters.PositionOf(key);
  return position < 0 ? 0 : m_letterCommands[static_cast<std::size_t>(position)];
}

void CDropDownMenu::OnActivate(UINT state, CWnd*, BOOL) {
  Default();
  if (state == WA_INACTIVE) HideAnimated();
}

HBRUSH CDropDownMenu::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (kind == CTLCOLOR_DLG) return static_cast<HBRUSH>(m_face);
  if (kind == CTLCOLOR_STATIC) {
    dc->SetBkMode(TRANSPARENT);
    // The empty brush leaves in view what PaintPictures drew under these controls.
    if (window && DrawnByMenu(window->GetDlgCtrlID())) return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    return static_cast<HBRUSH>(m_face);
  }
  return CDialog::OnCtlColor(dc, window, kind);
}

std::vector<int> CDropDownMenu::RowBetween(UINT above, UINT below) {
  CWnd* upper = GetDlgItem(static_cast<int>(above));
  CWnd* lower = GetDlgItem(static_cast<int>(below));
  if (!upper || !lower) return {};
  CRect top, bottom;
  upper->GetWindowRect(&top);
  lower->GetWindowRect(&bottom);
  ScreenToClient(&top);
  ScreenToClient(&bottom);
  // A bottom edge at 40 and a top edge at 50 give row 45.
  return {(top.bottom + bottom.top) / 2};
}

BOOL CDropDownMenu::OnEraseBkgnd(CDC* dc) {
  if (m_roll == Roll::Up) return FALSE;
  CRect client;
  GetClientRect(&client);
  const int l = client.left, t = client.top, r = client.right, b = client.bottom;
  dc->FillSolidRect(&client, Cstatbk::kMenuFace);
  PaintPictures(dc);
  const COLORREF black = RGB(0, 0, 0);
  const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  // Outermost black all round; then the face's colour at the top and left
  // and black at the bottom and right; then two lines lit at the top and
  // left and shaded at the bottom and right: the menu stands out raised.
  line(dc, black, {{l, t}, {l, b - 1}, {r - 1, b - 1}, {r - 1, t}, {l, t}});
  line(dc, Cstatbk::kMenuFace, {{l + 2, t + 1}, {r - 2, t + 1}});
  line(dc, Cstatbk::kMenuFace, {{l + 1, t + 1}, {l + 1, b - 2}});
  line(dc, black, {{l + 1, b - 2}, {r - 2, b - 2}, {r - 2, t - 1}});
  line(dc, light, {{r - 3, t + 2}, {l + 2, t + 2}, {l + 2, b - 3}});
  line(dc, shadow, {{l + 2, b - 3}, {r - 3, b - 3}, {r - 3, t + 2}});
  line(dc, shadow, {{r - 4, t + 3}, {r - 4, b - 4}, {l + 3, b - 4}});
  line(dc, light, {{l + 3, b - 4}, {l + 3, t + 3}, {r - 4, t + 3}});
  // The separators start and end inside the four frame lines, so they do not cut through them.
  for (int y : SeparatorRows()) line(dc, SeparatorColour(), {{l + 4, y}, {r - 4, y}});
  return TRUE;
}

BOOL CDropDownMenu::PreTranslateMessage(MSG* message) {
  const bool hover = message->message == WM_COMMAND && message->wParam == Cstatbk::kHoverNotice;
  if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE) {
    HideAnimated();
    return TRUE;
  }
  // Alt and a letter belong to the main dialog's buttons, open menu or not.
  if (message->message == WM_SYSKEYDOWN) {
    if (CWnd* owner = GetParent(); owner && owner->PreTranslateMessage(message)) return TRUE;
  }
  if (message->message != WM_KEYDOWN && !hover) return CDialog::PreTranslateMessage(message);
  const CNavigator::NAV result = m_navigator.Navigate(message);
  int count = 0;
  Items(count);
  switch (result.code) {
    case CNavigator::Activate:
      // An index outside the items runs nothing, yet the key still counts as taken.
      if (result.index >= 0 && result.index < count) RunEntry(result.index);
      return TRUE;
    case CNavigator::Letter:
      // A letter the menu does not take goes on to the control with the focus, without passing
      // through CDialog's own key handling.
      return OnMenuKey(static_cast<UINT>(message->wParam)) ? TRUE : FALSE;
    case CNavigator::Moved:
    case CNavigator::Hovered:
      return TRUE;
    default:
      return CDialog::PreTranslateMessage(message);
  }
}
