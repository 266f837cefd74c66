// Plain stand-ins of the file preview page's two small dialogs, until the
// dialogs themselves are built: the new folder's name (template 2089) and
// the delete question (template 2271, Yes 6 and No 7).
#pragma once

#include "platform/classlib/classlib.h"

class TextOptionsDlgStandIn : public CDialog {
 public:
  TextOptionsDlgStandIn() : CDialog(2089u, nullptr) {}

  void SetFolder(const CString& folder) { m_strFolder = folder; }
  void SetFolderLength(int length) { m_nFolderLength = length; }
  // The name typed, after OK.
  CString GetName() const { return m_strName; }

  CString m_strFolder;
  int m_nFolderLength = 0;

 protected:
  void OnOK() override;

 private:
  CString m_strName;
};

class TextPageNoticeDlgStandIn : public CDialog {
 public:
  TextPageNoticeDlgStandIn() : CDialog(2271u, nullptr) {}

  int m_nItemCount = 0;
  int m_bFolders = 0;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
