/*
 * Runs an image through the scan core with a colour mode and brightness, then finds the crop
 * rectangle on the processed image, not on the one given. DoTask first has the settings translated
 * into the image record, which ProcessImage then reads. With a window, the result is also scaled
 * to its client area, and a copy of that bitmap goes into the result record. Without a window, the
 * image and its crop are the whole result.
 */
#include "center/tasks/ProcessImageTask.h"

#include "center/util/imaging/GUIDIB.h"
#include "platform/gdi/gdi.h"

#include <new>

namespace {

const CString kProcessUnit("ProcessImageTask");
constexpr int kBlackAndWhiteThreshold = 180;

// A bitmap of the same picture that belongs to the caller.
HBITMAP copyBitmap(HBITMAP source, HDC reference) {
  BITMAP info{};
  if (!source || GetObjectA(source, sizeof info, &info) != sizeof info || info.bmWidth <= 0 || info.bmHeight <= 0)
    return nullptr;
  // The reference must be the window's DC: a new memory DC holds a monochrome bitmap, and a copy
  // made to match it would lose its colours.
  HBITMAP copy = CreateCompatibleBitmap(reference, info.bmWidth, info.bmHeight);
  if (!copy) return nullptr;
  HDC from = CreateCompatibleDC(reference);
  HDC to = CreateCompatibleDC(reference);
  bool copied = false;
  if (from && to) {
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, copy);
    copied = BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY) != FALSE;
    // The old bitmaps go back before the DCs are deleted, since GDI will not delete a bitmap that
    // is still selected, and the caller needs the copy free to use.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  if (!copied) {
    DeleteObject(copy);
    return nullptr;
  }
  return copy;
}

}  // namespace

ProcessImageTask::ProcessImageTask() = default;

ProcessImageTask::~ProcessImageTask() = default;

int ProcessImageTask::SetTaskParams(HGLOBAL image, CWnd* window, int colorMode, int brightness, int cropTolerance) {
  m_hImage = image;
  m_pWindow = window;
  m_nColorMode = colorMode;
  m_nBrightness = brightness;
  m_nCropTolerance = cropTolerance;
  return 1;
}

BOOL ProcessImageTask::TranslateSettings() {
  CreateScanObjects(AIO_CREATE_IMAGE_INFO);
  if (!m_pImageInfo) return FALSE;
  m_pImageInfo->SetColorMode(&m_nColorMode);
  m_pImageInfo->SetBrightness(&m_nBrightness);
  // Only mode 0 is cut to black and white, so only it needs a threshold.
  if (m_nColorMode == 0) {
    int threshold = kBlackAndWhiteThreshold;
    m_pImageInfo->SetThreshold(&threshold);
  }
  return TRUE;
}

HBITMAP ProcessImageTask::MakeDisplayBitmap(HGLOBAL processed) {
  m_pRenderer.reset(new (std::nothrow) CGUIDIB);
  if (!m_pRenderer) return nullptr;
  m_pWindow->GetClientRect(&m_rcWindow);
  const int width = m_rcWindow.right - m_rcWindow.left;
  const int height = m_rcWindow.bottom - m_rcWindow.top;
  m_pRenderer->SetPreviewWidth(width);
  m_pRenderer->SetPreviewHeight(height);
  CDC* dc = m_pWindow->GetDC();
  if (!dc) return nullptr;
  SetStretchBltMode(dc->GetSafeHdc(), HALFTONE);
  // Windows asks for the brush origin to be set again after HALFTONE is chosen, or the brushes may
  // be misaligned.
  SetBrushOrgEx(dc->GetSafeHdc(), 0, 0, nullptr);
  const HBITMAP shown = m_pRenderer->ScaleDIBToHBMP(processed, dc, m_nPreviewResolution, m_nPreviewResolution,
                                                    m_fBedWidth, m_fBedLength, width, height, 1, 0);
  // Copied while the DC is still held, as the copy is made to match it. A null bitmap from the
  // renderer gives null here.
  const HBITMAP own = copyBitmap(shown, dc->GetSafeHdc());
  m_pWindow->ReleaseDC(dc);
  return own;
}

int ProcessImageTask::DoTask(CAIOReturn* result) {
  const int translated = CheckAndTranslate(result);
  if (translated != AIO_TASK_SUCCESS) return translated;
  int done = AIO_TASK_FAILURE;
  if (!m_hImage) {
    result->SetHResult(0);
  } else {
    HGLOBAL processed = nullptr;
    const int code = m_pScanCore->ProcessImage(m_hImage, &processed, m_pImageInfo);
    // The record gets 1 for any error code, not the code itself.
    result->SetHResult(code != 0 ? 1 : 0);
    if (code == 0 && processed) {
      result->SetDIB(processed);
      RECT crop{};
      m_pScanCore->GetCropRect(processed, m_nCropTolerance, &crop);
      result->SetAutoCropRect(CRect(crop));
      done = AIO_TASK_SUCCESS;
      if (m_pWindow) {
        const HBITMAP shown = MakeDisplayBitmap(processed);
        // If this bitmap can't be made the task fails, but the processed image and crop are
        // already in the record.
        if (shown) result->SetHBmp(shown);
        else done = AIO_TASK_FAILURE;
      }
    }
  }
  m_logger.OutputData(m_pImageInfo, kProcessUnit, 0);
  return done;
}
