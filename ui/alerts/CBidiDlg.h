// The printer's two-way communication setting, opened from the
// no-communication window: a check box over the per-printer DWORD "Bidi"
// (1 on, anything else off) of its "XKU" settings key.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CRegistry.h"
#include "ui/util/transbkstatic.h"

namespace alerts {

class CBidiDlg : public CDialog {
 public:
  CBidiDlg();
  void SetAlertInfo(const CString& caption, const CString& printer);
  // The state as last read or stored.
  DWORD State() const { return m_dwBidi; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // Opens (or makes) the printer's key; a registry failure is thrown.
  void OpenKey();

  CString m_caption;
  CString m_printer;
  DWORD m_dwBidi = 1;
  CRegistry m_registry;
  transbkstatic m_heading;
  transbkstatic m_message;
  transbkstatic m_note;
};

}  // namespace alerts
