// The device file dialog of the utility window's calibration topic: OK
// prints the calibration file, waits (bounded, and Cancel still works)
// while the printer is busy with it, says that it is done and ends the
// session; Cancel ends it at once. Not skinned.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CPalette256.h"

class CCartInstallDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 6372;
  static constexpr UINT_PTR kPollTimer = 1;
  static constexpr UINT kPollMilliseconds = 250;
  // Two minutes of a busy printer: a calibration page takes far less.
  static constexpr int kMostPolls = 480;

  explicit CCartInstallDlg(CWnd* pParent);
  ~CCartInstallDlg() override;

  // True once the dialog has told the session that it ended.
  bool Reported() const { return m_bReported; }
  // The bound of the wait for a busy printer, in status queries.
  void SetMostPolls(int polls) { m_nMostPolls = polls; }

 protected:
  // Messages the host's loop dispatches run in this library's module
  // state, so that its strings and pictures are found.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  void StopPolling();
  void Finish();
  // Closes the session the topic opened and ends the utility session when
  // nothing else of it is open.
  void EndSession();

  CPalette256 m_Palette;
  int m_nPolls = 0;
  int m_nMostPolls = kMostPolls;
  bool m_bPolling = false;
  bool m_bReported = false;
};
