/*
 * Fills a two-column list from a fixed table of file types and, on OK, turns the selected rows
 * into extensions. A row's index in the list is also its index in the table, and OnOK depends on
 * that. The results stay in the slot array after the window closes, so the owner can read them
 * then.
 */
#include "center/app/settings/AppEntryPanel.h"

#include "center/app/settings/AppDialogTexts.h"
#include "center/util/LaunchUtil.h"
#include "ui/util/QzvProduct.h"

BEGIN_MESSAGE_MAP(CAppEntryPanel, CDialog)
ON_NOTIFY(NM_CLICK, CAppEntryPanel::kTypeList, OnListClick)
ON_NOTIFY(NM_RCLICK, CAppEntryPanel::kTypeList, OnListClick)
ON_BN_CLICKED(CAppEntryPanel::kHelp, OnHelp)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CAppEntryPanel::CAppEntryPanel() : CDialog(kTemplate, nullptr) {}

BOOL CAppEntryPanel::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(center::settings::loadedText(kTitle));
  m_typeList.SubclassDlgItem(kTypeList, this);
  m_typeList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  m_typeList.InsertColumn(0, center::settings::loadedText(kTypeHeading), LVCFMT_LEFT, 130);
  m_typeList.InsertColumn(1, center::settings::loadedText(kKindHeading), LVCFMT_LEFT, 78);
  QzvProduct product;
  // If the setting matches, the loop stops after row 9, which leaves out RTF and TXT.
  const int rows = product.CompareSetting("IDO_AIO_VSIONLY", CString("\x01")) ? kImageRows : kSlots;
  for (int row = 0; row < rows; ++row) {
    m_typeList.InsertItem(row, center::settings::loadedText(kRows[row].name));
    m_typeList.SetItemText(row, 1, center::settings::loadedText(kRows[row].kind));
  }
  m_typeList.SetSelectionMark(0);
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  return TRUE;
}

void CAppEntryPanel::OnListClick(NMHDR*, LRESULT* result) {
  // A click can also clear the selection, so this is the path that disables OK again.
  GetDlgItem(IDOK)->EnableWindow(m_typeList.GetSelectedCount() > 0);
  Invalidate();
  *result = 0;
}

// Selections made with the keyboard send no click: OK follows them here.
BOOL CAppEntryPanel::PreTranslateMessage(MSG* message) {
  // Messages can arrive before OnInitDialog has attached the list, hence the handle check.
  if (m_typeList.GetSafeHwnd() && m_typeList.GetSelectedCount() > 0) {
    CWnd* ok = GetDlgItem(IDOK);
    if (ok && !ok->IsWindowEnabled()) ok->EnableWindow(TRUE);
  }
  return CDialog::PreTranslateMessage(message);
}

void CAppEntryPanel::OnOK() {
  // The object can be run again, so old choices are cleared first.
  for (CString& slot : m_strTypes) slot = kNoSelection;
  int slot = 0;
  // Rows come in ascending order: rows 0, 2 and 8 give BMP, JPG, PCT and nine unused slots.
  for (int row = m_typeList.GetNextItem(-1, LVNI_SELECTED); row >= 0 && slot < kSlots;
       row = m_typeList.GetNextItem(row, LVNI_SELECTED)) {
    if (row < kSlots) m_strTypes[slot++] = kRows[row].extension;
  }
  EndDialog(1);
}

void CAppEntryPanel::OnCancel() { EndDialog(0); }

void CAppEntryPanel::OnHelp() { CLaunchUtil::LaunchHelp(kHelpTopic, CString(center::settings::kCenterHelpFile)); }

BOOL CAppEntryPanel::OnHelpInfo(HELPINFO* info) {
  OnHelp();
  return CDialog::OnHelpInfo(info);
}
