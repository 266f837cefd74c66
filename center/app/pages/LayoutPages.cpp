#include "center/app/pages/LayoutPages.h"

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

void leaveLayoutPage(AIORSPropertyPage& page) {
  CDevModeHolder& holder = GetDevModeHolder();
  if (holder.GetFilePreviewImage()) holder.SetFilePreviewImage(nullptr);
  page.m_bAdvancedInForce = FALSE;
}

}  // namespace center::pages
