/*
 * Loads the task dialogs library and turns its dialogs' answers into results for the tasks and the
 * scan core. A one-off dialog loads and frees the library around its call, while the two progress
 * entries share one load kept by the handler. A closed flag joins them to the status callback:
 * once progress is cancelled or cannot be shown, the callback shows only the wait cursor. The lamp
 * callback gets no context, so it reaches its scan core through a static set by CheckDeviceStatus.
 */
#include "center/tasks/TaskDlgHandler.h"

#include "center/tasks/TaskTexts.h"
#include "center/tasks/TasksModule.h"
#include "platform/modules/modules.h"

namespace {

// Device status bits and the dialogs they show, in the order shown.
constexpr DWORD kStatusBusyBits = 0x04 | 0x10 | 0x20;
constexpr DWORD kStatusAttention = 0x02;
constexpr DWORD kStatusCondition = 0x100;

}  // namespace

std::atomic<CScanCore*> CTaskDlgHandler::s_pScanCore = nullptr;

CTaskDlgHandler::CTaskDlgHandler() = default;

CTaskDlgHandler::~CTaskDlgHandler() {
  CScanCore* own = m_pCheckedCore;
  // Compare and clear are one atomic step, so a different core stored by another thread in between
  // is not wiped.
  if (own) s_pScanCore.compare_exchange_strong(own, nullptr);
  // The cached progress entries point into this library, so it must stay loaded as long as they
  // can be called.
  if (m_hLibrary) FreeLibrary(m_hLibrary);
}

HMODULE CTaskDlgHandler::LoadDialogs() {
  const CString path = center::tasks::companionPath(center::tasks::kDialogsSuffix);
  if (path.IsEmpty()) return nullptr;
  return LoadLibraryA(path);
}

HMODULE CTaskDlgHandler::KeptLibrary() {
  if (!m_hLibrary) m_hLibrary = LoadDialogs();
  return m_hLibrary;
}

int CTaskDlgHandler::DisplayTaskDlg(int kind, int argument, LampCallback callback, void* record) {
  HMODULE library = LoadDialogs();
  if (!library) return AIO_DLG_NOTHING_SHOWN;
  int answer = AIO_DLG_NOTHING_SHOWN;
  if (auto display = center::tasks::entryOf<DisplayTaskDlgFunction>(library, center::tasks::kDisplayTaskDlg))
    answer = display(static_cast<unsigned>(kind), argument, callback, record);
  FreeLibrary(library);
  return answer;
}

int CTaskDlgHandler::CheckDeviceStatus(CScanCore* core, CScanInfo* scan, int argument) {
  // Stored before the null check, so a null core replaces an earlier one and the lamp callback
  // then reports 0.
  s_pScanCore = core;
  m_pCheckedCore = core;
  if (!core || !scan) return 2;
  _WSCAN_DEVICE_STATUS status{};
  core->GetDeviceStatus(&status, scan);
  // Each dialog shown replaces the answer of the one before.
  int answer = AIO_DLG_GO_ON;
  if (status.dwStatus & kStatusBusyBits) answer = DisplayTaskDlg(AIO_DLG_DEVICE_BUSY, 0);
  if (status.dwStatus & kStatusAttention) answer = DisplayTaskDlg(AIO_DLG_DEVICE_ATTENTION, argument);
  if (status.dwStatus & kStatusCondition) answer = DisplayTaskDlg(AIO_DLG_DEVICE_CONDITION, 0);
  if ((status.dwStatus & SC_STATUS_LAMP_WARMING) && status.dwTimeLeft != 0)
    answer = DisplayTaskDlg(AIO_DLG_LAMP_WARMING, 0, &CTaskDlgHandler::LampWarmingCallback);
  // Status 0x0C with 20 seconds left shows busy, then lamp: answers 3, 2 give 1, but 2, 3 give 2.
  // A dialog that could not be shown also gives 2.
  return answer == AIO_DLG_GO_ON ? 1 : 2;
}

void CTaskDlgHandler::LampWarmingCallback(int& secondsLeft) {
  secondsLeft = 0;
  CScanCore* core = s_pScanCore;
  if (!core) return;
  _WSCAN_DEVICE_STATUS status{};
  core->GetDeviceStatus(&status, nullptr);
  if (status.dwStatus & SC_STATUS_LAMP_WARMING) secondsLeft = static_cast<int>(status.dwTimeLeft);
}

int CTaskDlgHandler::UpdateProgress(int percent) {
  HMODULE library = KeptLibrary();
  if (library && !m_pfnDisplayProgress)
    m_pfnDisplayProgress = center::tasks::entryOf<DisplayProgressFunction>(library, center::tasks::kDisplayProgress);
  if (!library || !m_pfnDisplayProgress) {
    m_nClosed = 1;
    return AIO_DLG_NOTHING_SHOWN;
  }
  // Reached only once the entry is found; 101 then answers 2 and leaves the bar alone.
  if (percent < 0 || percent > 100) return AIO_DLG_GO_ON;
  const int answer = m_pfnDisplayProgress(percent);
  if (answer != AIO_DLG_GO_ON) m_nClosed = 1;
  return answer;
}

void CTaskDlgHandler::ShowThreeDProgress(int show) {
  HMODULE library = KeptLibrary();
  if (library && !m_pfnDisplayThreeDProgress)
    m_pfnDisplayThreeDProgress =
        center::tasks::entryOf<DisplayThreeDProgressFunction>(library, center::tasks::kDisplayThreeDProgress);
  if (!library || !m_pfnDisplayThreeDProgress) {
    m_nClosed = 1;
    return;
  }
  m_pfnDisplayThreeDProgress(show);
  m_nClosed = 0;
}

int CTaskDlgHandler::SendStatusCallback(int percent, void* context) {
  auto* handler = static_cast<CTaskDlgHandler*>(context);
  if (!handler) return 1;
  // The call that saw the cancel has already returned the stop answer; later ones return 1.
  if (handler->m_nClosed) {
    handler->m_waitCursor.Show();
    return 1;
  }
  // Nothing shown also becomes 1, so a missing library does not stop the send.
  return handler->UpdateProgress(percent) == AIO_DLG_CANCELLED ? SC_CANCEL_ANSWER : 1;
}
