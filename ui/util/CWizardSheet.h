// The sheet the printer utility window and its wizards build their page
// sequences on: a property sheet stripped to its page area. The standard
// buttons never show; the pages bring their own navigation and drive the
// sheet through MoveForwardPage, MoveBackPage, ShowPageNumber and
// ExitWizard. A derived class that embeds the sheet in another window fills
// the placement rectangle, and the sheet takes that place.
#pragma once

#include "platform/classlib/classlib.h"

class CWizardSheet : public CPropertySheet {
 public:
  DECLARE_DYNAMIC(CWizardSheet)

  // Answers of the navigation operations.
  static constexpr int kDone = 1001;
  static constexpr int kRefused = 1002;

  // The parent is not kept: the sheet is made without caption or parent
  // either way, as its owners expect.
  explicit CWizardSheet(CWnd* pParent = nullptr);
  CWizardSheet(CRect& rect, CWnd* pParent);

  void NoTabs() { m_bNoTabs = TRUE; }
  void SetDistanceFromTop(int distance) { m_nDistanceFromTop = distance; }

  int GetCurrentPage() const { return GetActiveIndex(); }
  int GetTotalPages() const { return GetPageCount(); }
  int MoveForwardPage();
  int MoveBackPage();
  // kRefused for a page outside the sheet; else that page shows.
  int ShowPageNumber(int page);
  // Ends the modal run of the sheet; DoModal answers `result`.
  void ExitWizard(int result);
  void SetWizardTitle(const char* title) { SetTitle(title, 0); }
  void SetWizardTitle(UINT id);

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

  // Read by the pages of the printer utility window when they close the
  // sheet: set, they end its modal run; clear, they destroy its window.
  int m_nModal = 1;
  BOOL m_bSystemMenu = FALSE;

 protected:
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  DECLARE_MESSAGE_MAP()

 protected:
  // Left, top, right, bottom; a non-zero right edge selects the placed layout.
  int m_nLeft = 0;
  int m_nTop = 0;
  int m_nRight = 0;
  int m_nBottom = 0;
  BOOL m_bNoTabs = FALSE;
  int m_nDistanceFromTop = 0;

 private:
  bool IsLastPage() const { return GetPageCount() == GetActiveIndex() + 1; }
  // Hides and disables OK, Cancel, Apply and Help where they exist.
  void HideStandardButtons();
  void HideTabsWhenAsked(CWnd* tabs);
  void LayOutPlaced(CWnd* tabs);
  void LayOutPageArea(CWnd* tabs);

  // ExitWizard's result, answered by DoModal instead of the closing button's.
  int m_nExitResult = 0;
  bool m_bExited = false;
  CBrush m_background;
};
