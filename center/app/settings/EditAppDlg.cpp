/*
 * Runs the modal editor of the application list. OnInitDialog attaches the controls, settles one
 * or two columns, loads the rows and reads the radio value, so the other methods rely on it having
 * run. The button handlers then change m_appList, write it to the registry and set m_bListChanged.
 * m_nMode picks both the columns and the pair of entry dialogs, so it has to be settled before the
 * columns are made. Done asks the shell to send the list and turns the answer into the dialog's
 * result.
 */
#include "center/app/settings/EditAppDlg.h"

#include "center/app/settings/AppDialogTexts.h"
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOTask.h"
#include "center/tasks/QueryTask.h"
#include "center/util/LaunchUtil.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/QzvProduct.h"
#include "ui/util/UtilityExports.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CEditAppDlg, CDialog)
ON_BN_CLICKED(CEditAppDlg::kAdd, OnAdd)
ON_BN_CLICKED(CEditAppDlg::kDelete, OnDelete)
ON_BN_CLICKED(CEditAppDlg::kEdit, OnEdit)
ON_BN_CLICKED(CEditAppDlg::kMoveDown, OnMoveDown)
ON_BN_CLICKED(CEditAppDlg::kMoveUp, OnMoveUp)
ON_BN_CLICKED(CEditAppDlg::kSetDefault, OnSetDefault)
ON_BN_CLICKED(CEditAppDlg::kDone, OnDone)
ON_BN_CLICKED(CEditAppDlg::kHelp, OnHelp)
ON_WM_HELPINFO()
ON_BN_CLICKED(CEditAppDlg::kShowGuiOn, OnShowGuiOn)
ON_BN_CLICKED(CEditAppDlg::kShowGuiOff, OnShowGuiOff)
ON_BN_CLICKED(CEditAppDlg::kSearch, OnSearch)
ON_NOTIFY(LVN_ITEMCHANGED, CEditAppDlg::kList, OnListItemChanged)
END_MESSAGE_MAP()

CEditAppDlg::CEditAppDlg() : CDialog(kTemplate, nullptr) {}

BOOL CEditAppDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const struct {
    CWnd* control;
    int id;
  } controls[] = {{&m_addButton, kAdd},           {&m_deleteButton, kDelete},     {&m_editButton, kEdit},
                  {&m_moveDownButton, kMoveDown}, {&m_moveUpButton, kMoveUp},     {&m_setDefaultButton, kSetDefault},
                  {&m_doneButton, kDone},         {&m_helpButton, kHelp},         {&m_showGuiOn, kShowGuiOn},
                  {&m_showGuiOff, kShowGuiOff},   {&m_searchButton, kSearch},     {&m_appList, kList},
                  {&m_radioCaption, kRadioCaption}, {&m_listCaption, kListCaption}};
  // Attaching comes before any other use of the members: the list calls below need its window, and
  // selecting row 0 later makes OnListItemChanged enable three of these buttons.
  for (const auto& c : controls) c.control->SubclassDlgItem(static_cast<UINT>(c.id), this);

  CString mark = center::settings::loadedText(CAppListCtrl::kDefaultSuffix);
  m_appList.SetDefaultString(mark);
  m_appList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  m_appList.ModifyStyle(0, LVS_SINGLESEL);

  // A panel that shows double-byte names takes the list with its own names.
  const CString device = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
  CAIOReturn result;
  CAIOTask query(AIO_TASK_QUERY);
  // Without a task object the query is skipped, and result is read below as it was constructed.
  if (query.operator->()) {
    query->SetTaskParams(static_cast<int>(AIO_QUERY_DBCS_PANEL), device.IsEmpty() ? nullptr : device.GetString());
    query->DoTask(&result);
  }
  QzvProduct product;
  // This only raises the mode. A caller's SetMode(1) stands whatever the panel answers, and mode 0
  // becomes 1 only if the panel and the edition's setting both say so.
  if (result.IsDBCSOPPanel() && product.CompareSetting("IDO_OPPANELAPPDOWNLOAD", CString("\x01"))) m_nMode = 1;

  // The list's own column gives way to the editor's.
  while (m_appList.DeleteColumn(0)) {
  }
  // Both layouts fill the same width: 250 + 230 = 480.
  if (m_nMode == 1) {
    m_appList.InsertColumn(0, center::settings::loadedText(kNameHeading), LVCFMT_LEFT, 250);
    m_appList.InsertColumn(1, center::settings::loadedText(kPanelNameHeading), LVCFMT_LEFT, 230);
  } else {
    m_appList.InsertColumn(0, center::settings::loadedText(kNameHeading), LVCFMT_LEFT, 480);
  }
  m_appList.ShowAppNames();
  m_bListChanged = 0;

  // The value 1 holds unless a stored one is read. A missing value throws in the inner block and
  // is created as 1; if that write throws too, the outer handler takes it and show is still 1.
  DWORD show = 1;
  m_registry.InitMode(CRegistry::MODE_PRODUCT);
  try {
    DWORD disposition = 0;
    m_registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    try {
      DWORD size = sizeof show;
      DWORD type = REG_DWORD;
      m_registry.Read(reinterpret_cast<BYTE*>(&show), &size, &type, kShowGuiValue);
    } catch (CRegistryException* e) {
      e->Delete();
      show = 1;
      m_registry.Write(kShowGuiValue, reinterpret_cast<const BYTE*>(&show), sizeof show, REG_DWORD);
    }
  } catch (CRegistryException* e) {
    // A key that cannot be made leaves the value to use when it is missing.
    e->Delete();
  }
  m_showGuiOn.SetCheck(show != 0 ? BST_CHECKED : BST_UNCHECKED);
  m_showGuiOff.SetCheck(show != 0 ? BST_UNCHECKED : BST_CHECKED);
  if (m_appList.GetItemCount() == 0) EnableSelectionButtons(FALSE);
  m_registry.Close();
  m_appList.SetFocus();
  // On an empty list this does nothing, so the buttons disabled above stay disabled.
  SelectRow(0);

  // Hiding comes after the registry work, so an edition without the radios still gets the value
  // created.
  if (!product.CompareSetting("IDO_DISPLAYCORVEXAORDEFAULT", CString("\x01"))) {
    m_radioCaption.ShowWindow(SW_HIDE);
    m_showGuiOn.ShowWindow(SW_HIDE);
    m_showGuiOff.ShowWindow(SW_HIDE);
  }
  if (product.CompareSetting("IDO_AIO_VSIONLY", CString("\x01"))) {
    SetWindowText(center::settings::loadedText(kVsiTitle));
    m_listCaption.SetWindowText(center::settings::loadedText(kVsiListCaption));
  }
  // The focus is the list's.
  return FALSE;
}

// Move down and Move up are switched only here, by whether the list has rows. OnListItemChanged
// also switches the other three by selection.
void CEditAppDlg::EnableSelectionButtons(BOOL enable) {
  for (CButton* button : {&m_deleteButton, &m_editButton, &m_moveDownButton, &m_moveUpButton, &m_setDefaultButton})
    button->EnableWindow(enable);
}

// Rows outside the list are ignored: with two rows, 0 and 1 are taken and 2 is not. The selection
// mark is set along with the state because OnEdit and OnDelete ask for the mark.
void CEditAppDlg::SelectRow(int row) {
  if (row < 0 || row >= m_appList.GetItemCount()) return;
  m_appList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_appList.SetSelectionMark(row);
  m_appList.EnsureVisible(row, FALSE);
}

void CEditAppDlg::OnAdd() {
  tagVIEWAPPINFO record{};
  // The two dialogs are different classes, so one arm is cast to the shared base to give the
  // conditional a common type. The dialogs outlive each run and keep the record pointer, so
  // SetAppInfo is needed before every DoModal.
  CAppTypeListDlg& dialog = m_nMode == 1 ? static_cast<CAppTypeListDlg&>(m_panelAddDialog) : m_addDialog;
  dialog.SetAppInfo(&record);
  dialog.m_pParentWnd = this;
  if (dialog.DoModal() == 1) {
    // Counted before the entry is added, so 0 means this is the first one.
    if (m_appList.GetItemCount() == 0) EnableSelectionButtons(TRUE);
    if (m_nMode == 1) m_appList.UpdateAppInfo(&record);
    m_appList.AddAppInfo(&record);
    m_appList.WriteAppListInRegistry();
    m_bListChanged = 1;
  }
  m_appList.SetFocus();
}

void CEditAppDlg::OnEdit() {
  const int row = m_appList.GetSelectionMark();
  if (row < 0) return;
  tagVIEWAPPINFO* record = m_appList.GetSelAppInfo();
  if (record) {
    tagVIEWAPPINFO copy;
    // The dialog works on a copy, so Cancel leaves the list's record as it was. OK copies it back
    // into the same record, which keeps its place in the list.
    std::memcpy(&copy, record, sizeof copy);
    CAppTypeListDlg& dialog = m_nMode == 1 ? static_cast<CAppTypeListDlg&>(m_panelEditDialog) : m_editDialog;
    dialog.SetAppInfo(&copy);
    dialog.m_pParentWnd = this;
    if (dialog.DoModal() == 1) {
      std::memcpy(record, &copy, sizeof copy);
      if (m_nMode == 1) m_appList.UpdateAppInfo(record);
      m_appList.RefreshAppNames();
      m_appList.WriteAppListInRegistry();
      m_bListChanged = 1;
    }
  }
  // The row noted at the start is selected again, after Cancel as well as after a refresh of the
  // names.
  SelectRow(row);
  m_appList.SetFocus();
}

void CEditAppDlg::OnDelete() {
  if (m_appList.GetSelectionMark() < 0 || !m_appList.GetSelAppInfo()) return;
  if (QzvMessageBox(m_hWnd, center::settings::loadedText(kDeleteQuestion), center::settings::loadedText(kDeleteCaption), MB_YESNO | MB_ICONINFORMATION) != IDYES) {
    m_appList.SetFocus();
    return;
  }
  m_appList.RemoveAppName();
  // The count is taken after the removal: deleting the only row gives 0 and disables the five
  // buttons.
  if (m_appList.GetItemCount() == 0) EnableSelectionButtons(FALSE);
  m_appList.WriteAppListInRegistry();
  m_bListChanged = 1;
}

void CEditAppDlg::TakeListResult(int changed) {
  // A move up on the first row writes nothing and leaves the flag as it was, so a 1 from an
  // earlier change stays.
  if (changed != 1) return;
  m_appList.WriteAppListInRegistry();
  m_bListChanged = 1;
}

void CEditAppDlg::OnMoveDown() { TakeListResult(m_appList.MoveDown()); }

void CEditAppDlg::OnMoveUp() { TakeListResult(m_appList.MoveUp()); }

void CEditAppDlg::OnSetDefault() { TakeListResult(m_appList.SetDefaultApp()); }

void CEditAppDlg::OnSearch() {
  BeginWaitCursor();
  m_searchDialog.m_nMode = m_nMode;
  m_searchDialog.m_pParentWnd = this;
  if (m_searchDialog.DoModal() == 1) {
    // Nothing is written here, because the search dialog has already stored the list; the rows are
    // only loaded again. The buttons are enabled only if that gave at least one row.
    if (m_appList.ShowAppNames() > 0) EnableSelectionButtons(TRUE);
    m_bListChanged = 1;
  }
  SelectRow(0);
  m_appList.SetFocus();
  EndWaitCursor();
}

void CEditAppDlg::OnDone() {
  const BOOL sent = AIOMainDlg::DoOpPanelDownload();
  // Set even when sending failed, so the caller must not take IDCANCEL to mean an unchanged list.
  m_bListChanged = 1;
  EndDialog(sent ? IDOK : IDCANCEL);
}

void CEditAppDlg::OnHelp() { CLaunchUtil::LaunchHelp(kHelpTopic, CString(center::settings::kCenterHelpFile)); }

BOOL CEditAppDlg::OnHelpInfo(HELPINFO* info) {
  OnHelp();
  return CDialog::OnHelpInfo(info);
}

void CEditAppDlg::WriteShowGui(DWORD value) {
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  try {
    DWORD disposition = 0;
    key.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    key.Write(kShowGuiValue, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
  } catch (CRegistryException* e) {
    // The radios keep showing what is stored.
    e->Delete();
    key.Close();
    // The click has already moved the radios, so a failed write sets them to the opposite of
    // value: a 0 that cannot be stored leaves On checked and Off unchecked.
    m_showGuiOn.SetCheck(value != 0 ? BST_UNCHECKED : BST_CHECKED);
    m_showGuiOff.SetCheck(value != 0 ? BST_CHECKED : BST_UNCHECKED);
    return;
  }
  key.Close();
  m_showGuiOn.SetCheck(value != 0 ? BST_CHECKED : BST_UNCHECKED);
  m_showGuiOff.SetCheck(value != 0 ? BST_UNCHECKED : BST_CHECKED);
}

void CEditAppDlg::OnShowGuiOn() { WriteShowGui(1); }

void CEditAppDlg::OnShowGuiOff() { WriteShowGui(0); }

void CEditAppDlg::OnListItemChanged(NMHDR*, LRESULT* result) {
  // GetNextItem answers -1 when no row is selected, which disables the three buttons that need
  // one.
  const BOOL selected = m_appList.GetNextItem(-1, LVNI_SELECTED) >= 0;
  m_deleteButton.EnableWindow(selected);
  m_editButton.EnableWindow(selected);
  m_setDefaultButton.EnableWindow(selected);
  *result = 0;
}
