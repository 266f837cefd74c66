// The text line under a scan preview: the size of the selected area in the
// user's units and, when asked, the size of the image file it makes. The
// center's scan preview page and the TWAIN user interface's preview dialog
// subclass a static of their template with it and give it the selection.
#pragma once

#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"
#include "ui/util/transbkstatic.h"

class CPreviewDetailsStatic : public transbkstatic {
 public:
  // The unit texts of the controls' resource library.
  static constexpr UINT kGigabytes = 24080, kMegabytes = 24081, kKilobytes = 24082;
  static constexpr UINT kInches = 24083, kCentimetres = 24084;

  CPreviewDetailsStatic();
  ~CPreviewDetailsStatic() override;

  // Inches; `swap` shows height before width.
  void SetDetailsString(float width, float height, AIO_COLOR_INTENT intent, int resolution, int showSize, int swap);
  void SetDetailsString(float width, float height, int showSize, int swap);
  void SetScanPreview(int showSize, int update);
  CString GetPreviewDetailsString();
  CString GetDimensionsString() { return m_strDimensions; }
  CString GetFileSizeString() { return m_strFileSize; }
  long GetFileSizeInBytes() { return m_lFileSizeBytes; }

 private:
  void CreateDimensionsString(float width, float height, int swap);
  void CreateFileSizeString(float width, float height, AIO_COLOR_INTENT intent, int resolution);

  int m_bShowFileSize = 1;
  CString m_strFileSize;
  CString m_strDimensions;
  long m_lFileSizeBytes = 0;
};
