/*
 * Holds the steps that scan, print and panel tasks share: loading the scan core library, making
 * its objects, reading the device's capability record, choosing a printer, passing settings to the
 * image record and sending the result. CreateScanObjects comes before the steps that work on its
 * objects, and several of those return quietly when an object is missing. The capability record is
 * fetched once and kept, and it feeds both the bed size and the black-and-white threshold. The
 * printer choice runs through two registry values, so its outcome lasts beyond one task.
 */
#include "center/tasks/AIOBaseTask.h"

#include "center/tasks/TaskTexts.h"
#include "center/tasks/TasksModule.h"
#include "center/util/PathRules.h"
#include "center/util/UtilFunc.h"
#include "platform/commdlg/commdlg.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/QzvProduct.h"

#include <cstring>
#include <new>

namespace {

const CString kBaseTaskUnit("AIOBaseTask");
constexpr int kDefaultThreshold = 90;
constexpr int kAutoCropTolerance = 128;
constexpr const char* kPromptForPrinter = "PromptForPrinter";
constexpr const char* kTestPrinterToUse = "TestPrinterToUse";

bool isSmbTarget() {
  QzvProduct product;
  return product.CompareSetting("IDO_SMBTARGET", static_cast<DWORD>(1)) != FALSE;
}

// The center key, made when missing.
bool createCenterKey(CRegistry& registry) {
  registry.InitMode(CRegistry::MODE_PRODUCT);
  try {
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, center::util::kCenterKeyName, 0, KEY_ALL_ACCESS);
  } catch (CRegistryException* error) {
    error->Delete();
    return false;
  }
  return true;
}

void writeDword(CRegistry& registry, const char* name, DWORD value) {
  try {
    registry.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
  } catch (CRegistryException* error) {
    error->Delete();
  }
}

// Compares exactly, so an area matches only when its four numbers are precisely the marker value.
// A nonzero memoryHint makes the answer false even then.
bool isArea(const AIO_SCAN_AREA& area, float value) {
  return area.left == value && area.top == value && area.width == value && area.height == value && area.memoryHint == 0;
}

}  // namespace

CAIOBaseTask::CAIOBaseTask() = default;

// The objects go back through the library's own DestroySCObject, so the library is unloaded after
// them. This body runs before the members are destroyed, so the progress object and dialog handler
// registered by SetupProgressCallbacks are still alive while the scan objects go.
CAIOBaseTask::~CAIOBaseTask() {
  if (m_pfnDestroySCObject) {
    if (m_pScanCore) m_pfnDestroySCObject(SC_OBJECT_SCAN_CORE, m_pScanCore);
    if (m_pScanInfo) m_pfnDestroySCObject(SC_OBJECT_SCAN_INFO, m_pScanInfo);
    if (m_pImageInfo) m_pfnDestroySCObject(SC_OBJECT_IMAGE_INFO, m_pImageInfo);
    if (m_pSendInfo) m_pfnDestroySCObject(SC_OBJECT_SEND_INFO, m_pSendInfo);
  }
  m_pScanCore = nullptr;
  m_pScanInfo = nullptr;
  m_pImageInfo = nullptr;
  m_pSendInfo = nullptr;
  if (m_hScanCore) FreeLibrary(m_hScanCore);
  m_hScanCore = nullptr;
}

// The box has just an OK button, so the answer is IDOK (1), or 0 when the box can't be shown. The
// SetTaskParams versions return that number as their own result.
int CAIOBaseTask::WrongEntry(const char* text) { return MessageBoxA(nullptr, text, "ERROR", MB_OK); }

namespace {
constexpr const char* kNeverHere = "You Should never get to this function!";
}

int CAIOBaseTask::SetTaskParams(AIO_SCAN_AREA, int, const char*) { return WrongEntry(kNeverHere); }
int CAIOBaseTask::SetTaskParams(int, AIO_SCAN_AREA, int, int) { return WrongEntry(kNeverHere); }
int CAIOBaseTask::SetTaskParams(int, CFilledTemplateList*, CString, DEVMODEA*, float, float, RECT, RECT, const char*) {
  return WrongEntry(kNeverHere);
}
int CAIOBaseTask::SetTaskParams(HGLOBAL, CWnd*, int, int, AIO_SCAN_AREA, AIO_SCAN_AREA, int, int, int, float, float,
                                float, float, int, int, int, int, int, int, int, DEVMODEA*, int, int, POINT*, RECT*,
                                int, const char*, float, float, int) {
  return WrongEntry("Print Preview Task!");
}
// This overload and the two below take 19 arguments each, and the first 15 have the same types.
// The sixteenth tells them apart: a CString here, an int for Print DIB, an AIO_SCAN_AREA for Copy
// job.
int CAIOBaseTask::SetTaskParams(int, int, int, int, float, float, float, float, int, int, int, int, int, int, int,
                                CString, int, DEVMODEA*, const char*) {
  return WrongEntry("Print file!");
}
int CAIOBaseTask::SetTaskParams(int, int, int, int, float, float, float, float, int, int, int, int, int, int, int, int,
                                DEVMODEA*, HGLOBAL, const char*) {
  return WrongEntry("Print DIB!");
}
int CAIOBaseTask::SetTaskParams(int, int, int, int, float, float, float, float, int, int, int, int, int, int, int,
                                AIO_SCAN_AREA, int, DEVMODEA*, const char*) {
  return WrongEntry("Copy job!");
}
int CAIOBaseTask::SetTaskParams(CFilledTemplateList*, DEVMODEA*, AIO_SCAN_AREA, int, int, AIO_SCAN_INTENT, int,
                                const char*) {
  return WrongEntry("Template Copy Task!");
}
int CAIOBaseTask::SetTaskParams(int, int, AIO_SCAN_AREA, int, HGLOBAL, CString, int, const char*) {
  return WrongEntry("MultiPhoto Scan To File Task!");
}
int CAIOBaseTask::SetTaskParams(int, const char*) { return WrongEntry("Query Is DBCS OP Panel!"); }
int CAIOBaseTask::SetTaskParams(int) { return WrongEntry("Query Scanner Status!"); }
int CAIOBaseTask::SetTaskParams(HGLOBAL, int) { return WrongEntry("Query Get Rect Array!"); }
int CAIOBaseTask::SetTaskParams(CFilledTemplateList*, DEVMODEA*, const char*) {
  return WrongEntry("Template Print Task!");
}
int CAIOBaseTask::SetTaskParams(CString&, CWnd*) { return WrongEntry("File Preview Task!"); }
int CAIOBaseTask::SetTaskParams(CString&, int, const char*) { return WrongEntry("Send to Email Task"); }
int CAIOBaseTask::SetTaskParams(CString&) { return WrongEntry("Op panel scan to file or Network scan to file!"); }
int CAIOBaseTask::SetTaskParams(CString&, const char*) { return WrongEntry("Send to Fax Task or OpenDocMGR Task!"); }
int CAIOBaseTask::SetTaskParams(int, int, AIO_SCAN_AREA, int, const char*) {
  return WrongEntry("Scan to Email Task or Scan to Fax Task!");
}
// Differs from the scan to email entry only in the order of the last two arguments, so swapping
// them at a call still compiles and reaches the other entry.
int CAIOBaseTask::SetTaskParams(int, int, AIO_SCAN_AREA, const char*, int) { return WrongEntry("Scan to file!"); }
int CAIOBaseTask::SetTaskParams(int, DEVMON_REQUEST_DATA*) { return WrongEntry("Scan Session Mgr Task!"); }
int CAIOBaseTask::SetTaskParams(DEVMON_REQUEST_DATA*) { return WrongEntry("Scan to application from OP panel!"); }
int CAIOBaseTask::SetTaskParams(tagVIEWAPPINFO*, CString&, int) {
  return WrongEntry("Set application and image file path!");
}
int CAIOBaseTask::SetTaskParams(HGLOBAL, CWnd*, int, int, int) { return WrongEntry("Image process!"); }
int CAIOBaseTask::SetTaskParams(CWnd*, int, int, int, const char*) { return WrongEntry("Scan preview!"); }
int CAIOBaseTask::SetTaskParams(int, int, tagVIEWAPPINFO*, AIO_SCAN_AREA, const char*, int) {
  return WrongEntry("Scan to application!");
}

void CAIOBaseTask::SetAdvancedSettingsRecord(AdvancedScanSettings* settings) { m_pAdvSettings = settings; }

BOOL CAIOBaseTask::TranslateSettings() {
  WrongEntry("TranslateSettings!");
  return TRUE;
}

// A complete set of handle and entry points answers at once. A failed load leaves the handle null,
// so the next call tries again.
BOOL CAIOBaseTask::LoadScanCore() {
  if (m_hScanCore && m_pfnCreateSCObject && m_pfnDestroySCObject) return TRUE;
  // By full path beside the framework's own file: never from the current
  // folder or a search.
  const CString path = center::tasks::companionPath(center::tasks::kScanCoreSuffix);
  if (path.IsEmpty()) return FALSE;
  if (m_hScanCore) return TRUE;
  m_hScanCore = LoadLibraryA(path);
  if (!m_hScanCore) return FALSE;
  m_pfnCreateSCObject = center::tasks::entryOf<CreateSCObjectFunction>(m_hScanCore, "CreateSCObject");
  m_pfnDestroySCObject = center::tasks::entryOf<DestroySCObjectFunction>(m_hScanCore, "DestroySCObject");
  return m_pfnCreateSCObject && m_pfnDestroySCObject;
}

// The scan core object is always made; flags add the others, so 5 (1 + 4) gives core, image and
// send records. Existing objects are kept, so calls with different flags add up. On failure the
// objects made so far stay for the next call or the destructor.
BOOL CAIOBaseTask::CreateScanObjects(DWORD flags) {
  if (!LoadScanCore() || !m_pfnCreateSCObject) return FALSE;
  if (!m_pScanCore && !(m_pScanCore = static_cast<CScanCore*>(m_pfnCreateSCObject(SC_OBJECT_SCAN_CORE)))) return FALSE;
  if ((flags & AIO_CREATE_IMAGE_INFO) && !m_pImageInfo &&
      !(m_pImageInfo = static_cast<CImageInfo*>(m_pfnCreateSCObject(SC_OBJECT_IMAGE_INFO))))
    return FALSE;
  if ((flags & AIO_CREATE_SCAN_INFO) && !m_pScanInfo &&
      !(m_pScanInfo = static_cast<CScanInfo*>(m_pfnCreateSCObject(SC_OBJECT_SCAN_INFO))))
    return FALSE;
  if ((flags & AIO_CREATE_SEND_INFO) && !m_pSendInfo) {
    if (!(m_pSendInfo = static_cast<CSCSendInfo*>(m_pfnCreateSCObject(SC_OBJECT_SEND_INFO)))) return FALSE;
    m_pSendInfo->SetSendDestination(DDS_FILE);
  }
  if ((flags & AIO_CREATE_PROGRESS) && !m_pTaskProgress && !CreateTaskProgress()) return FALSE;
  return TRUE;
}

// Deletes any earlier progress object first. If SetupProgressCallbacks has already handed the old
// pointer to the scan record, it has to run again after this.
BOOL CAIOBaseTask::CreateTaskProgress() {
  m_pTaskProgress.reset();
  m_pTaskProgress.reset(new (std::nothrow) CTaskProgress);
  return m_pTaskProgress != nullptr;
}

void CAIOBaseTask::SetScanIntent(int intent, AIO_SCAN_AREA* area) {
  int tolerance = kAutoCropTolerance;
  switch (intent) {
    case AIO_SCAN_BW_DOCUMENT: {
      int mode = SC_COLOR_THRESHOLD;
      int threshold = GetBWThreshold();
      if (m_pImageInfo) {
        m_pImageInfo->SetColorMode(&mode);
        m_pImageInfo->SetThreshold(&threshold);
      }
      m_nColorClass = 0;
      break;
    }
    case AIO_SCAN_BW_PHOTO:
      if (m_pImageInfo) m_pImageInfo->SetAutoCrop(&tolerance);
      m_nColorClass = 1;
      break;
    case AIO_SCAN_COLOR_DOCUMENT:
      m_nColorClass = 2;
      break;
    default:
      if (m_pImageInfo) m_pImageInfo->SetAutoCrop(&tolerance);
      m_nColorClass = 2;
      break;
  }
  // Comes after the switch so that it overrides the tolerance set there. An area of all -1 or all
  // 0 keeps automatic cropping as the intent left it; a real one, such as 0.5, 0.5, 4, 6, turns it
  // off.
  if (area && !isArea(*area, -1.0f) && !isArea(*area, 0.0f) && m_pImageInfo) {
    int off = SC_AUTOCROP_OFF;
    m_pImageInfo->SetAutoCrop(&off);
  }
}

// A non-null m_pCapability means a filled record, so the failures after the allocation reset it
// and the next call asks the device again. Once the record is held, calls return at once and don't
// write to result.
int CAIOBaseTask::GetAIOCapability(CAIOReturn* result) {
  if (m_pCapability) return AIO_TASK_SUCCESS;
  m_pCapability.reset(new (std::nothrow) AIO_CAPABILITIES);
  if (!m_pCapability) return AIO_TASK_FAILURE;
  if (!CreateScanObjects(0)) {
    m_pCapability.reset();
    return AIO_TASK_FAILURE;
  }
  std::memset(m_pCapability.get(), 0, sizeof(AIO_CAPABILITIES));
  if (m_pScanCore->GetAIOCapabilities(m_pScanInfo, m_pCapability.get()) != 0) {
    m_logger.OutputData("GetAIOCapability failed", kBaseTaskUnit, 1267);
    m_pCapability.reset();
    return AIO_TASK_FAILURE;
  }
  return ApplyBedSize(result);
}

int CAIOBaseTask::ApplyBedSize(CAIOReturn* result) {
  if (!m_pCapability) return AIO_TASK_FAILURE;
  long index = 0;
  if (isSmbTarget()) {
    if (!CreateScanObjects(0)) return AIO_TASK_FAILURE;
    _WSCAN_DEVICE_STATUS status{};
    m_pScanCore->GetDeviceStatus(&status, m_pScanInfo);
    const long feeder = m_pCapability->lFeederIndex;
    // With two sources and feeder index 1, a loaded feeder gives index 1 and an empty one gives 2
    // - 1 - 1 = 0, the other source. With feeder index 0 the empty case gives 1.
    index = (status.dwStatus & SC_STATUS_FEEDER_LOADED) ? feeder : m_pCapability->lNumSources - feeder - 1;
    // Guards the array access below. An index other than 0 or 1 leaves the bed members and result
    // as they were and counts as success.
    if (index < 0 || index > 1) return AIO_TASK_SUCCESS;
  }
  const AIO_SCAN_SOURCE& source = m_pCapability->sources[index];
  // The entry is the device's word: a zero size or preview resolution
  // would become the bed and later a divisor, so the defaults stay.
  if (source.lUsableWidth > 0 && source.lUsableLength > 0 && source.lPreviewResolution > 0) {
    m_fBedWidth = static_cast<float>(source.lUsableWidth) * 0.001f;
    m_fBedLength = static_cast<float>(source.lUsableLength) * 0.001f;
    m_nPreviewResolution = source.lPreviewResolution;
  }
  if (result) {
    result->SetImageDimensions(m_fBedWidth, m_fBedLength);
    result->SetPreviewResolution(m_nPreviewResolution);
  }
  return AIO_TASK_SUCCESS;
}

// Uses the first source's value whichever source the bed came from. The first successful lookup
// also sets the bed size, through GetAIOCapability. A failure isn't kept, so a call after the
// fallback of 90 may still return the device's number.
int CAIOBaseTask::GetBWThreshold() {
  GetAIOCapability(nullptr);
  if (m_pCapability) return m_pCapability->sources[0].lBWThreshold;
  m_logger.OutputData("GetBWThreshold failed to get threshold from SC\n", kBaseTaskUnit, 1819);
  return kDefaultThreshold;
}

// A lookup result of 0 or 1 ends the choice with the name the lookup left in m_szPrinterName.
// Otherwise the prompt value decides. It is read and cleared even when showDialog is FALSE, so a
// silent choice uses it up too.
BOOL CAIOBaseTask::ChoosePrinter(BOOL showDialog) {
  if (CUtilFunc::GetPrinterFriendlyName(m_szPrinterName) <= 1) return TRUE;
  if (ReadPromptForPrinter() == 0) return FALSE;
  if (!ShowPrinterDialog(showDialog)) return FALSE;
  return SaveTestPrinter();
}

// The answer starts at 1, so a missing or unreadable value, or a key that can't be made, counts as
// leave to ask.
int CAIOBaseTask::ReadPromptForPrinter() {
  CRegistry registry;
  if (!createCenterKey(registry)) return 1;
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  int answer = 1;
  try {
    registry.Read(reinterpret_cast<BYTE*>(&value), &size, &type, kPromptForPrinter);
    answer = static_cast<int>(value);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  // One choice goes on to the dialog; later ones stop here until something
  // sets the value again.
  writeDword(registry, kPromptForPrinter, 0);
  registry.Close();
  return answer;
}

// With showDialog FALSE, PD_RETURNDEFAULT makes PrintDlgA deliver the default printer without a
// window. That mode needs hDevMode and hDevNames null on entry, which the zeroed structure
// provides.
BOOL CAIOBaseTask::ShowPrinterDialog(BOOL showDialog) {
  PRINTDLGA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.Flags = PD_PAGENUMS | PD_NOSELECTION | PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE;
  if (!showDialog) dialog.Flags |= PD_RETURNDEFAULT;
  const BOOL chosen = PrintDlgA(&dialog);
  BOOL copied = FALSE;
  if (chosen && dialog.hDevNames) {
    if (auto* names = static_cast<DEVNAMES*>(GlobalLock(dialog.hDevNames))) {
      const char* device = reinterpret_cast<const char*>(names) + names->wDeviceOffset;
      std::memset(m_szPrinterName, 0, sizeof m_szPrinterName);
      // Copies at most 259 characters into the zeroed 260-byte field, so the name stays
      // terminated. It has to happen before hDevNames is freed below, because device points into
      // that block.
      strncpy(m_szPrinterName, device, sizeof m_szPrinterName - 1);
      copied = TRUE;
      GlobalUnlock(dialog.hDevNames);
    }
  }
  if (dialog.hDC) DeleteDC(dialog.hDC);
  if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
  return chosen && copied;
}

// Answers TRUE even when the key or the write fails: the name is already in m_szPrinterName, so a
// storage failure doesn't undo the choice.
BOOL CAIOBaseTask::SaveTestPrinter() {
  CRegistry registry;
  if (!createCenterKey(registry)) return TRUE;
  try {
    registry.Write(kTestPrinterToUse, reinterpret_cast<const BYTE*>(m_szPrinterName),
                   static_cast<DWORD>(strlen(m_szPrinterName) + 1), REG_SZ);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  registry.Close();
  return TRUE;
}

// The field is cleared before name is read, so name must not point into m_szPrinterName. A null
// leaves it empty.
void CAIOBaseTask::SetPrinterName(const char* name) {
  std::memset(m_szPrinterName, 0, sizeof m_szPrinterName);
  if (!name) {
    m_logger.OutputData("Invalid printer name in SetPrinterName", kBaseTaskUnit, 1758);
    return;
  }
  CUtilFunc::SafeAppend(m_szPrinterName, name, sizeof m_szPrinterName, sizeof m_szPrinterName - 1);
}

// The type is the table position plus one, so BMP is 1 and PDF is 11, and 0 stands for an unknown
// extension. Reordering the table changes the numbers. The whole text has to match, apart from
// case: "jpeg" or ".pdf" gives 0.
void CAIOBaseTask::SetOutFileTypeFromExt(CString extension) {
  if (!m_pSendInfo) return;
  static const char* const kTypes[] = {"BMP", "JPG", "GIF", "TIF", "PNG", "PSD", "PCT", "PCX",
                                       "CMP", "RAS", "PDF", "TXT", "RTF", "DOC", "PPT"};
  extension.MakeUpper();
  int type = 0;
  for (int i = 0; i < static_cast<int>(std::size(kTypes)); ++i)
    if (extension == kTypes[i]) type = i + 1;
  m_pSendInfo->SetOutFileType(type);
}

int CAIOBaseTask::CheckAndTranslate(CAIOReturn* result) {
  if (!result) return AIO_TASK_NO_RESULT_RECORD;
  return TranslateSettings() ? AIO_TASK_SUCCESS : AIO_TASK_SETTINGS_FAILED;
}

// Does nothing unless the progress object and the scan and image records all exist. Scan status
// goes to the progress object, image status to the dialog handler. Both are registered by address,
// so they must outlive the use of the callbacks.
void CAIOBaseTask::SetupProgressCallbacks(int style, int totalPages) {
  if (!m_pTaskProgress || !m_pScanInfo || !m_pImageInfo) return;
  m_pTaskProgress->SetJSWStyle(style);
  m_pTaskProgress->SetTotalPages(totalPages);
  m_pTaskProgress->SetFriendlyName(m_szPrinterName);
  m_pScanInfo->SetCallbackData(m_pTaskProgress.get());
  m_pScanInfo->SetStatusCallback(&CTaskProgress::WrapperCallback);
  m_pImageInfo->SetCallbackData(&m_dlgHandler);
  m_pImageInfo->SetStatusCallback(&CTaskDlgHandler::SendStatusCallback);
}

// Brightness and deskew are always written. Values with a switch are written only when it is on;
// otherwise the image record keeps what it had. Color class 0 also sets threshold mode, while
// other classes leave the color mode alone.
void CAIOBaseTask::ApplyAdvancedSettings() {
  if (!m_pAdvSettings || !m_pImageInfo) return;
  AdvancedScanSettings& settings = *m_pAdvSettings;
  m_nColorClass = settings.nColorIntent;
  if (m_nColorClass == 0) {
    int mode = SC_COLOR_THRESHOLD;
    int threshold = GetBWThreshold();
    m_pImageInfo->SetColorMode(&mode);
    m_pImageInfo->SetThreshold(&threshold);
  }
  m_pImageInfo->SetBrightness(&settings.nBrightness);
  if (settings.bGamma) m_pImageInfo->SetGamma(&settings.fGamma);
  if (settings.bSharpness) m_pImageInfo->SetSharpness(&settings.nSharpness);
  unsigned char deskew = settings.bDeskew != 0;
  m_pImageInfo->SetDeskew(&deskew);
  if (settings.bDescreen) {
    // Source 1 becomes 2, 2 becomes 0 and the rest become 3. Text edge is nested here, so its own
    // switch has no effect while descreening is off.
    int descreen = settings.nDescreenSource == 1 ? 2 : settings.nDescreenSource == 2 ? 0 : 3;
    m_pImageInfo->SetDescreen(&descreen);
    if (settings.bTextEdge) m_pImageInfo->SetTextEdge(&settings.nTextEdge);
  }
  if (settings.bDither) {
    int dither = settings.nDither == 1 ? 1 : settings.nDither == 2 ? 4 : settings.nDither == 3 ? 2 : 3;
    m_pImageInfo->SetDitherIndex(&dither);
  }
  if (settings.bWhitePoint) m_pImageInfo->SetWhitePoint(&settings.nWhitePoint);
}

// Returns the masked status bit, so test for nonzero rather than for TRUE. Without a scan core
// object the answer is 0.
DWORD CAIOBaseTask::IsADFLoaded() {
  if (!m_pScanCore || !isSmbTarget()) return 0;
  _WSCAN_DEVICE_STATUS status{};
  m_pScanCore->GetDeviceStatus(&status, m_pScanInfo);
  return status.dwStatus & SC_STATUS_FEEDER_LOADED;
}

// Logs the send record before anything can fail. The raw code goes to result, while the return
// value just separates success from failure. SC_ERROR_SEND is the one code that opens a dialog
// here.
int CAIOBaseTask::SendScannedImage(CAIOReturn* result, const CString& unit, int line) {
  m_logger.OutputData(m_pSendInfo, unit, line);
  if (!m_pScanCore) return AIO_TASK_FAILURE;
  const int code = m_pScanCore->SendImage(nullptr, nullptr, nullptr, m_pSendInfo);
  if (result) result->SetHResult(code);
  if (code == SC_OK) return AIO_TASK_SUCCESS;
  if (code == SC_ERROR_SEND) m_dlgHandler.DisplayTaskDlg(AIO_DLG_SEND_FAILED, 0);
  return AIO_TASK_FAILURE;
}
