// The small dialog behind the side menu's automatic media item: it switches
// the printer's automatic media detection on or off and, while detection is
// on, starts the status program's paper calibration page for this printer.
// A click on the box only changes what OK will apply; OK sets detection and
// the media type that goes with it, Cancel changes nothing. Ports that reach
// no device or cannot report the media show the box cleared and disabled.
#pragma once

#include "platform/classlib/classlib.h"

class CPPMainSheet;
class PPDevModeManager;

class CAutoMediaDlg : public CDialog {
 public:
  CAutoMediaDlg();

  // `area` is the part of the main dialog that shows the media, repainted
  // after a change when page `pageIndex` shows it. `autoMediaDefault` is
  // kept for the caller and not used.
  void SetOwner(PPDevModeManager* manager, LONG autoMediaDefault, int pageIndex, CPPMainSheet* dialog,
                const CRect& area);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAutoMediaBox();
  void OnCalibrate();
  void OnHelpButton();
  // F1 and the context menu do nothing here.
  void OnHelpInfo() {}
  DECLARE_MESSAGE_MAP()

 private:
  void ShowWanted();

  PPDevModeManager* m_pManager = nullptr;
  LONG m_lAutoMediaDefault = 0;
  int m_nPageIndex = 0;
  CPPMainSheet* m_pMainDialog = nullptr;
  CRect m_area;
  // What OK applies, and whether the user clicked the box at all.
  bool m_bWanted = false;
  bool m_bChanged = false;
};
