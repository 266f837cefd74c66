/*
 * Makes tasks from a fixed table that pairs a type number with a maker function, and ties the life
 * of a made task to its handle. The typed constructor goes through CreateStateTask, which looks
 * for the type's row and then has NewTask search the table again and build the object. The handle
 * holds that one pointer and deletes it at its end, whereas a direct caller of NewTask owns what
 * it gets. A type without a row leaves the handle empty.
 */
#include "center/tasks/AIOTask.h"

#include "center/tasks/CopyTask.h"
#include "center/tasks/EmailTask.h"
#include "center/tasks/FaxTask.h"
#include "center/tasks/FilePreviewTask.h"
#include "center/tasks/LaunchAppTask.h"
#include "center/tasks/MultiPageCopyTask.h"
#include "center/tasks/MultiPhotoScanToFileTask.h"
#include "center/tasks/NetworkScanToFileTask.h"
#include "center/tasks/OpenDocMGRTask.h"
#include "center/tasks/OpPanelDownloadTask.h"
#include "center/tasks/OpPanelScanToAppTask.h"
#include "center/tasks/OpPanelScanToEmailTask.h"
#include "center/tasks/OpPanelScanToFaxTask.h"
#include "center/tasks/OpPanelScanToFileTask.h"
#include "center/tasks/PrintPreviewTask.h"
#include "center/tasks/PreviewTask.h"
#include "center/tasks/PrintTask.h"
#include "center/tasks/ProcessImageTask.h"
#include "center/tasks/QueryTask.h"
#include "center/tasks/ScanSessionMgrTask.h"
#include "center/tasks/ScanToAppTask.h"
#include "center/tasks/ScanToFileTask.h"
#include "center/tasks/TemplateCopyTask.h"
#include "center/tasks/TemplatePrintTask.h"
#include "center/tasks/ThreeDPrintTask.h"
#include "center/tasks/ThreeDTask.h"

#include <new>

namespace {

using MakeTask = CAIOBaseTask* (*)();

// The conversion to CAIOBaseTask* has to happen here, where the concrete class is known: with a
// virtual base the two addresses can differ, and the compiler adjusts the pointer on return.
template <class Task>
CAIOBaseTask* make() {
  return new Task;
}

// The types of the factory and how each task is made: as the most-derived
// object, handed back as its CAIOBaseTask part (a virtual base in the scan
// and print families). A type whose task class has not landed yet makes
// nothing.
struct TaskEntry {
  AIO_TASK_TYPE type;
  MakeTask make;
};

// A type is supported only through a row here; an enumerator without one gives an empty handle.
// The search stops at the first match, so each type should appear once.
constexpr TaskEntry kTasks[] = {
    {AIO_TASK_SCAN_TO_APP, make<ScanToAppTask>},
    {AIO_TASK_SCAN_TO_FILE, make<ScanToFileTask>},
    {AIO_TASK_COPY, make<CopyTask>},
    {AIO_TASK_PRINT, make<PrintTask>},
    {AIO_TASK_PROCESS_IMAGE, make<ProcessImageTask>},
    {AIO_TASK_FAX, make<FaxTask>},
    {AIO_TASK_EMAIL, make<CEmailTask>},
    {AIO_TASK_PREVIEW, make<PreviewTask>},
    {AIO_TASK_QUERY, make<CQueryTask>},
    {AIO_TASK_LAUNCH_APP, make<LaunchAppTask>},
    {AIO_TASK_OPPANEL_DOWNLOAD, make<OpPanelDownloadTask>},
    {AIO_TASK_OPPANEL_SCAN_TO_APP, make<COpPanelScanToAppTask>},
    {AIO_TASK_OPPANEL_SCAN_TO_FILE, make<OpPanelScanToFileTask>},
    {AIO_TASK_OPPANEL_SCAN_TO_EMAIL, make<OpPanelScanToEmailTask>},
    {AIO_TASK_OPPANEL_SCAN_TO_FAX, make<COpPanelScanToFaxTask>},
    {AIO_TASK_PRINT_PREVIEW, make<PrintPreviewTask>},
    {AIO_TASK_TEMPLATE_PRINT, make<TemplatePrintTask>},
    {AIO_TASK_MULTIPAGE_COPY, make<MultiPageCopyTask>},
    {AIO_TASK_TEMPLATE_COPY, make<CTemplateCopyTask>},
    {AIO_TASK_MULTIPHOTO_SCAN_TO_FILE, make<MultiPhotoScanToFileTask>},
    {AIO_TASK_FILE_PREVIEW, make<CFilePreviewTask>},
    {AIO_TASK_NETWORK_APPLIST_DOWNLOAD, make<NetworkAppListDownloadTask>},
    {AIO_TASK_NETWORK_SCAN_TO_FILE, make<CNetworkScanToFileTask>},
    {AIO_TASK_SCAN_SESSION_MGR, make<CScanSessionMgrTask>},
    {AIO_TASK_THREE_D_PRINT, make<ThreeDPrintTask>},
    {AIO_TASK_THREE_D, make<ThreeDTask>},
    {AIO_TASK_OPEN_DOC_MGR, make<OpenDocMGRTask>},
};

}  // namespace

CAIOTask::CAIOTask() = default;

// The answer of CreateStateTask is dropped, so a caller learns that there is no task only from a
// null operator->.
CAIOTask::CAIOTask(AIO_TASK_TYPE type) { CreateStateTask(type); }

CAIOTask::CAIOTask(const char*) {}

// Deleting null does nothing, so empty handles need no check. Pointers obtained through operator->
// end with the handle.
CAIOTask::~CAIOTask() { delete m_pTask; }

CAIOBaseTask* CAIOTask::NewTask(AIO_TASK_TYPE type) {
  for (const TaskEntry& entry : kTasks) {
    if (entry.type != type || !entry.make) continue;
    // Only a shortage of memory becomes null; any other exception from a task's constructor passes
    // on to the caller.
    try {
      return entry.make();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  return nullptr;
}

BOOL CAIOTask::CreateStateTask(AIO_TASK_TYPE type) {
  for (const TaskEntry& entry : kTasks) {
    if (entry.type != type) continue;
    // Nothing is deleted before the assignment. That holds because only the constructor calls
    // this, while m_pTask is still null.
    m_pTask = NewTask(type);
    return TRUE;
  }
  return FALSE;
}
