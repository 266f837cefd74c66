// EmailPage: page 4 of the right-side sheet, the task page that sends
// pictures by e-mail. In the scan view it scans with the chosen intent and
// quality and hands the scan to the task framework's e-mail task; in the
// file view it mails the files chosen in the file preview page, scaled to
// a percentage. Both views show how long the message takes to send.
//
// The right-side sheet shows it (OnPageShown); the main dialog reports the
// file view's selection (OnSelectionCountChanged) and the preview's end.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/controls/ScanIntentComboBox.h"

class CAIOBaseTask;

class EmailPage : public AIORSPropertyPage {
 public:
  DECLARE_DYNAMIC(EmailPage)

  static constexpr UINT kTemplate = 156;

  EmailPage();

  void OnPageShown() override;
  void OnPrintNow() override;
  void OnSelectionCountChanged(int count) override;
  void GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                       AIO_SCAN_AREA* area) override;
  void OnPreviewDone() override { RefreshEstimate(); }
  void OnScanAreaChanged() override { RefreshEstimate(); }

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;

  // The group of the file view (nonzero) or of the scan view shown, the
  // other hidden.
  void ShowGroup(BOOL fileMode);
  // The estimate of the current size, or none where there is nothing to
  // estimate (no selection, no preview, a document's whole page).
  void RefreshEstimate();
  // The two lines of the time a message of `bytes` takes (56 and 500
  // kbit/s).
  static CString FormatSendTime(int bytes);
  // `bytes` scaled to `percent`, without the wrap of a 32-bit product.
  static int ScaledSize(int bytes, int percent);

  // The quality codes and resolutions of the quality list's entries.
  static int QualityCode(int index);
  static int QualityResolution(int index);

  int m_nSelectedCount = 0;
  // The picture the intent picture shows.
  UINT m_nIntentBitmap = 2073;

  CComboBox m_qualityList;
  CScanIntentComboBox m_intentList;
  CButton m_onePage;
  CButton m_severalPages;
  CTransStaticBmp m_intentPicture;
  CComboBox m_scaleList;
  // The scan view's texts (1136, 1137, 1138, 1140, 1141, 1144, 2164 and
  // the estimate 2044) and the file view's (1135, 1142, 1143, 1146, 2046,
  // 2165, the count line 2138 and the estimate 2045).
  transbkstatic m_scanTexts[8];
  transbkstatic m_fileTexts[8];

 protected:
  // The task of a type; tests answer with tasks of their own.
  virtual CAIOBaseTask* NewTask(AIO_TASK_TYPE type);

  void DoDataExchange(CDataExchange* exchange) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnQualityChanged();
  afx_msg void OnIntentChanged();
  afx_msg void OnScaleChanged();
  DECLARE_MESSAGE_MAP()

 private:
  bool IsFileView() const;
  int SelectedPercent();
  transbkstatic& Text(int id);
  // The same scan into a file, for a message that cannot be sent.
  int ScanToFileInstead(int intent, int quality, const AIO_SCAN_AREA& area, const char* device);
};
