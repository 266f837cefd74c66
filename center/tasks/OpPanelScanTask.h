// OpPanelScanTask: what every panel scan task adds to the center's task of
// its destination (Base): the panel request it carries, and the scan
// settings taken from it (device, window, resolution, content, colour).
// The file, e-mail and fax panel tasks are this over their center task.
#pragma once

#include "center/tasks/AIOFunctionUtil.h"
#include "center/tasks/BaseScanTask.h"

template <class Base>
class OpPanelScanTask : public Base {
 public:
  // `unit` and `error`: where and what the task logs for a request whose
  // window makes no scan.
  OpPanelScanTask(const char* unit, const char* error) : m_unit(unit), m_error(error) {}

  // "Scan to application from OP panel!": the request (borrowed: the caller
  // keeps it for the run).
  int SetTaskParams(DEVMON_REQUEST_DATA* request) override {
    m_pRequest = request;
    if (!request) return 1;
    char* name = this->m_szPrinterName;
    CopyBoundedName(name, sizeof this->m_szPrinterName, request->FriendlyName, sizeof request->FriendlyName);
    // The request names the device's printer; the scan core takes its port.
    const CString device = ScanDeviceOfPrinter(name);
    CopyBoundedName(name, sizeof this->m_szPrinterName, device, static_cast<std::size_t>(device.GetLength()));
    return 1;
  }
  using Base::SetTaskParams;

  // Without a request, the center task's settings. A request whose
  // resolution or window makes no scan applies nothing and fails the
  // translation, so that nothing is scanned.
  void SetScanInfo() override {
    if (!m_pRequest) {
      CBaseScanTask::SetScanInfo();
      return;
    }
    const DEVMON_AREA& area = m_pRequest->Area;
    const LONG pixels[4] = {area.xPos, area.yPos, area.xExtent, area.yExtent};
    float inches[4] = {};
    if (!AreaToInches(inches, pixels, m_pRequest->DPI.x, m_pRequest->DPI.y)) {
      this->m_logger.OutputData(m_error, CString(m_unit), 0);
      this->m_bAreaAccepted = FALSE;
      return;
    }
    this->m_scanArea = AIO_SCAN_AREA{inches[0], inches[1], inches[2], inches[3], 0};
    const bool raise = RaisesResolution();
    CBaseScanTask::SetScanInfo();
    CScanInfo* scan = this->m_pScanInfo;
    if (!scan) return;
    int x = m_pRequest->DPI.x;
    int y = m_pRequest->DPI.y;
    // Text recognition reads too little below 300 dots per inch.
    if (raise) {
      if (x <= 300) x = 300;
      if (y <= 300) y = 300;
    }
    scan->SetResolution(x, y);
    int content = m_pRequest->Content;
    scan->SetContentType(&content);
    int format = m_pRequest->ColorMode;
    scan->SetColorFormat(&format);
  }

  const DEVMON_REQUEST_DATA* Request() const { return m_pRequest; }

 protected:
  // Whether the request's resolution is raised to 300 for this task.
  virtual bool RaisesResolution() { return false; }

  DEVMON_REQUEST_DATA* m_pRequest = nullptr;

 private:
  const char* m_unit;
  const char* m_error;
};
