/*
 * Draws a picture as the page that will be printed, sized to the preview window. SetTaskParams
 * takes over the image and stores the settings; DoTask translates them, fills the record's size
 * and resolution, optionally runs the image through the scan core, and has CGUIDIB scale, turn and
 * place it on the paper. Success and failure both free the image, so each run needs a new
 * SetTaskParams. Failures leave through Fail, which stores a code if there is a record.
 */
#include "center/tasks/PrintPreviewTask.h"

#include "center/util/AIOBorderless.h"
#include "center/util/imaging/BitmapUtil.h"
#include "ui/util/QzvProduct.h"

#include <new>

namespace {

constexpr int kPreviewThreshold = 180;

}  // namespace

PrintPreviewTask::PrintPreviewTask() = default;

PrintPreviewTask::~PrintPreviewTask() {
  if (m_hImage) GlobalFree(m_hImage);
}

int PrintPreviewTask::SetTaskParams(HGLOBAL image, CWnd* previewWindow, int colorMode, int brightness,
                                    AIO_SCAN_AREA selection, AIO_SCAN_AREA second, int layoutKind, int position,
                                    int percentage, float outputWidth, float outputHeight, float paperWidth,
                                    float paperHeight, int rotation, int unread, int posterSize, int posterCropMarks,
                                    int pagesPerSheet, int pageOrder, int keepPaperSize, DEVMODEA* devmode,
                                    int processImage, int scanSize, POINT* borderlessPoint, RECT* borderlessRect,
                                    int noSelection, const char* printer, float bedWidth, float bedLength,
                                    int previewResolution) {
  if (m_hImage && m_hImage != image) GlobalFree(m_hImage);
  m_hImage = image;
  m_pPreviewWnd = previewWindow;
  m_nColorMode = colorMode;
  m_nBrightness = brightness;
  m_selection = selection;
  m_second = second;
  m_layout =
      AIO_PRINT_LAYOUT{layoutKind, position, percentage, outputWidth,     outputHeight,  paperWidth, paperHeight,
                       rotation,   unread,   posterSize, posterCropMarks, pagesPerSheet, pageOrder,  keepPaperSize};
  // Only the pointer is kept, so the caller's devmode has to stay alive until DoTask has read its
  // paper size.
  m_pDevMode = devmode;
  m_bProcessImage = processImage;
  m_bScanSize = scanSize;
  // A null point, rectangle or printer leaves the value of an earlier call in place.
  if (borderlessPoint) m_borderlessPoint = *borderlessPoint;
  if (borderlessRect) m_borderlessRect = *borderlessRect;
  m_bNoSelection = noSelection;
  if (printer) SetPrinterName(printer);
  m_fBedWidth = bedWidth;
  m_fBedLength = bedLength;
  m_nPreviewResolution = previewResolution;
  return 1;
}

BOOL PrintPreviewTask::TranslateSettings() {
  if (!CreateScanObjects(AIO_CREATE_IMAGE_INFO) || !m_pImageInfo) return FALSE;
  int mode = m_nColorMode;
  m_pImageInfo->SetColorMode(&mode);
  int brightness = m_nBrightness;
  m_pImageInfo->SetBrightness(&brightness);
  if (m_nColorMode == 0) {
    int threshold = kPreviewThreshold;
    m_pImageInfo->SetThreshold(&threshold);
  }
  return TRUE;
}

// 90 gives 0.5 and 270 gives 1.5, both exact in a float, which lets DoTask find a quarter turn
// with ==. An angle such as 400 counts as no turn, not as 40.
float PrintPreviewTask::HalfTurns(int rotation) {
  return rotation >= 0 && rotation <= 360 ? static_cast<float>(rotation) / 180.0f : 0.0f;
}

// Gives 1 when a landscape selection covers the paper laid on its side and the output width
// differs from the paper's. With paper 8.5 x 11 and output width 8, a selection of 14 x 8.5 gives
// 1, while 14 x 8 gives 0.
int PrintPreviewTask::SwapForSelection() const {
  if (IsWholeBedArea(m_selection) && m_selection.memoryHint == 0) return 0;
  return m_selection.width > m_selection.height && m_layout.paperWidth != m_layout.outputWidth &&
                 m_selection.height >= m_layout.paperWidth && m_selection.width >= m_layout.paperHeight
             ? 1
             : 0;
}

// Clears the handle after freeing it, so the destructor does not free it again. The failure value
// is returned so that callers can leave in one statement.
int PrintPreviewTask::Fail(CAIOReturn* result, long code) {
  if (result) result->SetHResult(code);
  if (m_hImage) GlobalFree(m_hImage);
  m_hImage = nullptr;
  return AIO_TASK_FAILURE;
}

int PrintPreviewTask::DoTask(CAIOReturn* result) {
  if (!result) return Fail(nullptr, 0);
  if (CheckAndTranslate(result) != AIO_TASK_SUCCESS) return Fail(result, -1);
  QzvProduct product;
  // The edition's fixed size comes first, then the caller's bed if its three numbers are non-zero,
  // then the capability query. This choice fills the record; the drawing below scales by
  // m_fBedWidth and m_fBedLength.
  if (product.CompareSetting("IDO_AIO_VSIONLY", static_cast<DWORD>(1)) != FALSE) {
    result->SetImageDimensions(8.5f, 11.7f);
    result->SetPreviewResolution(75);
  } else if (m_fBedLength != 0 && m_fBedWidth != 0 && m_nPreviewResolution != 0) {
    result->SetImageDimensions(m_fBedWidth, m_fBedLength);
    result->SetPreviewResolution(m_nPreviewResolution);
  } else if (GetAIOCapability(result) != AIO_TASK_SUCCESS) {
    return Fail(result, -1);
  }
  m_pRenderer.reset();
  m_pRenderer.reset(new (std::nothrow) CGUIDIB);
  if (!m_pRenderer) return Fail(result, -5);
  m_pRenderer->SetScanSize(m_bScanSize ? 2 : 3);
  DEVMODEA* shown = m_pDevMode;
  if (!shown || !m_pPreviewWnd) return Fail(result, -1);
  // Both are divisors for the scale below, and the non-zero test above lets negative values
  // through.
  if (m_fBedWidth <= 0 || m_fBedLength <= 0) return Fail(result, -1);

  // Holds either a new handle from ProcessImage or m_hImage itself; the comparison near the end
  // decides whether it needs a GlobalFree of its own.
  HGLOBAL previewed = nullptr;
  if (m_bProcessImage) {
    if (m_pScanCore && m_hImage && m_pScanCore->ProcessImage(m_hImage, &previewed, m_pImageInfo) != SC_OK) {
      if (previewed) GlobalFree(previewed);
      previewed = nullptr;
    }
  } else {
    previewed = m_hImage;
  }
  if (!previewed) return Fail(result, -1);

  CRect rect;
  m_pPreviewWnd->GetWindowRect(&rect);
  m_pPreviewWnd->ScreenToClient(&rect);
  m_pRenderer->SetPreviewWidth(rect.Width());
  m_pRenderer->SetPreviewHeight(rect.Height());
  // Pixels per inch: a window 170 wide over a bed of 8.5 inches gives 20, so a selection starting
  // at 1.5 inches starts at pixel 30. Adding 0.5 rounds to the nearest pixel.
  const float scaleX = static_cast<float>(rect.Width()) / m_fBedWidth;
  const float scaleY = static_cast<float>(rect.Height()) / m_fBedLength;
  if (!m_bNoSelection)
    m_pRenderer->ApplySelectionAreaToBmp(
        static_cast<int>(m_selection.left * scaleX + 0.5f), static_cast<int>(m_selection.top * scaleY + 0.5f),
        static_cast<int>(m_selection.width * scaleX + 0.5f), static_cast<int>(m_selection.height * scaleY + 0.5f));
  // Nothing returns between here and ReleaseDC; an early return added in between would leak the
  // DC.
  CDC* dc = m_pPreviewWnd->GetDC();
  m_pRenderer->SetPaperSize(static_cast<unsigned long>(shown->dmPaperSize));
  HBITMAP drawn =
      m_pRenderer->ScaleDIBToHBMP(previewed, dc, m_nPreviewResolution, m_nPreviewResolution, m_fBedWidth, m_fBedLength,
                                  rect.Width(), rect.Height(), m_bProcessImage, m_bNoSelection);
  int margins = 1;
  if (!m_layout.keepPaperSize && m_szPrinterName[0] && m_layout.layoutKind != AIO_LAYOUT_POSTER) {
    CAIOBorderless borderless;
    borderless.SetScanAreaRect(FRECT{m_selection.left, m_selection.top, m_selection.left + m_selection.width,
                                     m_selection.top + m_selection.height});
    // The check works on a copy, so the preview leaves the caller's devmode as it is, whereas
    // PrintTask writes a changed paper back.
    short paper = shown->dmPaperSize;
    margins = borderless.CheckForBorderlessCopy(m_szPrinterName, paper, m_fBedWidth, m_fBedLength, m_layout.percentage,
                                                m_layout.outputWidth, m_layout.outputHeight, m_borderlessPoint,
                                                m_borderlessRect)
                  ? 0
                  : 1;
  }
  const int noMargins = margins ? 0 : 1;
  const float r = HalfTurns(m_layout.rotation);
  const int centre = m_layout.position == AIO_POSITION_CENTER ? 1 : 0;
  HBITMAP final = nullptr;
  if (drawn) {
    // A poster goes straight into final. The other kinds rework drawn, which DrawPaperSizeRep then
    // places on the paper.
    switch (m_layout.layoutKind) {
      case AIO_LAYOUT_PERCENTAGE:
        drawn = m_pRenderer->ScaleHBMPToPercentage(m_layout.percentage, r, centre, 0, 1, noMargins);
        break;
      case AIO_LAYOUT_FIT_TO_PAGE:
      case AIO_LAYOUT_FIT_TO_SIZE:
      case AIO_LAYOUT_FIT_TO_SIZE_CLIP: {
        const int swap = SwapForSelection();
        const int w = static_cast<int>(m_layout.outputWidth * scaleX + 0.5f);
        const int h = static_cast<int>(m_layout.outputHeight * scaleY + 0.5f);
        drawn = m_pRenderer->ScaleHBMP(swap ? h : w, swap ? w : h, 1, 0, r, centre,
                                       m_layout.layoutKind == AIO_LAYOUT_FIT_TO_SIZE_CLIP ? 1 : 0, 1, noMargins);
        break;
      }
      case AIO_LAYOUT_POSTER:
        final = m_pRenderer->CreatePosterHBMP(m_layout.posterSize, rect.Width(), rect.Height(), r);
        break;
      default:
        drawn = m_pRenderer->ScaleHBMPToPercentage(100, 0, 0, 0, 0, 0);
        break;
    }
    if (m_layout.layoutKind != AIO_LAYOUT_POSTER && drawn) {
      const int turned = r == 0.5f || r == 1.5f ? 1 : 0;
      final = m_pRenderer->DrawPaperSizeRep(drawn, turned, 0, margins, margins, m_bScanSize);
    }
  }
  // The record gets a bitmap of its own: the drawn ones go with the renderer.
  HBITMAP own = nullptr;
  if (final && !CBitmapUtil::CopyHBmp(final, own, dc)) own = nullptr;
  m_pPreviewWnd->ReleaseDC(dc);
  // Must come before m_hImage is freed or cleared: with processing off both names hold one handle,
  // and only this comparison keeps it from being freed twice.
  if (previewed != m_hImage) GlobalFree(previewed);
  if (!own) return Fail(result, -1);
  result->SetHBmp(own);
  result->SetImageDimensions(m_pRenderer->GetOutputWIn(), m_pRenderer->GetOutputHIn());
  result->SetHResult(0);
  GlobalFree(m_hImage);
  m_hImage = nullptr;
  return AIO_TASK_SUCCESS;
}
