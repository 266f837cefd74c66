/*
 * Hands an image to the application selected in the page's list: the chosen file in the file view,
 * a new scan in the scan view. The view, the file and the scan area are not stored here but asked
 * of the main window by synchronous messages whenever they are needed, so the page follows that
 * window's state at the moment of use. OnPageShown sets the texts and the button for the view;
 * OnPrintNow reads the view again, takes the matching path and ends in OnBack. The work itself is
 * done by tasks made through NewTask.
 */
#include "center/app/pages/ModifyImagePage.h"

#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOLogger.h"
#include "center/tasks/AIOTask.h"
#include "center/util/FileUtilFunc.h"
#include "ui/util/CMemDC.h"

namespace {

// The page's texts and messages (its file shares a batch with the other
// pages': the names are its own).
constexpr UINT kModifyChosenFile = 1531;  // wParam 0, lParam CString*
constexpr UINT kModifyScanArea = 1526;  // lParam AIO_SCAN_AREA*
constexpr UINT kChosenTitle = 1197, kNoFileTitle = 2155, kNoPreviewTitle = 2156;
constexpr UINT kFileInstruction = 1221, kScanInstruction = 1220;
constexpr char kModifyFailed[] = "ModifyImagePage::OnPrintNow Launch App failed!";
const CString kModifyUnit("ModifyImagePage.cpp");

CString modifyText(UINT id) {
  CString loaded;
  loaded.LoadString(id);
  return loaded;
}

// SendMessage returns only after the message is handled, so lParam may point to a caller's local
// variable. Without a main window the answer is 0 and that variable keeps its initial value, here
// an empty path or a zeroed area.
LRESULT askModifyMain(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  CWnd* main = AfxGetMainWnd();
  return main && main->m_hWnd ? main->SendMessage(message, wParam, lParam) : 0;
}

// An empty display name becomes null, so a task is given no device rather than one with an empty
// name.
const char* modifyDeviceName() {
  const char* name = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
  return name[0] ? name : nullptr;
}

void showModify(CWnd& control, bool visible) {
  if (control.m_hWnd) control.ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

}  // namespace

BEGIN_MESSAGE_MAP(ModifyImagePage, AIORSPropertyPage)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

ModifyImagePage::ModifyImagePage() : AIORSPropertyPage(kTemplate) {
  m_nPageKind = kScanPanelSettings;
  m_bKioskPage = FALSE;
  m_nHelpId = 16;
}

// The unique_ptr owns the task, so every early return in the actions also deletes it.
std::unique_ptr<CAIOBaseTask> ModifyImagePage::NewTask(AIO_TASK_TYPE type) {
  return std::unique_ptr<CAIOBaseTask>(CAIOTask::NewTask(type));
}

// DDX_Control attaches the members to their dialog items; before that their m_hWnd is null, which
// is what the handle tests in the other methods look for.
void ModifyImagePage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, kBackButton, m_backButton);
  DDX_Control(exchange, kPreviewLink, m_previewLink);
  DDX_Control(exchange, kActionButton, m_actionButton);
  DDX_Control(exchange, kHeaderBitmap, m_headerBitmap);
  DDX_Control(exchange, kSecondBitmap, m_secondBitmap);
  DDX_Control(exchange, kTitle, m_title);
  DDX_Control(exchange, kTitleLine, m_titleLine);
  DDX_Control(exchange, kLabel, m_label);
  DDX_Control(exchange, kInstruction, m_instruction);
  DDX_Control(exchange, kApplicationList, m_applicationList);
}

BOOL ModifyImagePage::OnInitDialog() {
  AIORSPropertyPage::OnInitDialog();
  if (m_toolTip.m_hWnd) {
    m_toolTip.AddTool(&m_backButton, 1172, nullptr, 0);
    m_toolTip.AddTool(&m_actionButton, 1191, nullptr, 0);
    // The list is an extended combo box whose visible part is a child window. The mouse is over
    // that child, so the tip has to be attached to it and not to the outer control.
    if (HWND combo = reinterpret_cast<HWND>(m_applicationList.SendMessage(CBEM_GETCOMBOCONTROL, 0, 0)))
      m_toolTip.AddTool(CWnd::FromHandle(combo), 1190, nullptr, 0);
  }
  for (transbkstatic* label : {&m_titleLine, &m_label, &m_instruction}) label->SetBold();
  m_applicationList.ShowAppNames(CAppComboBox::kImageApps);
  // The list must be filled before this, because an index can only be selected once its item
  // exists.
  m_applicationList.SetCurSel(0);
  return TRUE;
}

BOOL ModifyImagePage::OnSetActive() {
  // Changes made to the application list elsewhere show at once.
  if (m_applicationList.m_hWnd) m_applicationList.ShowAppNames(CAppComboBox::kImageApps);
  return AIORSPropertyPage::OnSetActive();
}

bool ModifyImagePage::InFileView() const { return askModifyMain(AIO_MSG_IS_FILE_VIEW) != 0; }

CString ModifyImagePage::ChosenFile() const {
  CString file;
  askModifyMain(kModifyChosenFile, 0, reinterpret_cast<LPARAM>(&file));
  return file;
}

// The file view needs both an application and a chosen file, the scan view only an application.
// With one application and no file the button is therefore disabled in the first and enabled in
// the second.
void ModifyImagePage::OnPageShown() {
  const bool applications = m_applicationList.m_hWnd && m_applicationList.GetCount() > 0;
  if (InFileView()) {
    const bool chosen = !ChosenFile().IsEmpty();
    if (applications && chosen) {
      EnableButton(&m_actionButton);
    } else {
      DisableButton(&m_actionButton);
    }
    showModify(m_titleLine, true);
    showModify(m_previewLink, false);
    if (m_titleLine.m_hWnd) m_titleLine.SetWindowText(modifyText(chosen ? kChosenTitle : kNoFileTitle));
    if (m_instruction.m_hWnd) m_instruction.SetWindowText(modifyText(kFileInstruction));
    return;
  }
  if (applications) {
    EnableButton(&m_actionButton);
  } else {
    DisableButton(&m_actionButton);
  }
  showModify(m_titleLine, false);
  showModify(m_previewLink, true);
  const bool previewed = GetDevModeHolder().GetPreviewImage() != nullptr;
  // The title line is hidden in this view, but its text is still kept in step with the preview.
  if (m_titleLine.m_hWnd) m_titleLine.SetWindowText(modifyText(previewed ? kChosenTitle : kNoPreviewTitle));
  if (m_instruction.m_hWnd) m_instruction.SetWindowText(modifyText(kScanInstruction));
}

void ModifyImagePage::OnPrintNow() {
  CAIOLogger logger;
  // With no list window or no selected entry the pointer is null: neither path runs, and the page
  // still goes back.
  if (tagVIEWAPPINFO* application = m_applicationList.m_hWnd ? m_applicationList.GetSelAppInfo() : nullptr) {
    if (InFileView()) {
      OpenChosenFile(application, logger);
    } else {
      ScanForApplication(application, logger);
    }
  }
  OnBack();
}

void ModifyImagePage::OpenChosenFile(tagVIEWAPPINFO* application, CAIOLogger& logger) {
  std::unique_ptr<CAIOBaseTask> task = NewTask(AIO_TASK_LAUNCH_APP);
  CString file = ChosenFile();
  // The file is asked for again here because it may have been cleared since the button was
  // enabled. The task exists by then but is dropped without parameters and without being run.
  if (file.IsEmpty() || !task) return;
  task->SetTaskParams(application, file, 0);
  CAIOReturn result;
  if (task->DoTask(&result) != AIO_TASK_SUCCESS) logger.OutputData(kModifyFailed, kModifyUnit, __LINE__);
}

void ModifyImagePage::ScanForApplication(tagVIEWAPPINFO* application, CAIOLogger& logger) {
  AIO_SCAN_AREA area{};
  askModifyMain(kModifyScanArea, 0, reinterpret_cast<LPARAM>(&area));
  const char* device = modifyDeviceName();
  // The document manager is told apart by its program path and needs two tasks, the second fed
  // with the file path that the first one returns. Any other application gets its scan from a
  // single task.
  if (CFileUtilFunc::IsDocMgrApp(CString(application->szAppPath))) {
    logger.OutputData("QCTR attempting to scan to doc manager", kModifyUnit, __LINE__);
    std::unique_ptr<CAIOBaseTask> scan = NewTask(AIO_TASK_SCAN_TO_FILE);
    if (!scan) return;
    scan->SetTaskParams(kScanIntent, kScanQuality, area, device, 1);
    CAIOReturn scanned;
    if (scan->DoTask(&scanned) != AIO_TASK_SUCCESS) {
      // No file: the document manager is not started.
      logger.OutputData(kModifyFailed, kModifyUnit, __LINE__);
      return;
    }
    CString path = scanned.GetFilePath();
    std::unique_ptr<CAIOBaseTask> open = NewTask(AIO_TASK_OPEN_DOC_MGR);
    if (!open) return;
    open->SetTaskParams(path);
    CAIOReturn opened;
    if (open->DoTask(&opened) != AIO_TASK_SUCCESS) logger.OutputData(kModifyFailed, kModifyUnit, __LINE__);
    return;
  }
  std::unique_ptr<CAIOBaseTask> task = NewTask(AIO_TASK_SCAN_TO_APP);
  if (!task) return;
  task->SetTaskParams(kScanIntent, kScanQuality, application, area, device, 1);
  CAIOReturn result;
  if (task->DoTask(&result) != AIO_TASK_SUCCESS) logger.OutputData(kModifyFailed, kModifyUnit, __LINE__);
}

void ModifyImagePage::GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                                      AIO_SCAN_AREA* area) {
  // The base fills in the values first; colour and resolution are set afterwards so that nothing
  // it stored in those two survives.
  AIORSPropertyPage::GetScanSettings(intent, colour, brightness, level, resolution, area);
  *colour = AIO_COLOR_COLOR;
  *resolution = 200;
}

void ModifyImagePage::OnSelectionCountChanged(int count) {
  if (count > 0) {
    EnableButton(&m_actionButton);
  } else {
    DisableButton(&m_actionButton);
  }
}

BOOL ModifyImagePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // BN_CLICKED is 0, and so is the high word of a menu command. The test of lParam, which holds
  // the control's window handle, keeps menu commands out of the switch.
  if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
    switch (LOWORD(wParam)) {
      case kPreviewLink:
        OnPreviewLink();
        return TRUE;
      case kBackButton:
        OnBack();
        return TRUE;
      default:
        break;
    }
  }
  return AIORSPropertyPage::OnCommand(wParam, lParam);
}

BOOL ModifyImagePage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // Background and frame are composed in memory and reach the screen together, which avoids
  // flicker. Returning TRUE tells Windows that the background needs no further erasing.
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  DrawPageFrame(&memory);
  return TRUE;
}
