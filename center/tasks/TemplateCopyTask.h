// CTemplateCopyTask (task type 29): a copy into a photo template. The page
// on the glass is scanned into the picture file that the first album page's
// frames name, the page is rendered with it and printed, and the scanned
// picture is deleted. The album and the devmode stay the caller's.
//
// Only the center's own cut-out, a file in the user's temporary folder, is
// scanned over and deleted; any other named file is left alone: the scan
// goes to a new temporary file and the page is rendered from a copy of the
// template whose frames name that file instead.
#pragma once

#include "center/tasks/BaseScanTask.h"
#include "center/tasks/BaseTemplatePrintTask.h"

class CTemplateCopyTask : public CBaseScanTask, public BaseTemplatePrintTask {
 public:
  CTemplateCopyTask() = default;
  // Removes a temporary scan file a run left (there is none after DoTask).
  ~CTemplateCopyTask() override;

  // "Template Copy Task!": page list, devmode, scan area, scan resolution
  // (above 0 replaces the scan use's), brightness, scan intent, colour
  // class and printer.
  int SetTaskParams(CFilledTemplateList* pages, DEVMODEA* devmode, AIO_SCAN_AREA area, int resolution, int brightness,
                    AIO_SCAN_INTENT intent, int colorClass, const char* printer) override;
  using CAIOBaseTask::SetTaskParams;

  // Fails without a devmode (the print dialog's choice and the job-status
  // style come from its copy count) or without a file to scan into.
  BOOL TranslateSettings() override;
  int DoTask(CAIOReturn* result) override;
  void SetScanInfo() override;
  void SetImageInfo() override;
  void SetSendInfo() override;

  int ScanTemplatePicture(CAIOReturn* result);
  // 0 when a picture frame of the first page has no picture path; otherwise
  // 1, with the first picture frame's path in `name` (empty without pages
  // or picture frames). Text frames are passed over.
  int GetPictureFileName(CString& name);
  void ApplyBorderlessPaper();

  // Whether the next SetSendInfo sets up the scan (1) or the print (0).
  int GetScanPhase() const { return m_nScanPhase; }
  int GetResolution() const { return m_nResolution; }

  // A file directly in the user's temporary folder, which the task may scan
  // over and delete.
  static bool IsTemporaryFile(const CString& path);

 private:
  CFilledTemplateList* Pages() const { return static_cast<CFilledTemplateList*>(m_pTemplateData); }
  // The first page rendered with the scanned picture, for the caller to
  // free; null when it cannot be rendered.
  HGLOBAL RenderFirstPage();
  void RemoveScanFile();

  int m_nScanPhase = 1;
  int m_nResolution = 0;
  // The picture file the first frame names, and the new temporary file the
  // scan goes to when that one is not the center's cut-out (else empty).
  CString m_strPictureFile;
  CString m_strScanFile;
  BOOL m_bScanFileReady = TRUE;
};
