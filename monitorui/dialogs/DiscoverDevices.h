// The "Discover Devices" dialog: the user collects discovery targets, single
// devices by host name or address and whole subnets by address and mask;
// its owner hands them to the discovery wait dialog.
#pragma once

#include "platform/classlib/classlib.h"

#include <map>
#include <string>

namespace pmui {

class DiscoverDevices : public CDialog {
 public:
  explicit DiscoverDevices(CWnd* parent = nullptr);
  // Target -> mask ("" for a single device), in byte order of the targets.
  void GetDiscoverItems(std::map<std::string, std::string>& out) const {
    if (&out != &targets_) out = targets_;
  }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnBnClickedButtonAdd();
  afx_msg void OnBnClickedButtonRemove();
  afx_msg void OnBnClickedButtonHelp();
  afx_msg void OnBnClickedRadioHostnameIp();
  afx_msg void OnBnClickedRadioSubnet();
  afx_msg void OnNMClickListDiscoverlist(NMHDR*, LRESULT*);
  afx_msg void OnLvnKeydownListDiscoverlist(NMHDR*, LRESULT*);
  afx_msg LRESULT EnableControlsAfterItemSelectedInListCtrl(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl list_;
  std::map<std::string, std::string> targets_;
};

}  // namespace pmui
