/*
 * Draws three stacked tabs and turns clicks, arrow keys and outside calls into page switches on
 * the sheet. Init must come before painting, because it loads the pictures, and CreateRegions
 * before hit testing. Mouse handling runs through TabAt and Track, page switches through PageOfTab
 * and then ShowPage or SelectTab. Both of these update m_nCurrentTab, which picks the picture and
 * the focus frame and tells TabAt which tab to pass over.
 */
#include "ui/prefs/pages/PrinterTabButton.h"

#include "platform/classlib/moremessages.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/pages/PrinterPropSheet.h"

BEGIN_MESSAGE_MAP(PrinterTabButton, CGUIButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_PAINT()
ON_WM_SYSCOLORCHANGE()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace {

// A COLORREF holds blue in its high byte, so this is pure blue.
constexpr COLORREF kHoverText = 0xFF0000;
// How much of each tab's label rectangle the focus frame leaves out at the
// right and the bottom.
constexpr SIZE kFocusInset[3] = {{16, 6}, {26, 4}, {38, 6}};

}  // namespace

void PrinterTabButton::Init(UINT first, UINT second, UINT third, COLORREF transparent, int /*skinValue*/,
                            PrinterPropSheet* sheet, PPDevModeManager* manager, LONG autoMedia, int pageWidth,
                            int pageHeight) {
  m_skinIds = {first, second, third};
  m_crTransparent = transparent;
  LoadSkins();
  m_pSheet = sheet;
  m_pManager = manager;
  m_lAutoMedia = autoMedia;
  m_nPageWidth = pageWidth;
  m_nPageHeight = pageHeight;
  m_boldFont.SetBold(TRUE);
  // Every page is shown once so that all five windows exist; the first
  // page is left in front.
  if (m_pSheet) {
    // Page 0 has to come last, since the page activated last stays in front.
    for (int page : {4, 3, 1, 2, 0}) m_pSheet->SetActivePage(page);
    if (CPropertyPage* page = m_pSheet->GetActivePage()) page->MoveWindow(0, 0, m_nPageWidth, m_nPageHeight, FALSE);
  }
  m_nCurrentTab = 1;
}

void PrinterTabButton::LoadSkins() {
  const HINSTANCE bitmaps = PrefsLibrary::Instance().BitmapLibrary();
  // Each picture keeps its region for drawing.
  for (std::size_t i = 0; i < m_skins.size(); ++i)
    m_skins[i].LoadTransparent(bitmaps, m_skinIds[i], m_crTransparent, nullptr);
}

// With a client area of 200 by 300, a is 100 and the tabs span x 20 to 196 and y 45 to 108, 108 to
// 175 and 175 to 235. PtInRect leaves out the bottom edge, so y = 108 belongs to tab 2 alone.
void PrinterTabButton::CreateRegions() {
  CRect client;
  GetClientRect(&client);
  const int w = client.Width();
  const int a = client.Height() / 3;
  m_regions[0] = CRect(20, 45, w - 4, a + 8);
  m_regions[1] = CRect(20, a + 8, w - 4, 2 * a - 25);
  m_regions[2] = CRect(20, 2 * a - 25, w - 4, 3 * a - 65);
}

int PrinterTabButton::TabAt(CPoint point) const {
  for (int tab = 1; tab <= 3; ++tab)
    if (m_regions[tab - 1].PtInRect(point) && m_nCurrentTab != tab) return tab;
  return 0;
}

void PrinterTabButton::SetTabLabels(CWnd* const* labels, int count) {
  m_bLabelsSet = TRUE;
  m_nLabels = count < 3 ? count : 3;
  for (int i = 0; i < m_nLabels; ++i) {
    CRect rect;
    labels[i]->GetWindowRect(&rect);
    // The labels are the dialog's children, so their place goes through screen coordinates into
    // the button's own, where Paint draws the text.
    ScreenToClient(&rect);
    m_labelRects[i] = rect;
    labels[i]->GetWindowText(m_labels[i]);
    if (m_labels[i].GetLength() > 100) m_labels[i] = m_labels[i].Left(100);
    m_labelOrigins[i] = rect.TopLeft();
    labels[i]->ShowWindow(SW_HIDE);
  }
  Invalidate();
}

int PrinterTabButton::PageOfTab(int tab) const {
  switch (tab) {
    case 1:
      // A non-zero m_lAutoMedia settles on page 0 without asking the library. With 0, the
      // edition's setting decides between pages 4 and 0.
      return m_lAutoMedia == 0 && PrefsLibrary::Instance().Product().CompareSetting("IDO_AUTOMEDIASENSE_AUTOQUALITY", 0)
                 ? PrinterPropSheet::kQualityList
                 : PrinterPropSheet::kQuality;
    case 2:
      return PrinterPropSheet::kPaper;
    case 3:
      return PrinterPropSheet::kLayout;
    default:
      return -1;
  }
}

// Leaves the selector's own repaint to the caller. A page that no tab leads to, such as page 3, is
// shown but leaves m_nCurrentTab as it was.
void PrinterTabButton::ShowPage(int page) {
  if (!m_pSheet || page < 0) return;
  m_pSheet->SetActivePage(page);
  if (CPropertyPage* active = m_pSheet->GetActivePage()) {
    // Moving without a repaint and then invalidating the whole page gives one full redraw.
    active->MoveWindow(0, 0, m_nPageWidth, m_nPageHeight, FALSE);
    active->Invalidate();
  }
  for (int tab = 1; tab <= 3; ++tab)
    if (PageOfTab(tab) == page) m_nCurrentTab = tab;
}

// Unlike ShowPage, this refreshes a page that is already in front and repaints the selector
// itself. A tab outside 1 to 3 gives page -1 and changes nothing.
void PrinterTabButton::SelectTab(int tab) {
  const int page = PageOfTab(tab);
  if (!m_pSheet || page < 0) return;
  if (m_pSheet->GetActiveIndex() == page) m_pSheet->RefreshPage(page);
  else m_pSheet->SetActivePage(page);
  if (CPropertyPage* active = m_pSheet->GetActivePage()) {
    active->MoveWindow(0, 0, m_nPageWidth, m_nPageHeight, FALSE);
    active->Invalidate();
  }
  m_nCurrentTab = tab;
  Invalidate();
}

void PrinterTabButton::OnLButtonDown(UINT /*flags*/, CPoint point) {
  SetFocus();
  m_bPressed = TRUE;
  SetCapture();
  const int tab = TabAt(point);
  if (tab != 0 && tab != m_nCurrentTab) ShowPage(PageOfTab(tab));
  Invalidate();
  // A click on tab 2 has made it the current tab by now, so TabAt yields 0 and Track gives back
  // the capture taken above.
  Track(point);
}

void PrinterTabButton::OnLButtonUp(UINT /*flags*/, CPoint /*point*/) {
  ReleaseCapture();
  m_bPressed = FALSE;
}

void PrinterTabButton::OnMouseMove(UINT /*flags*/, CPoint point) { Track(point); }

// The pointer over another tab than the one in front takes the hand and
// the mouse; leaving the tabs gives both back.
void PrinterTabButton::Track(CPoint point) {
  const int tab = TabAt(point);
  if (tab != 0) {
    HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_HAND));
    // Saved just on entry from no tab; moving straight from one tab to another would otherwise
    // store the hand itself as the cursor to restore.
    if (!m_nHoverTab) m_hPreviousCursor = previous;
    // With the capture held, moves outside the window still arrive here, which is how the
    // pointer's leaving is noticed.
    if (GetCapture() != this) SetCapture();
    m_bPressed = TRUE;
    m_nHoverTab = tab;
  } else {
    if (m_nHoverTab && m_hPreviousCursor) ::SetCursor(m_hPreviousCursor);
    if (GetCapture() == this) ReleaseCapture();
    m_bPressed = FALSE;
    m_nHoverTab = 0;
  }
  // Repaints when the tab under the pointer changes, not on every move.
  if (tab != m_nLastHit) {
    m_nLastHit = tab;
    Invalidate();
  }
}

BOOL PrinterTabButton::PreTranslateMessage(MSG* message) {
  if (message->message != WM_KEYDOWN || message->hwnd != m_hWnd) return CGUIButton::PreTranslateMessage(message);
  switch (message->wParam) {
    case VK_TAB:
      return FALSE;
    case VK_RETURN:
    case VK_SPACE:
      // Enter and Space are consumed, so Enter on the tabs does not press the dialog's default
      // button.
      return TRUE;
    case VK_UP:
    case VK_DOWN: {
      // The ends do not wrap: Up on tab 1 gives 0, which shows no page, yet the key still counts
      // as handled.
      const int tab = m_nCurrentTab + (message->wParam == VK_UP ? -1 : 1);
      if (tab >= 1 && tab <= 3) ShowPage(PageOfTab(tab));
      // The page shown takes the focus; the arrows keep working on the tabs.
      SetFocus();
      if (m_pSheet) m_pSheet->Invalidate();
      Invalidate();
      return TRUE;
    }
    default:
      return CGUIButton::PreTranslateMessage(message);
  }
}

// Draws nothing itself: it keeps the state for Paint and asks for a repaint.
void PrinterTabButton::DrawItem(LPDRAWITEMSTRUCT item) {
  m_nItemState = item->itemState;
  if (item->itemAction & (ODA_SELECT | ODA_FOCUS)) Invalidate();
}

void PrinterTabButton::OnPaint() {
  CPaintDC dc(this);
  Paint(&dc);
}

void PrinterTabButton::Paint(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  // The index stays within 0 to 2 because Init, ShowPage and SelectTab set m_nCurrentTab to
  // nothing but 1, 2 or 3.
  m_skins[m_nCurrentTab - 1].TransBlt(dc, 0, 0, 0, 0);
  if (m_bLabelsSet) {
    dc->SetBkColor(::GetSysColor(COLOR_BTNFACE));
    dc->SetBkMode(TRANSPARENT);
    for (int i = 0; i < m_nLabels; ++i) {
      CFont* old = dc->SelectObject(m_boldFont.GetFont());
      dc->SetTextColor(m_nHoverTab == i + 1 ? kHoverText : RGB(0, 0, 0));
      dc->TextOut(m_labelOrigins[i].x, m_labelOrigins[i].y, m_labels[i]);
      dc->SelectObject(old);
    }
  }
  if (GetFocus() == this || m_nItemState == ODS_FOCUS) {
    // A label 100 by 30 on tab 2 gets a frame of 74 by 26. DrawFocusRect inverts pixels, so it
    // relies on the background having been filled afresh above; a second call on the same spot
    // would erase the frame.
    CRect frame = m_labelRects[m_nCurrentTab - 1];
    frame.right -= kFocusInset[m_nCurrentTab - 1].cx;
    frame.bottom -= kFocusInset[m_nCurrentTab - 1].cy;
    ::DrawFocusRect(dc->GetSafeHdc(), &frame);
  }
}

// Paint asks for the button-face colour each time, so just the pictures are loaded again here.
void PrinterTabButton::OnSysColorChange() {
  LoadSkins();
  Invalidate();
}
