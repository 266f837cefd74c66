// ScanToDocMgrPage: page 14 of the right-side sheet, the task page that
// scans a colour document of the whole page to a PDF file and opens it in
// the document manager. Its one choice is how the task saves: through a
// temporary TIF file it then turns into the PDF, or directly (the choice at
// every showing). Every scan, done or not, returns to the page shown before.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/tasks/AIOTaskTypes.h"

class CAIOBaseTask;

class ScanToDocMgrPage : public AIORSPropertyPage {
 public:
  DECLARE_DYNAMIC(ScanToDocMgrPage)
  static constexpr UINT kTemplate = 3995;
  static constexpr int kThroughTif = 4000, kDirect = 4001;

  ScanToDocMgrPage();

  void OnPrintNow() override;
  // Colour document, colour, 300 dpi, the whole page of the locale's
  // paper; brightness and level the base's.
  void GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                       AIO_SCAN_AREA* area) override;

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;

  CButton m_throughTif;
  CButton m_direct;
  transbkstatic m_instruction;
  transbkstatic m_savingLabel;

 protected:
  // A new task of `type` (null when there is none), the caller's to delete.
  // Tests answer through an override.
  virtual CAIOBaseTask* NewTask(AIO_TASK_TYPE type);

  void DoDataExchange(CDataExchange* exchange) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnThroughTif();
  afx_msg void OnDirect();
  DECLARE_MESSAGE_MAP()
};
