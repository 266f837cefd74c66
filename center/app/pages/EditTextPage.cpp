/*
 * Sends text to an application picked from a list, in one of two ways decided by the main window's
 * answer to AIO_MSG_IS_FILE_VIEW. OnPageShown dresses the page for that view, and OnPrintNow asks
 * again before it either hands the selected paths to a launch task or runs a scan task, whose file
 * may go on to a second task that opens the document manager. A task comes from NewTask, takes its
 * parameters and only then runs. A send ends by storing the application's name in the registry,
 * where SelectLastApplication finds it at the next activation.
 */
#include "center/app/pages/EditTextPage.h"

#include "center/app/pages/TextFilePageParts.h"
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOBaseTask.h"
#include "center/tasks/AIOLogger.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "center/util/AIOLocale.h"
#include "center/util/FileUtilFunc.h"
#include "ui/util/CMemDC.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <cstring>
#include <memory>

using namespace center::pages::text_file;

namespace {

// Controls of template 158 beside the page base's.
constexpr int kEditPreviewLink = 2016, kEditTitle = 1123;
constexpr int kPageTitle = 1124, kApplicationLabel = 1125, kApplications = 1126, kEditInstruction = 1127,
              kOptionCaption = 2052, kOnePage = 1012, kSeveralPages = 1013;

constexpr UINT kEditActionTip = 1191, kApplicationsTip = 1215, kOnePageTip = 1242, kSeveralPagesTip = 1243;
constexpr UINT kFileInstruction = 1223, kScanInstruction = 1222, kWithoutOptionInstruction = 3836;
constexpr UINT kTitleText = 1197, kFileTitle = 2155, kScanTitle = 2156, kLanguage = 8003;

// The text option: one page, or pages until the person says there are no more.
constexpr int kOnePageOption = 1, kSeveralPagesOption = 2;
// Text is always scanned as a colour document of this quality.
constexpr int kTextQuality = 6;

constexpr char kLastTextApp[] = "LastTextApp";
// What the value may hold when read, and what of the display name is written.
constexpr DWORD kLastTextAppBytes = 260;
constexpr size_t kDisplayNameBytes = 100;

const char kScanToAppFailure[] = "EditTextPage::OnPrintNow() Scan to application failed";
const char kScanToFileFailure[] = "EditTextPage::OnPrintNow() Scan to file part of Open Doc manager failed";
const char kDocManagerFailure[] = "EditTextPage::OnPrintNow() Open doc manager failed ";

// A missing string gives empty text, not an error; OnPageShown relies on that to fall back to
// another title.
CString loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// Resource libraries of these languages have no text option.
bool languageWithoutTextOption() {
  // The language is a string of the loaded resources, not the user's locale. Case is ignored, so
  // "CHI_TRAD" matches; an empty or unlisted name keeps the option.
  const CString language = loaded(kLanguage);
  for (const char* name : {"japanese", "chi_trad", "chi_simp"})
    if (language.CompareNoCase(name) == 0) return true;
  return false;
}

}  // namespace

IMPLEMENT_DYNAMIC(EditTextPage, AIORSPropertyPage)

BEGIN_MESSAGE_MAP(EditTextPage, AIORSPropertyPage)
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(kEditPreviewLink, OnPreviewLink)
  ON_BN_CLICKED(kBackButton, OnBack)
END_MESSAGE_MAP()

EditTextPage::EditTextPage() : AIORSPropertyPage(kTemplate) {
  m_nPageKind = kScanPanelSettings;
  m_bKioskPage = FALSE;
  m_nHelpId = 17;
}

void EditTextPage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, kBackButton, m_backButton);
  DDX_Control(exchange, kActionButton, m_actionButton);
  DDX_Control(exchange, kEditPreviewLink, m_previewLink);
  DDX_Control(exchange, kHeaderBitmap, m_headerBitmap);
  DDX_Control(exchange, kEditTitle, m_title);
  DDX_Control(exchange, kSecondBitmap, m_secondBitmap);
  DDX_Control(exchange, kPageTitle, m_pageTitle);
  DDX_Control(exchange, kApplicationLabel, m_applicationLabel);
  DDX_Control(exchange, kEditInstruction, m_instruction);
  DDX_Control(exchange, kOptionCaption, m_optionCaption);
  DDX_Control(exchange, kApplications, m_applications);
  DDX_Control(exchange, kOnePage, m_onePage);
  DDX_Control(exchange, kSeveralPages, m_severalPages);
}

BOOL EditTextPage::OnInitDialog() {
  // The base goes first: MFC's dialog initialisation runs DoDataExchange, and the control members
  // used below have no windows before that.
  AIORSPropertyPage::OnInitDialog();
  if (m_toolTip.m_hWnd) {
    m_toolTip.AddTool(&m_actionButton, kEditActionTip, nullptr, 0);
    // The inner combo box covers the extended one and receives the mouse, so the tip has to be
    // attached to it.
    if (CComboBox* inner = m_applications.GetComboBoxCtrl()) m_toolTip.AddTool(inner, kApplicationsTip, nullptr, 0);
    m_toolTip.AddTool(&m_backButton, kBackTip, nullptr, 0);
    m_toolTip.AddTool(&m_onePage, kOnePageTip, nullptr, 0);
    m_toolTip.AddTool(&m_severalPages, kSeveralPagesTip, nullptr, 0);
  }
  m_applications.ShowAppNames(CAppComboBox::kTextApps);
  for (transbkstatic* label : {&m_pageTitle, &m_applicationLabel, &m_instruction, &m_optionCaption}) label->SetBold();
  return TRUE;
}

BOOL EditTextPage::OnSetActive() {
  // The selection comes after the refill because it has to name an entry of the new list.
  m_applications.ShowAppNames(CAppComboBox::kTextApps);
  SelectLastApplication();
  return AIORSPropertyPage::OnSetActive();
}

BOOL EditTextPage::OnKillActive() { return AIORSPropertyPage::OnKillActive(); }

void EditTextPage::SelectLastApplication() {
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  try {
    // A key that cannot be opened and a value that cannot be read end alike, in the text-only
    // default; a name that was read goes to SetDefault even if no entry bears it.
    if (!key.Open(nullptr, "AIO", 0, KEY_READ)) {
      m_applications.SetTextOnlyDefault();
      return;
    }
    // The value is the registry's to size: at most 260 bytes are taken, and
    // the buffer's last byte stays the end of the name even when the value
    // has none of its own.
    char name[kLastTextAppBytes + 1] = {};
    DWORD size = kLastTextAppBytes;
    DWORD type = REG_SZ;
    key.Read(reinterpret_cast<BYTE*>(name), &size, &type, kLastTextApp);
    // Read leaves the byte count in size. "Notes" stored as 5 bytes without a zero is ended at
    // name[5]; a full 260 bytes is ended at name[260], the extra byte.
    name[size < kLastTextAppBytes ? size : kLastTextAppBytes] = '\0';
    m_applications.SetDefault(CString(name));
  } catch (CRegistryException* e) {
    e->Delete();
    m_applications.SetTextOnlyDefault();
  }
}

void EditTextPage::RememberApplication(const tagVIEWAPPINFO& application) {
  char name[kDisplayNameBytes + 1] = {};
  // At most 100 bytes go into a zeroed buffer of 101, so a longer name is cut and still
  // terminated.
  std::memcpy(name, application.szDisplayName, ::strnlen(application.szDisplayName, kDisplayNameBytes));
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  try {
    DWORD disposition = 0;
    key.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    // The terminator is counted: "Writer" is written as 7 bytes.
    key.Write(kLastTextApp, reinterpret_cast<const BYTE*>(name), static_cast<DWORD>(std::strlen(name) + 1), REG_SZ);
  } catch (CRegistryException* e) {
    // A failed write costs only the preselection next time, so it is dropped and the caller still
    // goes back.
    e->Delete();
  }
}

void EditTextPage::ShowTextOption(bool show) {
  for (CWnd* control : {static_cast<CWnd*>(&m_optionCaption), static_cast<CWnd*>(&m_onePage),
                        static_cast<CWnd*>(&m_severalPages)})
    control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void EditTextPage::OnPageShown() {
  const bool fileView = askMainWindow(AIO_MSG_IS_FILE_VIEW) != 0;
  bool canSend = m_applications.GetCount() > 0;
  CString title, instruction;
  if (fileView) {
    m_pageTitle.ShowWindow(SW_SHOW);
    m_previewLink.ShowWindow(SW_HIDE);
    instruction = loaded(kFileInstruction);
    // The files are asked for only when there is an application to take them; both are needed to
    // enable the action.
    canSend = canSend && !SelectedPaths().IsEmpty();
    title = loaded(kTitleText);
    if (title.IsEmpty()) title = loaded(kFileTitle);
    ShowTextOption(false);
  } else {
    m_pageTitle.ShowWindow(SW_HIDE);
    m_previewLink.ShowWindow(SW_SHOW);
    title = loaded(GetDevModeHolder().GetPreviewImage() ? kTitleText : kScanTitle);
    instruction = loaded(kScanInstruction);
    ShowTextOption(true);
    // Each showing starts again at one page. The radios are set before the language check may hide
    // them, so a scan with hidden radios still reads one page.
    m_onePage.SetCheck(BST_CHECKED);
    m_severalPages.SetCheck(BST_UNCHECKED);
    if (languageWithoutTextOption()) {
      instruction = loaded(kWithoutOptionInstruction);
      ShowTextOption(false);
    }
  }
  if (canSend) {
    EnableButton(&m_actionButton);
  } else {
    DisableButton(&m_actionButton);
  }
  m_pageTitle.SetWindowText(title);
  m_instruction.SetWindowText(instruction);
}

void EditTextPage::OnSelectionCountChanged(int count) {
  if (count > 0) {
    EnableButton(&m_actionButton);
  } else {
    DisableButton(&m_actionButton);
  }
}

CString EditTextPage::SelectedPaths() {
  CString paths;
  // The main window writes its answer into this local through the pointer, so it must do so before
  // the call returns; with no answer the list stays empty.
  askMainWindow(AIO_MSG_GET_SELECTED_PATHS, 0, reinterpret_cast<LPARAM>(&paths));
  return paths;
}

CAIOBaseTask* EditTextPage::NewTask(AIO_TASK_TYPE type) { return CAIOTask::NewTask(type); }

void EditTextPage::OnPrintNow() {
  const int selected = m_applications.GetCurSel();
  tagVIEWAPPINFO* application = selected == CB_ERR ? nullptr : m_applications.GetAppInfo(selected);
  // Without a selected record nothing happens at all: no task, no registry write and no going
  // back.
  if (!application) return;
  // The record goes with a refill of the list; the name is kept now.
  const tagVIEWAPPINFO chosen = *application;
  if (askMainWindow(AIO_MSG_IS_FILE_VIEW)) {
    SendFiles(application);
  } else {
    ScanToApplication(application);
  }
  // The name is stored whatever became of the send, since neither path reports its outcome here.
  RememberApplication(chosen);
  OnBack();
}

void EditTextPage::SendFiles(tagVIEWAPPINFO* application) {
  std::unique_ptr<CAIOBaseTask> task(NewTask(AIO_TASK_LAUNCH_APP));
  if (!task) return;
  // The paths go to the task as the list gives them, never through a shell.
  CString paths = SelectedPaths();
  task->SetTaskParams(application, paths, 1);
  CAIOReturn result;
  task->DoTask(&result);
}

void EditTextPage::ScanToApplication(tagVIEWAPPINFO* application) {
  CAIOLogger logger;
  AIO_SCAN_AREA area{0, 0, 0, 0, 0};
  // The scan covers the area selected in the main window, not the whole page that GetScanSettings
  // gives.
  askMainWindow(AIO_MSG_GET_SELECTED_SCAN_AREA, 0, reinterpret_cast<LPARAM>(&area));
  const char* device = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
  // An empty device name is passed on as null.
  if (!*device) device = nullptr;

  // The program's path decides, not its display name. The document manager gets a scan to a file,
  // every other application a scan handed to it directly.
  const bool docManager = CFileUtilFunc::IsDocMgrApp(CString(application->szAppPath)) != 0;
  if (docManager) logger.OutputData("QCTR attempting to scan to doc manager", CString("EditTextPage.cpp"), __LINE__);
  const AIO_TASK_TYPE type = docManager ? AIO_TASK_SCAN_TO_FILE : AIO_TASK_SCAN_TO_APP;
  const int option = m_severalPages.GetCheck() == BST_CHECKED ? kSeveralPagesOption : kOnePageOption;

  std::unique_ptr<CAIOBaseTask> task(NewTask(type));
  if (!task) return;
  if (type == AIO_TASK_SCAN_TO_FILE) {
    task->SetTaskParams(AIO_SCAN_COLOR_DOCUMENT, kTextQuality, area, device, option);
  } else {
    task->SetTaskParams(AIO_SCAN_COLOR_DOCUMENT, kTextQuality, application, area, device, option);
  }
  CAIOReturn result;
  int answer = task->DoTask(&result);
  // The scan task is gone before a second one is made; the file path survives in result, which is
  // a separate object.
  task.reset();
  const char* failure = type == AIO_TASK_SCAN_TO_FILE ? kScanToFileFailure : kScanToAppFailure;

  if (type == AIO_TASK_SCAN_TO_FILE && answer == AIO_TASK_SUCCESS) {
    CString path = result.GetFilePath();
    // A scan to a file is made only for the document manager, so docManager holds here and the
    // option alone decides whether the file is opened.
    if ((CFileUtilFunc::IsDocFileType(path) || docManager) && GetDevModeHolder().IsOptionOn("IDO_SMBTARGET")) {
      std::unique_ptr<CAIOBaseTask> open(NewTask(AIO_TASK_OPEN_DOC_MGR));
      if (open) {
        open->SetTaskParams(path);
        CAIOReturn opened;
        // The answer and its message change together, so the log line below names the opening step
        // and not the scan that succeeded.
        answer = open->DoTask(&opened);
        failure = kDocManagerFailure;
      }
    }
  }
  // Only an outright failure is logged; a cancelled scan passes silently.
  if (answer == AIO_TASK_FAILURE) logger.OutputData(failure, CString(""), 0);
}

void EditTextPage::GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                                   AIO_SCAN_AREA* area) {
  // The base has to come first: called last, it could overwrite the values set here.
  AIORSPropertyPage::GetScanSettings(intent, colour, brightness, level, resolution, area);
  *colour = AIO_COLOR_COLOR;
  *brightness = 0;
  *level = 0;
  *resolution = 300;
  *area = wholePage();
}

BOOL EditTextPage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  DrawPageFrame(&memory);
  // TRUE tells Windows the background is done, so it does not erase over the frame just drawn.
  return TRUE;
}
