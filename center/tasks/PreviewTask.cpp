/*
 * Scans the bed in bands and builds two pictures side by side: the unprocessed image, joined band
 * by band, and a scaled bitmap for the window. DoTask prepares the scan and reads the device
 * capability before AcquireBands, which relies on the bed size for the band height, the scan
 * window and the scaling. At the end of data the joined image goes to the result record, and a
 * processed copy of it gives the final display bitmap.
 */
#include "center/tasks/PreviewTask.h"

#include "center/util/PathRules.h"
#include "center/util/imaging/BitmapUtil.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <cstring>
#include <new>

namespace {

const CString kPreviewUnit("PreviewTask");
constexpr int kDefaultBandHeight = 20;
constexpr int kPreviewBandThreshold = 180;
constexpr const char* kBandHeight = "BandHeight";

// A copy of a packed DIB in a new block; null when it cannot be made.
HGLOBAL copyDib(HGLOBAL dib) {
  const SIZE_T size = GlobalSize(dib);
  const void* from = GlobalLock(dib);
  if (!from || size == 0) return nullptr;
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (void* to = copy ? GlobalLock(copy) : nullptr) {
    std::memcpy(to, from, size);
    GlobalUnlock(copy);
  }
  GlobalUnlock(dib);
  return copy;
}

}  // namespace

PreviewTask::~PreviewTask() = default;

int PreviewTask::SetTaskParams(CWnd* previewWindow, int colorMode, int brightness, int cropTolerance,
                               const char* printer) {
  m_pPreviewWnd = previewWindow;
  m_nColorMode = colorMode;
  m_nBrightness = brightness;
  m_nCropTolerance = cropTolerance;
  // A null printer keeps the name the task already has.
  if (printer) SetPrinterName(printer);
  return 1;
}

void PreviewTask::SetImageInfo() {
  if (!m_pImageInfo) return;
  int mode = m_nColorMode;
  m_pImageInfo->SetColorMode(&mode);
  int brightness = m_nBrightness;
  m_pImageInfo->SetBrightness(&brightness);
  // The threshold is set for colour mode 0 alone; other modes leave the image record's own value.
  if (m_nColorMode == 0) {
    int threshold = kPreviewBandThreshold;
    m_pImageInfo->SetThreshold(&threshold);
  }
}

BOOL PreviewTask::TranslateSettings() {
  if (!CreateScanObjects(AIO_CREATE_IMAGE_INFO | AIO_CREATE_SCAN_INFO | AIO_CREATE_PROGRESS)) return TRUE;
  // The scan itself is RGB whatever m_nColorMode says; mode and brightness take effect later, when
  // ProcessImage is given the image info.
  int format = SC_COLOR_RGB;
  m_pScanInfo->SetColorFormat(&format);
  m_pScanInfo->SetResolution(m_nPreviewResolution, m_nPreviewResolution);
  m_pScanInfo->SetDeviceName(m_szPrinterName);
  SetImageInfo();
  return TRUE;
}

// Falls back at two levels. A value that is missing, of the wrong type or out of range is replaced
// by 20 and written back; if the key cannot be opened or written, 20 is used without being stored.
int PreviewTask::ReadBandHeight() {
  const int lines = static_cast<int>(m_fBedLength * static_cast<float>(m_nPreviewResolution));
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD value = 0;
  bool read = false;
  try {
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, (CString(center::util::kCenterKeyName) + "\\Scan"), 0, KEY_ALL_ACCESS);
    DWORD size = sizeof value;
    DWORD type = 0;
    try {
      registry.Read(reinterpret_cast<BYTE*>(&value), &size, &type, kBandHeight);
      read = type == REG_DWORD && size == sizeof value;
    } catch (CRegistryException* error) {
      error->Delete();
    }
    // A band of no line, or taller than the bed, would never end the scan.
    if (!read || value < 1 || static_cast<long long>(value) > lines) {
      value = kDefaultBandHeight;
      registry.Write(kBandHeight, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
    }
  } catch (CRegistryException* error) {
    error->Delete();
    value = kDefaultBandHeight;
  }
  registry.Close();
  m_nBandHeight = static_cast<int>(value);
  return m_nBandHeight;
}

// Scales the band's share of the bed's lines to the window and truncates: with 20 of 877.5 lines,
// a window 600 pixels high gives 13.67, so 13. The minimum of 1 keeps the scaling from being asked
// for a bitmap of no height.
int PreviewTask::BandDisplayHeight(int windowHeight) const {
  const double lines = static_cast<double>(m_nPreviewResolution) * m_fBedLength;
  const int height = lines > 0 ? static_cast<int>(windowHeight * static_cast<double>(m_nBandHeight) / lines) : 0;
  return height < 1 ? 1 : height;
}

int PreviewTask::DoTask(CAIOReturn* result) {
  const int prepared = PrepareScan(result);
  if (prepared != AIO_TASK_SUCCESS) return prepared;
  const int capability = GetAIOCapability(result);
  if (capability != AIO_TASK_SUCCESS) return capability;
  return AcquireBands(result);
}

int PreviewTask::AcquireBands(CAIOReturn* result) {
  ReadBandHeight();
  m_logger.OutputData(m_pScanInfo, kPreviewUnit, 200);
  m_logger.OutputData(m_pImageInfo, kPreviewUnit, 201);
  if (!m_pScanCore || !m_pPreviewWnd) return AIO_TASK_FAILURE;
  // The whole bed as the capability gave it: the record's own window is a
  // letter page, 0.7 inch short of the bed the window shows.
  if (m_pScanInfo) m_pScanInfo->SetScanWindow(0, 0, m_fBedWidth, m_fBedLength);
  HGLOBAL accumulated = nullptr;
  HBITMAP shown = nullptr;  // everything drawn so far, ours
  CDC* dc = nullptr;
  CRect rect;
  int bandDisplay = 1;
  int answer = AIO_TASK_FAILURE;
  // Every exit after this point goes through here. A handle given away must be set to null first,
  // or it would be freed under its new owner.
  auto stop = [&](int code) {
    if (accumulated) GlobalFree(accumulated);
    if (shown) DeleteObject(shown);
    if (dc) m_pPreviewWnd->ReleaseDC(dc);
    return code;
  };
  for (;;) {
    HGLOBAL band = nullptr;
    unsigned more = 0;
    const int code = m_pScanCore->AcquireImageByBand(&band, &more, m_nBandHeight, m_pScanInfo);
    if (result) result->SetHResult(code);
    // Only an end of data with nothing more pending ends the loop; with more pending it falls into
    // the error branch below. After a successful preview the record's HRESULT therefore still
    // holds SC_ERROR_END_OF_DATA, and the return value is what tells success.
    if (code == SC_ERROR_END_OF_DATA && more == 0) {
      if (band) GlobalFree(band);
      break;
    }
    if (code != SC_OK || !band) {
      if (band) GlobalFree(band);
      CheckDeviceStatus(result, 0);
      return stop(AIO_TASK_FAILURE);
    }
    // The first band sets up what all later ones share: the image object, the window rectangle,
    // the device context and the band's display height.
    if (!accumulated) {
      m_pPreview.reset(new (std::nothrow) CGUIDIB);
      if (!m_pPreview) {
        GlobalFree(band);
        return stop(AIO_TASK_FAILURE);
      }
      m_pPreviewWnd->GetWindowRect(&rect);
      m_pPreviewWnd->ScreenToClient(&rect);
      m_pPreview->SetPreviewWidth(rect.Width());
      m_pPreview->SetPreviewHeight(rect.Height());
      dc = m_pPreviewWnd->GetDC();
      if (!dc) {
        GlobalFree(band);
        return stop(AIO_TASK_FAILURE);
      }
      SetStretchBltMode(dc->GetSafeHdc(), HALFTONE);
      SetBrushOrgEx(dc->GetSafeHdc(), 0, 0, nullptr);
      bandDisplay = BandDisplayHeight(rect.Height());
      // A copy is needed because the band itself is freed once it has been processed for display.
      accumulated = copyDib(band);
      if (!accumulated) {
        GlobalFree(band);
        return stop(AIO_TASK_FAILURE);
      }
    } else {
      // The band lies below what came before it.
      HGLOBAL joined = m_pPreview->AppendDIB(band, accumulated);
      if (!joined) {
        GlobalFree(band);
        return stop(AIO_TASK_FAILURE);
      }
      // The joined image is a new block, so the old one is released here and the band after its
      // processing.
      GlobalFree(accumulated);
      accumulated = joined;
    }
    HGLOBAL processed = nullptr;
    const int processedCode = m_pScanCore->ProcessImage(band, &processed, m_pImageInfo);
    GlobalFree(band);
    if (processedCode != SC_OK || !processed) {
      if (processed) GlobalFree(processed);
      return stop(AIO_TASK_FAILURE);
    }
    HBITMAP scaled = m_pPreview->ScaleDIBToHBMP(processed, dc, m_nPreviewResolution, m_nPreviewResolution, m_fBedWidth,
                                                m_fBedLength, rect.Width(), bandDisplay, 1, 0);
    GlobalFree(processed);
    HBITMAP bandBitmap = nullptr;
    // The scaled bitmap belongs to the image object, so the task keeps a copy it can delete
    // itself.
    if (!scaled || !CBitmapUtil::CopyHBmp(scaled, bandBitmap, dc)) return stop(AIO_TASK_FAILURE);
    if (!shown) {
      shown = bandBitmap;
    } else {
      HBITMAP joined = m_pPreview->AppendBMP(dc, CBitmap::FromHandle(shown), CBitmap::FromHandle(bandBitmap));
      DeleteObject(bandBitmap);
      if (!joined) return stop(AIO_TASK_FAILURE);
      DeleteObject(shown);
      shown = joined;
    }
    // Drawn only while the application is in front.
    if (GetForegroundWindow()) {
      BITMAP size{};
      GetObjectA(shown, sizeof size, &size);
      HDC memory = CreateCompatibleDC(dc->GetSafeHdc());
      const HGDIOBJ old = SelectObject(memory, shown);
      // Everything shown so far is drawn again from the top, not just the new band.
      const BOOL drawn =
          BitBlt(dc->GetSafeHdc(), rect.left, rect.top, rect.Width(), size.bmHeight, memory, 0, 0, SRCCOPY);
      // The bitmap has to leave the memory context before it can be deleted, which happens when
      // the next band is joined.
      SelectObject(memory, old);
      DeleteDC(memory);
      if (!drawn) return stop(AIO_TASK_FAILURE);
      if (m_pTaskProgress) m_pTaskProgress->ProcessMainWndMsg();
    }
  }
  // The data ended before any band came, so there is no image, and neither the image object nor
  // the device context was set up.
  if (!accumulated) return stop(AIO_TASK_FAILURE);
  RECT crop{};
  // The crop rectangle is found on the unprocessed image, so colour mode and brightness do not
  // influence it.
  m_pScanCore->GetCropRect(accumulated, m_nCropTolerance, &crop);
  result->SetAutoCropRect(CRect(crop));
  result->SetDIB(accumulated);
  // The result record has the image now; clearing the handle keeps stop from freeing it. If the
  // display bitmap fails below, the task fails but the record keeps image and crop rectangle.
  accumulated = nullptr;
  DeleteObject(shown);
  shown = nullptr;
  answer = AIO_TASK_FAILURE;
  // Processing works on a copy, so the record's image stays as scanned.
  HGLOBAL whole = copyDib(static_cast<HGLOBAL>(result->GetDIB()));
  HGLOBAL processed = nullptr;
  if (whole && m_pScanCore->ProcessImage(whole, &processed, m_pImageInfo) == SC_OK && processed) {
    // Scaling the whole at once avoids the rounding of the bands: in a window 300 pixels high, 44
    // bands of 6 pixels fill only 264, while this bitmap gets all 300.
    HBITMAP scaled = m_pPreview->ScaleDIBToHBMP(processed, dc, m_nPreviewResolution, m_nPreviewResolution, m_fBedWidth,
                                                m_fBedLength, rect.Width(), rect.Height(), 1, 0);
    HBITMAP own = nullptr;
    // The record's bitmap is its own: the scaled one goes with the image object.
    if (scaled && CBitmapUtil::CopyHBmp(scaled, own, dc)) {
      result->SetHBmp(own);
      answer = AIO_TASK_SUCCESS;
    }
  }
  if (processed) GlobalFree(processed);
  if (whole) GlobalFree(whole);
  return stop(answer);
}
