// The advanced settings sheet's image page: gamma, sharpness, brightness
// and deskew of the sheet's working copy of a scan record. The brightness
// level is read for the colour intent the scan page last chose, and deskew
// is offered only with automatic crop (both passed on by the sheet).
#pragma once

#include "center/app/settings/AdvScanSettings.h"
#include "center/app/settings/AdvSettingsPage.h"
#include "center/controls/BrightnessSlider.h"
#include "ui/util/transbkstatic.h"

class CAdvImagePage : public CAdvSettingsPage {
 public:
  static constexpr UINT kTemplate = 17056;
  static constexpr int kGamma = 17065, kGammaValue = 17066, kSharpness = 17058, kSharpnessSlider = 17061,
                       kBrightness = 17064, kDeskew = 3000;

  CAdvImagePage();

  AIO_ADV_SCAN_SETTINGS* m_pScanSettings = nullptr;
  float m_fGamma = 1.0f;
  int m_nColorIntent = AIO_COLOR_COLOR;

  int HelpTopic() const override { return m_nPageMode == 1 ? 2 : 5; }
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnOK() override;
  // Deskew is offered exactly with automatic crop, checked as the record says.
  void SetDeskewAvailability(bool autoCrop);

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  afx_msg void OnGamma();
  afx_msg void OnSharpness();
  afx_msg void OnGammaKillFocus() { CheckGamma(); }
  DECLARE_MESSAGE_MAP()

 private:
  void CheckGamma();
  void EnableSharpness(bool enable);

  CSliderCtrl m_sharpness;
  CBrightnessSlider m_brightness;
  transbkstatic m_heading;
  transbkstatic m_label;
};
