// The frame of every alert window: a dialog on a template of the resource
// library, skinned with pictures of the bitmap library over a white
// background, its texts from the string table, its sound, and a result code
// plus the host's callback through which it reports what the user chose.
// The dispatcher runs it modally (SetAlertInfo, RunModal) or shows it
// modeless (DisplayAlert); a modeless object outlives its window and may
// show it again.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/alerts/AlertLayout.h"
#include "ui/alerts/AlertTypes.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CGUIInkTank.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/HostRecords.h"
#include "ui/util/transbkstatic.h"

#include <memory>
#include <string>
#include <vector>

namespace alerts {

class AlertDialog : public CDialog {
 public:
  explicit AlertDialog(AlertLayout layout);
  ~AlertDialog() override;
  AlertDialog(const AlertDialog&) = delete;
  AlertDialog& operator=(const AlertDialog&) = delete;

  // `port` may be null; its serial number is copied bounded and terminated.
  void SetAlertInfo(const CString& caption, PSWCALLBACK callback, const PORTINFO* port, DWORD sound);
  // The printer whose settings the window may open.
  void SetPrinter(const CString& printer);
  // Origin 1: shown for an alert; 0: for an error report.
  void SetOrigin(int origin) { m_nOrigin = origin; }
  // The levels the gauges show, copied.
  void SetInk(const INKINFO& ink) { m_ink = ink; }
  INT_PTR RunModal();
  void DisplayAlert(const CString& caption, PSWCALLBACK callback, const PORTINFO* port, DWORD sound);
  INT GetResult() const { return m_nResult; }
  const AlertLayout& Layout() const { return m_layout; }
  // Ends the window as its cancel-type button would (the dispatcher ending
  // all windows while this one runs modally).
  void EndAsCancel();
  // The window exists (shown, or hidden while it waits to come back).
  bool IsDisplayed() const { return m_hWnd && ::IsWindow(m_hWnd); }

  // The wait before a hidden cache-error window comes back.
  static constexpr UINT kReappearMilliseconds = 2000;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // A modeless window's messages come through the host's loop: they run
  // with this library's state, so that its handlers find its resources.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  afx_msg void OnDrawItem(int control, LPDRAWITEMSTRUCT item);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnSysColorChange();
  afx_msg void OnPaletteChanged(CWnd* changing);
  afx_msg void OnTimer(UINT_PTR timer);
  DECLARE_MESSAGE_MAP()

 private:
  void Run(AlertAction action, const AlertCommand& command);
  void Finish(INT result);
  void Dismiss(bool tellWhenLast);
  void AskConditionCleared();
  void HideAndComeBack();
  void ShowHelp(const AlertCommand& command);
  void PlayAlertSound() const;
  void RealizePalette(CDC* dc, bool invalidate);
  void InitializeGauges(HMODULE bitmaps);
  CString LoadText(const std::vector<UINT>& strings) const;

  AlertLayout m_layout;
  CString m_caption;
  CString m_printer;
  PSWCALLBACK m_callback = nullptr;
  DWORD m_dwSound = 0;
  DWORD m_dwPortType = 0;
  char m_serialNumber[32] = {};
  int m_nOrigin = 1;
  INKINFO m_ink{};
  INT m_nResult = 0;
  bool m_bModalRun = false;
  bool m_bPainted = false;
  CPalette256 m_palette;
  HBITMAP m_hPaletteBitmap = nullptr;
  std::vector<std::unique_ptr<transbkstatic>> m_texts;
  std::vector<std::unique_ptr<CGUIButton>> m_buttons;
  std::vector<std::unique_ptr<CTransStaticBmp>> m_pictures;
  // Where each picture's own context would start: a picture placed at its
  // origin draws in its control's place (a footer's at the window's foot).
  std::vector<CPoint> m_pictureOrigins;
  // The gauges show m_ink; the display holds its address.
  CGUIInkDisplay m_inkDisplay;
  std::vector<std::unique_ptr<CGUIInkTank>> m_tanks;
};

}  // namespace alerts
