// AIOMainDlg: the center's one window, a modal dialog that start-up runs as
// the program's main window. It holds the left sheet (previews) and the
// right sheet (task pages) side by side and switches them between the scan
// view and the file view; every page talks to it through the private
// messages below.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/app/panels/ScanToControlDlg.h"
#include "center/app/shell/LeftSidePropSheet.h"
#include "center/app/shell/RightSidePropSheet.h"
#include "center/controls/AIOTabButton.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CGUILink.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CPrinterData.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/QzvProduct.h"
#include "ui/util/QzvToolTipCtrl.h"
#include "ui/util/transbkstatic.h"

class CFolderTreePane;
class ScanPreviewPage;

// The dialog's other private messages, as the pages send and post them
// (the page base names those of the page switch, the print kiosk and the
// view).
enum AIOMainDlgRequest : UINT {
  AIO_MSG_SHELL_CHANGE = 1034,
  AIO_MSG_QUERY_CODE = 1126,
  AIO_MSG_CANCEL_REQUEST = 1427,
  AIO_MSG_GET_SELECTED_SCAN_AREA = 1526,
  AIO_MSG_SET_SELECTION_RECTS = 1527,
  AIO_MSG_GET_SELECTION_RECTS = 1528,
  AIO_MSG_GET_SEND_SIZE = 1530,
  AIO_MSG_GET_SELECTED_PATHS = 1531,
  AIO_MSG_PRINT_PREVIEW = 1532,
  AIO_MSG_PREVIEW_STATE = 1534,
  AIO_MSG_PREVIEW_SELECTED_FILE = 1535,
  AIO_MSG_SELECTION_COUNT_CHANGED = 1536,
  AIO_MSG_REDRAW = 1540,
  AIO_MSG_GET_LEFT_PAGE = 1541,
  AIO_MSG_SHOW_LEFT_PAGE = 1542,
  AIO_MSG_FORWARDED_COMMAND_LINE = 1543,
  AIO_MSG_FOLDER_PANE_STATE = 1544,
  AIO_MSG_FOLDER_PANE_CLOSING = 1545,
  AIO_MSG_SELECTED_FILE_COUNT = 1625,
};

class AIOMainDlg : public CDialog, public FilePreviewOwner, public ScannedFileViewer {
 public:
  // The screen tester's requests (only it writes them, before the dialog runs).
  struct Script {
    int dropDownRequest = 0;
    int dropDownSelector = 0;
    int buttonRequest = 0;
    int buttonSelector = 0;
    int folderPaneRequest = 0;
    int menuRequest = 0;
    int menuSelector = 0;
    int resizeValue = 5;
    int albumValue = 0;
    int startActionRequest = 0;
    int selectionCount = 0;
  };

  AIOMainDlg();
  ~AIOMainDlg() override;
  AIOMainDlg(const AIOMainDlg&) = delete;
  AIOMainDlg& operator=(const AIOMainDlg&) = delete;

  // The start page id and, when not empty, the start file.
  void SetStartPage(int id, CString file);
  void SetPanelValue(int value) { m_nPanelValue = value; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The file preview page's requests: the folder tree pane, and the shell
  // notifications held off the list while it deletes.
  void ShowFolderPane(BOOL show) override;
  void SuspendShellEvents() override;
  // After a scan to a file: the file view opened on its folder (not for a
  // document of RTF, TXT or PDF, nor when the file view is already on).
  BOOL ShowFileInFileView(CString folder, CString file) override;

  // The operator panel's application list sent to the device (once at
  // start, and by the application editor's Done); TRUE also where the
  // edition or a network device has none to send.
  static BOOL DoOpPanelDownload();

  Script m_script;
  // What start-up handed over (the start pages read them).
  int m_nStartPage = 0;
  CString m_strStartFile;
  int m_nPanelValue = 0;

 protected:
  afx_msg void OnToolsLink();
  afx_msg void OnFileView();
  afx_msg void OnScanView();
  afx_msg void OnPreview();
  afx_msg void OnHelpLink();

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg BOOL OnQueryEndSession();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnInputLangChangeRequest(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  afx_msg LRESULT OnFolderSelected(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefreshTreeCtrl(WPARAM wParam, LPARAM lParam);

  afx_msg LRESULT OnShellChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnQueryCode(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCancelRequest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSettingsChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetSelectedScanArea(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetSelectionRects(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetSelectionRects(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetSendSize(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetSelectedPaths(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPrintPreview(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPrintKiosk(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPreviewState(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPreviewSelectedFile(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelectionCountChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIsFileView(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRedraw(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetLeftPage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnShowLeftPage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnForwardedCommandLine(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFolderPaneState(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFolderPaneClosing(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelectedFileCount(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  friend class AIOMainDlgPeer;  // the tests' look at the members

  void SubclassControls();
  void CreateSheets();
  void InitControls();
  void InitTooltips();
  // The right page of the scan view: 15 for a network device of an edition
  // with network scanning, else 0.
  int ScanViewRightPage();
  BOOL NetworkScanningInUse();
  void SetScanTabFaces(UINT normal, UINT pressed, UINT hover);
  void SetFileTabFaces(UINT normal, UINT pressed, UINT hover);
  void RepaintViewControls();
  void StartInFileViewForNetworkDevice();
  void ApplyVsiOnlyLayout();
  // The control the keyboard's Enter or Space runs, 0 for none.
  UINT CommandOfFocus() const;
  void OnInputLanguageRequest(LPARAM locale);
  void KillFolderPane();
  // The folder pane painted anew over the dialog's background, when it shows.
  void InvalidateFolderPane();
  // The right sheet's current page as a task page; NULL when it is none.
  AIORSPropertyPage* CurrentRightPage();
  // The task links of the current view's main page (scan view: page 0,
  // file view: page 1), and those the wheel scrolls: that page's only while
  // it is in front, and in the file view only while the folder pane is not
  // shown (NULL otherwise).
  TaskLinksControlDlg* MainPageTaskLinksPanel();
  TaskLinksControlDlg* WheelTaskLinksPanel();

  // Later parts of the dialog (start pages, preview, file view services).
  void ApplyStartPage();
  void RegisterShellNotify();
  void RunScriptActions();
  // The start pages' steps (AIOMainDlgStart.cpp).
  void ShowFileViewAtDefaultFolder();
  void OpenStartFileFolder();
  void SelectStartFile();
  void RunScriptStartAction();
  void RunScriptButtonAction();
  void RunScriptDropDown();
  void RunScriptMenu();
  void HandFileListToDropPages();

  // The scan preview (AIOMainDlgPreview.cpp). SetPreviewParams stores the
  // values the picture was processed with and answers whether any changed;
  // FitPreviewToLegal shows a flatbed preview as a Legal page for the Legal
  // area (*image may be replaced) and answers whether the fit was applied
  // or undone; ProcessPreviewImage redraws the picture with the settings
  // unless nothing changed and nothing else was shown meanwhile.
  BOOL SetPreviewParams(int colour, int brightness, int level);
  BOOL FitPreviewToLegal(ScanPreviewPage* page, HGLOBAL* image, AIO_SCAN_AREA area);
  void ProcessPreviewImage(ScanPreviewPage* page, HGLOBAL image, AIO_SCAN_AREA area, int colour, int brightness,
                           int level, BOOL force);
  CString PreviewDeviceName();
  void RunPreview(AIORSPropertyPage& page);
  void RunPrintPreview();
  void DrawPreviewAsLegalPage(HGLOBAL* image);

  CFolderTreePane* m_pFolderPane = nullptr;
  CStatic m_leftArea;
  CStatic m_rightArea;
  CGUIUrlLink m_toolsLink;
  CAIOTabButton m_fileTab;
  CAIOTabButton m_scanTab;
  CGUIButton m_previewButton;
  CGUIUrlLink m_helpLink;
  CGUIFont m_linkFont;
  CTransStaticBmp m_logo;
  CTransStaticBmp m_banner;
  CGUILink m_scanTabText;
  CGUILink m_fileTabText;
  transbkstatic m_viewCaption;
  HICON m_hIcon = nullptr;
  LeftSidePropSheet m_leftSheet;
  RightSidePropSheet m_rightSheet;
  int m_nLastPreviewColour = 3;
  int m_nLastPreviewBrightness = -1001;
  int m_nLastPreviewLevel = -1;
  BOOL m_bPreviewDirty = FALSE;
  BOOL m_bLegalFit = FALSE;
  QzvToolTipCtrl m_tooltip;
  CString m_strViewCaption;
  BOOL m_bPreviewButtonShown = TRUE;
  CGUIFont m_boldFont;
  BOOL m_bFileView = FALSE;
  QzvProduct m_product;
  int m_nFolderPaneState = 0;  // 0 never made, 1 shown, 2 hidden
  BOOL m_bShellEventsOn = TRUE;
  ULONG m_nShellNotifyId = 0;
  CPrinterData m_printerData;
  CPoint m_printableOrigin;
  CRect m_printableArea;
  short m_nPrintablePaper = 0;
};
