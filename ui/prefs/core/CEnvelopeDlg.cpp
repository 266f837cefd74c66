/*
 * Lets the user pick an envelope and its orientation, writing each choice to the manager's setting
 * groups at once and not only on OK. OnInitDialog keeps the earlier values in m_remembered before
 * it switches the paper to envelopes, and OnCancel writes them back. Each change is followed by
 * CheckConflicts before the next one is made. The size and orientation handlers end in
 * ShowPictures, which loads the matching pictures and has OnEraseBkgnd draw them. SetOwner has to
 * be called before the dialog runs, because OnInitDialog already works on the manager's settings.
 */
#include "ui/prefs/core/CEnvelopeDlg.h"

#include "ui/prefs/core/DialogPanels.h"
#include "ui/prefs/core/EnvelopeSizes.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PPSlots.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/util/CMemDC.h"
#include "ui/util/RaisedFrame.h"
#include "ui/util/SharedConstants.h"

namespace {

using namespace pp::slots;

// The top bit, which makes the value negative as a LONG. OnInitDialog tests it with & as a flag,
// but it is written as the whole category.
constexpr LONG kEnvelopeCategory = static_cast<LONG>(0x80000000u);
constexpr LONG kJFNormal = 0;
constexpr LONG kJFNup = 1;
constexpr LONG kJFTwoUp = 2;
constexpr LONG kJFPoster = 4;
constexpr LONG kOneSided = 1;
constexpr LONG kFirstSource = 1;
constexpr DWORD kHelpTopic = 43;
constexpr COLORREF kTransparent = 0x00FF00;

// In the order of m_panels: OnInitDialog and OnMouseMove pair the two by position.
constexpr UINT kPanelIds[3] = {IDC_ENV_PANEL1, IDC_ENV_PANEL2, IDC_ENV_PANEL3};
// The places the background painting draws into: their controls paint
// nothing of their own.
constexpr UINT kPictureIds[] = {IDC_ENV_FRAME, IDC_ENV_PICTURE, IDC_ENV_FIXED_PICTURE, IDC_ENV_PORTRAIT_PICTURE,
                                IDC_ENV_LANDSCAPE_PICTURE};

CString loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The pictures live in the bitmap library; without it they stay empty.
HINSTANCE bitmaps() { return PrefsLibrary::Instance().BitmapLibrary(); }

}  // namespace

BEGIN_MESSAGE_MAP(CEnvelopeDlg, CDialog)
ON_LBN_SELCHANGE(IDC_ENV_LIST, OnSizeChosen)
ON_BN_CLICKED(IDC_ENV_PORTRAIT, OnPortrait)
ON_BN_CLICKED(IDC_ENV_PORTRAIT_PICTURE, OnPortrait)
ON_BN_CLICKED(IDC_ENV_LANDSCAPE, OnLandscape)
ON_BN_CLICKED(IDC_ENV_LANDSCAPE_PICTURE, OnLandscape)
ON_BN_CLICKED(IDC_ENV_HELP, OnHelpButton)
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CEnvelopeDlg::CEnvelopeDlg() : CDialog(IDD_ENVELOPE) {}

void CEnvelopeDlg::SetOwner(PPDevModeManager* manager, PPMainSheetView* dialog, CWnd* window) {
  m_pManager = manager;
  m_pMainDialog = dialog;
  m_pParentWnd = window;
}

BOOL CEnvelopeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(loaded(IDS_ENV_TITLE));
  SetDlgItemText(IDC_ENV_TEXT, loaded(IDS_ENV_TEXT));
  SetDlgItemText(IDC_ENV_HELP, loaded(IDS_ENV_HELP));
  SetDlgItemText(IDC_ENV_HIDDEN, loaded(IDS_ENV_HIDDEN));
  if (CWnd* hidden = GetDlgItem(IDC_ENV_HIDDEN)) hidden->ShowWindow(SW_HIDE);
  // Without a manager the dialog shows its texts only: the picture controls and panels are not
  // attached, which is why the painting tests their m_hWnd.
  if (!m_pManager) return TRUE;

  PPSettingGroup& paper = m_pManager->Paper();
  PPSettingGroup& layout = m_pManager->Layout();
  // All of these are read before the first change below. A value read later could be one the
  // dialog itself wrote, and Cancel would then restore that.
  m_remembered = {m_pManager->Quality().GetSlot(kQualityOrientation),
                  paper.GetPaperSize(),
                  paper.GetSlot(kPaperDefaultEnvelope),
                  paper.GetPaperCategory(),
                  paper.GetMediaType(),
                  layout.GetSlot(kLayoutMirror),
                  layout.GetSlot(kLayoutJFOption)};
  // An envelope takes no poster, several pages or mirroring: set them aside
  // for the dialog's run.
  const LONG jf = m_remembered.jfOption;
  // Any one of the three resets both fields. A two-up layout without mirroring is left alone here,
  // and OnOK turns it to normal.
  m_bLayoutReset = m_remembered.mirror == 1 || jf == kJFPoster || jf == kJFNup;
  if (m_bLayoutReset) {
    layout.SetSlot(kLayoutMirror, 0);
    m_pManager->CheckConflicts();
    layout.SetSlot(kLayoutJFOption, kJFNormal);
    m_pManager->CheckConflicts();
  }
  // Paper that is already an envelope keeps its size. Otherwise the dialog opens on the default
  // envelope: plain paper of size 1 with a default envelope of 20 starts at 20.
  if (!(paper.GetPaperCategory() & kEnvelopeCategory)) {
    paper.SetPaperSize(paper.GetSlot(kPaperDefaultEnvelope));
    m_pManager->CheckConflicts();
  }
  paper.SetPaperCategory(kEnvelopeCategory);
  m_pManager->CheckConflicts();

  // Comes after the size is settled, because FillList selects the size that the paper group holds
  // at that moment.
  FillList();
  // The envelope's usual orientation replaces the one in use, even if the user changes nothing.
  // The earlier one returns only through Cancel.
  SetOrientation(EnvelopeOrientation(paper.GetPaperSize()));

  m_picture.SubclassDlgItem(IDC_ENV_PICTURE, this);
  m_fixedPicture.SubclassDlgItem(IDC_ENV_FIXED_PICTURE, this);
  m_fixedPicture.Initialize(IDB_ENV_FIXED, kTransparent, CTransStaticBmp::InParent, bitmaps());
  m_portraitButton.SubclassDlgItem(IDC_ENV_PORTRAIT_PICTURE, this);
  m_landscapeButton.SubclassDlgItem(IDC_ENV_LANDSCAPE_PICTURE, this);
  // Has to wait until the controls above are attached: ShowPictures returns at once while
  // m_picture has no window.
  ShowPictures();

  // String ids, one row for each panel. A zero in the second place marks a panel with a single
  // text; the others pass all three.
  const UINT panelTexts[3][3] = {{258, 260, 261}, {265, 262, 262}, {281, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    m_panels[i].SubclassDlgItem(kPanelIds[i], this);
    if (panelTexts[i][1]) {
      m_panels[i].Initialize(loaded(panelTexts[i][0]), loaded(panelTexts[i][1]), loaded(panelTexts[i][2]));
    } else {
      m_panels[i].Initialize(loaded(panelTexts[i][0]));
    }
  }
  return TRUE;
}

void CEnvelopeDlg::FillList() {
  CWnd* list = GetDlgItem(IDC_ENV_LIST);
  if (!list) return;
  list->SendMessage(LB_RESETCONTENT, 0, 0);
  m_sizes.clear();
  const LONG current = m_pManager->Paper().GetPaperSize();
  for (const EnvelopeSize& size : OfferedEnvelopes()) {
    const CString text = loaded(size.text);
    const LRESULT at = list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
    // A negative answer is an error, and the size is then left out of both the list and m_sizes.
    if (at < 0) continue;
    // The item carries its paper size, so OnSizeChosen does not depend on the order of the list.
    list->SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(at), size.paperSize);
    m_sizes.push_back(size.paperSize);
    // If the current size is not among those offered, no item is selected, and OnSizeChosen
    // returns early until one is.
    if (size.paperSize == current) list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
}

void CEnvelopeDlg::OnSizeChosen() {
  if (!m_pManager) return;
  const LRESULT at = SendDlgItemMessage(IDC_ENV_LIST, LB_GETCURSEL, 0, 0);
  if (at < 0) return;
  const LONG size = static_cast<LONG>(SendDlgItemMessage(IDC_ENV_LIST, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
  // Read before the new size is written, as it is the only record of the envelope to return to
  // when the custom size is not given. m_remembered holds the size from before the dialog opened,
  // which may be another one.
  const LONG earlier = m_pManager->Paper().GetPaperSize();
  m_pManager->Paper().SetPaperSize(size);
  m_pManager->CheckConflicts();
  // The custom size is taken only with its size given in its own dialog;
  // otherwise the earlier envelope comes back (a custom size of nothing
  // would reach the driver).
  if (size == kCustomPaperSize && (!m_pMainDialog || m_pMainDialog->RunCustomSizeDialog() != IDOK)) {
    m_pManager->Paper().SetPaperSize(earlier);
    m_pManager->CheckConflicts();
    // Filling the list again moves the selection back to the earlier size. The orientation has not
    // been touched by then, so it needs no repair.
    FillList();
    return;
  }
  // The envelope the paper page comes back to, as its own list keeps it;
  // Cancel puts the earlier one back.
  m_pManager->Paper().SetSlot(kPaperDefaultEnvelope, size);
  m_pManager->CheckConflicts();
  // The custom size keeps the orientation the user chose.
  if (size != kCustomPaperSize) SetOrientation(EnvelopeOrientation(size));
  ShowPictures();
}

void CEnvelopeDlg::SetOrientation(LONG orientation) {
  // Callers make sure that m_pManager is set; it is not tested here.
  m_pManager->Quality().SetSlot(kQualityOrientation, orientation);
  m_pManager->CheckConflicts();
  // The radio buttons are set from the stored value and not from the argument, so they show what
  // the setting holds after the conflict check.
  ShowOrientation();
}

void CEnvelopeDlg::ShowOrientation() {
  // Any value other than kPortrait is shown as landscape, so exactly one of the two buttons is
  // checked.
  const bool portrait = m_pManager->Quality().GetSlot(kQualityOrientation) == kPortrait;
  CheckDlgButton(IDC_ENV_PORTRAIT, portrait ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_ENV_LANDSCAPE, portrait ? BST_UNCHECKED : BST_CHECKED);
}

void CEnvelopeDlg::OnPortrait() {
  if (!m_pManager) return;
  SetOrientation(kPortrait);
  ShowPictures();
}

void CEnvelopeDlg::OnLandscape() {
  if (!m_pManager) return;
  SetOrientation(kLandscape);
  ShowPictures();
}

// The envelope in its orientation, and the portrait button's picture, which
// stands upright for the Japanese envelopes.
void CEnvelopeDlg::ShowPictures() {
  if (!m_pManager || !m_picture.m_hWnd) return;
  const LONG size = m_pManager->Paper().GetPaperSize();
  const UINT picture = EnvelopePicture(size, m_pManager->Quality().GetSlot(kQualityOrientation));
  // A size without a picture leaves the previous bitmap loaded. m_bHasPicture is what keeps
  // OnEraseBkgnd from drawing that old picture for the new size.
  if (picture) m_picture.Initialize(picture, kTransparent, CTransStaticBmp::InParent, bitmaps());
  m_bHasPicture = picture != 0;
  // Asks for the envelope's usual orientation, not the chosen one, and so tells its kind: size 284
  // usually stands and keeps the Japanese picture even when the user turns it to landscape.
  const bool japanese = EnvelopeOrientation(size) == kPortrait;
  m_portraitButton.Initialize(bitmaps(), japanese ? IDB_ENV_PORTRAIT_JAPANESE : IDB_ENV_PORTRAIT,
                              japanese ? IDB_ENV_PORTRAIT_JAPANESE : IDB_ENV_PORTRAIT, kTransparent, 0);
  m_landscapeButton.Initialize(bitmaps(), IDB_ENV_LANDSCAPE, IDB_ENV_LANDSCAPE, kTransparent, 0);
  // The dialog's background painting draws the pictures, so the dialog itself has to be repainted
  // and not just the controls.
  Invalidate();
}

void CEnvelopeDlg::OnOK() {
  if (m_pManager) {
    PPSettingGroup& paper = m_pManager->Paper();
    PPSettingGroup& layout = m_pManager->Layout();
    paper.SetPaperCategory(kEnvelopeCategory);
    m_pManager->CheckConflicts();
    // Copied from the setting at this point so that it holds the user's last choice and not the
    // orientation the envelope came with.
    m_pManager->Quality().SetSlot(kQualitySaveOrientation, m_pManager->Quality().GetSlot(kQualityOrientation));
    m_pManager->CheckConflicts();
    layout.SetSlot(kLayoutDuplex, kOneSided);
    m_pManager->CheckConflicts();
    if (layout.GetSlot(kLayoutJFOption) == kJFTwoUp) {
      layout.SetSlot(kLayoutJFOption, kJFNormal);
      m_pManager->CheckConflicts();
    }
    // The source in use is stored as the loaded source before the first source replaces it; the
    // other way round it would be lost. Source 2 ends as loaded source 2 and default source 1. If
    // the first source is already the default, the loaded source stays as it was.
    if (paper.GetDefaultSource() != kFirstSource) {
      paper.SetSlot(kPaperLoadedSource, paper.GetDefaultSource());
      m_pManager->CheckConflicts();
      paper.SetDefaultSource(kFirstSource);
      m_pManager->CheckConflicts();
    }
  }
  // EndDialog only tells the modal loop to finish, so the lines below still run before DoModal
  // returns to its caller.
  EndDialog(IDOK);
  // The layout set aside comes back: the conflict rules ask the user about
  // it with the envelope in place.
  if (m_pManager && m_bLayoutReset) {
    m_pManager->Layout().SetSlot(kLayoutMirror, m_remembered.mirror);
    m_pManager->CheckConflicts();
    m_pManager->Layout().SetSlot(kLayoutJFOption, m_remembered.jfOption);
    m_pManager->CheckConflicts();
  }
  // Comes last, when the settings have their final values.
  if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
}

void CEnvelopeDlg::OnCancel() {
  if (m_pManager) {
    PPSettingGroup& paper = m_pManager->Paper();
    // Puts back one value and has the conflicts checked before the next. Duplex, the paper sources
    // and the saved orientation are not restored below because OnOK alone writes them.
    const auto restore = [this](PPSettingGroup& group, int slot, LONG value) {
      group.SetSlot(slot, value);
      m_pManager->CheckConflicts();
    };
    restore(m_pManager->Quality(), kQualityOrientation, m_remembered.orientation);
    restore(paper, kPaperSize, m_remembered.paperSize);
    restore(paper, kPaperDefaultEnvelope, m_remembered.defaultEnvelope);
    restore(paper, kPaperCategory, m_remembered.category);
    restore(paper, kPaperMedia, m_remembered.mediaType);
    restore(m_pManager->Layout(), kLayoutMirror, m_remembered.mirror);
    restore(m_pManager->Layout(), kLayoutJFOption, m_remembered.jfOption);
  }
  if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
  EndDialog(IDOK);
}

void CEnvelopeDlg::OnHelpButton() {
  if (!m_pManager) return;
  const CString helpFile = m_pManager->GetProgramDirectory() + g_strDriverHelpFile;
  PPLaunchHelp(nullptr, helpFile, 1, kHelpTopic, g_strHelpWindowHowTo, m_pManager->GetSerialNumber());
}

BOOL CEnvelopeDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory->FillSolidRect(&client, ::GetSysColor(COLOR_BTNSHADOW));
  const CRect frame = DialogItemRect(*this, IDC_ENV_FRAME);
  memory->FillSolidRect(&frame, ::GetSysColor(COLOR_BTNFACE));
  ui::util::drawRaisedFrame(&memory, frame);
  // The pictures come after the frame is filled, since the fill would cover them. Those that were
  // never attached are passed over.
  if (m_fixedPicture.m_hWnd) m_fixedPicture.DrawBmp(memory);
  // A size without a picture leaves its place in the face colour.
  const CRect place = DialogItemRect(*this, IDC_ENV_PICTURE);
  memory->FillSolidRect(&place, ::GetSysColor(COLOR_BTNFACE));
  if (m_bHasPicture) m_picture.DrawBmp(memory);
  if (m_landscapeButton.m_hWnd) m_landscapeButton.DrawButton(&memory);
  if (m_portraitButton.m_hWnd) m_portraitButton.DrawButton(&memory);
  return FALSE;
}

// The panel under the pointer is highlighted, the others not; each is
// repainted only when its state changes.
void CEnvelopeDlg::OnMouseMove(UINT, CPoint point) { HighlightPanelUnder(*this, m_panels, kPanelIds, point); }

HBRUSH CEnvelopeDlg::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (kind == CTLCOLOR_STATIC && window) {
    // With the empty brush these controls leave standing what OnEraseBkgnd drew in their places;
    // the default brush would fill over it.
    for (UINT id : kPictureIds)
      if (window->GetDlgCtrlID() == static_cast<int>(id)) return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  }
  return CDialog::OnCtlColor(dc, window, kind);
}
