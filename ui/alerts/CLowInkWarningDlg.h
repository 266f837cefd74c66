// The PC maker's low-ink warning: a window in the lower right corner of the
// work area, in warning mode (a yellow caption bar) above the alert level and
// in alert mode (red) at or below it, with the ordering telephone number,
// a button that starts the status program and an already-ordered check
// box. It holds the named mutex "Warning" while it is open, which the
// job-status library tests as well.
#pragma once

#include "ui/alerts/AlertDialog.h"
#include "ui/util/CCaptionBar.h"
#include "ui/util/HostRecords.h"

#include <string>

namespace alerts {

// The PC maker's levels for this model, in percent; `known` is false when
// any of them is missing.
struct SupplyLevels {
  bool known = false;
  LONG alert = 0;
  LONG warning1 = 0;
  LONG warning2 = 0;
};
SupplyLevels ReadSupplyLevels();

// The level the warning speaks of for a group (3 black, 7 colour, 8 photo);
// negative when unknown.
LONG WarningLevel(const INKINFO& ink, int group);

class CLowInkWarningDlg : public AlertDialog {
 public:
  // The record is copied; the mode follows from the group's level and the
  // PC maker's levels.
  CLowInkWarningDlg(const INKINFO& ink, int group);
  ~CLowInkWarningDlg() override;

  // Takes over `mutex` (the "Warning" mutex the caller created) and shows
  // the window.
  void DisplayWarning(PSWCALLBACK callback, const CString& printer, HANDLE mutex);
  bool AlertMode() const { return m_bAlertMode; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnNcPaint();
  afx_msg BOOL OnNcActivate(BOOL active);
  DECLARE_MESSAGE_MAP()

 private:
  void Place();
  void StartStatusProgram();
  void ReleaseMutex();

  INKINFO m_ink{};
  CString m_printer;
  CString m_title;
  int m_nGroup = 0;
  SupplyLevels m_levels;
  bool m_bAlertMode = false;
  HANDLE m_hMutex = nullptr;
  PSWCALLBACK m_warningCallback = nullptr;
  CCaptionBar m_captionBar;
};

}  // namespace alerts
