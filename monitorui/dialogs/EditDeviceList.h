// The "Edit Device List" dialog: the addresses of the stored network
// printers; rows removed here are deleted by the add-port dialog after OK,
// while discovery and import store printers at once, and export writes
// the listed printers to a print server list file. Import and export run
// on worker threads while the dialog shows a status row.
#pragma once

#include "export/Common/Thread.h"
#include "monitorui/core/PrintServerList.h"
#include "monitorui/dialogs/DialogRunnable.h"
#include "platform/classlib/classlib.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pmui {

// Asks the user for the path of a print server list file with the system's
// file dialog: the save form proposes "adapters.lst" and asks before
// replacing a file, the open form takes only a file that exists. False
// when the user cancelled.
bool askListFile(CWnd* parent, bool save, std::string& path);

class EditDeviceList : public CDialog {
 public:
  explicit EditDeviceList(CWnd* parent = nullptr);
  ~EditDeviceList() override;
  void GetDeviceListToRemove(std::vector<std::string>& out) const { out = toRemove_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnDestroy();
  afx_msg void OnBnClickedButtonDiscover();
  afx_msg void OnBnClickedButtonImport();
  afx_msg void OnBnClickedButtonExport();
  afx_msg void OnBnClickedButtonSelectall();
  afx_msg void OnBnClickedButtonRemove();
  afx_msg void OnBnClickedButtonHelp();
  afx_msg void OnLvnInsertitemListDevicelist(NMHDR*, LRESULT*);
  afx_msg void OnNMClickListDevicelist(NMHDR*, LRESULT*);
  afx_msg void OnLvnKeydownListDevicelist(NMHDR*, LRESULT*);
  afx_msg LRESULT PopulatePrinterList(WPARAM text, LPARAM);
  afx_msg LRESULT RefreshPrinterList(WPARAM, LPARAM);
  afx_msg LRESULT EnableControlsAfterItemSelectedInListCtrl(WPARAM, LPARAM);
  afx_msg LRESULT UpdateDeviceListToRemove(WPARAM, LPARAM);
  afx_msg LRESULT OnWorkerDone(WPARAM import, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  DWORD ImportPrintersThreadFunc();
  DWORD ExportPrintersThreadFunc();
  void enterBusy(const std::string& statusRow, bool import);
  void enable(int id, bool on);
  bool isEnabled(int id) const;
  void enableSystemClose(bool on);

  CListCtrl list_;
  std::vector<std::string> toRemove_;
  std::unique_ptr<DialogRunnable<EditDeviceList>> importRunnable_;
  std::unique_ptr<Thread> importThread_;
  std::string discoveryParameters_;
  bool exportWasDisabled_ = false;
  bool removeWasDisabled_ = false;
  bool selectAllWasDisabled_ = false;
  bool importWasDisabled_ = false;
  std::unique_ptr<DialogRunnable<EditDeviceList>> exportRunnable_;
  std::unique_ptr<Thread> exportThread_;
  std::string importPath_;
  std::vector<std::string> exportAddresses_;
  bool busy_ = false;
  ListError importError_;
};

}  // namespace pmui
