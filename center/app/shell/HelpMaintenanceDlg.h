// The center's help and maintenance dialog, opened by the main window's
// tools link and by the screen tester: links to the tabs of the outside
// status program, to topics of the center's help file, to the About box
// and to the fax set-up. The edition decides which links show: a VSI-only
// edition hides the help links and moves the status and About links up
// into their places; the fax part shows only in standalone-fax editions.
//
// The status program is started by its full path in the printer driver's
// folder, named as the application, with the arguments as the program
// reads them ("/M=<product> /T=<tab> /L=a"); a start that fails is told
// in message 33 and the dialog stays.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/QzvProduct.h"
#include "ui/util/transbkstatic.h"

class CHelpMaintenanceDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 150;
  static constexpr int kAlignLink = 1013, kCleanLink = 1014, kHelpLink1 = 1015, kHelpLink2 = 1016,
                       kHelpLink3 = 1017, kStatusLink = 1018, kInkLink = 1019, kTestPageLink = 1020,
                       kSettingsLink = 1021, kAboutLink = 2106, kFaxLink = 2101, kClose = 2054, kHeading = 1027,
                       kText = 1100, kFaxHeading = 1028, kFaxText = 1101, kFaxBand = 1104, kHeadingBand = 1105;

  // The product's file names the center takes from the shared table.
  static constexpr const char* kHelpFile = "pnqtsccp.hlp";
  static constexpr const char* kDriverFolder = "\\spool\\drivers\\w32x86\\";
  static constexpr const char* kStatusProgram = "pnqtpswx.exe";

  CHelpMaintenanceDlg();
  ~CHelpMaintenanceDlg() override;

  BOOL OnInitDialog() override;
  // Opens the status program on one of its tabs (100 to 105).
  void RunStatusProgram(int tab);
  // The status program's full path in the printer driver's folder.
  static CString StatusProgramPath();

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  afx_msg void OnAlign();
  afx_msg void OnClean();
  afx_msg void OnHelp1();
  afx_msg void OnHelp2();
  afx_msg void OnHelp3();
  afx_msg void OnStatus();
  afx_msg void OnInk();
  afx_msg void OnTestPage();
  afx_msg void OnSettings();
  afx_msg void OnAbout();
  afx_msg void OnFaxSetup();
  afx_msg void OnCloseButton();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kIcon = 128, kLinkBitmap = 142, kBandBitmap = 169, kCloseNormal = 2006,
                        kClosePressed = 2007, kHeadingSizeText = 10043, kNotStartedText = 33;
  static constexpr int kFaxAlreadyRunningNotice = 21;

  // The eleven links, in the order the dialog paints them.
  CGUIUrlLink* Link(int index);
  void LayOutForVsiOnly();

  CGUIUrlLink m_alignLink, m_cleanLink, m_helpLink1, m_helpLink2, m_helpLink3, m_statusLink, m_inkLink,
      m_testPageLink, m_settingsLink, m_aboutLink, m_faxLink;
  CGUIButton m_closeButton;
  transbkstatic m_heading, m_text, m_faxHeading, m_faxText;
  CTransStaticBmp m_faxBand, m_headingBand;
  CRegistry m_registry;
  QzvProduct m_product;
  HICON m_hIcon = nullptr;
};
