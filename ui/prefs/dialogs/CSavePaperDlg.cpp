/*
 * Lets the user pick a print quality, several pages per sheet with or without borders, and
 * two-sided printing with its binding edge. Opening copies the current settings into members, the
 * click handlers change only those members and the controls, and OK writes them to the manager's
 * groups, so Cancel has nothing to undo. After writing, OK also replaces paper that does not go
 * with two-sided printing or several pages per sheet. The page previews are hidden child windows
 * that the background painting draws, so a change to them is shown by invalidating their area of
 * the dialog, and a click on one arrives at the dialog itself. A dialog without a manager still
 * opens and closes, but reads and writes no settings.
 */
#include "ui/prefs/dialogs/CSavePaperDlg.h"

#include "ui/prefs/core/DialogPanels.h"
#include "ui/prefs/core/DialogParts.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PPSlots.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/dialogs/LayoutDialogsResources.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/prefs/pages/CPaperSizeList.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/PaperCategories.h"
#include "ui/util/CMemDC.h"
#include "ui/util/PaletteWindow.h"
#include "ui/util/RaisedFrame.h"

namespace {

using namespace pp::slots;
using prefs::kTransparent;

// Ties a radio button to the setting value it stands for, so that one loop can check the matching
// button and clear the others.
struct SettingChoice {
  UINT control;
  LONG value;
};
constexpr SettingChoice kSavePaperQualities[] = {{IDC_SP_BEST, -3}, {IDC_SP_NORMAL, -2}, {IDC_SP_DRAFT, -1}};
// The order has to match the first four entries of kPreviews, because a click on preview i picks
// the value of choice i.
constexpr SettingChoice kNupChoices[] = {{IDC_SP_NUP_2, 2}, {IDC_SP_NUP_3, 3}, {IDC_SP_NUP_4, 4}, {IDC_SP_NUP_8, 8}};
// The previews beside the four choices, in the same order, and the
// orientation picture.
constexpr UINT kPreviews[] = {IDC_SP_PREVIEW_2, IDC_SP_PREVIEW_3, IDC_SP_PREVIEW_4, IDC_SP_PREVIEW_8,
                              IDC_SP_ORIENTATION_PICTURE};
// Used by index together with m_panels and the rows of panelTexts, so all three must keep the same
// order.
constexpr UINT kSavePaperPanels[3] = {IDC_SP_PANEL1, IDC_SP_PANEL2, IDC_SP_PANEL3};

// The previews' pictures by orientation and borders (the last row for
// every other combination).
std::array<UINT, 5> previewBitmaps(LONG orientation, LONG borders) {
  // The first four numbers follow the order of kPreviews and the fifth is the orientation picture.
  // Orientation 1 with borders 1 gives 5136 for two pages, while orientation 2 with borders 0
  // matches no test and takes the last row, 5142.
  if (orientation == 1 && borders == 0) return {5135, 5137, 5139, 5140, IDB_ORIENTATION_PORTRAIT};
  if (orientation == 1 && borders == 1) return {5136, 5138, 5141, 5143, IDB_ORIENTATION_PORTRAIT};
  if (orientation == 2 && borders == 1) return {5127, 5129, 5131, 5133, IDB_ORIENTATION_LANDSCAPE};
  return {5142, 5128, 5130, 5132, IDB_ORIENTATION_LANDSCAPE};
}

}  // namespace

// A picture runs the same handler as its radio button, so clicking either has the same effect. The
// pages per sheet previews have no entry here, since OnLButtonDown finds them by position.
BEGIN_MESSAGE_MAP(CSavePaperDlg, PaletteTaskDialog)
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_SYSCOLORCHANGE()
ON_CLICKED_CALL(IDC_SP_BEST, OnQuality(-3))
ON_CLICKED_CALL(IDC_SP_BEST_PICTURE, OnQuality(-3))
ON_CLICKED_CALL(IDC_SP_NORMAL, OnQuality(-2))
ON_CLICKED_CALL(IDC_SP_NORMAL_PICTURE, OnQuality(-2))
ON_CLICKED_CALL(IDC_SP_DRAFT, OnQuality(-1))
ON_CLICKED_CALL(IDC_SP_DRAFT_PICTURE, OnQuality(-1))
ON_BN_CLICKED(IDC_SP_NUP, OnNup)
ON_CLICKED_CALL(IDC_SP_NUP_2, OnNupPages(2))
ON_CLICKED_CALL(IDC_SP_NUP_3, OnNupPages(3))
ON_CLICKED_CALL(IDC_SP_NUP_4, OnNupPages(4))
ON_CLICKED_CALL(IDC_SP_NUP_8, OnNupPages(8))
ON_BN_CLICKED(IDC_SP_BORDERS, OnBorders)
ON_BN_CLICKED(IDC_SP_TWO_SIDED, OnTwoSided)
ON_CLICKED_CALL(IDC_SP_LONG_EDGE, OnBinding(2))
ON_CLICKED_CALL(IDC_SP_LONG_EDGE_PICTURE, OnBinding(2))
ON_CLICKED_CALL(IDC_SP_SHORT_EDGE, OnBinding(3))
ON_CLICKED_CALL(IDC_SP_SHORT_EDGE_PICTURE, OnBinding(3))
END_MESSAGE_MAP()

CSavePaperDlg::CSavePaperDlg() : PaletteTaskDialog(IDD_SAVE_PAPER) {}

// Sets up the controls first and reads the settings last, so that a dialog without a manager is
// still labelled and drawn. Nothing is written to the settings here.
BOOL CSavePaperDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadedText(IDS_SP_TITLE));
  // The panel's static only gives its place: the background painting draws
  // the panel, which the static would cover.
  if (CWnd* frame = GetDlgItem(IDC_SP_FRAME)) frame->ShowWindow(SW_HIDE);
  struct Label {
    UINT control;
    UINT text;
  };
  const Label labels[] = {{IDC_SP_BEST, IDS_QUALITY_BEST},
                          {IDC_SP_NORMAL, IDS_QUALITY_NORMAL},
                          {IDC_SP_DRAFT, IDS_QUALITY_DRAFT},
                          {IDC_SP_NUP, IDS_LAYOUT_NUP},
                          {IDC_SP_NUP_2, IDS_NUP_2},
                          {IDC_SP_NUP_3, IDS_NUP_3},
                          {IDC_SP_NUP_4, IDS_NUP_4},
                          {IDC_SP_NUP_8, IDS_NUP_8},
                          {IDC_SP_BORDERS, IDS_NUP_BORDERS},
                          {IDC_SP_TWO_SIDED, IDS_LAYOUT_TWO_SIDED},
                          {IDC_SP_LONG_EDGE, IDS_LAYOUT_BINDING_A},
                          {IDC_SP_SHORT_EDGE, IDS_LAYOUT_BINDING_B},
                          {IDOK, 0},
                          {IDCANCEL, 0}};
  // A text of 0 keeps the caption the control already has, as for OK and Cancel, and changes only
  // its font. A control missing from the template is skipped.
  for (const Label& each : labels) {
    CWnd* control = GetDlgItem(static_cast<int>(each.control));
    if (!control) continue;
    if (each.text) control->SetWindowText(LoadedText(each.text));
    control->SetFont(m_font.GetFont());
  }

  // The pictures and the palette come from the bitmap library.
  const HINSTANCE resources = AfxGetResourceHandle();
  // The default resource handle is switched for the pictures and the palette only. It applies to
  // the whole module, so leaving before it is put back would make later loads look in the bitmap
  // library. Without that library the handle stays as it is and no palette is created.
  const HINSTANCE bitmaps = PrefsLibrary::Instance().BitmapLibrary();
  if (bitmaps) AfxSetResourceHandle(bitmaps);
  const std::pair<UINT, UINT> qualityPictures[] = {{IDC_SP_BEST_PICTURE, IDB_QUALITY_BEST},
                                                   {IDC_SP_NORMAL_PICTURE, IDB_QUALITY_NORMAL},
                                                   {IDC_SP_DRAFT_PICTURE, IDB_QUALITY_DRAFT}};
  for (std::size_t i = 0; i < m_qualityPictures.size(); ++i)
    if (m_qualityPictures[i].SubclassDlgItem(qualityPictures[i].first, this))
      m_qualityPictures[i].Initialize(qualityPictures[i].second, kTransparent);
  if (m_bindingPictures[0].SubclassDlgItem(IDC_SP_LONG_EDGE_PICTURE, this))
    m_bindingPictures[0].Initialize(IDB_SP_LONG_EDGE, kTransparent);
  if (m_bindingPictures[1].SubclassDlgItem(IDC_SP_SHORT_EDGE_PICTURE, this))
    m_bindingPictures[1].Initialize(IDB_SP_SHORT_EDGE, kTransparent);
  if (bitmaps) m_palette.CreatePalette256(IDB_TABS_FIRST);
  AfxSetResourceHandle(resources);
  // The previews are drawn with the background; a click on one lands on
  // the dialog.
  for (std::size_t i = 0; i < m_previews.size(); ++i)
    if (m_previews[i].SubclassDlgItem(kPreviews[i], this)) m_previews[i].ShowWindow(SW_HIDE);
  if (CWnd* area = GetDlgItem(IDC_SP_TWO_SIDED_PICTURE)) area->ShowWindow(SW_HIDE);

  const UINT panelTexts[3][3] = {{IDS_SP_PANEL1_CAPTION, IDS_SP_PANEL1_TITLE, IDS_SP_PANEL1_TEXT},
                                 {IDS_SP_PANEL2_CAPTION, IDS_SP_PANEL2_TITLE, IDS_SP_PANEL2_TEXT},
                                 {IDS_SP_PANEL3_CAPTION, IDS_SP_PANEL3_TITLE, IDS_SP_PANEL3_TEXT}};
  for (std::size_t i = 0; i < m_panels.size(); ++i) {
    m_panels[i].SubclassDlgItem(kSavePaperPanels[i], this);
    m_panels[i].Initialize(LoadedText(panelTexts[i][0]), LoadedText(panelTexts[i][1]), LoadedText(panelTexts[i][2]));
  }
  // Kept as a rectangle because the control itself is hidden; OnBinding invalidates this area of
  // the dialog.
  m_twoSidedPicture = DialogItemRect(*this, IDC_SP_TWO_SIDED_PICTURE);
  if (!m_pManager) return TRUE;

  // Automatic and any other quality show as normal.
  const LONG quality = m_pManager->Quality().GetSlot(prefs::kPrintQuality);
  // Only -3 and -1 survive; -99 and -4 both become -2. As OK writes this member, confirming the
  // dialog stores -2 for them even if no quality was clicked.
  m_lQuality = quality == -3 || quality == -1 ? quality : -2;
  OnQuality(m_lQuality);

  const PPSettingGroup& layout = m_pManager->Layout();
  // Reduced to 0 or 1, the two values previewBitmaps compares with.
  m_lBorders = layout.GetSlot(kLayoutBorders) == 1 ? 1 : 0;
  CheckDlgButton(IDC_SP_BORDERS, m_lBorders ? BST_CHECKED : BST_UNCHECKED);
  // Off, the dialog keeps the stored count, so that OK gives it back as it was.
  m_lNupPages = layout.GetSlot(kLayoutNup);
  // The count is used only while the option slot says pages per sheet. A stored count other than
  // 2, 3, 4 or 8 is kept, but leaves all four radio buttons clear.
  if (layout.GetSlot(kLayoutJFOption) == kJFNup) {
    m_lNupOn = m_lNupEnabled = 1;
    CheckDlgButton(IDC_SP_NUP, BST_CHECKED);
    ShowNupPages();
  } else {
    m_lNupOn = m_lNupEnabled = 0;
    EnableNupChoices(false);
  }

  const LONG duplex = layout.GetSlot(kLayoutDuplex);
  const LONG port = m_pManager->GetPortType();
  // A stored two-sided setting counts only on a port that can carry it out. With duplex 2 on port
  // 6 the dialog starts one-sided, and OK then writes 1.
  if ((duplex == 2 || duplex == 3) && port != 5 && port != 6 && port != 7) {
    m_lTwoSided = duplex;
    m_lTwoSidedEnabled = 1;
    CheckDlgButton(IDC_SP_TWO_SIDED, BST_CHECKED);
    CheckDlgButton(duplex == 2 ? IDC_SP_LONG_EDGE : IDC_SP_SHORT_EDGE, BST_CHECKED);
  } else {
    m_lTwoSided = 1;
    m_lTwoSidedEnabled = 0;
    EnableBindings(false);
  }
  // Ports that cannot print on both sides offer no two-sided choice at all.
  if (port == 5 || port == 6 || port == 7)
    for (UINT id : {IDC_SP_TWO_SIDED, IDC_SP_LONG_EDGE_PICTURE, IDC_SP_SHORT_EDGE_PICTURE})
      if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(FALSE);
  return TRUE;
}

// Sets all three radio buttons by hand, because the click may have come from a picture, which
// checks no button. The value stays in the member until OK.
void CSavePaperDlg::OnQuality(LONG quality) {
  m_lQuality = quality;
  for (const SettingChoice& each : kSavePaperQualities)
    CheckDlgButton(each.control, each.value == quality ? BST_CHECKED : BST_UNCHECKED);
}

// While pages per sheet is off this clears all four buttons, although m_lNupPages still holds its
// count.
void CSavePaperDlg::ShowNupPages() {
  for (const SettingChoice& each : kNupChoices)
    CheckDlgButton(each.control, m_lNupOn && each.value == m_lNupPages ? BST_CHECKED : BST_UNCHECKED);
}

void CSavePaperDlg::EnableNupChoices(bool enabled) {
  // The previews are not in this list, as they are hidden windows; clicks on them are held back by
  // m_lNupEnabled in OnNupPages.
  for (UINT id : {IDC_SP_NUP_2, IDC_SP_NUP_3, IDC_SP_NUP_4, IDC_SP_NUP_8, IDC_SP_BORDERS})
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) {
      control->EnableWindow(enabled);
      control->Invalidate();
    }
}

void CSavePaperDlg::EnableBindings(bool enabled) {
  for (UINT id : {IDC_SP_LONG_EDGE, IDC_SP_SHORT_EDGE})
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) {
      control->EnableWindow(enabled);
      control->Invalidate();
    }
}

void CSavePaperDlg::OnNup() {
  if (m_lNupOn) {
    // The count stays as it was: OK gives it back unchanged.
    m_lNupOn = m_lNupEnabled = 0;
    EnableNupChoices(false);
    ShowNupPages();
  } else {
    m_lNupOn = m_lNupEnabled = 1;
    // Switching on starts at two pages whatever count was held before, so 8 becomes 2.
    m_lNupPages = 2;
    EnableNupChoices(true);
    ShowNupPages();
  }
  // The member decides what the check box shows, whatever the click itself did to it.
  CheckDlgButton(IDC_SP_NUP, m_lNupOn ? BST_CHECKED : BST_UNCHECKED);
}

void CSavePaperDlg::OnNupPages(LONG pages) {
  // Clicks on the previews arrive here even while the option is off, and must not change the count
  // then.
  if (!m_lNupEnabled || pages == m_lNupPages) return;
  m_lNupPages = pages;
  ShowNupPages();
}

void CSavePaperDlg::OnBorders() {
  m_lBorders = m_lBorders ? 0 : 1;
  CheckDlgButton(IDC_SP_BORDERS, m_lBorders ? BST_CHECKED : BST_UNCHECKED);
  // The borders select other bitmaps for these four previews. The orientation picture is the same
  // with and without borders, so it needs no repaint.
  for (UINT id : {IDC_SP_PREVIEW_2, IDC_SP_PREVIEW_3, IDC_SP_PREVIEW_4, IDC_SP_PREVIEW_8}) InvalidateItem(id);
}

// m_lTwoSided holds the duplex value to store: 1 for one-sided, 2 for the long edge, 3 for the
// short edge. Switching off and on again does not bring the short edge back: 3 becomes 1 and then
// 2.
void CSavePaperDlg::OnTwoSided() {
  if (m_lTwoSidedEnabled) {
    m_lTwoSided = 1;
    CheckDlgButton(IDC_SP_LONG_EDGE, BST_UNCHECKED);
    CheckDlgButton(IDC_SP_SHORT_EDGE, BST_UNCHECKED);
    EnableBindings(false);
    m_lTwoSidedEnabled = 0;
  } else {
    EnableBindings(true);
    CheckDlgButton(IDC_SP_LONG_EDGE, BST_CHECKED);
    CheckDlgButton(IDC_SP_SHORT_EDGE, BST_UNCHECKED);
    m_lTwoSided = 2;
    m_lTwoSidedEnabled = 1;
  }
  CheckDlgButton(IDC_SP_TWO_SIDED, m_lTwoSidedEnabled ? BST_CHECKED : BST_UNCHECKED);
}

void CSavePaperDlg::OnBinding(LONG duplex) {
  // EnableBindings disables the radio buttons but not the pictures beside them, so a picture can
  // still be clicked while two-sided printing is off.
  if (!m_lTwoSidedEnabled) return;
  m_lTwoSided = duplex;
  CheckDlgButton(IDC_SP_SHORT_EDGE, duplex == 3 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_SP_LONG_EDGE, duplex == 2 ? BST_CHECKED : BST_UNCHECKED);
  InvalidateRect(&m_twoSidedPicture, TRUE);
}

void CSavePaperDlg::OnLButtonDown(UINT flags, CPoint point) {
  // Bounded by the four choices, not by the five entries of kPreviews, so a click on the
  // orientation picture falls through to the base class.
  for (std::size_t i = 0; i < std::size(kNupChoices); ++i) {
    if (DialogItemRect(*this, kPreviews[i]).PtInRect(point)) {
      OnNupPages(kNupChoices[i].value);
      return;
    }
  }
  CDialog::OnLButtonDown(flags, point);
}

// Returns to plain paper: category 0, media 1, the default plain size and the saved orientation.
// Conflicts are settled after each step, so the default size is asked for only once the category
// and the media are in place. The caller must have checked m_pManager.
void CSavePaperDlg::LeaveSpecialPaper() {
  PPSettingGroup& paper = m_pManager->Paper();
  paper.SetPaperCategory(0);
  m_pManager->CheckConflicts();
  paper.SetMediaType(1);
  m_pManager->CheckConflicts();
  paper.SetPaperSize(m_pManager->GetDefaultPlainSize());
  m_pManager->CheckConflicts();
  m_pManager->Quality().SetSlot(prefs::kOrientation, m_pManager->Quality().GetSlot(prefs::kSaveOrientation));
  m_pManager->CheckConflicts();
}

void CSavePaperDlg::OnOK() {
  if (m_pManager) {
    PPSettingGroup& layout = m_pManager->Layout();
    PPSettingGroup& paper = m_pManager->Paper();
    // The dialog's own choices are all written before the checks below, which change the paper to
    // suit them.
    Write(m_pManager->Quality(), prefs::kPrintQuality, m_lQuality);
    // The quality page takes the kept quality back while the printer
    // senses the paper: it keeps the one chosen here too.
    Write(m_pManager->Quality(), prefs::kSavePrintQuality, m_lQuality);
    Write(layout, kLayoutJFOption, m_lNupOn);
    Write(layout, kLayoutNup, m_lNupPages);
    Write(layout, kLayoutDuplex, m_lTwoSided);
    Write(layout, kLayoutBorders, m_lBorders);
    if (m_lTwoSided != 1) {
      // The category is tested by bits, so either banner or envelope paper is enough to go back to
      // plain.
      if (paper.GetPaperCategory() & (prefs::kBannerCategory | prefs::kEnvelopeCategory)) LeaveSpecialPaper();
      if (layout.GetSlot(kLayoutJFOption) == kJFPoster) Write(layout, kLayoutJFOption, 0);
    }
    if (m_lNupOn == 1) {
      // Several pages per sheet give up the custom size and banner paper but leave envelopes
      // alone; only two-sided printing ends those. Banner is tested again because the block above
      // is skipped for one-sided printing.
      if (paper.GetPaperSize() == CPaperSizeList::kCustomSize)
        Write(paper, kPaperSize, m_pManager->GetDefaultPlainSize());
      if (paper.GetPaperCategory() & prefs::kBannerCategory) LeaveSpecialPaper();
      Write(layout, kLayoutMirror, 0);
    }
    // Comes after all the writes, so that the main dialog refreshes from the final settings.
    if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
  }
  EndDialog(IDOK);
}

// The task menu ignores the answer; nothing is written. The main dialog
// shows its page again, as after OK.
void CSavePaperDlg::OnCancel() {
  if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
  EndDialog(IDOK);
}

void CSavePaperDlg::InvalidateItem(UINT id) {
  // The area is invalidated on the dialog because the preview window is hidden and would not
  // repaint. Asking for an erase brings OnEraseBkgnd, which draws the bitmap.
  const CRect place = DialogItemRect(*this, id);
  InvalidateRect(&place, TRUE);
}

// The shadow-coloured dialog with its choices on a raised face-coloured
// panel, and the previews of the pages per sheet in the orientation of the
// settings.
BOOL CSavePaperDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  ui::util::usePalette(memory, m_palette);
  memory->FillSolidRect(&client, ::GetSysColor(COLOR_BTNSHADOW));
  const CRect frame = DialogItemRect(*this, IDC_SP_FRAME);
  memory->FillSolidRect(&frame, ::GetSysColor(COLOR_BTNFACE));
  ui::util::drawRaisedFrame(&memory, frame);
  if (m_pManager) {
    // The orientation comes from the stored settings, but the borders come from the dialog's
    // member, so the previews follow the check box before OK is pressed.
    const std::array<UINT, 5> bitmaps = previewBitmaps(m_pManager->Quality().GetSlot(prefs::kOrientation), m_lBorders);
    for (std::size_t i = 0; i < m_previews.size(); ++i) {
      if (!m_previews[i].m_hWnd) continue;
      // A bitmap is loaded again only when its number changes, not at each repaint. The library is
      // passed explicitly, since OnInitDialog has put the default resource handle back.
      if (bitmaps[i] != m_previewBitmaps[i]) {
        m_previewBitmaps[i] = bitmaps[i];
        m_previews[i].Initialize(bitmaps[i], kTransparent, CTransStaticBmp::InParent,
                                 PrefsLibrary::Instance().BitmapLibrary());
      }
      m_previews[i].DrawBmp(memory);
    }
  }
  return FALSE;
}

void CSavePaperDlg::OnMouseMove(UINT flags, CPoint point) {
  HighlightPanelUnder(*this, m_panels, kSavePaperPanels, point);
  CDialog::OnMouseMove(flags, point);
}

// The palette is realized anew, since a change of the system colours can alter the entries it was
// mapped to.
void CSavePaperDlg::OnSysColorChange() { ui::util::realizeInWindow(this, m_palette); }
