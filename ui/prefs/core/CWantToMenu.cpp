/*
 * Fills the task menu when its window is created and leads each way of choosing an entry (a click
 * on the caption or icon, the entry's index, its letter) to one handler. A handler closes the menu
 * first and then starts its dialog or the help, so the menu is not left open over them. `Init`
 * comes before the window is created, because the check box and the two-sided entry take their
 * state from the manager at that moment. The entry order is shared by the controls, the icon
 * tables and `RunEntry`.
 */
#include "ui/prefs/core/CWantToMenu.h"

#include "ui/prefs/core/CPPMainSheet.h"
#include "ui/prefs/core/DialogPanels.h"
#include "ui/prefs/core/DialogParts.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPTaskDialogs.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/util/CTransparentBmp.h"
#include "ui/util/SharedConstants.h"

namespace {

constexpr int kLayoutShowOnStartup = 4;
constexpr DWORD kHowToTopic = 46;
constexpr const char* kHowToWindow = ">howtos";
constexpr COLORREF kTransparent = 0x00FF00;

// The icon and its picture of each entry, in the order of the entries.
constexpr UINT kIconIds[CWantToMenu::kItems] = {IDC_WANT_ENVELOPE_ICON,   IDC_WANT_QUALITY_ICON, IDC_WANT_PHOTO_ICON,
                                                IDC_WANT_BANNER_ICON,     IDC_WANT_TWO_SIDED_ICON,
                                                IDC_WANT_MULTI_PAGE_ICON, IDC_WANT_HELP_ICON};
// Runs parallel to `kIconIds`, `m_items` and the indices in `RunEntry`. A new entry goes to the
// same position in all four, and the literal index 4 of the two-sided icon in `OnInitDialog` has
// to follow if the order changes.
constexpr UINT kIconPictures[CWantToMenu::kItems] = {IDB_WANT_ENVELOPE,  IDB_WANT_QUALITY,    IDB_WANT_PHOTO,
                                                     IDB_WANT_BANNER,    IDB_WANT_TWO_SIDED,  IDB_WANT_MULTI_PAGE,
                                                     IDB_WANT_HELP};

}  // namespace

BEGIN_MESSAGE_MAP(CWantToMenu, CDropDownMenu)
ON_CONTROL(STN_CLICKED, IDC_WANT_ENVELOPE, OnEnvelopeEntry)
ON_COMMAND(IDC_WANT_ENVELOPE_ICON, OnEnvelopeEntry)
ON_CONTROL(STN_CLICKED, IDC_WANT_HELP, OnHelpEntry)
ON_COMMAND(IDC_WANT_HELP_ICON, OnHelpEntry)
ON_CONTROL(STN_CLICKED, IDC_WANT_QUALITY, OnQualityEntry)
ON_COMMAND(IDC_WANT_QUALITY_ICON, OnQualityEntry)
ON_CONTROL(STN_CLICKED, IDC_WANT_PHOTO, OnPhotoEntry)
ON_COMMAND(IDC_WANT_PHOTO_ICON, OnPhotoEntry)
ON_CONTROL(STN_CLICKED, IDC_WANT_BANNER, OnBannerEntry)
ON_COMMAND(IDC_WANT_BANNER_ICON, OnBannerEntry)
ON_COMMAND(IDC_WANT_SAVE_PAPER, OnSavePaperEntry)
ON_CONTROL(STN_CLICKED, IDC_WANT_TWO_SIDED, OnTwoSidedEntry)
ON_COMMAND(IDC_WANT_TWO_SIDED_ICON, OnTwoSidedEntry)
ON_CONTROL(STN_CLICKED, IDC_WANT_MULTI_PAGE, OnMultiPageEntry)
ON_COMMAND(IDC_WANT_MULTI_PAGE_ICON, OnMultiPageEntry)
ON_BN_CLICKED(IDC_WANT_SHOW_AT_START, OnShowAtStart)
END_MESSAGE_MAP()

void CWantToMenu::Init(PPDevModeManager* manager, CPPMainSheet* dialog, CMenuButton* button) {
  // Both pointers are kept, not owned, so the manager and the main dialog must outlive the menu's
  // use of them. Either may be null: the handlers then close the menu and start nothing that needs
  // it.
  m_pManager = manager;
  m_pMainDialog = dialog;
  SetButton(button);
}

BOOL CWantToMenu::OnInitDialog() {
  CDialog::OnInitDialog();
  // The captions below register their letters again, so letters of an earlier initialisation are
  // dropped first.
  ClearLetters();
  // Sets a control's text and registers the text's letter under the control's id, which is the id
  // `OnMenuKey` gets back from `CommandOfLetter`. Both come from the same string, so a translated
  // caption brings its own letter.
  const auto caption = [this](UINT id, UINT text) {
    CString value;
    value.LoadString(text);
    SetDlgItemText(static_cast<int>(id), value);
    AddLetter(value, id);
  };
  m_items[0].SubclassDlgItem(IDC_WANT_ENVELOPE, this);
  m_items[1].SubclassDlgItem(IDC_WANT_QUALITY, this);
  m_items[2].SubclassDlgItem(IDC_WANT_PHOTO, this);
  m_items[3].SubclassDlgItem(IDC_WANT_BANNER, this);
  m_items[4].SubclassDlgItem(IDC_WANT_TWO_SIDED, this);
  m_items[5].SubclassDlgItem(IDC_WANT_MULTI_PAGE, this);
  m_items[6].SubclassDlgItem(IDC_WANT_HELP, this);
  caption(IDC_WANT_ENVELOPE, IDS_WANT_ENVELOPE);
  caption(IDC_WANT_QUALITY, IDS_WANT_QUALITY);
  caption(IDC_WANT_PHOTO, IDS_WANT_PHOTO);
  caption(IDC_WANT_BANNER, IDS_WANT_BANNER);
  caption(IDC_WANT_TWO_SIDED, IDS_WANT_TWO_SIDED);
  caption(IDC_WANT_MULTI_PAGE, IDS_WANT_MULTI_PAGE);
  caption(IDC_WANT_HELP, IDS_WANT_HELP);
  caption(IDC_WANT_SHOW_AT_START, IDS_WANT_SHOW_AT_START);
  caption(IDCANCEL, IDS_SIDE_CLOSE);
  m_bShowAtStart = m_pManager && m_pManager->Layout().GetSlot(kLayoutShowOnStartup) == 1;
  CheckDlgButton(IDC_WANT_SHOW_AT_START, m_bShowAtStart ? BST_CHECKED : BST_UNCHECKED);
  SkinCloseButton();
  {
    FromBitmapLibrary pictures;
    for (int i = 0; i < kItems; ++i) {
      if (!m_icons[i].SubclassDlgItem(kIconIds[i], this)) continue;
      m_icons[i].Initialize(PrefsLibrary::Instance().BitmapLibrary(), kIconPictures[i], kIconPictures[i],
                            kTransparent, 0);
    }
    // Index 4 is the two-sided entry, the only one that can be disabled below, so only its icon
    // needs a grey picture.
    m_icons[4].SetDisabledBitmap(IDB_WANT_TWO_SIDED_GREY, kTransparent);
    if (m_corner.SubclassDlgItem(IDC_WANT_CORNER, this))
      m_corner.Initialize(IDB_WANT_CORNER, kTransparent, CTransStaticBmp::InParent);
  }
  const LONG port = m_pManager ? m_pManager->GetPortType() : 0;
  if (port == 5 || port == 6 || port == 7 || port == 10) {
    // The caption's enabled state is also what `OnTwoSidedEntry` asks, so disabling it here stops
    // the letter and the index as well as the mouse. Without a manager the port counts as 0 and
    // the entry stays enabled.
    if (CWnd* twoSided = GetDlgItem(IDC_WANT_TWO_SIDED)) twoSided->EnableWindow(FALSE);
    if (m_icons[4].m_hWnd) m_icons[4].EnableWindow(FALSE);
  }
  ShapeWindow();
  CString empty;
  empty.LoadString(IDS_EMPTY_SLOT);
  m_navigator.Init(empty);
  for (int i = 0; i < kItems; ++i) m_navigator.ConnectMenuItem(&m_items[i], m_hWnd, i);
  return TRUE;
}

void CWantToMenu::ShapeWindow() {
  CRect window;
  GetWindowRect(&window);
  const CRect place = DialogItemRect(*this, IDC_WANT_CORNER);
  // Without a corner control the window stays rectangular and `m_shape` is left as it was.
  if (place.IsRectEmpty()) return;
  CRgn shape;
  // For a window of 100 x 200 with a 20 x 20 corner at (0, 180), the full rectangle loses that
  // square and then gets back the picture's opaque pixels, moved by (0, 180) because their region
  // starts at the picture's own origin.
  shape.CreateRectRgn(0, 0, window.Width(), window.Height());
  CRgn cut;
  cut.CreateRectRgn(place.left, place.top, place.right, place.bottom);
  shape.CombineRgn(&shape, &cut, RGN_DIFF);
  CTransparentBmp picture;
  CRect size(0, 0, place.Width(), place.Height());
  HRGN opaque = picture.LoadTransparent(PrefsLibrary::Instance().BitmapLibrary(), IDB_WANT_CORNER, kTransparent, &size);
  if (opaque) {
    ::OffsetRgn(opaque, place.left, place.top);
    ::CombineRgn(static_cast<HRGN>(shape.m_hObject), static_cast<HRGN>(shape.m_hObject), opaque, RGN_OR);
  }
  // The window owns its shape from here on; the rolls show parts of the
  // copy.
  m_shape.DeleteObject();
  // CombineRgn needs an existing region as its target, so an empty one is made first.
  m_shape.CreateRectRgn(0, 0, 0, 0);
  m_shape.CombineRgn(&shape, nullptr, RGN_COPY);
  // After a successful call the system owns the region, and Detach keeps the destructor of `shape`
  // from deleting it. If the call fails, `shape` still owns the region and frees it.
  if (SetWindowRgn(static_cast<HRGN>(shape.m_hObject), TRUE)) shape.Detach();
}

// Returns a new region that belongs to the caller, or null when no shape was made. `m_shape`
// itself is never handed out, so a caller may change or give away the copy.
HRGN CWantToMenu::CopyShape() const {
  if (!m_shape.m_hObject) return nullptr;
  HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
  ::CombineRgn(copy, static_cast<HRGN>(m_shape.m_hObject), nullptr, RGN_COPY);
  return copy;
}

// The stop lies between the bottom of the help entry and the top of the check box. If either
// control is missing the result is false and both outputs stay untouched.
bool CWantToMenu::RollPause(int& above, int& below) {
  const CRect help = DialogItemRect(*this, IDC_WANT_HELP);
  const CRect box = DialogItemRect(*this, IDC_WANT_SHOW_AT_START);
  if (help.IsRectEmpty() || box.IsRectEmpty()) return false;
  above = help.bottom;
  below = box.top;
  return true;
}

// True for the corner and the seven icons, the same controls `PaintPictures` draws; the two have
// to change together.
bool CWantToMenu::DrawnByMenu(int id) const {
  if (id == IDC_WANT_CORNER) return true;
  for (UINT icon : kIconIds)
    if (static_cast<int>(icon) == id) return true;
  return false;
}

void CWantToMenu::PaintPictures(CDC* dc) {
  if (m_corner.m_hWnd) m_corner.DrawBmp(dc);
  for (CGUIButton& icon : m_icons)
    if (icon.m_hWnd) icon.DrawButton(dc);
}

BOOL CWantToMenu::PreTranslateMessage(MSG* message) {
  // Enter and Space on the focused box toggle it rather than choose the
  // highlighted entry.
  const bool choosingKey =
      message->message == WM_KEYDOWN && (message->wParam == VK_RETURN || message->wParam == VK_SPACE);
  CWnd* box = GetDlgItem(IDC_WANT_SHOW_AT_START);
  if (choosingKey && box && ::GetFocus() == box->m_hWnd) return CDialog::PreTranslateMessage(message);
  return CDropDownMenu::PreTranslateMessage(message);
}

// The index is the position in `m_items`. The check box is not among them, and an index outside 0
// to 6 does nothing.
void CWantToMenu::RunEntry(int index) {
  if (index == 0) OnEnvelopeEntry();
  if (index == 1) OnQualityEntry();
  if (index == 2) OnPhotoEntry();
  if (index == 3) OnBannerEntry();
  if (index == 4) OnTwoSidedEntry();
  if (index == 5) OnMultiPageEntry();
  if (index == 6) OnHelpEntry();
}

// False means that no caption has this letter and the key is still free. True means it was used,
// even if the entry is disabled and nothing happened.
bool CWantToMenu::OnMenuKey(UINT key) {
  switch (CommandOfLetter(key)) {
    case 0:
      return false;
    case IDC_WANT_ENVELOPE:
      OnEnvelopeEntry();
      break;
    case IDC_WANT_HELP:
      OnHelpEntry();
      break;
    case IDC_WANT_QUALITY:
      OnQualityEntry();
      break;
    case IDC_WANT_PHOTO:
      OnPhotoEntry();
      break;
    case IDC_WANT_BANNER:
      OnBannerEntry();
      break;
    case IDC_WANT_TWO_SIDED:
      OnTwoSidedEntry();
      break;
    case IDC_WANT_MULTI_PAGE:
      OnMultiPageEntry();
      break;
    case IDC_WANT_SHOW_AT_START:
      OnShowAtStart();
      break;
    // Of the ids registered in `OnInitDialog` only IDCANCEL is left here, so the close button's
    // letter rolls the menu up.
    default:
      HideAnimated();
      break;
  }
  return true;
}

void CWantToMenu::OnEnvelopeEntry() {
  CloseForCommand();
  if (m_pManager) PPTaskDialogs::Run(IDC_WANT_ENVELOPE, *m_pManager, m_pMainDialog);
}

void CWantToMenu::OnQualityEntry() {
  CloseForCommand();
  if (m_pMainDialog) m_pMainDialog->RunPrintQualityDialog();
}

void CWantToMenu::OnSavePaperEntry() {
  CloseForCommand();
  if (m_pManager) PPTaskDialogs::Run(IDC_WANT_SAVE_PAPER, *m_pManager, m_pMainDialog);
}

// Ports that print on one side only cannot take the two-sided dialog; its
// entry is disabled and its letter and icon do nothing.
void CWantToMenu::OnTwoSidedEntry() {
  // Tested before `CloseForCommand`, so choosing the disabled entry leaves the menu open.
  if (CWnd* entry = GetDlgItem(IDC_WANT_TWO_SIDED); entry && !entry->IsWindowEnabled()) return;
  CloseForCommand();
  if (m_pManager) PPTaskDialogs::Run(IDC_WANT_TWO_SIDED, *m_pManager, m_pMainDialog);
}

void CWantToMenu::OnMultiPageEntry() {
  CloseForCommand();
  if (m_pManager) PPTaskDialogs::Run(IDC_WANT_MULTI_PAGE, *m_pManager, m_pMainDialog);
}

void CWantToMenu::OnPhotoEntry() {
  CloseForCommand();
  if (m_pManager) PPTaskDialogs::Run(IDC_WANT_PHOTO, *m_pManager, m_pMainDialog);
}

void CWantToMenu::OnBannerEntry() {
  CloseForCommand();
  if (m_pManager) PPTaskDialogs::Run(IDC_WANT_BANNER, *m_pManager, m_pMainDialog);
}

void CWantToMenu::OnHelpEntry() {
  CloseForCommand();
  if (!m_pManager) return;
  // The two parts are joined without a separator, so one of them has to bring the backslash.
  const CString helpFile = m_pManager->GetProgramDirectory() + g_strDriverHelpFile;
  PPLaunchHelp(nullptr, helpFile, 1, kHowToTopic, kHowToWindow, m_pManager->GetSerialNumber());
}

// The box follows the flag, so a click and a letter toggle alike; the main
// dialog keeps the setting only on OK.
void CWantToMenu::OnShowAtStart() {
  m_bShowAtStart = !m_bShowAtStart;
  CheckDlgButton(IDC_WANT_SHOW_AT_START, m_bShowAtStart ? BST_CHECKED : BST_UNCHECKED);
  if (m_pManager) m_pManager->Layout().SetSlot(kLayoutShowOnStartup, m_bShowAtStart ? 1 : 0);
  if (CWnd* box = GetDlgItem(IDC_WANT_SHOW_AT_START)) box->Invalidate();
}

