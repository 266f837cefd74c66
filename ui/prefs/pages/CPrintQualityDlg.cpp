/*
 * Runs the print quality dialog over a PPDevModeManager that its owner supplies before the dialog
 * opens. OnInitDialog fills the controls and copies the current quality into m_lQuality, clicks
 * change that member and the radios, and OnOK carries it back to the manager, so the settings stay
 * untouched until then. Without a manager the window still opens and closes, but the set-up, the
 * topics and the write are skipped.
 */
#include "ui/prefs/pages/CPrintQualityDlg.h"

#include "ui/prefs/core/DialogPanels.h"
#include "ui/prefs/core/DialogParts.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/pages/PagesHelp.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/StatusTopic.h"
#include "ui/util/CMemDC.h"
#include "ui/util/RaisedFrame.h"

using namespace prefs;

namespace {

constexpr DWORD kDiagnosticsTopic = 304;
constexpr DWORD kTipsTopic = 305;
constexpr DWORD kHelpTopic = 42;
constexpr const char* kHowToWindow = ">howtos";

struct QualityChoice {
  UINT radio;
  UINT picture;
  UINT bitmap;
  LONG quality;
};
// The rows run parallel to m_pictures: row i supplies the control and bitmap of picture i, so
// there must be at least as many rows as pictures. The quality values have to match the numbers in
// the message map; a click on IDC_PQ_BEST sends -3, which finds the third row.
constexpr QualityChoice kChoices[] = {{IDC_PQ_DRAFT, IDC_PQ_DRAFT_PICTURE, IDB_QUALITY_DRAFT, -1},
                                      {IDC_PQ_NORMAL, IDC_PQ_NORMAL_PICTURE, IDB_QUALITY_NORMAL, -2},
                                      {IDC_PQ_BEST, IDC_PQ_BEST_PICTURE, IDB_QUALITY_BEST, -3},
                                      {IDC_PQ_MAXIMUM, IDC_PQ_MAXIMUM_PICTURE, IDB_QUALITY_MAXIMUM, -4}};
constexpr UINT kPanelIds[3] = {IDC_PQ_PANEL1, IDC_PQ_PANEL2, IDC_PQ_PANEL3};

}  // namespace

BEGIN_MESSAGE_MAP(CPrintQualityDlg, PPTaskDialog)
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_CLICKED_CALL(IDC_PQ_DRAFT, OnQuality(-1))
ON_CLICKED_CALL(IDC_PQ_DRAFT_PICTURE, OnQuality(-1))
ON_CLICKED_CALL(IDC_PQ_NORMAL, OnQuality(-2))
ON_CLICKED_CALL(IDC_PQ_NORMAL_PICTURE, OnQuality(-2))
ON_CLICKED_CALL(IDC_PQ_BEST, OnQuality(-3))
ON_CLICKED_CALL(IDC_PQ_BEST_PICTURE, OnQuality(-3))
ON_CLICKED_CALL(IDC_PQ_MAXIMUM, OnQuality(-4))
ON_CLICKED_CALL(IDC_PQ_MAXIMUM_PICTURE, OnQuality(-4))
ON_BN_CLICKED(IDC_PQ_TIPS, OnTipsTopic)
ON_BN_CLICKED(IDC_PQ_DIAGNOSTICS, OnDiagnosticsTopic)
ON_BN_CLICKED(IDC_PQ_HELP, OnHelpButton)
END_MESSAGE_MAP()

CPrintQualityDlg::CPrintQualityDlg() : PPTaskDialog(IDD_PRINT_QUALITY) {}

BOOL CPrintQualityDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The palette sees a message ahead of the message map; one that it handles goes no further, and
  // the answer is what it left in result.
  if (m_palette.OnMessage(this, message, wParam, lParam, result)) return TRUE;
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

BOOL CPrintQualityDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_pManager) return TRUE;
  m_palette.Create();
  m_boldFont.SetBold(TRUE);
  SetWindowText(LoadedText(IDS_PQ_TITLE));
  const bool best = !ProductOption("IDO_SUPPORT_BESTPRINTQUALITY", 0);
  UINT bestText = IDS_QUALITY_BEST;
  if (!best) bestText = ProductOption("IDO_SUPPORT_PHOTOPRINTQUALITY", 1) ? IDS_QUALITY_PHOTO : IDS_QUALITY_HIGH;
  struct Label {
    UINT control;
    UINT text;
    bool bold;
  };
  const Label labels[] = {
      {IDC_PQ_DRAFT, IDS_QUALITY_DRAFT, false},
      {IDC_PQ_NORMAL, IDS_QUALITY_NORMAL, false},
      {IDC_PQ_BEST, bestText, false},
      {IDC_PQ_MAXIMUM, IDS_QUALITY_MAXIMUM, false},
      {IDC_PQ_HEADING_CHOOSE, IDS_PQ_HEADING_CHOOSE, true},
      {IDC_PQ_HEADING_ABOUT, best ? UINT{IDS_PQ_HEADING_ABOUT} : UINT{IDS_PQ_HEADING_ABOUT_NO_BEST}, true},
      {IDC_PQ_TIPS, IDS_PQ_TIPS, false},
      {IDC_PQ_DIAGNOSTICS, IDS_PQ_DIAGNOSTICS, false},
      {IDC_PQ_HELP_TEXT, IDS_PQ_HELP_TEXT, false},
      {IDC_PQ_HELP, IDS_PQ_HELP, true},
      {IDOK, 0, false},
      {IDCANCEL, 0, false}};
  for (const Label& each : labels) {
    CWnd* control = GetDlgItem(static_cast<int>(each.control));
    if (!control) continue;
    // A text of 0, as for OK and Cancel, keeps the caption the control already has and changes
    // just the font.
    if (each.text) control->SetWindowText(LoadedText(each.text));
    // SetFont gives a control no ownership of the font, so both fonts are members and last as long
    // as the dialog object.
    control->SetFont(each.bold ? m_boldFont.GetFont() : m_regularFont.GetFont());
  }

  // The pictures come from the bitmap library.
  const HINSTANCE resources = AfxGetResourceHandle();
  // Resource loads look in the current handle, so it is switched for the pictures alone. If the
  // library yields no handle, they are looked up in the one already set.
  if (const HINSTANCE bitmaps = PrefsLibrary::Instance().BitmapLibrary()) AfxSetResourceHandle(bitmaps);
  for (std::size_t i = 0; i < m_pictures.size(); ++i)
    if (m_pictures[i].SubclassDlgItem(kChoices[i].picture, this))
      m_pictures[i].Initialize(kChoices[i].bitmap, 0x00FF00);
  // Put back before the panel texts are loaded further down.
  AfxSetResourceHandle(resources);

  // An automatic quality shows as normal, and OK writes normal for it.
  const LONG current = m_pManager->Quality().GetSlot(kPrintQuality);
  // For example, -99 becomes -2 and checks Normal, while 3 stays 3, matches no row of kChoices and
  // leaves the four radios clear.
  m_lQuality = current == -99 ? -2 : current;
  for (const QualityChoice& each : kChoices)
    CheckDlgButton(each.radio, each.quality == m_lQuality ? BST_CHECKED : BST_UNCHECKED);

  const UINT panelText =
      !best && ProductOption("IDO_SUPPORT_PHOTOPRINTQUALITY", 1) ? IDS_PQ_PANEL1_TEXT_PHOTO : IDS_PQ_PANEL1_TEXT;
  for (std::size_t i = 0; i < m_panels.size(); ++i) m_panels[i].SubclassDlgItem(kPanelIds[i], this);
  m_panels[0].Initialize(LoadedText(IDS_PQ_PANEL1_CAPTION), LoadedText(IDS_PQ_PANEL1_TITLE), LoadedText(panelText));
  m_panels[1].Initialize(LoadedText(IDS_PQ_PANEL2_CAPTION), LoadedText(IDS_PQ_PANEL2_TITLE),
                         LoadedText(IDS_PQ_PANEL2_TEXT));
  m_panels[2].Initialize(LoadedText(IDS_PQ_PANEL3_TEXT));

  const LONG port = m_pManager->GetPortType();
  // On these ports neither topic button can be pressed, while the help button stays enabled: port
  // 6 disables both, port 1 leaves them alone. The port is read once, so a change shows at the
  // next opening.
  if (port == 5 || port == 6 || port == 7 || port == 9)
    for (UINT id : {IDC_PQ_DIAGNOSTICS, IDC_PQ_TIPS})
      if (CWnd* button = GetDlgItem(id)) button->EnableWindow(FALSE);

  // Without the maximum quality its radio cannot be chosen, though a
  // current -4 still checks it (and OK keeps it).
  if (!best) {
    for (UINT id : {IDC_PQ_MAXIMUM_PICTURE, IDC_PQ_MAXIMUM})
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    if (CWnd* radio = GetDlgItem(IDC_PQ_MAXIMUM)) radio->EnableWindow(FALSE);
  }
  return TRUE;
}

void CPrintQualityDlg::OnQuality(LONG quality) {
  // A click on a picture does not move the radio mark by itself, so the radios are set here.
  // OnQuality(-3) checks Best and clears the other three.
  for (const QualityChoice& each : kChoices)
    CheckDlgButton(each.radio, each.quality == quality ? BST_CHECKED : BST_UNCHECKED);
  m_lQuality = quality;
}

void CPrintQualityDlg::OnOK() {
  if (m_pManager) {
    m_pManager->Quality().SetSlot(kPrintQuality, m_lQuality);
    m_pManager->CheckConflicts();
    // The saved quality is read back from the slot instead of taken from m_lQuality, so the two
    // slots agree even if the conflict check changes the quality. The second check then runs with
    // both written.
    m_pManager->Quality().SetSlot(kSavePrintQuality, m_pManager->Quality().GetSlot(kPrintQuality));
    m_pManager->CheckConflicts();
    // Comes after both checks, so that the main dialog refreshes from the final settings.
    if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
  }
  EndDialog(IDOK);
}

// The task menu ignores the answer; nothing is written.
void CPrintQualityDlg::OnCancel() { EndDialog(IDOK); }

void CPrintQualityDlg::OnTipsTopic() {
  if (m_pManager) StartStatusTopic(*m_pManager, kTipsTopic);
}

void CPrintQualityDlg::OnDiagnosticsTopic() {
  if (m_pManager) StartStatusTopic(*m_pManager, kDiagnosticsTopic);
}

void CPrintQualityDlg::OnHelpButton() {
  if (!m_pManager) return;
  // The file name is a temporary string that lives until the call returns, so its c_str() must not
  // be kept beyond it.
  PPLaunchHelp(nullptr, PagesHelpFile(*m_pManager).c_str(), 1, kHelpTopic, kHowToWindow, m_pManager->GetSerialNumber());
}

// The shadow-coloured dialog with the choices on a raised face-coloured panel.
BOOL CPrintQualityDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  m_palette.Use(&memory);
  // The fills are opaque, so their order counts: the whole client area, then the panel, then its
  // frame. A later shadow fill would wipe out the other two.
  memory->FillSolidRect(&client, ::GetSysColor(COLOR_BTNSHADOW));
  const CRect panel = DialogItemRect(*this, IDC_PQ_PANEL);
  memory->FillSolidRect(&panel, ::GetSysColor(COLOR_BTNFACE));
  ui::util::drawRaisedFrame(&memory, panel);
  return FALSE;
}

// The panel under the pointer is highlighted, the others not; each is
// repainted only when its state changes.
void CPrintQualityDlg::OnMouseMove(UINT flags, CPoint point) {
  // kPanelIds must stay in the order in which OnInitDialog attached m_panels.
  HighlightPanelUnder(*this, m_panels, kPanelIds, point);
  CDialog::OnMouseMove(flags, point);
}
