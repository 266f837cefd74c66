/*
 * Scans the glass into a picture file, renders the first album page with it and prints that page.
 * One send record serves both halves: DoTask sets m_nScanPhase to 1 for the scan and to 0 for the
 * print, and SetSendInfo fills the record to match. The scan's out file travels in the result's
 * file path, which tells DoTask whether there is a picture to print and delete. A non-empty
 * m_strScanFile means a temporary file replaces the named picture, and RenderFirstPage chooses its
 * route by that.
 */
#include "center/tasks/TemplateCopyTask.h"

#include "center/util/FileUtilFunc.h"
#include "center/util/StringUtil.h"
#include "center/util/templates/FilledTemplateList.h"

#include <cstdlib>
#include <cstring>

namespace {

const CString kTemplateCopyUnit("TemplateCopyTask");

// The new path is allocated before the old one is freed, so a failed malloc leaves the record as
// it was. The stored length leaves out the terminator: a.bmp copies 6 bytes and stores 5.
void setFramePath(TemplateItem& item, const CString& path) {
  const int length = path.GetLength();
  auto* copy = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
  if (!copy) return;
  std::memcpy(copy, static_cast<LPCSTR>(path), static_cast<std::size_t>(length) + 1);
  std::free(item.lpPathStr);
  item.lpPathStr = copy;
  item.iszPathStr = length;
}

}  // namespace

CTemplateCopyTask::~CTemplateCopyTask() { RemoveScanFile(); }

int CTemplateCopyTask::SetTaskParams(CFilledTemplateList* pages, DEVMODEA* devmode, AIO_SCAN_AREA area, int resolution,
                                     int brightness, AIO_SCAN_INTENT intent, int colorClass, const char* printer) {
  m_pTemplateData = pages;
  m_pDevMode = devmode;
  m_scanArea = area;
  m_nResolution = resolution;
  m_nBrightness = brightness;
  m_scanIntent = intent;
  m_nColorClass = colorClass;
  SetPrinterName(printer);
  return 1;
}

bool CTemplateCopyTask::IsTemporaryFile(const CString& path) {
  char folder[MAX_PATH] = {};
  const DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) return false;
  CString directory;
  if (!CFileUtilFunc::GetDirFromPath(path, directory) || directory.CompareNoCase(folder) != 0) return false;
  // Directly in the folder: the name part holds no other separator and is
  // no step up.
  const CString name = path.Mid(directory.GetLength());
  // Windows also takes a slash as a separator, and a colon can mark a drive or a stream, so a name
  // such as a/../../CutOut1.bmp is refused.
  return !name.IsEmpty() && name != "." && name != ".." && name.FindOneOf("/:") < 0;
}

BOOL CTemplateCopyTask::TranslateSettings() {
  if (!m_pDevMode) {
    m_logger.OutputData("CTemplateCopyTask has no devmode", kTemplateCopyUnit, 60);
    return FALSE;
  }
  // SetSendInfo returns nothing, so it reports a missing temporary file through this flag. Setting
  // it anew keeps one run's failure from failing the next.
  m_bScanFileReady = TRUE;
  const BOOL made = CBaseScanTask::TranslateSettings();
  return made && m_bScanFileReady;
}

void CTemplateCopyTask::SetScanInfo() {
  CBaseScanTask::SetScanInfo();
  const DEVMODEA* shown = m_pDevMode;
  const int copies = shown ? shown->dmCopies : 0;
  if (ChoosePrinter(copies)) SetupProgressCallbacks(copies, 1);
  // Comes after the base call so that the given value wins: 600 replaces the scan use's 150, while
  // 0 or -20 keeps it.
  if (m_nResolution > 0 && m_pScanInfo) m_pScanInfo->SetResolution(m_nResolution, m_nResolution);
}

void CTemplateCopyTask::SetImageInfo() {
  CBaseScanTask::SetImageInfo();
  if (!m_pImageInfo) return;
  int brightness = m_nBrightness;
  m_pImageInfo->SetBrightness(&brightness);
  int mode = m_nColorClass;
  m_pImageInfo->SetColorMode(&mode);
}

void CTemplateCopyTask::SetSendInfo() {
  if (!m_pSendInfo) return;
  if (!m_nScanPhase) {
    SetTemplateSendInfo();
    m_pSendInfo->SetDevMode(m_pDevMode);
    LogPrintQuality();
    return;
  }
  CString name;
  if (!GetPictureFileName(name)) return;
  // An earlier scan file must go before GetTempFilePath overwrites its name, or it would stay on
  // disk. The emptied name also sends RenderFirstPage down its direct route.
  RemoveScanFile();
  m_strPictureFile = name;
  CString target = name;
  if (!name.IsEmpty() && !IsTemporaryFile(name)) {
    CString extension;
    if (!CFileUtilFunc::GetFileExtension(name, extension) || extension.IsEmpty() || extension.FindOneOf("\\/:") >= 0)
      extension = "bmp";
    if (!CFileUtilFunc::GetTempFilePath(m_strScanFile, extension)) {
      m_logger.OutputData("Fail to create a temp file", kTemplateCopyUnit, 100);
      m_bScanFileReady = FALSE;
      return;
    }
    target = m_strScanFile;
  }
  CStringUtil writable;
  char* out = writable.GetBuffer(target);
  if (!out) return;
  m_pSendInfo->SetImageOutFile(out);
  m_pSendInfo->SetSendDestination(DDS_FILE);
  m_pSendInfo->SetDoOCR(0);
}

// The loop runs on after the first path because a later picture frame without one still makes the
// answer 0. With the frames caption, A, no path, name already holds A by then, so it counts only
// when 1 is returned.
int CTemplateCopyTask::GetPictureFileName(CString& name) {
  CFilledTemplateList* pages = Pages();
  QZVTemplate* first = pages ? pages->GetTemplateAt(0) : nullptr;
  if (!first || !first->lpTemplateItemArray) return 1;
  bool named = false;
  for (int i = 0; i < first->iNumTemplateItems; ++i) {
    const TemplateItem& frame = first->lpTemplateItemArray[i];
    // A caption names no picture: it is no picture frame left empty.
    if (frame.dwType == kTemplateItemText) continue;
    if (!frame.lpPathStr) return 0;
    if (!named) name = frame.lpPathStr;
    named = true;
  }
  return 1;
}

int CTemplateCopyTask::ScanTemplatePicture(CAIOReturn* result) {
  const int scanned = SinglePageScan(result, kTemplateCopyUnit, 357, 0);
  if (scanned == AIO_TASK_SUCCESS && result && m_pSendInfo) {
    const char* out = m_pSendInfo->GetImageOutFile();
    if (out && out[0]) result->SetFilePath(out);
  }
  return scanned;
}

void CTemplateCopyTask::ApplyBorderlessPaper() {
  CFilledTemplateList* pages = Pages();
  const QZVTemplate* first = pages ? pages->GetTemplateAt(0) : nullptr;
  DEVMODEA* shown = m_pDevMode;
  if (!first || !first->iBorderless || !shown) return;
  // A copy is checked, and it goes back into the caller's devmode only when a borderless size was
  // found, for example 1 becoming 296.
  short paper = shown->dmPaperSize;
  if (m_borderless.CheckForBorderlessSize(paper)) shown->dmPaperSize = paper;
}

HGLOBAL CTemplateCopyTask::RenderFirstPage() {
  CFilledTemplateList* pages = Pages();
  if (!pages) return nullptr;
  // The list keeps the page it rendered until it is handed over: freed once,
  // by the print.
  if (m_strScanFile.IsEmpty()) return pages->GetFilledTemplateDIB(0) ? pages->ReleaseDIB() : nullptr;
  QZVTemplate* first = pages->GetTemplateAt(0);
  if (!first) return nullptr;
  CQZVTemplate records;
  QZVTemplate* copy = nullptr;
  if (!records.CopyQZVTemplate(copy, first) || !copy) return nullptr;
  for (int i = 0; copy->lpTemplateItemArray && i < copy->iNumTemplateItems; ++i) {
    TemplateItem& item = copy->lpTemplateItemArray[i];
    // Frames that name other files keep their own pictures. Case is ignored, as Windows does for
    // file names.
    if (item.lpPathStr && m_strPictureFile.CompareNoCase(item.lpPathStr) == 0) setFramePath(item, m_strScanFile);
  }
  HGLOBAL page = nullptr;
  {
    CFilledTemplateList single;
    if (single.Add(copy) && single.GetFilledTemplateDIB(0)) page = single.ReleaseDIB();
  }
  records.DeleteTemplate(copy, 1);
  return page;
}

void CTemplateCopyTask::RemoveScanFile() {
  if (!m_strScanFile.IsEmpty()) DeleteFileA(m_strScanFile);
  // Emptying the name makes a repeated call do nothing, so a run and the destructor can both call
  // this.
  m_strScanFile.Empty();
}

int CTemplateCopyTask::DoTask(CAIOReturn* result) {
  m_nScanPhase = 1;
  int copied = PrepareScan(result);
  if (copied == AIO_TASK_SUCCESS) copied = ScanTemplatePicture(result);
  const CString path = copied == AIO_TASK_SUCCESS ? result->GetFilePath() : CString();
  // An empty path covers two cases: a scan that failed, whose code is returned, and a page with an
  // unnamed picture frame, which scans into no file and ends as a success without a print.
  if (path.IsEmpty()) {
    RemoveScanFile();
    return copied;
  }
  if (HGLOBAL page = RenderFirstPage()) {
    m_nScanPhase = 0;
    SetSendInfo();
    ApplyBorderlessPaper();
    copied = PrintTemplateImage(result, page);
    // Back to the scan's form: a later run whose page names no picture
    // scans into no file, never onto the printer.
    if (m_pSendInfo) {
      m_pSendInfo->SetSendDestination(DDS_FILE);
      m_pSendInfo->SetImageOutFile("");
    }
  } else {
    // A copy that printed nothing is no success.
    m_logger.OutputData("The template page could not be rendered", kTemplateCopyUnit, 120);
    copied = AIO_TASK_FAILURE;
  }
  // Done whether or not the print succeeded. If a temporary file replaced the named picture, path
  // is that file, and RemoveScanFile then just clears its name.
  if (!DeleteFileA(path))
    m_logger.OutputData("Image file created in CTemplateCopyTask is not deleted", kTemplateCopyUnit, 128);
  RemoveScanFile();
  return copied;
}
