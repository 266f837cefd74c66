// What the send pages (e-mail, fax) share: the page base's controls they
// bind, the main window's messages they send, the texts both show, the
// file view's count of chosen files, the device they send from, and the
// whole page of the locale's paper that a document is sent as.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/util/AIOLocale.h"
#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"

namespace center::pages::send {

inline constexpr COLORREF kTransparent = 0x00FF00;
inline constexpr int kBackButton = 1010, kActionButton = 1011, kPreviewLink = 2016, kHeaderBitmap = 1104,
                     kCountLine = 2138;

inline constexpr UINT kMsgSettingsChanged = 1525, kMsgGetScanArea = 1526, kMsgGetSendSize = 1530,
                      kMsgGetSelectedPaths = 1531, kMsgIsFileView = 1537, kMsgJobResult = 1540,
                      kMsgSelectedFileCount = 1625;

inline constexpr UINT kBackTip = 1172, kPreviewedTitle = 1197, kUnpreviewedTitle = 2156, kOneFile = 3853,
                      kSeveralFiles = 3852;

// The program's main window's answer; 0 without one.
inline LRESULT askMainWindow(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  CWnd* main = AfxGetMainWnd();
  return main && main->m_hWnd ? main->SendMessage(message, wParam, lParam) : 0;
}

inline void postMainWindow(UINT message, WPARAM wParam) {
  CWnd* main = AfxGetMainWnd();
  if (main && main->m_hWnd) main->PostMessage(message, wParam, 0);
}

inline CString loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The page base's controls both bind, the page's title being `titleId`.
inline void bindSendPageControls(CDataExchange* exchange, AIORSPropertyPage& page, int titleId) {
  DDX_Control(exchange, kBackButton, page.m_backButton);
  DDX_Control(exchange, kActionButton, page.m_actionButton);
  DDX_Control(exchange, kPreviewLink, page.m_previewLink);
  DDX_Control(exchange, kHeaderBitmap, page.m_headerBitmap);
  DDX_Control(exchange, titleId, page.m_title);
}

// The chosen files' count in the count line ("1 file", "N files"); the
// action button works while one is chosen.
inline void showChosenCount(AIORSPropertyPage& page, transbkstatic& countLine, int count) {
  if (count > 0) {
    page.EnableButton(&page.m_actionButton);
  } else {
    page.DisableButton(&page.m_actionButton);
  }
  CString line;
  line.Format(loaded(count == 1 ? kOneFile : kSeveralFiles), count);
  countLine.SetWindowText(line);
  countLine.Invalidate();
}

// With the print kiosk the file view's page shows the main window's count
// of chosen files at once, and the focus goes to the action when there are
// any, else to Back.
inline void takeKioskSelection(AIORSPropertyPage& page) {
  if (!GetDevModeHolder().IsOptionOn("IDO_AIO_PRINTKIOSK_SUPPORT")) return;
  int count = 0;
  askMainWindow(kMsgSelectedFileCount, 0, reinterpret_cast<LPARAM>(&count));
  page.OnSelectionCountChanged(count);
  (count != 0 ? static_cast<CWnd&>(page.m_actionButton) : static_cast<CWnd&>(page.m_backButton)).SetFocus();
}

// The center's scan device's friendly name, NULL when it has none.
inline const char* sendDevice() {
  const char* name = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
  return *name ? name : nullptr;
}

// The whole Letter or A4 page by the locale's units.
inline AIO_SCAN_AREA wholePage() {
  if (CAIOLocale::GetDefaultUnits() == 1) return AIO_SCAN_AREA{0.0f, 0.0f, 8.5f, 11.0f, 0};
  return AIO_SCAN_AREA{0.0f, 0.0f, 8.2677f, 11.6929f, 0};
}

}  // namespace center::pages::send
