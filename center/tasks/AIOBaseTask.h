// CAIOBaseTask: the interface through which every caller drives a task
// (the handle exposes nothing else) and the base of every task class. As
// interface: DoTask, one SetTaskParams overload per kind of set-up (the
// base versions say in a message box which entry a wrong task type
// reached), the advanced settings and TranslateSettings. As base: the scan
// core library loaded by full path beside the framework and its four
// objects, the device capability record, the printer or device name, the
// progress object, the dialog handler and the logger, and the steps the
// scan, print and panel tasks share.
#pragma once

#include "center/tasks/AIOLogger.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTaskTypes.h"
#include "center/tasks/TaskDlgHandler.h"
#include "center/tasks/TaskProgress.h"
#include "platform/classlib/classlib.h"
#include "scan/core/ScanCore.h"
#include "scan/shared/DevmonRequestData.h"

#include <memory>

struct tagVIEWAPPINFO;
class CFilledTemplateList;

// CreateScanObjects: which objects beside the scan core object.
inline constexpr DWORD AIO_CREATE_IMAGE_INFO = 1;
inline constexpr DWORD AIO_CREATE_SCAN_INFO = 2;
inline constexpr DWORD AIO_CREATE_SEND_INFO = 4;
inline constexpr DWORD AIO_CREATE_PROGRESS = 8;

class CAIOBaseTask {
 public:
  CAIOBaseTask();
  virtual ~CAIOBaseTask();
  CAIOBaseTask(const CAIOBaseTask&) = delete;
  CAIOBaseTask& operator=(const CAIOBaseTask&) = delete;

  virtual int DoTask(CAIOReturn* result) = 0;

  // ---- set-up entries, one per kind of set-up, in the order of the
  // interface's table; each base version shows its text captioned "ERROR".
  // The fourteen layout words of the print family: layout kind, position,
  // percentage, output width and height, paper width and height, rotation,
  // an unread word, poster size, poster crop marks, pages per sheet, page
  // order flag, keep-paper-size flag.
  // Scan to PDF: area, multi-page flag, printer.
  virtual int SetTaskParams(AIO_SCAN_AREA area, int multiPage, const char* printer);
  // 3D print: effect kind, pages, base path, devmode, print size, bounds and area.
  virtual int SetTaskParams(int effectKind, CFilledTemplateList* pages, CString basePath, DEVMODEA* devmode,
                            float printWidth, float printHeight, RECT bounds, RECT area, const char* printer);
  // Query by colour kind, area and resolution.
  virtual int SetTaskParams(int colorKind, AIO_SCAN_AREA area, int resolution, int queryKind);
  virtual int SetTaskParams(CFilledTemplateList* pages, DEVMODEA* devmode, AIO_SCAN_AREA area, int resolution,
                            int brightness, AIO_SCAN_INTENT intent, int colorClass, const char* printer);
  virtual int SetTaskParams(int intent, int use, AIO_SCAN_AREA area, int photoCount, HGLOBAL rectangles, CString folder,
                            int dialogFlag, const char* printer);
  virtual int SetTaskParams(int queryKind, const char* deviceName);
  virtual int SetTaskParams(int queryKind);
  virtual int SetTaskParams(HGLOBAL image, int queryKind);
  virtual int SetTaskParams(CFilledTemplateList* pages, DEVMODEA* devmode, const char* printer);
  virtual int SetTaskParams(CString& path, CWnd* previewWindow);
  virtual int SetTaskParams(CString& files, int resizePercent, const char* printer);
  virtual int SetTaskParams(CString& documentPath);
  virtual int SetTaskParams(CString& files, const char* printer);
  virtual int SetTaskParams(int intent, int use, AIO_SCAN_AREA area, int promptMode, const char* printer);
  // Print preview: image, window, colour mode, brightness, selection and
  // second area, the layout words, devmode, process-image and scan-size
  // flags, borderless point and rectangle (copied), no-selection flag,
  // printer, bed size and preview resolution.
  virtual int SetTaskParams(HGLOBAL image, CWnd* previewWindow, int colorMode, int brightness, AIO_SCAN_AREA selection,
                            AIO_SCAN_AREA second, int layoutKind, int position, int percentage, float outputWidth,
                            float outputHeight, float paperWidth, float paperHeight, int rotation, int unread,
                            int posterSize, int posterCropMarks, int pagesPerSheet, int pageOrder, int keepPaperSize,
                            DEVMODEA* devmode, int processImage, int scanSize, POINT* borderlessPoint,
                            RECT* borderlessRect, int noSelection, const char* printer, float bedWidth, float bedLength,
                            int previewResolution);
  virtual int SetTaskParams(int intent, int use, AIO_SCAN_AREA area, const char* printer, int promptMode);
  virtual int SetTaskParams(int action, DEVMON_REQUEST_DATA* request);
  virtual int SetTaskParams(DEVMON_REQUEST_DATA* request);
  virtual int SetTaskParams(tagVIEWAPPINFO* application, CString& imagePath, int ocr);
  virtual int SetTaskParams(HGLOBAL image, CWnd* window, int colorMode, int brightness, int cropTolerance);
  // Print file: colour class, the layout words, file, brightness, devmode, printer.
  virtual int SetTaskParams(int colorClass, int layoutKind, int position, int percentage, float outputWidth,
                            float outputHeight, float paperWidth, float paperHeight, int rotation, int unread,
                            int posterSize, int posterCropMarks, int pagesPerSheet, int pageOrder, int keepPaperSize,
                            CString imagePath, int brightness, DEVMODEA* devmode, const char* printer);
  // Print DIB: colour class, the layout words, brightness, devmode, image, printer.
  virtual int SetTaskParams(int colorClass, int layoutKind, int position, int percentage, float outputWidth,
                            float outputHeight, float paperWidth, float paperHeight, int rotation, int unread,
                            int posterSize, int posterCropMarks, int pagesPerSheet, int pageOrder, int keepPaperSize,
                            int brightness, DEVMODEA* devmode, HGLOBAL image, const char* printer);
  // Copy: scan intent, the layout words, scan area, brightness, devmode, printer.
  virtual int SetTaskParams(int intent, int layoutKind, int position, int percentage, float outputWidth,
                            float outputHeight, float paperWidth, float paperHeight, int rotation, int unread,
                            int posterSize, int posterCropMarks, int pagesPerSheet, int pageOrder, int keepPaperSize,
                            AIO_SCAN_AREA area, int brightness, DEVMODEA* devmode, const char* printer);
  virtual int SetTaskParams(CWnd* previewWindow, int colorMode, int brightness, int cropTolerance, const char* printer);
  virtual int SetTaskParams(int intent, int use, tagVIEWAPPINFO* application, AIO_SCAN_AREA area, const char* printer,
                            int promptMode);

  // Kept, not owned: the caller keeps the record until the run ends.
  virtual void SetAdvancedSettingsRecord(AdvancedScanSettings* settings);
  virtual BOOL TranslateSettings();

  // ---- shared steps
  BOOL LoadScanCore();
  BOOL CreateScanObjects(DWORD flags);
  BOOL CreateTaskProgress();
  void SetScanIntent(int intent, AIO_SCAN_AREA* area);
  int GetAIOCapability(CAIOReturn* result);
  int ApplyBedSize(CAIOReturn* result);
  int GetBWThreshold();
  BOOL ChoosePrinter(BOOL showDialog);
  int ReadPromptForPrinter();
  BOOL ShowPrinterDialog(BOOL showDialog);
  BOOL SaveTestPrinter();
  void SetPrinterName(const char* name);
  void SetOutFileTypeFromExt(CString extension);
  int CheckAndTranslate(CAIOReturn* result);
  void SetupProgressCallbacks(int style, int totalPages);
  void ApplyAdvancedSettings();
  DWORD IsADFLoaded();
  int SendScannedImage(CAIOReturn* result, const CString& unit, int line);

  // What the steps made, for the tasks and their tests.
  CScanCore* ScanCore() const { return m_pScanCore; }
  CScanInfo* ScanInfo() const { return m_pScanInfo; }
  CImageInfo* ImageInfo() const { return m_pImageInfo; }
  CSCSendInfo* SendInfo() const { return m_pSendInfo; }
  CTaskProgress* TaskProgress() const { return m_pTaskProgress.get(); }
  CTaskDlgHandler& DialogHandler() { return m_dlgHandler; }
  const AIO_CAPABILITIES* Capability() const { return m_pCapability.get(); }
  const char* PrinterName() const { return m_szPrinterName; }
  int ColorClass() const { return m_nColorClass; }
  float BedWidth() const { return m_fBedWidth; }
  float BedLength() const { return m_fBedLength; }
  int PreviewResolution() const { return m_nPreviewResolution; }

 protected:
  // Shows `text` captioned "ERROR" and answers the box's result.
  static int WrongEntry(const char* text);

  HMODULE m_hScanCore = nullptr;
  CScanCore* m_pScanCore = nullptr;
  CScanInfo* m_pScanInfo = nullptr;
  CImageInfo* m_pImageInfo = nullptr;
  CSCSendInfo* m_pSendInfo = nullptr;
  CreateSCObjectFunction m_pfnCreateSCObject = nullptr;
  DestroySCObjectFunction m_pfnDestroySCObject = nullptr;
  float m_fBedLength = 11.7f;
  float m_fBedWidth = 8.5f;
  int m_nPreviewResolution = 75;
  int m_nColorClass = 3;
  AdvancedScanSettings* m_pAdvSettings = nullptr;
  std::unique_ptr<CTaskProgress> m_pTaskProgress;
  CTaskDlgHandler m_dlgHandler;
  CAIOLogger m_logger;
  std::unique_ptr<AIO_CAPABILITIES> m_pCapability;
  char m_szPrinterName[MAX_PATH] = {};
};
