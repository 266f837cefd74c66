// The "<Port Name> Properties" dialog: the stored properties of the
// printer behind a port, whether the device can be opened now (found by a
// worker thread once the dialog shows), its web page, and on the NT line
// the true-end-of-job switch and the time-out all ports share.
#pragma once

#include "export/Common/Thread.h"
#include "monitorui/dialogs/DialogRunnable.h"
#include "platform/classlib/classlib.h"

#include <memory>
#include <string>

namespace pmui {

class ConfigurePortDlg : public CDialog {
 public:
  explicit ConfigurePortDlg(CWnd* parent = nullptr);
  ~ConfigurePortDlg() override;

  void SetPortname(const std::u16string& portName);
  // The address whose web page the dialog opens ("Not Available" when none).
  const std::string& address() const { return address_; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnPaint();
  afx_msg void OnBnClickedButtonRefreshprop();
  afx_msg void OnBnClickedButtonPrintserverprop();
  afx_msg void OnBnClickedCheckEnableteoj();
  afx_msg void OnBnClickedCheckTimeout();
  afx_msg LRESULT DisplayPrinterProperties(WPARAM, LPARAM);
  afx_msg LRESULT RetrieveCommStatus(WPARAM, LPARAM);
  afx_msg LRESULT UpdateStatus(WPARAM text, LPARAM row);
  DECLARE_MESSAGE_MAP()

 private:
  DWORD RetrieveStatusThreadFunc();
  bool hasTeojControls() const;
  void enableSystemClose(bool on);
  void enableTimeoutField(bool on);

  CListCtrl propertyList_;
  CButton keepJobs_;
  CButton printServerProperties_;
  CButton refresh_;
  std::u16string portName_;
  DWORD deviceHandle_ = 0;
  std::string address_;
  bool firstPaintPending_ = false;
  CButton ok_;
  CButton cancel_;
  CButton timeoutCheck_;
  CEdit timeoutField_;
  CSpinButtonCtrl timeoutSpinner_;
  bool teojOn_ = false;
  bool timeoutOn_ = false;
  CString timeoutText_;
  std::unique_ptr<DialogRunnable<ConfigurePortDlg>> statusRunnable_;
  std::unique_ptr<Thread> statusThread_;
  int statusRow_ = -1;
  DWORD timeoutMinutes_ = 0;
  // While the status worker runs the dialog cannot end (Escape included).
  bool workerRunning_ = false;
};

}  // namespace pmui
