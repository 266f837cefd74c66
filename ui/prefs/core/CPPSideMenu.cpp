/*
 * Fills the side menu's window and turns a click, a choice made with the arrow keys or a letter
 * into one of eight commands. SetOwner has to store the manager before the window is created,
 * because OnInitDialog reads the port type from it to decide which items are enabled. Clicks reach
 * the handlers through the message map, while keyboard choices reach the same handlers through
 * RunEntry. A handler closes the menu first, then checks the manager and starts the status program
 * or runs a dialog.
 */
#include "ui/prefs/core/CPPSideMenu.h"

#include "ui/prefs/core/CAutoMediaDlg.h"
#include "ui/prefs/core/CPPMainSheet.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPSavedSettings.h"
#include "ui/prefs/core/PPTaskDialogs.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/util/JSWOptionsDlg.h"
#include "ui/util/VersionDlg.h"

namespace {

// An index means the same item here, in kItemTexts and in m_items, so a new item goes into both
// tables at the same position. The automatic media item has to stay last, because OnInitDialog
// finds it at kItems - 1.
constexpr UINT kItemIds[CPPSideMenu::kItems] = {IDC_SIDE_ADVANCED_COLOR, IDC_SIDE_BOOKLET,    IDC_SIDE_INK,
                                                IDC_SIDE_ORDER,          IDC_SIDE_TOOLBOX,    IDC_SIDE_JOB_STATUS,
                                                IDC_SIDE_VERSION,        IDC_SIDE_AUTOMEDIA};
constexpr UINT kItemTexts[CPPSideMenu::kItems] = {IDS_SIDE_ADVANCED_COLOR, IDS_SIDE_BOOKLET,    IDS_SIDE_INK,
                                                  IDS_SIDE_ORDER,          IDS_SIDE_TOOLBOX,    IDS_SIDE_JOB_STATUS,
                                                  IDS_SIDE_VERSION,        IDS_SIDE_AUTOMEDIA};
// A port that reaches no device: the status program has nothing to show.
constexpr LONG kPortWithoutDevice = 10;

// The booklet's instruction sheet cannot be printed on these ports, nor on
// one without a device.
bool bookletOffered(LONG portType) {
  // Without a manager the port type is taken as 0, which passes this test and leaves the booklet
  // item enabled.
  return portType != 5 && portType != 6 && portType != 7 && portType != kPortWithoutDevice;
}

}  // namespace

// The ids in the range share OnItem, which receives the clicked id and passes it on to choose the
// page.
BEGIN_MESSAGE_MAP(CPPSideMenu, CDropDownMenu)
ON_CONTROL_RANGE(STN_CLICKED, IDC_SIDE_INK, IDC_SIDE_TOOLBOX, OnItem)
ON_CONTROL(STN_CLICKED, IDC_SIDE_AUTOMEDIA, RunAutoMediaDialog)
ON_CONTROL(STN_CLICKED, IDC_SIDE_ADVANCED_COLOR, RunAdvancedColor)
ON_CONTROL(STN_CLICKED, IDC_SIDE_BOOKLET, RunBookletOptions)
ON_CONTROL(STN_CLICKED, IDC_SIDE_JOB_STATUS, RunJobStatusOptions)
ON_CONTROL(STN_CLICKED, IDC_SIDE_VERSION, RunVersion)
END_MESSAGE_MAP()

void CPPSideMenu::SetOwner(PPDevModeManager* manager, CPPMainSheet* dialog, LONG autoMediaDefault, int pageIndex,
                           const CRect& mediaArea, CMenuButton* button) {
  m_pManager = manager;
  m_pMainDialog = dialog;
  m_lAutoMediaDefault = autoMediaDefault;
  m_nPageIndex = pageIndex;
  m_mediaArea = mediaArea;
  SetButton(button);
}

BOOL CPPSideMenu::OnInitDialog() {
  CDialog::OnInitDialog();
  // The same object gets a new window after a command destroyed the old one, so the old letters
  // are dropped before the loop adds them again.
  ClearLetters();
  const LONG portType = m_pManager ? m_pManager->GetPortType() : 0;
  const bool device = portType != kPortWithoutDevice;
  for (int i = 0; i < kItems; ++i) {
    m_items[i].SubclassDlgItem(kItemIds[i], this);
    CString text;
    text.LoadString(kItemTexts[i]);
    m_items[i].SetWindowText(text);
    // The colour settings and the version information need no device; the
    // booklet's need a port that prints its instruction sheet.
    const UINT id = kItemIds[i];
    // On port type 6 the booklet item alone is disabled by this test; on port type 10 just the
    // colour and version items stay enabled.
    m_items[i].EnableWindow(id == IDC_SIDE_ADVANCED_COLOR || id == IDC_SIDE_VERSION ||
                            (id == IDC_SIDE_BOOKLET ? bookletOffered(portType) : device));
    AddLetter(text, kItemIds[i]);
  }
  // Paper calibration is offered only by editions that have it, and only on
  // ports that can report the media.
  Cstatbk& autoMedia = m_items[kItems - 1];
  // Hiding the item is not enough: its letter was added in the loop above, and RunEntry looks at
  // the enabled state, not at visibility.
  if (!PrefsLibrary::Instance().Product().CompareSetting("IDO_PAPERCALIBRATIONOPTIONS", 1)) {
    autoMedia.ShowWindow(SW_HIDE);
    autoMedia.EnableWindow(FALSE);
  } else if (PPSavedSettings::LacksAutoMedia(portType)) {
    autoMedia.EnableWindow(FALSE);
  }
  CString close;
  close.LoadString(IDS_SIDE_CLOSE);
  SetDlgItemText(IDCANCEL, close);
  SkinCloseButton();
  AddLetter(close, IDCANCEL);
  CString empty;
  empty.LoadString(IDS_EMPTY_SLOT);
  m_navigator.Init(empty);
  for (int i = 0; i < kItems; ++i) m_navigator.ConnectMenuItem(&m_items[i], m_hWnd, i);
  return TRUE;
}

std::vector<int> CPPSideMenu::SeparatorRows() {
  std::vector<int> rows = RowBetween(IDC_SIDE_BOOKLET, IDC_SIDE_INK);
  for (int row : RowBetween(IDC_SIDE_JOB_STATUS, IDC_SIDE_VERSION)) rows.push_back(row);
  return rows;
}

void CPPSideMenu::RunEntry(int index) {
  // Windows sends no click to a disabled control, but a key choice comes straight here and needs
  // its own test.
  if (!m_items[index].IsWindowEnabled()) return;
  switch (kItemIds[index]) {
    case IDC_SIDE_AUTOMEDIA:
      RunAutoMediaDialog();
      break;
    case IDC_SIDE_ADVANCED_COLOR:
      RunAdvancedColor();
      break;
    case IDC_SIDE_BOOKLET:
      RunBookletOptions();
      break;
    case IDC_SIDE_JOB_STATUS:
      RunJobStatusOptions();
      break;
    case IDC_SIDE_VERSION:
      RunVersion();
      break;
    // The ink, ordering and toolbox items end up here, since they differ just by the id that
    // OnItem takes.
    default:
      OnItem(kItemIds[index]);
      break;
  }
}

bool CPPSideMenu::OnMenuKey(UINT key) {
  const UINT command = CommandOfLetter(key);
  // A command of 0 means that no entry owns the letter, and false reports the key as not handled.
  if (command == 0) return false;
  if (command == IDCANCEL) {
    HideAnimated();
    return true;
  }
  // The loop runs on after a match, but it compares a constant table, so it does not matter that
  // the command may have destroyed the window.
  for (int i = 0; i < kItems; ++i)
    if (kItemIds[i] == command) RunEntry(i);
  return true;
}

void CPPSideMenu::OnItem(UINT id) {
  CloseForCommand();
  if (!m_pManager) return;
  const bool orderButtons =
      PrefsLibrary::Instance().Product().CompareSetting("IDO_ORDER_INKCART_BUTTONS_OPTION", 1) != FALSE;
  StartStatusProgram(*m_pManager, StatusProgramPage(id, orderButtons));
}

void CPPSideMenu::RunAutoMediaDialog() {
  CloseForCommand();
  if (!m_pManager) return;
  CAutoMediaDlg dialog;
  dialog.SetOwner(m_pManager, m_lAutoMediaDefault, m_nPageIndex, m_pMainDialog, m_mediaArea);
  dialog.DoModal();
}

void CPPSideMenu::RunAdvancedColor() {
  CloseForCommand();
  if (m_pManager) PPTaskDialogs::Run(IDC_SIDE_ADVANCED_COLOR, *m_pManager, m_pMainDialog);
}

void CPPSideMenu::RunBookletOptions() {
  CloseForCommand();
  if (m_pManager) PPTaskDialogs::Run(IDC_SIDE_BOOKLET, *m_pManager, m_pMainDialog);
}

// Both Init calls have to come before DoModal, which does not return until the dialog is closed.
void CPPSideMenu::RunJobStatusOptions() {
  CloseForCommand();
  if (!m_pManager) return;
  JSWOptionsDlg dialog;
  dialog.Init(m_pManager->GetSerialNumber());
  dialog.InitModal(m_pManager->GetPrinterName(), m_pManager->GetProgramDirectory());
  dialog.DoModal();
}

void CPPSideMenu::RunVersion() {
  CloseForCommand();
  if (!m_pManager) return;
  VersionDlg dialog;
  dialog.Init(m_pManager->GetSerialNumber());
  dialog.DoModal();
}
