/*
 * Shows a picture button for each layout choice other than normal and draws a line to each from
 * the left edge. A click goes to the layout page's Take, which changes the settings and switches
 * the sub-page, so no choice is stored here. Pictures, buttons and rows are three arrays with one
 * shared index. The layout page has to hand over the row heights with SetRows before the lines can
 * meet its own.
 */
#include "ui/prefs/layout/LayoutOverviewPropPage.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/layout/LayoutPropPage.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/util/CMemDC.h"
#include "ui/util/SkinColours.h"

using C = LayoutChoiceRules;

namespace {


// The pictures in the order of the rows: banner, mirror, pages per sheet,
// poster, booklet, borderless.
struct Picture {
  UINT control;
  UINT bitmap;
};
// The index is shared with m_buttons and m_rows, and must follow the order in which the layout
// page fills the rows. A change here alone would join lines to the wrong pictures.
constexpr Picture kPictures[6] = {
    {IDC_OVERVIEW_BANNER, IDB_OVERVIEW_BANNER},   {IDC_OVERVIEW_MIRROR, IDB_OVERVIEW_MIRROR},
    {IDC_OVERVIEW_NUP, IDB_OVERVIEW_NUP},         {IDC_OVERVIEW_POSTER, IDB_OVERVIEW_POSTER},
    {IDC_OVERVIEW_BOOKLET, IDB_OVERVIEW_BOOKLET}, {IDC_OVERVIEW_BORDERLESS, IDB_OVERVIEW_BORDERLESS}};
// The place of borderless in the table above; it has to move with that entry.
constexpr std::size_t kBorderlessRow = 5;

}  // namespace

BEGIN_MESSAGE_MAP(LayoutOverviewPropPage, LayoutSubPage)
ON_WM_ERASEBKGND()
ON_BN_CLICKED(IDC_OVERVIEW_BANNER, OnBanner)
ON_BN_CLICKED(IDC_OVERVIEW_MIRROR, OnMirror)
ON_BN_CLICKED(IDC_OVERVIEW_NUP, OnNup)
ON_BN_CLICKED(IDC_OVERVIEW_POSTER, OnPoster)
ON_BN_CLICKED(IDC_OVERVIEW_BOOKLET, OnBooklet)
ON_BN_CLICKED(IDC_OVERVIEW_BORDERLESS, OnBorderless)
END_MESSAGE_MAP()

LayoutOverviewPropPage::LayoutOverviewPropPage() : LayoutSubPage(IDD_LAYOUT_OVERVIEW, {}, {}) {}

BOOL LayoutOverviewPropPage::OnInitDialog() {
  LayoutSubPage::OnInitDialog();
  m_bBorderless = PrefsLibrary::Instance().Product().CompareSetting("IDO_SUPPORT_E2E", 1) != 0;
  const HMODULE bitmaps = PrefsLibrary::Instance().BitmapLibrary();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    if (i == kBorderlessRow && !m_bBorderless) {
      if (CWnd* hidden = GetDlgItem(kPictures[i].control)) hidden->ShowWindow(SW_HIDE);
      // The button is left without a window of its own, and the check of m_hWnd in OnEraseBkgnd
      // then skips drawing it.
      continue;
    }
    if (m_buttons[i].SubclassDlgItem(kPictures[i].control, this))
      m_buttons[i].Initialize(bitmaps, kPictures[i].bitmap, kPictures[i].bitmap, kSkinTransparent, 0);
  }
  if (m_pManager) {
    const LONG port = m_pManager->GetPortType();
    // For the same port types the layout page disables its booklet radio, so the two lists have to
    // agree.
    if (port == 5 || port == 6 || port == 7 || port == 10)
      if (CWnd* booklet = GetDlgItem(IDC_OVERVIEW_BOOKLET)) booklet->EnableWindow(FALSE);
  }
  return TRUE;
}

// Also true without a manager, so that one test in the click handlers covers both reasons to
// ignore a click.
bool LayoutOverviewPropPage::CustomSize() const { return !m_pManager || m_pManager->Paper().GetPaperSize() == 256; }

void LayoutOverviewPropPage::OnBanner() {
  if (!CustomSize()) m_pLayout->Take(C::kBanner);
}
void LayoutOverviewPropPage::OnMirror() {
  // Mirror is the one choice here that a custom size does not rule out; the layout page leaves its
  // radio enabled then too.
  if (m_pManager) m_pLayout->Take(C::kMirror);
}
void LayoutOverviewPropPage::OnNup() {
  if (!CustomSize()) m_pLayout->Take(C::kNup);
}
void LayoutOverviewPropPage::OnPoster() {
  if (!CustomSize()) m_pLayout->Take(C::kPoster);
}
void LayoutOverviewPropPage::OnBooklet() {
  if (!CustomSize()) m_pLayout->Take(C::kBooklet);
}
void LayoutOverviewPropPage::OnBorderless() {
  if (!CustomSize() && m_bBorderless) m_pLayout->Take(C::kBorderless);
}

BOOL LayoutOverviewPropPage::OnEraseBkgnd(CDC* target) {
  CRect client;
  GetClientRect(&client);
  CMemDC dc(target, client);
  m_palette.Use(&dc);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  CPen* previous = dc.SelectObject(&shadow);
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    if (i == kBorderlessRow && !m_bBorderless) continue;
    CWnd* button = GetDlgItem(kPictures[i].control);
    // The heights in m_rows belong to the layout page's client area, so without its window they
    // cannot be converted.
    if (!button || !m_pLayout || !m_pLayout->m_hWnd) continue;
    // The row is the layout page's height; the line continues it here.
    POINT start{0, m_rows[i]};
    ::MapWindowPoints(m_pLayout->m_hWnd, m_hWnd, &start, 1);
    CRect place;
    button->GetWindowRect(&place);
    ScreenToClient(&place);
    dc.MoveTo(0, start.y);
    // The line runs 20 pixels into the picture's rectangle. The buttons are drawn afterwards and
    // so lie over its end.
    dc.LineTo(place.left + 20, start.y);
  }
  // The local pen must be out of the DC before it is destroyed at the end of the function.
  dc.SelectObject(previous);
  // The buttons are drawn by their owner, in this order.
  for (std::size_t i : {0u, 3u, 4u, 1u, 2u, 5u})
    if (m_buttons[i].m_hWnd) m_buttons[i].DrawButton(&dc);
  return TRUE;
}
