// The notices and short questions the tasks show: each a modal dialog from
// a template of the resource library, ending with the number its caller
// reads (DisplayTaskDlg passes it on). They store nothing.
#pragma once

#include "center/dialogs/TaskDialogs.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"

namespace center::dialogs {

// The lamp warm-up dialog asks this for the seconds still to wait.
using LampWarmingCallback = void (*)(int* secondsLeft);

// The device cannot be used now (busy, in error); 1 however it is closed.
class CScannerErrorDlg : public CTaskDialog {
 public:
  CScannerErrorDlg() : CTaskDialog(16002) {}

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  void OnCancel() override { EndDialog(1); }
  afx_msg void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  transbkstatic m_heading;
};

// The scanner lamp warms up: polls the caller every second and ends with 2
// once no time is left; Cancel 3, OK 1.
class CLampWarmingDlg : public CTaskDialog {
 public:
  explicit CLampWarmingDlg(LampWarmingCallback callback) : CTaskDialog(16008), m_callback(callback) {}

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override { EndDialog(3); }
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  LampWarmingCallback m_callback;
  CBrush m_background;
};

// The device has a notice for the user: 3 button 16064, OK 1, Cancel 2.
class CScannerNoticeDlg : public CTaskDialog {
 public:
  CScannerNoticeDlg() : CTaskDialog(16058) {}

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  afx_msg void OnNoticeButton() { EndDialog(3); }
  afx_msg void OnHelpButton();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  transbkstatic m_first;
  transbkstatic m_second;
  CTransStaticBmp m_picture;
};

// The device needs attention: 2 try again, 3 stop.
class CScanRetryDlg : public CTaskDialog {
 public:
  explicit CScanRetryDlg(int textSet) : CTaskDialog(16070), m_nTextSet(textSet) {}

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  void OnOK() override { EndDialog(2); }
  void OnCancel() override { EndDialog(3); }

 private:
  int m_nTextSet;
  transbkstatic m_heading;
};

// The memory and area status message: code 6 has four more lines.
class CAreaStatusDlg : public CTaskDialog {
 public:
  explicit CAreaStatusDlg(int status) : CTaskDialog(17000), m_nStatus(status) {}

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;

 private:
  int m_nStatus;
  transbkstatic m_heading;
};

// The caller's record of the file-size warning (24 bytes).
struct CImageSizeRecord {
  int kind;
  int unused1;
  double size;  // -1.0: none
  int unit;     // 0, 1, 2
  int unused2;
};
static_assert(sizeof(CImageSizeRecord) == 24);

// The file-size warning: 30 for its other button, 1 however else it ends.
class CImageSizeDlg : public CTaskDialog {
 public:
  explicit CImageSizeDlg(const CImageSizeRecord* record) : CTaskDialog(18016), m_pRecord(record) {}

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  void OnCancel() override { EndDialog(1); }
  afx_msg void OnOtherChoice() { EndDialog(30); }
  DECLARE_MESSAGE_MAP()

 private:
  void ShowTexts();
  const CImageSizeRecord* m_pRecord;
  transbkstatic m_title;
  transbkstatic m_body;
};

// An application takes one page only: 2 go on, 3 stop, 1 OK.
class CScanConfirmDlg : public CTaskDialog {
 public:
  CScanConfirmDlg() : CTaskDialog(2091) {}

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  void OnCancel() override { EndDialog(3); }
  afx_msg void OnGoOn() { EndDialog(2); }
  afx_msg void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  transbkstatic m_text;
};

// The device cannot e-mail: 5 the offered choice (only when offered),
// 6 button 19107 or the close box, OK 1, Cancel (Esc) 2.
class CEmailUnavailableDlg : public CTaskDialog {
 public:
  explicit CEmailUnavailableDlg(int offerChoice) : CTaskDialog(19100), m_nOfferChoice(offerChoice) {}

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnChoice();
  afx_msg void OnDecline() { EndDialog(6); }
  afx_msg void OnClose() { EndDialog(6); }
  DECLARE_MESSAGE_MAP()

 private:
  int m_nOfferChoice;
};

// The scan area reaches below the bed; 1 however it is closed.
class CAreaLimitDlg : public CTaskDialog {
 public:
  CAreaLimitDlg() : CTaskDialog(19210) {}

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override { EndDialog(1); }
};

}  // namespace center::dialogs
