// DeviceMonitorRequest: the entry through which the device monitor has a
// panel request carried out (rundll32 pnqtafcn.dll,DeviceMonitorRequest
// <number>). It makes the center's resource library the module's resources,
// reads the request the monitor stored under that number, runs the panel
// task of its kind, reruns it as a scan to file where the task asks for
// that, hands a scanned document to the document manager where the edition
// wants it, and ends a network device's scan session.
#pragma once

#include "center/tasks/AIOBaseTask.h"
#include "center/tasks/AIOTask.h"

#include <memory>

// The panel task of a panel application type (0 when none) and the text
// logged when its request fails.
struct PanelTaskOfType {
  int appType;
  AIO_TASK_TYPE taskType;
  const char* failure;
};
PanelTaskOfType PanelTaskFor(int appType);

class CPanelRequestRunner {
 public:
  CPanelRequestRunner();
  virtual ~CPanelRequestRunner();

  // The entry's steps for one request number.
  void Run(const char* number);
  BOOL RunPanelRequest(AIO_TASK_TYPE type, DEVMON_REQUEST_DATA* record);
  int RunPanelTask(AIO_TASK_TYPE type, DEVMON_REQUEST_DATA* record);
  int RunPanelRequestAsFile(DEVMON_REQUEST_DATA* record);

 protected:
  // The task of a type, as the factory makes it (null when none).
  virtual std::unique_ptr<CAIOBaseTask> CreateTask(AIO_TASK_TYPE type);
  // The center's resource library, by full path; null when missing.
  virtual HMODULE LoadResourceLibrary();

 private:
  int RunOnce(AIO_TASK_TYPE type, DEVMON_REQUEST_DATA* record, CAIOReturn& result);
  void EndScanSession(DEVMON_REQUEST_DATA* record);

  CAIOLogger m_logger;
};

// rundll32's signature; only the number is read.
extern "C" void DeviceMonitorRequest(HWND window, HINSTANCE instance, LPSTR number, int show);
