#include "ui/util/CQZFolderDialog.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CQZFolderDialog, CDialog)

CQZFolderDialog::CQZFolderDialog(const char* title, const char* selectedFolder, CWnd* pParent, UINT flags)
    : CDialog(static_cast<LPCSTR>(nullptr), pParent) {
  if (selectedFolder) SetSelectedFolder(selectedFolder);
  m_bi.hwndOwner = pParent ? pParent->m_hWnd : nullptr;
  m_bi.lpszTitle = title;
  m_bi.pszDisplayName = m_szDisplayName;
  m_bi.ulFlags = flags;
  m_bi.lpfn = &BrowseCallbackProc;
  m_bi.lParam = reinterpret_cast<LPARAM>(this);
}

BOOL CQZFolderDialog::SetSelectedFolder(const char* path) {
  const std::size_t length = path ? strnlen(path, MAX_PATH - 1) : 0;
  if (length) std::memcpy(m_szSelectedFolder, path, length);
  m_szSelectedFolder[length] = '\0';
  return TRUE;
}

INT_PTR CQZFolderDialog::DoModal() {
  // The browser is modal to the owner: it disables the owner while it shows
  // and enables it again when it ends.
  if (m_pParentWnd) m_bi.hwndOwner = m_pParentWnd->m_hWnd;
  AfxModalScope filter;
  LPITEMIDLIST chosen = SHBrowseForFolderA(&m_bi);
  if (!chosen) return -1;
  const BOOL hasPath = SHGetPathFromIDListA(chosen, m_szFolderPath);
  if (!hasPath) m_szFolderPath[0] = '\0';
  // The chosen list is freed whether or not it has a path.
  LPMALLOC allocator = nullptr;
  if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator) {
    allocator->Free(chosen);
    allocator->Release();
  }
  return hasPath ? IDOK : IDCANCEL;
}

void CQZFolderDialog::OnInitialized() {
  if (m_szSelectedFolder[0]) SetSelection(m_szSelectedFolder);
}

void CQZFolderDialog::OnSelChanged(ITEMIDLIST*) {}

BOOL CQZFolderDialog::OnValidateFailed(const char*) { return TRUE; }

void CQZFolderDialog::EnableOK(BOOL enable) { ::SendMessageA(m_hBrowser, BFFM_ENABLEOK, 0, enable); }

void CQZFolderDialog::SetSelection(ITEMIDLIST* list) {
  ::SendMessageA(m_hBrowser, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(list));
}

void CQZFolderDialog::SetSelection(const char* path) {
  ::SendMessageA(m_hBrowser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path));
}

void CQZFolderDialog::SetStatusText(const char* text) {
  ::SendMessageA(m_hBrowser, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(text));
}

int CQZFolderDialog::BrowseCallbackProc(HWND window, UINT message, LPARAM lParam, LPARAM data) {
  auto* dialog = reinterpret_cast<CQZFolderDialog*>(data);
  // A selection made by a handler calls back inside it: the outer call
  // keeps its window.
  HWND outer = dialog->m_hBrowser;
  dialog->m_hBrowser = window;
  if (message == BFFM_INITIALIZED) dialog->OnInitialized();
  else if (message == BFFM_SELCHANGED) dialog->OnSelChanged(reinterpret_cast<ITEMIDLIST*>(lParam));
  dialog->m_hBrowser = outer;
  return 0;
}
