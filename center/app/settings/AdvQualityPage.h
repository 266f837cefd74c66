// The advanced settings sheet's quality page: dithering (black and white
// only), descreen with its source and its 300 or 400 dpi choice, text edge
// enhancement and white point (colour only) of the sheet's working copy of
// a scan record. Descreen asks the sheet for its resolution (1538); the
// colour intent of the scan page reaches it through the sheet.
#pragma once

#include "center/app/settings/AdvScanSettings.h"
#include "center/app/settings/AdvSettingsPage.h"
#include "ui/util/transbkstatic.h"

class CAdvQualityPage : public CAdvSettingsPage {
 public:
  static constexpr UINT kTemplate = 17022;
  static constexpr int kDither = 17024, kDitherList = 17025, kDescreen = 17027, kDescreenHigh = 17028,
                       kDescreenLow = 17029, kDescreenLabel = 17030, kDescreenSource = 17031, kTextEdge = 17032,
                       kTextEdgeSlider = 17035, kWhitePoint = 17036, kWhitePointSlider = 17039;
  static constexpr UINT kDescreenResolution = 1538;

  CAdvQualityPage();

  AIO_ADV_SCAN_SETTINGS* m_pScanSettings = nullptr;

  int HelpTopic() const override { return m_nPageMode == 1 ? 776 : 777; }
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The scan page's colour intent: dithering for black and white only,
  // white point for colour only (their check marks stay).
  void SetColorIntent(int intent);

 protected:
  afx_msg void OnDither();
  afx_msg void OnWhitePoint();
  afx_msg void OnTextEdge();
  afx_msg void OnDescreen();
  afx_msg void OnDescreenHigh();
  afx_msg void OnDescreenLow();
  DECLARE_MESSAGE_MAP()

 private:
  void TellResolution(WPARAM apply, LPARAM resolution);

  CSliderCtrl m_textEdge;
  CSliderCtrl m_whitePoint;
  transbkstatic m_headings[2];
};
