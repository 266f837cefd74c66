/*
 * Lets the user choose the page count, borders and orientation for several pages on one sheet,
 * with pictures that follow the choice. SetManager reads the count and borders, OnInitDialog reads
 * the orientation, and the handlers for clicks and letters change only the fields. Save then
 * writes the fields to the manager's setting groups. Painting the background does more than paint:
 * it sets the count buttons and the borders box from the fields and loads the pictures that fit
 * them, so a handler that changes borders or orientation just invalidates the page. Highlighting
 * of the explaining boxes is shared with the owning dialog.
 */
#include "ui/prefs/dialogs/MultiPageNupPropPage.h"

#include "ui/prefs/core/DialogParts.h"
#include "ui/prefs/core/Mnemonic.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PPSlots.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/dialogs/CMultiPageDlg.h"
#include "ui/prefs/dialogs/LayoutDialogsResources.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/prefs/pages/CPaperSizeList.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/PaperCategories.h"
#include "ui/util/CMemDC.h"
#include "ui/util/PaletteWindow.h"

namespace {

using namespace pp::slots;
using prefs::kTransparent;

using prefs::kBannerOrBorderless;

// Ties a radio button and a preview to the count they stand for.
struct PagesChoice {
  UINT radio;
  UINT preview;
  LONG pages;
};
// The order matters: OnEraseBkgnd gives entry i the preview window i, and OnInitDialog attaches
// those windows in the same order.
constexpr PagesChoice kChoices[] = {{IDC_MPN_2, IDC_MPN_PREVIEW_2, 2},
                                    {IDC_MPN_3, IDC_MPN_PREVIEW_3, 3},
                                    {IDC_MPN_4, IDC_MPN_PREVIEW_4, 4},
                                    {IDC_MPN_8, IDC_MPN_PREVIEW_8, 8}};
constexpr UINT kNupPanels[2] = {IDC_MPN_PANEL1, IDC_MPN_PANEL2};

// The pictures of 2, 3, 4 and 8 pages per sheet by orientation and borders.
constexpr UINT kPictures[2][2][4] = {{{5135, 5137, 5139, 5140}, {5136, 5138, 5141, 5143}},
                                     {{5142, 5128, 5130, 5132}, {5127, 5129, 5131, 5133}}};

// Column of kPictures for a count: 2 gives 0, 3 gives 1, 4 gives 2 and 8 gives 3. Any other count
// falls back to the column of two pages.
int columnOf(LONG pages) { return pages == 3 ? 1 : pages == 4 ? 2 : pages == 8 ? 3 : 0; }

// Orientation 1 selects the first block, anything else the second. For example, orientation 2 with
// borders and 4 pages reads kPictures[1][1][2], which is 5131.
UINT pictureOf(LONG orientation, LONG borders, LONG pages) {
  return kPictures[orientation == 1 ? 0 : 1][borders ? 1 : 0][columnOf(pages)];
}

bool validPages(LONG pages) { return pages == 2 || pages == 3 || pages == 4 || pages == 8; }

}  // namespace

BEGIN_MESSAGE_MAP(MultiPageNupPropPage, MultiPagePropPage)
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_CLICKED_CALL(IDC_MPN_2, OnPages(2))
ON_CLICKED_CALL(IDC_MPN_3, OnPages(3))
ON_CLICKED_CALL(IDC_MPN_4, OnPages(4))
ON_CLICKED_CALL(IDC_MPN_8, OnPages(8))
ON_BN_CLICKED(IDC_MPN_BORDERS, OnBorders)
ON_CLICKED_CALL(IDC_MPN_PORTRAIT, OnOrientation(1))
ON_CLICKED_CALL(IDC_MPN_PORTRAIT_PICTURE, OnOrientation(1))
ON_CLICKED_CALL(IDC_MPN_LANDSCAPE, OnOrientation(2))
ON_CLICKED_CALL(IDC_MPN_LANDSCAPE_PICTURE, OnOrientation(2))
END_MESSAGE_MAP()

MultiPageNupPropPage::MultiPageNupPropPage() : MultiPagePropPage(IDD_MP_NUP_PAGE) {}

// Has to run before the page's window is created, since OnInitDialog checks the borders box from
// the field set here. A null manager leaves the count and borders at their former values.
void MultiPageNupPropPage::SetManager(PPDevModeManager* manager, CMultiPageDlg* dialog) {
  MultiPagePropPage::SetManager(manager, dialog);
  if (!manager) return;
  m_lBorders = manager->Layout().GetSlot(kLayoutBorders) != 0 ? 1 : 0;
  const LONG pages = manager->Layout().GetSlot(kLayoutNup);
  // A stored count the page has no button for, such as 6, becomes 2.
  m_lPages = validPages(pages) ? pages : 2;
}

BOOL MultiPageNupPropPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const std::pair<UINT, UINT> labels[] = {{IDC_MPN_2, IDS_NUP_2},
                                          {IDC_MPN_3, IDS_NUP_3},
                                          {IDC_MPN_4, IDS_NUP_4},
                                          {IDC_MPN_8, IDS_NUP_8},
                                          {IDC_MPN_BORDERS, IDS_NUP_BORDERS},
                                          {IDC_MPN_PORTRAIT, IDS_PORTRAIT},
                                          {IDC_MPN_LANDSCAPE, IDS_LANDSCAPE}};
  for (const auto& [id, text] : labels) {
    const CString label = LoadedText(text);
    SetDlgItemText(id, label);
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->SetFont(m_font.GetFont());
    // Keeps the letter of each label for PreTranslateMessage, which relies on this order: borders,
    // portrait, landscape.
    if (id == IDC_MPN_BORDERS) m_letters[0] = MnemonicOf(label);
    if (id == IDC_MPN_PORTRAIT) m_letters[1] = MnemonicOf(label);
    if (id == IDC_MPN_LANDSCAPE) m_letters[2] = MnemonicOf(label);
  }
  for (std::size_t i = 0; i < m_panels.size(); ++i) m_panels[i].SubclassDlgItem(kNupPanels[i], this);
  m_panels[0].Initialize(LoadedText(IDS_MPN_PANEL1_CAPTION), LoadedText(IDS_MPN_PANEL_TITLE),
                         LoadedText(IDS_MPN_PANEL1_TEXT));
  m_panels[1].Initialize(LoadedText(IDS_MPN_PANEL2_CAPTION), LoadedText(IDS_MPN_PANEL_TITLE),
                         LoadedText(IDS_MPN_PANEL2_TEXT));
  // Only a first mark; the first painting of the background moves it to the stored count, for
  // instance to the button for 4.
  CheckDlgButton(IDC_MPN_2, BST_CHECKED);
  CheckDlgButton(IDC_MPN_BORDERS, m_lBorders == 1 ? BST_CHECKED : BST_UNCHECKED);
  // Without a manager, or with any stored value but 1, the page starts in landscape.
  m_lOrientation = m_pManager && m_pManager->Quality().GetSlot(prefs::kOrientation) == 1 ? 1 : 2;
  CheckDlgButton(m_lOrientation == 1 ? IDC_MPN_PORTRAIT : IDC_MPN_LANDSCAPE, BST_CHECKED);
  m_highlighted = {};

  const HINSTANCE resources = AfxGetResourceHandle();
  const HINSTANCE bitmaps = PrefsLibrary::Instance().BitmapLibrary();
  if (bitmaps) AfxSetResourceHandle(bitmaps);
  if (bitmaps) m_palette.CreatePalette256(IDB_TABS_FIRST);
  m_orientationPictures[0].SubclassDlgItem(IDC_MPN_PORTRAIT_PICTURE, this);
  m_orientationPictures[1].SubclassDlgItem(IDC_MPN_LANDSCAPE_PICTURE, this);
  // These are the pictures of two pages without borders, upright and across. Remembering their
  // numbers lets OnEraseBkgnd replace them only when the choice calls for others.
  m_orientationBitmaps = {5135, 5142};
  for (std::size_t i = 0; i < m_orientationPictures.size(); ++i)
    if (m_orientationPictures[i].m_hWnd) m_orientationPictures[i].Initialize(m_orientationBitmaps[i], kTransparent);
  AfxSetResourceHandle(resources);
  // The previews are drawn with the background; a click on one lands on
  // the page.
  const UINT previews[] = {IDC_MPN_PREVIEW_2, IDC_MPN_PREVIEW_3, IDC_MPN_PREVIEW_4, IDC_MPN_PREVIEW_8,
                           IDC_MPN_ORIENTATION_PICTURE};
  // Hidden, the windows still give the place of each preview, but they neither paint themselves
  // nor take the mouse.
  for (std::size_t i = 0; i < m_previews.size(); ++i)
    if (m_previews[i].SubclassDlgItem(previews[i], this)) m_previews[i].ShowWindow(SW_HIDE);
  return TRUE;
}

void MultiPageNupPropPage::OnPages(LONG pages) {
  m_lPages = pages;
  for (const PagesChoice& each : kChoices) {
    CheckDlgButton(each.radio, each.pages == pages ? BST_CHECKED : BST_UNCHECKED);
    // Moves the focus along with the mark, also when the count was chosen by clicking a preview.
    if (each.pages == pages)
      if (CWnd* radio = GetDlgItem(static_cast<int>(each.radio))) radio->SetFocus();
  }
  // Only the two orientation pictures depend on the chosen count; each preview shows a fixed one.
  InvalidateItem(IDC_MPN_LANDSCAPE_PICTURE);
  InvalidateItem(IDC_MPN_PORTRAIT_PICTURE);
}

void MultiPageNupPropPage::OnBorders() {
  m_lBorders = m_lBorders ? 0 : 1;
  CheckDlgButton(IDC_MPN_BORDERS, m_lBorders ? BST_CHECKED : BST_UNCHECKED);
  // The borders change the previews and both orientation pictures, so the whole page is repainted
  // and OnEraseBkgnd picks the new ones.
  Invalidate();
}

// Sets both radio buttons itself, because the choice may also come from a picture or a letter key.
void MultiPageNupPropPage::OnOrientation(LONG orientation) {
  m_lOrientation = orientation;
  CheckDlgButton(IDC_MPN_PORTRAIT, orientation == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_MPN_LANDSCAPE, orientation == 1 ? BST_UNCHECKED : BST_CHECKED);
  Invalidate();
}

void MultiPageNupPropPage::OnLButtonDown(UINT flags, CPoint point) {
  // Compares the click with the place of each hidden preview, brought from screen to page
  // coordinates. A click outside them goes on to the base class.
  for (const PagesChoice& each : kChoices) {
    CRect place;
    if (CWnd* preview = GetDlgItem(static_cast<int>(each.preview))) {
      preview->GetWindowRect(&place);
      ScreenToClient(&place);
    }
    if (place.PtInRect(point)) {
      OnPages(each.pages);
      return;
    }
  }
  CPropertyPage::OnLButtonDown(flags, point);
}

// Writes every choice of the page and then removes what cannot go with several pages on a sheet.
void MultiPageNupPropPage::Save(PPDevModeManager* manager) {
  if (!manager) return;
  PPSettingGroup& layout = manager->Layout();
  PPSettingGroup& quality = manager->Quality();
  PPSettingGroup& paper = manager->Paper();
  // With envelope paper the orientation is also stored as the kept one, so the kept value agrees
  // with the choice made here.
  if (paper.GetPaperCategory() & prefs::kEnvelopeCategory)
    manager->SetSlotChecked(quality, prefs::kSaveOrientation, m_lOrientation);
  manager->SetSlotChecked(quality, prefs::kOrientation, m_lOrientation);
  manager->SetSlotChecked(layout, kLayoutJFOption, kJFNup);
  manager->SetSlotChecked(layout, kLayoutBorders, m_lBorders);
  manager->SetSlotChecked(layout, kLayoutNup, m_lPages);
  if (paper.GetPaperSize() == CPaperSizeList::kCustomSize)
    manager->SetSlotChecked(paper, kPaperSize, manager->GetDefaultPlainSize());
  // Category, media and size are replaced together, so a banner's size or media does not stay
  // behind on plain paper.
  if (paper.GetPaperCategory() & kBannerOrBorderless) {
    manager->SetSlotChecked(paper, kPaperCategory, 0);
    manager->SetSlotChecked(paper, kPaperMedia, 1);
    manager->SetSlotChecked(paper, kPaperSize, manager->GetDefaultPlainSize());
  }
  manager->SetSlotChecked(layout, kLayoutMirror, 0);
}

// Touches only boxes marked as highlighted and clears their marks, so a repeated call does
// nothing.
void MultiPageNupPropPage::UnhighlightInsets() {
  for (std::size_t i = 0; i < m_panels.size(); ++i) {
    if (!m_highlighted[i]) continue;
    m_panels[i].UnHighlight();
    m_highlighted[i] = false;
  }
}

void MultiPageNupPropPage::InvalidateItem(UINT id) {
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->Invalidate();
}

// Brings the controls and pictures in line with the fields first, then fills the background and
// draws the previews over it.
BOOL MultiPageNupPropPage::OnEraseBkgnd(CDC* target) {
  CRect client;
  GetClientRect(&client);
  CMemDC dc(target, client);
  ui::util::usePalette(dc, m_palette);
  for (const PagesChoice& each : kChoices)
    CheckDlgButton(each.radio, each.pages == m_lPages ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_MPN_BORDERS, m_lBorders ? BST_CHECKED : BST_UNCHECKED);

  const HINSTANCE bitmaps = PrefsLibrary::Instance().BitmapLibrary();
  std::array<UINT, 5> wanted{};
  for (std::size_t i = 0; i < 4; ++i) wanted[i] = pictureOf(m_lOrientation, m_lBorders, kChoices[i].pages);
  wanted[4] = m_lOrientation == 1 ? IDB_ORIENTATION_PORTRAIT : IDB_ORIENTATION_LANDSCAPE;
  for (std::size_t i = 0; i < m_previews.size(); ++i) {
    // A picture that is already loaded is skipped, so an ordinary repaint loads nothing again.
    if (!m_previews[i].m_hWnd || wanted[i] == m_previewBitmaps[i]) continue;
    m_previewBitmaps[i] = wanted[i];
    m_previews[i].Initialize(wanted[i], kTransparent, CTransStaticBmp::InParent, bitmaps);
  }
  // Each button shows its own orientation with the current count and borders. For 8 pages with
  // borders these are 5143 and 5133.
  const std::array<UINT, 2> buttons = {pictureOf(1, m_lBorders, m_lPages), pictureOf(2, m_lBorders, m_lPages)};
  if (buttons != m_orientationBitmaps) {
    m_orientationBitmaps = buttons;
    const HINSTANCE resources = AfxGetResourceHandle();
    // Unlike the previews, these buttons are not handed the library, so the module's resource
    // handle is switched while they load and then restored.
    if (bitmaps) AfxSetResourceHandle(bitmaps);
    for (std::size_t i = 0; i < m_orientationPictures.size(); ++i)
      if (m_orientationPictures[i].m_hWnd) {
        m_orientationPictures[i].Initialize(buttons[i], kTransparent);
        m_orientationPictures[i].Invalidate();
      }
    AfxSetResourceHandle(resources);
  }

  // The fill has to come before the previews, which it would otherwise cover.
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  for (CTransStaticBmp& each : m_previews)
    if (each.m_hWnd) each.DrawBmp(&dc);
  return FALSE;
}

// At most one explaining box of the dialog and its pages is highlighted.
void MultiPageNupPropPage::OnMouseMove(UINT flags, CPoint point) {
  std::array<bool, 2> over{};
  for (std::size_t i = 0; i < m_panels.size(); ++i) {
    if (!m_panels[i].m_hWnd) continue;
    CRect box;
    m_panels[i].GetWindowRect(&box);
    ScreenToClient(&box);
    over[i] = box.PtInRect(point) != FALSE;
  }
  for (std::size_t i = 0; i < m_panels.size(); ++i) {
    if (!over[i]) continue;
    // Asks the dialog to clear its highlight before a box here lights up; moving on within a
    // highlighted box does not ask again.
    if (!m_highlighted[i] && m_pDialog) m_pDialog->UnhighlightInset();
    // Gives the other box only because there are exactly two, with indexes 0 and 1.
    const std::size_t other = 1 - i;
    if (m_highlighted[other]) {
      m_panels[other].UnHighlight();
      m_highlighted[other] = false;
    }
    if (!m_highlighted[i]) {
      m_panels[i].Highlight();
      m_highlighted[i] = true;
    }
  }
  // Runs once when the mouse leaves the boxes; with both marks clear, further moves over the empty
  // page do nothing.
  if (!over[0] && !over[1] && (m_highlighted[0] || m_highlighted[1])) {
    if (m_pDialog) m_pDialog->UnhighlightInset();
    UnhighlightInsets();
  }
  CPropertyPage::OnMouseMove(flags, point);
}

// Tab, Enter and Escape are the dialog's, as in any dialog; the page keeps
// the letters of borders and the two orientations.
BOOL MultiPageNupPropPage::PreTranslateMessage(MSG* message) {
  // Letters typed with Alt arrive as WM_SYSKEYDOWN. The bound of 0x20 leaves out the Alt key
  // itself and Alt+Space, which opens the window menu.
  if (message->message == WM_SYSKEYDOWN && message->wParam > 0x20) {
    for (std::size_t i = 0; i < m_letters.size(); ++i) {
      // A zero entry matches no key. The key code of a letter is its capital, so the stored
      // letters must be capitals. The cast to unsigned char keeps a character above 0x7F from
      // becoming a huge number.
      if (!m_letters[i] || message->wParam != static_cast<WPARAM>(static_cast<unsigned char>(m_letters[i]))) continue;
      if (i == 0) OnBorders();
      else OnOrientation(i == 1 ? 1 : 2);
      // TRUE ends the handling of the key here, so it is not dispatched any further.
      return TRUE;
    }
  }
  return CPropertyPage::PreTranslateMessage(message);
}
