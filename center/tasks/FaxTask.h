// FaxTask: faxes scanned pages or files the center already has. There is
// no fax protocol here: the pages are printed as one job to the printer
// whose driver is the PC's fax driver, chosen once by the user.
#pragma once

#include "center/tasks/BaseScanTask.h"

class FaxTask : public CBaseScanTask {
 public:
  FaxTask();
  ~FaxTask() override;

  // "Scan to Email Task or Scan to Fax Task!": intent, use, area, page prompt mode, device.
  int SetTaskParams(int intent, int use, AIO_SCAN_AREA area, int promptMode, const char* printer) override;
  // "Send to Fax Task or OpenDocMGR Task!": the files (NUL-separated), device.
  int SetTaskParams(CString& files, const char* printer) override;
  BOOL TranslateSettings() override;
  int DoTask(CAIOReturn* result) override;

  void ChooseFaxScanUse();
  BOOL PrepareFaxSetup();
  BOOL GetFaxDriver();
  BOOL ReadFaxDriver();
  BOOL FindPrinterForDriver(const char* driver);
  int ScanToFax(CAIOReturn* result);
  int ScanFaxPages(CAIOReturn* result);
  int SendToFax(CAIOReturn* result);
  BOOL HasLongPage();
  BOOL GetFaxDevMode();

  const char* FaxPrinter() const { return m_szFaxPrinter; }

 private:
  char m_szFaxPrinter[MAX_PATH] = {};
  int m_bSendFiles = 0;
  HGLOBAL m_hDevMode = nullptr;
  DEVMODEA* m_pDevMode = nullptr;
};
