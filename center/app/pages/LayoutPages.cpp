#include "center/app/pages/LayoutPages.h"

#include "center/app/shell/AIOGuiLog.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/util/AIOLocale.h"

namespace center::pages {

LRESULT sendToMain(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* main = AfxGetMainWnd();
  return main && main->m_hWnd ? main->SendMessage(message, wParam, lParam) : 0;
}

void postToMain(UINT message, WPARAM wParam, LPARAM lParam) {
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) main->PostMessage(message, wParam, lParam);
}

CString selectedFiles() {
  CString files;
  sendToMain(kMsgSelectedPaths, 0, reinterpret_cast<LPARAM>(&files));
  return files;
}

CString resourceText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

void addToolTip(QzvToolTipCtrl& tips, CWnd& tool, UINT textId) {
  if (!tips.m_hWnd || !tool.m_hWnd || resourceText(textId).IsEmpty()) return;
  tips.AddTool(&tool, textId, nullptr, 0);
}

void setLinkLook(CGUIUrlLink& link, COLORREF colour) {
  if (!link.m_hWnd) return;
  link.Initialize(142, 142, 142, 0x00FF00, 0xFFFFFF);
  link.SetLinkTextColor(colour);
  link.SetLinkHoverColor(colour);
  // The text starts after the picture.
  link.SetTextStart(15, 0);
  if (link.GetStyle() & 0x2000) link.SetTextAlignmentFlags(DT_WORDBREAK);
}

short localePaper() { return CAIOLocale::GetDefaultUnits() == 1 ? AIO_PAPER_LETTER : AIO_PAPER_A4; }

const char* scanDeviceName() {
  const char* name = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
  return name[0] ? name : nullptr;
}

int runCopy(CAIOBaseTask& task, int intent, const AIO_PRINT_LAYOUT& o, const AIO_SCAN_AREA& area, int brightness,
            DEVMODEA* devmode, const char* device, CAIOReturn& result) {
  task.SetTaskParams(intent, o.layoutKind, o.position, o.percentage, o.outputWidth, o.outputHeight, o.paperWidth,
                     o.paperHeight, o.rotation, o.unread, o.posterSize, o.posterCropMarks, o.pagesPerSheet,
                     o.pageOrder, o.keepPaperSize, area, brightness, devmode, device);
  return task.DoTask(&result);
}

int runPrintFile(CAIOBaseTask& task, int colour, const AIO_PRINT_LAYOUT& o, const CString& files, int brightness,
                 DEVMODEA* devmode, const char* device, CAIOReturn& result) {
  task.SetTaskParams(colour, o.layoutKind, o.position, o.percentage, o.outputWidth, o.outputHeight, o.paperWidth,
                     o.paperHeight, o.rotation, o.unread, o.posterSize, o.posterCropMarks, o.pagesPerSheet,
                     o.pageOrder, o.keepPaperSize, files, brightness, devmode, device);
  return task.DoTask(&result);
}

void bindLayoutPageControls(CDataExchange* exchange, AIORSPropertyPage& page, int titleId) {
  DDX_Control(exchange, kBackButtonId, page.m_backButton);
  DDX_Control(exchange, kActionButtonId, page.m_actionButton);
  DDX_Control(exchange, kHeaderBitmapId, page.m_headerBitmap);
  DDX_Control(exchange, kPreviewLinkId, page.m_previewLink);
  DDX_Control(exchange, kSecondBitmapId, page.m_secondBitmap);
  DDX_Control(exchange, titleId, page.m_title);
}

bool showLayoutPageView(AIORSPropertyPage& page, transbkstatic& status, CWnd* fileViewFocus, bool focusPreviewLink) {
  if (!sendToMain(kMsgIsFileView)) {
    status.ShowWindow(SW_HIDE);
    page.m_previewLink.ShowWindow(SW_SHOW);
    if (focusPreviewLink) page.m_previewLink.SetFocus();
    return GetDevModeHolder().GetPreviewImage() != nullptr;
  }
  const bool chosen = !selectedFiles().IsEmpty();
  status.ShowWindow(SW_SHOW);
  page.m_previewLink.ShowWindow(SW_HIDE);
  if (fileViewFocus) fileViewFocus->SetFocus();
  status.SetWindowText(resourceText(chosen ? kChosenText : kChooseText));
  if (chosen) {
    page.UpdateWindow();
    sendToMain(kMsgPreviewSelectedFile);
  }
  return chosen;
}

void runLayoutJob(AIORSPropertyPage& page, const LayoutTaskMaker& newTask, const AIO_PRINT_LAYOUT& out,
                  DEVMODEA* devmode, WPARAM areaRequest, const char* name, bool logJobFailures) {
  CAIOGuiLog log;
  const CString prefix = CString(name) + "::OnPrintNow() ";
  if (!devmode) {
    log.Write(prefix + "failed to get DevMode.");
    return;
  }
  CAIOReturn result;
  int intent = 0, colour = 0, brightness = 0, level = 0, resolution = 0;
  AIO_SCAN_AREA area{};
  page.GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area);
  const char* device = scanDeviceName();

  int answer = AIO_TASK_FAILURE;
  if (sendToMain(kMsgIsFileView)) {
    if (std::unique_ptr<CAIOBaseTask> task = newTask(AIO_TASK_PRINT))
      answer = runPrintFile(*task, colour, out, selectedFiles(), brightness, devmode, device, result);
    if (logJobFailures && answer == AIO_TASK_FAILURE) log.Write(prefix + "VSI print failed.");
  } else {
    if (std::unique_ptr<CAIOBaseTask> task = newTask(AIO_TASK_COPY)) {
      sendToMain(kMsgGetSelectedScanArea, areaRequest, reinterpret_cast<LPARAM>(&area));
      answer = runCopy(*task, intent, out, area, brightness, devmode, device, result);
    }
    postToMain(kMsgJobResult, static_cast<WPARAM>(answer));
    if (logJobFailures && answer == AIO_TASK_FAILURE) log.Write(prefix + "copy failed.");
  }
  if (answer != AIO_TASK_SIZE_WARNING_ALTERNATIVE) page.OnBack();
}

void leaveLayoutPage(AIORSPropertyPage& page) {
  CDevModeHolder& holder = GetDevModeHolder();
  if (holder.GetFilePreviewImage()) holder.SetFilePreviewImage(nullptr);
  page.m_bAdvancedInForce = FALSE;
}

}  // namespace center::pages
