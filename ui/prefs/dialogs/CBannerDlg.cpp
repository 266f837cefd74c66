/*
 * Lets the user enter or adjust banner printing, holding the choice in m_lOrientation and
 * m_lBannerSize while the dialog is open. OnInitDialog copies the settings that Cancel restores,
 * notes whether banner printing was already on, and outside it writes landscape at once. The click
 * and list handlers then change the two members and the controls, but no settings. OnOK writes the
 * members and, when banner printing is being entered, saves the related settings before forcing
 * them; OnCancel writes the copy back. OnEraseBkgnd draws the panel and the picture, and
 * OnCtlColor keeps their controls from painting over them.
 */
#include "ui/prefs/dialogs/CBannerDlg.h"

#include "ui/prefs/core/DialogPanels.h"
#include "ui/prefs/core/DialogParts.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PPSlots.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/dialogs/DialogsResources.h"
#include "ui/prefs/pages/PagesHelp.h"
#include "ui/prefs/pages/PaperCategories.h"
#include "ui/util/CMemDC.h"
#include "ui/util/PaletteWindow.h"
#include "ui/util/RaisedFrame.h"
#include "ui/util/SharedConstants.h"

using namespace prefs;

namespace {

using namespace pp::slots;

constexpr DWORD kBannerHelpTopic = 44;
constexpr LONG kBannerLetter = 274;
constexpr LONG kBannerA4 = 275;
// The order matters: entry i is the control behind m_panels[i], both when the panels are attached
// and when the mouse moves over them.
constexpr UINT kBannerPanels[3] = {IDC_BANNER_DLG_TIP1, IDC_BANNER_DLG_TIP2, IDC_BANNER_DLG_TIP3};

// Unscoped, so that its values pass as the plain int that Write takes.
enum Group { kPaperGroup, kQualityGroup, kLayoutGroup };

}  // namespace

BEGIN_MESSAGE_MAP(CBannerDlg, PaletteTaskDialog)
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_CTLCOLOR()
ON_WM_SYSCOLORCHANGE()
ON_BN_CLICKED(IDC_BANNER_DLG_PORTRAIT, OnPortrait)
ON_BN_CLICKED(IDC_BANNER_DLG_PORTRAIT_BUTTON, OnPortrait)
ON_BN_CLICKED(IDC_BANNER_DLG_LANDSCAPE, OnLandscape)
ON_BN_CLICKED(IDC_BANNER_DLG_LANDSCAPE_BUTTON, OnLandscape)
ON_CBN_SELCHANGE(IDC_BANNER_DLG_SIZE, OnSizeChosen)
ON_BN_CLICKED(IDC_BANNER_DLG_HELP, OnHelpButton)
END_MESSAGE_MAP()

CBannerDlg::CBannerDlg() : PaletteTaskDialog(IDD_BANNER) {}

// Picks the setting group by number; a value other than the first two means the layout group. It
// uses m_pManager unchecked, so callers test the pointer first. It hides the base class's function
// of the same name, which is why the call below names its class.
void CBannerDlg::Write(int group, int slot, LONG value) {
  PPSettingGroup& settings = group == kPaperGroup     ? m_pManager->Paper()
                             : group == kQualityGroup ? m_pManager->Quality()
                                                      : m_pManager->Layout();
  PPTaskDialog::Write(settings, slot, value);
}

BOOL CBannerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Without a manager there is nothing to show or edit. The OK, Cancel and Help handlers make the
  // same test, so the dialog can still be closed.
  if (!m_pManager) return TRUE;
  SetWindowText(LoadedText(IDS_BANNER_DLG_TITLE));
  m_boldFont.SetBold(TRUE);
  // A text of 0 means that the control keeps the text it has and only gets the font.
  const struct {
    UINT control;
    UINT text;
  } texts[] = {{IDC_BANNER_DLG_PORTRAIT, IDS_BANNER_DLG_PORTRAIT},
               {IDC_BANNER_DLG_LANDSCAPE, IDS_BANNER_DLG_LANDSCAPE},
               {IDC_BANNER_DLG_ORIENTATION_LABEL, IDS_BANNER_DLG_ORIENTATION_LABEL},
               {IDC_BANNER_DLG_SIZE_LABEL, IDS_BANNER_DLG_SIZE_LABEL},
               {IDC_BANNER_DLG_HELP, IDS_TASK_HELP},
               {IDC_BANNER_DLG_PAPER_TEXT1, 0},
               {IDC_BANNER_DLG_PAPER_TEXT2, 0},
               {IDOK, 0},
               {IDCANCEL, 0},
               {IDC_BANNER_DLG_SIZE, 0}};
  for (const auto& each : texts) {
    CWnd* control = GetDlgItem(static_cast<int>(each.control));
    if (!control) continue;
    if (each.text) control->SetWindowText(LoadedText(each.text));
    control->SetFont(each.control == IDC_BANNER_DLG_HELP ? m_boldFont.GetFont() : m_font.GetFont());
  }
  CWnd* list = GetDlgItem(IDC_BANNER_DLG_SIZE);
  // The order of adding fixes the item numbers, letter 0 and A4 1, on which the selection below
  // and OnSizeChosen rely.
  if (list)
    for (UINT text : {IDS_BANNER_DLG_LETTER, IDS_BANNER_DLG_A4}) {
      const CString name = LoadedText(text);
      list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
    }

  PPSettingGroup& paper = m_pManager->Paper();
  // Must come before the orientation is written below. A portrait page, orientation 1, would
  // otherwise be saved as 2, and neither Cancel nor the way back from banner printing could
  // restore it.
  m_saved = {m_pManager->Quality().GetSlot(kOrientation), paper.GetSlot(kPaperSize), paper.GetSlot(kPaperCategory),
             paper.GetSlot(kPaperMedia), m_pManager->Layout().GetSlot(kLayoutJFOption)};
  // The category is tested as a set of bits, not compared as a whole.
  m_bWasBanner = (m_saved.category & kBannerCategory) != 0;
  if (m_bWasBanner) {
    m_lBannerSize = m_saved.paperSize;
    m_lOrientation = m_saved.orientation;
  } else {
    // Only the orientation reaches the settings now. The default size stays in its member until
    // OK.
    m_lOrientation = 2;
    m_lBannerSize = m_pManager->GetDefaultBannerSize();
    Write(kQualityGroup, kOrientation, 2);
  }
  if (list) list->SendMessage(CB_SETCURSEL, m_lBannerSize == kBannerA4 ? 1 : 0);
  CheckDlgButton(IDC_BANNER_DLG_LANDSCAPE, m_lOrientation == 2 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_BANNER_DLG_PORTRAIT, m_lOrientation == 2 ? BST_UNCHECKED : BST_CHECKED);
  ShowPaperTexts();

  for (std::size_t i = 0; i < m_panels.size(); ++i) m_panels[i].SubclassDlgItem(kBannerPanels[i], this);
  m_panels[0].Initialize(LoadedText(IDS_BANNER_DLG_TIP1), LoadedText(IDS_BANNER_DLG_TIP_TITLE),
                         LoadedText(IDS_BANNER_DLG_TIP1_TEXT));
  m_panels[1].Initialize(LoadedText(IDS_BANNER_DLG_TIP2), LoadedText(IDS_BANNER_DLG_TIP_TITLE),
                         LoadedText(IDS_BANNER_DLG_TIP2_TEXT));
  m_panels[2].Initialize(LoadedText(IDS_BANNER_DLG_TIP3));

  if (m_picture.SubclassDlgItem(IDC_BANNER_DLG_PICTURE, this)) ShowPicture();
  // The palette and the two button pictures are loaded through the current resource handle, so it
  // points to the bitmap library for these calls, if there is one. It has to be put back at the
  // end, or later loads of texts and dialogs would look in the wrong module. ShowPicture names the
  // library itself and so also works after this.
  const HINSTANCE resources = AfxGetResourceHandle();
  if (const HINSTANCE library = PrefsLibrary::Instance().BitmapLibrary()) AfxSetResourceHandle(library);
  m_palette.CreatePalette256(IDB_TASK_PALETTE);
  if (m_landscapeButton.SubclassDlgItem(IDC_BANNER_DLG_LANDSCAPE_BUTTON, this))
    m_landscapeButton.Initialize(IDB_BANNER_DLG_LANDSCAPE_BUTTON, kTransparent);
  if (m_portraitButton.SubclassDlgItem(IDC_BANNER_DLG_PORTRAIT_BUTTON, this))
    m_portraitButton.Initialize(IDB_BANNER_DLG_PORTRAIT_BUTTON, kTransparent);
  AfxSetResourceHandle(resources);
  return TRUE;
}

// Serves the radio buttons and the picture buttons alike, so both radio buttons are set here
// whichever control was clicked. The settings aren't touched until OK.
void CBannerDlg::SetOrientation(LONG orientation) {
  m_lOrientation = orientation;
  CheckDlgButton(IDC_BANNER_DLG_PORTRAIT, orientation == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_BANNER_DLG_LANDSCAPE, orientation == 2 ? BST_CHECKED : BST_UNCHECKED);
  if (m_picture.m_hWnd) ShowPicture();
  // The picture is part of the dialog's background, so its area is invalidated with erasing to
  // make OnEraseBkgnd draw the new one.
  const CRect picture = DialogItemRect(*this, IDC_BANNER_DLG_PICTURE);
  InvalidateRect(&picture, TRUE);
}

void CBannerDlg::ShowPicture() {
  m_picture.Initialize(m_lOrientation == 2 ? IDB_BANNER_DLG_LANDSCAPE : IDB_BANNER_DLG_PORTRAIT, kTransparent,
                       CTransStaticBmp::InParent, PrefsLibrary::Instance().BitmapLibrary());
}

void CBannerDlg::OnPortrait() { SetOrientation(1); }
void CBannerDlg::OnLandscape() { SetOrientation(2); }

void CBannerDlg::OnSizeChosen() {
  CWnd* list = GetDlgItem(IDC_BANNER_DLG_SIZE);
  const auto item = list ? list->SendMessage(CB_GETCURSEL) : -1;
  m_lBannerSize = item == 0 ? kBannerLetter : kBannerA4;
  ShowPaperTexts();
}

void CBannerDlg::ShowPaperTexts() {
  const bool letter = m_lBannerSize == kBannerLetter;
  SetDlgItemText(IDC_BANNER_DLG_PAPER_TEXT1,
                 LoadedText(letter ? IDS_BANNER_DLG_LETTER_TEXT1 : IDS_BANNER_DLG_A4_TEXT1));
  SetDlgItemText(IDC_BANNER_DLG_PAPER_TEXT2,
                 LoadedText(letter ? IDS_BANNER_DLG_LETTER_TEXT2 : IDS_BANNER_DLG_A4_TEXT2));
}

// Size and orientation are written in any case. The rest runs only on entering banner printing: a
// second OK from inside would otherwise save the forced values, such as 1 copy, over the user's
// own.
void CBannerDlg::OnOK() {
  if (m_pManager) {
    Write(kPaperGroup, kPaperSize, m_lBannerSize);
    Write(kQualityGroup, kOrientation, m_lOrientation);
    // Banner printing forces what follows only when it is entered; the
    // user's own values wait in their saved copies for the way back.
    if (!m_bWasBanner) {
      PPSettingGroup& quality = m_pManager->Quality();
      // The orientation comes from the copy made at opening, since the setting itself was already
      // turned to 2. Coming from envelopes, the saved orientation is left as it is.
      if (!(m_saved.category & kEnvelopeCategory)) Write(kQualityGroup, kSaveOrientation, m_saved.orientation);
      // The dialog hasn't changed these settings, so they can be read directly, but each must be
      // saved before it is forced below: 3 copies go to the saved slot first and then become 1.
      Write(kQualityGroup, kSaveCopies, quality.GetSlot(kCopies));
      Write(kQualityGroup, kSaveCollate, quality.GetSlot(kCollate));
      Write(kQualityGroup, kSavePageOrder, quality.GetSlot(kPageOrder));
      Write(kLayoutGroup, kLayoutSavedDuplex, m_pManager->Layout().GetSlot(kLayoutDuplex));
      // Has to precede the write of kBannerCategory, or the previous category would be the banner
      // itself.
      Write(kPaperGroup, kPaperPreviousCategory, m_pManager->Paper().GetSlot(kPaperCategory));
      Write(kPaperGroup, kPaperSavedMedia, m_pManager->Paper().GetSlot(kPaperMedia));
      Write(kPaperGroup, kPaperCategory, kBannerCategory);
      Write(kLayoutGroup, kLayoutDuplex, 1);
      Write(kLayoutGroup, kLayoutJFOption, 0);
      Write(kQualityGroup, kPageOrder, 2);
      Write(kLayoutGroup, kLayoutMirror, 0);
      Write(kQualityGroup, kCopies, 1);
      Write(kQualityGroup, kCollate, 0);
      const LONG source = m_pManager->Paper().GetSlot(kPaperSource);
      // A source of 2 is saved as 2 and replaced by 1; when it is 1 already, neither slot is
      // written.
      if (source != 1) {
        Write(kPaperGroup, kPaperSavedSource, source);
        Write(kPaperGroup, kPaperSource, 1);
      }
    }
  }
  // EndDialog only marks the modal loop to end, so the members can still be used on the next line.
  // The settings are complete by then, and the main dialog updates its button from the new state.
  EndDialog(IDOK);
  if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
}

// Writes back all five values whether or not they changed; outside banner printing this undoes the
// landscape written at opening.
void CBannerDlg::OnCancel() {
  if (m_pManager) {
    Write(kQualityGroup, kOrientation, m_saved.orientation);
    Write(kPaperGroup, kPaperSize, m_saved.paperSize);
    Write(kPaperGroup, kPaperCategory, m_saved.category);
    Write(kPaperGroup, kPaperMedia, m_saved.mediaType);
    Write(kLayoutGroup, kLayoutJFOption, m_saved.jfOption);
  }
  // Ends with IDOK like OnOK, so the result doesn't show which button was used. The main dialog is
  // told here too.
  EndDialog(IDOK);
  if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
}

void CBannerDlg::OnHelpButton() {
  if (!m_pManager) return;
  PPLaunchHelp(nullptr, PagesHelpFile(*m_pManager).c_str(), 1, kBannerHelpTopic, g_strHelpWindowHowTo,
               m_pManager->GetSerialNumber());
}

// The shadow-coloured dialog with the orientation on a raised face-coloured
// panel and the picture of the current orientation.
BOOL CBannerDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  ui::util::usePalette(&memory, m_palette);
  // Drawn from back to front: shadow colour, panel, frame, picture. The picture comes last because
  // the panel's fill would cover any part of it lying there.
  memory->FillSolidRect(&client, ::GetSysColor(COLOR_BTNSHADOW));
  const CRect panel = DialogItemRect(*this, IDC_BANNER_DLG_PANEL);
  memory->FillSolidRect(&panel, ::GetSysColor(COLOR_BTNFACE));
  ui::util::drawRaisedFrame(&memory, panel);
  if (m_picture.m_hWnd) m_picture.DrawBmp(&memory);
  return FALSE;
}

void CBannerDlg::OnMouseMove(UINT flags, CPoint point) {
  HighlightPanelUnder(*this, m_panels, kBannerPanels, point);
  CDialog::OnMouseMove(flags, point);
}

void CBannerDlg::OnSysColorChange() { ui::util::realizeInWindow(this, m_palette); }

// The panel and the picture are drawn by the dialog's own background.
HBRUSH CBannerDlg::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (kind == CTLCOLOR_STATIC && window) {
    const int id = window->GetDlgCtrlID();
    // A null brush leaves the pixels under these two controls alone, so what OnEraseBkgnd drew
    // there stays visible. Other controls get the default brush.
    if (id == IDC_BANNER_DLG_PICTURE || id == IDC_BANNER_DLG_PANEL)
      return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  }
  return CDialog::OnCtlColor(dc, window, kind);
}
