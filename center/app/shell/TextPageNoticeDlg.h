// The file preview page's delete question: how many items are chosen and
// whether they are folders or files. Yes answers 6 and No 7; Escape and
// the close box cancel (the page deletes only on 6).
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/transbkstatic.h"

class CTextPageNoticeDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 2271;
  static constexpr int kYes = 2134, kNo = 2135, kHeading = 2136, kQuestion = 2137, kCount = 2138;

  CTextPageNoticeDlg();

  int m_nItemCount = 0;
  // 1: the chosen items are folders.
  int m_bFolders = 0;

  BOOL OnInitDialog() override;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnYes();
  afx_msg void OnNo();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kFilesHeading = 3848, kFoldersHeading = 3849, kFoldersQuestion = 3850,
                        kFilesQuestion = 3851;

  CButton m_yes, m_no;
  transbkstatic m_heading, m_question, m_count;
};
