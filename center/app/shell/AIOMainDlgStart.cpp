// The main dialog's start: the start page id turned into a view, a pair of
// pages and a first action; the operator panel's application list at start;
// a second center's command line; the screen tester's scripted actions.
#include "center/app/shell/AIOMainDlg.h"

#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/QCTRCommandLine.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "center/util/AIOLocale.h"
#include "center/util/UtilFunc.h"
#include "platform/user/user.h"
#include "ui/util/CSpy.h"
#include "ui/util/UtilityExports.h"

#include <cstdio>
#include <cstring>

namespace {

// (The names are the file's own: the dialog's files compile together.)
constexpr int kStartMainPage = RightSidePropSheet::kMainPage, kStartFileMainPage = RightSidePropSheet::kFileMainPage;
constexpr int kStartScanPreview = LeftSidePropSheet::kScanPreviewPage,
              kStartFilePreview = LeftSidePropSheet::kFilePreviewPage;
constexpr UINT kStartPreviewAgain = 1195, kForwardQuestion = 3932, kForwardCaption = 3933;
constexpr UINT kInches = 24083, kCentimetres = 24084, kMegabytes = 24081;
// The file preview page's list and its five command links.
constexpr int kStartFileList = 1004, kStartHomeButton = 1011;
constexpr int kStartFileLinks[] = {1019, 1020, 1021, 1022, 1023};

const UINT kStartRefreshTree = RegisterWindowMessageA("RefreshTreeCtrl");

void logStart(LPCSTR text) {
  CSpy spy;
  spy.OutputData(CString(text));
}

CString startString(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The folder of a file's path, with its separator; empty without one.
CString startFolderOf(const CString& file) {
  const int cut = file.ReverseFind('\\');
  return cut < 0 ? CString() : file.Left(cut + 1);
}

CString startNameOf(const CString& file) { return file.Mid(file.ReverseFind('\\') + 1); }

// The details line of start page 36: a Legal-size preview's size and its
// scan's size.
CString legalPreviewDetails() {
  char size[64] = {};
  std::snprintf(size, sizeof size, "%.1f x %.1f", 11.0, 15.4);
  char megabytes[32] = {};
  std::snprintf(megabytes, sizeof megabytes, "%.1f", 3.2950620651245117);
  const CString unit = startString(CAIOLocale::GetDefaultUnits() == 1 ? kInches : kCentimetres);
  return CString(size) + " " + unit + " " + CString(megabytes) + " " + startString(kMegabytes);
}

// Opens a combo box's list unless it is open; `last` selects its last entry.
void openDropDown(CWnd* parent, int comboId, bool last) {
  if (!parent || !parent->m_hWnd) return;
  HWND combo = ::GetDlgItem(parent->m_hWnd, comboId);
  if (!combo) return;
  if (!::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) ::SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  if (last) {
    const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    if (count > 0) ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(count - 1), 0);
  }
}

}  // namespace

void AIOMainDlg::ShowFileViewAtDefaultFolder() {
  CString folder;
  CUtilFunc::GetDefaultDirectory(folder);
  FilePreviewPage& files = m_leftSheet.m_filePreviewPage;
  files.SetCurrentDir(folder);
  files.ShowFileInfo(folder);
  OnFileView();
}

void AIOMainDlg::OpenStartFileFolder() {
  const CString folder = startFolderOf(m_strStartFile);
  if (!folder.IsEmpty()) m_leftSheet.m_filePreviewPage.OnFolderChanged(folder, FALSE);
}

// The start file's folder shown with the file alone selected and focused;
// the page's first tick would otherwise choose its first item over it. A
// file the list does not show leaves the folder's own choice.
void AIOMainDlg::SelectStartFile() {
  FilePreviewPage& files = m_leftSheet.m_filePreviewPage;
  OpenStartFileFolder();
  files.m_bInitialLoadPending = 0;
  CGUIListCtrl& list = files.GetFileList();
  if (!list.m_hWnd) return;
  const CString name = startNameOf(m_strStartFile);
  LVFINDINFOA find{};
  find.flags = 0x80;  // by file name
  find.psz = name;
  const int item = list.FindImageItem(&find);
  if (item >= 0) {
    list.DeselectAll();
    list.Select(item);
    list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(item);
    list.EnsureVisible(item, FALSE);
    files.UpdateLinks();
  }
  SendMessage(kStartRefreshTree, 0, reinterpret_cast<LPARAM>(m_strStartFile.GetString()));
}

void AIOMainDlg::ApplyStartPage() {
  MainRightSidePage& mainPage = m_rightSheet.m_mainPage;
  FileMainRightSidePage& fileMainPage = m_rightSheet.m_fileMainPage;
  // Scan view or the file view at the default folder, then the task page.
  static const struct {
    int id;
    bool fileView;
    int page;
  } kTaskPages[] = {{6, false, 4},   {11, false, 11}, {12, true, 11}, {13, false, 2},  {15, false, 8},
                    {17, false, 7},  {18, true, 7},   {19, false, 6}, {20, true, 6},   {21, false, 5},
                    {22, true, 5},   {35, false, 12}, {41, false, 9}, {44, true, 10},  {45, true, 10},
                    {46, false, 14}, {47, true, 13}};
  for (const auto& task : kTaskPages) {
    if (m_nStartPage != task.id) continue;
    if (task.fileView) ShowFileViewAtDefaultFolder();
    else OnScanView();
    m_rightSheet.ShowPage(task.page);
    return;
  }
  switch (m_nStartPage) {
    case 3:
    case 4:
      ShowWindow(SW_MINIMIZE);
      break;
    case 5:
      // A device without a panel display keeps the center open.
      if (m_product.CompareSetting("IDO_OPPANELLCD", DWORD{0})) break;
      ShowWindow(SW_MINIMIZE);
      EndDialog(1);
      break;
    case 38:
    case 39:
    case 40:
      ShowWindow(SW_MINIMIZE);
      EndDialog(1);
      break;
    case 7:
    case 16: {
      const int page = m_nStartPage == 7 ? RightSidePropSheet::kEmailPage : RightSidePropSheet::kFaxPage;
      ShowFileViewAtDefaultFolder();
      m_rightSheet.ShowPage(page);
      m_leftSheet.m_filePreviewPage.GetFileList().RefreshListContent();
      if (auto* task = dynamic_cast<AIORSPropertyPage*>(m_rightSheet.GetPage(page)))
        task->OnSelectionCountChanged(m_script.selectionCount);
      break;
    }
    case 9:
      OnScanView();
      m_rightSheet.ShowPage(RightSidePropSheet::kResizePage);
      m_rightSheet.m_resizePage.RefreshPaperText(m_script.resizeValue);
      break;
    case 10:
    case 14: {
      const int page = m_nStartPage == 10 ? RightSidePropSheet::kResizePage : RightSidePropSheet::kPosterPage;
      m_rightSheet.SetActivePage(page);
      ShowFileViewAtDefaultFolder();
      m_rightSheet.ShowPage(page);
      if (m_nStartPage == 10) m_rightSheet.m_resizePage.RefreshPaperText(m_script.resizeValue);
      break;
    }
    case 24:
      ShowFileViewAtDefaultFolder();
      break;
    case 25:
      OnToolsLink();
      break;
    case 26:
    case 28:
    case 29:
    case 33:
    case 119:
      m_leftSheet.ShowPage(kStartScanPreview);
      OnScanView();
      m_rightSheet.ShowPage(kStartMainPage);
      if (m_nStartPage == 26 || m_nStartPage == 119) mainPage.ShowThirdPanel();
      else if (m_nStartPage == 29) mainPage.ShowCopyPanel();
      else mainPage.ShowScanPanel();
      if (m_nStartPage == 33) mainPage.GetScanPanel().ResetOptions();
      if (m_nStartPage == 119) mainPage.GetTaskLinksPanel().GetList().UpdateScrollBar(SB_PAGEDOWN);
      break;
    case 27:
      ShowFileViewAtDefaultFolder();
      fileMainPage.ShowThirdPanel();
      break;
    case 30:
    case 32:
      ShowFileViewAtDefaultFolder();
      if (m_nStartPage == 32) {
        m_leftSheet.ShowPage(kStartFilePreview);
        m_rightSheet.ShowPage(kStartFileMainPage);
      }
      fileMainPage.ShowCopyPanel();
      if (m_nStartPage == 32) fileMainPage.m_copyPanel.UpdateControls();
      break;
    case 31:
      m_leftSheet.ShowPage(kStartScanPreview);
      m_rightSheet.ShowPage(kStartMainPage);
      OnScanView();
      mainPage.ShowCopyPanel();
      mainPage.m_copyPanel.UpdateControls();
      break;
    case 34:
      m_leftSheet.ShowPage(kStartScanPreview);
      m_rightSheet.ShowPage(kStartMainPage);
      m_previewButton.SetWindowText(startString(kStartPreviewAgain));
      break;
    case 36:
      ShowFileViewAtDefaultFolder();
      m_rightSheet.ShowPage(kStartFileMainPage);
      m_leftSheet.ShowPage(kStartScanPreview);
      m_leftSheet.m_scanPreviewPage.SetStatusText(ScanPreviewPage::kFixedPreviewStatus, legalPreviewDetails());
      break;
    case 42:
      if (!m_strStartFile.IsEmpty()) OpenStartFileFolder();
      OnFileView();
      m_rightSheet.ShowPage(RightSidePropSheet::kAlbumPage);
      break;
    case 43:
      if (!m_strStartFile.IsEmpty()) SelectStartFile();
      OnFileView();
      m_rightSheet.ShowPage(kStartFileMainPage);
      break;
    case 48:
      OnScanView();
      break;
    default:
      break;
  }
}

// ------------------------------------------------------------ second center

// The line comes from another process: at most cbData bytes of it are
// taken, always ended, and handed on only as text to parse.
BOOL AIOMainDlg::OnCopyData(CWnd*, COPYDATASTRUCT* pCopyDataStruct) {
  if (!pCopyDataStruct) return FALSE;
  if (!pCopyDataStruct->lpData || pCopyDataStruct->cbData == 0) return TRUE;
  SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  if (QzvMessageBox(m_hWnd, startString(kForwardQuestion), startString(kForwardCaption), MB_OKCANCEL) != IDOK) {
    logStart("Previous Instance Message Box, User Pressed Cancel\n");
    return FALSE;
  }
  const DWORD size = pCopyDataStruct->cbData;
  char* block = new char[size + 1];
  std::memcpy(block, pCopyDataStruct->lpData, size);
  block[size] = '\0';
  if (!PostMessage(AIO_MSG_FORWARDED_COMMAND_LINE, 0, reinterpret_cast<LPARAM>(block))) {
    delete[] block;
    return FALSE;
  }
  return TRUE;
}

LRESULT AIOMainDlg::OnForwardedCommandLine(WPARAM, LPARAM lParam) {
  char* block = reinterpret_cast<char*>(lParam);
  if (!block) return 0;
  if (m_bFileView) {
    m_leftSheet.ShowPage(kStartFilePreview);
    m_rightSheet.ShowPage(kStartFileMainPage);
  } else {
    m_leftSheet.ShowPage(kStartScanPreview);
    m_rightSheet.ShowPage(ScanViewRightPage());
  }
  CQCTRCommandLine commandLine;
  if (commandLine.ProcessCommandLine(block, nullptr, TRUE)) {
    if (!commandLine.m_strFile.IsEmpty()) m_strStartFile = commandLine.m_strFile;
    const CString& line = commandLine.m_strCmdLine;
    const int mode = commandLine.m_nMode;
    if ((line.Find("/m") >= 0 && mode != 2 && mode != 3) || line.Find("/t") >= 0)
      m_nStartPage = commandLine.m_nStartPage;
    ApplyStartPage();
    UpdateWindow();
    SetForegroundWindow();
  }
  delete[] block;
  return 0;
}

// ------------------------------------------------------------ script

void AIOMainDlg::RunScriptActions() {
  if (m_script.buttonRequest) RunScriptButtonAction();
  if (m_script.startActionRequest) {
    RunScriptStartAction();
    if (m_script.buttonRequest) RunScriptButtonAction();
  }
  if (m_script.dropDownRequest) RunScriptDropDown();
  if (m_script.folderPaneRequest) ShowFolderPane(TRUE);
  if (m_script.menuRequest) RunScriptMenu();
  if (m_script.buttonRequest) RunScriptButtonAction();
}

// The template the screen tester names for the template pages' start.
void AIOMainDlg::RunScriptStartAction() {
  const int value = m_script.albumValue;
  if (m_nStartPage == 11) {
    if (value >= 0 && value <= 22) m_rightSheet.m_templateRepeatPage.SelectTemplate(value);
  } else if (m_nStartPage == 45) {
    AlbumPage& album = m_rightSheet.m_albumPage;
    album.SelectTemplateByIndex(value);
    album.GetAlbum().CTActivateToolTips();
  }
}

void AIOMainDlg::RunScriptButtonAction() {
  RightSidePropSheet& pages = m_rightSheet;
  switch (m_script.buttonSelector) {
    case 130:
      pages.m_resizePage.EnableButtons();
      break;
    case 132:
      pages.m_posterPage.EnableButtons();
      break;
    case 134:
      pages.m_albumPage.EnableTaskButtons();
      break;
    case 135:
      pages.m_templateRepeatPage.EnableControls();
      break;
    case 137:
      pages.m_faxPage.EnableButton(&pages.m_faxPage.m_actionButton);
      break;
    case 138:
      pages.m_editTextPage.EnableButton(&pages.m_editTextPage.m_actionButton);
      break;
    case 139:
      pages.m_modifyImagePage.EnableButton(&pages.m_modifyImagePage.m_actionButton);
      break;
    case 140:
      for (int link : kStartFileLinks)
        if (HWND control = ::GetDlgItem(m_leftSheet.m_filePreviewPage.m_hWnd, link))
          FilePreviewPage::EnableLink(dynamic_cast<CGUIUrlLink*>(CWnd::FromHandlePermanent(control)));
      break;
    case 141:
      m_rightSheet.m_mainPage.m_copyPanel.EnableCopyButton();
      break;
    default:
      break;
  }
}

void AIOMainDlg::RunScriptDropDown() {
  MainRightSidePage& mainPage = m_rightSheet.m_mainPage;
  CWnd* scanPanel = &mainPage.m_scanPanel;
  CWnd* copyPanel = &mainPage.m_copyPanel;
  const int selector = m_script.dropDownSelector;
  static const struct {
    int selector;
    int page;  // a right page; -1 the open-with panel, -2 the scan panel, -3 the copy panel
    int combo;
    bool last;
  } kDropDowns[] = {{100, 3, 1158, false},  {101, 4, 1139, false},  {104, 2, 1109, false},  {105, 7, 1132, false},
                    {106, 6, 1126, false},  {107, 5, 1121, false},  {108, -1, 1011, false}, {109, -2, 1011, false},
                    {110, -2, 1036, false}, {111, -2, 1036, false}, {112, -2, 1036, false}, {113, -2, 1036, false},
                    {114, -3, 1067, false}, {117, -3, 1067, false}, {115, -3, 1011, false}, {116, -3, 1017, false},
                    {118, 3, 1158, true},   {120, -3, 1017, true},  {121, -3, 1016, false}, {122, 10, 2088, false},
                    {123, 11, 2076, false}, {124, 11, 2148, false}};
  for (const auto& each : kDropDowns) {
    if (each.selector != selector) continue;
    CWnd* parent = nullptr;
    if (each.page == -1) parent = m_rightSheet.m_fileMainPage.GetOpenWithPanel();
    else if (each.page == -2) parent = scanPanel;
    else if (each.page == -3) parent = copyPanel;
    else parent = m_rightSheet.GetPage(each.page);
    openDropDown(parent, each.combo, each.last);
    return;
  }
}

// 1 and 2 the album's own menu and its first frame's; 3 and 4 the file
// preview page's item menu over its list or its Home button (the button
// with a menu).
void AIOMainDlg::RunScriptMenu() {
  const int selector = m_script.menuSelector;
  if (selector == 1 || selector == 2) {
    m_rightSheet.m_albumPage.ShowContextMenu(selector);
    return;
  }
  if (selector != 3 && selector != 4) return;
  FilePreviewPage& files = m_leftSheet.m_filePreviewPage;
  HWND place = files.m_hWnd ? ::GetDlgItem(files.m_hWnd, selector == 3 ? kStartFileList : kStartHomeButton) : nullptr;
  if (!place) return;
  RECT area{};
  ::GetWindowRect(place, &area);
  files.ShowItemContextMenu(CPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2));
}

// The file list is the drag source the album and the 3D page's frames take
// pictures from; their drop targets are members, so this holds before any
// of the pages has a window.
void AIOMainDlg::HandFileListToDropPages() {
  CGUIListCtrl* list = &m_leftSheet.m_filePreviewPage.GetFileList();
  m_rightSheet.m_albumPage.GetAlbum().GetAlbumDropTarget()->SetDataSourceContainer(list);
  for (int frame = 0; frame < CThreeDPage::kFrames; ++frame)
    m_rightSheet.m_threeDPage.Frame(frame).GetDropTarget()->SetDataSourceContainer(list);
}
