// CTaskDlgHandler: shows a task's dialogs (device conditions, lamp warm-up,
// questions, the progress bar, the 3D progress window) through the task
// dialogs library, loaded by full path from the framework's own folder.
// Every task base holds one; the scan core's send and image records get
// its status callback. Each load of the library is released exactly once:
// a dialog releases its load at once, the progress entries keep one load
// until the handler ends.
#pragma once

#include "center/tasks/AIOTaskTypes.h"
#include "center/tasks/TaskWaitCursor.h"
#include "platform/classlib/classlib.h"
#include "scan/core/ScanCore.h"

#include <atomic>

// The lamp warm-up dialog asks this for the seconds left.
using LampCallback = void (*)(int& secondsLeft);
// The dialogs library's entries.
using DisplayTaskDlgFunction = int (*)(unsigned kind, int argument, LampCallback callback, void* record);
using DisplayProgressFunction = int (*)(int percent);
using DisplayThreeDProgressFunction = void (*)(int show);

class CTaskDlgHandler {
 public:
  CTaskDlgHandler();
  virtual ~CTaskDlgHandler();
  CTaskDlgHandler(const CTaskDlgHandler&) = delete;
  CTaskDlgHandler& operator=(const CTaskDlgHandler&) = delete;

  // The dialog's answer; 1 when the library or its entry is missing.
  int DisplayTaskDlg(int kind, int argument, LampCallback callback = nullptr, void* record = nullptr);
  // 1: the device may be used; 2: not.
  int CheckDeviceStatus(CScanCore* core, CScanInfo* scan, int argument);
  // The progress bar's answer: 2 showing, 3 cancelled, 1 nothing shown.
  int UpdateProgress(int percent);
  void ShowThreeDProgress(int show);
  static void LampWarmingCallback(int& secondsLeft);
  // The send and image records' status callback (context: the handler);
  // 16 asks the scan core to stop.
  static int SendStatusCallback(int percent, void* handler);

  BOOL IsClosed() const { return m_nClosed != 0; }

 private:
  // The library by full path beside the framework; null when it is not there.
  static HMODULE LoadDialogs();
  // The kept load of the progress entries, made once.
  HMODULE KeptLibrary();

  DisplayProgressFunction m_pfnDisplayProgress = nullptr;
  DisplayThreeDProgressFunction m_pfnDisplayThreeDProgress = nullptr;
  HMODULE m_hLibrary = nullptr;
  int m_nClosed = 0;
  CTaskWaitCursor m_waitCursor;

  // The scan core of the last status check, for the lamp warm-up callback.
  // Tasks on other threads check too: each handler clears only the core it
  // set, so one task's end never takes another's away mid-warm-up.
  static std::atomic<CScanCore*> s_pScanCore;
  CScanCore* m_pCheckedCore = nullptr;
};
