// The booklet options dialog of the side menu: how many sheets are folded
// into one bundle and whether an instruction sheet prints. Ports that
// cannot print the instruction sheet turn it off at opening, which stays
// even when the dialog is cancelled; otherwise only OK writes.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/TransStaticEdit.h"
#include "ui/util/transbkstatic.h"

class PPDevModeManager;

class CBookletDlg : public CDialog {
 public:
  CBookletDlg();

  // Before every modal run.
  void SetManager(PPDevModeManager* manager) { m_pManager = manager; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  void OnBundleChosen();
  void OnInstructionSheet();
  void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  PPDevModeManager* m_pManager = nullptr;
  LONG m_lSheetsPerBundle = 8;
  LONG m_lInstructionSheet = 1;
  CGUIFont m_font;
  TransStaticEdit m_text1;
  TransStaticEdit m_text2;
  transbkstatic m_bundleLabel;
};
