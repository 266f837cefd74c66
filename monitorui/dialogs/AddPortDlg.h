// The add-port dialog: the user names a port and picks its device by
// address or from the list of stored network printers; the monitor checks
// the name and finds the device through the transceive channel, and a
// multi-port print server lets the user pick one of its ports. Devices
// removed with the device list editor are deleted from the store by a
// worker thread of this dialog.
#pragma once

#include "export/Common/Thread.h"
#include "monitorui/dialogs/DialogRunnable.h"
#include "platform/classlib/classlib.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace pmui {

// The page of the port choice of a multi-port print server.
class SelectPortPage : public CPropertyPage {
 public:
  SelectPortPage();
  // Parallel, serial and USB port counts of the adapter.
  void Initialize(const BYTE counts[3]);
  const std::string& GetSelectedPort() const { return selectedPort_; }
  int portCount() const { return portCount_; }
  const std::array<std::string, 20>& displayNames() const { return displayNames_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  void OnOK() override;
  afx_msg void OnSelChange();
  DECLARE_MESSAGE_MAP()

 private:
  std::array<std::string, 20> portNames_;
  std::array<std::string, 20> displayNames_;
  CComboBox portList_;
  std::string selectedPort_;
  int portCount_ = 0;
};

class AddPortSheet : public CPropertySheet {
 public:
  using CPropertySheet::CPropertySheet;
};

class AddPortDlg : public CDialog {
 public:
  explicit AddPortDlg(CWnd* parent = nullptr);
  ~AddPortDlg() override;

  std::string GetIPAddHostname() const { return addressText_; }
  std::string GetPortname() const { return portNameText_; }
  LONG getErrorCode() const { return errorCode_; }
  void setErrorCode(LONG code) { errorCode_ = code; }
  // Stores the true-end-of-job choice for the port just added.
  DWORD SetTEOJ();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnDestroy();
  afx_msg void OnBnClickedRadioSingle();
  afx_msg void OnBnClickedRadioList();
  afx_msg void OnBnClickedCheckEnableteoj();
  afx_msg void OnBnClickedCheckTimeout();
  afx_msg void OnBnClickedButtonEditlist();
  afx_msg void OnBnClickedButtonHelp();
  afx_msg void OnEnChangeEditPortname();
  afx_msg void OnEnChangeEditAddress();
  afx_msg void OnNMClickList(NMHDR*, LRESULT*);
  afx_msg void OnLvnKeydownList(NMHDR*, LRESULT*);
  afx_msg void OnLvnInsertitemList(NMHDR*, LRESULT*);
  afx_msg LRESULT PopulatePrinterList(WPARAM text, LPARAM);
  afx_msg LRESULT RefreshPrinterList(WPARAM, LPARAM);
  afx_msg LRESULT DeleteAllItemsInPrinterList(WPARAM, LPARAM);
  afx_msg LRESULT DisplayOneorMorePrintersCouldNotBeDeleted(WPARAM, LPARAM);
  afx_msg LRESULT EnableAddPortRadioButtons(WPARAM enable, LPARAM);
  afx_msg LRESULT EnableControlsAfterItemSelectedInListCtrl(WPARAM, LPARAM);
  afx_msg LRESULT OnDeletionDone(WPARAM listWindowSet, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  bool UpdateFields();
  bool hasTeojControls() const;
  bool listMode() const;
  bool hasSelectedRow() const;
  std::string controlText(int id) const;
  void enableOk(bool on);
  void OnBnClickedOk();
  DWORD DeletePrinterThreadFunc();

  std::string addressText_;
  std::string portNameText_;
  LONG errorCode_ = 0;
  bool teojEnabled_ = false;
  bool timeoutEnabled_ = false;
  std::string timeoutText_;
  std::unique_ptr<DialogRunnable<AddPortDlg>> deleteRunnable_;
  std::unique_ptr<Thread> deleteThread_;
  bool okWasDisabled_ = false;
  LONG timeoutMinutes_ = 0;
  HMENU systemMenu_ = nullptr;
  std::vector<std::string> removedAddresses_;
  CListCtrl deviceList_;
  // While the deletion worker runs the dialog cannot end.
  bool workerRunning_ = false;
};

}  // namespace pmui
