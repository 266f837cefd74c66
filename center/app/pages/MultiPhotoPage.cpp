/*
 * Finds the photos in a preview of the whole glass and scans them to files in a chosen folder.
 * OnPreviewDone lets a query task find the rectangles and posts them to the main window;
 * OnPrintNow later asks that window for its current selection and gives it to the scan task. These
 * rectangle blocks change owner on the way, so each step must know whether to free one or hand it
 * on. The folder is kept in m_strFolder, loaded from the registry when the dialog is set up and
 * saved when the user browses to another one.
 */
#include "center/app/pages/MultiPhotoPage.h"

#include "center/app/panels/ScanToControlDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "center/tasks/QueryTask.h"
#include "center/util/AIOLocale.h"
#include "center/util/FileUtilFunc.h"
#include "center/util/UtilFunc.h"
#include "ui/util/CMemDC.h"
#include "ui/util/CQZFolderDialog.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/CSpy.h"
#include "ui/util/UtilityExports.h"

#include <cstring>

namespace multi_photo {

constexpr char kAioKey[] = "AIO";
constexpr char kPathValue[] = "MultiPhotoPath";
// The size includes the closing zero, so the longest path that fits has 259 characters.
constexpr int kPathBuffer = 260;
constexpr COLORREF kTransparent = 0x00FF00;
// A COLORREF holds blue, green and red from the high byte down, so this is red 0x62, green 0x7A
// and blue 0xB6.
constexpr COLORREF kLinkColour = 0xB67A62;

constexpr UINT kInvalidNameText = 3891;
constexpr UINT kMessageCaption = 2181;
constexpr UINT kFolderDialogTitle = 1219;
constexpr UINT kLinkBitmap = 142;

// The main dialog's messages (its header is above the pages).
constexpr UINT kMsgSetSelectionRects = 1527;  // posted: count, RECT block taken over
constexpr UINT kMsgGetSelectionRects = 1528;  // int*, FRECT** (the caller's block)
constexpr UINT kMsgPreviewState = 1534;
constexpr UINT kMsgTaskResult = 1540;

constexpr int kPreviewShown = 2;
constexpr int kPreviewLeft = 3;
constexpr int kScanUse = 8;

LRESULT sendToMain(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  CWnd* main = AfxGetMainWnd();
  return main && main->m_hWnd ? main->SendMessage(message, wParam, lParam) : 0;
}

// Returns before the message is handled, so a pointer sent this way must not refer to the caller's
// stack. OnPreviewDone sends a heap block for this reason.
void postToMain(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* main = AfxGetMainWnd();
  if (main && main->m_hWnd) main->PostMessage(message, wParam, lParam);
}

CString loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace multi_photo

using namespace multi_photo;

BEGIN_MESSAGE_MAP(MultiPhotoPage, AIORSPropertyPage)
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_COMMAND(kBrowseLink, OnBrowseFolder)
  ON_COMMAND(kSubfolderBox, OnSubfolderCheck)
  ON_COMMAND(kBack, OnBack)
  ON_COMMAND(kPreviewLink, OnPreviewLink)
END_MESSAGE_MAP()

MultiPhotoPage::MultiPhotoPage() : AIORSPropertyPage(kTemplate) {
  m_nPageKind = kScanPanelSettings;
  m_nHelpId = 23;
}

void MultiPhotoPage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, kBack, m_backButton);
  DDX_Control(exchange, kAction, m_actionButton);
  DDX_Control(exchange, kHeader, m_headerBitmap);
  DDX_Control(exchange, kTitle, m_title);
  DDX_Control(exchange, kLabel1, m_label1);
  DDX_Control(exchange, kLabel2, m_label2);
  DDX_Control(exchange, kLabel3, m_label3);
  DDX_Control(exchange, kLabel4, m_label4);
  DDX_Control(exchange, kFolderText, m_folderText);
  DDX_Control(exchange, kPreviewLink, m_previewLink);
  DDX_Control(exchange, kBrowseLink, m_browseLink);
  DDX_Control(exchange, kLabel5, m_label5);
  DDX_Control(exchange, kSubfolderBox, m_subfolderBox);
  DDX_Control(exchange, kOptionBox, m_optionBox);
  DDX_Control(exchange, kSubfolderName, m_subfolderName);
}

BOOL MultiPhotoPage::OnInitDialog() {
  AIORSPropertyPage::OnInitDialog();
  if (m_toolTip.m_hWnd) {
    m_toolTip.AddTool(&m_optionBox, 3915, nullptr, 0);
    m_toolTip.AddTool(&m_subfolderName, 3916, nullptr, 0);
    m_toolTip.AddTool(&m_subfolderBox, 3917, nullptr, 0);
    m_toolTip.AddTool(&m_browseLink, 3918, nullptr, 0);
    m_toolTip.AddTool(&m_folderText, 3919, nullptr, 0);
    m_toolTip.AddTool(&m_actionButton, 3914, nullptr, 0);
    m_toolTip.AddTool(&m_backButton, 3920, nullptr, 0);
  }
  m_subfolderName.SendMessage(EM_LIMITTEXT, kPathBuffer, 0);
  for (transbkstatic* bold : {&m_label1, &m_label2, &m_label3, &m_label5}) bold->SetBold();
  if (m_browseLink.m_hWnd) {
    m_browseLink.Initialize(kLinkBitmap, kLinkBitmap, kLinkBitmap, kTransparent, 0xFFFFFF);
    m_browseLink.SetLinkTextColor(kLinkColour);
    // The hover colour equals the normal one, so the link's text does not change colour under the
    // mouse.
    m_browseLink.SetLinkHoverColor(kLinkColour);
    if (m_browseLink.GetStyle() & 0x2000) m_browseLink.SetTextAlignmentFlags(16);
  }
  m_strFolder = ReadMultiPhotoPath();
  return TRUE;
}

CString MultiPhotoPage::ReadMultiPhotoPath() {
  char buffer[kPathBuffer] = {};
  try {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, kAioKey, 0, KEY_ALL_ACCESS);
    bool read = false;
    try {
      DWORD size = sizeof buffer;
      DWORD type = 0;
      registry.Read(reinterpret_cast<BYTE*>(buffer), &size, &type, kPathValue);
      // A value of another type is treated as missing and overwritten with the default.
      read = type == REG_SZ;
    } catch (CRegistryException* error) {
      error->Delete();
    }
    if (!read) {
      // A rejected read may have left bytes in the buffer; they are cleared before the default
      // goes in.
      std::memset(buffer, 0, sizeof buffer);
      if (!CUtilFunc::GetMyPicturesDirectory(buffer, sizeof buffer)) std::strcpy(buffer, "c:\\");
      registry.Write(kPathValue, reinterpret_cast<const BYTE*>(buffer), sizeof buffer, REG_SZ);
    }
  } catch (CRegistryException* error) {
    error->Delete();
    // If only the write failed, the buffer already holds the default and is kept. It is empty here
    // when the key could not be opened.
    if (!buffer[0] && !CUtilFunc::GetMyPicturesDirectory(buffer, sizeof buffer)) std::strcpy(buffer, "c:\\");
  }
  // String data in the registry need not end in a zero, so the last byte is forced to one before
  // the buffer is read as text.
  buffer[sizeof buffer - 1] = 0;
  return CString(buffer);
}

void MultiPhotoPage::WriteMultiPhotoPath() {
  char buffer[kPathBuffer] = {};
  // At most 259 characters are copied; the last byte keeps the zero from the initialiser and ends
  // a longer path.
  std::strncpy(buffer, m_strFolder, sizeof buffer - 1);
  try {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, kAioKey, 0, KEY_ALL_ACCESS);
    registry.Write(kPathValue, reinterpret_cast<const BYTE*>(buffer), sizeof buffer, REG_SZ);
  } catch (CRegistryException* error) {
    error->Delete();
  }
}

BOOL MultiPhotoPage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  DrawPageFrame(&memory);
  // The link is painted into the same memory image as the background, so both appear at once.
  if (m_browseLink.m_hWnd) m_browseLink.DrawButton(&memory);
  return TRUE;
}

void MultiPhotoPage::OnSetFocus(CWnd* old) {
  AIORSPropertyPage::OnSetFocus(old);
  // The name box is enabled only while the subfolder box is ticked; otherwise the focus stays
  // where the base class left it.
  if (m_subfolderName.m_hWnd && m_subfolderName.IsWindowEnabled()) m_subfolderName.SetFocus();
}

BOOL MultiPhotoPage::OnKillActive() {
  // Counterpart of the kPreviewShown message in OnPageShown, sent only while there is still no
  // preview image.
  if (!GetDevModeHolder().GetPreviewImage()) sendToMain(kMsgPreviewState, kPreviewLeft, 0);
  return AIORSPropertyPage::OnKillActive();
}

// Each showing starts afresh: no subfolder, the option ticked and the current date as the
// suggested name. Whatever was typed or ticked before is lost, while the folder is kept.
void MultiPhotoPage::OnPageShown() {
  m_folderText.SetWindowText(m_strFolder);
  m_subfolderBox.SetCheck(BST_UNCHECKED);
  m_optionBox.SetCheck(BST_CHECKED);
  // SetCheck sends no click notification, so OnSubfolderCheck does not run and the name box has to
  // be disabled here to match.
  m_subfolderName.EnableWindow(FALSE);
  m_subfolderName.SetWindowText(CAIOLocale::GetRegionalDate());
  if (!GetDevModeHolder().GetPreviewImage()) {
    DisableButton(&m_actionButton);
    sendToMain(kMsgPreviewState, kPreviewShown, 0);
  }
  Invalidate();
  UpdateWindow();
}

void MultiPhotoPage::GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                                     AIO_SCAN_AREA* area) {
  AIORSPropertyPage::GetScanSettings(intent, colour, brightness, level, resolution, area);
  *colour = AIO_COLOR_COLOR;
  *resolution = 200;
  *area = kWholeGlass;
  // This makes the call more than a getter: with a preview present it runs the photo query again
  // and can post a new selection to the main window.
  if (GetDevModeHolder().GetPreviewImage()) OnPreviewDone();
}

void MultiPhotoPage::OnPreviewDone() {
  CDevModeHolder& holder = GetDevModeHolder();
  if (!holder.GetPreviewImage()) return;
  HGLOBAL image = nullptr;
  // Both early exits come before the wait cursor is set, so its begin and end calls stay paired.
  if (!CopyHGlobal(holder.GetPreviewImage(), &image) || !image) return;
  BeginWaitCursor();
  CAIOTask task(AIO_TASK_QUERY);
  // The arrow operator yields the task pointer itself, which is null if no task was created.
  if (task.operator->()) {
    task->SetTaskParams(image, AIO_QUERY_RECT_ARRAY);
    // The photo query makes no scan record of its own, yet its settings
    // step asks for one: without it every query would fail.
    task->CreateScanObjects(AIO_CREATE_SCAN_INFO);
    CAIOReturn result;
    if (task->DoTask(&result) == AIO_TASK_SUCCESS) {
      int count = 0;
      RECT* rects = nullptr;
      result.GetRectArrayInfo(count, rects);
      // The scan core counts the image's rows from the top, the preview
      // control from the bottom.
      if (rects) {
        const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(image));
        // A negative biHeight marks an image stored from the top row down; the number of rows is
        // its absolute value.
        const LONG rows = header ? (header->biHeight < 0 ? -header->biHeight : header->biHeight) : 0;
        if (header) GlobalUnlock(image);
        for (int i = 0; i < count; ++i) {
          const LONG top = rects[i].top;
          // With 300 rows, a rectangle from 40 to 100 becomes 260 to 200. Its height of 60 is
          // kept, but top is now the larger number.
          rects[i].top = rows - top;
          rects[i].bottom = rows - rects[i].bottom;
        }
      }
      // The main dialog takes the block over; one that is not handed on
      // is the page's to free.
      if (count && rects)
        postToMain(kMsgSetSelectionRects, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rects));
      else if (rects)
        GlobalFree(rects);
      // A successful query enables the action even if it found no rectangles.
      EnableButton(&m_actionButton);
    }
  }
  // The query reads the copy and leaves it to its caller.
  GlobalFree(image);
  EndWaitCursor();
}

BOOL MultiPhotoPage::ChooseFolder(CString& folder) {
  const CString title = loaded(kFolderDialogTitle);
  CQZFolderDialog dialog(title, m_strFolder, this);
  if (dialog.DoModal() != IDOK) return FALSE;
  folder = dialog.GetFolderPath();
  return TRUE;
}

void MultiPhotoPage::OnBrowseFolder() {
  CString chosen;
  if (!ChooseFolder(chosen)) return;
  // A path that does not exist is dropped here, before the member, the registry and the display
  // change, so the previous folder stays in force.
  if (GetFileAttributesA(chosen) == INVALID_FILE_ATTRIBUTES) return;
  m_strFolder = chosen;
  WriteMultiPhotoPath();
  m_folderText.SetWindowText(m_strFolder);
  Invalidate();
}

void MultiPhotoPage::SelectSubfolderName() {
  // The whole name is selected, so typing replaces it at once.
  m_subfolderName.SetSel(0, -1);
  m_subfolderName.SendMessage(EM_SCROLLCARET, 0, 0);
  m_subfolderName.SetFocus();
}

void MultiPhotoPage::OnSubfolderCheck() {
  if (m_subfolderBox.GetCheck() == BST_CHECKED) {
    m_subfolderName.EnableWindow(TRUE);
    SelectSubfolderName();
  } else {
    m_subfolderName.EnableWindow(FALSE);
  }
}

// The target is the parent folder until the subfolder is known to be usable. With C:\Photos and
// the name May it becomes C:\Photos\May; if that cannot be created, the status is still valid and
// the target stays C:\Photos, so the scan goes there.
int MultiPhotoPage::PrepareSubfolder(CString& target) {
  target = m_strFolder;
  CString name;
  m_subfolderName.GetWindowText(name);
  int status = CFileUtilFunc::IsValidName(name);
  // Both names refer to directories that already exist and would pass the existence test below, so
  // they are refused here.
  if (name == "." || name == "..") status = AIO_FILENAME_INVALID_CHARACTER;
  if (status != AIO_FILENAME_VALID) return status;
  CString folder = m_strFolder;
  if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\') folder += "\\";
  const CString subfolder = folder + name;
  if (GetFileAttributesA(subfolder) == INVALID_FILE_ATTRIBUTES && !CreateDirectoryA(subfolder, nullptr)) return status;
  target = subfolder;
  return status;
}

void MultiPhotoPage::OnPrintNow() {
  CString folder = m_strFolder;
  // Only an invalid character stops the action and keeps the page open for a correction. With any
  // other status the scan goes on into the folder PrepareSubfolder left in the variable.
  if (m_subfolderBox.GetCheck() == BST_CHECKED &&
      PrepareSubfolder(folder) == AIO_FILENAME_INVALID_CHARACTER) {
    CWnd* main = AfxGetMainWnd();
    QzvMessageBox(main ? main->GetSafeHwnd() : nullptr, loaded(kInvalidNameText), loaded(kMessageCaption), MB_OK);
    SelectSubfolderName();
    return;
  }
  int count = 0;
  FRECT* rects = nullptr;
  // The message is sent, not posted, so both local variables are filled on return. The block then
  // belongs to this method until the scan task takes it; a null block means there is nothing to
  // scan.
  sendToMain(kMsgGetSelectionRects, reinterpret_cast<WPARAM>(&count), reinterpret_cast<LPARAM>(&rects));
  if (!rects) {
    OnBack();
    return;
  }
  const int option = m_optionBox.GetCheck() == BST_CHECKED ? 1 : 0;
  CAIOReturn result;
  CAIOTask task(AIO_TASK_MULTIPHOTO_SCAN_TO_FILE);
  if (!task.operator->()) {
    // Without a task nobody else will free the block.
    GlobalFree(rects);
    OnBack();
    return;
  }
  const char* device = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
  // The task takes the block over and frees it.
  task->SetTaskParams(3, kScanUse, kWholeGlass, count, reinterpret_cast<HGLOBAL>(rects), folder, option,
                      device[0] ? device : nullptr);
  const int done = task->DoTask(&result);
  // The main window learns the result of every scan that was run, before success and failure part
  // ways below.
  postToMain(kMsgTaskResult, static_cast<WPARAM>(done), 0);
  if (done == AIO_TASK_SUCCESS) {
    const CString written = result.GetFileDirectory();
    if (!written.IsEmpty()) {
      // A success that names its directory ends without Back: the main window, if it is a file
      // viewer, shows the new files instead.
      if (auto* viewer = dynamic_cast<ScannedFileViewer*>(AfxGetMainWnd())) viewer->ShowFileInFileView(written, "");
      return;
    }
  } else if (done != AIO_TASK_SIZE_WARNING_ALTERNATIVE) {
    CSpy spy;
    spy.OutputData(CString("MultiPhotoPage::OnPrintNow failed\n"));
  }
  OnBack();
}
