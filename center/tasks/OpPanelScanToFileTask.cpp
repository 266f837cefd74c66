#include "center/tasks/OpPanelScanToFileTask.h"

#include "center/tasks/AIOFunctionUtil.h"

namespace {

const CString kPanelFileUnit("OpPanelScanToFileTask");

}  // namespace

OpPanelScanToFileTask::OpPanelScanToFileTask() = default;

OpPanelScanToFileTask::~OpPanelScanToFileTask() = default;

int OpPanelScanToFileTask::SetTaskParams(DEVMON_REQUEST_DATA* request) {
  m_pRequest = request;
  if (!request) return 1;
  CopyBoundedName(m_szPrinterName, sizeof m_szPrinterName, request->FriendlyName, sizeof request->FriendlyName);
  // The request names the device's printer; the scan core takes its port.
  const CString device = ScanDeviceOfPrinter(m_szPrinterName);
  CopyBoundedName(m_szPrinterName, sizeof m_szPrinterName, device, static_cast<std::size_t>(device.GetLength()));
  return 1;
}

bool OpPanelScanToFileTask::TakeRequestArea() {
  const DEVMON_AREA& area = m_pRequest->Area;
  const LONG pixels[4] = {area.xPos, area.yPos, area.xExtent, area.yExtent};
  float inches[4] = {};
  if (!AreaToInches(inches, pixels, m_pRequest->DPI.x, m_pRequest->DPI.y)) return false;
  m_scanArea = AIO_SCAN_AREA{inches[0], inches[1], inches[2], inches[3], 0};
  return true;
}

void OpPanelScanToFileTask::ApplyRequest(int dpiX, int dpiY) {
  if (!m_pScanInfo) return;
  m_pScanInfo->SetResolution(dpiX, dpiY);
  int content = m_pRequest->Content;
  m_pScanInfo->SetContentType(&content);
  int format = m_pRequest->ColorMode;
  m_pScanInfo->SetColorFormat(&format);
}

void OpPanelScanToFileTask::SetScanInfo() {
  if (!m_pRequest) {
    CBaseScanTask::SetScanInfo();
    return;
  }
  // A request whose window cannot be turned into inches scans nothing:
  // the translation fails.
  if (!TakeRequestArea()) {
    m_logger.OutputData("Error(s) in OpPanelScanToFileTask::SetScanInfo\n", kPanelFileUnit, 0);
    m_bAreaAccepted = FALSE;
    return;
  }
  CBaseScanTask::SetScanInfo();
  ApplyRequest(m_pRequest->DPI.x, m_pRequest->DPI.y);
}
