// The folder picker of the installation medium: the system's file dialog
// in its old look on the library's own template (1536), which keeps a
// folder as the person points at it. The post-install side asks for a
// drive with it when no install folder is recorded; OK answers the drive
// box's drive, as "d:".
#pragma once

#include "platform/classlib/classlib.h"

class CDirPick : public CFileDialog {
 public:
  DECLARE_DYNAMIC(CDirPick)
  static constexpr UINT kTemplate = 1536;
  static constexpr UINT kDefaultTitle = 6264;
  // The old look's standard controls the template holds.
  static constexpr int kNameBox = 1152;
  static constexpr int kFolders = 1121;
  static constexpr int kDrives = 1137;

  CDirPick(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr, DWORD dwFlags = 0,
           LPCSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);
  ~CDirPick() override;

  // Shows the picker owned by `owner` with `title` (null: the library's
  // own); IDOK or IDCANCEL.
  int DoPick(HWND owner, LPCSTR title);
  CString GetFolder() const { return m_strFolder; }

 protected:
  // Messages run in this library's module state, so that its template and
  // strings are found.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnLBSelChangedNotify(UINT nIDBox, UINT iCurSel, UINT nCode) override;
  afx_msg void OnNameChange();
  afx_msg void OnFolderChange() override;
  DECLARE_MESSAGE_MAP()

 private:
  // The process's current folder becomes the answer and shows in the name
  // box.
  void TakeCurrentFolder();

  CString m_strFolder;
  CString m_strTitle;
  char m_szPicked[261] = {};
};
