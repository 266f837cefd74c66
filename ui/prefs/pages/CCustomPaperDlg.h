// The custom paper size: width and height typed, slid or spun, in inches
// or millimetres, within the edition's limits, with a picture of the sheet
// to scale. OK (enabled only for a size within the limits) stores the size
// in 1/300 inch with its unit; Cancel writes nothing.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIFont.h"

#include <string>

class PPDevModeManager;

class CCustomPaperDlg : public CDialog {
 public:
  CCustomPaperDlg();
  void SetManager(PPDevModeManager* manager) { m_pManager = manager; }

  // A value in tenths of an inch as the edits show it: one decimal, no
  // leading zero below one inch (".5").
  static std::string InchText(float tenths);
  // An edit's text as a number: anything but digits, '.' and ',' reads as
  // 0, and ',' is a decimal point.
  static float ReadNumber(const CString& text, bool inches);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* message) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  void OnWidthChange() { OnSizeChange(true); }
  void OnHeightChange() { OnSizeChange(false); }
  void OnInches();
  void OnMillimetres();
  DECLARE_MESSAGE_MAP()

 private:
  void OnSizeChange(bool width);
  void InchToMm();
  void MmToInch();
  void SetSpinRanges();
  void ShowInches();
  void ShowMillimetres();
  void Check();

  PPDevModeManager* m_pManager = nullptr;
  DWORD m_defaultWidthMm = 0;
  DWORD m_defaultHeightMm = 0;
  DWORD m_minWidthMm = 0;
  DWORD m_maxWidthMm = 0;
  DWORD m_minHeightMm = 0;
  DWORD m_maxHeightMm = 0;
  DWORD m_minWidthIn = 0;
  DWORD m_maxWidthIn = 0;
  DWORD m_minHeightIn = 0;
  DWORD m_maxHeightIn = 0;
  float m_widthMm = 0;
  float m_heightMm = 0;
  float m_widthTenthsIn = 0;
  float m_heightTenthsIn = 0;
  float m_widthTenthsMm = 0;
  float m_heightTenthsMm = 0;
  BOOL m_bInches = TRUE;
  CGUIFont m_font;
  // Attached at initialisation, so that their calls reach slider objects.
  CSliderCtrl m_widthSlider;
  CSliderCtrl m_heightSlider;
};
