// The question before an album page is deleted, with the check box that
// keeps it asked ("AlbumDeletePageRemind" in the center key). The album's
// DeletePage shows it while the value is 1 (or cannot be read).
#pragma once

#include "platform/classlib/classlib.h"

class CAlbumDeleteWarningDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 24084;
  static constexpr int kRemindBox = 24085;
  static constexpr int kYesButton = 24086;
  static constexpr int kNoButton = 24087;

  explicit CAlbumDeleteWarningDlg(CWnd* parent = nullptr);

  // The stored value: 1 when it is missing or cannot be read.
  static DWORD ReadRemind();

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnYes();
  afx_msg void OnNo();
  DECLARE_MESSAGE_MAP()

 private:
  void storeRemind();
};
