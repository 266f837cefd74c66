// The registration reminder's choice: whether the reminder is to come
// again. OK stores the choice and its date under the printer's key; the
// preload file of the maker's installation may set where the box starts.
#pragma once

#include "ui/util/CPalette256.h"
#include "ui/util/transbkstatic.h"
#include "ui/utility/window/NeighbourWindows.h"

// Stores a reminder's choice under the window printer's key: the flag
// named by `flagOption` (1 or 0) and, when reminding, today's date under
// the name of `dateOption`, else that value removed. A flag that cannot
// be written (a user who may not write the machine's keys) is logged.
void StoreReminderChoice(LPCSTR flagOption, LPCSTR dateOption, bool remind);

class CReminderChoiceDlg : public CXKUChildDlg {
 public:
  static constexpr UINT kTemplate = 7085;

  explicit CReminderChoiceDlg(CWnd* parent = nullptr);
  ~CReminderChoiceDlg() override;

  // Where a remind-me box starts for a preload value: 1 checked (no value,
  // the marker of a missing key, or "1"), 0 unchecked ("0"), -1 as the
  // template has it. This dialog's marker is "Default"; the post-install
  // confirmation page takes the edition's.
  static int CheckForPreload(const CString& value, const CString& defaultMarker = "Default");

  BOOL m_bModal = 1;
  transbkstatic m_Heading;
  transbkstatic m_Text;
  CButton m_RemindBox;
  CButton m_OkButton;
  CPalette256 m_Palette;

 protected:
  // Messages the host's loop dispatches run in this library's module
  // state, so that its strings and templates are found.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}

 private:
  void OnRemember();
};
