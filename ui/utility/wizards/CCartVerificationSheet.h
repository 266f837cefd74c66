// The cartridge verification wizard: guides a cartridge installation or
// change and checks the result. Its mode (the topic that opened it) and the
// edition choose the pages: installation instructions first, then the page
// that reports problems, asks which cartridge sits in a single holder, or
// shows the edition's cartridge information. Its cartridge test either
// keeps the person on the result page or finishes the flow: the change
// count reset, an alignment where the device asks for one, a pending
// cartridge problem notice, the sheet closed. The utility window runs it
// modally, or modeless tracked by its pointer.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CWizardSheet.h"

#include <functional>
#include <memory>

class CCartVerificationPage1;
class CCartVerificationPage1AIO;
class CCartInformation;
class CSingleCartVerifcaionPage2;
class CColorSortVerifcaionPage2;
class CCartProblemRpt;

class CCartVerificationSheet : public CWizardSheet {
 public:
  DECLARE_DYNAMIC(CCartVerificationSheet)
  // Posted to a modeless sheet: its first test runs once its window exists.
  static constexpr UINT kTestMessage = WM_APP + 0x109;
  // The timer of a deferred start, and its delay after the sheet is shown.
  static constexpr UINT_PTR kStartTimer = 1;
  static constexpr UINT kStartDelay = 750;
  // What a deferred start does on the page the sheet shows, as if the
  // person pressed that button: check the cartridges again, cancel, order
  // supplies, back to the instructions.
  enum StartAction : int { kCheckAgain = 6, kCancel = 7, kOrderSupplies = 8, kBackToInstructions = 9 };

  CCartVerificationSheet(int mode, CWnd* parent);
  ~CCartVerificationSheet() override;

  // Modeless use: `slot` is cleared when the sheet's window is gone, and the
  // sheet then deletes itself once the host's call has returned.
  template <class T>
  void Track(T*& slot) {
    m_forget = [&slot] { slot = nullptr; };
  }
  // Modeless, no parent, shown; FALSE for a sheet without pages.
  BOOL CreateModeless();

  BOOL OnInitDialog() override;
  // Stays on the result page while the cartridges are not in order; ends
  // the flow otherwise.
  void TestCartStatus();
  // Closes the sheet from one of its pages or from its own test; a
  // modeless sheet reports its end to the window unless a colour-sort
  // topic opened it.
  void CloseSheet(bool reportEnd);

  std::unique_ptr<CCartVerificationPage1> m_pCartVerifyPage1;
  std::unique_ptr<CCartVerificationPage1AIO> m_pCartVerifyPage1AIO;
  std::unique_ptr<CCartInformation> m_pCartInfoPage;
  std::unique_ptr<CSingleCartVerifcaionPage2> m_pSingleCartPage2;
  std::unique_ptr<CColorSortVerifcaionPage2> m_pColorSortPage2;
  std::unique_ptr<CCartProblemRpt> m_pCartProblemRpt;
  BYTE m_bSheetInitialized = 0;
  // Set by the creator: the sheet performs m_nStartAction a moment after it
  // is shown, once the person has seen the page.
  BYTE m_bDeferredStart = 0;
  int m_nStartAction = 0;
  int m_iSheetStyle;

 protected:
  // Messages the host's loop dispatches run in this library's module
  // state, so that its strings and pictures are found.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  afx_msg void OnSysColorChange();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnTestMessage(WPARAM, LPARAM);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  // The first page of the edition: the all-in-one instructions or the
  // standard ones.
  CPropertyPage* AddFirstPage();
  // The page after the instructions.
  void AddResultPage(int problemStyle, BYTE infoBackButton);
  bool ColorSortTopic() const;
  // The button of the shown page that performs `action`; 0 when the page
  // has none.
  UINT StartActionButton(int action);

  CPalette256 m_Palette;
  bool m_bModeless = false;
  bool m_bClosed = false;
  std::function<void()> m_forget;
};
