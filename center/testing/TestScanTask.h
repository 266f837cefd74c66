// A task of the tests on the scan-task base: scans to one file with the
// "Scan to file!" entry's settings (intent, use, area, device, page
// prompt mode), as the scan-to-file task will, so that the base's steps
// run as a real task drives them.
#pragma once

#include "center/tasks/BaseScanTask.h"

namespace center::testing {

class TestScanTask : public CBaseScanTask {
 public:
  TestScanTask() = default;
  ~TestScanTask() override { ++destroyed; }

  int SetTaskParams(int intent, int use, AIO_SCAN_AREA area, const char* printer, int promptMode) override;
  void SetOutputFile(const CString& path) { m_strOutputFile = path; }
  // Prepares the scan, then one page (prompt mode 1) or pages until the
  // person stops; the file's path goes into the result on success.
  int DoTask(CAIOReturn* result) override;

  // How often the task was destroyed (for the handle's tests).
  static int destroyed;

 private:
  CString m_strOutputFile;
};

}  // namespace center::testing
