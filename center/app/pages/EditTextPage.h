// EditTextPage: page 6 of the right-side sheet, the task page that sends a
// page of text to a text application. In the scan view it scans the glass
// with the text settings and hands the scan to the chosen application,
// which recognises the text (the document manager instead gets a file it
// opens); in the file view it hands the files chosen in the file preview
// page to the application. The task links panel opens it; Back and every
// send return to the page shown before.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/controls/AppComboBox.h"
#include "center/tasks/AIOTaskTypes.h"

class CAIOBaseTask;

class EditTextPage : public AIORSPropertyPage {
 public:
  DECLARE_DYNAMIC(EditTextPage)
  static constexpr UINT kTemplate = 158;

  EditTextPage();

  void OnPageShown() override;
  void OnPrintNow() override;
  void OnSelectionCountChanged(int count) override;
  // The page base's, then the text scan's own: colour, 300 dpi, the whole
  // page of the locale's paper; the intent stays the base's.
  void GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                       AIO_SCAN_AREA* area) override;

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;

  transbkstatic m_unboundStatic;
  transbkstatic m_pageTitle;
  transbkstatic m_applicationLabel;
  transbkstatic m_instruction;
  transbkstatic m_optionCaption;
  CAppComboBox m_applications;
  CButton m_onePage;
  CButton m_severalPages;

 protected:
  // A new task of `type` (null when there is none), the caller's to delete.
  // Tests answer through an override.
  virtual CAIOBaseTask* NewTask(AIO_TASK_TYPE type);

  void DoDataExchange(CDataExchange* exchange) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  // The chosen files of the file view, zero-separated as the list gives them.
  CString SelectedPaths();
  void SendFiles(tagVIEWAPPINFO* application);
  void ScanToApplication(tagVIEWAPPINFO* application);
  void SelectLastApplication();
  // The text option's caption and radios.
  void ShowTextOption(bool show);
  void RememberApplication(const tagVIEWAPPINFO& application);
};
