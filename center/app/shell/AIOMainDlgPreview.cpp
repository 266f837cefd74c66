// The main dialog's scan preview: the preview scan, the processing of the
// picture whenever the current page's settings change, the area the pages
// scan, the print and file previews and the photo rectangles between the
// multi-photo page and the preview. The picture, its selection and its
// texts are the scan preview page's; every scan and image operation is a
// task of the framework, made for one run.
#include "center/app/shell/AIOMainDlg.h"

#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/TaskGuiInterface.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "center/tasks/QueryTask.h"
#include "center/util/UtilFunc.h"
#include "center/util/imaging/BitmapUtil.h"
#include "center/util/imaging/GUIDIB.h"
#include "ui/util/CSpy.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kPreviewAgainText = 1195;
constexpr unsigned short kUsagePreview = 0x7001;
constexpr UINT_PTR kAntsTimer = 1;
constexpr int kMultiPhotoPage = RightSidePropSheet::kMultiPhotoPage, kPosterPage = RightSidePropSheet::kPosterPage;

// Task dialogs of the preview: the area reaches below the glass, the
// preview came from the document feeder.
constexpr int kAreaBelowGlassDialog = 23, kFeederPreviewDialog = 11;

// The glass is 11.7 inches long; a preview within 0.1 of it is a whole
// glass.
constexpr float kGlassLength = 11.7f, kGlassTolerance = 0.1f;
constexpr float kLegalWidth = 8.5f, kLegalLength = 14.0f;
// The Legal page drawn from a flatbed preview is resolution x 8.5 by
// resolution x 14 pixels of 24 bits, the resolution the device's word.
// Past this many bytes (a Legal page at some 430 dots per inch; previews
// are 75) it is not made and the picture stays as it was.
constexpr long long kMaxLegalPictureBytes = 64ll << 20;

constexpr AIO_SCAN_AREA kEmptyArea{0, 0, 0, 0, 0};
constexpr AIO_SCAN_AREA kAutomaticArea{-1, -1, -1, -1, 0};
constexpr AIO_SCAN_AREA kLegalArea{0, 0, kLegalWidth, kLegalLength, 0};

constexpr short kPaperLegal = 5;

void logPreview(LPCSTR text) {
  CSpy spy;
  spy.OutputData(CString(text));
}

bool sameArea(const AIO_SCAN_AREA& a, const AIO_SCAN_AREA& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
         a.memoryHint == b.memoryHint;
}

bool isLegalPage(const AIO_SCAN_AREA& area) {
  return area.left == 0 && area.top == 0 && area.width == kLegalWidth && area.height == kLegalLength;
}

}  // namespace

// The device name the tasks take: the scan device's friendly name, none
// when it is empty.
CString AIOMainDlg::PreviewDeviceName() { return CString(GetDevModeHolder().GetScanDeviceInfo().szDisplayName); }

void AIOMainDlg::OnPreview() {
  CUtilFunc::LogCATSData(kUsagePreview);
  m_previewButton.EnableWindow(FALSE);
  m_previewButton.UpdateWindow();
  if (AIORSPropertyPage* page = CurrentRightPage()) RunPreview(*page);
  m_previewButton.EnableWindow(TRUE);
  m_previewButton.UpdateWindow();
  m_previewButton.SetFocus();
}

void AIOMainDlg::RunPreview(AIORSPropertyPage& page) {
  page.OnPreviewStart();
  if (m_leftSheet.GetActiveIndex() != LeftSidePropSheet::kScanPreviewPage)
    m_leftSheet.ShowPage(LeftSidePropSheet::kScanPreviewPage);
  ScanPreviewPage& preview = m_leftSheet.m_scanPreviewPage;
  const CString device = PreviewDeviceName();
  const char* deviceName = device.IsEmpty() ? nullptr : static_cast<LPCSTR>(device);

  BOOL adf = FALSE;
  if (m_product.CompareSetting("IDO_SMBTARGET", DWORD{1})) {
    CAIOTask query(AIO_TASK_QUERY);
    if (!query.operator->()) return;
    query->SetTaskParams(AIO_QUERY_DEVICE_STATUS, deviceName);
    CAIOReturn status;
    if (query->DoTask(&status) != AIO_TASK_SUCCESS) return;
    adf = status.IsScanSourceADF() ? TRUE : FALSE;
    preview.SetAdfMode(adf);
  }

  int intent = AIO_SCAN_COLOR_PHOTO, colour = AIO_COLOR_COLOR, brightness = 0, level = 0, resolution = 0;
  AIO_SCAN_AREA area = kAutomaticArea;
  page.GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area);

  CAIOTask task(AIO_TASK_PREVIEW);
  if (!task.operator->()) return;
  task->SetTaskParams(&preview.GetPreviewControl(), colour, brightness, level, deviceName);
  // The flatbed scans no further than its glass.
  if (!adf && area.top + area.height > kGlassLength) {
    CTaskGuiInterface().DisplayTaskDlg(kAreaBelowGlassDialog, 1, nullptr, nullptr);
    return;
  }
  preview.StopRunningAnts();
  preview.HideHints();
  CAIOReturn result;
  if (task->DoTask(&result) != AIO_TASK_SUCCESS) {
    // The last preview stays; what the scan drew over it goes.
    if (preview.m_hWnd) {
      CRect covered;
      preview.GetWindowRect(&covered);
      ScreenToClient(&covered);
      InvalidateRect(&covered, FALSE);
    }
    return;
  }
  SetPreviewParams(colour, brightness, level);
  GetDevModeHolder().SetPreviewResult(result);
  preview.SetPreviewBitmap(result.GetHBmp(), TRUE);
  preview.UpdateRunningAnts(1, area, 0, TRUE);
  preview.UpdateSelectionDetails(colour, intent, resolution, 0);
  CString again;
  if (again.LoadString(kPreviewAgainText)) m_previewButton.SetWindowText(again);
  page.OnPreviewDone();
  if (adf) CTaskGuiInterface().DisplayTaskDlg(kFeederPreviewDialog, 0, nullptr, nullptr);
}

BOOL AIOMainDlg::SetPreviewParams(int colour, int brightness, int level) {
  const BOOL changed =
      colour != m_nLastPreviewColour || brightness != m_nLastPreviewBrightness || level != m_nLastPreviewLevel;
  m_nLastPreviewColour = colour;
  m_nLastPreviewBrightness = brightness;
  m_nLastPreviewLevel = level;
  return changed;
}

LRESULT AIOMainDlg::OnSettingsChanged(WPARAM wParam, LPARAM) {
  if (!m_bPreviewButtonShown && !m_bFileView) {
    m_bPreviewButtonShown = TRUE;
    m_previewButton.ModifyStyle(WS_DISABLED, 0);
    CRect place;
    m_previewButton.GetWindowRect(&place);
    ScreenToClient(&place);
    InvalidateRect(&place, TRUE);
  }
  AIORSPropertyPage* page = CurrentRightPage();
  if (!page) return 0;
  ScanPreviewPage& preview = m_leftSheet.m_scanPreviewPage;
  if (preview.HasPreviewImage()) {
    int intent = AIO_SCAN_COLOR_PHOTO, colour = AIO_COLOR_COLOR, brightness = 0, level = 0, resolution = 0;
    AIO_SCAN_AREA area = kEmptyArea;
    page->GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area);
    HGLOBAL image = nullptr;
    CopyHGlobal(GetDevModeHolder().GetPreviewImage(), &image);
    const BOOL fit = FitPreviewToLegal(&preview, &image, area);
    preview.UpdateRunningAnts(1, area, static_cast<int>(wParam), TRUE);
    preview.UpdateSelectionDetails(colour, intent, resolution, 0);
    ProcessPreviewImage(&preview, image, area, colour, brightness, level, fit);
    page->OnScanAreaChanged();
    if (image) GlobalFree(image);
    return 0;
  }
  if (m_bFileView) return 0;
  switch (m_rightSheet.GetActiveIndex()) {
    case kMultiPhotoPage:
      preview.ShowSelectHint();
      break;
    case RightSidePropSheet::kMainPage:
    case RightSidePropSheet::kNetworkMainPage:
      preview.ShowStartHint();
      break;
    default:
      preview.ShowBusyHint();
      break;
  }
  return 0;
}

BOOL AIOMainDlg::FitPreviewToLegal(ScanPreviewPage* page, HGLOBAL* image, AIO_SCAN_AREA area) {
  if (!page) return FALSE;
  if (!image || !*image) {
    m_bLegalFit = FALSE;
    page->SetAdfMode(FALSE);
    return FALSE;
  }
  float width = 0, height = 0;
  GetDevModeHolder().GetPreviewSize(width, height);
  if (!(width > 0 && height > 0)) return FALSE;
  if (std::fabs(height - kGlassLength) <= kGlassTolerance) height = kGlassLength;
  // A preview longer than the glass came from the feeder: nothing to fit.
  if (height > kGlassLength) return FALSE;
  BOOL changed = FALSE;
  if (isLegalPage(area)) {
    changed = TRUE;
    m_bLegalFit = TRUE;
    page->SetAdfMode(TRUE);
    if (!m_bFileView) DrawPreviewAsLegalPage(image);
  }
  if (m_bLegalFit && !sameArea(area, kLegalArea)) {
    changed = TRUE;
    m_bLegalFit = FALSE;
    page->SetAdfMode(FALSE);
  }
  return changed;
}

// The flatbed preview at the top of a Legal page at the preview's
// resolution, the rest white; on any failure *image stays as it was.
void AIOMainDlg::DrawPreviewAsLegalPage(HGLOBAL* image) {
  const int resolution = GetDevModeHolder().GetPreviewResolution();
  if (resolution <= 0) return;
  const int width = static_cast<int>(static_cast<float>(resolution) * kLegalWidth);
  const int height = static_cast<int>(static_cast<float>(resolution) * kLegalLength);
  if (static_cast<long long>(width) * height * 3 > kMaxLegalPictureBytes) {
    logPreview("AIOMainDlg::FitPreviewToLegal: the Legal page is too large for its resolution\n");
    return;
  }
  CClientDC dc(this);
  CGUIDIB picture;  // owns the bitmap it makes
  HBITMAP bitmap = picture.CreateHBMPFromDIB(*image, &dc);
  if (!bitmap) return;
  if (HGLOBAL legal = CBitmapUtil::CreateHGlobalFromHBMP(bitmap, width, height, resolution, 1)) {
    GlobalFree(*image);
    *image = legal;
  }
}

void AIOMainDlg::ProcessPreviewImage(ScanPreviewPage* page, HGLOBAL image, AIO_SCAN_AREA area, int colour,
                                     int brightness, int level, BOOL force) {
  if (!page) return;
  const int lastLevel = m_nLastPreviewLevel;
  if (!SetPreviewParams(colour, brightness, level) && !m_bPreviewDirty && !force) return;
  if (image) {
    CAIOTask task(AIO_TASK_PROCESS_IMAGE);
    if (task.operator->()) {
      task->SetTaskParams(image, &page->GetPreviewControl(), colour, brightness, level);
      CAIOReturn result;
      if (task->DoTask(&result) == AIO_TASK_SUCCESS) {
        page->SetPreviewBitmap(result.GetHBmp(), FALSE);
        // A new level finds the document anew for the automatic area.
        if (IsWholeBedArea(area) && level != lastLevel) {
          const CRect crop = result.GetAutoCropRect();
          const CRect kept = GetDevModeHolder().GetPreviewArea();
          if (!::EqualRect(&crop, &kept)) {
            GetDevModeHolder().SetPreviewArea(crop);
            page->InitSelection();
          }
        }
      }
    }
  } else {
    page->StopRunningAnts();
    page->ShowStartHint();
    if (page->GetPreviewControl().m_hWnd) page->GetPreviewControl().KillTimer(kAntsTimer);
  }
  m_bPreviewDirty = FALSE;
}

LRESULT AIOMainDlg::OnGetSelectedScanArea(WPARAM wParam, LPARAM lParam) {
  if (m_bFileView) return 0;
  ScanPreviewPage& preview = m_leftSheet.m_scanPreviewPage;
  BOOL answered = FALSE;
  if (lParam && GetDevModeHolder().GetPreviewImage()) {
    if (wParam == 3) {
      RECT selection{};
      if (preview.GetSelectionRect(&selection)) {
        *reinterpret_cast<RECT*>(lParam) = selection;
        answered = TRUE;
      }
    } else {
      AIO_SCAN_AREA area = kEmptyArea;
      preview.GetSelectedArea(&area);
      area.memoryHint = 1;
      *reinterpret_cast<AIO_SCAN_AREA*>(lParam) = area;
      answered = TRUE;
    }
  } else if (lParam && wParam != 3) {
    // wParam 3 asks for a RECT: without a preview there is no selection
    // rectangle, and an area would not fit the caller's record.
    AIO_SCAN_AREA area = kAutomaticArea;
    if (auto* mainPage = dynamic_cast<MainRightSidePage*>(m_rightSheet.GetPage(RightSidePropSheet::kMainPage))) {
      int intent = AIO_SCAN_COLOR_PHOTO, colour = AIO_COLOR_COLOR, brightness = 0, level = 0, resolution = 0;
      if (wParam == 1) {
        if (auto* copy = mainPage->GetCopyPanel())
          copy->GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area);
      } else {
        mainPage->GetScanPanel().GetScanSettings(&colour, &brightness, &level, &resolution, &area);
      }
    }
    *reinterpret_cast<AIO_SCAN_AREA*>(lParam) = area;
    answered = TRUE;
  }
  if (!answered) logPreview("AIOMainDlg::OnGetSelectedScanArea failed\n");
  return 0;
}

// The poster lets go of the block: the page takes it (and frees one it
// cannot show).
LRESULT AIOMainDlg::OnSetSelectionRects(WPARAM wParam, LPARAM lParam) {
  m_leftSheet.m_scanPreviewPage.SetSelectionRects(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
  return 0;
}

// The caller gets a block of its own (GlobalFree) holding the control's
// rectangles in inches; the control's own array never leaves it.
LRESULT AIOMainDlg::OnGetSelectionRects(WPARAM wParam, LPARAM lParam) {
  auto* count = reinterpret_cast<int*>(wParam);
  auto* out = reinterpret_cast<FRECT**>(lParam);
  if (count) *count = 0;
  ScanPreviewPage& preview = m_leftSheet.m_scanPreviewPage;
  if (!preview.m_hWnd) return 1;
  int held = 0;
  FRECT* copy = nullptr;  // null: the control frees nothing of the caller's
  preview.GetPreviewControl().GetRectArrayInfo(held, copy);
  if (!copy) return 1;
  if (count) *count = held;
  if (out) *out = copy;
  else GlobalFree(copy);
  return 1;
}

LRESULT AIOMainDlg::OnPrintPreview(WPARAM, LPARAM) {
  CDevModeHolder& holder = GetDevModeHolder();
  if (holder.GetPreviewImage()) m_bPreviewDirty = TRUE;
  const BOOL scanView = !m_bFileView && holder.GetPreviewImage();
  const BOOL fileView = m_bFileView && holder.GetFilePreviewImage();
  if (!scanView && !fileView) return 0;
  BeginWaitCursor();
  RunPrintPreview();
  EndWaitCursor();
  return 0;
}

void AIOMainDlg::RunPrintPreview() {
  CDevModeHolder& holder = GetDevModeHolder();
  float width = 0, height = 0;
  holder.GetPreviewSize(width, height);
  const int resolution = holder.GetPreviewResolution();
  AIORSPropertyPage* page = CurrentRightPage();
  if (!page) return;
  ScanPreviewPage& preview = m_leftSheet.m_scanPreviewPage;

  AIO_SCAN_AREA area = kEmptyArea;
  AIO_PRINT_LAYOUT output{};
  int colour = AIO_COLOR_COLOR, brightness = 0;
  DEVMODEA* devmode = holder.RenewWorkingDevMode();
  page->GetPrintSettings(&colour, &brightness, &area, &output, &devmode);
  const AIO_SCAN_AREA printArea = area;

  HGLOBAL image = nullptr;
  const BOOL fromFile = m_bFileView ? TRUE : FALSE;
  CopyHGlobal(fromFile ? holder.GetFilePreviewImage() : holder.GetPreviewImage(), &image);
  const short paper = devmode ? devmode->dmPaperSize : 0;
  if (FitPreviewToLegal(&preview, &image, paper == kPaperLegal ? kLegalArea : printArea))
    preview.UpdateRunningAnts(1, area, 1, FALSE);
  OnGetSelectedScanArea(0, reinterpret_cast<LPARAM>(&area));
  const int adf = preview.IsAdfMode() ? 1 : 0;

  const CString device = PreviewDeviceName();
  const char* deviceName = device.IsEmpty() ? nullptr : static_cast<LPCSTR>(device);
  if (devmode && paper != m_nPrintablePaper) {
    char printer[MAX_PATH] = {};
    CUtilFunc::SafeAppend(printer, device, sizeof printer, sizeof printer - 1);
    m_printerData.GetPrintableArea(printer, paper, m_printableArea, m_printableOrigin);
    m_nPrintablePaper = paper;
  }
  // The bed the picture is laid out on holds the printed size.
  if (IsWholeBedArea(printArea)) {
    height = std::max(height, output.paperHeight);
    width = std::max(width, output.paperWidth);
  } else {
    height = std::max(height, printArea.height);
    width = std::max(width, printArea.width);
  }

  CAIOTask task(AIO_TASK_PRINT_PREVIEW);
  if (!task.operator->()) {
    if (image) GlobalFree(image);
  } else {
    POINT origin = m_printableOrigin;
    RECT printable = m_printableArea;
    // The task takes the image copy.
    task->SetTaskParams(image, &preview.GetPreviewControl(), colour, brightness, area, printArea, output.layoutKind,
                        output.position, output.percentage, output.outputWidth, output.outputHeight,
                        output.paperWidth, output.paperHeight, output.rotation, output.unread, output.posterSize,
                        output.posterCropMarks, output.pagesPerSheet, output.pageOrder, output.keepPaperSize, devmode,
                        1, adf, &origin, &printable, fromFile, deviceName, width, height, resolution);
    CAIOReturn result;
    if (task->DoTask(&result) == AIO_TASK_FAILURE) {
      logPreview("AIOMainDlg::OnPrintPreview failed\n");
    } else {
      preview.SetPreviewBitmap(result.GetHBmp(), FALSE);
      if (preview.GetPreviewControl().m_hWnd) preview.GetPreviewControl().KillTimer(kAntsTimer);
      const bool sized = output.outputWidth != 0 && output.outputHeight != 0;
      preview.SetDetails(sized ? output.outputWidth : 8.5f, sized ? output.outputHeight : 11.0f, 0);
      preview.ShowDetails(m_rightSheet.GetActiveIndex() == kPosterPage ? FALSE : TRUE);
    }
  }
  if (devmode) GlobalUnlock(holder.GetDevModeHandle(FALSE));
}

LRESULT AIOMainDlg::OnPreviewState(WPARAM wParam, LPARAM) {
  ScanPreviewPage& preview = m_leftSheet.m_scanPreviewPage;
  switch (wParam) {
    case 1: {
      preview.StopRunningAnts();
      preview.ShowBusyHint();
      m_bPreviewButtonShown = FALSE;
      m_previewButton.ModifyStyle(0, WS_DISABLED);
      CRect place;
      m_previewButton.GetWindowRect(&place);
      ScreenToClient(&place);
      InvalidateRect(&place, TRUE);
      m_bPreviewDirty = TRUE;
      break;
    }
    case 2:
      preview.ResetBackgroundBitmap(1);
      break;
    case 3:
      preview.ResetBackgroundBitmap(0);
      break;
    default:
      break;
  }
  return 0;
}

LRESULT AIOMainDlg::OnPreviewSelectedFile(WPARAM, LPARAM) {
  BeginWaitCursor();
  CAIOTask task(AIO_TASK_FILE_PREVIEW);
  if (task.operator->()) {
    ScanPreviewPage& preview = m_leftSheet.m_scanPreviewPage;
    CString files;
    m_leftSheet.m_filePreviewPage.GetSelectedFiles(files, 0);
    task->SetTaskParams(files, &preview.GetPreviewControl());
    CAIOReturn result;
    if (task->DoTask(&result) == AIO_TASK_SUCCESS) {
      m_bPreviewDirty = TRUE;
      m_leftSheet.ShowPage(LeftSidePropSheet::kScanPreviewPage);
      preview.SetPreviewBitmap(result.GetHBmp(), FALSE);
      if (preview.GetPreviewControl().m_hWnd) preview.GetPreviewControl().KillTimer(kAntsTimer);
      float width = 0, height = 0;
      result.GetImageDimensions(width, height);
      preview.SetDetails(width, height, 0);
      GetDevModeHolder().SetFilePreviewImage(static_cast<HGLOBAL>(result.GetDIB()));
    }
  }
  EndWaitCursor();
  return 0;
}

LRESULT AIOMainDlg::OnCancelRequest(WPARAM, LPARAM) {
  ScanPreviewPage& preview = m_leftSheet.m_scanPreviewPage;
  if (!preview.HasPreviewImage()) preview.StopRunningAnts();
  return 0;
}
