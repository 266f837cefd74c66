// CNetworkScanToFileTask: a network device's panel scan to file. The device
// is already sending when the request arrives, so the page goes into a
// temporary file first and the user chooses the destination afterwards;
// the temporary file is moved there, or converted when the types differ.
// The request and the panel's settings are its panel base's.
#pragma once

#include "center/tasks/OpPanelScanToFileTask.h"

class CNetworkScanToFileTask : public OpPanelScanToFileTask {
 public:
  CNetworkScanToFileTask();
  ~CNetworkScanToFileTask() override;

  using OpPanelScanToFileTask::SetTaskParams;
  int DoTask(CAIOReturn* result) override;

  // A temporary file for the scan, no dialog; remembers the feeder state.
  int ChooseOutputFile(CString& path, int feederLoaded) override;
  int ChooseDestinationFile(CString& path);
  int ProcessTempFile(CString temporary, CString destination, CAIOReturn* result);
  int ConvertTempFile(CString temporary, CString destination, CAIOReturn* result);

 protected:
  int m_bNetworkMultiPage = 0;
  // The temporary file of the scan, while the run may have to remove it.
  CString m_strTempFile;
};
