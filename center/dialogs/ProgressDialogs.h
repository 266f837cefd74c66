// The two progress windows of the tasks: a bar with Cancel, driven by
// percentage (DisplayProgress, or modal for DisplayTaskDlg type 25), and a
// busy window with an endless animation (DisplayThreeDProgress). Both live
// on the thread that drives them and stay responsive through
// PumpOneMessage, one message per call of their export.
#pragma once

#include "center/dialogs/TaskDialogs.h"
#include "ui/util/transbkstatic.h"

namespace center::dialogs {

class CTaskProgressDlg : public CTaskDialog {
 public:
  enum : UINT { IDD = 2126 };
  CTaskProgressDlg() : CTaskDialog(IDD) {}
  ~CTaskProgressDlg() override;

  // Bar to `percent`, repainted, one message pumped; the window goes at 100.
  void SetProgress(int percent);

  int m_nCancelled = 0;
  int m_nModal = 0;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  // Enter ends only the modal window; the modeless one is closed by its
  // export alone.
  void OnOK() override {
    if (m_nModal) EndDialog(1);
  }
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  transbkstatic m_text;
  CProgressCtrl m_bar;
  CButton m_cancel;
};

class CThreeDProgressDlg : public CDialog {
 public:
  enum : UINT { IDD = 19113 };
  CThreeDProgressDlg() : CDialog(static_cast<UINT>(IDD), nullptr) {}
  ~CThreeDProgressDlg() override;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  // Neither Enter nor Esc ends it: only the export's hide does.
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  CStatic m_picture;
  transbkstatic m_text;
  HBITMAP m_hBitmap = nullptr;
};

}  // namespace center::dialogs
