// The post-install wizard's first page: the welcome, the step bar and the
// question whether the print heads are aligned now. Continue prints the
// alignment pattern through the host and moves to the alignment page, or
// skips to the applications; the page also writes the job status window's
// and the sound's defaults into the printer's settings.
#pragma once

#include "ui/util/CGUIFont.h"
#include "ui/util/CRegistry.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/postinstall/CPostInstallStepBar.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

class CInstallBackendPage1 : public CSkinnedWizardPage {
 public:
  DECLARE_DYNAMIC(CInstallBackendPage1)
  static constexpr UINT kTemplate = 6094;
  CInstallBackendPage1();
  ~CInstallBackendPage1() override;

  // Writes each default the printer's settings do not hold yet.
  void SaveJobStatusDefaults();
  // True when the printer may print now; the not-ready dialog has told the
  // user why not.
  BOOL IsPrinterReady();

  // The pattern the page sends for the ink record (a file name, or empty
  // for none) and the usage events that go with it.
  struct AlignmentFile {
    CString file;
    std::vector<WORD> usageEvents;
    // The edition's name of the pattern, for the log.
    CString option;
  };
  static AlignmentFile ChooseAlignmentFile(const INKINFO& ink, bool automatic);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  afx_msg void OnContinueButton();
  afx_msg void OnExitButton();
  afx_msg void OnBackButton();
  afx_msg void OnCheckBox();
  DECLARE_MESSAGE_MAP()

  CGUIButton m_btnContinue;
  CGUIButton m_btnExit;
  CGUIButton m_btnBack;
  CButton m_chkAlign;
  CTransStaticBmp m_bmpPrinter;
  CPostInstallStepBar m_bar;
  transbkstatic m_Text1;
  transbkstatic m_Text2;
  transbkstatic m_Text3;
  transbkstatic m_Text4;
  transbkstatic m_Text5;
  CRegistry m_Registry;
  CGUIFont m_Font;
};
