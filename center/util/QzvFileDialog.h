// The open and save dialog of the center: the framework's file dialog that
// opens in the folder where the user last saved a scan (for a first use in
// My Documents for document formats, My Pictures otherwise) and remembers
// the folder of every accepted file. The center's save command and the
// scan-to-file tasks run it on the stack.
#pragma once

#include "platform/classlib/classlib.h"

#include <memory>

class CQzvFileDialog : public CFileDialog {
 public:
  // As the framework's file dialog; `useSavedDir` nonzero opens in the last
  // saved folder when there is one.
  CQzvFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                 CWnd* parent, int useSavedDir);
  ~CQzvFileDialog() override;
  CQzvFileDialog(const CQzvFileDialog&) = delete;
  CQzvFileDialog& operator=(const CQzvFileDialog&) = delete;

  INT_PTR DoModal() override;
  // 1 when an initial folder was set.
  int GetDefaultDir();

 protected:
  // Stores the accepted file's folder; the name is always accepted (0).
  BOOL OnFileNameOK() override;

 private:
  int m_bUseSavedDir;
  std::unique_ptr<char[]> m_pInitialDir;
  CString m_strFilterText;
};
