// The print-head alignment wizard: on construction it picks its pages for
// the cartridges in the printer and the edition's choice of automatic
// alignment; its pages print the alignment pattern through it, move on by
// page index and end it themselves. The utility window runs it modeless
// (tracked by the window's pointer, which it clears when its window goes);
// the cartridge flows run it modally and delete it.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CWizardSheet.h"
#include "ui/utility/wizards/AlignmentPlan.h"

#include <functional>
#include <memory>
#include <vector>

class CAlignementPage1;
class CAlignementPage2;
class CAlignementPage3;
class CAlignementCartPage2;
class CAlignementPhotoCartPage2;
class CAlignementSingleCartPage2;
class CAutoAlignementPage1;
class CAutoAlignementPage2;

class CAlignWizardSheet : public CWizardSheet {
 public:
  DECLARE_DYNAMIC(CAlignWizardSheet)
  explicit CAlignWizardSheet(CWnd* pParent);
  ~CAlignWizardSheet() override;

  // Modeless use: `slot` is cleared when the sheet's window is gone, and the
  // sheet then deletes itself once the host's call has returned.
  template <class T>
  void Track(T*& slot) {
    m_forget = [&slot] { slot = nullptr; };
  }
  // Modeless, no parent, shown.
  BOOL CreateModeless();

  // Prints the alignment pattern; the page to show next (the automatic
  // set's index), or 0 when nothing was printed.
  int PrintTheAlignment(BOOL bAutomaticAlignment, BOOL bAutoAlignCheck);
  // Shows the page that a print's result selects in this sheet's set.
  void ShowPrintedPage(int result);
  const std::vector<AlignPage>& Pages() const { return m_pages; }

  BOOL OnInitDialog() override;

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
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<AlignPage> m_pages;
  // Pages in the order they are deleted.
  std::unique_ptr<CAlignementPage1> m_pPage1;
  std::unique_ptr<CAlignementPage2> m_pPage2;
  std::unique_ptr<CAlignementPage3> m_pPage3;
  std::unique_ptr<CAlignementCartPage2> m_pCartPage2;
  std::unique_ptr<CAlignementSingleCartPage2> m_pSingleCartPage2;
  std::unique_ptr<CAutoAlignementPage1> m_pAutoPage1;
  std::unique_ptr<CAutoAlignementPage2> m_pAutoPage2;
  std::unique_ptr<CAlignementPhotoCartPage2> m_pPhotoCartPage2;
  CPalette256 m_Palette;
  bool m_bModeless = false;
  std::function<void()> m_forget;
};
