// CAdvPropSheet: the center's modal advanced settings sheet. A task page,
// the copy panel, the scan panel or the screen tester opens it on a print
// record, a scan record or both; it shows the pages of the records it got
// (paper, scan, image, quality), lets them edit working copies, carries the
// scan page's colour intent and crop choice and the quality page's descreen
// resolution between them, and on OK clamps the scan values and writes back
// only what changed.
#pragma once

#include "center/app/settings/AdvPrintSettings.h"
#include "center/app/settings/AdvScanSettings.h"
#include "platform/classlib/classlib.h"

class CAdvPaperPage;
class CAdvScanPage;
class CAdvQualityPage;
class CAdvImagePage;

class CAdvPropSheet : public CPropertySheet {
 public:
  DECLARE_DYNAMIC(CAdvPropSheet)

  // DoModal's answers besides Cancel's 2.
  static constexpr int kChanged = 1, kUnchanged = 2, kNoPages = 3;

  CAdvPropSheet(AIO_ADV_SCAN_SETTINGS* scanSettings, AIO_ADV_PRINT_SETTINGS* printSettings);
  ~CAdvPropSheet() override;
  CAdvPropSheet(const CAdvPropSheet&) = delete;
  CAdvPropSheet& operator=(const CAdvPropSheet&) = delete;

  // 3 when the pages cannot be made (nothing shown, records untouched); 2
  // for Cancel or an OK that changed no compared field; 1 when OK changed
  // a record, which the caller's records then hold.
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  // Writes the working copies back where they differ; with
  // `takeAppListChanged` the caller's bAppListChanged is refreshed first.
  BOOL ApplyChanges(BOOL takeAppListChanged);

  CButton m_helpButton;
  CButton m_okButton;
  CButton m_cancelButton;
  int m_bStartPage = 0;
  int m_nStartPage = 0;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  afx_msg LRESULT OnDescreenResolution(WPARAM apply, LPARAM resolution);
  afx_msg LRESULT OnColorIntentChanged(WPARAM intent, LPARAM);
  afx_msg LRESULT OnCropChanged(WPARAM autoCrop, LPARAM);
  DECLARE_MESSAGE_MAP()

  // Makes the pages the records call for; false when one cannot be made.
  virtual bool BuildPages();

  AIO_ADV_SCAN_SETTINGS* m_pScanSettings;
  AIO_ADV_PRINT_SETTINGS* m_pPrintSettings;
  AIO_ADV_SCAN_SETTINGS m_workingScan{};
  AIO_ADV_PRINT_SETTINGS m_workingPrint{};
  CAdvPaperPage* m_pPaperPage = nullptr;
  CAdvScanPage* m_pScanPage = nullptr;
  CAdvQualityPage* m_pQualityPage = nullptr;
  CAdvImagePage* m_pImagePage = nullptr;

 private:
  void DeletePages();
};
