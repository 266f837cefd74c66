// The system's dialogs as class-library dialogs: CCommonDialog, and
// CFileDialog and CColorDialog over the dialogs of platform/commdlg.
#include "platform/classlib/classlib.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

void CCommonDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  Default();
}

void CCommonDialog::OnCancel() { Default(); }

namespace {

// The object DoModal shows, until the hook attaches it to its window.
thread_local CFileDialog* fileDialogBeingShown = nullptr;

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : CCommonDialog(parent), m_bOpenFileDialog(openFileDialog) {
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = sizeof m_szFileName;
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
  m_ofn.Flags = flags | OFN_ENABLEHOOK | OFN_EXPLORER;
  m_ofn.lpfnHook = &AfxFileDialogHook;
  m_ofn.hInstance = AfxGetResourceHandle();
  if (defaultExtension) {
    m_strDefExt = defaultExtension;
    m_ofn.lpstrDefExt = m_strDefExt;
  }
  if (fileName) {
    const std::size_t length = strnlen(fileName, sizeof m_szFileName - 1);
    std::memcpy(m_szFileName, fileName, length);
  }
  if (filter) {
    // The record's form: each '|' a NUL, the last one doubled by the
    // string's own end.
    std::string pairs = filter;
    std::replace(pairs.begin(), pairs.end(), '|', '\0');
    m_strFilter = CString(pairs);
    m_ofn.lpstrFilter = m_strFilter.GetString();
  }
}

INT_PTR CFileDialog::DoModal() {
  if (m_hWnd) return -1;
  CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  m_ofn.hwndOwner = AfxHwndOf(owner);
  m_bModal = true;
  AfxModalScope filter;
  CFileDialog* const outer = fileDialogBeingShown;
  fileDialogBeingShown = this;
  const BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
  fileDialogBeingShown = outer;
  m_bModal = false;
  return chosen ? IDOK : IDCANCEL;
}

UINT_PTR AfxFileDialogHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static const UINT fileOk = ::RegisterWindowMessageA(FILEOKSTRINGA);
  static const UINT selectionChanged = ::RegisterWindowMessageA(LBSELCHSTRINGA);
  if (message == WM_INITDIALOG) {
    CFileDialog* dialog = fileDialogBeingShown;
    if (!dialog || dialog->m_hWnd || !dialog->SubclassWindow(window)) return TRUE;
    return static_cast<UINT_PTR>(dialog->OnInitDialog());
  }
  auto* dialog = dynamic_cast<CFileDialog*>(CWnd::FromHandlePermanent(window));
  if (!dialog) return 0;
  if (message == fileOk) return static_cast<UINT_PTR>(dialog->OnFileNameOK());
  if (message == selectionChanged) {
    dialog->OnLBSelChangedNotify(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
  }
  return 0;
}

BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* notice = reinterpret_cast<const OFNOTIFYA*>(lParam);
  if (!notice) return FALSE;
  switch (notice->hdr.code) {
    case CDN_INITDONE:
      OnInitDone();
      return TRUE;
    case CDN_SELCHANGE:
      OnFileNameChange();
      return TRUE;
    case CDN_FOLDERCHANGE:
      OnFolderChange();
      return TRUE;
    case CDN_TYPECHANGE:
      OnTypeChange();
      return TRUE;
    case CDN_FILEOK:
      *result = OnFileNameOK();
      return TRUE;
    default:
      return CCommonDialog::OnNotify(wParam, lParam, result);
  }
}

CString CFileDialog::askDialog(UINT message) const {
  char text[MAX_PATH] = {};
  const LRESULT size = ::SendMessageA(::GetParent(m_hWnd), message, sizeof text, reinterpret_cast<LPARAM>(text));
  return size < 0 ? CString() : CString(text);
}

CString CFileDialog::GetPathName() const {
  if (explorerShows()) return askDialog(CDM_GETFILEPATH);
  return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const {
  const CString path = GetPathName();
  return path.Mid(path.ReverseFind('\\') + 1);
}

CString CFileDialog::GetFileExt() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
  if (explorerShows()) return askDialog(CDM_GETFOLDERPATH);
  const CString path(m_ofn.lpstrFile);
  const int cut = path.ReverseFind('\\');
  return cut < 0 ? CString() : path.Left(cut == 2 ? 3 : cut);
}

void CFileDialog::SetControlText(int id, LPCSTR text) {
  if (explorerShows())
    ::SendMessageA(::GetParent(m_hWnd), CDM_SETCONTROLTEXT, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(text));
}

void CFileDialog::HideControl(int id) {
  if (explorerShows()) ::SendMessageA(::GetParent(m_hWnd), CDM_HIDECONTROL, static_cast<WPARAM>(id), 0);
}

void CFileDialog::SetDefExt(LPCSTR extension) {
  if (explorerShows()) ::SendMessageA(::GetParent(m_hWnd), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(extension));
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CCommonDialog(parent) {
  m_cc.lStructSize = sizeof m_cc;
  m_cc.rgbResult = initial;
  m_cc.lpCustColors = GetSavedCustomColors();
  m_cc.Flags = flags | CC_RGBINIT;
}

COLORREF* CColorDialog::GetSavedCustomColors() {
  static COLORREF colours[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                 RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                 RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                 RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
  return colours;
}

INT_PTR CColorDialog::DoModal() {
  if (m_hWnd) return -1;
  CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  m_cc.hwndOwner = AfxHwndOf(owner);
  m_bModal = true;
  AfxModalScope filter;
  const BOOL chosen = ::ChooseColorA(&m_cc);
  m_bModal = false;
  return chosen ? IDOK : IDCANCEL;
}
