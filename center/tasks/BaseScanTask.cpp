/*
 * Turns a scan task's settings into the scan core's records, checks device and memory, and sends
 * pages until the scan succeeds, fails or is ended by an answer. The records must be created
 * before they are filled, and the advanced settings come last because they replace what the plain
 * settings wrote. A scan result passes through HandleScanResult to the memory checks and their
 * dialogs, and comes back as a task result. The scan area is shared by most steps: it sets the
 * window, feeds the size estimate, and its memoryHint chooses between the two memory dialogs.
 */
#include "center/tasks/BaseScanTask.h"

#include "center/util/PathRules.h"
#include "center/util/UtilFunc.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <cstring>
#include <new>

namespace {

const CString kScanTaskUnit("BaseScanTask");
constexpr const char* kAlwaysAskEmailFax = "AlwaysAskEmailFax";

struct TypeOfIntent {
  int intent;
  int format;
  int scanType;
  const char* name;
};

// Scan type by scan intent; other intents scan as a colour photo.
constexpr TypeOfIntent kTypes[] = {
    {0, SC_COLOR_RGB, 0, "COLOR_PHOTO"},          {1, SC_COLOR_GRAYSCALE, 1, "BW_PHOTO"},
    {2, SC_COLOR_GRAYSCALE, 3, "COLOR_DOCUMENT"}, {3, SC_COLOR_RGB, 0, "COLOR_PHOTO"},
    {4, SC_COLOR_RGB, 2, "COLOR_DOCUMENT"},       {5, SC_COLOR_RGB, 4, "ADVANCED"},
};

// The codes are negative, so the "first" bound is the larger number. Both ends belong to the
// range.
bool isMemoryError(int code) { return code <= SC_ERROR_IMAGE_BOUND && code >= SC_ERROR_VIRTUAL_MEMORY; }

}  // namespace

CBaseScanTask::CBaseScanTask() { SetAdvancedSettingsRecord(nullptr); }

// The temporary files must go before FreeFileNames, which drops the names needed to find them.
// With a destination name set, the files on disk are left alone. The list can be released first
// because the page array holds its own copies of the names.
CBaseScanTask::~CBaseScanTask() {
  m_pFileList.reset();
  if (m_strDestinationName.IsEmpty()) DeleteTempFiles();
  FreeFileNames();
}

// All four values must be -1, or all four 0, to mean "no area". An area such as 0, 0, 4, 6 is
// therefore a choice, although it starts at zero.
bool CBaseScanTask::IsAreaChosen(const AIO_SCAN_AREA& area) {
  const bool allMinusOne = area.left == -1 && area.top == -1 && area.width == -1 && area.height == -1;
  const bool allZero = area.left == 0 && area.top == 0 && area.width == 0 && area.height == 0;
  return !allMinusOne && !allZero;
}

int CBaseScanTask::GetScanResolution() {
  // The index is the use, so the limit in the check below has to change together with the table.
  // Use 6 gives 300; -1 or 12 falls through to 150.
  static const int kByUse[] = {150, 150, 200, 100, 200, 72, 300, 100, 200, 300};  // uses 0 to 9
  if (m_scanUse >= 0 && m_scanUse <= 9) return kByUse[m_scanUse];
  return 150;
}

void CBaseScanTask::ApplyScanType() {
  CString line("ScanType : ");
  if (m_scanIntent != AIO_SCAN_NO_SELECTION) {
    // Starting from the first entry makes it the default: an intent missing from the table, such
    // as 17, finds no match and keeps it. With no selection at all, the record's own format and
    // type stay.
    const TypeOfIntent* chosen = &kTypes[0];
    for (const TypeOfIntent& each : kTypes)
      if (each.intent == m_scanIntent) chosen = &each;
    if (m_pScanInfo) {
      int format = chosen->format;
      m_pScanInfo->SetColorFormat(&format);
      m_pScanInfo->SetScanType(chosen->scanType);
    }
    line += chosen->name;
  }
  m_logger.OutputData(line, kScanTaskUnit, 268);
}

void CBaseScanTask::SetScanArea() {
  if (!m_pScanInfo) return;
  GetAIOCapability(nullptr);
  // Cleared on each call, so a refusal from an earlier translation does not stick to the task.
  m_bAreaAccepted = TRUE;
  if (IsAreaChosen(m_scanArea)) {
    // Reaching the end of the bed exactly is allowed: on a bed of 11.7, top 7 with height 4.7
    // passes and top 8 with height 4 is refused. A refused area leaves the window untouched, and
    // the flag makes the translation fail later.
    if (m_scanArea.top + m_scanArea.height > m_fBedLength) {
      m_bAreaAccepted = FALSE;
      m_dlgHandler.DisplayTaskDlg(AIO_DLG_AREA_BELOW_BED, 1);
    } else {
      m_pScanInfo->SetScanWindow(m_scanArea.left, m_scanArea.top, m_scanArea.width, m_scanArea.height);
    }
  } else {
    m_pScanInfo->SetScanWindow(0, 0, m_fBedWidth, m_fBedLength);
  }
}

void CBaseScanTask::SetScanInfo() {
  ApplyScanType();
  const int resolution = GetScanResolution();
  if (m_pScanInfo) {
    m_pScanInfo->SetResolution(resolution, resolution);
    m_pScanInfo->SetDeviceName(m_szPrinterName);
  }
  SetScanArea();
  SetupProgressCallbacks(0, 1);
}

void CBaseScanTask::SetImageInfo() { SetScanIntent(m_scanIntent, &m_scanArea); }

void CBaseScanTask::SetSendInfo() {
  if (!m_pSendInfo) return;
  m_pSendInfo->SetPrinterName(m_szPrinterName);
  // The handler's address goes in beside its callback. It is part of this task, so the address
  // holds only as long as the task lives.
  m_pSendInfo->SetStatusContext(&m_dlgHandler);
  m_pSendInfo->SetStatusCallback(&CTaskDlgHandler::SendStatusCallback);
}

BOOL CBaseScanTask::TranslateSettings() {
  const BOOL made =
      CreateScanObjects(AIO_CREATE_IMAGE_INFO | AIO_CREATE_SCAN_INFO | AIO_CREATE_SEND_INFO | AIO_CREATE_PROGRESS);
  if (made) {
    SetScanInfo();
    SetImageInfo();
    SetSendInfo();
    SetAdvancedSettings();
  }
  // A refused area fails the translation even though the records were created and filled.
  return m_bAreaAccepted ? made : FALSE;
}

BOOL CBaseScanTask::TranslateWithFileList(bool sendFiles, DWORD fileObjects) {
  const DWORD scanObjects = AIO_CREATE_IMAGE_INFO | AIO_CREATE_SCAN_INFO | AIO_CREATE_SEND_INFO | AIO_CREATE_PROGRESS;
  BOOL made = CreateScanObjects(sendFiles ? fileObjects : scanObjects);
  if (made) {
    if (!sendFiles) {
      SetScanInfo();
      SetImageInfo();
      // The qualified call skips a deriving task's own SetSendInfo, while the two calls above
      // still reach overrides.
      CBaseScanTask::SetSendInfo();
    }
    CAIOFileList* list = new (std::nothrow) CAIOFileList;
    // The task takes ownership of the new list here, replacing and freeing an earlier one.
    if (list) SetFileList(list);
    else made = FALSE;
    SetAdvancedSettings();
  }
  // The condition is "sendFiles or area accepted". When files are sent nothing is scanned, so the
  // area has no say.
  return sendFiles || IsAreaAccepted() ? made : FALSE;
}

void CBaseScanTask::SetAdvancedSettings() {
  if (!m_pAdvSettings) return;
  // All three records are written below, so one missing record stops the whole step rather than
  // applying half of it. This is also where a task that sends files ends up if its objects lack
  // one of them.
  if (!m_pScanInfo || !m_pImageInfo || !m_pSendInfo) {
    m_logger.OutputData("CBaseScanTask::SetAdvancedSettings is called with invalid pointers\n", CString(), 0);
    return;
  }
  const AdvancedScanSettings& settings = *m_pAdvSettings;
  m_pScanInfo->SetResolution(settings.nResolution, settings.nResolution2);
  int format = settings.nColorIntent == 0 || settings.nColorIntent == 1 ? SC_COLOR_GRAYSCALE : SC_COLOR_RGB;
  m_pScanInfo->SetColorFormat(&format);
  // Automatic cropping is used only when no area was chosen, and then searches the whole bed. A
  // chosen area wins and turns cropping off.
  if (settings.bAutoCrop && !IsAreaChosen(settings.area)) {
    int tolerance = settings.nAutoCropTolerance;
    m_pImageInfo->SetAutoCrop(&tolerance);
    m_pScanInfo->SetScanWindow(0, 0, m_fBedWidth, m_fBedLength);
  } else {
    int off = SC_AUTOCROP_OFF;
    m_pImageInfo->SetAutoCrop(&off);
    m_pScanInfo->SetScanWindow(settings.area.left, settings.area.top, settings.area.width, settings.area.height);
  }
  // Only the low byte counts: 0x101 switches text recognition on, 0x100 leaves it off.
  m_pSendInfo->SetDoOCR(static_cast<unsigned char>(settings.bOcr & 0xFF));
  ApplyAdvancedSettings();
}

// Settings that fail to translate end the run before the device is asked for anything.
int CBaseScanTask::PrepareScan(CAIOReturn* result) {
  const int translated = CheckAndTranslate(result);
  if (translated != AIO_TASK_SUCCESS) return translated;
  return CheckScanReady(result);
}

int CBaseScanTask::CheckScanReady(CAIOReturn* result) {
  const int status = CheckDeviceStatus(result, 1);
  if (status != AIO_TASK_SUCCESS) return status;
  return CheckScanMemory();
}

int CBaseScanTask::CheckDeviceStatus(CAIOReturn* result, int argument) {
  if (m_pScanCore) {
    _WSCAN_DEVICE_STATUS status{};
    // This reading only fills the caller's result. The return value comes from the dialog
    // handler's own check below.
    m_pScanCore->GetDeviceStatus(&status, m_pScanInfo);
    if (result) result->SetDeviceStatusStruct(status);
  }
  return m_dlgHandler.CheckDeviceStatus(m_pScanCore, m_pScanInfo, argument);
}

int CBaseScanTask::CheckScanMemory() {
  if (!m_pScanCore) return AIO_TASK_FAILURE;
  unsigned long long bytes = 0;
  // The byte count is not used; the returned code alone tells whether the scan fits.
  return HandleMemoryStatus(m_pScanCore->GetScanMemSize(&bytes, m_pScanInfo));
}

int CBaseScanTask::HandleMemoryStatus(int code) {
  const int translated = CUtilFunc::TranslateMemoryStatus(code);
  if (!isMemoryError(code)) return translated;
  // A hint of 0 asks the person through the size warning, and the answer decides the result. With
  // any other hint the memory error is shown and its translated code returned, so the caller
  // learns which limit was hit.
  if (m_scanArea.memoryHint == 0) return ShowFileSizeWarning();
  ShowMemoryError(translated);
  return translated;
}

int CBaseScanTask::ShowMemoryError(int result) {
  return TranslateWarningResult(m_dlgHandler.DisplayTaskDlg(AIO_DLG_MEMORY_ERROR, result));
}

int CBaseScanTask::ShowFileSizeWarning() {
  double size = -1;
  FILE_SIZE_UNIT unit = FILE_SIZE_KILOBYTES;
  // Without an estimate no dialog appears. The answer passed on matches none of the special cases,
  // so the result is a failure.
  if (!EstimateFileSize(size, unit)) return TranslateWarningResult(AIO_DLG_YES);
  // The record's layout packs the size at byte 4: filled by value.
  AIO_SIZE_WARNING warning{};
  warning.bFileDestination = IsFileDestination();
  warning.dSize = size;
  warning.unit = unit;
  return TranslateWarningResult(m_dlgHandler.DisplayTaskDlg(AIO_DLG_FILE_SIZE_WARNING, 1, nullptr, &warning));
}

// Only the alternative answer leads to a result of its own. The others all become a failure and
// differ just in what is logged.
int CBaseScanTask::TranslateWarningResult(int answer) {
  if (answer == AIO_DLG_NOTHING_SHOWN) return AIO_TASK_FAILURE;
  if (answer == AIO_DLG_FAILED) {
    m_logger.OutputData(
        "Scan warning dialog failed to display. Possible reasons of                          the failure "
        "are lack of memory or NULL pointer passed into                          the constructor\n",
        kScanTaskUnit, 1092);
    return AIO_TASK_FAILURE;
  }
  if (answer == AIO_DLG_ALTERNATIVE) return AIO_TASK_SIZE_WARNING_ALTERNATIVE;
  m_logger.OutputData("Memory error message dialog failed to display", kScanTaskUnit, 1099);
  return AIO_TASK_FAILURE;
}

BOOL CBaseScanTask::EstimateFileSize(double& size, FILE_SIZE_UNIT& unit) {
  const AIO_COLOR_INTENT intent =
      m_pAdvSettings ? static_cast<AIO_COLOR_INTENT>(m_pAdvSettings->nColorIntent)
                     : CUtilFunc::ConvertScanIntentToColorIntent(static_cast<AIO_SCAN_INTENT>(m_scanIntent));
  int resolution = 0;
  // Without a colour intent the resolution stays 0, the calculation is skipped and the caller's
  // starting value of -1 reports "no estimate".
  if (intent != AIO_COLOR_NONE && m_pScanInfo) {
    int y = 0;
    m_pScanInfo->GetResolution(&resolution, &y);
  }
  const bool chosen = IsAreaChosen(m_scanArea);
  const float width = chosen ? m_scanArea.width : m_fBedWidth;
  const float height = chosen ? m_scanArea.height : m_fBedLength;
  if (resolution > 0) CUtilFunc::CreateFileSize(width, height, intent, resolution, size, unit);
  return size > 0;
}

// Without a send record the destination counts as a file; only printer and copy do not.
int CBaseScanTask::IsFileDestination() {
  if (!m_pSendInfo) return 1;
  const int destination = m_pSendInfo->GetSendDestination();
  return destination == DDS_PRINTER || destination == DDS_COPY ? 0 : 1;
}

int CBaseScanTask::HandleScanResult(int code, int fallback, int argument) {
  if (code == SC_ERROR_BUSY) {
    m_dlgHandler.DisplayTaskDlg(AIO_DLG_DEVICE_BUSY, 0);
    return AIO_TASK_FAILURE;
  }
  if (code == SC_ERROR_ATTENTION)
    return m_dlgHandler.DisplayTaskDlg(AIO_DLG_DEVICE_ATTENTION, argument) == AIO_DLG_GO_ON ? AIO_TASK_SCAN_AGAIN
                                                                                            : AIO_TASK_FAILURE;
  const int handled = HandleMemoryStatus(code);
  // The fallback is used only when the code translates to success; other codes keep their own
  // result.
  return handled == AIO_TASK_SUCCESS ? fallback : handled;
}

int CBaseScanTask::SinglePageScan(CAIOReturn* result, const CString& unit, int line, int argument) {
  m_logger.OutputData(m_pScanInfo, unit, line);
  m_logger.OutputData(m_pImageInfo, unit, line);
  m_logger.OutputData(m_pSendInfo, unit, line);
  if (!m_pScanCore) return AIO_TASK_FAILURE;
  int handled = AIO_TASK_FAILURE;
  do {
    const int code = m_pScanCore->SendImage(nullptr, m_pScanInfo, m_pImageInfo, m_pSendInfo);
    CString text;
    text.Format("%s%d", "In CBaseScanTask::SinglePageScan, the return value of SendImage: ", code);
    m_logger.OutputData(text, unit, line);
    if (result) result->SetHResult(code);
    if (code == SC_OK) return AIO_TASK_SUCCESS;
    // A busy device is not asked for its status, so the busy notice is the only dialog. For other
    // errors the status is read again, which also refreshes the caller's result.
    const int fallback = code == SC_ERROR_BUSY ? AIO_TASK_FAILURE : CheckDeviceStatus(result, argument);
    handled = HandleScanResult(code, fallback, 1);
    if (result && result->GetHResult() == SC_ERROR_SEND) m_dlgHandler.DisplayTaskDlg(AIO_DLG_SEND_FAILED, 0);
  } while (handled == AIO_TASK_SCAN_AGAIN);
  return handled;
}

int CBaseScanTask::MultiPageScan(CAIOReturn* result, const CString& unit, int line) {
  m_nPagePromptMode = AIO_PROMPT_YES_NO;
  // Read once before the first page, since the pass itself empties the feeder.
  const DWORD feeder = IsADFLoaded();
  int scanned = AIO_TASK_FAILURE;
  for (;;) {
    scanned = SinglePageScan(result, unit, line, 1);
    // The document feeder takes all its pages in one pass.
    if (scanned == AIO_TASK_FAILURE || feeder) break;
    const int answer = AskForNextPage();
    // Any answer other than these two scans a further page. The return value is that of the last
    // page scanned.
    if (answer == AIO_DLG_NO || answer == AIO_DLG_NOTHING_SHOWN) break;
  }
  return scanned;
}

int CBaseScanTask::AskForNextPage() {
  if (m_nPagePromptMode == AIO_PROMPT_YES_NO) return m_dlgHandler.DisplayTaskDlg(AIO_DLG_NEXT_PAGE, 0);
  if (m_nPagePromptMode == AIO_PROMPT_EMAIL_FAX) {
    if (ReadAlwaysAskEmailFax() == 1) return m_dlgHandler.DisplayTaskDlg(AIO_DLG_NEXT_PAGE_EMAIL_FAX, 1);
    return AIO_DLG_NO;
  }
  return AIO_DLG_NO;
}

int CBaseScanTask::ReadAlwaysAskEmailFax() {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD value = 1;
  try {
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, center::util::kCenterKeyName, 0, KEY_ALL_ACCESS);
    DWORD size = sizeof value;
    DWORD type = 0;
    // The inner block treats a missing value as a first use and stores the default of 1. Failures
    // to open the key or to write reach the outer handler, which still answers 1. The exceptions
    // arrive as pointers and are freed with Delete.
    try {
      registry.Read(reinterpret_cast<BYTE*>(&value), &size, &type, kAlwaysAskEmailFax);
    } catch (CRegistryException* error) {
      error->Delete();
      value = 1;
      registry.Write(kAlwaysAskEmailFax, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
    }
  } catch (CRegistryException* error) {
    error->Delete();
    value = 1;
  }
  registry.Close();
  return static_cast<int>(value);
}

int CBaseScanTask::CreateDestinationFileList() {
  const int count = m_pFileList ? m_pFileList->GetNumberOfFiles() : 0;
  if (count > 0) {
    FreeFileNames();
    // The entries start as null, so FreeFileNames can clean up after a failure halfway. The count
    // is set only once the array exists and never claims entries that are not there.
    m_ppPageFiles = new (std::nothrow) char*[static_cast<std::size_t>(count)]();
    if (m_ppPageFiles) m_nPageFiles = count;
  }
  if (!m_ppPageFiles) return 0;
  for (int i = 0; i < count; ++i) {
    const CString name = m_pFileList->GetFileName(i);
    m_ppPageFiles[i] = new (std::nothrow) char[MAX_PATH]();
    if (!m_ppPageFiles[i] || name.IsEmpty()) return 0;
    // The buffer was zeroed, so copying at most MAX_PATH - 1 characters keeps the closing zero.
    strncpy(m_ppPageFiles[i], name, MAX_PATH - 1);
  }
  return 1;
}

void CBaseScanTask::DeleteTempFiles() {
  for (int i = 0; i < m_nPageFiles && m_ppPageFiles; ++i)
    if (m_ppPageFiles[i] && m_ppPageFiles[i][0]) DeleteFileA(m_ppPageFiles[i]);
}

void CBaseScanTask::FreeFileNames() {
  if (m_ppPageFiles) {
    for (int i = 0; i < m_nPageFiles; ++i) delete[] m_ppPageFiles[i];
    delete[] m_ppPageFiles;
  }
  // Resetting both makes a second call harmless; the destructor and the rebuilding of the list
  // both rely on it.
  m_ppPageFiles = nullptr;
  m_nPageFiles = 0;
}
