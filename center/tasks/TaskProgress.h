// CTaskProgress: shows a scan's or a send's progress in the job-status
// window, a program outside the system ("pnqtjswx.exe") started on demand,
// and relays its cancel request (message 1427) back to the scan core as the
// callback answer -25. Every task base holds one; the center uses it too.
// The status program is started at most once per object: while its window
// is not found, later progress only looks for it again.
#pragma once

#include "center/tasks/AIOTaskTypes.h"
#include "center/tasks/TaskWaitCursor.h"
#include "platform/classlib/classlib.h"
#include "scan/core/ScanCore.h"

// The job-status window's messages.
inline constexpr DWORD JSW_DATA_INIT = 1424;
inline constexpr DWORD JSW_DATA_UPDATE = 1425;
inline constexpr DWORD JSW_DATA_FINISHED = 1426;
inline constexpr UINT JSW_MSG_CANCEL_REQUEST = 1427;  // from the status window
inline constexpr UINT JSW_MSG_CANCELLED = 1428;       // to the status window
inline constexpr int AIO_PROGRESS_CANCELLED = SC_JOB_STATUS_CANCEL;

// What each status message carries (20 bytes).
struct JSW_MESSAGE_BLOCK {
  DWORD percent;
  DWORD totalPages;
  DWORD one;
  DWORD secondsLeft;
  DWORD notifyWindow;  // the window's handle, 32 bits as the status program reads it
};
static_assert(sizeof(JSW_MESSAGE_BLOCK) == 20);

class CTaskProgress {
 public:
  CTaskProgress();
  virtual ~CTaskProgress();
  CTaskProgress(const CTaskProgress&) = default;
  CTaskProgress& operator=(const CTaskProgress&) = default;

  void SetFriendlyName(const char* name) { m_strFriendlyName = name ? name : ""; }
  void SetJSWStyle(int style) { m_nStyle = style; }
  void SetTaskType(AIO_TASK_TYPE type) { m_taskType = type; }
  void SetTotalPages(int pages) { m_nTotalPages = pages; }

  void GeneralTaskProgress(int percent);
  // GeneralTaskProgress on `progress`, then the cancel result (0 or -25).
  int TaskCallback(CTaskProgress* progress, int percent);
  // The scan core's status callback; `object` the progress (0 without).
  static int WrapperCallback(int percent, void* object);
  void PreviewTaskProgress(int percent);
  void ProcessMainWndMsg();
  void JSWCancelScan();
  // Starts the status program; non-zero when it started.
  int LaunchDORA();

  HWND GetStatusWindow() const { return m_hStatusWnd; }
  HWND GetNotifyWindow() const { return m_hNotifyWnd; }
  int GetCancelResult() const { return m_nCancelResult; }
  int GetJSWStyle() const { return m_nStyle; }
  int GetTotalPages() const { return m_nTotalPages; }
  // For tests of the arithmetic: the start of the status window's clock.
  void SetStartTime(long seconds) { m_lStartTime = seconds; }

 private:
  HWND FindDORAWindow();
  void InitDORA();
  void UpdateDORA(int percent);
  void SendDORAMessage(unsigned long id);
  // The program's folder by the Windows family (with its last backslash).
  static CString StatusProgramFolder();
  static long Now();

  HWND m_hStatusWnd = nullptr;
  int m_nStyle = 0;
  DWORD m_nTotalPages = 1;
  CString m_strFriendlyName;
  JSW_MESSAGE_BLOCK m_block{};
  long m_lStartTime = 0;
  AIO_TASK_TYPE m_taskType = AIO_TASK_NONE;
  int m_nCancelResult = 0;
  HWND m_hNotifyWnd = nullptr;
  bool m_bLaunched = false;
  // Shown by the preview's progress until the object ends.
  CTaskWaitCursor m_waitCursor;
};
