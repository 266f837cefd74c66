/*
 * A modal dialog runs on a thread of its own, holds the scripted panel and stands in for its
 * parent window. Job tasks made by the panel write what they are given into shared records, and
 * panel messages reaching the dialog are logged and answered from plain fields. The run object
 * starts the thread, blocks until the dialog is up or has failed, and ends and joins it on
 * destruction. Tests should touch the panel and the log through onHost, which puts their work on
 * the dialog's thread.
 */
#include "center/app/panels/testing/CopyPanelHost.h"

#include "center/app/panels/PanelMessages.h"
#include "center/controls/ControlsModule.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <cstring>
#include <stdexcept>

namespace center::panels::testing {

namespace {

constexpr UINT kHostTemplate = 9810;
constexpr int kPanelPlace = 1002;
constexpr int kRightPlace = 1001;

// A message missing from this list is neither recorded nor answered from the script; WindowProc
// hands it to CDialog.
bool isPanelMessage(UINT message) {
  switch (message) {
    case kMsgSettingsChanged:
    case kMsgGetSelectedScanArea:
    case kMsgSelectedPaths:
    case kMsgPrintPreview:
    case kMsgPrintKiosk:
    case kMsgIsFileView:
    case kMsgJobResult:
    case kMsgSelectedFileCount:
      return true;
    default:
      return false;
  }
}

// Keeps the program's folder with its trailing backslash: for C:\app\t.exe, rfind gives 6 and
// substr(0, 7) gives C:\app\. Loading as a data file runs no code from the library. The result may
// be null, and the caller frees it.
HMODULE loadCenterResources() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string file(path);
  file = file.substr(0, file.rfind('\\') + 1) + "center-dialogs\\pnqtaior.dll";
  return LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// A task that keeps what it was given and answers the panel's script.
class RecordingTask : public CAIOBaseTask {
 public:
  RecordingTask(std::shared_ptr<TaskRecord> record, int answer) : record_(std::move(record)), answer_(answer) {}

  using CAIOBaseTask::SetTaskParams;
  int SetTaskParams(int intent, int layoutKind, int position, int percentage, float outputWidth, float outputHeight,
                    float paperWidth, float paperHeight, int rotation, int unread, int posterSize, int posterCropMarks,
                    int pagesPerSheet, int pageOrder, int keepPaperSize, AIO_SCAN_AREA area, int brightness,
                    DEVMODEA* devmode, const char* printer) override {
    record_->copyParams = true;
    record_->intentOrColour = intent;
    // Filled by position, so these fourteen values must stay in the order of AIO_PRINT_LAYOUT's
    // fields; swapping two ints would still compile.
    record_->output = {layoutKind, position,   percentage,    outputWidth,  outputHeight,
                       paperWidth, paperHeight, rotation,     unread,       posterSize,
                       posterCropMarks, pagesPerSheet, pageOrder, keepPaperSize};
    record_->area = area;
    record_->brightness = brightness;
    keep(devmode, printer);
    return 1;
  }
  // Differs from the overload above by taking an image path where that one takes a scan area, so
  // printParams or copyParams tells which kind of job called.
  int SetTaskParams(int colorClass, int layoutKind, int position, int percentage, float outputWidth,
                    float outputHeight, float paperWidth, float paperHeight, int rotation, int unread, int posterSize,
                    int posterCropMarks, int pagesPerSheet, int pageOrder, int keepPaperSize, CString imagePath,
                    int brightness, DEVMODEA* devmode, const char* printer) override {
    record_->printParams = true;
    record_->intentOrColour = colorClass;
    record_->output = {layoutKind, position,   percentage,    outputWidth,  outputHeight,
                       paperWidth, paperHeight, rotation,     unread,       posterSize,
                       posterCropMarks, pagesPerSheet, pageOrder, keepPaperSize};
    record_->files = imagePath.str();
    record_->brightness = brightness;
    keep(devmode, printer);
    return 1;
  }
  void SetAdvancedSettingsRecord(AdvancedScanSettings* settings) override {
    record_->advancedGiven = settings != nullptr;
    // Only the pointer is kept. DoTask copies through it, so changes made between the two calls
    // show up in the record, and the settings must live until the run.
    advanced_ = settings;
  }
  int DoTask(CAIOReturn*) override {
    ++record_->runs;
    if (advanced_) record_->advanced = *advanced_;
    return answer_;
  }

 private:
  void keep(DEVMODEA* devmode, const char* printer) {
    record_->devmodeGiven = devmode != nullptr;
    // Copies the public structure only; driver data that follows it is not kept. The given flags
    // tell a null argument from an empty one.
    if (devmode) std::memcpy(&record_->devmode, devmode, sizeof(DEVMODEA));
    record_->deviceGiven = printer != nullptr;
    if (printer) record_->device = printer;
  }

  std::shared_ptr<TaskRecord> record_;
  int answer_;
  AdvancedScanSettings* advanced_ = nullptr;
};

}  // namespace

std::unique_ptr<CAIOBaseTask> TestCopyPanel::NewTask(AIO_TASK_TYPE type) {
  if (realTasks) return CopyToControlDlg::NewTask(type);
  auto record = std::make_shared<TaskRecord>();
  record->type = type;
  // The test's share keeps the record alive after the panel destroys the task. A task that is made
  // but never run still shows up, with runs at 0.
  tasks.push_back(record);
  // The answer is copied here, so a later change to taskAnswer affects only tasks made after it.
  return std::make_unique<RecordingTask>(record, taskAnswer);
}

int TestCopyPanel::RunSheet(AIO_ADV_SCAN_SETTINGS* scan, AIO_ADV_PRINT_SETTINGS* print) {
  ++sheetRuns;
  // With no script the answer is 2 and both records stay untouched.
  return sheet ? sheet(scan, print) : 2;
}

CopyPanelHost::CopyPanelHost() : CDialog(kHostTemplate) {}

std::vector<Message> CopyPanelHost::of(UINT message) const {
  std::vector<Message> found;
  for (const Message& each : messages)
    if (each.message == message) found.push_back(each);
  return found;
}

BOOL CopyPanelHost::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect place;
  GetDlgItem(kPanelPlace)->GetWindowRect(&place);
  ScreenToClient(&place);
  // The main page's proportions: the middle size to y 90 of 238, the
  // collapsed one the header of 16.
  CRect middle = place, collapsed = place;
  // Multiplying before dividing matters in integers: a height of 476 gives 180 here and 32 below,
  // while 90 / 238 alone would be 0.
  middle.bottom = place.top + place.Height() * 90 / 238;
  collapsed.bottom = place.top + place.Height() * 16 / 238;
  m_panel.Create(CopyToControlDlg::kTemplate, this);
  m_panel.Init(collapsed, middle, place);
  m_panel.SetPanelMode(1);
  m_panel.InitMinSize2(collapsed);
  m_panel.SetPanelSize(2);
  if (withSheets) {
    m_leftSheet = std::make_unique<LeftSidePropSheet>();
    m_rightSheet = std::make_unique<RightSidePropSheet>();
    m_rightSheet->SetLeftSheet(m_leftSheet.get());
    m_leftSheet->Create(this, WS_CHILD, 0);
    m_rightSheet->Create(this, WS_CHILD | WS_VISIBLE, 0);
    m_leftSheet->SetOwner(m_rightSheet.get());
    for (CPropertySheet* sheet :
         {static_cast<CPropertySheet*>(m_leftSheet.get()), static_cast<CPropertySheet*>(m_rightSheet.get())})
      if (CTabCtrl* tabs = sheet->GetTabControl()) tabs->ShowWindow(SW_HIDE);
    CRect right;
    GetDlgItem(kRightPlace)->GetWindowRect(&right);
    ScreenToClient(&right);
    m_rightSheet->SetWindowPos(nullptr, right.left, right.top, right.Width(), right.Height(),
                               SWP_NOZORDER | SWP_SHOWWINDOW);
    m_rightSheet->SetActivePage(0);
    m_rightSheet->ShowPage(0);
  }
  // Comes last, so the thread waiting in CopyPanelHostRun wakes to a finished panel and finished
  // sheets.
  if (m_ready) m_ready(m_hWnd);
  return TRUE;
}

LRESULT CopyPanelHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!isPanelMessage(message)) return CDialog::WindowProc(message, wParam, lParam);
  // Logged before the event is set, so whoever wakes on jobDone finds the result already in the
  // list.
  messages.push_back({message, wParam});
  if (message == kMsgJobResult) ::SetEvent(jobDone);
  switch (message) {
    case kMsgIsFileView:
      return fileView;
    case kMsgSelectedPaths:
      if (lParam) *reinterpret_cast<CString*>(lParam) = CString(files);
      return 0;
    case kMsgSelectedFileCount:
      if (lParam) *reinterpret_cast<int*>(lParam) = fileCount;
      return 0;
    case kMsgGetSelectedScanArea:
      // Without answerArea the caller's structure stays as it was, and the return value is 0
      // either way.
      if (lParam && answerArea) *reinterpret_cast<AIO_SCAN_AREA*>(lParam) = area;
      return 0;
    default:
      return 0;
  }
}

CopyPanelHostRun::CopyPanelHostRun(bool withSheets, const std::function<void(CopyPanelHost&)>& prepare) {
  host_.withSheets = withSheets;
  // Set before the thread starts, since OnInitDialog calls it from there.
  host_.m_ready = [this](HWND window) {
    std::lock_guard guard(mutex_);
    window_ = window;
    started_ = true;
    shown_.notify_all();
  };
  thread_ = std::thread([this, prepare] {
    CWinThread program;
    program.m_pMainWnd = &host_;
    resources_ = loadCenterResources();
    if (resources_) AfxSetResourceHandle(resources_);
    InitControlsDLL();
    if (prepare) prepare(host_);
    // Missing resources count as a failed dialog, so the code below still wakes the constructor.
    const INT_PTR result = resources_ ? host_.DoModal() : -1;
    program.m_pMainWnd = nullptr;
    AfxSetResourceHandle(AfxGetInstanceHandle());
    std::lock_guard guard(mutex_);
    window_ = nullptr;
    // A dialog that never reported itself must still release the waiting constructor; window_
    // stays null and ready() is false.
    if (!started_ || result < 0) {
      started_ = true;
      shown_.notify_all();
    }
  });
  std::unique_lock lock(mutex_);
  // The predicate covers a notify that came before this wait began.
  shown_.wait(lock, [this] { return started_; });
}

CopyPanelHostRun::~CopyPanelHostRun() {
  HWND window = nullptr;
  {
    // The lock covers only the read. The host's thread takes the same mutex after its modal loop,
    // so holding it through the join would hang both.
    std::lock_guard guard(mutex_);
    window = window_;
  }
  if (window) platform::user::runOnWindowThread(window, [this] { host_.EndDialog(IDCANCEL); }, 30000);
  // The join must precede FreeLibrary, because the dialog uses the resources until its thread
  // ends.
  thread_.join();
  if (resources_) FreeLibrary(resources_);
}

void CopyPanelHostRun::onHost(const std::function<void()>& work) const {
  auto drained = [&work] {
    // What the panel posted before comes first, as the test reads it.
    MSG pending;
    // A null window takes messages for every window of this thread, including those posted while
    // draining.
    while (::PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&pending);
      ::DispatchMessageA(&pending);
    }
    work();
  };
  // Also throws once the dialog has ended; otherwise ask would return a default value as if it
  // were an answer.
  if (!window_ || !platform::user::runOnWindowThread(window_, drained, 30000))
    throw std::runtime_error("the copy panel's host did not answer");
}

}  // namespace center::panels::testing
