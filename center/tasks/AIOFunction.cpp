/*
 * Carries out one stored panel request, with the center's resources switched in while its tasks
 * run. Run reads the record, maps its application type to a task type through kPanelTasks and
 * hands both down through RunPanelRequest and RunPanelTask to RunOnce, which creates, fills and
 * runs a task. The same record travels by pointer along the whole chain, and the result code
 * coming back decides whether another task follows. A network session is ended after those tasks,
 * and the previous resource handle is put back last.
 */
#include "center/tasks/AIOFunction.h"

#include "center/tasks/OpPanelScanDataTranslator.h"
#include "center/tasks/ScanSessionMgrTask.h"
#include "center/tasks/TaskTexts.h"
#include "center/tasks/TasksModule.h"
#include "center/util/FileUtilFunc.h"
#include "center/util/UtilFunc.h"
#include "ui/util/QzvProduct.h"

namespace {

const CString kEntryUnit("AIOFunction");
constexpr const char* kResourceSuffix = "aior.dll";

// Searched by appType in PanelTaskFor and by taskType in isPanelTaskType, so a row added here also
// admits its task type to RunPanelRequest.
constexpr PanelTaskOfType kPanelTasks[] = {
    {PANEL_APP_FROM_LIST, AIO_TASK_OPPANEL_SCAN_TO_APP, "op panel scan to app failed\n"},
    {PANEL_APP_FIRST_OF_LIST, AIO_TASK_OPPANEL_SCAN_TO_APP, "op panel scan to app failed\n"},
    {PANEL_APP_FILE, AIO_TASK_OPPANEL_SCAN_TO_FILE, "op panel scan to file failed\n"},
    {PANEL_APP_FAX, AIO_TASK_OPPANEL_SCAN_TO_FAX, "op panel scan to fax failed\n"},
    {PANEL_APP_EMAIL, AIO_TASK_OPPANEL_SCAN_TO_EMAIL, "op panel scan to email failed\n"},
    {PANEL_APP_SEND_LIST, AIO_TASK_NETWORK_APPLIST_DOWNLOAD, "Network download app list failed\n"},
    {PANEL_APP_NETWORK_FILE, AIO_TASK_NETWORK_SCAN_TO_FILE, "Network scan to file failed\n"},
};
constexpr const char* kInvalidType = "DeviceMonitorRequest invalid app type returned\n";

bool isPanelTaskType(AIO_TASK_TYPE type) {
  for (const PanelTaskOfType& each : kPanelTasks)
    if (each.taskType == type) return true;
  return false;
}

bool isSmbTarget() {
  QzvProduct product;
  return product.CompareSetting("IDO_SMBTARGET", static_cast<DWORD>(1)) != FALSE;
}

// Every transport other than SC_TRANSPORT_NETWORK counts as local here.
AIO_TASK_TYPE fileTaskFor(const DEVMON_REQUEST_DATA* record) {
  return record->TransportType == SC_TRANSPORT_NETWORK ? AIO_TASK_NETWORK_SCAN_TO_FILE : AIO_TASK_OPPANEL_SCAN_TO_FILE;
}

}  // namespace

PanelTaskOfType PanelTaskFor(int appType) {
  for (const PanelTaskOfType& each : kPanelTasks)
    if (each.appType == appType) return each;
  // Task type 0 is what Run tests for: an application type without a row, such as 5, runs no task
  // and only has kInvalidType logged.
  return {appType, static_cast<AIO_TASK_TYPE>(0), kInvalidType};
}

CPanelRequestRunner::CPanelRequestRunner() = default;

CPanelRequestRunner::~CPanelRequestRunner() = default;

std::unique_ptr<CAIOBaseTask> CPanelRequestRunner::CreateTask(AIO_TASK_TYPE type) {
  return std::unique_ptr<CAIOBaseTask>(CAIOTask::NewTask(type));
}

HMODULE CPanelRequestRunner::LoadResourceLibrary() {
  // The center program's folder when it runs in this process; otherwise
  // (rundll32) the framework's own: never a bare name, which would be
  // looked for elsewhere.
  CString folder;
  if (!CUtilFunc::GetAIOPath(folder) || folder.IsEmpty()) folder = center::tasks::ownFolder();
  if (folder.IsEmpty()) return nullptr;
  return LoadLibraryA(folder + center::tasks::kPrefix + kResourceSuffix);
}

void CPanelRequestRunner::Run(const char* number) {
  // Zeroed so that a request that cannot be found leaves a transport other than
  // SC_TRANSPORT_NETWORK, and no session is ended for it.
  DEVMON_REQUEST_DATA record{};
  if (!number) return;
  const HINSTANCE previous = AfxGetResourceHandle();
  const HMODULE resources = LoadResourceLibrary();
  if (resources) AfxSetResourceHandle(resources);
  else m_logger.OutputData("Failed to load aior.dll", kEntryUnit, 298);

  OpPanelScanDataTranslator translator;
  const int appType = translator.RetriveDeviceMonData(number, &record);
  const PanelTaskOfType task = PanelTaskFor(appType);
  if (!task.taskType || !RunPanelRequest(task.taskType, &record)) m_logger.OutputData(task.failure, kEntryUnit, 0);
  // Looks at the transport and not at the task's outcome, so a network device is released after a
  // failed or rejected scan too.
  if (appType != PANEL_APP_SEND_LIST && record.TransportType == SC_TRANSPORT_NETWORK) EndScanSession(&record);

  // Put back before the library is freed, so the resource handle never refers to an unloaded
  // module.
  AfxSetResourceHandle(previous);
  if (resources) FreeLibrary(resources);
}

void CPanelRequestRunner::EndScanSession(DEVMON_REQUEST_DATA* record) {
  std::unique_ptr<CAIOBaseTask> session = CreateTask(AIO_TASK_SCAN_SESSION_MGR);
  if (!session) return;
  session->SetTaskParams(AIO_SESSION_END, record);
  CAIOReturn result;
  session->DoTask(&result);
}

BOOL CPanelRequestRunner::RunPanelRequest(AIO_TASK_TYPE type, DEVMON_REQUEST_DATA* record) {
  m_logger.OutputData(static_cast<int>(type), kEntryUnit, 155);
  if (!record || !isPanelTaskType(type)) return FALSE;
  int result = RunPanelTask(type, record);
  // The fallback happens once: whatever the file run returns is final, and any code but
  // AIO_TASK_SUCCESS becomes FALSE.
  if (result == AIO_TASK_EMAIL_NOT_POSSIBLE) result = RunPanelRequestAsFile(record);
  return result == AIO_TASK_SUCCESS ? TRUE : FALSE;
}

// The task is destroyed on return, so what a later step needs, such as the file path, has to
// travel in the caller's `result`.
int CPanelRequestRunner::RunOnce(AIO_TASK_TYPE type, DEVMON_REQUEST_DATA* record, CAIOReturn& result) {
  std::unique_ptr<CAIOBaseTask> task = CreateTask(type);
  if (!task) return AIO_TASK_FAILURE;
  task->SetTaskParams(record);
  return task->DoTask(&result);
}

int CPanelRequestRunner::RunPanelTask(AIO_TASK_TYPE type, DEVMON_REQUEST_DATA* record) {
  if (!record) return AIO_TASK_FAILURE;
  CAIOReturn result;
  AIO_TASK_TYPE ran = type;
  int done = RunOnce(type, record, result);
  bool retried = false;
  if (done == AIO_TASK_DOC_MGR_CHOSEN) {
    // The document manager takes the page as a file.
    ran = fileTaskFor(record);
    done = RunOnce(ran, record, result);
    retried = true;
  }
  if (done == AIO_TASK_SUCCESS && (ran == AIO_TASK_OPPANEL_SCAN_TO_FILE || ran == AIO_TASK_NETWORK_SCAN_TO_FILE)) {
    CString path = result.GetFilePath();
    // A direct scan to page.jpg stops here, while the same path after a document manager choice
    // passes through `retried`. The product setting is read only once the path qualifies.
    if ((CFileUtilFunc::IsDocFileType(path) || retried) && isSmbTarget()) {
      std::unique_ptr<CAIOBaseTask> open = CreateTask(AIO_TASK_OPEN_DOC_MGR);
      if (!open) return AIO_TASK_FAILURE;
      open->SetTaskParams(path);
      // Replaces the scan's own result: a page that was saved but could not be opened is reported
      // as failed.
      done = open->DoTask(&result);
    }
  }
  return done;
}

int CPanelRequestRunner::RunPanelRequestAsFile(DEVMON_REQUEST_DATA* record) {
  if (!record) return AIO_TASK_FAILURE;
  return RunPanelTask(fileTaskFor(record), record);
}

extern "C" void DeviceMonitorRequest(HWND, HINSTANCE, LPSTR number, int) {
  CPanelRequestRunner runner;
  runner.Run(number);
}
