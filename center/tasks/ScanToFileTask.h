// ScanToFileTask: asks the user for a file, then scans one or several pages
// into it (scan to file, and scan to PDF with a fixed colour-document set-up).
// The chooser offers the types that fit the scan: several pages only in
// types that hold pages, text types for text intents. The network variant
// substitutes its chooser (it cannot ask before the device sends).
#pragma once

#include "center/tasks/BaseScanTask.h"

// The chooser's filters, as the save dialog shows them.
inline constexpr const char* kAllTypesFilter =
    "JPG(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp|TIFF(*.tif)|*.tif|CMP(*.cmp)|*.cmp|PCX(*.pcx)|*.pcx|PSD(*.psd)|*.psd|"
    "PNG(*.png)|*.png|RAS(*.ras)|*.ras|PCT(*.pct)|*.pct|PDF(*.pdf)|*.pdf|RTF(*.rtf)|*.rtf|TXT(*.txt)|*.txt||";
inline constexpr const char* kImageTypesFilter =
    "JPG(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp|TIFF(*.tif)|*.tif|CMP(*.cmp)|*.cmp|PCX(*.pcx)|*.pcx|PSD(*.psd)|*.psd|"
    "PNG(*.png)|*.png|RAS(*.ras)|*.ras|PCT(*.pct)|*.pct|PDF(*.pdf)|*.pdf||";
inline constexpr const char* kMultiPageTypesFilter = "TIFF(*.tif)|*.tif|PDF(*.pdf)|*.pdf|RTF(*.rtf)|*.rtf|TXT(*.txt)|*.txt||";
inline constexpr const char* kMultiPageImagesFilter = "TIFF(*.tif)|*.tif|PDF(*.pdf)|*.pdf||";
inline constexpr const char* kTextTypesFilter = "RTF(*.rtf)|*.rtf|PDF(*.pdf)|*.pdf|TXT(*.txt)|*.txt||";
inline constexpr const char* kPdfOnlyFilter = "PDF(*.pdf)|*.pdf||";

// The save dialog's flags: overwrite question, no read-only box, the folder must exist.
inline constexpr DWORD kSaveDialogFlags = 0x806;

class ScanToFileTask : public CBaseScanTask {
 public:
  ScanToFileTask();
  ~ScanToFileTask() override;

  // "Scan to file!": intent, use, area, device, page prompt mode.
  int SetTaskParams(int intent, int use, AIO_SCAN_AREA area, const char* printer, int promptMode) override;
  // Scan to PDF: area, multi-page flag, device.
  int SetTaskParams(AIO_SCAN_AREA area, int multiPage, const char* printer) override;
  int DoTask(CAIOReturn* result) override;

  // The destination: 1 with a path, 0 when none was chosen.
  virtual int ChooseOutputFile(CString& path, int feederLoaded);
  int SetFileSendInfo(CString path);
  int ScanMultiPageToFile(CAIOReturn* result);

  // What the chooser offers for the task's set-up and the feeder state:
  // the default extension and the filter.
  void ChooseFileTypes(int feederLoaded, CString& extension, CString& filter) const;
  int IsPdfOnly() const { return m_bPdfOnly; }
  int IsMultiPage() const { return m_bMultiPage; }

 protected:
  // The save dialog of the center with the extension and filter; 1 and the
  // path on OK.
  static int ShowSaveDialog(CString& path, const CString& extension, const CString& filter, CWnd* parent);

  int m_bPdfOnly = 0;
  int m_bMultiPage = 0;
};
