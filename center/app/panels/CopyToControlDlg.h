// CopyToControlDlg: the copy settings panel of the center's main pages, an
// expandable section below the scan panel. In copy mode it sets up a copy
// from the glass (content type, original size, quality, copies,
// brightness, zoom or fit to a size, paper) and its button copies; in
// print mode (the file view) it prints the files chosen in the file list,
// or on a print-kiosk edition hands them to the photo printing program.
// The main right side page creates it; the main dialog and the page base
// read its scan and print settings for the preview and the print preview.
//
// The copy job, the print job and the advanced settings exchange are in
// CopyJob.cpp. The advanced records belong to the panel: made for the
// advanced settings sheet, in force from the sheet's OK until a quality
// button or another content type drops them.
#pragma once

#include "center/app/settings/AdvPrintSettings.h"
#include "center/controls/BrightnessSlider.h"
#include "center/controls/FitToSizeComboBox.h"
#include "center/controls/OriginalSizeComboBox.h"
#include "center/controls/PaperSizeComboBox.h"
#include "center/controls/ScanIntentComboBox.h"
#include "center/tasks/AIOBaseTask.h"
#include "center/tasks/AIOTaskTypes.h"
#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIExpandWnd.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CGUILink.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/QzvToolTipCtrl.h"
#include "ui/util/transbkstatic.h"

#include <memory>

class CopyToControlDlg : public CGUIExpandWnd {
 public:
  static constexpr UINT kTemplate = 134;
  enum PanelMode { kPrintMode = 0, kCopyMode = 1 };
  // Control ids of the template.
  enum Control : int {
    kExpandLink = 1023,
    kTitleLink = 1024,
    kCopyButton = 1065,
    kQuality1 = 1012,
    kQuality2 = 1013,
    kQuality3 = 1015,
    kAdvancedIndicator = 1170,
    kAdvancedLink = 1069,
    kCopiesLabel = 1066,
    kContentLabel = 1070,
    kBrightnessLabel = 1078,
    kSizeLabel = 1072,
    kOriginalSizeLabel = 1071,
    kPaperLabel = 2075,
    kPicture = 2107,
    kBrightness = 1079,
    kCopies = 1068,
    kCopiesSpin = 2097,
    kZoom = 1075,
    kZoomSpin = 1077,
    kContentType = 1067,
    kOriginalSize = 1011,
    kFitToSize = 1017,
    kPaperSize = 1016,
    kZoomMode = 1073,
    kFitMode = 1076,
    kKioskNotice = 2165,
    kKioskPicture = 2166,
  };

  explicit CopyToControlDlg(CWnd* parent = nullptr);
  ~CopyToControlDlg() override;
  CopyToControlDlg(const CopyToControlDlg&) = delete;
  CopyToControlDlg& operator=(const CopyToControlDlg&) = delete;

  // ---- the hosts' operations
  // 1 copy mode, 0 print mode: texts, the controls shown and managed; the
  // first switch to print mode gives the content list its print form.
  void SetPanelMode(int mode);
  int GetPanelMode() const { return m_nPanelMode; }
  // The section's size (1 expanded, 2 middle, 3 collapsed, 4 second
  // collapsed) with its expand text and picture and, on a print-kiosk
  // edition, the file list's check-box selection.
  void SetPanelSize(int size);
  // The file view's selection: none disables the button; the expand link
  // only for one file at most.
  void OnSelectionCountChanged(int count);
  // Shows the advanced settings in force (after a command line opened the
  // copy view).
  void UpdateControls();
  void EnableCopyButton();
  // The scan part of a copy: intent, colour intent, brightness, auto-crop
  // tolerance (left as the caller had it for the custom intent without
  // advanced settings), resolution and area.
  void GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution, AIO_SCAN_AREA* area);
  // The print part, for the print preview: colour intent, brightness, area,
  // output block, and the DEVMODE `*devmode` filled (none when null).
  void GetCopySettings(int* colour, int* brightness, AIO_SCAN_AREA* area, AIO_PRINT_LAYOUT* out, DEVMODEA** devmode);

  // ---- settings
  // Advanced settings in force: both records and the indicator shown.
  BOOL IsAdvancedInForce();
  int GetResolution();
  AIO_PRINT_LAYOUT GetOutputSettings();
  // Print quality (or the advanced record's quality, media and collation),
  // paper and copies into `devmode`; null is ignored.
  void FillDevMode(DEVMODEA* devmode);
  // The panel's area, brightness and paper into the advanced records.
  void SyncAdvancedSettings();
  // The indicator, no quality checked, the custom content entry selected.
  void ShowAdvancedState();
  // Frees the records and hides the indicator.
  void DropAdvancedSettings();

  // ---- the jobs (CopyJob.cpp)
  afx_msg void OnCopyNow();
  afx_msg void OnAdvanced();
  // The advanced settings sheet on the panel's records: 1 OK, 2 when a
  // record or the DEVMODE copy cannot be made (no sheet then), else the
  // sheet's answer.
  int RunAdvancedSheet();

  // The records (null until made for a sheet).
  AIO_ADV_SCAN_SETTINGS* GetScanRecord() const { return m_pScanSettings.get(); }
  AIO_ADV_PRINT_SETTINGS* GetPrintRecord() const { return m_pPrintSettings.get(); }
  int IsVsiOnly() const { return m_bVsiOnly; }
  int IsPrintKiosk() const { return m_bPrintKiosk; }

  CGUIFont m_titleFont;
  CGUIUrlLink m_expandLink;
  CGUIButton m_copyButton;
  CButton m_quality1;
  CButton m_quality2;
  CButton m_quality3;
  CButton m_advancedIndicator;
  CGUIUrlLink m_advancedLink;
  CGUILink m_titleLink;
  transbkstatic m_copiesLabel;
  transbkstatic m_contentLabel;
  transbkstatic m_brightnessLabel;
  transbkstatic m_sizeLabel;
  transbkstatic m_originalSizeLabel;
  transbkstatic m_paperLabel;
  CTransStaticBmp m_picture;
  CBrightnessSlider m_brightness;
  CEdit m_copies;
  CSpinButtonCtrl m_copiesSpin;
  CEdit m_zoom;
  CSpinButtonCtrl m_zoomSpin;
  CScanIntentComboBox m_contentType;
  COriginalSizeComboBox m_originalSize;
  CFitToSizeComboBox m_fitToSize;
  CPaperSizeComboBox m_paperSize;
  CButton m_zoomMode;
  CButton m_fitMode;
  QzvToolTipCtrl m_toolTip;
  transbkstatic m_kioskNotice;
  CTransStaticBmp m_kioskPicture;

 protected:
  // The task a job runs; tests see through it what a job hands its task.
  virtual std::unique_ptr<CAIOBaseTask> NewTask(AIO_TASK_TYPE type);
  // The advanced settings sheet on both records, run modally: 1 accepted
  // with a change, 2 cancelled or unchanged, 3 not built; tests answer
  // through an override.
  virtual int RunSheet(AIO_ADV_SCAN_SETTINGS* scan, AIO_ADV_PRINT_SETTINGS* print);

  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyVsiOnlyTexts();
  void InitToolTips();
  void OnTitleLink();
  void OnQuality(int id);
  void OnContentTypeChange();
  void OnZoomModeChecked();
  void OnFitModeChecked();
  void OnZoomChange();
  void OnEditKillFocus(int id);
  void CheckQuality(int id);
  // Sizes 2-4 take the short texts, 1 the long one; VSI-only or print
  // mode with the kiosk: the print texts.
  bool UsesPrintTexts() const;
  void SetLinkLook(CGUILink& link, UINT bitmap);
  // The area of a control in the panel's client coordinates, repainted.
  void RepaintControl(CWnd& control);
  void NotifySettingsChanged();
  void NotifyAreaChanged();
  int ZoomPercent();
  int CopiesCount();
  AIO_COLOR_INTENT ColourIntent();
  int Brightness(AIO_COLOR_INTENT colour);
  const char* DeviceName() const;
  // The records for a first sheet: false when memory is short.
  bool MakeRecords(const AIO_SCAN_AREA& area);

  int m_nPanelMode = kCopyMode;
  int m_bVsiOnly = 0;
  int m_bPrintKiosk = 0;
  std::unique_ptr<AIO_ADV_SCAN_SETTINGS> m_pScanSettings;
  std::unique_ptr<AIO_ADV_PRINT_SETTINGS> m_pPrintSettings;
  bool m_bToolTipsMade = false;
  bool m_bPrintFormMade = false;
  bool m_bInitialised = false;
};
