/*
 * Answers one question for each run, chosen by the query kind that SetTaskParams stored. DoTask
 * makes the scan record if the kind needs one, has the printer's port written into it, and passes
 * control to the method for that kind. The answer goes into the caller's result record, usually
 * with the scan core's code beside it, while the return value tells whether there is an answer.
 * Lists and texts from the device are fetched in two calls, one for the size and one for the
 * content.
 */
#include "center/tasks/QueryTask.h"

#include "center/tasks/AIOFunctionUtil.h"

#include "center/util/AIOLocale.h"
#include "center/util/UtilFunc.h"
#include "ui/util/QzvProduct.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

const CString kQueryUnit("QueryTask");
constexpr int kSegmentTolerance = 13;
constexpr int kSegmentThreshold = 245;
// The device's answer for a query whose result keeps the answer (task
// result 17 for the device choice).
constexpr int kNoDeviceChosen = 17;

// The codes run downwards: number 30 is the lowest value and number 27 the highest, so the range
// is tested from 27 down to 30.
bool isMemoryCode(int code) { return code <= SCAN_MEMORY_ERROR_27 && code >= SCAN_MEMORY_ERROR_30; }

// A text field of the scan driver's record, cut to 259 bytes.
void copyField(char (&to)[260], const char* from, std::size_t size) {
  // The source field may lack a terminator, so the search stops at its size or at 259, whichever
  // is smaller; that leaves room for the zero in the 260 bytes.
  const std::size_t length = strnlen(from, size < sizeof to ? size : sizeof to - 1);
  std::memcpy(to, from, length);
  to[length] = '\0';
}

}  // namespace

CQueryTask::CQueryTask() = default;

CQueryTask::~CQueryTask() = default;

int CQueryTask::SetTaskParams(HGLOBAL image, int queryKind) {
  m_hImage = image;
  m_nQueryKind = queryKind;
  return 1;
}

int CQueryTask::SetTaskParams(int queryKind) {
  m_nQueryKind = queryKind;
  return 1;
}

int CQueryTask::SetTaskParams(int queryKind, const char* deviceName) {
  m_nQueryKind = queryKind;
  SetPrinterName(deviceName);
  return 1;
}

int CQueryTask::SetTaskParams(int colorKind, AIO_SCAN_AREA area, int resolution, int queryKind) {
  m_nColorKind = colorKind;
  m_area = area;
  m_nResolution = resolution;
  m_nQueryKind = queryKind;
  return 1;
}

BOOL CQueryTask::TranslateSettings() {
  if (!m_pScanInfo) return FALSE;
  // A device's printer names its port for the scan core.
  m_pScanInfo->SetDeviceName(ScanDeviceOfPrinter(m_szPrinterName));
  return TRUE;
}

int CQueryTask::DoTask(CAIOReturn* result) {
  if (!result) return AIO_TASK_NO_RESULT_RECORD;
  // The settings' translation names the device in the scan record: every
  // kind that reaches the device (the network texts too) needs one.
  const bool scanRecord = m_nQueryKind == AIO_QUERY_DEVICE_STATUS || m_nQueryKind == AIO_QUERY_MEMORY_SIZE ||
                          m_nQueryKind == AIO_QUERY_SCAN_DEVICE || m_nQueryKind == AIO_QUERY_DBCS_PANEL ||
                          m_nQueryKind == AIO_QUERY_NETWORK_INFO;
  // The records must exist before CheckAndTranslate, because the translation writes the device
  // name into the scan record.
  if (!CreateScanObjects(scanRecord ? AIO_CREATE_SCAN_INFO : 0)) return AIO_TASK_SETTINGS_FAILED;
  const int translated = CheckAndTranslate(result);
  if (translated != AIO_TASK_SUCCESS) return translated;
  switch (m_nQueryKind) {
    case AIO_QUERY_RECT_ARRAY:
      return QueryRects(result);
    case AIO_QUERY_DEVICE_STATUS:
      return QueryDeviceStatus(result);
    case AIO_QUERY_MEMORY_SIZE:
      return QueryMemorySize(result);
    case AIO_QUERY_SCAN_DEVICE:
      return QueryScanDevice(result);
    case AIO_QUERY_NETWORK_INFO:
      return QueryNetworkInfo(result);
    case AIO_QUERY_DBCS_PANEL:
      return QueryDBCSPanel(result);
    default:
      return AIO_TASK_FAILURE;
  }
}

int CQueryTask::QueryRects(CAIOReturn* result) {
  if (!m_hImage) return AIO_TASK_FAILURE;
  // Goes in as the room in the block and comes back as the number of rectangles found.
  int count = kMaxQueryRects;
  // Fixed memory makes the pointer its own handle, so it can be filled directly and still be given
  // to GlobalFree.
  auto* block = static_cast<RECT*>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(RECT) * kMaxQueryRects));
  if (!block) return AIO_TASK_FAILURE;
  const int code = m_pScanCore->ComputeSegmentation(m_hImage, &count, block, kSegmentTolerance, kSegmentThreshold);
  result->SetHResult(code);
  if (code != 0) {
    GlobalFree(block);
    return AIO_TASK_FAILURE;
  }
  // The block holds no more than it was made for, whatever count comes back.
  if (count < 0) count = 0;
  // A count of 35 becomes 20, so no reader of the record runs past the block.
  if (count > kMaxQueryRects) count = kMaxQueryRects;
  // From here the block goes with the record and is not freed in this method; only the failure
  // path above frees it.
  result->SetRectArrayInfo(count, block);
  return AIO_TASK_SUCCESS;
}

int CQueryTask::QueryDeviceStatus(CAIOReturn* result) {
  const int done = m_dlgHandler.CheckDeviceStatus(m_pScanCore, m_pScanInfo, 1);
  // The status is fetched whatever the check returned, so a failed check still gives the caller
  // the details.
  _WSCAN_DEVICE_STATUS status{};
  m_pScanCore->GetDeviceStatus(&status, m_pScanInfo);
  result->SetDeviceStatusStruct(status);
  return done;
}

int CQueryTask::QueryMemorySize(CAIOReturn* result) {
  int format = 0;
  // Kinds 0 and 1 are both measured as greyscale. The initial 3 is no valid kind, so a query
  // without parameters fails.
  if (m_nColorKind == 0 || m_nColorKind == 1) format = SC_COLOR_GRAYSCALE;
  else if (m_nColorKind == 2) format = SC_COLOR_RGB;
  else return AIO_TASK_FAILURE;
  if (m_area.left < 0 || m_area.top < 0 || m_area.width < 0 || m_area.height < 0) return AIO_TASK_FAILURE;
  if (m_nResolution <= 0) return AIO_TASK_FAILURE;
  m_pScanInfo->SetColorFormat(&format);
  m_pScanInfo->SetScanWindow(m_area.left, m_area.top, m_area.width, m_area.height);
  m_pScanInfo->SetResolution(m_nResolution, m_nResolution);
  unsigned long long size = 0;
  const int code = m_pScanCore->GetScanMemSize(&size, m_pScanInfo);
  result->SetHResult(code);
  // A memory code is an answer here, not a failure: the task succeeds and the caller reads the
  // code as the memory status.
  if (code != 0 && !isMemoryCode(code)) return AIO_TASK_FAILURE;
  result->SetMemorySize(size);
  result->SetMemoryStatus(code);
  return AIO_TASK_SUCCESS;
}

int CQueryTask::QueryScanDevice(CAIOReturn* result) {
  int count = 0;
  // Without a buffer the call gives only the number of devices; the second call below fills the
  // records.
  int code = m_pScanCore->EnumScannerDevices(m_pScanInfo, nullptr, &count);
  result->SetHResult(code);
  std::vector<AIO_SCAN_DEVICE_RECORD> records;
  if (code == 0 && count > 0) {
    // The driver's count is its word: bounded before the records are made.
    if (count > kMaxScanDevices) count = kMaxScanDevices;
    try {
      records.assign(static_cast<std::size_t>(count), AIO_SCAN_DEVICE_RECORD{});
    } catch (const std::bad_alloc&) {
      return kNoDeviceChosen;
    }
    int filled = count;
    code = m_pScanCore->EnumScannerDevices(m_pScanInfo, records.data(), &filled);
    result->SetHResult(code);
    if (code != 0) count = 0;
    else if (filled < count) count = filled < 0 ? 0 : filled;
  }
  // Only ever fewer than were made: the records past the count go.
  if (count < 0) count = 0;
  if (static_cast<std::size_t>(count) < records.size()) records.erase(records.begin() + count, records.end());
  for (const AIO_SCAN_DEVICE_RECORD& record : records) {
    char name[260] = {};
    copyField(name, record.szDisplayName, sizeof record.szDisplayName);
    m_logger.OutputData(name, kQueryUnit, 0);
  }
  QzvProduct product;
  if (product.CompareSetting("IDO_AIO_NETWORKSCANNING_SUPPORT", DWORD{1}) == FALSE) {
    // Without network scanning only the first device is kept, and the dialog offers just that one.
    if (records.size() > 1) records.erase(records.begin() + 1, records.end());
    m_logger.OutputData("This product supports only one device", kQueryUnit, 0);
  }
  std::vector<AIO_SCAN_DEVICE_INFO> devices;
  CStringList names;
  for (const AIO_SCAN_DEVICE_RECORD& record : records) {
    AIO_SCAN_DEVICE_INFO info{};
    info.bNetwork = record.lNetwork == 1 ? 1 : 0;
    copyField(info.szDisplayName, record.szDisplayName, sizeof record.szDisplayName);
    copyField(info.szSecondName, record.szDeviceName, sizeof record.szDeviceName);
    devices.push_back(info);
    names.AddTail(CString(info.szDisplayName));
  }
  if (devices.empty()) return kNoDeviceChosen;
  if (m_dlgHandler.DisplayTaskDlg(AIO_DLG_CHOOSE_DEVICE, 1, nullptr, &names) != AIO_DLG_YES) return kNoDeviceChosen;
  // The list goes both ways: it takes the names to the dialog, and its head is read afterwards as
  // the choice.
  const CString chosen = names.IsEmpty() ? CString() : names.GetHead();
  // The choice comes back as a name only, so it is matched with the display names; if two are
  // equal, the first device is taken.
  for (const AIO_SCAN_DEVICE_INFO& info : devices) {
    if (chosen != info.szDisplayName) continue;
    result->SetScanDeviceInfo(info);
    return AIO_TASK_SUCCESS;
  }
  return AIO_TASK_FAILURE;
}

int CQueryTask::QueryOneTypeNetworkDeviceInfo(int type, CString& text, CAIOReturn* result) {
  int size = 0;
  int asked = type;
  int code = m_pScanCore->GetNetworkDeviceInfo(&asked, nullptr, &size);
  result->SetHResult(code);
  // The sizing call has to answer -5, and even 0 counts as failure. Sizes from 0 to 4095 are
  // accepted; 4096 is refused.
  if (code == -5 && size >= 0 && size < kMaxNetworkInfo) {
    // One byte more than reported, for the terminator: a size of 10 gives a buffer of 11, and 11
    // is the room passed on.
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
    int room = static_cast<int>(buffer.size());
    // Set again because the first call had its address and may have changed it.
    asked = type;
    code = m_pScanCore->GetNetworkDeviceInfo(&asked, buffer.data(), &room);
    result->SetHResult(code);
    if (code == 0) {
      // Ends the text inside the buffer even if the device filled every byte.
      buffer.back() = '\0';
      text = buffer.data();
      return AIO_TASK_SUCCESS;
    }
  }
  m_logger.OutputData("CQueryTask::QueryOneTypeNetworkDeviceInfo failed\n", kQueryUnit, 0);
  return AIO_TASK_FAILURE;
}

int CQueryTask::QueryNetworkInfo(CAIOReturn* result) {
  AIO_NETWORK_DEVICE_INFO info;
  const int first = QueryOneTypeNetworkDeviceInfo(0, info.strFirst, result);
  if (first != AIO_TASK_SUCCESS) return first;
  const int second = QueryOneTypeNetworkDeviceInfo(1, info.strSecond, result);
  if (second != AIO_TASK_SUCCESS) return second;
  // The record is set only when both texts were read, so a caller never gets half an answer.
  result->SetNetworkDeviceInfo(info);
  return AIO_TASK_SUCCESS;
}

int CQueryTask::QueryDBCSPanel(CAIOReturn* result) {
  m_pScanInfo->SetDeviceName(ScanDeviceOfPrinter(m_szPrinterName));
  // The device is asked last, and only when neither locale test has already settled the matter.
  const bool dbcs =
      CAIOLocale::IsAsianCountry() || CAIOLocale::IsDriverLangMismatch() || m_pScanCore->IsDBCS(m_pScanInfo) != 0;
  result->SetOPPanelMode(dbcs ? 1 : 0);
  return AIO_TASK_SUCCESS;
}
