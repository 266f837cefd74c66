/*
 * Holds a square poster size, crop marks and a selection of sheets in members, which the controls
 * and the preview merely reflect. SetManager loads them before the window exists, and OnInitDialog
 * then sets up labels, palette and pictures. Clicks change the members and invalidate the page,
 * and the erase handler derives the radios, the check box and the preview from them. Save finally
 * turns the members into settings, together with the copies, paper and quality values that go with
 * a poster.
 */
#include "ui/prefs/dialogs/MultiPagePosterPropPage.h"

#include "ui/prefs/core/DialogParts.h"
#include "ui/prefs/core/Mnemonic.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PPSlots.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/dialogs/CMultiPageDlg.h"
#include "ui/prefs/dialogs/LayoutDialogsResources.h"
#include "ui/prefs/layout/CPosterPagesDlg.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/prefs/layout/PosterSizeFlags.h"
#include "ui/prefs/pages/CPaperSizeList.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/PaperCategories.h"
#include "ui/util/PaletteWindow.h"

#include <algorithm>

namespace {

using namespace pp::slots;
using prefs::kTransparent;

using prefs::kBannerOrBorderless;

struct SizeRadio {
  LONG size;
  UINT radio;
};
constexpr SizeRadio kSizes[] = {{2, IDC_MPP_2X2}, {3, IDC_MPP_3X3}, {4, IDC_MPP_4X4}};

bool posterSize(LONG value) { return value >= 2 && value <= 4; }

// Unequal sides get one picture whatever the crop marks. Equal sides choose by both: 3 with marks
// gives 5303, without them 5304. The default branch means 4, since SetManager and the size radios
// keep the sides within 2 to 4.
UINT previewOf(LONG rows, LONG columns, LONG cropMarks) {
  if (rows != columns) return 5305;
  switch (rows) {
    case 2:
      return cropMarks ? 5306 : 5302;
    case 3:
      return cropMarks ? 5303 : 5304;
    default:
      return cropMarks ? 5305 : 5301;
  }
}

// Only an entry of exactly 1 counts as a chosen sheet.
bool anyChosen(const std::array<LONG, 16>& pages) { return std::find(pages.begin(), pages.end(), 1) != pages.end(); }

}  // namespace

BEGIN_MESSAGE_MAP(MultiPagePosterPropPage, MultiPagePropPage)
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_CLICKED_CALL(IDC_MPP_2X2, OnSize(2))
ON_CLICKED_CALL(IDC_MPP_3X3, OnSize(3))
ON_CLICKED_CALL(IDC_MPP_4X4, OnSize(4))
ON_BN_CLICKED(IDC_MPP_CROP_MARKS, OnCropMarks)
ON_BN_CLICKED(IDC_MPP_SHEETS, OnSheets)
END_MESSAGE_MAP()

MultiPagePosterPropPage::MultiPagePosterPropPage() : MultiPagePropPage(IDD_MP_POSTER_PAGE) {}

void MultiPagePosterPropPage::SetManager(PPDevModeManager* manager, CMultiPageDlg* dialog) {
  MultiPagePropPage::SetManager(manager, dialog);
  if (!manager) return;
  PPSettingGroup& layout = manager->Layout();
  m_lRows = layout.GetSlot(kLayoutPosterRows);
  m_lColumns = layout.GetSlot(kLayoutPosterColumns);
  m_lCropMarks = layout.GetSlot(kLayoutCropMarks) == 1 ? 1 : 0;
  if (!posterSize(m_lRows)) m_lRows = 2;
  if (!posterSize(m_lColumns)) m_lColumns = 2;
  for (int i = 0; i < 16; ++i) m_pages[i] = layout.GetPosterPage(i);
  // The filled selection goes to the settings already at load, so they and m_pages agree before
  // the first click.
  if (!anyChosen(m_pages)) {
    m_pages.fill(1);
    layout.SetPosterPages(m_pages.data());
  }
  for (int i = 0; i < 16; ++i) m_pagesB[i] = layout.GetPosterPageB(i);
}

BOOL MultiPagePosterPropPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const std::pair<UINT, UINT> labels[] = {{IDC_MPP_2X2, IDS_POSTER_2X2},
                                          {IDC_MPP_3X3, IDS_POSTER_3X3},
                                          {IDC_MPP_4X4, IDS_POSTER_4X4},
                                          {IDC_MPP_CROP_MARKS, IDS_POSTER_CROP_MARKS},
                                          {IDC_MPP_SHEETS, IDS_POSTER_SHEETS}};
  for (const auto& [id, text] : labels) {
    const CString label = LoadedText(text);
    SetDlgItemText(id, label);
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->SetFont(m_font.GetFont());
    if (id == IDC_MPP_CROP_MARKS) m_chCropMarks = MnemonicOf(label);
  }
  m_panel.SubclassDlgItem(IDC_MPP_PANEL, this);
  m_panel.Initialize(LoadedText(IDS_MPP_PANEL_CAPTION), LoadedText(IDS_MPP_PANEL_TITLE),
                     LoadedText(IDS_MPP_PANEL_TEXT));
  // The palette is created while the resource handle points to the bitmap library. The old handle
  // must come back afterwards, or later loads through it would search the wrong module. Without
  // the library the palette is not created.
  if (const HINSTANCE bitmaps = PrefsLibrary::Instance().BitmapLibrary()) {
    const HINSTANCE resources = AfxGetResourceHandle();
    AfxSetResourceHandle(bitmaps);
    m_palette.CreatePalette256(IDB_TABS_FIRST);
    AfxSetResourceHandle(resources);
  }
  // The preview is drawn with the background.
  if (m_preview.SubclassDlgItem(IDC_MPP_PREVIEW, this)) m_preview.ShowWindow(SW_HIDE);
  m_bHighlighted = false;
  return TRUE;
}

void MultiPagePosterPropPage::OnSize(LONG size) {
  // Choosing the current size again must not reset the sheet selection. Both sides have to match,
  // so a stored 2 by 3 poster still reacts to the 2 x 2 and the 3 x 3 radio.
  if (!m_pManager || (m_lRows == size && m_lColumns == size)) return;
  PPSettingGroup& layout = m_pManager->Layout();
  // m_pagesB still shows what SetManager read. If a poster is already in force and that second
  // selection was empty, it is filled with ones before the size changes.
  if (layout.GetSlot(kLayoutJFOption) == kJFPoster && !anyChosen(m_pagesB)) {
    std::array<LONG, 16> all;
    all.fill(1);
    layout.SetPosterPagesB(all.data());
  }
  // A selection made for another size does not fit: every sheet prints.
  if (layout.GetSlot(prefs::PosterSizeFlagSlot(size)) == 1) {
    // m_pages is the selection last loaded or confirmed in the sheet dialog. The other branch
    // leaves it untouched, so it can be written again when the user returns to a size whose flag
    // is 1.
    layout.SetPosterPages(m_pages.data());
  } else {
    std::array<LONG, 16> all;
    all.fill(1);
    layout.SetPosterPages(all.data());
  }
  m_lRows = m_lColumns = size;
  m_pManager->SetSlotChecked(layout, kLayoutPosterRows, size);
  m_pManager->SetSlotChecked(layout, kLayoutPosterColumns, size);
  Invalidate();
}

void MultiPagePosterPropPage::OnCropMarks() {
  // The member is flipped rather than read from the check box, because the mnemonic key calls this
  // too, without a click on the control.
  m_lCropMarks = m_lCropMarks ? 0 : 1;
  CheckDlgButton(IDC_MPP_CROP_MARKS, m_lCropMarks ? BST_CHECKED : BST_UNCHECKED);
  Invalidate();
}

void MultiPagePosterPropPage::OnSheets() {
  if (!m_pManager) return;
  CPosterPagesDlg dialog;
  dialog.SetManagerAndSize(m_lRows, m_lColumns, m_pManager);
  // The confirmed selection is read back so that a later size change writes it and not the older
  // one. After Cancel m_pages stays as it was.
  if (dialog.DoModal() == IDOK)
    for (int i = 0; i < 16; ++i) m_pages[i] = m_pManager->Layout().GetPosterPage(i);
}

void MultiPagePosterPropPage::Save(PPDevModeManager* manager) {
  if (!manager) return;
  PPSettingGroup& layout = manager->Layout();
  PPSettingGroup& quality = manager->Quality();
  PPSettingGroup& paper = manager->Paper();
  // The copies, collation and page order of the user are kept only when
  // the poster starts here: a poster in force already forced them, and
  // keeping its values would lose the user's.
  const bool starting = layout.GetSlot(kLayoutJFOption) != kJFPoster;
  manager->SetSlotChecked(layout, kLayoutJFOption, kJFPoster);
  manager->SetSlotChecked(layout, kLayoutCropMarks, m_lCropMarks);
  manager->SetSlotChecked(layout, kLayoutPosterRows, m_lRows);
  manager->SetSlotChecked(layout, kLayoutPosterColumns, m_lColumns);
  if (starting) {
    // These copies must precede the forced values below. With 3 copies set, the saved slot gets 3
    // and the active one 1; a second OK with the poster in force skips this and the 3 survives.
    manager->SetSlotChecked(quality, prefs::kSaveCollate, quality.GetSlot(prefs::kCollate));
    manager->SetSlotChecked(quality, prefs::kSaveCopies, quality.GetSlot(prefs::kCopies));
    manager->SetSlotChecked(quality, prefs::kSavePageOrder, quality.GetSlot(prefs::kPageOrder));
  }
  manager->SetSlotChecked(quality, prefs::kCopies, 1);
  manager->SetSlotChecked(quality, prefs::kPageOrder, 2);
  manager->SetSlotChecked(quality, prefs::kCollate, 0);
  if (paper.GetPaperSize() == CPaperSizeList::kCustomSize)
    manager->SetSlotChecked(paper, kPaperSize, manager->GetDefaultPlainSize());
  // Any bit of the mask is enough. Category, media and size are replaced together so that they
  // stay consistent, and the orientation returns from its saved slot.
  if (paper.GetPaperCategory() & kBannerOrBorderless) {
    manager->SetSlotChecked(paper, kPaperCategory, 0);
    manager->SetSlotChecked(paper, kPaperMedia, 1);
    manager->SetSlotChecked(paper, kPaperSize, manager->GetDefaultPlainSize());
    manager->SetSlotChecked(quality, prefs::kOrientation, quality.GetSlot(prefs::kSaveOrientation));
  }
  manager->SetSlotChecked(layout, kLayoutDuplex, 1);
  manager->SetSlotChecked(layout, kLayoutMirror, 0);
}

void MultiPagePosterPropPage::UnhighlightInsets() {
  if (!m_bHighlighted) return;
  m_panel.UnHighlight();
  m_bHighlighted = false;
}

BOOL MultiPagePosterPropPage::OnEraseBkgnd(CDC* dc) {
  ui::util::usePalette(dc, m_palette);
  // Radios follow the members at each erase, so a handler only has to invalidate. With unequal
  // sides none is checked.
  for (const SizeRadio& each : kSizes)
    CheckDlgButton(each.radio, m_lRows == each.size && m_lColumns == each.size ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_MPP_CROP_MARKS, m_lCropMarks ? BST_CHECKED : BST_UNCHECKED);
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  const UINT preview = previewOf(m_lRows, m_lColumns, m_lCropMarks);
  if (m_preview.m_hWnd) {
    // The bitmap is loaded again only when its number changes. m_nPreview starts at 0, which
    // previewOf never returns, so the first paint loads it.
    if (preview != m_nPreview) {
      m_nPreview = preview;
      m_preview.Initialize(preview, kTransparent, CTransStaticBmp::InParent, PrefsLibrary::Instance().BitmapLibrary());
    }
    m_preview.DrawBmp(dc);
  }
  return FALSE;
}

// At most one explaining box of the dialog and its pages is highlighted.
void MultiPagePosterPropPage::OnMouseMove(UINT flags, CPoint point) {
  CRect box;
  // Without a panel window the box stays empty and contains no point.
  if (m_panel.m_hWnd) {
    m_panel.GetWindowRect(&box);
    ScreenToClient(&box);
  }
  if (box.PtInRect(point)) {
    if (!m_bHighlighted) {
      // Other boxes are cleared first; the flag is set last, once this panel is highlighted.
      if (m_pDialog) m_pDialog->UnhighlightInset();
      m_panel.Highlight();
      m_bHighlighted = true;
    }
  } else if (m_bHighlighted) {
    if (m_pDialog) m_pDialog->UnhighlightInset();
    UnhighlightInsets();
  }
  CPropertyPage::OnMouseMove(flags, point);
}

// Tab, Enter and Escape are the dialog's, as in any dialog; the page keeps
// only the letter of its crop marks.
BOOL MultiPagePosterPropPage::PreTranslateMessage(MSG* message) {
  // The key message carries a virtual key code, which for letters is the capital's code. The cast
  // keeps a char above 127 from turning negative, and a label without a mnemonic leaves 0, which
  // disables the shortcut.
  if (message->message == WM_SYSKEYDOWN && message->wParam > 0x20 && m_chCropMarks &&
      message->wParam == static_cast<WPARAM>(static_cast<unsigned char>(m_chCropMarks))) {
    OnCropMarks();
    return TRUE;
  }
  return CPropertyPage::PreTranslateMessage(message);
}
