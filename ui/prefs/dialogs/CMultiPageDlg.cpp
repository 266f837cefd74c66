/*
 * Offers poster, several pages per sheet or neither, with the first two as pages of a child sheet
 * whose tabs are hidden. The radio buttons, the pictures and the Alt letters lead to the same
 * three handlers, which set m_nMode and show or hide the sheet; OnOK hands that mode to the sheet
 * to save. SetOwner must run before the dialog opens, because it takes the copies that OnCancel
 * writes back. The dialog's panel and the boxes in the pages share one highlight, so each side is
 * unlit when the pointer moves to the other.
 */
#include "ui/prefs/dialogs/CMultiPageDlg.h"

#include "ui/prefs/core/DialogPanels.h"
#include "ui/prefs/core/DialogParts.h"
#include "ui/prefs/core/Mnemonic.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PPSlots.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/dialogs/LayoutDialogsResources.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/prefs/layout/PosterSizeFlags.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/PaperCategories.h"
#include "ui/util/CMemDC.h"
#include "ui/util/PaletteWindow.h"
#include "ui/util/RaisedFrame.h"

namespace {

using namespace pp::slots;
using prefs::kPosterSizeFlagSlots;
using prefs::kTransparent;

using prefs::kBannerOrBorderless;
// This order is shared by the label table in OnInitDialog, by m_letters and by the index tests in
// PreTranslateMessage; a change here must be made in all of them.
constexpr UINT kRadios[3] = {IDC_MP_POSTER, IDC_MP_NUP, IDC_MP_NEITHER};

}  // namespace

BEGIN_MESSAGE_MAP(CMultiPageDlg, PaletteTaskDialog)
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_ACTIVATE()
ON_BN_CLICKED(IDC_MP_POSTER, OnPoster)
ON_BN_CLICKED(IDC_MP_POSTER_PICTURE, OnPoster)
ON_BN_CLICKED(IDC_MP_NUP, OnNup)
ON_BN_CLICKED(IDC_MP_NUP_PICTURE, OnNup)
ON_BN_CLICKED(IDC_MP_NEITHER, OnNeither)
END_MESSAGE_MAP()

CMultiPageDlg::CMultiPageDlg() : PaletteTaskDialog(IDD_MULTI_PAGE) {}

// Copies the settings before the pages exist, so nothing they write can get into the copies. With
// a null manager the copies are not taken, and OnCancel then writes nothing.
void CMultiPageDlg::SetOwner(PPDevModeManager* manager, PPMainSheetView* mainDialog) {
  PPTaskDialog::SetOwner(manager, mainDialog);
  if (!manager) return;
  const PPSettingGroup& layout = manager->Layout();
  m_lSavedRows = layout.GetSlot(kLayoutPosterRows);
  m_lSavedColumns = layout.GetSlot(kLayoutPosterColumns);
  for (int i = 0; i < 3; ++i) m_savedFlags[i] = layout.GetSlot(kPosterSizeFlagSlots[i]);
  // Both selections: the sheet-selection dialog and a new size while there
  // is a poster write the second as well.
  for (int i = 0; i < 16; ++i) {
    m_savedPages[i] = layout.GetPosterPage(i);
    m_savedPagesB[i] = layout.GetPosterPageB(i);
  }
}

BOOL CMultiPageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The placeholder control only marks where the sheet goes; its rectangle positions the sheet
  // further down.
  CRect place = DialogItemRect(*this, IDC_MP_SHEET_PLACE);
  if (CWnd* placeholder = GetDlgItem(IDC_MP_SHEET_PLACE)) placeholder->ShowWindow(SW_HIDE);
  // The pages take the manager before their windows exist.
  m_sheet.SetManager(m_pManager, this);
  if (m_sheet.Create(this, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT)) {
    // The sheet has to be a plain child that Tab can reach, so the popup style goes. The
    // control-parent style, on the sheet and on this dialog, lets Tab move on into the controls of
    // the pages.
    m_sheet.ModifyStyle(WS_POPUP, WS_TABSTOP);
    if (CTabCtrl* tabs = m_sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
  }
  ModifyStyle(WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0);
  ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  if (m_sheet.m_hWnd) {
    m_sheet.SetWindowPos(&CWnd::wndTop, place.left, place.top, place.Width(), place.Height(), SWP_SHOWWINDOW);
    // Both pages are made, then the poster's shown.
    m_sheet.SetActivePage(0);
    m_sheet.SetActivePage(1);
    m_sheet.ShowPage(0);
  }

  SetWindowText(LoadedText(IDS_MP_TITLE));
  // The panel's static only gives its place: the background painting draws
  // the panel, which the static would cover.
  if (CWnd* frame = GetDlgItem(IDC_MP_FRAME)) frame->ShowWindow(SW_HIDE);
  const UINT texts[3] = {IDS_MP_POSTER, IDS_MP_NUP, IDS_MP_NEITHER};
  for (int i = 0; i < 3; ++i) {
    const CString label = LoadedText(texts[i]);
    SetDlgItemText(kRadios[i], label);
    if (CWnd* radio = GetDlgItem(static_cast<int>(kRadios[i]))) radio->SetFont(m_font.GetFont());
    m_letters[static_cast<std::size_t>(i)] = MnemonicOf(label);
  }
  for (int id : {IDOK, IDCANCEL})
    if (CWnd* button = GetDlgItem(id)) button->SetFont(m_font.GetFont());
  m_panel.SubclassDlgItem(IDC_MP_PANEL, this);
  m_panel.Initialize(LoadedText(IDS_MP_PANEL_CAPTION), LoadedText(IDS_MP_PANEL_TITLE), LoadedText(IDS_MP_PANEL_TEXT));
  // The dialog starts on the poster whatever layout is stored. OnPoster is not called for this,
  // since it would also mark all sixteen sheets for printing and overwrite the stored selection
  // just by opening.
  CheckMode(IDC_MP_POSTER);
  m_nMode = kPoster;

  const HINSTANCE resources = AfxGetResourceHandle();
  if (const HINSTANCE bitmaps = PrefsLibrary::Instance().BitmapLibrary()) {
    // The bitmaps are looked up through the global resource handle, which points to the bitmap
    // library only for this block. It must be put back before leaving, or later string and dialog
    // loads would search the wrong module. Without the library the pictures and the palette stay
    // unset.
    AfxSetResourceHandle(bitmaps);
    if (m_pictures[0].SubclassDlgItem(IDC_MP_POSTER_PICTURE, this))
      m_pictures[0].Initialize(IDB_OVERVIEW_POSTER, IDB_OVERVIEW_POSTER, kTransparent, 0);
    if (m_pictures[1].SubclassDlgItem(IDC_MP_NUP_PICTURE, this))
      m_pictures[1].Initialize(IDB_OVERVIEW_NUP, IDB_OVERVIEW_NUP, kTransparent, 0);
    m_palette.CreatePalette256(IDB_TABS_FIRST);
    AfxSetResourceHandle(resources);
  }
  return TRUE;
}

void CMultiPageDlg::CheckMode(UINT radio) {
  for (UINT each : kRadios) CheckDlgButton(each, each == radio ? BST_CHECKED : BST_UNCHECKED);
}

void CMultiPageDlg::OnPoster() {
  CheckMode(IDC_MP_POSTER);
  m_sheet.UnhighlightPages();
  // OnNeither may have hidden the sheet, so it is shown again before the page is switched.
  if (m_sheet.m_hWnd) m_sheet.ShowWindow(SW_SHOW);
  m_nMode = kPoster;
  m_sheet.ShowPage(0);
  // Choosing the poster prints every sheet of it.
  if (m_pManager) {
    std::array<LONG, 16> all;
    // One entry per poster sheet, 1 meaning that it prints. This is written at once and replaces
    // the user's selection, which only Cancel brings back.
    all.fill(1);
    m_pManager->Layout().SetPosterPages(all.data());
  }
}

void CMultiPageDlg::OnNup() {
  CheckMode(IDC_MP_NUP);
  m_sheet.UnhighlightPages();
  if (m_sheet.m_hWnd) m_sheet.ShowWindow(SW_SHOW);
  m_nMode = kNup;
  m_sheet.ShowPage(1);
}

void CMultiPageDlg::OnNeither() {
  CheckMode(IDC_MP_NEITHER);
  m_sheet.UnhighlightPages();
  m_nMode = kNeither;
  // The sheet is hidden but not destroyed: OnOK still calls it with kNeither, and the other
  // choices show it again.
  if (m_sheet.m_hWnd) m_sheet.ShowWindow(SW_HIDE);
}

void CMultiPageDlg::OnOK() {
  if (m_pManager) {
    // Runs for all three modes and before the writes below, so that for neither the cleared layout
    // is what remains.
    m_sheet.SavePage(m_pManager, m_nMode);
    if (m_nMode == kNeither) {
      PPSettingGroup& layout = m_pManager->Layout();
      PPSettingGroup& paper = m_pManager->Paper();
      Write(layout, kLayoutJFOption, 0);
      Write(layout, kLayoutMirror, 0);
      // Tested as bits. A banner or borderless paper is also taken back to category 0, media 1,
      // orientation 1 and the default plain size; other paper keeps its settings.
      if (paper.GetPaperCategory() & kBannerOrBorderless) {
        Write(paper, kPaperCategory, 0);
        Write(paper, kPaperMedia, 1);
        // This setter does not go through Write, so the conflict check is called directly after
        // it.
        paper.SetMediaType1(1);
        m_pManager->CheckConflicts();
        Write(m_pManager->Quality(), prefs::kOrientation, 1);
        Write(paper, kPaperSize, m_pManager->GetDefaultPlainSize());
      }
    }
    if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
  }
  EndDialog(IDOK);
}

// The pages store crop marks, the layout and the pages per sheet only on
// OK; what they wrote at once comes back here.
void CMultiPageDlg::OnCancel() {
  if (m_pManager) {
    PPSettingGroup& layout = m_pManager->Layout();
    // Poster rows, columns and the three size flags go back first, then both page selections. The
    // stored mode needs no restoring, as this dialog writes it only on OK.
    Write(layout, kLayoutPosterRows, m_lSavedRows);
    Write(layout, kLayoutPosterColumns, m_lSavedColumns);
    for (int i = 0; i < 3; ++i) {
      Write(layout, kPosterSizeFlagSlots[i], m_savedFlags[i]);
    }
    layout.SetPosterPages(m_savedPages.data());
    layout.SetPosterPagesB(m_savedPagesB.data());
    if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
  }
  EndDialog(IDCANCEL);
}

void CMultiPageDlg::UnhighlightInset() {
  // The flag records whether the panel is lit, so repeated mouse moves do not make it repaint each
  // time.
  if (!m_bHighlighted) return;
  m_panel.UnHighlight();
  m_bHighlighted = false;
}

void CMultiPageDlg::OnMouseMove(UINT flags, CPoint point) {
  if (DialogItemRect(*this, IDC_MP_PANEL).PtInRect(point)) {
    // The pages are unlit before the panel lights up, so two highlights are never left on
    // together.
    m_sheet.UnhighlightPages();
    if (!m_bHighlighted && m_panel.m_hWnd) {
      m_panel.Highlight();
      m_bHighlighted = true;
    }
  } else {
    // The pointer left a page's box for the dialog: no box stays lit.
    UnhighlightInset();
    m_sheet.UnhighlightPages();
  }
  CDialog::OnMouseMove(flags, point);
}

// Alt and the letter of a choice takes it, wherever the focus is (the
// sheet and its pages hand the letters they do not use up here).
BOOL CMultiPageDlg::PreTranslateMessage(MSG* message) {
  // Keys up to 0x20 are left to the default handling. That covers Alt itself, 0x12, and Alt with
  // the space bar, 0x20, which opens the window menu.
  if (message->message == WM_SYSKEYDOWN && message->wParam > 0x20) {
    for (std::size_t i = 0; i < m_letters.size(); ++i) {
      // A zero letter means the label has no mnemonic. Letter keys arrive as upper-case codes, so
      // the stored letters must be upper case too. The cast to unsigned char keeps a letter such
      // as 0xC4 from turning negative and never matching.
      if (!m_letters[i] || message->wParam != static_cast<WPARAM>(static_cast<unsigned char>(m_letters[i]))) continue;
      if (i == 0) OnPoster();
      if (i == 1) OnNup();
      if (i == 2) OnNeither();
      // Reported as handled, so Windows does not look for a menu with this letter as well.
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(message);
}

// The shadow-coloured dialog with the choices on a raised face-coloured
// panel, a separator under the first two.
BOOL CMultiPageDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  ui::util::usePalette(memory, m_palette);
  memory->FillSolidRect(&client, ::GetSysColor(COLOR_BTNSHADOW));
  const CRect frame = DialogItemRect(*this, IDC_MP_FRAME);
  memory->FillSolidRect(&frame, ::GetSysColor(COLOR_BTNFACE));
  ui::util::drawRaisedFrame(&memory, frame);
  CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  CPen* previous = memory->SelectObject(&shadow);
  const std::pair<UINT, UINT> separators[] = {{IDC_MP_POSTER, IDC_MP_POSTER_PICTURE}, {IDC_MP_NUP, IDC_MP_NUP_PICTURE}};
  for (const auto& [radio, picture] : separators) {
    const CRect under = DialogItemRect(*this, radio);
    const CRect right = DialogItemRect(*this, picture);
    // A radio button whose bottom is at 40 gets its line at 41, starting 6 pixels in from its left
    // and running to the right edge of its picture.
    memory->MoveTo(under.left + 6, under.bottom + 1);
    memory->LineTo(right.right, under.bottom + 1);
  }
  // The old pen goes back before the shadow pen is destroyed at the end of the method, because GDI
  // cannot properly delete a pen that is still selected.
  memory->SelectObject(previous);
  return FALSE;
}
