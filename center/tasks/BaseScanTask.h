// CBaseScanTask: the base of every task that scans (copy, e-mail, fax, the
// scan-to-application, scan-to-file, preview, template-copy, multi-photo and
// panel tasks). It keeps the scan settings (area, intent, use, destination
// name, page files), turns them into the scan core's three records, and
// runs the shared scan loop: one page through SendImage with the device and
// memory checks around it, the page prompts, the size and memory warnings
// and the translation of scan-core codes into task results. It derives
// virtually from CAIOBaseTask, so a task of both the scan and the print
// family has one task base.
#pragma once

#include "center/tasks/AIOBaseTask.h"
#include "center/util/AIOFileList.h"

#include <memory>

// The page prompt modes.
inline constexpr int AIO_PROMPT_NONE = 0;
inline constexpr int AIO_PROMPT_SINGLE_PAGE = 1;
inline constexpr int AIO_PROMPT_YES_NO = 2;
inline constexpr int AIO_PROMPT_EMAIL_FAX = 3;

class CBaseScanTask : public virtual CAIOBaseTask {
 public:
  CBaseScanTask();
  ~CBaseScanTask() override;

  virtual int GetScanResolution();
  virtual void SetScanInfo();
  virtual void SetImageInfo();
  virtual void SetSendInfo();
  BOOL TranslateSettings() override;
  // The e-mail and fax tasks' translation: the scan's records and settings,
  // or only `fileObjects` when the task sends files, and the file list of
  // the pages.
  BOOL TranslateWithFileList(bool sendFiles, DWORD fileObjects);

  void ApplyScanType();
  void SetScanArea();
  void SetAdvancedSettings();
  int PrepareScan(CAIOReturn* result);
  int CheckScanReady(CAIOReturn* result);
  int CheckDeviceStatus(CAIOReturn* result, int argument);
  int CheckScanMemory();
  int HandleMemoryStatus(int code);
  int ShowMemoryError(int result);
  int ShowFileSizeWarning();
  int TranslateWarningResult(int answer);
  int HandleScanResult(int code, int fallback, int argument);
  int SinglePageScan(CAIOReturn* result, const CString& unit, int line, int argument);
  int MultiPageScan(CAIOReturn* result, const CString& unit, int line);
  int AskForNextPage();
  int ReadAlwaysAskEmailFax();
  int CreateDestinationFileList();
  BOOL EstimateFileSize(double& size, FILE_SIZE_UNIT& unit);
  int IsFileDestination();

  // Settings the deriving tasks' entries store.
  void SetScanAreaValue(const AIO_SCAN_AREA& area) { m_scanArea = area; }
  const AIO_SCAN_AREA& GetScanAreaValue() const { return m_scanArea; }
  void SetScanIntentValue(int intent) { m_scanIntent = intent; }
  int GetScanIntentValue() const { return m_scanIntent; }
  void SetScanUse(int use) { m_scanUse = use; }
  int GetScanUse() const { return m_scanUse; }
  void SetDestinationName(const CString& name) { m_strDestinationName = name; }
  const CString& GetDestinationName() const { return m_strDestinationName; }
  void SetPagePromptMode(int mode) { m_nPagePromptMode = mode; }
  int GetPagePromptMode() const { return m_nPagePromptMode; }
  BOOL IsAreaAccepted() const { return m_bAreaAccepted; }
  // The file list the deriving task's TranslateSettings builds (owned).
  void SetFileList(CAIOFileList* list) { m_pFileList.reset(list); }
  int GetPageFileCount() const { return m_nPageFiles; }
  const char* GetPageFile(int index) const {
    return index >= 0 && index < m_nPageFiles && m_ppPageFiles ? m_ppPageFiles[index] : nullptr;
  }

 protected:
  static bool IsAreaChosen(const AIO_SCAN_AREA& area);
  void DeleteTempFiles();
  void FreeFileNames();

  AIO_SCAN_AREA m_scanArea{-1, -1, -1, -1, 0};
  BOOL m_bAreaAccepted = TRUE;
  int m_scanIntent = AIO_SCAN_COLOR_PHOTO;
  int m_scanUse = -1;
  CString m_strDestinationName;
  int m_nPageFiles = 0;
  char** m_ppPageFiles = nullptr;
  std::unique_ptr<CAIOFileList> m_pFileList;
  int m_nPagePromptMode = AIO_PROMPT_NONE;
};
