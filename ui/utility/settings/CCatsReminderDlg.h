// The reminder of the usage-data (DIZO) participation: a short
// explanation, help, and a box (checked at first) by which the user asks to
// be reminded later. Closing records the choice and since when under the
// printer's key. ShowCatsHelp opens the programme's help topic; the DIZO
// wizard's pages use it too.
#pragma once

#include "ui/util/CPalette256.h"
#include "ui/util/transbkstatic.h"
#include "ui/utility/window/NeighbourWindows.h"

// The programme's help topic in the help file beside the utility library.
void ShowCatsHelp();

class CCatsReminderDlg : public CXKUChildDlg {
 public:
  static constexpr UINT kTemplate = 7093;

  CCatsReminderDlg();
  ~CCatsReminderDlg() override;

  BOOL m_bModal = 1;
  BOOL m_bResourceTitle = 1;
  CPalette256 m_Palette;
  transbkstatic m_Heading;
  transbkstatic m_ProgrammeText;  // 7095
  transbkstatic m_AnyTimeText;    // 7097
  CButton m_HelpButton;
  CButton m_CloseButton;
  CButton m_RemindBox;

 protected:
  // Messages the host's loop dispatches run in this library's module
  // state, so that its strings and templates are found.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override { OnCloseReminder(); }

 private:
  void OnCloseReminder();
};
