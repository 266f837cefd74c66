// The modeless main dialog of the network configuration library: the
// devices the program found, the address of the chosen one, the remote
// subnets that discovery searches, and (during an installation) the port
// to install to. It does no network work itself: each action goes to the
// program's callback, which answers on this thread from inside the
// dialog's message handling and may replace the lists (CURefresh) or end
// the dialog (CUTerminate) while it runs; the handlers touch no state of a
// list after a callback without looking again.
#pragma once

#include "hostdialogs/cu/ConfigUtilityInterface.h"
#include "platform/classlib/classlib.h"

#include <string>
#include <vector>

class ConfigUtilityDialog : public CDialog {
 public:
  // `strings`: the module whose string table holds the texts.
  ConfigUtilityDialog() = default;

  void setup(HINSTANCE strings, HBITMAP picture, bool install, CUCALLBACK callback);
  // Copies the records: the caller's arrays need not outlive the call.
  void setLists(const PRINTERPORTINFO* ports, int portCount, const SUBNETINFO* subnets, int subnetCount);
  const std::vector<PRINTERPORTINFO>& ports() const { return ports_; }

  // A text of the resource library (empty when missing).
  std::string text(UINT id) const;

  // A record's text field as a string, never past the field's end.
  template <std::size_t N>
  static std::string field(const char (&value)[N]) {
    std::size_t length = 0;
    while (length < N && value[length] != '\0') ++length;
    return std::string(value, length);
  }
  // Four decimal numbers from 0 to 255 joined by dots, nothing else.
  static bool isDottedAddress(const std::string& text);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSetAddress();
  afx_msg void OnRefresh();
  afx_msg void OnAddSubnet();
  afx_msg void OnRemoveSubnet();
  afx_msg void OnSaveSubnets();
  afx_msg void OnInstall();
  afx_msg void OnDeviceChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void fillDevices();
  void fillSubnets();
  int selectedDevice() const;
  void tell(UINT textId, UINT icon = MB_ICONEXCLAMATION);
  std::int32_t call(std::int32_t request, void* data, std::int32_t value);

  HINSTANCE strings_ = nullptr;
  HBITMAP picture_ = nullptr;
  bool install_ = false;
  CUCALLBACK callback_ = nullptr;
  std::vector<PRINTERPORTINFO> ports_;
  std::vector<SUBNETINFO> subnets_;
  CListCtrl devices_;
  CListBox subnetList_;
};

// The small window that shows while the program talks to the network.
class WaitDialog : public CDialog {
 public:
  WaitDialog() = default;
};
