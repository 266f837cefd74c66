/*
 * Chooses the folder a file dialog opens in and stores the folder of the file accepted in it.
 * DoModal makes the choice anew before each showing, so a folder stored by OnFileNameOK serves the
 * next dialog that asks for the saved one. The framework's m_ofn holds only a plain pointer into
 * m_pInitialDir, so the two have to change together.
 */
#include "center/util/QzvFileDialog.h"

#include "center/util/UtilFunc.h"
#include "ui/util/CSpy.h"

#include <cstring>
#include <new>

namespace {

// Filters whose first description names a document format.
constexpr const char* kDocumentFilters[] = {"RTF(*.rtf)|*.rtf|PDF(*.pdf)|*.pdf|TXT(*.txt)|*.txt||",
                                            "PDF(*.pdf)|*.pdf||"};

}  // namespace

CQzvFileDialog::CQzvFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags,
                               LPCSTR filter, CWnd* parent, int useSavedDir)
    : CFileDialog(openFileDialog, defaultExtension, fileName, flags, filter, parent),
      m_bUseSavedDir(useSavedDir),
      m_strFilterText(filter ? filter : "") {}

// This runs before the members and the base are destroyed, so the base is not left with a pointer
// to a freed buffer.
CQzvFileDialog::~CQzvFileDialog() { m_ofn.lpstrInitialDir = nullptr; }

INT_PTR CQzvFileDialog::DoModal() {
  GetDefaultDir();
  return CFileDialog::DoModal();
}

int CQzvFileDialog::GetDefaultDir() {
  // Cleared before its buffer is freed, so the returns with 0 below leave no dangling pointer.
  m_ofn.lpstrInitialDir = nullptr;
  m_pInitialDir.reset();
  CString saved;
  if (m_bUseSavedDir && CUtilFunc::GetSaveToDir(saved) && !saved.IsEmpty()) {
    m_pInitialDir.reset(new (std::nothrow) char[static_cast<std::size_t>(saved.GetLength()) + 1]);
    if (!m_pInitialDir) return 0;
    std::memcpy(m_pInitialDir.get(), static_cast<LPCSTR>(saved), static_cast<std::size_t>(saved.GetLength()) + 1);
    m_ofn.lpstrInitialDir = m_pInitialDir.get();
    return 1;
  }
  const int bar = m_strFilterText.Find('|');
  // "PDF(*.pdf)|*.pdf||" gives "PDF(*.pdf)"; a text without a bar is taken whole.
  const CString description = bar < 0 ? m_strFilterText : m_strFilterText.Left(bar);
  bool document = false;
  // "TXT(*.txt)" occurs inside the first list and so means a document, while "JPEG(*.jpg)" occurs
  // in neither. An empty description is found in any text, so a dialog without a filter counts as
  // one for documents.
  for (const char* filter : kDocumentFilters)
    document = document || std::strstr(filter, static_cast<LPCSTR>(description)) != nullptr;
  char folder[MAX_PATH] = {};
  const int found = document ? CUtilFunc::GetMyDocumentsDirectory(folder, sizeof folder)
                             : CUtilFunc::GetMyPicturesDirectory(folder, sizeof folder);
  if (!found) return 0;
  m_pInitialDir.reset(new (std::nothrow) char[MAX_PATH]());
  if (!m_pInitialDir) return 0;
  std::memcpy(m_pInitialDir.get(), folder, sizeof folder);
  m_ofn.lpstrInitialDir = m_pInitialDir.get();
  return 1;
}

BOOL CQzvFileDialog::OnFileNameOK() {
  // The folder, without a trailing backslash: a file's path or a folder
  // with one would not be given back as the next dialog's folder.
  const CString path = GetPathName();
  const int cut = path.ReverseFind('\\');
  CString folder = cut < 0 ? CString() : path.Left(cut);
  if (!CUtilFunc::UpdateSaveToDir(folder))
    CSpy().OutputData(CString("Update save to directory in registry in CQzvFileDialog::OnOK failed"));
  // FALSE tells the framework to accept the name, so a folder that could not be stored does not
  // keep the dialog open.
  return FALSE;
}
