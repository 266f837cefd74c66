// The advanced settings sheet's paper page: paper size, media type, print
// quality, borderless printing, collation and reverse order of the sheet's
// working copy of a print record. Its paper list and controls follow the
// page mode and the edition's options.
#pragma once

#include "center/app/settings/AdvPrintSettings.h"
#include "center/app/settings/AdvSettingsPage.h"
#include "center/controls/PaperSizeComboBox.h"
#include "ui/util/transbkstatic.h"

class CAdvPaperPage : public CAdvSettingsPage {
 public:
  static constexpr UINT kTemplate = 17040;
  static constexpr int kPaperList = 17043, kMediaList = 17045, kQualityList = 17049, kBorderlessList = 17047,
                       kBorderlessLabel = 17046, kCollate = 17055, kReverse = 17054;

  CAdvPaperPage();

  AIO_ADV_PRINT_SETTINGS* m_pPrintSettings = nullptr;
  // The media type chosen so far; written to dmMediaType on OK.
  int m_nMediaType = 1;

  int HelpTopic() const override { return 3; }
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnMediaChanged();
  DECLARE_MESSAGE_MAP()

 private:
  void FillLists();
  bool HasAutomaticMedia() const { return m_bAutomaticMedia; }

  CPaperSizeComboBox m_paperList;
  transbkstatic m_labels[4];
  transbkstatic m_headings[2];
  bool m_bAutomaticMedia = false;
  bool m_bCollateShown = true;
  bool m_bReverseShown = true;
};
