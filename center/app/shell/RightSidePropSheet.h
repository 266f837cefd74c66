// RightSidePropSheet: the right half of the center's main dialog, a
// tab-less child sheet that owns every right-side task page and shows one
// at a time. Pages change only by code, by index (the main dialog, the
// panels of the main pages and the task pages ask); the keyboard never
// turns them. One step of history lets a task page's Back return both
// sheets to what was shown before.
//
// The main dialog constructs it, hands it the left sheet (SetLeftSheet),
// creates it as a child (Create) and chooses pages with ShowPage.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/app/pages/AlbumPage.h"
#include "center/app/pages/EditTextPage.h"
#include "center/app/pages/EmailPage.h"
#include "center/app/pages/FaxPage.h"
#include "center/app/pages/FileMainRightSidePage.h"
#include "center/app/pages/MainRightSidePage.h"
#include "center/app/pages/ModifyImagePage.h"
#include "center/app/pages/NupPage.h"
#include "center/app/pages/PosterPage.h"
#include "center/app/pages/ResizePage.h"
#include "center/app/pages/MultiPhotoPage.h"
#include "center/app/pages/NetworkMainPage.h"
#include "center/app/pages/TemplateRepeatPage.h"
#include "center/app/pages/ThreeDPage.h"
#include "center/app/pages/ScanFilePage.h"
#include "center/app/pages/ScanToDocMgrPage.h"
#include "center/app/shell/SidePageStandIns.h"
#include "platform/classlib/classlib.h"

class LeftSidePropSheet;

class RightSidePropSheet : public CPropertySheet, public AIORSSheetLink {
 public:
  DECLARE_DYNAMIC(RightSidePropSheet)

  // The page indexes every caller uses (the order the pages are added in).
  enum PageIndex {
    kMainPage = 0,
    kFileMainPage = 1,
    kPosterPage = 2,
    kResizePage = 3,
    kEmailPage = 4,
    kModifyImagePage = 5,
    kEditTextPage = 6,
    kScanFilePage = 7,
    kFaxPage = 8,
    kNupPage = 9,
    kAlbumPage = 10,
    kTemplateRepeatPage = 11,
    kMultiPhotoPage = 12,
    kThreeDPage = 13,
    kScanToDocMgrPage = 14,
    kNetworkMainPage = 15,
  };

  RightSidePropSheet();
  ~RightSidePropSheet() override;
  RightSidePropSheet(const RightSidePropSheet&) = delete;
  RightSidePropSheet& operator=(const RightSidePropSheet&) = delete;

  // Before the sheet's window is created; not owned.
  void SetLeftSheet(LeftSidePropSheet* leftSheet) { m_pLeftSheet = leftSheet; }
  // Shows page `index`, prepares it (OnPageShown) and tells the main
  // window. 0 when nothing was done (an index outside the pages, or the
  // page already shown), else SetActivePage's result.
  int ShowPage(int index);
  // Both sheets return to the pages shown before the last switch; a second
  // Back returns to the page that was left.
  void GoBack() override;
  // Panel layouts of the main page shown (page 0 or 1); others nothing.
  void ShowAllPanels();
  void ShowCopyPanel();
  void ShowThirdPanel();

  BOOL PreTranslateMessage(MSG* message) override;

  // The pages, in the order they are constructed; destroyed in reverse.
  MainRightSidePage m_mainPage;
  NetworkMainPage m_networkMainPage;
  FileMainRightSidePage m_fileMainPage;
  PosterPage m_posterPage;
  ResizePage m_resizePage;
  EmailPage m_emailPage;
  ModifyImagePage m_modifyImagePage;
  EditTextPage m_editTextPage;
  ScanFilePage m_scanFilePage;
  FaxPage m_faxPage;
  NupPage m_nupPage;
  AlbumPage m_albumPage;
  CThreeDPage m_threeDPage;
  TemplateRepeatPage m_templateRepeatPage;
  MultiPhotoPage m_multiPhotoPage;
  ScanToDocMgrPage m_scanToDocMgrPage;
  // The page shown before the last ShowPage (GoBack rewrites it), and the
  // left sheet's page at that switch. Set by the first switch.
  int m_nPrevRightPage = -1;
  int m_nPrevLeftPage = -1;
  LeftSidePropSheet* m_pLeftSheet = nullptr;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  // The sheet's size, from its own origin.
  CRect PageRect();
  // Page `index` moved over the whole sheet.
  void FitPage(int index);
  // Network scanning: a network device on an edition that scans on the network.
  static bool NetworkScanningInUse();
  // A panel layout on the main page shown (not while it scans on the
  // network, unless `evenOnNetwork`) or on the file view's main page.
  void ShowPanels(void (MainRightSidePage::*onMainPage)(), void (FileMainRightSidePage::*onFileMainPage)(),
                  bool evenOnNetwork);
};
