// The printer's two-way communication setting, opened from the
// no-communication window: a check box over the per-printer DWORD "Bidi"
// (1 on, anything else off) of its "XKU" settings key. Skinned as the alert
// windows are, without their topmost steps.
#pragma once

#include "ui/alerts/AlertDialog.h"
#include "ui/util/CRegistry.h"
#include "ui/util/transbkstatic.h"

namespace alerts {

class CBidiDlg : public AlertDialog {
 public:
  CBidiDlg();
  void SetBidiInfo(const CString& caption, const CString& printer);
  // The state as last read or stored.
  DWORD State() const { return m_dwBidi; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // Opens (or makes) the printer's key; a registry failure is thrown.
  void OpenKey();

  CString m_printer;
  DWORD m_dwBidi = 1;
  CRegistry m_registry;
  transbkstatic m_heading;
  transbkstatic m_message;
  transbkstatic m_note;
};

}  // namespace alerts
