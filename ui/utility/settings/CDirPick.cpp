#include "ui/utility/settings/CDirPick.h"

#include "platform/files/files.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CDirPick, CFileDialog)

BEGIN_MESSAGE_MAP(CDirPick, CFileDialog)
ON_EN_CHANGE(CDirPick::kNameBox, OnNameChange)
ON_LBN_SELCHANGE(CDirPick::kFolders, OnFolderChange)
END_MESSAGE_MAP()

CDirPick::CDirPick(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags, LPCSTR lpszFilter,
                   CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd) {}

CDirPick::~CDirPick() = default;

LRESULT CDirPick::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CFileDialog::WindowProc(message, wParam, lParam);
}

int CDirPick::DoPick(HWND owner, LPCSTR title) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::memset(m_szPicked, 0, sizeof m_szPicked);
  // The title must outlive the dialog.
  if (title) m_strTitle = title;
  else m_strTitle.LoadString(kDefaultTitle);
  // The record's first form, as the old look was written for; the flags
  // given at construction give way to the picker's own.
  m_ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  m_ofn.hwndOwner = owner;
  m_ofn.hInstance = AfxGetResourceHandle();
  m_ofn.lpstrFilter = nullptr;
  m_ofn.lpstrCustomFilter = nullptr;
  m_ofn.nMaxCustFilter = 0;
  m_ofn.nFilterIndex = 0;
  m_ofn.lpstrFile = m_szPicked;
  m_ofn.nMaxFile = sizeof m_szPicked;
  m_ofn.lpstrTitle = m_strTitle;
  m_ofn.lpTemplateName = MAKEINTRESOURCEA(kTemplate);
  m_ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_NOVALIDATE | OFN_PATHMUSTEXIST;
  // DoModal takes the owner from the parent window it was given.
  CWnd* const given = m_pParentWnd;
  if (owner) m_pParentWnd = CWnd::FromHandle(owner);
  const INT_PTR result = DoModal();
  m_pParentWnd = given;
  return static_cast<int>(result);
}

BOOL CDirPick::OnInitDialog() {
  CFileDialog::OnInitDialog();
  SetDlgItemText(kNameBox, "");
  return TRUE;
}

void CDirPick::OnNameChange() { GetDlgItemText(kNameBox, m_strFolder); }

void CDirPick::OnFolderChange() { TakeCurrentFolder(); }

void CDirPick::OnLBSelChangedNotify(UINT nIDBox, UINT, UINT) {
  if (nIDBox == static_cast<UINT>(kFolders)) TakeCurrentFolder();
}

void CDirPick::TakeCurrentFolder() {
  char folder[261] = {};
  const DWORD length = ::GetCurrentDirectoryA(260, folder);
  // A folder longer than the buffer reports its size and fills nothing.
  m_strFolder = length < 260 ? CString(folder) : CString();
  // Showing it changes the name box, which takes the same text.
  SetDlgItemText(kNameBox, m_strFolder);
}

void CDirPick::OnOK() {
  // The drive box names the drive as "c:"; that is the answer.
  CString drive;
  GetDlgItemText(kDrives, drive);
  m_strFolder = drive.Left(2);
  CDialog::OnOK();
}
