// The advanced settings sheet's scan page: colour intent, resolution,
// automatic crop with its tolerance or a chosen original size, text
// recognition and the second option of the sheet's working copy of a scan
// record. It tells the sheet at once when the colour intent (1539) or the
// crop choice (1624) changes; in a scan-only sheet it also opens the
// application editor and the fax printer choice.
#pragma once

#include "center/app/settings/AdvScanSettings.h"
#include "center/app/settings/AdvSettingsPage.h"
#include "center/controls/OriginalSizeComboBox.h"
#include "ui/util/transbkstatic.h"

class CAdvScanPage : public CAdvSettingsPage {
 public:
  static constexpr UINT kTemplate = 17000;
  static constexpr int kColourList = 17003, kResolution = 17005, kAutoCrop = 17007, kChosenSize = 17008,
                       kTolerance = 17011, kSizeList = 17012, kOcr = 17015, kExtraOption = 17016, kEditApp = 17018,
                       kFaxPrinter = 17020;
  static constexpr UINT kColourIntentChanged = 1539, kCropChanged = 1624;

  CAdvScanPage();

  AIO_ADV_SCAN_SETTINGS* m_pScanSettings = nullptr;
  int m_nResolution = 150;
  int m_nColorIntent = 2;
  int m_bAppListChanged = 0;

  int HelpTopic() const override { return m_nPageMode == 1 ? 1 : 4; }
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnOK() override;
  // Selects `value` in the resolution list, or writes it into the field.
  void SelectResolution(int value);
  // The highest resolution the edition's strings offer.
  static int MaximumResolution();
  // The leading digits of `text` as a number, saturated at INT_MAX; 0 for
  // none.
  static int LeadingNumber(const char* text);

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  afx_msg void OnColourChanged();
  afx_msg void OnAutoCrop();
  afx_msg void OnChosenSize();
  afx_msg void OnEditApp();
  afx_msg void OnFaxPrinter();
  afx_msg void OnResolutionKillFocus() { CheckResolution(); }
  DECLARE_MESSAGE_MAP()

 private:
  void CheckResolution();
  void FillResolutions();
  void EnableTolerance(bool enable);

  COriginalSizeComboBox m_sizeList;
  CSliderCtrl m_tolerance;
  transbkstatic m_headings[4];
  transbkstatic m_buttonLabels[2];
};
