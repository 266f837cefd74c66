#include "ui/prefs/layout/PosterGridPage.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/layout/CPosterPagesDlg.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/prefs/layout/PosterSizeFlags.h"
#include "ui/util/CMemDC.h"
#include "ui/util/SkinColours.h"

namespace {


// The up and down pictures of each cell.
struct Images {
  UINT up;
  UINT down;
};
Images imagesOf(int size, int cell) {
  if (size == 2) return {static_cast<UINT>(5224 + cell), static_cast<UINT>(5228 + cell)};
  if (size == 3) {
    if (cell == 0) return {5240, 5241};
    if (cell == 8) return {5232, 5249};
    return {static_cast<UINT>(5233 + cell - 1), static_cast<UINT>(5242 + cell - 1)};
  }
  constexpr Images kLast[9] = {{5267, 5268}, {5269, 5270}, {5272, 5273}, {5274, 5275},
                               {5276, 5271}, {5282, 5279}, {5280, 5281}, {5250, 5278}};
  if (cell == 0) return {5277, 5251};
  if (cell <= 7) return {static_cast<UINT>(5252 + 2 * (cell - 1)), static_cast<UINT>(5253 + 2 * (cell - 1))};
  return kLast[cell - 8];
}

UINT templateOf(int size) { return size == 2 ? IDD_POSTER_GRID_2 : size == 3 ? IDD_POSTER_GRID_3 : IDD_POSTER_GRID_4; }
UINT firstCellOf(int size) { return size == 2 ? IDC_GRID_2_FIRST : size == 3 ? IDC_GRID_3_FIRST : IDC_GRID_4_FIRST; }

}  // namespace

BEGIN_MESSAGE_MAP(PosterGridPage, CPropertyPage)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

PosterGridPage::PosterGridPage(int size)
    : CPropertyPage(templateOf(size)), m_size(size), m_firstCell(firstCellOf(size)) {}

void PosterGridPage::SetManager(PPDevModeManager* manager, CPosterPagesDlg* dialog) {
  m_pManager = manager;
  m_pDialog = dialog;
}

bool PosterGridPage::SizeFlag() const {
  return m_pManager && m_pManager->Layout().GetSlot(prefs::PosterSizeFlagSlot(m_size)) == 1;
}

BOOL PosterGridPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const HINSTANCE resources = AfxGetResourceHandle();
  if (HMODULE bitmaps = PrefsLibrary::Instance().BitmapLibrary()) AfxSetResourceHandle(bitmaps);
  for (int cell = 0; cell < CellCount(); ++cell) {
    auto button = std::make_unique<COwnButton>();
    if (!button->SubclassDlgItem(m_firstCell + cell, this)) continue;
    const Images images = imagesOf(m_size, cell);
    button->Initialize(images.up, images.down, kSkinTransparent, 0);
    // Only the page decides whether a cell looks raised or lowered.
    button->m_bLookByOwner = TRUE;
    m_cells[cell] = std::move(button);
  }
  AfxSetResourceHandle(resources);
  m_palette.Create();
  const bool stored = SizeFlag();
  for (int cell = 0; cell < CellCount(); ++cell)
    m_chosen[cell] = stored && m_pManager->Layout().GetPosterPage(cell) == 1 ? 1 : 0;
  return TRUE;
}

void PosterGridPage::Show(int cell, bool raised) {
  if (!m_cells[cell]) return;
  if (raised) m_cells[cell]->RaiseButton();
  else m_cells[cell]->LowerButton();
  m_cells[cell]->Invalidate();
}

BOOL PosterGridPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Of the palette messages only the smallest grid answers its own; the
  // cells of every grid draw in the palette.
  const bool paletteMessage = message == WM_PALETTECHANGED || message == WM_QUERYNEWPALETTE;
  if ((m_size == 2 || !paletteMessage) && m_palette.OnMessage(this, message, wParam, lParam, result)) return TRUE;
  return CPropertyPage::OnWndMsg(message, wParam, lParam, result);
}

BOOL PosterGridPage::OnEraseBkgnd(CDC* target) {
  CRect client;
  GetClientRect(&client);
  {
    CMemDC dc(target, client);
    m_palette.Use(&dc);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  }
  if (!m_pManager) return TRUE;
  // The second array is what the grid shows; with the flag clear every
  // cell is down and the chosen flags stay.
  const bool stored = SizeFlag();
  for (int cell = 0; cell < CellCount(); ++cell) {
    const bool raised = stored && m_pManager->Layout().GetPosterPageB(cell) == 1;
    if (stored) m_chosen[cell] = raised ? 1 : 0;
    Show(cell, raised);
  }
  if (m_pDialog) m_pDialog->UpdateSelection();
  return TRUE;
}

void PosterGridPage::Toggle(int cell) {
  m_chosen[cell] = m_chosen[cell] ? 0 : 1;
  Show(cell, m_chosen[cell] == 1);
  if (m_pDialog) m_pDialog->UpdateSelection();
}

void PosterGridPage::SelectAll() {
  for (int cell = 0; cell < CellCount(); ++cell) {
    m_chosen[cell] = 1;
    Show(cell, true);
  }
  if (m_pDialog) m_pDialog->UpdateSelection();
}

void PosterGridPage::ClearAll() {
  for (int cell = 0; cell < CellCount(); ++cell) {
    m_chosen[cell] = 0;
    Show(cell, false);
  }
  if (m_pDialog) m_pDialog->UpdateSelection();
}

BOOL PosterGridPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id >= m_firstCell && id < m_firstCell + static_cast<UINT>(CellCount())) {
    Toggle(static_cast<int>(id - m_firstCell));
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL PosterGridPage::PreTranslateMessage(MSG* message) {
  // Space and Enter toggle the focused cell and never reach the dialog's
  // default button.
  if (message->message == WM_KEYDOWN && (message->wParam == VK_RETURN || message->wParam == VK_SPACE)) {
    for (int cell = 0; cell < CellCount(); ++cell)
      if (m_cells[cell] && message->hwnd == m_cells[cell]->m_hWnd) Toggle(cell);
    return TRUE;
  }
  return CPropertyPage::PreTranslateMessage(message);
}
