// ScanToControlDlg: the scan panel of the main right side page, the first of
// its three expandable sections. The person picks a destination (an
// application of the center's list, the clipboard, a file, e-mail, fax, or
// the entry that opens the application list editor), what lies on the
// glass (four content choices, or the advanced settings) and a quality,
// and presses Scan: the panel builds one task of the task framework for
// the destination, runs it on the area selected in the preview and posts
// the result (1540) to the main window. The page base asks it for the
// scan settings of the pages whose settings come from the scan panel, and
// the main dialog for those of the preview.
//
// Advanced settings are in force while the advanced record exists and the
// advanced indicator (1169) shows; no content choice is checked then.
#pragma once

#include "center/controls/AppComboBox.h"
#include "center/controls/ScanQualityCombo.h"
#include "center/tasks/AIOTaskTypes.h"
#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIExpandWnd.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CGUILink.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/QzvToolTipCtrl.h"
#include "ui/util/transbkstatic.h"

#include <memory>

class CAIOReturn;

class CAIOBaseTask;
struct tagVIEWAPPINFO;

// What the scan panel asks of the page that holds it: the page's views
// with the scan panel expanded, or all panels side by side.
class ScanPanelHost {
 public:
  virtual void ShowScanPanel() = 0;
  virtual void ShowAllPanels() = 0;

 protected:
  ~ScanPanelHost() = default;
};

// What a scan job asks of the program's main window after a scan to a file:
// the file view opened on the new file's folder. TRUE when it was opened.
class ScannedFileViewer {
 public:
  virtual BOOL ShowFileInFileView(CString folder, CString file) = 0;

 protected:
  ~ScannedFileViewer() = default;
};

// Shows a scan's saved file in the main window's file view, when that window
// is a ScannedFileViewer. The result's own name part leaves the extension
// out, and the view tells a document by it: the name goes with it.
void ShowScannedFileInFileView(const CAIOReturn& result);

class ScanToControlDlg : public CGUIExpandWnd {
 public:
  static constexpr UINT kTemplate = 133;
  // The content choices (radio and picture button do the same).
  enum Choice { kColourPhoto, kGreyPhoto, kColourDocument, kBlackWhiteDocument, kChoices };
  // The destination list's entries by their first field.
  enum Destination {
    kApplication = 0,
    kClipboard = 1,
    kFile = 2,
    kFax = 3,
    kEmail = 4,
    kEditList = 5,
  };

  explicit ScanToControlDlg(CWnd* parent = nullptr);
  ~ScanToControlDlg() override;
  ScanToControlDlg(const ScanToControlDlg&) = delete;
  ScanToControlDlg& operator=(const ScanToControlDlg&) = delete;

  // The section's size (1 expanded, 2 middle, 3 collapsed, 4 second
  // collapsed) with the expand link's text and arrow.
  void SetPanelSize(int size);
  // Colour, brightness, level, resolution and area: the advanced record's
  // while it is in force, else the content choice's and the quality's with
  // brightness 0 and level 128. The intent is not the panel's to answer.
  void GetScanSettings(int* colour, int* brightness, int* level, int* resolution, AIO_SCAN_AREA* area);
  // Into the advanced state: indicator shown and checked, no content radio,
  // the quality list's advanced entry.
  void ResetOptions();

  int GetScanIntent();
  int GetColorIntent();
  // -1 without a quality.
  int GetResolution();
  AIO_SCAN_AREA GetScanArea();
  BOOL AdvancedSettingsInForce();
  const AIO_ADV_SCAN_SETTINGS* GetAdvancedRecord() const { return m_pAdvSettings.get(); }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  // The outside parts a job reaches; tests answer through overrides.
  // A new task of `type` (null when there is none), the caller's to delete.
  virtual CAIOBaseTask* NewTask(AIO_TASK_TYPE type);
  // The advanced settings sheet on the scan record alone: 1 accepted, 2
  // cancelled or unchanged, 3 not built.
  virtual int RunAdvancedSheet(AIO_ADV_SCAN_SETTINGS* record);
  // The application list editor, modal: its result, and in `listChanged`
  // whether the list was changed.
  virtual INT_PTR RunAppListEditor(BOOL& listChanged);

  void DoDataExchange(CDataExchange* exchange) override;

  afx_msg void OnScanNow();
  afx_msg void OnTitleLink();
  afx_msg void OnAdvanced();
  afx_msg void OnColourPhoto() { ChooseContent(kColourPhoto); }
  afx_msg void OnGreyPhoto() { ChooseContent(kGreyPhoto); }
  afx_msg void OnColourDocument() { ChooseContent(kColourDocument); }
  afx_msg void OnBlackWhiteDocument() { ChooseContent(kBlackWhiteDocument); }
  afx_msg void OnDestinationChanged();
  afx_msg void OnQualityChanged();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  DECLARE_MESSAGE_MAP()

 private:
  void InitToolTips();
  void RefreshAppList();
  void ChooseContent(Choice choice);
  void DropAdvancedSettings();
  // The list editor from the destination list's last entry; afterwards the
  // destination chosen before it is chosen again.
  void EditAppList();
  int RunAdvancedDialog();
  int RunScanTask(AIO_TASK_TYPE type, tagVIEWAPPINFO* application, BOOL docManager);
  // The choice whose radio is checked; kChoices for none.
  Choice CheckedChoice();
  int SelectedQualityCode();

  std::unique_ptr<AIO_ADV_SCAN_SETTINGS> m_pAdvSettings;  // null when none
  transbkstatic m_destinationLabel;
  transbkstatic m_contentLabel;
  transbkstatic m_qualityLabel;
  CGUIFont m_titleFont;
  CButton m_choiceRadio[kChoices];
  CButton m_advancedIndicator;
  CGUIButton m_choicePicture[kChoices];
  CGUIButton m_scanButton;
  CAppComboBox m_destinationList;
  CScanQualityCombo m_qualityList;
  CGUILink m_titleLink;
  CGUIUrlLink m_expandLink;
  CGUIUrlLink m_advancedLink;
  QzvToolTipCtrl m_toolTip;
  int m_nLastDestination = -1;
  BOOL m_bStarting = FALSE;
};
