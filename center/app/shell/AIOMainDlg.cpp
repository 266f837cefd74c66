/*
 * Builds the main dialog, switches it between a scan view and a file view, paints its controls and
 * answers the pages' messages. OnInitDialog ties the template's controls to members, creates the
 * two sheets over placeholder controls and then chooses the first view. OnScanView and OnFileView
 * each set m_bFileView, bring a page forward on both sheets and swap the tab faces; focus, wheel
 * and keyboard handling read that flag afterwards. The logo, links, tabs and preview button are
 * painted by OnEraseBkgnd into the dialog's own background, so a changed face appears only once
 * that area is erased again, which is what RepaintViewControls asks for.
 */
#include "center/app/shell/AIOMainDlg.h"

#include "center/app/shell/AIOMainDlgIds.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/HelpMaintenanceDlg.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "center/util/UtilFunc.h"
#include "platform/registry/registry.h"
#include "platform/user/user.h"
#include "ui/util/CMemDC.h"
#include "ui/util/CSpy.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

using namespace center::main_dialog;

namespace {

constexpr UINT kTemplate = 102;
constexpr UINT kIcon = 128;
constexpr int kLeftArea = 1000, kRightArea = 1001, kScanTabText = 1010, kToolsLink = 1012, kFileTab = 1013,
              kScanTab = 1014, kLogo = 1021, kFileTabText = 2016,
              kViewCaption = 2042, kBanner = 2128;
constexpr UINT kLinkMark = 142, kLogoPicture = 143, kBannerPicture = 2263, kPreviewNormal = 2103,
               kPreviewPressed = 2102, kTabAlone = 3777;
// The faces of the tabs: the chosen tab, and the other one with its pressed look.
constexpr UINT kScanChosen = 2269, kScanOther = 2268, kScanOtherPressed = 2267;
constexpr UINT kFileChosen = 2266, kFileOther = 2265, kFileOtherPressed = 2264;
// A COLORREF keeps red in its lowest byte, so 0xB67A62 is red 0x62, green 0x7A, blue 0xB6, and
// kSeeThrough is pure green.
constexpr COLORREF kSeeThrough = 0x00FF00, kWhite = 0xFFFFFF, kTextBlue = 0xB67A62;
constexpr UINT kTipPreview = 1201, kTipHelp = 1202, kTipTools = 3923;
// The wheel scrolls the task links by this many pixels a turn, whatever its delta.
constexpr short kWheelStep = 30;
// Both timers are used as one-shots: OnTimer kills each on its first tick. The ids share the
// dialog's timer number space with kShellEventsTimer, so they have to stay distinct.
constexpr UINT_PTR kTopTimer = 1967, kScriptTimer = 101;
// Right and left pages (the sheets' fixed indexes).
constexpr int kMainPage = RightSidePropSheet::kMainPage, kFileMainPage = RightSidePropSheet::kFileMainPage,
              kNetworkMainPage = RightSidePropSheet::kNetworkMainPage;
constexpr int kScanPreviewPage = LeftSidePropSheet::kScanPreviewPage, kAlbumViewPage = LeftSidePropSheet::kAlbumViewPage;
// Usage events.
constexpr unsigned short kUsageOpened = 0x7000, kUsageScanView = 0x700D, kUsageFileView = 0x7100,
                         kUsageTools = 0x7200;

// Windows gives every process that registers the same string the same number, chosen at run time.
// The message map keeps the address of these variables, so they must live as long as the program.
const UINT kFolderSelected = RegisterWindowMessageA("FolderSelected");
const UINT kRefreshTreeCtrl = RegisterWindowMessageA("RefreshTreeCtrl");

void log(LPCSTR text) {
  CSpy spy;
  spy.OutputData(CString(text));
}

// A control's window rectangle in its parent's client coordinates.
CRect placeOf(const CWnd& control) {
  CRect place;
  control.GetWindowRect(&place);
  // A control with no parent keeps screen coordinates, since there is no client area to convert
  // to.
  if (CWnd* parent = control.GetParent()) parent->ScreenToClient(&place);
  return place;
}

// With the tab row hidden the user cannot change pages directly; the view switches and the page
// messages do it from code.
void hideTabRow(CPropertySheet& sheet) {
  if (HWND tabs = reinterpret_cast<HWND>(sheet.SendMessage(PSM_GETTABCONTROL))) ::ShowWindow(tabs, SW_HIDE);
}

// The sheet made a visible child that the keyboard can move into.
void createSheet(CPropertySheet& sheet, CWnd* parent) {
  sheet.Create(parent, WS_CHILD | WS_VISIBLE, 0);
  // Both styles are needed for the keyboard: WS_TABSTOP lets the sheet take part in tabbing, and
  // WS_EX_CONTROLPARENT makes the dialog manager look inside it for controls instead of treating
  // it as one item.
  sheet.ModifyStyle(0, WS_TABSTOP);
  sheet.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
}

// With `after` the sheet follows that control in the dialog's Z order, and
// so in its tab order; without, it stays where it was made (last).
void placeSheet(CPropertySheet& sheet, const CWnd& placeholder, const CWnd* after = nullptr) {
  const CRect place = placeOf(placeholder);
  // SWP_NOZORDER makes Windows ignore the first argument. Without that flag a null `after` would
  // mean HWND_TOP and move the sheet to the front of the tab order.
  sheet.SetWindowPos(after, place.left, place.top, place.Width(), place.Height(),
                     (after ? 0 : SWP_NOZORDER) | SWP_SHOWWINDOW);
}

}  // namespace

// The button entries are reached by more than the mouse: PreTranslateMessage sends the same
// WM_COMMAND for Enter and Space, and OnRedraw sends the preview button's.
BEGIN_MESSAGE_MAP(AIOMainDlg, CDialog)
ON_BN_CLICKED(kToolsLink, OnToolsLink)
ON_BN_CLICKED(kFileTab, OnFileView)
ON_BN_CLICKED(kScanTab, OnScanView)
ON_BN_CLICKED(kPreviewButton, OnPreview)
ON_BN_CLICKED(kHelpLink, OnHelpLink)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_SYSCOMMAND()
ON_WM_ACTIVATE()
ON_WM_SETFOCUS()
ON_WM_MOUSEWHEEL()
ON_WM_DRAWITEM()
ON_WM_HELPINFO()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_QUERYENDSESSION()
ON_WM_TIMER()
ON_MESSAGE(WM_INPUTLANGCHANGEREQUEST, OnInputLangChangeRequest)
ON_WM_COPYDATA()
ON_REGISTERED_MESSAGE(kFolderSelected, OnFolderSelected)
ON_REGISTERED_MESSAGE(kRefreshTreeCtrl, OnRefreshTreeCtrl)
ON_MESSAGE(AIO_MSG_SHELL_CHANGE, OnShellChange)
ON_MESSAGE(AIO_MSG_QUERY_CODE, OnQueryCode)
ON_MESSAGE(AIO_MSG_CANCEL_REQUEST, OnCancelRequest)
ON_MESSAGE(AIO_MSG_PAGE_CHANGED, OnSettingsChanged)
ON_MESSAGE(AIO_MSG_GET_SELECTED_SCAN_AREA, OnGetSelectedScanArea)
ON_MESSAGE(AIO_MSG_SET_SELECTION_RECTS, OnSetSelectionRects)
ON_MESSAGE(AIO_MSG_GET_SELECTION_RECTS, OnGetSelectionRects)
ON_MESSAGE(AIO_MSG_GET_SEND_SIZE, OnGetSendSize)
ON_MESSAGE(AIO_MSG_GET_SELECTED_PATHS, OnGetSelectedPaths)
ON_MESSAGE(AIO_MSG_PRINT_PREVIEW, OnPrintPreview)
ON_MESSAGE(AIO_MSG_PRINT_KIOSK, OnPrintKiosk)
ON_MESSAGE(AIO_MSG_PREVIEW_STATE, OnPreviewState)
ON_MESSAGE(AIO_MSG_PREVIEW_SELECTED_FILE, OnPreviewSelectedFile)
ON_MESSAGE(AIO_MSG_SELECTION_COUNT_CHANGED, OnSelectionCountChanged)
ON_MESSAGE(AIO_MSG_IS_FILE_VIEW, OnIsFileView)
ON_MESSAGE(AIO_MSG_REDRAW, OnRedraw)
ON_MESSAGE(AIO_MSG_GET_LEFT_PAGE, OnGetLeftPage)
ON_MESSAGE(AIO_MSG_SHOW_LEFT_PAGE, OnShowLeftPage)
ON_MESSAGE(AIO_MSG_FORWARDED_COMMAND_LINE, OnForwardedCommandLine)
ON_MESSAGE(AIO_MSG_FOLDER_PANE_STATE, OnFolderPaneState)
ON_MESSAGE(AIO_MSG_FOLDER_PANE_CLOSING, OnFolderPaneClosing)
ON_MESSAGE(AIO_MSG_SELECTED_FILE_COUNT, OnSelectedFileCount)
END_MESSAGE_MAP()

AIOMainDlg::AIOMainDlg() : CDialog(kTemplate, nullptr) {}

// The id is overwritten on each call, but an empty file name leaves an earlier start file in
// place.
void AIOMainDlg::SetStartPage(int id, CString file) {
  m_nStartPage = id;
  if (!file.IsEmpty()) m_strStartFile = file;
}

BOOL AIOMainDlg::NetworkScanningInUse() { return GetDevModeHolder().IsNetworkDevice(); }

int AIOMainDlg::ScanViewRightPage() { return NetworkScanningInUse() ? kNetworkMainPage : kMainPage; }

// The order of the steps matters. The controls must be subclassed before the tooltips and sheets
// use them, and InitControls must save the caption text before the first view switch, because
// OnFileView and ApplyVsiOnlyLayout show that saved text.
BOOL AIOMainDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CUtilFunc::LogCATSData(kUsageOpened);

  // LoadIcon returns a shared icon, so m_hIcon is not destroyed here or later; OnPaint draws it
  // again while the window is minimized.
  m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kIcon));
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  // The same text names the single-instance mutex.
  CString title;
  GetDevModeHolder().FormatTitle(title, TRUE);
  SetWindowText(title);

  m_boldFont.SetBold(TRUE);
  m_nFolderPaneState = 0;
  SubclassControls();
  InitTooltips();
  CreateSheets();
  HandFileListToDropPages();

  // Each page's window is made by its first activation.
  for (int page : {kFilePreviewPage, kScanPreviewPage, kFilePreviewPage}) m_leftSheet.SetActivePage(page);
  m_rightSheet.SetActivePage(ScanViewRightPage());
  m_rightSheet.SetActivePage(kFileMainPage);
  // After the round of activations the scan view's pages are put in front, which matches
  // m_bFileView's initial FALSE. The steps after InitControls may still change the view.
  m_leftSheet.ShowPage(kScanPreviewPage);
  m_rightSheet.ShowPage(kMainPage);

  InitControls();

  StartInFileViewForNetworkDevice();
  // OnFileView already ends with this call, but on a device that is not a network one it has not
  // run, so the layout is applied here as well.
  ApplyVsiOnlyLayout();
  ApplyStartPage();

  // FALSE asks for this window's own copy of the system menu, so greying the items touches no
  // other window.
  if (CMenu* menu = GetSystemMenu(FALSE)) {
    menu->EnableMenuItem(SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
    menu->EnableMenuItem(SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
  }
  // A failed download is only logged; the dialog opens all the same.
  if (!DoOpPanelDownload()) log("DoOpPanelDownload() called from AIOMainDlg::OnInitDialog() failed\n");
  if (m_script.dropDownRequest == 0) SetTimer(kTopTimer, 1000, nullptr);
  RegisterShellNotify();
  // The script waits two seconds, so that it runs from the message loop and not in the middle of
  // the dialog's creation. One timer serves whichever requests are set, and RunScriptActions is
  // called once for them all.
  if (m_script.dropDownRequest == 1 || m_script.buttonRequest == 1 || m_script.folderPaneRequest == 1 ||
      m_script.menuRequest == 1 || m_script.startActionRequest == 1)
    SetTimer(kScriptTimer, 2000, nullptr);
  return TRUE;
}

// SubclassDlgItem routes a template control's messages through the member object. Until this has
// run the members have no window, and placeOf would have no rectangle to measure.
void AIOMainDlg::SubclassControls() {
  m_leftArea.SubclassDlgItem(kLeftArea, this);
  m_rightArea.SubclassDlgItem(kRightArea, this);
  m_toolsLink.SubclassDlgItem(kToolsLink, this);
  m_fileTab.SubclassDlgItem(kFileTab, this);
  m_scanTab.SubclassDlgItem(kScanTab, this);
  m_previewButton.SubclassDlgItem(kPreviewButton, this);
  m_helpLink.SubclassDlgItem(kHelpLink, this);
  m_logo.SubclassDlgItem(kLogo, this);
  m_banner.SubclassDlgItem(kBanner, this);
  m_scanTabText.SubclassDlgItem(kScanTabText, this);
  m_fileTabText.SubclassDlgItem(kFileTabText, this);
  m_viewCaption.SubclassDlgItem(kViewCaption, this);
}

void AIOMainDlg::InitTooltips() {
  // If creation fails, m_tooltip keeps a null window handle and PreTranslateMessage skips the
  // relay, so the dialog works on without tips.
  if (!m_tooltip.Create(this)) return;
  m_tooltip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 500);
  // A tip whose string does not load is not added.
  m_tooltip.AddTool(&m_previewButton, kTipPreview, nullptr, 0);
  m_tooltip.AddTool(&m_toolsLink, kTipTools, nullptr, 0);
  m_tooltip.AddTool(&m_helpLink, kTipHelp, nullptr, 0);
  // Setting a maximum width also turns on wrapping: a tip longer than 256 pixels breaks into
  // several lines instead of running on as one.
  m_tooltip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 256);
  m_tooltip.Activate(TRUE);
}

void AIOMainDlg::CreateSheets() {
  createSheet(m_leftSheet, this);
  ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  m_rightSheet.SetLeftSheet(&m_leftSheet);
  createSheet(m_rightSheet, this);
  // This changes only what GetOwner returns for the left sheet. Its parent window is still the
  // dialog.
  m_leftSheet.SetOwner(&m_rightSheet);
  hideTabRow(m_leftSheet);
  hideTabRow(m_rightSheet);
  // The two area controls are placeholders: the sheets take their rectangles from the template, so
  // moving an area there moves its sheet.
  placeSheet(m_leftSheet, m_leftArea);
  // The right sheet comes between the help link and the tools link in the
  // tab order: Shift+Tab on the tools link goes back into the task links at
  // the sheet's end.
  placeSheet(m_rightSheet, m_rightArea, &m_helpLink);
}

void AIOMainDlg::InitControls() {
  m_logo.Initialize(kLogoPicture, kSeeThrough, CTransStaticBmp::InParent);
  m_banner.Initialize(kBannerPicture, kSeeThrough, CTransStaticBmp::InParent);
  for (CGUIUrlLink* link : {&m_toolsLink, &m_helpLink}) {
    link->Initialize(kLinkMark, kLinkMark, kLinkMark, kSeeThrough, kWhite);
    link->SetLinkTextColor(kTextBlue);
    link->SetLinkHoverColor(kTextBlue);
  }
  m_toolsLink.SetTextAlignmentFlags(DT_RIGHT);
  m_helpLink.SetTextAlignmentFlags(DT_LEFT);

  // The chosen tab gets the same picture for all three faces, so it looks the same whatever the
  // mouse does.
  SetScanTabFaces(kScanChosen, kScanChosen, kScanChosen);
  SetFileTabFaces(kFileOther, kFileOtherPressed, kFileOther);
  for (CAIOTabButton* tab : {&m_scanTab, &m_fileTab}) {
    tab->SetTextColor(kTextBlue);
    tab->SetBold(TRUE);
    tab->SetTextAlignmentFlags(DT_CENTER | DT_WORDBREAK);
  }
  m_previewButton.Initialize(kPreviewNormal, kPreviewPressed, kSeeThrough, kWhite);

  m_viewCaption.SetBold();
  m_viewCaption.SetTextAlignmentFlags(DT_RIGHT);
  // The template's text is kept before the caption is blanked. Reversing these lines would store
  // an empty string, and the file view would have no caption to put back.
  m_viewCaption.GetWindowText(m_strViewCaption);
  m_viewCaption.UpdateText("");
  m_viewCaption.ShowWindow(SW_SHOW);
}

// New faces make the whole tab the text's place again: it goes back to its
// own area.
void AIOMainDlg::SetScanTabFaces(UINT normal, UINT hover, UINT pressed) {
  m_scanTab.Initialize(normal, hover, pressed, kSeeThrough, kTextBlue);
  m_scanTab.SetTextRect(placeOf(m_scanTabText));
}

void AIOMainDlg::SetFileTabFaces(UINT normal, UINT hover, UINT pressed) {
  m_fileTab.Initialize(normal, hover, pressed, kSeeThrough, kTextBlue);
  m_fileTab.SetTextRect(placeOf(m_fileTabText));
}

void AIOMainDlg::RepaintViewControls() {
  const CRect scan = placeOf(m_scanTab);
  const CRect file = placeOf(m_fileTab);
  // The rectangle spans both tabs and relies on the scan tab lying to the left of the file tab.
  // With scan at (0,10)-(100,40) and file at (100,8)-(200,42) it becomes (0,8)-(200,42).
  CRect tabs(scan.left, std::min(scan.top, file.top), file.right, std::max(scan.bottom, file.bottom));
  // TRUE is essential: the tab faces are drawn in OnEraseBkgnd, and without the erase request that
  // handler would not be called for this area.
  InvalidateRect(&tabs, TRUE);
  CRect preview = placeOf(m_previewButton);
  InvalidateRect(&preview, TRUE);
  CRect caption = placeOf(m_viewCaption);
  InvalidateRect(&caption, TRUE);
  m_viewCaption.Invalidate(TRUE);
}

void AIOMainDlg::StartInFileViewForNetworkDevice() {
  // This goes through the click handler, so the switch at start is logged as a usage event like a
  // click on the tab.
  if (NetworkScanningInUse()) OnFileView();
}

// Both view switches end with this call, because they have just given the tabs their normal faces
// and may have shown the preview button again. With the option on, it overrides them and holds the
// dialog in the file view, even after OnScanView; with it off, it changes nothing.
void AIOMainDlg::ApplyVsiOnlyLayout() {
  if (!GetDevModeHolder().IsOptionOn("IDO_AIO_VSIONLY")) return;
  m_leftSheet.ShowPage(kFilePreviewPage);
  m_rightSheet.ShowPage(kFileMainPage);
  for (CAIOTabButton* tab : {&m_scanTab, &m_fileTab}) {
    tab->SetShowText(0);
    // The second and third faces are numbers of no picture: the tab shows
    // its one face whatever the mouse does.
    tab->Initialize(kTabAlone, 65280, 2, kSeeThrough, 0);
    tab->EnableWindow(FALSE);
  }
  m_scanTabText.ShowWindow(SW_HIDE);
  m_fileTabText.ShowWindow(SW_HIDE);
  m_previewButton.ShowWindow(SW_HIDE);
  m_bPreviewButtonShown = FALSE;
  m_viewCaption.UpdateText(m_strViewCaption);
  m_viewCaption.Invalidate(TRUE);
  m_bFileView = TRUE;
}

void AIOMainDlg::OnScanView() {
  CUtilFunc::LogCATSData(kUsageScanView);
  m_bFileView = FALSE;
  m_viewCaption.UpdateText("");
  m_bPreviewButtonShown = TRUE;
  // ModifyStyle flips the style bit without the WM_ENABLE message that EnableWindow would send, so
  // the new look depends on the repaint at the end of this method.
  m_previewButton.ModifyStyle(WS_DISABLED, 0);
  if (NetworkScanningInUse()) {
    m_rightSheet.ShowPage(kNetworkMainPage);
    // On a network device the button is still painted, since m_bPreviewButtonShown is TRUE, but it
    // takes no clicks.
    m_previewButton.ModifyStyle(0, WS_DISABLED);
  } else {
    m_rightSheet.ShowPage(kMainPage);
    // With the copy panel open the print preview follows.
    if (m_rightSheet.m_mainPage.m_nView == MainRightSidePage::kCopyView) PostMessage(AIO_MSG_PRINT_PREVIEW);
  }
  m_leftSheet.ShowPage(kScanPreviewPage);
  // The folder pane lies over the right sheet only in the file view.
  if (m_nFolderPaneState == 1) ShowFolderPane(FALSE);
  SetScanTabFaces(kScanChosen, kScanChosen, kScanChosen);
  SetFileTabFaces(kFileOther, kFileOtherPressed, kFileOther);
  RepaintViewControls();
  ApplyVsiOnlyLayout();
}

void AIOMainDlg::OnFileView() {
  CUtilFunc::LogCATSData(kUsageFileView);
  m_bFileView = TRUE;
  m_viewCaption.UpdateText(m_strViewCaption);
  // When the file page is already in front neither sheet is touched, so the left sheet keeps
  // whatever page it is showing.
  if (m_rightSheet.GetActiveIndex() != kFileMainPage) {
    m_rightSheet.ShowPage(kFileMainPage);
    m_leftSheet.ShowPage(kFilePreviewPage);
  }
  m_bPreviewButtonShown = FALSE;
  m_previewButton.ModifyStyle(0, WS_DISABLED);
  SetScanTabFaces(kScanOther, kScanOtherPressed, kScanOther);
  SetFileTabFaces(kFileChosen, kFileChosen, kFileChosen);
  RepaintViewControls();
  ApplyVsiOnlyLayout();
}

void AIOMainDlg::OnToolsLink() {
  CUtilFunc::LogCATSData(kUsageTools);
  auto tools = std::make_unique<CHelpMaintenanceDlg>();
  // The dialog is built without a parent, so the member that DoModal reads is filled in by hand
  // before the call.
  tools->m_pParentWnd = this;
  tools->DoModal();
  tools.reset();
  RepaintViewControls();
}

void AIOMainDlg::OnHelpLink() {
  if (AIORSPropertyPage* page = CurrentRightPage()) page->ShowPageHelp();
}

AIORSPropertyPage* AIOMainDlg::CurrentRightPage() {
  CPropertyPage* page = m_rightSheet.GetActivePage();
  // The runtime class check is what makes the static_cast below valid; a sheet page of another
  // class yields null, and OnHelpLink then does nothing.
  if (!page || !page->IsKindOf(RUNTIME_CLASS(AIORSPropertyPage))) return nullptr;
  return static_cast<AIORSPropertyPage*>(page);
}

BOOL AIOMainDlg::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  {
    // The inner block ends the memory DC's life before the folder pane is invalidated. The white
    // fill must come first, as it would cover anything drawn before it.
    CMemDC memory(pDC, client);
    memory.FillSolidRect(&client, kWhite);
    m_logo.DrawBmp(&memory);
    m_banner.DrawBmp(&memory);
    m_toolsLink.DrawButton(&memory);
    m_fileTab.DrawButton(&memory);
    m_scanTab.DrawButton(&memory);
    m_helpLink.DrawButton(&memory);
    // The flag decides whether the button's picture is painted, not the visibility of its window.
    // Hiding the window alone would leave the picture in the background.
    if (m_bPreviewButtonShown) m_previewButton.DrawButton(static_cast<CDC*>(&memory));
  }
  InvalidateFolderPane();
  // TRUE tells Windows that the background is done, so it does not erase over what was just drawn.
  return TRUE;
}

void AIOMainDlg::OnPaint() {
  if (!::IsIconic(m_hWnd)) {
    CDialog::OnPaint();
    return;
  }
  // The paint DC is created only on the minimized path. Its constructor validates the update
  // region, so creating it above the test would leave CDialog::OnPaint nothing to paint.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, kWhite);
  // The added 1 rounds an odd gap up: a 37 pixel client with a 32 pixel icon gives (37 - 32 + 1) /
  // 2 = 3, and a 36 pixel one gives 2.
  const int x = (client.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
  dc.DrawIcon(x, y, m_hIcon);
}

// A stock brush belongs to the system, so returning it for each control creates nothing that would
// have to be deleted.
HBRUSH AIOMainDlg::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

// Windows uses the low four bits of nID for itself, so they are masked before comparing: 0xF012
// counts as 0xF010.
void AIOMainDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  // Alt alone never opens the system menu.
  if ((nID & 0xFFF0) == SC_KEYMENU) return;
  if ((nID & 0xFFF0) == SC_MINIMIZE) SetFocus();
  CDialog::OnSysCommand(nID, lParam);
}

void AIOMainDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CDialog::OnActivate(nState, pWndOther, bMinimized);
  if ((nState == WA_ACTIVE || nState == WA_CLICKACTIVE) && !bMinimized) {
    // Pending painting is finished first, because LockWindowUpdate then stops drawing in the right
    // sheet and its children. Only one window in the system can be locked at a time.
    UpdateWindow();
    // The pane over the right sheet stays in front of it.
    if (m_nFolderPaneState == 1) ::LockWindowUpdate(m_rightSheet.m_hWnd);
  }
}

void AIOMainDlg::OnSetFocus(CWnd* pOldWnd) {
  CDialog::OnSetFocus(pOldWnd);
  if (m_bFileView) return;
  // In the scan view the focus is handed on to the active page, so it does not rest on the dialog
  // itself. The handle is tested because a page has no window before its first activation.
  if (CPropertyPage* page = m_rightSheet.GetActivePage(); page && page->m_hWnd) page->SetFocus();
}

// The file page hands out a pointer and the main page a reference, hence the address operator.
// Callers test the result for null before using it.
TaskLinksControlDlg* AIOMainDlg::MainPageTaskLinksPanel() {
  if (m_bFileView) return m_rightSheet.m_fileMainPage.GetTaskLinksPanel();
  return &m_rightSheet.m_mainPage.GetTaskLinksPanel();
}

TaskLinksControlDlg* AIOMainDlg::WheelTaskLinksPanel() {
  const int current = m_rightSheet.GetActiveIndex();
  if (m_bFileView) {
    // The folder pane lies over the file view's panels while it shows.
    if (m_nFolderPaneState == 1 || current != kFileMainPage) return nullptr;
    return m_rightSheet.m_fileMainPage.GetTaskLinksPanel();
  }
  // A network device's scan view shows another page, so there the wheel has no task links to
  // scroll.
  return current == kMainPage ? &m_rightSheet.m_mainPage.GetTaskLinksPanel() : nullptr;
}

// Wherever the wheel turns over the dialog, it scrolls the task links of
// the main page in front, unless they are collapsed to their header.
BOOL AIOMainDlg::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  if (TaskLinksControlDlg* panel = WheelTaskLinksPanel(); panel && panel->m_hWnd) {
    const int size = panel->GetSize();
    TaskLinksListDlg& list = panel->GetList();
    if (size != CGUIExpandWnd::Collapsed && size != CGUIExpandWnd::CollapsedBelowThird && list.m_hWnd) {
      // A positive delta means the wheel turned away from the user, which scrolls up. For a delta
      // of 120 the amount is -30, carried as 0xFFE2 in the high word of wParam, so the list must
      // read it back as a signed short.
      const short amount = zDelta >= 0 ? -kWheelStep : kWheelStep;
      list.SendMessage(WM_VSCROLL, MAKEWPARAM(TaskLinksListDlg::kScrollByAmount, static_cast<WORD>(amount)), 0);
    }
  }
  return CDialog::OnMouseWheel(nFlags, zDelta, pt);
}

void AIOMainDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (nIDCtl == kPreviewButton) {
    m_previewButton.DrawItem(lpDrawItemStruct);
    return;
  }
  CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

BOOL AIOMainDlg::OnHelpInfo(HELPINFO* pHelpInfo) {
  // F1 opens the same page help as the help link, and the default handling still follows.
  OnHelpLink();
  return CDialog::OnHelpInfo(pHelpInfo);
}

// DoModal returns this 1, which is also the value of IDOK.
void AIOMainDlg::OnClose() { EndDialog(1); }

void AIOMainDlg::OnDestroy() {
  CDialog::OnDestroy();
  KillFolderPane();
}

// The list stops following the disk while the page deletes; the timer puts
// it back even when no notification of the deletion arrives, which would
// otherwise leave the list deaf to the disk for good.
void AIOMainDlg::SuspendShellEvents() {
  m_bShellEventsOn = FALSE;
  // Setting a timer that is already running restarts it, so with several deletions in a row the
  // events come back 100 ms after the last call, not the first.
  SetTimer(kShellEventsTimer, 100, nullptr);
}

BOOL AIOMainDlg::OnQueryEndSession() { return CDialog::OnQueryEndSession(); }

void AIOMainDlg::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case kTopTimer:
      // wndTop raises the window once within the normal order; it does not make it stay above
      // other programs' windows.
      SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
      KillTimer(kTopTimer);
      break;
    case kScriptTimer:
      // The timer is killed before the actions run. If one of them opened a modal loop, the next
      // tick would otherwise start the script a second time.
      KillTimer(kScriptTimer);
      RunScriptActions();
      break;
    case kShellEventsTimer:
      m_bShellEventsOn = TRUE;
      KillTimer(kShellEventsTimer);
      break;
    default:
      CDialog::OnTimer(nIDEvent);
  }
}

// Never passed on: the system does not switch layouts by itself.
LRESULT AIOMainDlg::OnInputLangChangeRequest(WPARAM, LPARAM lParam) {
  OnInputLanguageRequest(lParam);
  return 0;
}

void AIOMainDlg::OnInputLanguageRequest(LPARAM locale) {
  char language[16] = {};
  // The id is printed without leading zeros and then searched for inside the full names: 0x0404
  // gives "404", which is found in "00000404". English (US), "409", matches none, and the method
  // returns without loading a layout.
  std::snprintf(language, sizeof language, "%X", static_cast<unsigned>(GetUserDefaultLangID()));
  bool chinese = false;
  for (const char* id : {"00000404", "00000C04", "00000804", "00001404"}) {
    CString text(id);
    text.MakeUpper();
    chinese = chinese || text.Find(CString(language)) >= 0;
  }
  if (!chinese) return;
  char requested[32] = {};
  std::snprintf(requested, sizeof requested, "%lX", static_cast<unsigned long>(locale));
  CString layout(requested);
  // The requested value holds a layout in its high word and a language in its low word, so a US
  // English request of 0x04090409 prints as "4090409" and is turned into the layout name
  // "00000409".
  if (layout.Find("409") >= 0) layout = "00000409";
  char current[KL_NAMELENGTH] = {};
  GetKeyboardLayoutNameA(current);
  // The layout is loaded only when its name differs from the current one, so repeating a request
  // does nothing.
  if (layout.CompareNoCase(current) != 0) LoadKeyboardLayoutA(layout, KLF_ACTIVATE);
}

BOOL AIOMainDlg::PreTranslateMessage(MSG* pMsg) {
  // The tooltip control sees mouse messages only when they are relayed to it, and this must happen
  // before any of the early returns below.
  if (m_tooltip.m_hWnd) m_tooltip.RelayEvent(pMsg);
  if (pMsg->message == WM_KEYDOWN) {
    switch (pMsg->wParam) {
      case VK_RETURN:
      case VK_SPACE:
        // Consumed whatever has the focus: a button would click once more
        // on the key's release.
        if (const UINT command = CommandOfFocus())
          SendMessage(WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, static_cast<int>(command))));
        return TRUE;
      // Unhandled, Escape would become IDCANCEL in the dialog manager, and CDialog's default would
      // end the whole dialog.
      case VK_ESCAPE:
        return TRUE;
      case VK_TAB:
        // Backwards from the tools link the focus goes into the task links,
        // whose last links lie below the list's fold: the list shows them
        // first, and the default handling then moves the focus.
        if (::GetKeyState(VK_SHIFT) < 0 && m_toolsLink.m_hWnd && ::GetFocus() == m_toolsLink.m_hWnd)
          if (TaskLinksControlDlg* panel = MainPageTaskLinksPanel(); panel && panel->GetList().m_hWnd)
            panel->GetList().UpdateScrollBar(SB_PAGEDOWN);
        break;
      default:
        break;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

UINT AIOMainDlg::CommandOfFocus() const {
  const HWND focus = ::GetFocus();
  // Only direct children of the dialog count. A control inside a sheet's page could carry the same
  // id, and its Enter must not run one of the dialog's commands.
  if (!focus || ::GetParent(focus) != m_hWnd) return 0;
  const int id = ::GetDlgCtrlID(focus);
  for (int command : {kScanTab, kFileTab, kPreviewButton, kHelpLink, kToolsLink})
    if (id == command) return static_cast<UINT>(id);
  return 0;
}

// ------------------------------------------------------------ messages

LRESULT AIOMainDlg::OnQueryCode(WPARAM wParam, LPARAM) { return wParam == 32006 ? 1 : 0; }

LRESULT AIOMainDlg::OnIsFileView(WPARAM, LPARAM) { return m_bFileView; }

LRESULT AIOMainDlg::OnRedraw(WPARAM wParam, LPARAM) {
  // SendMessage returns only after the preview handler has finished, so the redraw below already
  // shows its result.
  if (wParam == 14) SendMessage(WM_COMMAND, MAKEWPARAM(kPreviewButton, BN_CLICKED), 0);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 0;
}

LRESULT AIOMainDlg::OnGetLeftPage(WPARAM wParam, LPARAM) {
  int index = -1;
  switch (wParam) {
    case 1:
      index = kAlbumViewPage;
      break;
    case 2:
      index = kScanPreviewPage;
      break;
    case 3:
      index = kFilePreviewPage;
      break;
    default:
      return 0;
  }
  // The page's address travels as the result, so it is usable only inside this process, and the
  // sheet goes on holding the page. A request code other than 1, 2 or 3 answers 0, which callers
  // must read as no page.
  return reinterpret_cast<LRESULT>(m_leftSheet.GetPage(index));
}

LRESULT AIOMainDlg::OnShowLeftPage(WPARAM wParam, LPARAM) {
  // Here wParam is the sheet's own page index, not one of the request codes 1 to 3 that
  // OnGetLeftPage translates.
  m_leftSheet.ShowPage(static_cast<int>(wParam));
  return 0;
}

LRESULT AIOMainDlg::OnFolderPaneState(WPARAM, LPARAM) { return m_nFolderPaneState; }

// The start pages, the second center's line and the script are in
// AIOMainDlgStart.cpp, the preview in AIOMainDlgPreview.cpp, the file
// view's services in AIOMainDlgFileView.cpp.
