/*
 * Turns an image file into a bitmap fitted to a preview window and hands bitmap, DIB and printed
 * size to the result record. SetTaskParams must come first, as DoTask works from the stored path
 * and window. DoTask then checks the device capability, loads the file, lets ChangeRes lower its
 * resolution and has the scaler fit it to the window. The scaler is a member and keeps its own
 * bitmap, so the record receives a copy.
 */
#include "center/tasks/FilePreviewTask.h"

#include "center/util/IPTKInterface.h"
#include "center/util/imaging/BitmapUtil.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CSpy.h"
#include "ui/util/QzvProduct.h"

#include <new>

namespace {

constexpr int kPreviewMostDpi = 300;

// There are 39.37 inches in a metre. Adding 0.5 rounds to the nearest whole value: 2834 pixels per
// metre is 71.98 and gives 72, where plain truncation would give 71.
int previewDotsPerInch(LONG pixelsPerMeter) { return static_cast<int>(pixelsPerMeter / 39.37 + 0.5); }

}  // namespace

CFilePreviewTask::~CFilePreviewTask() = default;

int CFilePreviewTask::SetTaskParams(CString& path, CWnd* previewWindow) {
  m_strFilePath = path;
  m_pPreviewWnd = previewWindow;
  return 1;
}

BOOL CFilePreviewTask::TranslateSettings() { return CreateScanObjects(0); }

// Off the 9x platform the image passes untouched. The handle comes by reference, so DoTask goes on
// with whatever it holds after the change.
int CFilePreviewTask::ChangeRes(void*& image) {
  if (CRegistry::GetOSPlatform() != CRegistry::OS_PLATFORM_9X) return 1;
  CSpy spy;
  spy.OutputData(CString("CFilePreviewTask::ChangeRes - Running on 9X platform"));
  int x = 0;
  int y = 0;
  {
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(static_cast<HGLOBAL>(image)));
    if (!header) return 0;
    x = previewDotsPerInch(header->biXPelsPerMeter);
    y = previewDotsPerInch(header->biYPelsPerMeter);
    GlobalUnlock(static_cast<HGLOBAL>(image));
  }
  spy.OutputData(CString("CFilePreviewTask::ChangeRes <orig resolution X =>"));
  spy.OutputData(x);
  spy.OutputData(CString("CFilePreviewTask::ChangeRes <orig resolution Y =>"));
  spy.OutputData(y);
  if (x <= kPreviewMostDpi && y <= kPreviewMostDpi) {
    spy.OutputData(CString("CFilePreviewTask::ChangeRes <DIB resolution change not needed>"));
    return 1;
  }
  if (x == y) {
    x = y = kPreviewMostDpi;
  } else if (y < x) {
    // The larger axis becomes 300 and the other keeps the proportion: 600 x 400 gives 400 * 300 /
    // 600 = 200. This must come before x is overwritten, and the product is taken in long long
    // because a very large header value times 300 would overflow an int.
    y = static_cast<int>(static_cast<long long>(y) * kPreviewMostDpi / x);
    x = kPreviewMostDpi;
  } else {
    x = static_cast<int>(static_cast<long long>(x) * kPreviewMostDpi / y);
    y = kPreviewMostDpi;
  }
  spy.OutputData(CString("CFilePreviewTask::ChangeRes <final resolution X =>"));
  spy.OutputData(x);
  spy.OutputData(CString("CFilePreviewTask::ChangeRes <final resolution Y =>"));
  spy.OutputData(y);
  CIPTKInterface toolkit;
  const int changed = toolkit.ChangeResolution(image, x, y);
  spy.OutputData(CString(changed ? "CFilePreviewTask::ChangeRes <DIB resolution change successful>"
                                 : "CFilePreviewTask::ChangeRes <DIB resolution change failed>"));
  return changed;
}

int CFilePreviewTask::DoTask(CAIOReturn* result) {
  const int translated = CheckAndTranslate(result);
  if (translated != AIO_TASK_SUCCESS) return translated;
  QzvProduct product;
  if (product.CompareSetting("IDO_AIO_VSIONLY", static_cast<DWORD>(1)) == FALSE) {
    if (GetAIOCapability(result) != AIO_TASK_SUCCESS) {
      result->SetHResult(-1);
      return AIO_TASK_FAILURE;
    }
  } else if (GetAIOCapability(result) != AIO_TASK_SUCCESS) {
    result->SetImageDimensions(8.5f, 11.7f);
    result->SetPreviewResolution(75);
  }
  // The previous preview's bitmap is a slot of its scaler: gone with it.
  m_pScaler.reset();
  // The nothrow form returns null when memory runs out, which the check below turns into -5.
  m_pScaler.reset(new (std::nothrow) CGUIDIB);
  if (!m_pScaler) {
    result->SetHResult(-5);
    return AIO_TASK_FAILURE;
  }
  if (!m_pPreviewWnd) {
    result->SetHResult(-1);
    return AIO_TASK_FAILURE;
  }
  CDC* dc = m_pPreviewWnd->GetDC();
  CRect rect;
  m_pPreviewWnd->GetWindowRect(&rect);
  // Only the width and height are used later.
  m_pPreviewWnd->ScreenToClient(&rect);
  void* image = nullptr;
  HBITMAP shown = nullptr;
  if (!m_strFilePath.IsEmpty()) {
    CIPTKInterface toolkit;
    image = toolkit.LoadDIBFromFile(m_strFilePath);
    if (image && ChangeRes(image)) {
      HBITMAP scaled = m_pScaler->ScaleDIBToHBMP(static_cast<HGLOBAL>(image), dc, m_nPreviewResolution,
                                                 m_nPreviewResolution, m_fBedWidth, m_fBedLength, rect.Width(),
                                                 rect.Height(), 1, 1);
      // The record gets a bitmap of its own: the scaled one goes with the
      // scaler.
      if (scaled && !CBitmapUtil::CopyHBmp(scaled, shown, dc)) shown = nullptr;
    }
  }
  if (shown) {
    result->SetHBmp(shown);
    result->SetImageDimensions(m_pScaler->GetOutputWIn(), m_pScaler->GetOutputHIn());
    result->SetHResult(0);
    // The DIB now goes with the record, so this path must not free it; the failure path below
    // does.
    result->SetDIB(image);
    m_pPreviewWnd->ReleaseDC(dc);
    return AIO_TASK_SUCCESS;
  }
  // -2 covers an empty path, a file that doesn't load, and a failed resolution change, scaling or
  // copy.
  result->SetHResult(-2);
  if (image) GlobalFree(static_cast<HGLOBAL>(image));
  m_pPreviewWnd->ReleaseDC(dc);
  return AIO_TASK_FAILURE;
}
