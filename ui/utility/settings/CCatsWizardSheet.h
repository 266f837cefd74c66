// The usage-data (DIZO) participation wizard: a sheet without tabs whose
// welcome page asks the user to take part and whose thank-you page ends
// it. Declining, or closing the sheet before taking part, records that the
// user does not take part and shows the reminder. The utility window runs
// it modeless for its topics (tracked by the window's pointer, which it
// clears when its window goes); the advanced page runs it modally.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CDataRetriever.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CWizardSheet.h"

#include <functional>
#include <memory>

class CCatsWelcomePage;
class CCatsThankYouPage;

class CCatsWizardSheet : public CWizardSheet {
 public:
  static constexpr UINT kCaption = 7056;
  static constexpr UINT kIcon = 6071;

  explicit CCatsWizardSheet(CWnd* pParentWnd = nullptr);
  ~CCatsWizardSheet() override;

  // Modeless use: `slot` is cleared when the sheet's window is gone, and the
  // sheet then deletes itself once the handler that ended it has returned.
  template <class T>
  void Track(T*& slot) {
    m_forget = [&slot] { slot = nullptr; };
  }
  // Modeless, no parent, shown.
  BOOL CreateModeless();
  // The welcome page's take-part button: the user's answer stands, so the
  // close box no longer turns it into a refusal.
  void NoteParticipation() { m_bParticipated = true; }

  BOOL OnInitDialog() override;

  std::unique_ptr<CCatsWelcomePage> m_pWelcomePage;
  std::unique_ptr<CCatsThankYouPage> m_pThankYouPage;
  CPalette256 m_Palette;
  CDataRetriever m_DataRetriever;

 protected:
  // Messages the host's loop dispatches run in this library's module
  // state, so that its strings and pictures are found.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  afx_msg LRESULT OnCatsClose(WPARAM wParam, LPARAM lParam);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
  afx_msg void OnSysColorChange();
  DECLARE_MESSAGE_MAP()

 private:
  bool m_bParticipated = false;
  bool m_bModeless = false;
  std::function<void()> m_forget;
};

// Shows the usage-data reminder modally, captioned with the printer's name,
// as a refusal of the wizard does.
void RunCatsReminder();
