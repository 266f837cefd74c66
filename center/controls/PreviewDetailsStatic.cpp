/*
 * Builds the line's text from two stored parts, the selection's dimensions and the image file's
 * size, and hands the joined text to UpdateText. The longer SetDetailsString renews the file size
 * only when it is to be shown, then passes on to the shorter one, which renews the dimensions.
 * SetScanPreview changes only whether the stored size shows, so a size computed earlier can come
 * back without new measurements.
 */
#include "center/controls/PreviewDetailsStatic.h"

#include "center/util/AIOLocale.h"
#include "center/util/UtilFunc.h"

CPreviewDetailsStatic::CPreviewDetailsStatic() = default;

CPreviewDetailsStatic::~CPreviewDetailsStatic() = default;

void CPreviewDetailsStatic::SetDetailsString(float width, float height, AIO_COLOR_INTENT intent, int resolution,
                                             int showSize, int swap) {
  if (showSize) CreateFileSizeString(width, height, intent, resolution);
  SetDetailsString(width, height, showSize, swap);
}

void CPreviewDetailsStatic::SetDetailsString(float width, float height, int showSize, int swap) {
  m_bShowFileSize = showSize;
  CreateDimensionsString(width, height, swap);
  UpdateText(GetPreviewDetailsString());
}

void CPreviewDetailsStatic::SetScanPreview(int showSize, int update) {
  m_bShowFileSize = showSize;
  if (update) UpdateText(GetPreviewDetailsString());
}

CString CPreviewDetailsStatic::GetPreviewDetailsString() {
  CString text = m_strDimensions;
  if (m_bShowFileSize) text += " " + m_strFileSize;
  return text;
}

void CPreviewDetailsStatic::CreateDimensionsString(float width, float height, int swap) {
  m_strDimensions.Empty();
  // With a negative side the text stays empty, as just cleared. Zero is accepted and reads as 0.0.
  if (width < 0 || height < 0) return;
  double shownWidth = width, shownHeight = height;
  UINT unitId = kInches;
  if (CAIOLocale::GetDefaultUnits() != 1) {
    shownWidth *= 2.54;
    shownHeight *= 2.54;
    unitId = kCentimetres;
  }
  CString unit;
  unit.LoadString(unitId);
  if (swap) m_strDimensions.Format("%.1f x %.1f", shownHeight, shownWidth);
  else m_strDimensions.Format("%.1f x %.1f", shownWidth, shownHeight);
  m_strDimensions += " " + unit;
}

void CPreviewDetailsStatic::CreateFileSizeString(float width, float height, AIO_COLOR_INTENT intent, int resolution) {
  double value = 0;
  FILE_SIZE_UNIT unit = FILE_SIZE_KILOBYTES;
  const long double bytes = CUtilFunc::CreateFileSize(width, height, intent, resolution, value, unit);
  // -1 stands for no size. The text is cleared, but m_lFileSizeBytes keeps the count of the last
  // size that could be computed.
  if (bytes == -1) {
    m_strFileSize.Empty();
    return;
  }
  m_lFileSizeBytes = static_cast<long>(bytes);
  m_strFileSize.Format("%.1f ", value);
  UINT unitId = 0;
  switch (unit) {
    case FILE_SIZE_KILOBYTES:
      unitId = kKilobytes;
      break;
    case FILE_SIZE_MEGABYTES:
      unitId = kMegabytes;
      break;
    case FILE_SIZE_GIGABYTES:
      unitId = kGigabytes;
      break;
  }
  CString unitText;
  if (unitId && unitText.LoadString(unitId)) m_strFileSize += unitText;
}
