/*
 * Asks for a new folder's name and ends with IDOK only once the name passes its checks. The caller
 * sets the folder and its length before DoModal, because OnInitDialog derives the name's limit
 * from that length and fills the edit through DoDataExchange. OnOK reads the edit back through the
 * same exchange, checks the characters and then the disk. It creates no folder itself.
 */
#include "center/app/shell/TextOptionsDlg.h"

#include "ui/util/UtilityExports.h"

#include <algorithm>

namespace {

constexpr char kBadNameCharacters[] = "\"*/:<>?\\|";

CString loadedText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

CTextOptionsDlg::CTextOptionsDlg() : CDialog(kTemplate, nullptr) {}

BOOL CTextOptionsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_folderLabel.SubclassDlgItem(kFolderLabel, this);
  m_folder.SubclassDlgItem(kFolder, this);
  m_nameLabel.SubclassDlgItem(kNameLabel, this);
  m_folder.SetWindowText(m_strFolder);
  m_folder.UpdateText(m_strFolder);
  // A folder already at the longest path still takes one character, and
  // the edit keeps no limit of its own.
  const bool noRoom = m_nFolderLength >= kLongestPath;
  // A folder of 100 characters leaves min(146, 180) = 146, and one of 9 leaves 180, not 237.
  m_nMaxNameLength = noRoom ? 1 : std::min(kLongestPath - m_nFolderLength, kLongestName);
  m_strName = loadedText(kDefaultName).Left(m_nMaxNameLength);
  if (!noRoom) SendDlgItemMessage(kName, EM_LIMITTEXT, static_cast<WPARAM>(m_nMaxNameLength), 0);
  UpdateData(FALSE);
  return TRUE;
}

void CTextOptionsDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Text(exchange, kName, m_strName);
  DDV_MaxChars(exchange, m_strName, m_nMaxNameLength);
}

void CTextOptionsDlg::FocusName(bool selectAll) {
  CWnd* edit = GetDlgItem(kName);
  if (!edit) return;
  edit->SetFocus();
  if (selectAll) edit->SendMessage(EM_SETSEL, 0, -1);
}

void CTextOptionsDlg::OnOK() {
  // UpdateData fails when the exchange rejects the name, and the dialog then stays open.
  if (!UpdateData(TRUE)) return;
  if (m_strName.FindOneOf(kBadNameCharacters) >= 0) {
    QzvMessageBox(m_hWnd, loadedText(kBadNameText), loadedText(kBadNameCaption), MB_OK);
    FocusName(true);
    return;
  }
  CString path = m_strFolder;
  if (path.IsEmpty() || path[path.GetLength() - 1] != '\\') path += "\\";
  path += m_strName;
  const BOOL exists = m_finder.FindFile(path);
  m_finder.Close();
  if (exists) {
    QzvMessageBox(m_hWnd, loadedText(kExistsText), loadedText(kExistsCaption), MB_OK);
    // The existing name is left unselected, so it can be altered rather than retyped.
    FocusName(false);
    return;
  }
  EndDialog(IDOK);
}
