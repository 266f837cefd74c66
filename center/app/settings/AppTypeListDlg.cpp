/*
 * Runs the common part of the entry dialogs: a name, a program path and a list of file types whose
 * first entry is the default and carries a mark. Derived classes pass in control ids and behaviour
 * rules, call ShowRecord if they edit a record, and add their own fields through WriteBeforeCheck
 * and WriteAfterCheck. Changes to the fields or the list lead to UpdateOkButton, and OnOK copies
 * everything into the record that m_pAppInfo points to.
 */
#include "center/app/settings/AppTypeListDlg.h"

#include "center/app/settings/AppDialogTexts.h"

BEGIN_MESSAGE_MAP(CAppTypeListDlg, CDialog)
ON_BN_CLICKED(CAppTypeListDlg::kAddTypes, OnAddTypes)
ON_BN_CLICKED(CAppTypeListDlg::kRemoveType, OnRemoveType)
ON_BN_CLICKED(CAppTypeListDlg::kSetDefaultType, OnSetDefaultType)
ON_BN_CLICKED(CAppTypeListDlg::kBrowse, OnBrowse)
ON_BN_CLICKED(CAppTypeListDlg::kHelp, OnHelp)
ON_WM_HELPINFO()
// The name and path fields of the two families of templates.
ON_EN_CHANGE(2025, UpdateOkButton)
ON_EN_CHANGE(2026, UpdateOkButton)
ON_EN_CHANGE(2040, UpdateOkButton)
ON_EN_CHANGE(2041, UpdateOkButton)
END_MESSAGE_MAP()

CAppTypeListDlg::CAppTypeListDlg(UINT templateId, const Rules& rules) : CDialog(templateId, nullptr), m_rules(rules) {}

BOOL CAppTypeListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_strMark = center::settings::loadedText(kDefaultMark);
  m_typeList.SubclassDlgItem(static_cast<UINT>(m_rules.listId), this);
  GetDlgItem(m_rules.nameId)->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(m_rules.nameLimit));
  return TRUE;
}

CString CAppTypeListDlg::FieldText(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return text;
}

void CAppTypeListDlg::EnableTypeButtons(BOOL enable) {
  GetDlgItem(kRemoveType)->EnableWindow(enable);
  GetDlgItem(kSetDefaultType)->EnableWindow(enable);
}

void CAppTypeListDlg::FillPanelNames(CComboBox& list) {
  // 3792, 3795 and 3796 are texts of the editor, not names.
  static constexpr UINT kNames[] = {3787, 3788, 3789, 3790, 3791, 3793, 3794, 3797, 3798, 3799, 3800, 3801};
  // The name of none is added first, which makes it entry 0 in an unsorted list; the dialogs'
  // index checks rely on that order.
  list.SubclassDlgItem(kPanelNameList, this);
  for (UINT id : kNames) list.AddString(center::settings::loadedText(id));
}

void CAppTypeListDlg::ShowRecord() {
  if (m_pAppInfo) {
    SetDlgItemText(m_rules.nameId, m_pAppInfo->szDisplayName);
    SetDlgItemText(m_rules.pathId, m_pAppInfo->szAppPath);
    if (m_pAppInfo->szFileTypes[0] != '\0') ReadTypes(m_pAppInfo->szFileTypes);
  }
  // Runs after the fields and the list are filled, so OK reflects the record just shown.
  UpdateOkButton();
  if (m_typeList.GetCount() == 0) EnableTypeButtons(FALSE);
}

// Expects three-letter types, as each step drops four characters, the type and its comma.
// "BMP,TIF,JPG" adds BMP and TIF in the loop; the remaining "JPG" is too short for another pass
// and is added after it.
void CAppTypeListDlg::ReadTypes(const char* types) {
  CString rest(types);
  while (rest.GetLength() > 3) {
    const int comma = rest.Find(',');
    const CString part = comma >= 0 ? rest.Left(comma) : rest;
    if (!part.IsEmpty()) m_typeList.AddString(part);
    rest = rest.Mid(4);
  }
  if (!rest.IsEmpty()) m_typeList.AddString(rest);
  // A list box entry can't be edited in place, so the first one is deleted and put back with the
  // mark.
  if (m_typeList.GetCount() > 0 && m_typeList.GetTextLen(0) > 0) {
    CString first;
    m_typeList.GetText(0, first);
    m_typeList.DeleteString(0);
    m_typeList.InsertString(0, first + m_strMark);
  }
}

CString CAppTypeListDlg::JoinedTypes() const {
  CString joined;
  for (int i = 0; i < m_typeList.GetCount(); ++i) {
    CString entry;
    m_typeList.GetText(i, entry);
    if (i > 0) joined += ",";
    // Only entry 0 carries the mark, and cutting it to three characters keeps the mark out of the
    // record: marked BMP followed by TIF gives "BMP,TIF".
    joined += i == 0 ? entry.Left(3) : entry;
  }
  return joined;
}

void CAppTypeListDlg::UpdateOkButton() {
  // The edits report their first text while the dialog is being made.
  CWnd* ok = GetDlgItem(IDOK);
  if (!m_typeList.GetSafeHwnd() || !ok) return;
  ok->EnableWindow(m_typeList.GetCount() > 0 && !FieldText(m_rules.pathId).IsEmpty() &&
                   !FieldText(m_rules.nameId).IsEmpty());
  Invalidate();
}

void CAppTypeListDlg::OnAddTypes() {
  m_typeChooser.m_pParentWnd = this;
  // After a cancel the chooser still holds the slots of its last OK, so they must not be read.
  if (m_typeChooser.DoModal() != 1) return;
  if (m_typeList.GetCount() == 0) EnableTypeButtons(TRUE);
  for (const CString& type : m_typeChooser.m_strTypes) {
    if (type == CAppEntryPanel::kNoSelection) continue;
    // The first type to enter an empty list becomes the default. FindString matches beginnings, so
    // a new BMP is also recognised as a duplicate of the marked BMP entry.
    if (m_typeList.GetCount() == 0)
      m_typeList.AddString(type + m_strMark);
    else if (m_typeList.FindString(-1, type) == LB_ERR)
      m_typeList.AddString(type);
  }
  UpdateOkButton();
}

void CAppTypeListDlg::OnRemoveType() {
  const int selected = m_typeList.GetCurSel();
  if (selected < 0) return;
  m_typeList.DeleteString(static_cast<UINT>(selected));
  // The selection moves to the entry above: removing entry 3 selects 2, removing 0 or 1 selects 0.
  const int next = selected <= 1 ? 0 : selected - 1;
  if (m_rules.remarkAfterRemove && m_typeList.GetCount() > 0) {
    CString first;
    m_typeList.GetText(0, first);
    // If the default was removed, the new first entry has no mark and takes over as default. The
    // '-' is what identifies a marked entry, so the loaded mark text has to contain one, or a
    // second mark would be appended.
    if (first.Find('-') < 0) {
      m_typeList.DeleteString(0);
      m_typeList.InsertString(0, first + m_strMark);
    }
  }
  // Set only now, because deleting and reinserting entry 0 would lose a selection on it.
  m_typeList.SetCurSel(next);
  if (m_typeList.GetCount() == 0) {
    EnableTypeButtons(FALSE);
    // The Remove button may hold the focus and has just been disabled, so the focus moves to a
    // control that still takes keys.
    if (m_rules.remarkAfterRemove) GotoDlgCtrl(GetDlgItem(IDCANCEL));
  }
  UpdateOkButton();
}

void CAppTypeListDlg::OnSetDefaultType() {
  const int selected = m_typeList.GetCurSel();
  // Covers both no selection (-1) and entry 0, which is already the default.
  if (selected <= 0) return;
  CString first, chosen;
  m_typeList.GetText(0, first);
  m_typeList.GetText(selected, chosen);
  m_typeList.DeleteString(0);
  // Putting the unmarked text back at 0 keeps the other positions unchanged, so the selected index
  // is still valid below. With marked BMP, TIF, JPG and JPG selected, the result is marked JPG,
  // BMP, TIF.
  m_typeList.InsertString(0, first.Left(3));
  m_typeList.DeleteString(static_cast<UINT>(selected));
  m_typeList.InsertString(0, chosen + m_strMark);
  m_typeList.SetCurSel(0);
}

void CAppTypeListDlg::OnBrowse() {
  const CString filter =
      center::settings::loadedText(kProgramsFilterName) + " (*.exe)|*.exe|" + center::settings::loadedText(kAllFilesFilterName) + " (*.*)|*.*||";
  CFileDialog open(TRUE, "exe", nullptr, 0, filter, this);
  if (open.DoModal() != IDOK) {
    if (m_rules.updateAfterBrowseCancel) UpdateOkButton();
    return;
  }
  // Without this rule the file name, extension included, replaces any name already typed. With it,
  // only an empty name is filled, up to the last point: "paint.exe" gives "paint".
  if (!m_rules.browseTitleIntoEmptyName) {
    SetDlgItemText(m_rules.nameId, open.GetFileName());
  } else if (FieldText(m_rules.nameId).IsEmpty()) {
    const CString file = open.GetFileName();
    const int point = file.ReverseFind('.');
    SetDlgItemText(m_rules.nameId, point >= 0 ? file.Left(point) : CString());
  }
  SetDlgItemText(m_rules.pathId, open.GetPathName());
  UpdateOkButton();
}

void CAppTypeListDlg::OnOK() {
  const CString name = FieldText(m_rules.nameId).Left(kNameLength);
  const CString path = FieldText(m_rules.pathId).Left(kPathLength);
  if (m_pAppInfo) {
    StoreText(m_pAppInfo->szDisplayName, name);
    StoreText(m_pAppInfo->szAppPath, path);
    // Comes after the display name is stored because an override may build on it, as the standard
    // dialog's short name does. Name and path are written before the path check, so they stay in
    // the record even if the check keeps the dialog open.
    WriteBeforeCheck(*m_pAppInfo);
  }
  WIN32_FIND_DATAA found{};
  // Only existence matters, so the find data goes unused. An empty path counts as not found
  // without a search.
  HANDLE search = path.IsEmpty() ? INVALID_HANDLE_VALUE : FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) {
    MessageBeep(0x00FFFFFF);
    CWnd* field = GetDlgItem(m_rules.pathId);
    GotoDlgCtrl(field);
    // Selects the whole path so that typing replaces it.
    field->SendMessage(EM_SETSEL, 0, -1);
    return;
  }
  FindClose(search);
  if (m_pAppInfo) {
    StoreText(m_pAppInfo->szFileTypes, JoinedTypes());
    // Must precede EndDialog, since overrides read the panel name from a live combo box.
    WriteAfterCheck(*m_pAppInfo);
  }
  EndDialog(1);
}

void CAppTypeListDlg::OnCancel() { EndDialog(0); }

void CAppTypeListDlg::OnHelp() { ShowHelp(); }

BOOL CAppTypeListDlg::OnHelpInfo(HELPINFO* info) {
  ShowHelp();
  return CDialog::OnHelpInfo(info);
}
