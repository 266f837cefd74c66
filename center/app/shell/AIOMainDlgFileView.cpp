// The main dialog's services of the file view: the shell's change notices
// keep the file list (and the folder tree) in step with the disk, the
// folder tree pane is shown and hidden over the right sheet, folder choices
// go between the tree and the list, the task pages' questions about the
// chosen files are answered, and a newly scanned file's folder is opened.
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/AIOMainDlgIds.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/panels/FolderTreePane.h"
#include "center/controls/PreviewDetailsStatic.h"
#include "center/controls/QZTreeCtrl.h"
#include "platform/files/files.h"
#include "platform/shell/shell.h"
#include "platform/user/user.h"
#include "ui/util/CFileName.h"

#include <climits>

using namespace center::main_dialog;

namespace {

constexpr UINT kShellMessage = AIO_MSG_SHELL_CHANGE;
constexpr LONG kShellEvents = 0x231FF;
// Without SHCNRF_NewDelivery the message's wParam points straight at the two item lists, which is
// how OnShellChange reads it. Adding that flag here would mean locking the notification there
// first.
constexpr int kShellSources = SHCNRF_InterruptLevel | SHCNRF_ShellLevel;
constexpr int kFolderTitle = 2006, kPreviewDetails = 1027;

// The path of an item list; empty for none or one without a path.
CString PathFromIdList(LPCITEMIDLIST list) {
  char path[MAX_PATH] = {};
  if (!list || !SHGetPathFromIDListA(list, path)) return CString();
  return CString(path);
}

// Up to the last backslash (the whole text without one).
CString CutAtLastBackslash(const CString& path) {
  // "C:\photos\beach.png" and "C:\photos\" both give "C:\photos", but "C:\photos" without the
  // final backslash gives "C:".
  const int slash = path.ReverseFind('\\');
  return slash >= 0 ? path.Left(slash) : path;
}

CString WithoutTrailingBackslash(CString path) {
  if (!path.IsEmpty() && path[path.GetLength() - 1] == '\\') path = path.Left(path.GetLength() - 1);
  return path;
}

// Drive and directory both: two folders of one drive differ.
BOOL InDifferentFolders(const CString& path1, const CString& path2) {
  const CString folder1 = CFileName(WithoutTrailingBackslash(path1)).GetRoot();
  const CString folder2 = CFileName(WithoutTrailingBackslash(path2)).GetRoot();
  return folder1.Compare(folder2) != 0;
}

// The list's folder ends in a backslash, so cutting both sides compares the folder holding `path`
// with the folder shown. The comparison is case-sensitive. A list without a window is left alone.
void RefreshListIfShowing(CGUIListCtrl& list, const CString& path) {
  if (!list.m_hWnd) return;
  if (CutAtLastBackslash(path).Compare(CutAtLastBackslash(CString(list.GetCurrentDir()))) == 0)
    list.RefreshListContent();
}

// A path with a dot is split into folder and file name; one without is taken whole as the folder,
// and the name stays empty. "C:\photos\beach.png" thus flags beach.png in "C:\photos", while
// "C:\photos" flags an empty name in that same folder.
void RedrawImageIfShowing(CGUIListCtrl& list, const CString& path) {
  if (!list.m_hWnd) return;
  CString folder = path, name;
  const int slash = path.ReverseFind('\\');
  if (path.Find('.') >= 0 && slash >= 0) {
    folder = path.Left(slash);
    name = path.Mid(slash + 1);
  }
  if (CutAtLastBackslash(CString(list.GetCurrentDir())).Compare(folder) != 0) return;
  list.SetRedrawFlag(name);
  list.RefreshImages();
}

}  // namespace

AIOMainDlg::~AIOMainDlg() {
  // The id stays 0 when registration failed or never ran, and then there is nothing to withdraw.
  if (m_nShellNotifyId) SHChangeNotifyDeregister(m_nShellNotifyId);
}

void AIOMainDlg::RegisterShellNotify() {
  LPITEMIDLIST desktop = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(m_hWnd, CSIDL_DESKTOP, &desktop)) || !desktop) return;
  // The desktop is the root of the shell's namespace, so watching it recursively covers the
  // folders of all drives, whichever one the list shows later.
  const SHChangeNotifyEntry entry{desktop, TRUE};
  m_nShellNotifyId = SHChangeNotifyRegister(m_hWnd, kShellSources, kShellEvents, kShellMessage, 1, &entry);
  ILFree(desktop);
}

// Works in two parts: the tree is brought up to date for each notice, then the list, but only
// while m_bShellEventsOn is set. Events about a single item leave the second path empty.
LRESULT AIOMainDlg::OnShellChange(WPARAM wParam, LPARAM lParam) {
  const auto* lists = reinterpret_cast<const LPITEMIDLIST*>(wParam);
  const CString path1 = lists ? PathFromIdList(lists[0]) : CString();
  const CString path2 = lists ? PathFromIdList(lists[1]) : CString();
  // The mask drops the high bit that marks an interrupt-level event, so the cases below match from
  // either source.
  const LONG event = static_cast<LONG>(lParam) & SHCNE_ALLEVENTS;
  CGUIListCtrl& list = m_leftSheet.m_filePreviewPage.GetFileList();

  // Until ShowFolderPane has made the pane there is no tree, and this whole part is skipped.
  if (CQZTreeCtrl* tree = m_pFolderPane ? m_pFolderPane->GetTree() : nullptr) {
    switch (event) {
      case SHCNE_MKDIR:
      case SHCNE_MEDIAREMOVED:
      case SHCNE_DRIVEREMOVED:
      case SHCNE_UPDATEDIR:
        // The position of the path matters: this group passes it second, the next group passes it
        // first, and a folder rename fills both.
        tree->RefreshTreeCtrl(CString(), path1, static_cast<int>(event));
        break;
      case SHCNE_RMDIR:
      case SHCNE_MEDIAINSERTED:
      case SHCNE_DRIVEADD:
      case SHCNE_UPDATEITEM:
        tree->RefreshTreeCtrl(path1, CString(), static_cast<int>(event));
        // This comes before the m_bShellEventsOn test, so it reloads the list even within the 100
        // ms, provided that the pane exists.
        RefreshListIfShowing(list, path1);
        break;
      case SHCNE_RENAMEFOLDER:
        tree->RefreshTreeCtrl(path1, path2, static_cast<int>(event));
        break;
      default:
        break;
    }
  }

  // Each change reloads the list once; the notices that follow it within
  // the timer's 100 ms (a copy brings several) leave it alone.
  if (!m_bShellEventsOn) return 0;
  // Cleared for every event, even one that reloads nothing. Each way out from here must set it
  // again or start the timer, or the list would stop following the disk.
  m_bShellEventsOn = FALSE;
  switch (event) {
    case SHCNE_RENAMEITEM:
    case SHCNE_RENAMEFOLDER:
      // A rename in place keeps the list's items where they are.
      if (InDifferentFolders(path1, path2)) {
        // The shown folder may be the source or the target. Moving harbour.png from C:\photos to
        // C:\other matches on path1 when C:\photos is shown; moving dune.png the other way matches
        // on path2.
        RefreshListIfShowing(list, path1);
        RefreshListIfShowing(list, path2);
      }
      break;
    case SHCNE_CREATE:
    case SHCNE_DELETE:
    case SHCNE_MKDIR:
    case SHCNE_RMDIR:
    case SHCNE_MEDIAREMOVED:
    case SHCNE_DRIVEREMOVED:
      RefreshListIfShowing(list, path1);
      break;
    case SHCNE_UPDATEITEM:
      // Only a picture is remade, so no settling time is needed: a deletion right after this still
      // reloads the list at once.
      m_bShellEventsOn = TRUE;
      RedrawImageIfShowing(list, path1);
      break;
    default:
      break;
  }
  if (!m_bShellEventsOn) SetTimer(kShellEventsTimer, 100, nullptr);
  return 0;
}

LRESULT AIOMainDlg::OnFolderSelected(WPARAM, LPARAM lParam) {
  if (!lParam) return 0;
  const CString folder(reinterpret_cast<LPCSTR>(lParam));
  FilePreviewPage& page = m_leftSheet.m_filePreviewPage;
  CString shown;
  if (page.m_hWnd) page.GetDlgItemText(kFolderTitle, shown);
  // Opening the folder already in the title again would add an entry to the page's history.
  if (shown.Compare(folder) != 0) page.OnFolderChanged(folder, FALSE);
  return 0;
}

LRESULT AIOMainDlg::OnRefreshTreeCtrl(WPARAM wParam, LPARAM lParam) {
  CQZTreeCtrl* tree = m_pFolderPane ? m_pFolderPane->GetTree() : nullptr;
  if (tree && lParam) tree->SelectTreeItem(CString(reinterpret_cast<LPCSTR>(lParam)), static_cast<int>(wParam));
  return 0;
}

// ------------------------------------------------------------ folder pane

void AIOMainDlg::ShowFolderPane(BOOL show) {
  // The first call makes the pane even when `show` is FALSE, and only that call moves the focus at
  // the end.
  const bool firstUse = m_pFolderPane == nullptr;
  if (firstUse) {
    auto* pane = new CFolderTreePane;
    if (!pane->Create(CFolderTreePane::kTemplate, this)) {
      // The member is assigned only after Create succeeds, so a failure leaves it null and the
      // next call tries again.
      delete pane;
      return;
    }
    m_pFolderPane = pane;
    m_pFolderPane->ModifyStyle(0, WS_TABSTOP);
    m_pFolderPane->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    m_nFolderPaneState = 2;
  }
  if (show) {
    // The pane lies over the right sheet, which is therefore disabled and kept from painting
    // through it. Hiding must undo both, and the lock matters beyond this dialog, since Windows
    // allows one locked window at a time.
    m_rightSheet.EnableWindow(FALSE);
    ::LockWindowUpdate(m_rightSheet.m_hWnd);
    m_pFolderPane->ShowWindow(SW_SHOW);
    m_nFolderPaneState = 1;
  } else {
    m_pFolderPane->ShowWindow(SW_HIDE);
    m_rightSheet.EnableWindow(TRUE);
    ::LockWindowUpdate(nullptr);
    m_nFolderPaneState = 2;
  }
  m_leftSheet.m_filePreviewPage.UpdateFolderPaneLink();
  // The focus moves within the dialog only: a dialog behind another window
  // is not brought forward by it.
  if (!firstUse || ::GetActiveWindow() != m_hWnd) return;
  if (m_product.CompareSetting("IDO_AIO_NETWORKSCANNING_SUPPORT", DWORD{1}) && NetworkScanningInUse()) {
    if (CWnd* help = GetDlgItem(kHelpLink)) help->SetFocus();
  } else if (!m_bFileView) {
    if (CWnd* preview = GetDlgItem(kPreviewButton)) preview->SetFocus();
  } else if (m_leftSheet.m_filePreviewPage.m_hWnd) {
    m_leftSheet.m_filePreviewPage.SetFocus();
  }
}

// The window goes before its object, and the null pointer makes the next ShowFolderPane count as a
// first use again.
void AIOMainDlg::KillFolderPane() {
  if (!m_pFolderPane) return;
  if (m_pFolderPane->m_hWnd) m_pFolderPane->DestroyWindow();
  delete m_pFolderPane;
  m_pFolderPane = nullptr;
}

void AIOMainDlg::InvalidateFolderPane() {
  if (m_pFolderPane && m_pFolderPane->m_hWnd && m_pFolderPane->IsWindowVisible()) m_pFolderPane->Invalidate();
}

LRESULT AIOMainDlg::OnFolderPaneClosing(WPARAM, LPARAM) {
  // Goes through the page's link handler, so closing the pane and clicking the link take the same
  // path. In the scan view the request is ignored.
  if (m_bFileView) m_leftSheet.m_filePreviewPage.OnFolderPaneLink();
  return 0;
}

// ------------------------------------------------------------ a scanned file

BOOL AIOMainDlg::ShowFileInFileView(CString folder, CString file) {
  // Only the extension of `file` is used, in any case: "scan0001.Pdf" is refused. The file itself
  // is not selected in the list.
  const int dot = file.ReverseFind('.');
  if (dot >= 0) {
    const CString extension = file.Mid(dot + 1);
    for (const char* document : {"RTF", "TXT", "PDF"})
      if (extension.CompareNoCase(document) == 0) return FALSE;
  }
  if (folder.IsEmpty() || m_bFileView) return FALSE;
  FilePreviewPage& page = m_leftSheet.m_filePreviewPage;
  // The folder is set before the switch, so that the file view opens on it.
  page.SetCurrentDir(folder);
  page.ShowFileInfo(folder);
  OnFileView();
  return TRUE;
}

// ------------------------------------------------------------ the pages' questions

// The bytes a send would carry: the chosen files, or the selection's
// estimate of the preview. Summed in 64 bits, at most INT_MAX: a few large
// files never read as a negative or small size.
LRESULT AIOMainDlg::OnGetSendSize(WPARAM, LPARAM lParam) {
  auto* bytes = reinterpret_cast<int*>(lParam);
  if (!bytes) return 0;
  *bytes = 0;
  long long sum = 0;
  if (m_bFileView) {
    CGUIListCtrl& list = m_leftSheet.m_filePreviewPage.GetFileList();
    const int count = list.m_hWnd ? list.GetSelectedItemCount(1) : 0;
    for (int i = 0; i < count; ++i) {
      const CString path = list.GetSelectedFilePath(i);
      // Sharing for writing lets a file that another program is writing be measured too. One that
      // can't be opened adds nothing to the sum.
      HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE) continue;
      DWORD high = 0;
      const DWORD low = GetFileSize(file, &high);
      // INVALID_FILE_SIZE is also a possible low half of a real size, so only the last error tells
      // the two apart.
      if (low != INVALID_FILE_SIZE || GetLastError() == NO_ERROR)
        sum += static_cast<long long>((static_cast<unsigned long long>(high) << 32) | low);
      CloseHandle(file);
      // Further files can't change the answer. Two files of 1536 MiB sum to 3,221,225,472, above
      // INT_MAX (2,147,483,647), so INT_MAX is reported.
      if (sum >= INT_MAX) break;
    }
  } else {
    ScanPreviewPage& preview = m_leftSheet.m_scanPreviewPage;
    if (preview.m_hWnd && preview.HasPreviewImage())
      if (auto* details = dynamic_cast<CPreviewDetailsStatic*>(
              CWnd::FromHandlePermanent(::GetDlgItem(preview.m_hWnd, kPreviewDetails))))
        sum = details->GetFileSizeInBytes();
  }
  *bytes = static_cast<int>(sum < 0 ? 0 : sum > INT_MAX ? INT_MAX : sum);
  return 0;
}

LRESULT AIOMainDlg::OnGetSelectedPaths(WPARAM wParam, LPARAM lParam) {
  auto* paths = reinterpret_cast<CString*>(lParam);
  if (!paths) return 0;
  // The paths are separated by NULs inside the CString, so callers must go by GetLength: pier.png
  // alone in C:\photos gives 19 characters, its final NUL included.
  m_leftSheet.m_filePreviewPage.GetSelectedFiles(*paths, static_cast<int>(wParam));
  return 0;
}

LRESULT AIOMainDlg::OnPrintKiosk(WPARAM wParam, LPARAM) {
  // The page may be the active one before m_bFileView says so, hence both tests.
  if (m_bFileView || m_leftSheet.GetActiveIndex() == kFilePreviewPage)
    m_leftSheet.m_filePreviewPage.EnableCheckBoxes(wParam ? TRUE : FALSE);
  return 0;
}

LRESULT AIOMainDlg::OnSelectionCountChanged(WPARAM wParam, LPARAM) {
  // In the scan view the current right page is not the one concerned with chosen files.
  if (!m_bFileView) return 0;
  if (AIORSPropertyPage* page = CurrentRightPage()) page->OnSelectionCountChanged(static_cast<int>(wParam));
  return 0;
}

LRESULT AIOMainDlg::OnSelectedFileCount(WPARAM, LPARAM lParam) {
  auto* count = reinterpret_cast<int*>(lParam);
  if (!count) return 0;
  *count = 0;
  // The count is already 0 here, so a caller in the scan view gets an answer and not its own old
  // value.
  if (!m_bFileView) return 0;
  FilePreviewPage& page = m_leftSheet.m_filePreviewPage;
  CGUIListCtrl& list = page.GetFileList();
  if (!list.m_hWnd) return 0;
  *count = page.m_bCheckBoxMode ? list.GetCheckboxedSelectedCount() : list.GetSelectedItemCount(0);
  return 0;
}
