/*
 * Sends the saved application list to the operator panel. DoTask prepares the scan objects, asks
 * for the device's capabilities, lets CheckListSize warn about a list that is too long, and then
 * calls SendList if the panel takes a list. The warning does not stop the send: SendList itself
 * cuts the list to the panel's maximum. The network variant replaces only the preparation, taking
 * the device from the borrowed request, which must stay valid until DoTask returns.
 */
#include "center/tasks/OpPanelDownloadTask.h"

#include "center/tasks/AIOFunctionUtil.h"
#include "center/util/AIOLocale.h"
#include "center/util/AppMgr.h"

namespace {

const CString kDownloadUnit("OpPanelDownloadTask");

}  // namespace

OpPanelDownloadTask::OpPanelDownloadTask() = default;

OpPanelDownloadTask::~OpPanelDownloadTask() = default;

BOOL OpPanelDownloadTask::TranslateSettings() { return CreateScanObjects(0); }

int OpPanelDownloadTask::DoTask(CAIOReturn* result) {
  int done = CheckAndTranslate(result);
  if (done == AIO_TASK_SUCCESS) done = GetAIOCapability(result);
  if (done == AIO_TASK_SUCCESS) CheckListSize();
  // The panel flag decides whether anything is sent. With the flag at zero the result of the
  // capability query stands.
  if (m_pCapability && m_pCapability->lPanelListFlag) return SendList(result);
  return done;
}

bool OpPanelDownloadTask::CheckListSize() {
  CAppMgr applications;
  const int count = applications.GetAppListCount(1);
  CString message;
  bool fits = true;
  if (!m_pCapability) {
    message = "Invalid AIO_CAPABILITIES pointer.\n";
  } else {
    const int maximum = static_cast<int>(m_pCapability->lMaxPanelApps);
    // Widened before subtracting, because a negative maximum from the device could overflow an
    // int. With 10 applications and a maximum of 8 the excess is 2; zero or less fits.
    const long long excess = static_cast<long long>(count) - maximum;
    if (excess > 0) {
      fits = false;
      const int answer = m_dlgHandler.DisplayTaskDlg(AIO_DLG_APP_LIST_LIMIT, maximum);
      message.Format("%s %d %s", "The number of app to be downloaded exceeded the limit by", static_cast<int>(excess),
                     answer == AIO_DLG_GO_ON ? ".\n" : ".\n There were errors in registry read operation.\n");
    }
  }
  if (!message.IsEmpty()) m_logger.OutputData(message, kDownloadUnit, 0);
  return fits;
}

int OpPanelDownloadTask::SendList(CAIOReturn* result) {
  unsigned codePage = 0;
  BYTE* list = nullptr;
  CAppMgr applications;  // owns the list until the send returned
  // The list is built only if all three nested tests pass. Otherwise code page 0 and a null list
  // are still sent, which leaves the entries to the device.
  if (!CAIOLocale::IsAsianCountry()) {
    m_logger.OutputData("Not Asia", kDownloadUnit, 0);
    if (!CAIOLocale::IsDriverLangMismatch()) {
      m_logger.OutputData("Not Driver Lang Mismatch", kDownloadUnit, 0);
      if (m_pScanCore && m_pScanCore->IsDBCS(m_pScanInfo) == 0) {
        m_logger.OutputData("Not DBCS", kDownloadUnit, 0);
        codePage = GetACP();
        // The device's word, bounded: no negative length.
        int maximum = m_pCapability ? static_cast<int>(m_pCapability->lMaxPanelApps) : kDefaultPanelApps;
        if (maximum < 0) maximum = 0;
        list = applications.GetAppList(0, maximum);
        if (!list) {
          m_logger.OutputData("CScanCore::SendAppList is not called", kDownloadUnit, 0);
          return AIO_TASK_FAILURE;
        }
      }
    }
  }
  // Tested again because the branches above can be skipped with no scan core at hand.
  if (!m_pScanCore) return AIO_TASK_FAILURE;
  const int sent = m_pScanCore->SendAppList(m_pScanInfo, codePage, list);
  // Stored before it is reduced to success or failure, so the caller can still read the scan
  // core's own code.
  if (result) result->SetHResult(sent);
  m_logger.OutputData("OS code page passed into SendAppList", kDownloadUnit, 0);
  m_logger.OutputData(static_cast<DWORD>(codePage), kDownloadUnit, 0);
  m_logger.OutputData("Result of calling CScanCore::SendAppList:", kDownloadUnit, 0);
  m_logger.OutputData(sent, kDownloadUnit, 0);
  return sent == 0 ? AIO_TASK_SUCCESS : AIO_TASK_FAILURE;
}

NetworkAppListDownloadTask::NetworkAppListDownloadTask() = default;

NetworkAppListDownloadTask::~NetworkAppListDownloadTask() = default;

int NetworkAppListDownloadTask::SetTaskParams(DEVMON_REQUEST_DATA* request) {
  m_pRequest = request;
  return 1;
}

BOOL NetworkAppListDownloadTask::TranslateSettings() {
  if (!CreateScanObjects(AIO_CREATE_SCAN_INFO) || !m_pRequest || !m_pScanInfo) return FALSE;
  char name[sizeof m_pRequest->FriendlyName] = {};
  // The request field has a fixed size and may lack a terminator, so the copy is bounded on both
  // sides.
  CopyBoundedName(name, sizeof name, m_pRequest->FriendlyName, sizeof m_pRequest->FriendlyName);
  // The request names the device's printer; the scan core takes its port.
  m_pScanInfo->SetDeviceName(ScanDeviceOfPrinter(name));
  return TRUE;
}
