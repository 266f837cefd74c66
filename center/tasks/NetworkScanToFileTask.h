// CNetworkScanToFileTask: a network device's panel scan to file. The device
// is already sending when the request arrives, so the page goes into a
// temporary file first and the user chooses the destination afterwards;
// the temporary file is moved there, or converted when the types differ.
// Its panel base (the request entry, the panel's settings) sits between it
// and ScanToFileTask; until then the request is held here.
#pragma once

#include "center/tasks/ScanToFileTask.h"

class CNetworkScanToFileTask : public ScanToFileTask {
 public:
  CNetworkScanToFileTask();
  ~CNetworkScanToFileTask() override;

  // The panel request the run belongs to (borrowed).
  int SetTaskParams(DEVMON_REQUEST_DATA* request) override;
  using ScanToFileTask::SetTaskParams;
  int DoTask(CAIOReturn* result) override;

  // A temporary file for the scan, no dialog; remembers the feeder state.
  int ChooseOutputFile(CString& path, int feederLoaded) override;
  int ChooseDestinationFile(CString& path);
  int ProcessTempFile(CString temporary, CString destination, CAIOReturn* result);
  int ConvertTempFile(CString temporary, CString destination, CAIOReturn* result);

 protected:
  DEVMON_REQUEST_DATA* m_pRequest = nullptr;
  int m_bNetworkMultiPage = 0;
  // The temporary file of the scan, while the run may have to remove it.
  CString m_strTempFile;
};
