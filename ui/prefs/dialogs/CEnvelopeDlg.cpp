/*
 * Edits the envelope settings directly in the manager while the dialog is open, so Cancel has to
 * undo them. OnInitDialog first remembers seven settings, then switches the paper to envelopes; a
 * click or key in the list goes through OnSizeChosen, which sets the orientation and refreshes the
 * pictures. Each setting written here is followed by CheckConflicts, so the conflict rules see one
 * change at a time. ShowPictures only loads the bitmaps and invalidates the window; OnEraseBkgnd
 * does the drawing. SetOwner must come before the dialog runs.
 */
#include "ui/prefs/dialogs/CEnvelopeDlg.h"

#include "ui/prefs/core/DialogPanels.h"
#include "ui/prefs/core/DialogParts.h"
#include "ui/prefs/core/EnvelopeSizes.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PPSlots.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/pages/PaperCategories.h"
#include "ui/util/CMemDC.h"
#include "ui/util/RaisedFrame.h"
#include "ui/util/SharedConstants.h"

namespace {

using namespace pp::slots;

using prefs::kEnvelopeCategory;
using prefs::kTransparent;
constexpr LONG kOneSided = 1;
constexpr LONG kFirstSource = 1;
constexpr DWORD kEnvelopeHelpTopic = 43;

// Entry i is the control behind m_panels[i], so the order must match the text table in
// OnInitDialog.
constexpr UINT kEnvelopePanels[3] = {IDC_ENV_PANEL1, IDC_ENV_PANEL2, IDC_ENV_PANEL3};
// The places the background painting draws into: their controls paint
// nothing of their own.
constexpr UINT kPictureIds[] = {IDC_ENV_FRAME, IDC_ENV_PICTURE, IDC_ENV_FIXED_PICTURE, IDC_ENV_PORTRAIT_PICTURE,
                                IDC_ENV_LANDSCAPE_PICTURE};

}  // namespace

// A right click chooses a size just as a left click does, and each orientation picture shares the
// handler of its radio button.
BEGIN_MESSAGE_MAP(CEnvelopeDlg, CDialog)
ON_NOTIFY(NM_CLICK, IDC_ENV_LIST, OnListClick)
ON_NOTIFY(NM_RCLICK, IDC_ENV_LIST, OnListClick)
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

// Only keeps the pointers, so all three objects must outlive the dialog's run. OnInitDialog reads
// the manager once; with a null one the dialog shows its texts but neither list nor pictures.
void CEnvelopeDlg::SetOwner(PPDevModeManager* manager, PPMainSheetView* dialog, CWnd* window) {
  m_pManager = manager;
  m_pMainDialog = dialog;
  m_pParentWnd = window;
}

BOOL CEnvelopeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadedText(IDS_ENV_TITLE));
  SetDlgItemText(IDC_ENV_TEXT, LoadedText(IDS_ENV_TEXT));
  SetDlgItemText(IDC_ENV_HELP, LoadedText(IDS_ENV_HELP));
  SetDlgItemText(IDC_ENV_HIDDEN, LoadedText(IDS_ENV_HIDDEN));
  if (CWnd* hidden = GetDlgItem(IDC_ENV_HIDDEN)) hidden->ShowWindow(SW_HIDE);
  if (!m_pManager) return TRUE;

  PPSettingGroup& paper = m_pManager->Paper();
  PPSettingGroup& layout = m_pManager->Layout();
  // Taken before the first write below, or Cancel would bring back the dialog's own changes. The
  // values fill Remembered in the order its fields are declared; all are LONG, so the compiler
  // would not notice two that were swapped.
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
  // Kept for OnOK, which brings the layout back only if it was set aside here. A mirrored page
  // with a normal layout counts as well: mirror 1 alone makes this true.
  m_bLayoutReset = m_remembered.mirror == 1 || jf == kJFPoster || jf == kJFNup;
  if (m_bLayoutReset) {
    layout.SetSlot(kLayoutMirror, 0);
    m_pManager->CheckConflicts();
    layout.SetSlot(kLayoutJFOption, kJFNormal);
    m_pManager->CheckConflicts();
  }
  // The category is tested as a bit. If the paper is already an envelope its size stays; any other
  // paper gives way to the default envelope.
  if (!(paper.GetPaperCategory() & kEnvelopeCategory)) {
    paper.SetPaperSize(paper.GetSlot(kPaperDefaultEnvelope));
    m_pManager->CheckConflicts();
  }
  paper.SetPaperCategory(kEnvelopeCategory);
  m_pManager->CheckConflicts();

  FillList();
  // The envelope's own orientation replaces the one in the settings, even when the size did not
  // change. The earlier one is kept in m_remembered.
  SetOrientation(EnvelopeOrientation(paper.GetPaperSize()));

  m_picture.SubclassDlgItem(IDC_ENV_PICTURE, this);
  m_fixedPicture.SubclassDlgItem(IDC_ENV_FIXED_PICTURE, this);
  m_fixedPicture.Initialize(IDB_ENV_FIXED, kTransparent, CTransStaticBmp::InParent,
                            PrefsLibrary::Instance().BitmapLibrary());
  m_portraitButton.SubclassDlgItem(IDC_ENV_PORTRAIT_PICTURE, this);
  m_landscapeButton.SubclassDlgItem(IDC_ENV_LANDSCAPE_PICTURE, this);
  // Comes after the controls are subclassed: ShowPictures returns early while m_picture has no
  // window, and it is also what gives the two orientation buttons their bitmaps.
  ShowPictures();

  // One row per panel. A zero in the second place marks a panel with a single text, as in the last
  // row.
  const UINT panelTexts[3][3] = {{258, 260, 261}, {265, 262, 262}, {281, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    m_panels[i].SubclassDlgItem(kEnvelopePanels[i], this);
    if (panelTexts[i][1]) {
      m_panels[i].Initialize(LoadedText(panelTexts[i][0]), LoadedText(panelTexts[i][1]), LoadedText(panelTexts[i][2]));
    } else {
      m_panels[i].Initialize(LoadedText(panelTexts[i][0]));
    }
  }
  return TRUE;
}

void CEnvelopeDlg::FillList() {
  // If the control is missing, m_sizes is never set up. The click and key handlers test
  // m_list.m_hWnd for the same reason and leave m_sizes alone then.
  if (!m_list.SubclassDlgItem(IDC_ENV_LIST, this)) return;
  m_sizes.Init(m_pManager, &m_list, m_pParentWnd);
  m_sizes.FillEnvelopes(&m_images);
  m_sizes.SelectCurrent();
}

void CEnvelopeDlg::OnListClick(NMHDR*, LRESULT* result) {
  *result = 0;
  if (!m_pManager || !m_list.m_hWnd) return;
  // The click position comes as screen coordinates packed into two 16-bit halves. The casts to
  // short keep the sign on monitors left of or above the main one: 0xFFF6 becomes -10 and not
  // 65526.
  const DWORD position = ::GetMessagePos();
  m_sizes.OnClick(CPoint(static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))));
  OnSizeChosen();
}

// The four keys choose a size only while the list has the focus.
BOOL CEnvelopeDlg::PreTranslateMessage(MSG* message) {
  // Messages for other controls pass through, so the arrow keys still work as usual on the radio
  // buttons.
  if (message->message == WM_KEYDOWN && m_pManager && m_list.m_hWnd && message->hwnd == m_list.m_hWnd) {
    const WPARAM key = message->wParam;
    if (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT) {
      m_sizes.OnKey(static_cast<UINT>(key));
      OnSizeChosen();
      // The key is used up here; passed on, the list control would handle it a second time and
      // move its own selection.
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(message);
}

// Runs after m_sizes has handled the click or key and reads the resulting size back from the
// manager. It does not test the manager itself; both callers have done so.
void CEnvelopeDlg::OnSizeChosen() {
  // The custom size keeps the orientation the user chose, whether or not
  // its size was given.
  if (m_sizes.LastChosen() != CPaperSizeList::kCustomSize)
    SetOrientation(EnvelopeOrientation(m_pManager->Paper().GetPaperSize()));
  ShowPictures();
}

// Callers must have checked the manager. The radio buttons are set from the slot after the
// conflict check, so they show what the rules left there and not simply the value asked for.
void CEnvelopeDlg::SetOrientation(LONG orientation) {
  m_pManager->Quality().SetSlot(kQualityOrientation, orientation);
  m_pManager->CheckConflicts();
  ShowOrientation();
}

void CEnvelopeDlg::ShowOrientation() {
  // Anything other than portrait shows as landscape, so exactly one of the two buttons is checked.
  const bool portrait = m_pManager->Quality().GetSlot(kQualityOrientation) == kPortrait;
  CheckDlgButton(IDC_ENV_PORTRAIT, portrait ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_ENV_LANDSCAPE, portrait ? BST_UNCHECKED : BST_CHECKED);
}

// An orientation picked by hand lasts until a listed size is chosen, since OnSizeChosen then sets
// that envelope's own orientation again.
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
  if (picture)
    m_picture.Initialize(picture, kTransparent, CTransStaticBmp::InParent, PrefsLibrary::Instance().BitmapLibrary());
  // With no picture for the size, m_picture still holds the bitmap loaded before; this flag keeps
  // OnEraseBkgnd from drawing it.
  m_bHasPicture = picture != 0;
  // Asks for the envelope's own orientation, not the chosen one, so the portrait button keeps its
  // picture when the user switches to landscape.
  const bool japanese = EnvelopeOrientation(size) == kPortrait;
  m_portraitButton.Initialize(PrefsLibrary::Instance().BitmapLibrary(),
                              japanese ? IDB_ENV_PORTRAIT_JAPANESE : IDB_ENV_PORTRAIT,
                              japanese ? IDB_ENV_PORTRAIT_JAPANESE : IDB_ENV_PORTRAIT, kTransparent, 0);
  m_landscapeButton.Initialize(PrefsLibrary::Instance().BitmapLibrary(), IDB_ENV_LANDSCAPE, IDB_ENV_LANDSCAPE,
                               kTransparent, 0);
  // The pictures are drawn while the background is erased, so the whole window must be erased
  // again for the new ones to appear.
  Invalidate();
}

void CEnvelopeDlg::OnOK() {
  if (m_pManager) {
    PPSettingGroup& paper = m_pManager->Paper();
    PPSettingGroup& layout = m_pManager->Layout();
    paper.SetPaperCategory(kEnvelopeCategory);
    m_pManager->CheckConflicts();
    // Copies the confirmed orientation into the saved slot. This happens only on OK, so Cancel has
    // nothing to put back there.
    m_pManager->Quality().SetSlot(kQualitySaveOrientation, m_pManager->Quality().GetSlot(kQualityOrientation));
    m_pManager->CheckConflicts();
    layout.SetSlot(kLayoutDuplex, kOneSided);
    m_pManager->CheckConflicts();
    // Unlike poster and several pages, a booklet layout does not by itself cause the set-aside at
    // opening, so it can still be in place here.
    if (layout.GetSlot(kLayoutJFOption) == kJFBooklet) {
      layout.SetSlot(kLayoutJFOption, kJFNormal);
      m_pManager->CheckConflicts();
    }
    // The current source is saved before it is overwritten: source 4 leaves 4 in the saved slot
    // and 1 as the default. If the first source is already set, the saved slot keeps what it had.
    if (paper.GetDefaultSource() != kFirstSource) {
      paper.SetSlot(kPaperSavedSource, paper.GetDefaultSource());
      m_pManager->CheckConflicts();
      paper.SetDefaultSource(kFirstSource);
      m_pManager->CheckConflicts();
    }
  }
  // EndDialog only makes the modal loop end after this handler returns, so the steps below still
  // run and the members are still valid.
  EndDialog(IDOK);
  // The layout set aside comes back: the conflict rules ask the user about
  // it with the envelope in place.
  if (m_pManager && m_bLayoutReset) {
    m_pManager->Layout().SetSlot(kLayoutMirror, m_remembered.mirror);
    m_pManager->CheckConflicts();
    m_pManager->Layout().SetSlot(kLayoutJFOption, m_remembered.jfOption);
    m_pManager->CheckConflicts();
  }
  if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
}

void CEnvelopeDlg::OnCancel() {
  if (m_pManager) {
    PPSettingGroup& paper = m_pManager->Paper();
    // Each value goes back through its raw slot with a conflict check after it, whether or not the
    // dialog changed it. A setting newly touched by this dialog needs a field in Remembered, a
    // read in OnInitDialog and a line here.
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
  PPLaunchHelp(nullptr, helpFile, 1, kEnvelopeHelpTopic, g_strHelpWindowHowTo, m_pManager->GetSerialNumber());
}

BOOL CEnvelopeDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // Everything goes into the memory context, back to front: shadow colour, raised frame, then the
  // pictures. The default erasing is not called, as it would paint over them.
  CMemDC memory(dc, client);
  memory->FillSolidRect(&client, ::GetSysColor(COLOR_BTNSHADOW));
  const CRect frame = DialogItemRect(*this, IDC_ENV_FRAME);
  memory->FillSolidRect(&frame, ::GetSysColor(COLOR_BTNFACE));
  ui::util::drawRaisedFrame(&memory, frame);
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
void CEnvelopeDlg::OnMouseMove(UINT, CPoint point) { HighlightPanelUnder(*this, m_panels, kEnvelopePanels, point); }

HBRUSH CEnvelopeDlg::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (kind == CTLCOLOR_STATIC && window) {
    // The null brush stops these controls from filling their own area, which would cover what
    // OnEraseBkgnd drew there.
    for (UINT id : kPictureIds)
      if (window->GetDlgCtrlID() == static_cast<int>(id)) return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  }
  return CDialog::OnCtlColor(dc, window, kind);
}
