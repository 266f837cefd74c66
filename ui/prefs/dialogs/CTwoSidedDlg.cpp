/*
 * Runs a modal dialog whose fields hold the choices until OK, while the check boxes and radio
 * buttons are set from those fields. OnInitDialog fills the fields from the manager's layout and
 * quality groups, the click handlers change only the fields and the controls, and OnOK turns them
 * into settings. Turning two-sided printing off clears the dependent choices but remembers them,
 * so turning it on again restores them. The binding is 2 for the long edge and 3 for the short
 * edge, the same numbers the duplex setting uses, where 1 means one side.
 */
#include "ui/prefs/dialogs/CTwoSidedDlg.h"

#include "ui/prefs/core/DialogPanels.h"
#include "ui/prefs/core/DialogParts.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PPSlots.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/dialogs/LayoutDialogsResources.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/PaperCategories.h"
#include "ui/util/PaletteWindow.h"
#include "ui/util/RaisedFrame.h"

namespace {

using namespace pp::slots;
using prefs::kTransparent;

// Banner, borderless and envelope paper print on one side only.
constexpr LONG kOneSidedPaper = prefs::kSpecialCategories;
// In the order of m_panels: subclassing and the highlighting under the mouse both pair the two
// arrays by index.
constexpr UINT kTwoSidedPanels[3] = {IDC_TS_PANEL1, IDC_TS_PANEL2, IDC_TS_PANEL3};

bool oneSidedPort(LONG port) { return port == 5 || port == 6 || port == 7 || port == 10; }

}  // namespace

// A radio button and its picture run the same handler with the same number, so either one chooses
// the edge.
BEGIN_MESSAGE_MAP(CTwoSidedDlg, PaletteTaskDialog)
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_SYSCOLORCHANGE()
ON_CLICKED_CALL(IDC_TS_LONG_EDGE, OnBinding(2))
ON_CLICKED_CALL(IDC_TS_LONG_EDGE_PICTURE, OnBinding(2))
ON_CLICKED_CALL(IDC_TS_SHORT_EDGE, OnBinding(3))
ON_CLICKED_CALL(IDC_TS_SHORT_EDGE_PICTURE, OnBinding(3))
ON_BN_CLICKED(IDC_TS_INSTRUCTIONS, OnInstructions)
ON_BN_CLICKED(IDC_TS_TWO_SIDED, OnTwoSided)
END_MESSAGE_MAP()

CTwoSidedDlg::CTwoSidedDlg() : PaletteTaskDialog(IDD_TWO_SIDED) {}

// Without a manager it stops after the texts, pictures and panels: no box is checked and no
// palette is made.
BOOL CTwoSidedDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadedText(IDS_TS_TITLE));
  // The panel's static only gives its place: the background painting draws
  // the panel, which the static would cover.
  if (CWnd* frame = GetDlgItem(IDC_TS_FRAME)) frame->ShowWindow(SW_HIDE);
  // A text of 0 keeps the label of the template; OK and Cancel only get the font.
  const std::pair<UINT, UINT> labels[] = {{IDC_TS_TWO_SIDED, IDS_TS_TWO_SIDED},
                                          {IDC_TS_LONG_EDGE, IDS_LAYOUT_BINDING_A},
                                          {IDC_TS_SHORT_EDGE, IDS_LAYOUT_BINDING_B},
                                          {IDC_TS_TEXT, IDS_TS_TEXT},
                                          {IDC_TS_INSTRUCTIONS, IDS_TS_INSTRUCTIONS},
                                          {IDOK, 0},
                                          {IDCANCEL, 0}};
  for (const auto& [id, text] : labels) {
    CWnd* control = GetDlgItem(static_cast<int>(id));
    if (!control) continue;
    if (text) control->SetWindowText(LoadedText(text));
    control->SetFont(m_font.GetFont());
  }
  // The module's resource handle points to the bitmap library only while the two pictures load. It
  // must be put back, because later resource loads go through the same handle.
  const HINSTANCE resources = AfxGetResourceHandle();
  const HINSTANCE bitmaps = PrefsLibrary::Instance().BitmapLibrary();
  if (bitmaps) AfxSetResourceHandle(bitmaps);
  if (m_bindingPictures[0].SubclassDlgItem(IDC_TS_LONG_EDGE_PICTURE, this))
    m_bindingPictures[0].Initialize(IDB_LAYOUT_BINDING_A, kTransparent);
  if (m_bindingPictures[1].SubclassDlgItem(IDC_TS_SHORT_EDGE_PICTURE, this))
    m_bindingPictures[1].Initialize(IDB_LAYOUT_BINDING_B, kTransparent);
  AfxSetResourceHandle(resources);

  for (std::size_t i = 0; i < m_panels.size(); ++i) m_panels[i].SubclassDlgItem(kTwoSidedPanels[i], this);
  m_panels[0].Initialize(LoadedText(IDS_TS_PANEL1_CAPTION), LoadedText(IDS_TS_PANEL1_TITLE),
                         LoadedText(IDS_TS_PANEL1_TEXT));
  m_panels[1].Initialize(LoadedText(IDS_TS_PANEL2_CAPTION), LoadedText(IDS_TS_PANEL2_TITLE),
                         LoadedText(IDS_TS_PANEL2_TEXT));
  m_panels[2].Initialize(LoadedText(IDS_TS_PANEL3_CAPTION));
  if (!m_pManager) return TRUE;

  // Anything but 3 gives the long edge, so a record that prints on one side (1) starts with 2.
  m_lBinding = m_pManager->Layout().GetSlot(kLayoutDuplex) == 3 ? 3 : 2;
  CheckDlgButton(m_lBinding == 3 ? IDC_TS_SHORT_EDGE : IDC_TS_LONG_EDGE, BST_CHECKED);
  // Set whatever the record holds: with a stored duplex of 1, OK without a single click writes 2.
  m_lTwoSided = 1;
  CheckDlgButton(IDC_TS_TWO_SIDED, BST_CHECKED);
  // Only a stored 1 means no instruction sheet; other values count as yes. OnOK maps back, 0 to 1
  // and 1 to 2.
  m_lInstructions = m_pManager->Quality().GetSlot(prefs::kPrintInstructionSheet) == 1 ? 0 : 1;
  CheckDlgButton(IDC_TS_INSTRUCTIONS, m_lInstructions ? BST_CHECKED : BST_UNCHECKED);
  // The box stays enabled, though the port can only print on one side.
  if (oneSidedPort(m_pManager->GetPortType())) {
    m_lTwoSided = 0;
    for (UINT id : {IDC_TS_LONG_EDGE, IDC_TS_SHORT_EDGE, IDC_TS_TWO_SIDED, IDC_TS_INSTRUCTIONS})
      CheckDlgButton(id, BST_UNCHECKED);
    // The same off state that OnTwoSided produces, with the choice kept before it is cleared, so
    // that the box can later bring it back.
    m_lSavedInstructions = m_lInstructions;
    m_lInstructions = 0;
    EnableChoices(false);
  }

  const HINSTANCE previous = AfxGetResourceHandle();
  if (bitmaps) {
    AfxSetResourceHandle(bitmaps);
    m_palette.CreatePalette256(IDB_TABS_FIRST);
    AfxSetResourceHandle(previous);
  }
  return TRUE;
}

// Leaves out the two-sided box itself, which must stay usable to turn the choices on again.
void CTwoSidedDlg::EnableChoices(bool enabled) {
  for (UINT id :
       {IDC_TS_SHORT_EDGE, IDC_TS_SHORT_EDGE_PICTURE, IDC_TS_LONG_EDGE, IDC_TS_LONG_EDGE_PICTURE, IDC_TS_INSTRUCTIONS})
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) {
      control->EnableWindow(enabled);
      control->Invalidate();
    }
}

void CTwoSidedDlg::OnBinding(LONG binding) {
  // While two-sided printing is off the remembered edge must not change, as OnTwoSided checks it
  // again later.
  if (!m_lTwoSided) return;
  m_lBinding = binding;
  // Both radio buttons are set here because a click on a picture does not move their mark.
  CheckDlgButton(IDC_TS_LONG_EDGE, binding == 2 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_TS_SHORT_EDGE, binding == 3 ? BST_CHECKED : BST_UNCHECKED);
}

void CTwoSidedDlg::OnInstructions() {
  m_lInstructions = m_lInstructions ? 0 : 1;
  CheckDlgButton(IDC_TS_INSTRUCTIONS, m_lInstructions ? BST_CHECKED : BST_UNCHECKED);
}

void CTwoSidedDlg::OnTwoSided() {
  if (m_lTwoSided) {
    m_lTwoSided = 0;
    for (UINT id : {IDC_TS_LONG_EDGE, IDC_TS_SHORT_EDGE, IDC_TS_INSTRUCTIONS}) CheckDlgButton(id, BST_UNCHECKED);
    // Must come before the field is cleared. With the sheet chosen, 1 is kept and the field
    // becomes 0; turning two-sided printing on again copies the 1 back.
    m_lSavedInstructions = m_lInstructions;
    m_lInstructions = 0;
    EnableChoices(false);
  } else {
    m_lTwoSided = 1;
    CheckDlgButton(m_lBinding == 2 ? IDC_TS_LONG_EDGE : IDC_TS_SHORT_EDGE, BST_CHECKED);
    m_lInstructions = m_lSavedInstructions;
    CheckDlgButton(IDC_TS_INSTRUCTIONS, m_lInstructions ? BST_CHECKED : BST_UNCHECKED);
    EnableChoices(true);
  }
  CheckDlgButton(IDC_TS_TWO_SIDED, m_lTwoSided ? BST_CHECKED : BST_UNCHECKED);
}

void CTwoSidedDlg::OnOK() {
  if (m_pManager) {
    PPSettingGroup& layout = m_pManager->Layout();
    PPSettingGroup& paper = m_pManager->Paper();
    PPSettingGroup& quality = m_pManager->Quality();
    if (m_lTwoSided) {
      // The collation and page order the user had are kept only when
      // two-sided printing starts here: when it was on already, the values
      // in force are the ones it forced, and the kept ones stay.
      const LONG before = layout.GetSlot(kLayoutDuplex);
      // A former duplex of 1 gives true, 2 or 3 gives false. The old value has to be read before
      // the next write replaces it.
      const bool starting = before != 2 && before != 3;
      Write(layout, kLayoutDuplex, m_lBinding);
      // Category, media, orientation and size change together, so that no part of the special
      // paper stays behind.
      if (paper.GetPaperCategory() & kOneSidedPaper) {
        Write(paper, kPaperCategory, 0);
        Write(paper, kPaperMedia, 1);
        Write(quality, prefs::kOrientation, 1);
        Write(paper, kPaperSize, m_pManager->GetDefaultPlainSize());
      }
      if (layout.GetSlot(kLayoutJFOption) == kJFPoster) Write(layout, kLayoutJFOption, 0);
      Write(quality, prefs::kPrintInstructionSheet, m_lInstructions == 1 ? 2 : 1);
      // Copies the user's value before the line below forces collation on: with collation 0, the
      // kept value becomes 0 and the one in force 1. The page order follows the same pattern.
      if (starting) Write(quality, prefs::kSaveCollate, quality.GetSlot(prefs::kCollate));
      Write(quality, prefs::kCollate, 1);
      if (starting) Write(quality, prefs::kSavePageOrder, quality.GetSlot(prefs::kPageOrder));
      Write(quality, prefs::kPageOrder, 2);
    } else {
      // Collation, page order, instruction sheet and paper stay as they are when printing on one
      // side.
      Write(layout, kLayoutDuplex, 1);
    }
    // Applies to both branches: a booklet ends even when two-sided printing is turned off.
    if (layout.GetSlot(kLayoutJFOption) == kJFBooklet) Write(layout, kLayoutJFOption, 0);
    // Comes after the writes so that the main dialog is refreshed from the new settings. The
    // dialog can also run without a main dialog.
    if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
  }
  EndDialog(IDOK);
}

// The task menu ignores the answer; nothing is written. The main dialog
// shows its page again, as after OK.
void CTwoSidedDlg::OnCancel() {
  if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
  EndDialog(IDOK);
}

// Drawn straight into the given context: the shadow-coloured dialog with
// its choices on a raised face-coloured panel.
BOOL CTwoSidedDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  ui::util::usePalette(dc, m_palette);
  dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNSHADOW));
  // The hidden static still has its position, which places the raised panel.
  const CRect frame = DialogItemRect(*this, IDC_TS_FRAME);
  dc->FillSolidRect(&frame, ::GetSysColor(COLOR_BTNFACE));
  ui::util::drawRaisedFrame(dc, frame);
  return FALSE;
}

void CTwoSidedDlg::OnMouseMove(UINT flags, CPoint point) {
  HighlightPanelUnder(*this, m_panels, kTwoSidedPanels, point);
  CDialog::OnMouseMove(flags, point);
}

void CTwoSidedDlg::OnSysColorChange() { ui::util::realizeInWindow(this, m_palette); }
