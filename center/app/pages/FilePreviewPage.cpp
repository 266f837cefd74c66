/*
 * Runs the page that shows one folder's files in a list, together with its title, links, buttons,
 * zoom slider, tips and menus. Folder changes meet in SetCurrentDir, which loads the list, while
 * ShowFileInfo writes the title and PushHistory keeps the folders that the back button returns to.
 * UpdateLinks has to follow a change of the selection, because it decides which links can be used.
 * The first load is put off to a one-shot timer started by OnInitDialog. The main dialog is
 * reached by message or through FilePreviewOwner, and the page works on when there is none.
 */
#include "center/app/pages/FilePreviewPage.h"

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/app/panels/CopyToControlDlg.h"
#include "center/app/shell/TextOptionsDlg.h"
#include "center/app/shell/TextPageNoticeDlg.h"
#include "center/tasks/AIOLogger.h"
#include "center/util/UtilFunc.h"
#include "platform/shell/shell.h"
#include "ui/util/CFileName.h"
#include "ui/util/CMemDC.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/QzvProduct.h"
#include "ui/util/UtilityExports.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr UINT kTemplate = 130;
constexpr UINT_PTR kStartTimer = 1;
constexpr UINT kStartDelay = 100;
constexpr COLORREF kTransparent = 0x00FF00;
constexpr COLORREF kLinkColour = 0xB67A62;
constexpr COLORREF kLineColour = 0xC2C2C2;
// Same value as the trackbar's TB_ENDTRACK, the code sent when the user has finished moving the
// slider.
constexpr UINT kEndTrack = 8;
// The system's ERROR_WRITE_PROTECT.
constexpr DWORD kWriteProtected = 19;
// The main dialog's messages: the folder pane's state, the count of chosen
// images for the right page.
constexpr UINT kFolderPaneState = 1544, kSelectionCountChanged = 1536;

enum ControlId : int {
  kList = 1004,
  kCaption = 2004,
  kFolderName = 2005,
  kTitle = 2006,
  kNewFolderLink = 1019,
  kRenameLink = 1020,
  kDeleteLink = 1021,
  kEditLink = 1022,
  kFolderPaneLink = 1023,
  kSelectAllLink = 1024,
  kDeselectAllLink = 1025,
  kBackButton = 1010,
  kHomeButton = 1011,
  kFolderPaneButton = 2016,
  kNewFolderButton = 2017,
  kRefreshButton = 2018,
  kListPicture = 1103,
  kZoomPicture = 2116,
  kZoomSlider = 2129,
};

// The commands of the list's menu (its links and buttons share handlers).
enum CommandId : UINT {
  kRenameItem = 2083,
  kDeleteItem = 2084,
  kEditItem = 2086,
  kCopyItem = 3778,
  kPasteItem = 3779,
  kCutItem = 3780,
  kRefreshItem = 2243,
  kExtensionsItem = 2236,
  kNoTipsItem = 3881,
  kNameTipsItem = 2239,
  kPathTipsItem = 2240,
};

constexpr UINT kItemMenu = 2076, kHomeMenu = 231;

enum StringId : UINT {
  kMessageCaption = 65,
  kEmptyNameText = 2181,
  kExistsText = 2224,
  kAccessText = 2158,
  kReadOnlyFolderText = 2201,
  kReadOnlyFileText = 2203,
  kShowFoldersText = 3839,
  kHideFoldersText = 3840,
  kShowFoldersTip = 3877,
  kHideFoldersTip = 3885,
};

enum BitmapId : UINT {
  kLinkBitmap = 142,
  kBackBitmap = 2098,
  kBackPressedBitmap = 2099,
  kBackDisabledBitmap = 2097,
  kHomeBitmap = 2276,
  kHomePressedBitmap = 2277,
  kShowFoldersBitmap = 2242,
  kHideFoldersBitmap = 2247,
  kNewFolderBitmap = 2079,
  kRefreshBitmap = 2239,
  kRefreshPressedBitmap = 2238,
  kListBitmap = 2270,
  kZoomBitmap = 2240,
};

// Slider positions 0 to 4 against the list's zoom levels.
constexpr UINT kZoomOfPosition[5] = {260, 114, 66, 44, 4};

constexpr char kAioKey[] = "AIO";
// The right-side sheet's page of the file view.
constexpr int kFileMainPage = 1;

CString loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

int message(CWnd* owner, UINT textId) {
  return QzvMessageBox(owner ? owner->GetSafeHwnd() : nullptr, loaded(textId), loaded(kMessageCaption),
                       MB_OK | MB_ICONEXCLAMATION);
}

// A new folder's name as typed: trailing dots go (the file system drops
// them); what is left must name one entry inside the list's folder.
bool usableFolderName(const CString& name) {
  // The names "." and ".." would mean the list's folder itself or its parent, and a separator or
  // colon would lead out of it. So "Trip" passes and "a\b" is refused.
  if (name.IsEmpty() || name == "." || name == "..") return false;
  return name.FindOneOf("\\/:") < 0;
}

// A folder path without its trailing backslash, unless it is a drive's root.
CString withoutTrailingSlash(CString path) {
  // "C:\Pics\" becomes "C:\Pics". "C:\" has just three characters and keeps its backslash, since
  // "C:" alone means the drive's current folder and not its root.
  if (path.GetLength() > 3 && path[path.GetLength() - 1] == '\\') path = path.Left(path.GetLength() - 1);
  return path;
}

}  // namespace

BEGIN_MESSAGE_MAP(FilePreviewPage, CPropertyPage)
ON_WM_TIMER()
ON_WM_VSCROLL()
ON_WM_DRAWITEM()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_CONTEXTMENU()
ON_MESSAGE(FilePreviewPage::kSelectedCountMessage, OnSelectedCount)
END_MESSAGE_MAP()

FilePreviewPage::FilePreviewPage() : CPropertyPage(kTemplate) {}

FilePreviewPage::~FilePreviewPage() = default;

// Until the first exchange has attached the controls, these members have no window. That is why so
// many methods test m_hWnd before they touch one.
void FilePreviewPage::DoDataExchange(CDataExchange* exchange) {
  CPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, kTitle, m_title);
  DDX_Control(exchange, kFolderName, m_folderName);
  DDX_Control(exchange, kCaption, m_caption);
  DDX_Control(exchange, kNewFolderLink, m_newFolderLink);
  DDX_Control(exchange, kRenameLink, m_renameLink);
  DDX_Control(exchange, kDeleteLink, m_deleteLink);
  DDX_Control(exchange, kEditLink, m_editLink);
  DDX_Control(exchange, kFolderPaneLink, m_folderPaneLink);
  DDX_Control(exchange, kSelectAllLink, m_selectAllLink);
  DDX_Control(exchange, kDeselectAllLink, m_deselectAllLink);
  DDX_Control(exchange, kBackButton, m_backButton);
  DDX_Control(exchange, kHomeButton, m_homeButton);
  DDX_Control(exchange, kFolderPaneButton, m_folderPaneButton);
  DDX_Control(exchange, kNewFolderButton, m_newFolderButton);
  DDX_Control(exchange, kRefreshButton, m_refreshButton);
  DDX_Control(exchange, kList, m_fileList);
  DDX_Control(exchange, kListPicture, m_listPicture);
  DDX_Control(exchange, kZoomPicture, m_zoomPicture);
  DDX_Control(exchange, kZoomSlider, m_zoomSlider);
}

BOOL FilePreviewPage::OnInitDialog() {
  // Has to come first: it runs the data exchange that attaches the controls used in the rest of
  // this method.
  CPropertyPage::OnInitDialog();
  if (m_toolTip.Create(this)) m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 500);

  AddTip(m_caption, 2145);
  AddTip(m_folderPaneLink, kShowFoldersTip);
  AddTip(m_folderPaneButton, kShowFoldersTip);
  AddTip(m_newFolderLink, 2147);
  AddTip(m_newFolderButton, 2147);
  AddTip(m_refreshButton, 3881);
  AddTip(m_zoomSlider, 3880);
  AddTip(m_homeButton, 3876);
  AddTip(m_backButton, 3875);
  AddTip(m_selectAllLink, 3878);
  AddTip(m_deselectAllLink, 3879);
  AddTip(m_renameLink, 200);
  AddTip(m_editLink, 202);
  AddTip(m_deleteLink, 201);
  if (m_toolTip.m_hWnd) {
    // Setting a greatest width also lets a long tip wrap onto several lines.
    m_toolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 256);
    m_toolTip.Activate(TRUE);
  }

  m_folderPaneLink.SetWindowText(loaded(kShowFoldersText));
  for (CGUIUrlLink* link : {&m_newFolderLink, &m_renameLink, &m_deleteLink, &m_editLink, &m_folderPaneLink,
                            &m_selectAllLink, &m_deselectAllLink}) {
    link->Initialize(kLinkBitmap, kLinkBitmap, kLinkBitmap, kTransparent, 0xFFFFFF);
    link->SetLinkTextColor(kLinkColour);
    link->SetLinkHoverColor(kLinkColour);
    if (link == &m_deleteLink) link->SetTextAlignmentFlags(1);
    else if (link != &m_renameLink && link != &m_selectAllLink) link->SetTextAlignmentFlags(2);
  }

  m_backButton.Initialize(kBackBitmap, kBackPressedBitmap, kTransparent, 0);
  m_backButton.SetDisabledBitmap(kBackDisabledBitmap, kTransparent);
  m_homeButton.Initialize(kHomeBitmap, kHomePressedBitmap, kTransparent, 0);
  m_folderPaneButton.Initialize(kShowFoldersBitmap, kTransparent);
  m_newFolderButton.Initialize(kNewFolderBitmap, kTransparent);
  m_refreshButton.Initialize(kRefreshBitmap, kRefreshPressedBitmap, kTransparent, 0);
  // The history is empty at the start; PushHistory enables the button with the first folder it
  // stores.
  m_backButton.EnableWindow(FALSE);

  m_listPicture.Initialize(kListBitmap, kTransparent, CTransStaticBmp::InParent);
  m_zoomPicture.Initialize(kZoomBitmap, kTransparent, CTransStaticBmp::InParent);
  m_caption.SetBold();
  // A long path is shortened in its middle, a long name at its end.
  m_title.SetTextAlignmentFlags(DT_SINGLELINE | DT_PATH_ELLIPSIS);
  m_folderName.SetTextAlignmentFlags(DT_SINGLELINE | DT_END_ELLIPSIS);

  ::DragAcceptFiles(m_fileList.GetSafeHwnd(), TRUE);
  // Taking the style away lets long names wrap under their icons.
  m_fileList.ModifyStyle(LVS_NOLABELWRAP, 0);
  CString folder;
  CUtilFunc::GetDefaultDirectory(folder);
  m_fileList.SetDefaultDir(folder);
  m_fileList.Initialize();

  UpdateLinks();
  m_zoomSlider.SetRange(0, 4);
  // Takes the slider from the list's own level, so both agree before the user moves anything. A
  // level that is not in the table puts the slider at position 1.
  m_zoomSlider.SetPos(PositionOfZoom(m_fileList.GetZoomLevel()));

  // No folder is loaded here. OnTimer does that once, after this method has returned and the
  // dialog is set up.
  SetTimer(kStartTimer, kStartDelay, nullptr);
  return TRUE;
}

// Does nothing when the tip window could not be created or the control has no window, so a missing
// tip never stops the start.
void FilePreviewPage::AddTip(CWnd& control, UINT textId) {
  if (m_toolTip.m_hWnd && control.m_hWnd) m_toolTip.AddTool(&control, textId, nullptr, 0);
}

// ------------------------------------------------------------ activation

BOOL FilePreviewPage::OnSetActive() {
  CPropertyPage::OnSetActive();
  if (m_zoomSlider.m_hWnd) m_zoomSlider.ShowWindow(SW_SHOW);
  // On a print-kiosk edition the files are chosen with check boxes unless
  // the file view's copy panel is open.
  QzvProduct product;
  // The page count is tested before page 1 is asked for, and the cast passes over a page of
  // another type. Panel size 1 is the expanded copy panel. This branch can only turn the check
  // boxes on; it leaves the mode alone when the test fails.
  if (m_pRightSheet && m_pRightSheet->GetPageCount() > kFileMainPage &&
      product.CompareSetting("IDO_AIO_PRINTKIOSK_SUPPORT", CString("\x01")))
    if (auto* fileMain = dynamic_cast<AIORSPropertyPage*>(m_pRightSheet->GetPage(kFileMainPage)))
      if (CopyToControlDlg* copyPanel = fileMain->GetCopyPanel(); copyPanel && copyPanel->GetSize() != 1)
        EnableCheckBoxes(TRUE);
  return TRUE;
}

BOOL FilePreviewPage::OnKillActive() {
  CPropertyPage::OnKillActive();
  if (m_zoomSlider.m_hWnd) m_zoomSlider.ShowWindow(SW_HIDE);
  return TRUE;
}

void FilePreviewPage::OnTimer(UINT_PTR id) {
  if (id != kStartTimer) {
    CPropertyPage::OnTimer(id);
    return;
  }
  // A window timer repeats until it is killed, so it is stopped before the load, which may take
  // longer than the delay.
  KillTimer(kStartTimer);
  // The flag stays set until the first load is done, and keeps a later timer message from loading
  // the folder again.
  if (!m_bInitialLoadPending) return;
  // The list keeps the folder it loaded from its own settings.
  const CString folder = SetCurrentDir(nullptr);
  // The title needs the folder that the list reports back, because the path handed in was null.
  ShowFileInfo(folder);
  if (!m_bCheckBoxMode) SelectFirstItem();
  UpdateLinks();
  m_bInitialLoadPending = 0;
  if (FilePreviewOwner* owner = Owner()) owner->ShowFolderPane(FALSE);
}

// ------------------------------------------------------------ folders

const char* FilePreviewPage::SetCurrentDir(const char* path) {
  // Holds the path as it was asked for, so it is empty after the first load with null.
  // OpenSelectedFolder builds the next path on it and has to allow for that.
  m_strLastSetFolder = path ? path : "";
  char folder[MAX_PATH + 1] = {};
  if (path) std::snprintf(folder, sizeof folder, "%s", path);
  // A path too long for the buffer is refused by the list as it stands.
  const char* shown = m_fileList.m_hWnd
                          ? m_fileList.SetCurrentDir(path && std::strlen(path) < sizeof folder ? folder : nullptr)
                          : m_fileList.GetCurrentDir();
  // With check boxes the user alone chooses, and on pages 2 and 3 of the right sheet a new folder
  // leaves the selection as it is.
  if (!m_bCheckBoxMode && !RightSheetOnPosterOrResize()) SelectFirstItem();
  return shown;
}

void FilePreviewPage::ShowFileInfo(const CString& path) {
  // OnSetDefaultFolder later saves this value, so a folder that is shown without passing here
  // would not be the one saved.
  m_strCurrentFolder = path;
  const CString folder = withoutTrailingSlash(path);
  SHFILEINFOA info{};
  // The structure starts zeroed, so the display name stays empty for an empty path.
  if (!path.IsEmpty()) SHGetFileInfoA(folder, 0, &info, sizeof info, SHGFI_DISPLAYNAME);
  // A drive's root is its own title; a folder's is its parent and its name.
  CString title = CFileName(folder).GetRoot();
  if (folder.GetLength() > 3) title += info.szDisplayName;
  if (m_title.m_hWnd) m_title.SetWindowText(title);
  if (!m_folderName.m_hWnd) return;
  if (path.IsEmpty()) {
    m_folderName.SetWindowText("");
    return;
  }
  // Cuts the last part out of the title: "C:\Pics\2020" gives "2020". "C:\" is first trimmed to
  // "C:", has no backslash left and is shown whole.
  CString name = title;
  while (!name.IsEmpty() && name[name.GetLength() - 1] == '\\') name = name.Left(name.GetLength() - 1);
  const int slash = name.ReverseFind('\\');
  m_folderName.SetWindowText(slash >= 0 ? name.Mid(slash + 1) : name);
}

CString FilePreviewPage::OnFolderChanged(const CString& path, BOOL notifyTree) {
  // The folder being left must be stored before SetCurrentDir, after which the list would report
  // the new one. OnBack and OnFolderPaneLink clear the flag for the time they work, so changes
  // they cause are not recorded.
  if (m_bRecordHistory) PushHistory(m_fileList.GetCurrentDir());
  ShowFileInfo(path);
  Repaint(m_folderName);
  if (notifyTree) m_fileList.SetTreeNotifyIndex(0);
  const CString shown = SetCurrentDir(path);
  UpdateLinks();
  return shown;
}

// The entries run from the oldest at index 0 to the newest at m_nHistoryCount - 1. When the array
// is full, all move down by one and the oldest is lost, while the count stays at kHistorySize.
// Equal neighbours are not merged.
void FilePreviewPage::PushHistory(const CString& path) {
  if (m_nHistoryCount < kHistorySize) {
    m_history[m_nHistoryCount++] = path;
  } else {
    for (int i = 1; i < kHistorySize; ++i) m_history[i - 1] = m_history[i];
    m_history[kHistorySize - 1] = path;
  }
  // An enabled button means that there is something to go back to; OnBack disables it again when
  // the history runs out.
  if (m_backButton.m_hWnd && !m_backButton.IsWindowEnabled()) {
    m_backButton.EnableWindow(TRUE);
    Repaint(m_backButton);
  }
}

void FilePreviewPage::OnBack() {
  bool found = false;
  if (m_nHistoryCount > 0) {
    // Keeps the return itself out of the history if a folder change is reported while it runs. It
    // must be set again below, or no later folder would be stored.
    m_bRecordHistory = 0;
    for (int i = m_nHistoryCount - 1; i >= 0 && !found; --i) {
      // Folders that have been deleted or whose drive is gone are passed over on the way to older
      // ones. The slash is removed for the test alone; the stored path is used as it is.
      if (!CFileName(withoutTrailingSlash(m_history[i])).Exist()) continue;
      found = true;
      const CString folder = m_history[i];
      ShowFileInfo(folder);
      m_fileList.SetTreeNotifyIndex(0);
      SetCurrentDir(folder);
      Repaint(m_folderName);
      if (!RightSheetOnPosterOrResize()) SelectFirstItem();
      UpdateLinks();
      // Drops the entry just used and the newer ones that were passed over. With A, B and C stored
      // and C deleted, the loop skips index 2, shows B at index 1 and sets the count to 1, which
      // leaves A.
      m_nHistoryCount = i;
    }
    // When none of the stored folders exists any more, the title is emptied, the list is given an
    // empty path and the history starts afresh.
    if (!found) {
      ShowFileInfo("");
      SetCurrentDir("");
      m_nHistoryCount = 0;
    }
    m_bRecordHistory = 1;
  }
  // With nothing left to return to, the back button is disabled and the home button takes the
  // focus, so that it does not rest on a control that no longer answers keys.
  if (m_nHistoryCount == 0 || !found) {
    if (m_backButton.m_hWnd) {
      m_backButton.EnableWindow(FALSE);
      Repaint(m_backButton);
    }
    if (m_homeButton.m_hWnd) m_homeButton.SetFocus();
  }
}

void FilePreviewPage::OnHome() {
  CString folder;
  CUtilFunc::GetDefaultDirectory(folder);
  // Going through OnFolderChanged puts the folder being left into the history, so the back button
  // can undo this step.
  OnFolderChanged(folder, TRUE);
}

void FilePreviewPage::OpenSelectedFolder() {
  // Empty after the first load, which passes null; the list then knows the real folder.
  if (m_strLastSetFolder.IsEmpty()) m_strLastSetFolder = m_fileList.GetCurrentDir();
  PushHistory(m_strLastSetFolder);
  const tagLVDATA* record = m_fileList.GetItemRecord(m_fileList.GetWorkingItem());
  if (!record) return;
  CString name = record->status.m_szFullName;
  name = withoutTrailingSlash(name);
  // Finds the last backslash or colon, so that a full path is reduced to its last part:
  // "D:\Pics\Trip" is cut after index 7 and leaves "Trip". A plain name has neither and stays
  // whole.
  const int cut = name.FindOneOf("\\:") < 0 ? -1 : std::max(name.ReverseFind('\\'), name.ReverseFind(':'));
  if (cut >= 0) name = name.Mid(cut + 1);
  CString folder = m_strLastSetFolder;
  // A drive's root such as "D:\" already ends in a backslash and must not get a second one.
  if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\') folder += "\\";
  folder += name;
  ShowFileInfo(folder);
  Repaint(m_folderName);
  m_fileList.SetTreeNotifyIndex(1);
  SetCurrentDir(folder);
  SelectFirstItem();
  UpdateLinks();
}

void FilePreviewPage::GetSelectedFiles(CString& files, int flag) {
  // Emptied first, so a caller gets an empty text and not its old content when nothing is
  // selected.
  files.Empty();
  if (m_fileList.m_hWnd && m_fileList.IsAnyFilesSelected()) m_fileList.GetSelectedPathNames(files, flag);
}

void FilePreviewPage::SelectFirstItem() {
  if (!m_fileList.m_hWnd || m_fileList.GetItemCount() == 0) return;
  // Selected and focused go together, so that the arrow keys start from this item; the selection
  // mark makes it the start of a Shift range as well.
  m_fileList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_fileList.SetSelectionMark(0);
}

// Indexes count from 0, so these are the sheet's third and fourth pages. Without a sheet, or
// before it has a window, the answer is FALSE and the page acts as on its own.
BOOL FilePreviewPage::RightSheetOnPosterOrResize() const {
  if (!m_pRightSheet || !m_pRightSheet->m_hWnd) return FALSE;
  const int page = m_pRightSheet->GetActiveIndex();
  return page == 2 || page == 3;
}

// Climbs the chain of parents to the first window whose object is a FilePreviewOwner.
// FromHandlePermanent gives null for a window without an object of its own, and the climb then
// goes on. The last resort is the program's main window, which need not be such an owner.
CWnd* FilePreviewPage::MainDialog() const {
  // The sheet's owner: the main dialog, also while it is not yet the
  // program's main window.
  for (HWND window = m_hWnd ? ::GetParent(m_hWnd) : nullptr; window; window = ::GetParent(window))
    if (CWnd* object = CWnd::FromHandlePermanent(window); dynamic_cast<FilePreviewOwner*>(object)) return object;
  CWnd* main = AfxGetMainWnd();
  return main && main->m_hWnd ? main : nullptr;
}

// Null when no window is found or the one found is not a FilePreviewOwner, so each caller tests
// the result.
FilePreviewOwner* FilePreviewPage::Owner() const { return dynamic_cast<FilePreviewOwner*>(MainDialog()); }

// Waits for the answer. Without a main dialog it returns 0, which UpdateFolderPaneLink takes as no
// known state.
LRESULT FilePreviewPage::TellMainDialog(UINT message, WPARAM wParam, LPARAM lParam) const {
  CWnd* main = MainDialog();
  return main ? main->SendMessage(message, wParam, lParam) : 0;
}

// ------------------------------------------------------------ the folder pane

BOOL FilePreviewPage::UpdateFolderPaneLink() {
  // An answer of 2 is taken as a hidden pane and 1 as a shown one. Anything else leaves text,
  // picture and tips alone. The result is TRUE for a hidden pane, which OnFolderPaneLink uses as
  // the wish to show it.
  const LRESULT state = TellMainDialog(kFolderPaneState);
  if (state != 1 && state != 2) return FALSE;
  const bool hidden = state == 2;
  // Takes down a tip that is on the screen, as its text is about to change.
  if (m_toolTip.m_hWnd) m_toolTip.SendMessage(TTM_POP);
  m_folderPaneLink.SetWindowText(loaded(hidden ? kShowFoldersText : kHideFoldersText));
  m_folderPaneButton.Initialize(hidden ? kShowFoldersBitmap : kHideFoldersBitmap, kTransparent);
  SetLinkTips(hidden ? kShowFoldersTip : kHideFoldersTip);
  Repaint(m_folderPaneLink);
  Repaint(m_folderPaneButton);
  return hidden ? TRUE : FALSE;
}

void FilePreviewPage::SetLinkTips(UINT textId) {
  if (!m_toolTip.m_hWnd) return;
  const CString text = loaded(textId);
  m_toolTip.UpdateTipText(text, &m_folderPaneLink);
  m_toolTip.UpdateTipText(text, &m_folderPaneButton);
}

void FilePreviewPage::OnFolderPaneLink() {
  // Opening or closing the pane may bring a folder change back to this page, and that is not a
  // step the user would want to go back through.
  m_bRecordHistory = 0;
  // Read before the pane is switched: the old state decides the new one.
  const BOOL show = UpdateFolderPaneLink();
  if (FilePreviewOwner* owner = Owner()) owner->ShowFolderPane(show);
  m_bRecordHistory = 1;
}

// ------------------------------------------------------------ links

void FilePreviewPage::EnableLink(CGUIUrlLink* link) {
  // Leaving early when the link is already enabled saves a repaint on each call of UpdateLinks.
  if (!link || !link->m_hWnd || !(link->GetStyle() & WS_DISABLED)) return;
  link->ModifyStyle(WS_DISABLED, 0);
  CWnd* parent = link->GetParent();
  if (!parent) return;
  CRect place;
  link->GetWindowRect(&place);
  parent->ScreenToClient(&place);
  // The parent's area is redrawn and not just the link, because OnEraseBkgnd draws the links as
  // part of the page's background.
  parent->InvalidateRect(&place);
}

void FilePreviewPage::DisableLink(CGUIUrlLink* link) {
  if (!link || !link->m_hWnd || (link->GetStyle() & WS_DISABLED)) return;
  // Changes the style bit directly, the same bit that EnableLink and the test above read, so the
  // two methods must stay a pair.
  link->ModifyStyle(0, WS_DISABLED);
  CWnd* parent = link->GetParent();
  if (!parent) return;
  CRect place;
  link->GetWindowRect(&place);
  parent->ScreenToClient(&place);
  parent->InvalidateRect(&place);
}

void FilePreviewPage::UpdateLinks() {
  if (!m_fileList.m_hWnd) return;
  // Rename, delete and edit need a selection; the other links do not depend on it and are not
  // touched here.
  if (m_fileList.GetSelectedItemCount(1) <= 0) {
    DisableLink(&m_renameLink);
    DisableLink(&m_deleteLink);
    DisableLink(&m_editLink);
    return;
  }
  EnableLink(&m_renameLink);
  EnableLink(&m_deleteLink);
  // A folder can be renamed and deleted but not edited.
  if (m_fileList.IsFolder()) DisableLink(&m_editLink);
  else EnableLink(&m_editLink);
  // On pages 2 and 3 of the right sheet, choosing a file also closes the folder pane. The test for
  // files keeps the pane open while just a folder is selected.
  if (RightSheetOnPosterOrResize() && m_fileList.IsAnyFilesSelected())
    if (FilePreviewOwner* owner = Owner()) owner->ShowFolderPane(FALSE);
}

void FilePreviewPage::EnableCheckBoxes(BOOL on) {
  m_bCheckBoxMode = on ? 1 : 0;
  // The two sets of links take turns, so the second value is the reverse of the first: switched
  // on, the select links get SW_SHOW and the rename, edit and delete links SW_HIDE.
  const int shown = on ? SW_SHOW : SW_HIDE, hidden = on ? SW_HIDE : SW_SHOW;
  for (CWnd* link : {static_cast<CWnd*>(&m_selectAllLink), static_cast<CWnd*>(&m_deselectAllLink)})
    if (link->m_hWnd) link->ShowWindow(shown);
  for (CWnd* link :
       {static_cast<CWnd*>(&m_renameLink), static_cast<CWnd*>(&m_editLink), static_cast<CWnd*>(&m_deleteLink)})
    if (link->m_hWnd) link->ShowWindow(hidden);
  if (m_fileList.m_hWnd) m_fileList.EnableCheckBoxes(m_bCheckBoxMode);
  // The whole page is redrawn, since OnEraseBkgnd paints a different set of links in each mode.
  if (m_hWnd) Invalidate();
}

// ------------------------------------------------------------ commands

BOOL FilePreviewPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The high word is 0 for a menu item or a button click and 1 for an accelerator. Other
  // notifications from the controls, such as focus changes, must not start a command and go to the
  // base.
  if (HIWORD(wParam) != 0 && HIWORD(wParam) != 1) return CPropertyPage::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case kNewFolderLink:
    case kNewFolderButton:
      OnNewFolder();
      return TRUE;
    case kRenameLink:
    case kRenameItem:
      OnRename();
      return TRUE;
    case kDeleteLink:
    case kDeleteItem:
      OnDelete();
      return TRUE;
    case kEditLink:
    case kEditItem:
      OnEdit();
      return TRUE;
    case kSelectAllLink:
      m_fileList.SelectAll();
      m_fileList.SetFocus();
      return TRUE;
    case kDeselectAllLink:
      m_fileList.DeselectAll();
      return TRUE;
    case kCopyItem:
      m_fileList.DoCopy();
      return TRUE;
    case kCutItem:
      m_fileList.DoCut();
      return TRUE;
    case kPasteItem:
      m_fileList.DoPaste();
      return TRUE;
    case kRefreshButton:
    case kRefreshItem:
      m_fileList.SetInitializationNeeded(1);
      m_fileList.RefreshListContent();
      return TRUE;
    case kExtensionsItem:
      m_fileList.ShowExtensions(m_fileList.GetShowExts() ? 0 : 1);
      return TRUE;
    case kNoTipsItem:
      m_fileList.ShowToolTips(0);
      return TRUE;
    case kNameTipsItem:
      m_fileList.ShowToolTips(1);
      return TRUE;
    case kPathTipsItem:
      m_fileList.ShowToolTips(2);
      return TRUE;
    case kSetDefaultFolder:
      OnSetDefaultFolder();
      return TRUE;
    case kStartInLastFolder:
      OnStartInLastFolder();
      return TRUE;
    case kBackButton:
      OnBack();
      return TRUE;
    case kHomeButton:
      OnHome();
      return TRUE;
    case kFolderPaneLink:
    case kFolderPaneButton:
      OnFolderPaneLink();
      return TRUE;
    default:
      return CPropertyPage::OnCommand(wParam, lParam);
  }
}

void FilePreviewPage::OnNewFolder() {
  // Each round asks with a fresh dialog. An unusable name or one already taken starts another
  // round; Cancel leaves at once, and any other outcome ends after the list has been reloaded.
  for (;;) {
    const CString folder = m_fileList.GetCurrentDir();
    CTextOptionsDlg dialog;
    dialog.SetFolder(folder);
    dialog.SetFolderLength(folder.GetLength());
    if (dialog.DoModal() != IDOK) return;
    // Cutting the dots comes before the test, so "Trip.." is accepted as "Trip", while "..."
    // becomes empty and is refused.
    CString name = dialog.GetName();
    while (!name.IsEmpty() && name[name.GetLength() - 1] == '.') name = name.Left(name.GetLength() - 1);
    // Only a name of its own makes a folder, and only inside the list's.
    if (!usableFolderName(name)) {
      message(this, kEmptyNameText);
      continue;
    }
    CString path = folder;
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\') path += "\\";
    path += name;
    Repaint(m_folderName);
    if (::CreateDirectoryA(path, nullptr)) {
      // Tells the shell about the new folder, so other windows that show this place can follow.
      SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHA, static_cast<LPCSTR>(path), nullptr);
    } else {
      // Read straight after the failed call, because a later system call could replace the value.
      const DWORD error = ::GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
        message(this, kExistsText);
        continue;
      }
      if (error == ERROR_ACCESS_DENIED || error == kWriteProtected) message(this, kAccessText);
    }
    // Reloads the list first; the new folder could not be found in the old content.
    SetCurrentDir(folder);
    LVFINDINFOA find{};
    find.flags = LVFI_STRING;
    find.psz = name;
    // Starting from -1 searches from the first item on, and LVFI_STRING without the partial flag
    // wants the whole text to match. The result is -1 when no item has that name.
    const int item = static_cast<int>(
        m_fileList.SendMessage(LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
    if (item >= 0) m_fileList.EnsureVisible(item, FALSE);
    return;
  }
}

void FilePreviewPage::OnRename() {
  const int item = m_fileList.GetWorkingItem();
  const tagLVDATA* record = m_fileList.GetItemRecord(item);
  if (item < 0 || !record) return;
  // Bit 0x01 is the read-only attribute and 0x10 the directory one. So 0x11 brings the text for a
  // folder and 0x21 the one for a file, and in both cases no editing starts.
  if (record->status.m_attribute & 0x01) {
    message(this, (record->status.m_attribute & 0x10) ? kReadOnlyFolderText : kReadOnlyFileText);
    return;
  }
  // The list is told of the rename before the edit field opens, and it needs the focus because
  // LVM_EDITLABEL works just on a focused list.
  m_fileList.SetReNameInProgress(1);
  m_fileList.SetFocus();
  m_fileList.SendMessage(LVM_EDITLABELA, static_cast<WPARAM>(m_fileList.GetSelectedIndex()), 0);
}

void FilePreviewPage::OnDelete() {
  const int count = m_fileList.GetSelectedItemCount(1);
  if (count <= 0) return;
  CTextPageNoticeDlg dialog;
  dialog.m_nItemCount = count;
  dialog.m_bFolders = m_fileList.GetSelectedItemType() == 0 ? 1 : 0;
  if (dialog.DoModal() == IDYES) {
    // Has to come before the deletion, which itself causes shell events.
    if (FilePreviewOwner* owner = Owner()) owner->SuspendShellEvents();
    m_fileList.DeleteSelectedItems(0);
    // The deleted items are gone from the selection, so the links may have to be disabled.
    UpdateLinks();
  } else {
    m_fileList.SetFocus();
  }
}

void FilePreviewPage::OnEdit() { m_fileList.DoEdit(); }

// ------------------------------------------------------------ menus

BOOL FilePreviewPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && static_cast<int>(header->idFrom) == kList) {
    // A double click opens a folder; on anything else, even with nothing selected, it goes to the
    // list's edit.
    if (header->code == NM_DBLCLK) {
      if (m_fileList.GetSelectedItemCount(1) > 0 && m_fileList.IsFolder()) OpenSelectedFolder();
      else OnEdit();
      *result = 0;
      return TRUE;
    }
    if (header->code == NM_RCLICK) {
      // The menu is placed in screen coordinates, which is what the cursor position gives.
      CPoint point;
      ::GetCursorPos(&point);
      ShowItemContextMenu(point);
      *result = 0;
      return TRUE;
    }
  }
  return CPropertyPage::OnNotify(wParam, lParam, result);
}

void FilePreviewPage::OnContextMenu(CWnd*, CPoint point) {
  if (!m_homeButton.m_hWnd) return;
  CRect home;
  m_homeButton.GetWindowRect(&home);
  // Both the point and the window's rectangle are in screen coordinates, so they are compared
  // without conversion. A right click elsewhere on the page opens no menu here.
  if (home.PtInRect(point)) ShowHomeButtonMenu(point);
}

void FilePreviewPage::ShowItemContextMenu(CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(kItemMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  const int count = m_fileList.GetSelectedItemCount(1);
  const int clicked = m_fileList.GetClickPosition();
  bool itemCommands = false;
  // With check boxes the clicked item decides: a folder will do, while a file must itself be
  // checked. Without them it takes a selection and a click on an item, so a click on the empty
  // area (-1) leaves the item commands grey.
  if (m_bCheckBoxMode && clicked != -1) {
    const tagLVDATA* record = m_fileList.GetItemRecord(clicked);
    itemCommands = m_fileList.IsFolder() || (record && record->bChecked && count != 0);
  } else {
    itemCommands = count != 0 && clicked != -1;
  }
  if (!itemCommands)
    for (UINT id : {kCopyItem, kCutItem, kRenameItem, kDeleteItem, kEditItem})
      popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
  // Comes on top of the test above: with a folder the other commands may stay, but editing is
  // taken out.
  if (m_fileList.IsFolder()) popup->EnableMenuItem(kEditItem, MF_BYCOMMAND | MF_GRAYED);
  if (!m_fileList.CanPaste(nullptr, CString())) popup->EnableMenuItem(kPasteItem, MF_BYCOMMAND | MF_GRAYED);
  if (m_fileList.GetItemCount() > 0) {
    popup->CheckMenuItem(kExtensionsItem, MF_BYCOMMAND | (m_fileList.GetShowExts() ? MF_CHECKED : MF_UNCHECKED));
    // The state is the number that OnCommand passes to ShowToolTips, and it serves as the index
    // here: state 1 checks kNameTipsItem and clears the other two.
    const int tips = m_fileList.GetTipsState();
    const UINT tipItems[3] = {kNoTipsItem, kNameTipsItem, kPathTipsItem};
    for (int mode = 0; mode < 3; ++mode)
      popup->CheckMenuItem(tipItems[mode], MF_BYCOMMAND | (mode == tips ? MF_CHECKED : MF_UNCHECKED));
  } else {
    popup->EnableMenuItem(kExtensionsItem, MF_BYCOMMAND | MF_GRAYED);
  }
  // Returns after the menu has closed; the chosen item reaches OnCommand as WM_COMMAND. The popup
  // belongs to the loaded menu, which therefore has to live until here.
  popup->TrackPopupMenu(TPM_LEFTALIGN, point.x, point.y, this);
  UpdateLinks();
}

void FilePreviewPage::ShowHomeButtonMenu(CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(kHomeMenu)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN, point.x, point.y, this);
}

// Saves the folder that ShowFileInfo last showed and sets the last-folder flag to 0, so that the
// two start choices exclude each other.
void FilePreviewPage::OnSetDefaultFolder() {
  try {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, kAioKey, 0, KEY_ALL_ACCESS);
    // The text and its end only: the center's readers take at most
    // MAX_PATH - 1 bytes, so a whole MAX_PATH buffer would never be read.
    char folder[MAX_PATH] = {};
    std::snprintf(folder, sizeof folder, "%s", static_cast<LPCSTR>(m_strCurrentFolder));
    // The length counts the closing zero: "C:\Pics" has 7 characters and is written as 8 bytes.
    registry.Write("DefaultDir", reinterpret_cast<const BYTE*>(folder), static_cast<DWORD>(std::strlen(folder) + 1),
                   REG_SZ);
    const DWORD last = 0;
    registry.Write("LastViewedFolder", reinterpret_cast<const BYTE*>(&last), sizeof last, REG_DWORD);
  } catch (CRegistryException* error) {
    CAIOLogger().OutputData("Fail to Write to registry", CString(__FILE__), __LINE__);
    // The exception is caught by pointer, so this handler has to release it. A failed write is
    // logged and the page goes on.
    error->Delete();
  }
}

void FilePreviewPage::OnStartInLastFolder() {
  try {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, kAioKey, 0, KEY_ALL_ACCESS);
    // Just the flag changes; a default folder saved before stays in the registry.
    const DWORD last = 1;
    registry.Write("LastViewedFolder", reinterpret_cast<const BYTE*>(&last), sizeof last, REG_DWORD);
  } catch (CRegistryException* error) {
    CAIOLogger().OutputData("Fail to Write to registry", CString(__FILE__), __LINE__);
    error->Delete();
  }
}

// ------------------------------------------------------------ keyboard

BOOL FilePreviewPage::PreTranslateMessage(MSG* msg) {
  // The tip control learns of mouse moves through this call alone, so it must see each message
  // before the return for other messages below.
  if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(msg);
  if (msg->message != WM_KEYDOWN || !m_fileList.m_hWnd) return CPropertyPage::PreTranslateMessage(msg);
  const HWND focus = ::GetFocus();
  const bool onList = focus == m_fileList.m_hWnd;
  const bool nothingChosen = m_fileList.GetSelectedItemCount(1) <= 0;
  // The first key pressed on a list without a selection selects item 0. Check box mode at zoom
  // level 4 is left out. In an empty list SelectFirstItem does nothing.
  if (onList && nothingChosen && !(m_bCheckBoxMode && m_fileList.GetZoomLevel() == 4)) {
    SelectFirstItem();
    m_fileList.EnsureVisible(0, FALSE);
    m_fileList.SetFocus();
    UpdateLinks();
  }
  const auto openOrEdit = [&] {
    // Counts again and does not use nothingChosen, as the step above may have selected an item by
    // now. Enter on a list without a selection thus opens or edits its first item.
    if (m_fileList.GetSelectedItemCount(1) <= 0) return;
    if (m_fileList.IsFolder()) OpenSelectedFolder();
    else OnEdit();
  };
  switch (msg->wParam) {
    case VK_DELETE:
      // While a name is being edited, Delete belongs to the edit field and must not delete the
      // file.
      if (m_fileList.SendMessage(LVM_GETEDITCONTROL)) break;
      OnDelete();
      return TRUE;
    case VK_RETURN: {
      if (onList) {
        openOrEdit();
        return TRUE;
      }
      const int id = ::GetDlgCtrlID(focus);
      // Enter stops here for each direct child of the page, even one that is not in the chain
      // below, so it does not go on to the dialog's own handling of the key.
      if (focus && ::GetParent(focus) == m_hWnd) {
        if (id == kNewFolderLink) OnNewFolder();
        else if (id == kFolderPaneLink) OnFolderPaneLink();
        else if (id == kRenameLink) OnRename();
        else if (id == kDeleteLink) OnDelete();
        else if (id == kEditLink) OnEdit();
        return TRUE;
      }
      break;
    }
    case VK_SPACE:
      // Unlike Enter, the key is passed on afterwards, so the list still gets its own use of
      // Space.
      if (onList) openOrEdit();
      break;
    case VK_BACK:
      // Backspace goes back just while a folder is selected on the list and there is a history;
      // otherwise it is left to the base.
      if (onList && m_fileList.GetSelectedItemCount(1) > 0 && m_fileList.IsFolder() && m_nHistoryCount > 0) OnBack();
      break;
    default:
      break;
  }
  return CPropertyPage::PreTranslateMessage(msg);
}

// ------------------------------------------------------------ zoom

UINT FilePreviewPage::ZoomOfPosition(int position) {
  // A position outside 0 to 4 falls back to that of position 1, zoom 114.
  return position >= 0 && position < 5 ? kZoomOfPosition[position] : kZoomOfPosition[1];
}

// The reverse of ZoomOfPosition: 66 gives position 2, and a level not in the table, such as 100,
// gives 1.
int FilePreviewPage::PositionOfZoom(UINT zoom) {
  for (int position = 0; position < 5; ++position)
    if (kZoomOfPosition[position] == zoom) return position;
  return 1;
}

void FilePreviewPage::OnVScroll(UINT code, UINT, CScrollBar* bar) {
  // Acts when the move has ended and not on each step of a drag, so the list is rebuilt once.
  // Scroll messages from other controls are ignored.
  if (code != kEndTrack || !m_zoomSlider.m_hWnd || !bar || bar->m_hWnd != m_zoomSlider.m_hWnd) return;
  ApplyZoomPosition(m_zoomSlider.GetPos());
}

void FilePreviewPage::ApplyZoomPosition(int position) {
  const UINT zoom = ZoomOfPosition(position);
  // A slider put back where it was needs no new level, just a redraw of the list.
  if (zoom != m_fileList.GetZoomLevel()) {
    m_fileList.ZoomLevel(zoom);
    m_fileList.RedrawIconItems();
  } else {
    m_fileList.Invalidate();
  }
}

// ------------------------------------------------------------ painting

void FilePreviewPage::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  switch (controlId) {
    case kHomeButton:
      m_homeButton.DrawItem(item);
      return;
    case kRefreshButton:
      m_refreshButton.DrawItem(item);
      return;
    case kBackButton:
      m_backButton.DrawItem(item);
      return;
    // These two are drawn by OnEraseBkgnd with the background, so the request counts as handled
    // without drawing.
    case kFolderPaneButton:
    case kNewFolderButton:
      return;
    default:
      Default();
  }
}

BOOL FilePreviewPage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // All is drawn through this memory context and not piece by piece onto the window, which would
  // flicker.
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  m_listPicture.DrawBmp(&memory);
  m_newFolderLink.DrawButton(&memory);
  m_folderPaneLink.DrawButton(&memory);
  // Follows the same mode flag as EnableCheckBoxes, so a link hidden there is not painted here.
  if (m_bCheckBoxMode) {
    m_selectAllLink.DrawButton(&memory);
    m_deselectAllLink.DrawButton(&memory);
  } else {
    m_deleteLink.DrawButton(&memory);
    m_renameLink.DrawButton(&memory);
    m_editLink.DrawButton(&memory);
  }
  m_zoomPicture.DrawBmp(&memory);
  for (CGUIButton* button : {&m_refreshButton, &m_backButton, &m_homeButton, &m_folderPaneButton, &m_newFolderButton})
    button->DrawButton(static_cast<CDC*>(&memory));
  if (m_fileList.m_hWnd && m_newFolderLink.m_hWnd) {
    CRect list, link;
    m_fileList.GetWindowRect(&list);
    m_newFolderLink.GetWindowRect(&link);
    ScreenToClient(&list);
    ScreenToClient(&link);
    // A line one pixel high, as wide as the list and 4 pixels below the new folder link: with the
    // link's bottom at 30 it lies at 34.
    memory.FillSolidRect(list.left, link.bottom + 4, list.Width(), 1, kLineColour);
  }
  // Reports the background as done; otherwise the system would erase it again over the picture.
  return TRUE;
}

// A stock brush belongs to the system, so it can be handed out on each call and must not be
// deleted.
HBRUSH FilePreviewPage::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

LRESULT FilePreviewPage::OnSelectedCount(WPARAM wParam, LPARAM lParam) {
  // The links are brought up to date first, then the main dialog gets the list's two values
  // unchanged.
  UpdateLinks();
  TellMainDialog(kSelectionCountChanged, wParam, lParam);
  return 0;
}

// Redraws the part of the page under a control, not the control alone, because the page's
// background carries the pictures and texts. Without a window on either side there is nothing to
// redraw.
void FilePreviewPage::Repaint(CWnd& control) {
  if (!control.m_hWnd || !m_hWnd) return;
  CRect place;
  control.GetWindowRect(&place);
  ScreenToClient(&place);
  InvalidateRect(&place);
}
