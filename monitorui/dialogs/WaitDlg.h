// The "Discovery in Progress" window: runs one network discovery of the
// communication system on a worker thread and closes when it has ended,
// keeping the thread's other windows responsive meanwhile.
#pragma once

#include "export/Common/Thread.h"
#include "monitorui/dialogs/DialogRunnable.h"
#include "platform/classlib/classlib.h"

#include <memory>
#include <string>
#include <vector>

namespace pmui {

struct DiscoverItem {
  std::string address;  // address, host name or subnet address
  std::string mask;     // empty for a single address or host name
};

// The discovery parameters for a list of items: addresses and host names
// in one request, subnets in a second one; an empty text where there is
// none. `resolveAddresses` is the value of the subnet request. The
// registered network transport's own search gets both lists in one text
// (its "Address" and "Subnets"), empty when there is nothing to ask.
struct DiscoveryRequests {
  std::string addresses;
  std::string subnets;
  std::string networkSearch;
};
DiscoveryRequests buildDiscoveryRequests(const std::vector<DiscoverItem>& items, DWORD resolveAddresses);

class WaitDlg : public CDialog {
 public:
  explicit WaitDlg(CWnd* parent = nullptr);
  ~WaitDlg() override;
  void SetDiscoverItems(const std::vector<DiscoverItem>& items);

 protected:
  afx_msg void OnPaint();
  afx_msg LRESULT OnDiscoverPrinter(WPARAM, LPARAM);
  void OnCancel() override {}
  DECLARE_MESSAGE_MAP()

 private:
  DWORD DiscoverDevicesThreadFunc();

  bool firstPaint_ = true;
  std::vector<DiscoverItem> items_;
  std::unique_ptr<DialogRunnable<WaitDlg>> runnable_;
  std::unique_ptr<Thread> thread_;
  // One event per dialog, so that a discovery never finds another one's
  // end already signalled.
  HANDLE event_ = nullptr;
};

}  // namespace pmui
