/*
 * Carries the window behaviour common to the advanced settings pages. A sheet notification, the
 * help command and the help key all end in OnHelp, which asks the derived page for its topic. Tool
 * tips work once AddToolTips has made their window, because PreTranslateMessage then relays the
 * page's messages to it.
 */
#include "center/app/settings/AdvSettingsPage.h"

#include "center/util/LaunchUtil.h"
#include "ui/util/CMemDC.h"

namespace {
constexpr char kCenterHelpFile[] = "pnqtsccp.hlp";
constexpr UINT kHelpCommand = 57670;
}  // namespace

BEGIN_MESSAGE_MAP(CAdvSettingsPage, CPropertyPage)
ON_WM_ERASEBKGND()
ON_WM_HELPINFO()
ON_COMMAND(kHelpCommand, OnHelp)
END_MESSAGE_MAP()

CAdvSettingsPage::CAdvSettingsPage(UINT templateId) : CPropertyPage(templateId) { m_psp.dwFlags |= PSP_HASHELP; }

BOOL CAdvSettingsPage::PreTranslateMessage(MSG* message) {
  if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(message);
  return CPropertyPage::PreTranslateMessage(message);
}

// The sheet's Help button reaches the page as PSN_HELP.
BOOL CAdvSettingsPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == PSN_HELP) {
    OnHelp();
    *result = 0;
    return TRUE;
  }
  return CPropertyPage::OnNotify(wParam, lParam, result);
}

void CAdvSettingsPage::AddToolTips(std::initializer_list<std::pair<int, UINT>> tips) {
  // Without a tool tip window m_hWnd stays null, and PreTranslateMessage relays nothing.
  if (!m_toolTip.Create(this)) return;
  m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 500);
  for (const auto& [control, text] : tips)
    if (CWnd* window = GetDlgItem(control)) m_toolTip.AddTool(window, text, nullptr, 0);
  // A maximum width also lets long tips wrap to several lines.
  m_toolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 256);
  m_toolTip.Activate(TRUE);
}

// The first call for an id inserts an empty map entry and binds a new object to the control; later
// calls return that same object, which the page owns.
CComboBox* CAdvSettingsPage::List(int id) {
  std::unique_ptr<CComboBox>& list = m_lists[id];
  if (!list) {
    list = std::make_unique<CComboBox>();
    list->SubclassDlgItem(id, this);
  }
  return list.get();
}

void CAdvSettingsPage::ShowControl(int id, bool show) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CAdvSettingsPage::EnableControl(int id, bool enable) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

bool CAdvSettingsPage::IsChecked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

void CAdvSettingsPage::Check(int id, bool checked) { CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED); }

BOOL CAdvSettingsPage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  // TRUE tells Windows the background is done, so no default erasing follows.
  return TRUE;
}

BOOL CAdvSettingsPage::OnHelpInfo(HELPINFO*) {
  OnHelp();
  return TRUE;
}

void CAdvSettingsPage::OnHelp() { CLaunchUtil::LaunchHelp(HelpTopic(), CString(kCenterHelpFile)); }
