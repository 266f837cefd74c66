/*
 * Lets the user choose sheets of a poster on a grid inside an embedded property sheet and keeps
 * the settings in step while the dialog is open. SetManager or SetManagerAndSize must run before
 * the dialog opens, since OnInitDialog stops early without a manager. OnInitDialog saves the page
 * arrays and size flags and then shows the grid; UpdateSelection carries the grid's cells to the
 * settings, the list of numbers and the OK button. OnOK writes the final selection, OnCancel the
 * saved one.
 */
#include "ui/prefs/layout/CPosterPagesDlg.h"

#include "ui/prefs/core/Mnemonic.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/prefs/layout/PosterSizeFlags.h"
#include "ui/prefs/pages/PagesHelp.h"
#include "ui/util/CMemDC.h"
#include "ui/util/SkinColours.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using prefs::kPosterSizeFlagSlots;
using prefs::PosterSizeFlagSlot;
constexpr COLORREF kRed = 0x0000FF;

const std::vector<HelpTopic> kPosterSheetsTopics = {{IDC_SHEETS_ALL, 38}, {IDC_SHEETS_NONE, 39}};
const std::vector<UINT> kSilent = {IDC_SHEETS_HELP,     IDC_SHEETS_TEXT3, IDC_SHEETS_TEXT4,
                                   IDC_SHEETS_PICTURE1, IDC_SHEETS_TEXT5, IDC_SHEETS_PICTURE2,
                                   IDC_SHEETS_TEXT2,    IDC_SHEETS_TEXT6, IDC_SHEETS_CHOSEN};

struct Label {
  UINT control;
  UINT text;
};
constexpr Label kLabels[] = {{IDC_SHEETS_TEXT, IDS_SHEETS_TEXT},   {IDC_SHEETS_ALL, IDS_SHEETS_ALL},
                             {IDC_SHEETS_NONE, IDS_SHEETS_NONE},   {IDC_SHEETS_TEXT2, IDS_SHEETS_TEXT2},
                             {IDC_SHEETS_TEXT3, IDS_SHEETS_TEXT3}, {IDC_SHEETS_TEXT4, IDS_SHEETS_TEXT4},
                             {IDC_SHEETS_TEXT5, IDS_SHEETS_TEXT5}, {IDC_SHEETS_TEXT6, IDS_SHEETS_TEXT6}};

}  // namespace

BEGIN_MESSAGE_MAP(CPosterPagesDlg, CDialog)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
ON_BN_CLICKED(IDC_SHEETS_ALL, OnSelectAll)
ON_BN_CLICKED(IDC_SHEETS_NONE, OnClearAll)
ON_BN_CLICKED(IDC_SHEETS_HELP, OnHelp)
END_MESSAGE_MAP()

CPosterPagesDlg::CPosterPagesDlg() : CDialog(IDD_POSTER_SHEETS) {}

void CPosterPagesDlg::SetManager(PPDevModeManager* manager) {
  m_pManager = manager;
  m_lRows = manager->Layout().GetPaperSize();
  m_lColumns = manager->Layout().GetPosterColumns();
  m_sheet.SetManager(manager, this);
}

void CPosterPagesDlg::SetManagerAndSize(LONG rows, LONG columns, PPDevModeManager* manager) {
  m_pManager = manager;
  m_sheet.SetManager(manager, this);
  m_lRows = rows;
  m_lColumns = columns;
}

// Only square posters have a grid: 3 rows and 3 columns ask the sheet for grid 3, while 2 and 3
// give nullptr, which the callers must test.
PosterGridPage* CPosterPagesDlg::Grid() { return m_lRows == m_lColumns ? m_sheet.Grid(m_lRows) : nullptr; }

BOOL CPosterPagesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_pManager) return TRUE;
  // WS_EX_CONTROLPARENT lets the Tab key walk into the controls of the embedded sheet.
  ModifyStyleEx(0x30000, WS_EX_CONTEXTHELP | WS_EX_CONTROLPARENT);
  // Copies for Cancel, taken before the grid's first painting writes.
  for (int i = 0; i < 16; ++i) {
    m_savedPages[i] = m_pManager->Layout().GetPosterPage(i);
    m_savedPagesB[i] = m_pManager->Layout().GetPosterPageB(i);
  }
  for (int i = 0; i < 3; ++i) m_savedFlags[i] = m_pManager->Layout().GetSlot(kPosterSizeFlagSlots[i]);

  CString text;
  text.LoadString(IDS_SHEETS_TITLE);
  SetWindowText(text);
  for (const Label& each : kLabels) {
    text.LoadString(each.text);
    SetDlgItemText(each.control, text);
    if (each.control == IDC_SHEETS_ALL) m_chSelectAll = MnemonicOf(text);
    if (each.control == IDC_SHEETS_NONE) m_chClearAll = MnemonicOf(text);
  }
  text.LoadString(IDS_SHEETS_NONE_CHOSEN);
  SetDlgItemText(IDC_SHEETS_CHOSEN, text);
  for (UINT control :
       {IDC_SHEETS_TEXT, IDC_SHEETS_ALL, IDC_SHEETS_NONE, IDC_SHEETS_TEXT2, IDC_SHEETS_TEXT3, IDC_SHEETS_TEXT4,
        IDC_SHEETS_TEXT5, IDC_SHEETS_TEXT6, IDC_SHEETS_CHOSEN, IDOK, IDCANCEL, IDC_SHEETS_HELP})
    if (CWnd* window = GetDlgItem(control)) window->SetFont(m_font.GetFont());
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  // The pictures are drawn by the background painting at their controls' places.
  const HMODULE bitmaps = PrefsLibrary::Instance().BitmapLibrary();
  const std::pair<CTransStaticBmp*, std::pair<UINT, UINT>> pictures[] = {
      {&m_raisedPicture, {IDC_SHEETS_PICTURE1, IDB_SHEETS_PICTURE1}},
      {&m_loweredPicture, {IDC_SHEETS_PICTURE2, IDB_SHEETS_PICTURE2}}};
  for (const auto& [picture, ids] : pictures) {
    // A picture that could not be subclassed has no window handle, and OnEraseBkgnd skips it.
    if (!picture->SubclassDlgItem(ids.first, this)) continue;
    picture->ShowWindow(SW_HIDE);
    picture->Initialize(ids.second, kSkinTransparent, CTransStaticBmp::InParent, bitmaps);
  }
  m_palette.Create();

  // The grids' sheet over its place, its tabs hidden; the page of the size shown.
  if (m_sheet.Create(this, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT)) {
    m_sheet.ModifyStyle(WS_POPUP, WS_TABSTOP);
    if (CTabCtrl* tabs = m_sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
    CRect place;
    if (CWnd* placeholder = GetDlgItem(IDC_SHEETS_PLACE)) {
      placeholder->GetWindowRect(&place);
      // GetWindowRect gives screen coordinates, while SetWindowPos places a child in its parent's
      // client coordinates.
      ScreenToClient(&place);
      placeholder->ShowWindow(SW_HIDE);
    }
    // Inserted right after the placeholder, the sheet takes the placeholder's turn in the tab
    // order.
    m_sheet.SetWindowPos(GetDlgItem(IDC_SHEETS_PLACE), place.left, place.top, place.Width(), place.Height(),
                         SWP_SHOWWINDOW);
    if (PosterGridPage* grid = Grid()) m_sheet.SetActivePage(grid);
    CRect inside;
    m_sheet.GetClientRect(&inside);
    if (CPropertyPage* page = m_sheet.GetActivePage())
      page->SetWindowPos(nullptr, 0, 0, inside.Width(), inside.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

// All 16 entries go into both arrays, so entries past the shown grid must be 0 in `pages`: a 2 x 2
// poster uses entries 0 to 3.
void CPosterPagesDlg::WriteArrays(const std::array<LONG, 16>& pages) {
  m_pManager->Layout().SetPosterPages(pages.data());
  m_pManager->Layout().SetPosterPagesB(pages.data());
}

// Flag i belongs to size i + 2, so size 3 writes 0, 1, 0; a size outside 2 to 4 clears all three.
void CPosterPagesDlg::SetFlags(LONG size) {
  for (int i = 0; i < 3; ++i) {
    m_pManager->Layout().SetSlot(kPosterSizeFlagSlots[i], size == i + 2 ? 1 : 0);
    m_pManager->CheckConflicts();
  }
}

void CPosterPagesDlg::UpdateSelection() {
  PosterGridPage* grid = Grid();
  // Rows and columns that form no grid have no cells: nothing is written.
  if (!m_pManager || !grid || !m_hWnd) return;
  // With cells 0 and 2 of a 2 x 2 grid chosen, the array starts 1, 0, 1, 0 and the list reads "1,
  // 3", as the numbers shown count from 1.
  std::array<LONG, 16> pages{};
  std::string list;
  m_bAnyChosen = false;
  for (int cell = 0; cell < grid->CellCount(); ++cell) {
    pages[cell] = grid->Chosen(cell);
    if (pages[cell] != 1) continue;
    if (m_bAnyChosen) list += ", ";
    list += std::to_string(cell + 1);
    m_bAnyChosen = true;
  }
  m_cells = pages;
  // Only the flag of the shown size is set here; the other two are left until OnOK calls SetFlags.
  m_pManager->Layout().SetSlot(PosterSizeFlagSlot(m_lRows), 1);
  m_pManager->CheckConflicts();
  WriteArrays(pages);
  CString text = list.c_str();
  if (!m_bAnyChosen) text.LoadString(IDS_SHEETS_NONE_CHOSEN);
  if (CWnd* ok = GetDlgItem(IDOK)) {
    ok->EnableWindow(m_bAnyChosen);
    ok->Invalidate();
  }
  SetDlgItemText(IDC_SHEETS_CHOSEN, text);
  if (CWnd* chosen = GetDlgItem(IDC_SHEETS_CHOSEN)) chosen->Invalidate();
}

HBRUSH CPosterPagesDlg::OnCtlColor(CDC* dc, CWnd* window, UINT type) {
  HBRUSH brush = CDialog::OnCtlColor(dc, window, type);
  // The list of chosen sheets turns red while there is none.
  if (window && window->GetDlgCtrlID() == IDC_SHEETS_CHOSEN) {
    dc->SetTextColor(m_bAnyChosen ? RGB(0, 0, 0) : kRed);
    // This colour goes behind the letters and the brush fills the rest of the control, so the two
    // must match. The system owns the brush, and it must not be deleted.
    dc->SetBkColor(::GetSysColor(COLOR_BTNFACE));
    return ::GetSysColorBrush(COLOR_BTNFACE);
  }
  return brush;
}

void CPosterPagesDlg::OnOK() {
  if (!m_pManager) return CDialog::OnOK();
  // The size comes from the settings, not from m_lRows and m_lColumns. If it forms no grid, the
  // dialog closes with flags and arrays as they stand.
  const LONG rows = m_pManager->Layout().GetPaperSize();
  const LONG columns = m_pManager->Layout().GetPosterColumns();
  if (PosterGridPage* grid = rows == columns ? m_sheet.Grid(rows) : nullptr) {
    std::array<LONG, 16> pages{};
    for (int cell = 0; cell < grid->CellCount(); ++cell) pages[cell] = grid->Chosen(cell);
    m_cells = pages;
    SetFlags(rows);
    WriteArrays(m_cells);
  }
  CDialog::OnOK();
}

void CPosterPagesDlg::OnCancel() {
  if (m_pManager) {
    for (int i = 0; i < 3; ++i) {
      m_pManager->Layout().SetSlot(kPosterSizeFlagSlots[i], m_savedFlags[i]);
      m_pManager->CheckConflicts();
    }
    // A saved selection without a single chosen sheet is replaced by all 16, so that Cancel does
    // not put back an empty first array. The second array goes back just as it was saved.
    bool anyChosen = false;
    for (LONG each : m_savedPages) anyChosen = anyChosen || each == 1;
    if (!anyChosen) m_savedPages.fill(1);
    m_pManager->Layout().SetPosterPages(m_savedPages.data());
    m_pManager->Layout().SetPosterPagesB(m_savedPagesB.data());
  }
  CDialog::OnCancel();
}

void CPosterPagesDlg::OnSelectAll() {
  if (PosterGridPage* grid = Grid()) grid->SelectAll();
}

void CPosterPagesDlg::OnClearAll() {
  if (PosterGridPage* grid = Grid()) grid->ClearAll();
  // An empty grid leaves nothing to confirm, so OK is switched off here as well as in
  // UpdateSelection.
  if (CWnd* ok = GetDlgItem(IDOK)) {
    ok->EnableWindow(FALSE);
    ok->Invalidate();
  }
}

void CPosterPagesDlg::OnHelp() {
  if (!m_pManager) return;
  PPLaunchHelp(nullptr, PagesHelpFile(*m_pManager).c_str(), HELP_CONTEXT, 41, ">howtos", m_pManager->GetSerialNumber());
}

// The fill must come before the pictures, which are drawn over it with a transparent colour. TRUE
// tells Windows that the background is done.
BOOL CPosterPagesDlg::OnEraseBkgnd(CDC* target) {
  CRect client;
  GetClientRect(&client);
  CMemDC dc(target, client);
  m_palette.Use(&dc);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  for (CTransStaticBmp* picture : {&m_raisedPicture, &m_loweredPicture})
    if (picture->m_hWnd) picture->DrawBmp(&dc);
  return TRUE;
}

BOOL CPosterPagesDlg::OnHelpInfo(HELPINFO* info) {
  if (m_pManager && info) PopupHelp(static_cast<HWND>(info->hItemHandle), *m_pManager, kPosterSheetsTopics, info->iCtrlId);
  return TRUE;
}

void CPosterPagesDlg::OnContextMenu(CWnd* window, CPoint /*point*/) {
  if (m_pManager) ContextMenuHelp(window ? window->m_hWnd : m_hWnd, *m_pManager, kPosterSheetsTopics, kSilent);
}

// The palette sees each message first, and one it answers does not reach CDialog.
BOOL CPosterPagesDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (m_palette.OnMessage(this, message, wParam, lParam, result)) return TRUE;
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

BOOL CPosterPagesDlg::PreTranslateMessage(MSG* message) {
  // Alt with a key arrives as WM_SYSKEYDOWN with a virtual key, which for a letter is the ASCII
  // code of its capital: Alt+A brings 0x41. The kept letter must therefore be a capital to match,
  // and 0 means that there is none. The cast through unsigned char keeps a char above 0x7F from
  // being sign-extended.
  if (message->message == WM_SYSKEYDOWN && message->wParam > 0x20) {
    const WPARAM key = message->wParam;
    if (m_chSelectAll && key == static_cast<WPARAM>(static_cast<unsigned char>(m_chSelectAll))) {
      OnSelectAll();
      return TRUE;
    }
    if (m_chClearAll && key == static_cast<WPARAM>(static_cast<unsigned char>(m_chClearAll))) {
      OnClearAll();
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(message);
}
