// The tab selector of the preferences window: three stacked tabs drawn
// from the skin picture of the tab in front, whose click or arrow key shows
// the page of that tab in the page container. The tab under the mouse that
// is not in front shows its label in blue and the hand cursor.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CTransparentBmp.h"

#include <array>

class PPDevModeManager;
class PrinterPropSheet;

class PrinterTabButton : public CGUIButton {
 public:
  PrinterTabButton() = default;

  // The three skin pictures (tab 1, 2, 3 in front) and their see-through
  // colour; shows every page once (the container makes their windows) and
  // leaves page 0 in front. `skinValue` is kept for the skin.
  void Init(UINT first, UINT second, UINT third, COLORREF transparent, int skinValue, PrinterPropSheet* sheet,
            PPDevModeManager* manager, LONG autoMedia, int pageWidth, int pageHeight);
  void CreateRegions();
  // The label windows of the three tabs, read once; the button draws their
  // texts itself, so the windows are hidden.
  void SetTabLabels(CWnd* const* labels, int count);
  // Shows the page of tab 1, 2 or 3; the page already in front is refreshed.
  void SelectTab(int tab);
  void Paint(CDC* dc);

  int CurrentTab() const { return m_nCurrentTab; }
  int HoverTab() const { return m_nHoverTab; }
  // The page tab 1 shows: the quality page with a paper-type list when
  // neither the port nor the edition senses the paper type.
  int PageOfTab(int tab) const;
  // The tab under `point` (button coordinates), 0 over none and over the
  // tab in front.
  int TabAt(CPoint point) const;

  BOOL PreTranslateMessage(MSG* message) override;
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnPaint();
  afx_msg void OnSysColorChange();
  afx_msg UINT OnGetDlgCode() { return DLGC_WANTARROWS; }
  DECLARE_MESSAGE_MAP()

 private:
  void ShowPage(int page);
  void Track(CPoint point);
  void LoadSkins();

  PPDevModeManager* m_pManager = nullptr;
  PrinterPropSheet* m_pSheet = nullptr;
  int m_nPageWidth = 0;
  int m_nPageHeight = 0;
  LONG m_lAutoMedia = 0;
  int m_nCurrentTab = 1;
  int m_nHoverTab = 0;
  int m_nLastHit = 0;
  std::array<CRect, 3> m_regions{};
  std::array<CRect, 3> m_labelRects{};
  std::array<CString, 3> m_labels;
  std::array<CPoint, 3> m_labelOrigins{};
  int m_nLabels = 0;
  BOOL m_bLabelsSet = FALSE;
  UINT m_nItemState = 0;
  BOOL m_bPressed = FALSE;
  HCURSOR m_hPreviousCursor = nullptr;
  std::array<UINT, 3> m_skinIds{};
  COLORREF m_crTransparent = 0;
  std::array<CTransparentBmp, 3> m_skins;
  CGUIFont m_boldFont;
};
