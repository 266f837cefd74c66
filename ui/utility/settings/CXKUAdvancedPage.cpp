/*
 * Decides which of the page's controls show and answers its buttons with modal dialogs or an
 * external program. OnInitDialog fills the texts and reads the locale and the port; DrawPage asks
 * for the DOS entry and the participation level afresh at each paint. Commands enter through
 * OnPageCommand, whose test for a window lets the handlers use g_pXKUTabDlg without a test of
 * their own. Handlers hold a utility::LoopScope while a nested loop or a started program runs. The
 * two-way choice is kept twice, in m_bBidiOn and in the window's m_bBidiChosen, and the two must
 * change together.
 */
#include "ui/utility/settings/CXKUAdvancedPage.h"

#include "platform/user/user.h"
#include "ui/util/ActivityTracker.h"
#include "ui/util/CRegistry.h"
#include "ui/util/UtilityExports.h"
#include "ui/util/VersionDlg.h"
#include "ui/utility/settings/CDosSettingsDlg.h"
#include "ui/utility/settings/CXKUNetworkSettingsDlg.h"
#include "ui/utility/settings/UtilityPrograms.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/NeighbourWindows.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <cstring>
#include <string>

namespace {

constexpr WORD kWebUpdateStarted = 4101;

bool IsOneOf(DWORD value, std::initializer_list<DWORD> values) {
  for (DWORD each : values)
    if (value == each) return true;
  return false;
}

}  // namespace

// All four conditions must hold. Port type 1 with locale "00000409" on the 9x line and a
// supporting edition gives true; port type 3 gives false whatever the rest says. A null locale id
// is replaced first, because strcmp must not be given one.
bool DosPrintingOffered(DWORD portType, const char* localeId, bool windowsNT, bool editionSupports) {
  return !IsOneOf(portType, {3, 5, 6, 7, 9}) && std::strcmp(localeId ? localeId : "", "00000411") != 0 && !windowsNT &&
         editionSupports;
}

IMPLEMENT_DYNCREATE(CXKUAdvancedPage, CPropertyPage)

CXKUAdvancedPage::CXKUAdvancedPage() : CXKUSettingsPage(kTemplate, {6043, 6042, 6044, 6045}) {
  // Matches the starting value of m_bBidiOn, so the page and the window begin with the same
  // choice.
  if (g_pXKUTabDlg) g_pXKUTabDlg->m_bBidiChosen = 1;
}

CXKUAdvancedPage::~CXKUAdvancedPage() {
  // The pointer is set only while OnParticipation runs its wizard; at other times it is null and
  // the delete does nothing.
  delete m_pCatsSheet;
  m_pCatsSheet = nullptr;
}

void CXKUAdvancedPage::DoDataExchange(CDataExchange* pDX) {
  CXKUSettingsPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6035, m_btnDos);
  DDX_Control(pDX, 6036, m_btnJobStatus);
  DDX_Control(pDX, 6037, m_btnWebUpdate);
  DDX_Control(pDX, 6038, m_btnNetwork);
  DDX_Control(pDX, 6039, m_btnVersion);
  DDX_Control(pDX, 7107, m_btnParticipation);
  DDX_Control(pDX, 6040, m_LinkLabel);
  DDX_Control(pDX, 6041, m_Title);
  DDX_Control(pDX, 6168, m_NetworkHeading);
  DDX_Control(pDX, 6169, m_OptionsHeading);
  DDX_Control(pDX, 6175, m_CommunicationHeading);
  DDX_Control(pDX, 6180, m_TwoWayNote);
  DDX_Control(pDX, 6176, m_JobStatusLabel);
  DDX_Control(pDX, 6178, m_DosLabel);
  DDX_Control(pDX, 6179, m_NetworkLabel);
  DDX_Control(pDX, 6177, m_WebUpdateLabel);
  DDX_Control(pDX, 7108, m_ParticipationState);
  DDX_Control(pDX, 6083, m_SoftwareLink);
  DDX_Control(pDX, 6099, m_TwoWayBox);
  DDX_Control(pDX, 6013, m_FramePicture);
  DDX_Control(pDX, 6161, m_LogoPicture);
}

// Levels 2 and 3 are the ones OnParticipation has a dialog for, so the button is enabled for just
// these. Level 2 shows text 7104, any other 7105; level 1, for example, shows 7105 beside a
// disabled button.
void CXKUAdvancedPage::ShowParticipation(int level) {
  SetText(m_ParticipationState, level == 2 ? 7104 : 7105);
  m_btnParticipation.EnableWindow(level == 2 || level == 3);
}

BOOL CXKUAdvancedPage::OnInitDialog() {
  CXKUSettingsPage::OnInitDialog();
  CXKUTabDlg* window = g_pXKUTabDlg;
  // Has to come before ArrangeDosEntry below, because DosOffered compares m_szLocaleId.
  m_nLanguage = Get32CountryLanguage(m_szLocaleId, m_szLanguageName);

  SetText(m_LinkLabel, 1);
  SetText(m_Title, 2);
  if (const int size = HeadingSize(8008); size > 0) m_Title.SetSize(size);
  m_Title.SetBold();
  const std::pair<transbkstatic*, UINT> labels[] = {
      {&m_NetworkHeading, 6357}, {&m_CommunicationHeading, 6350}, {&m_OptionsHeading, 6349}, {&m_TwoWayNote, 6351},
      {&m_DosLabel, 6353},       {&m_NetworkLabel, 6352},         {&m_WebUpdateLabel, 6354}};
  for (const auto& [label, id] : labels) SetText(*label, id);
  for (transbkstatic* bold : {&m_NetworkHeading, &m_CommunicationHeading, &m_OptionsHeading}) bold->SetBold();
  SetText(m_JobStatusLabel, g_XkuProduct.CompareSetting("IDO_HIDE_SOUND_OPTION", DWORD{0}) ? 6355 : 6583);

  m_nParticipation = m_DataRetriever.GetParticipationLevel();
  ShowParticipation(m_nParticipation);
  SetText(m_TwoWayBox, 6322);

  // Without a window the port counts as 0, which is in none of the lists tested here, so the port
  // hides nothing.
  const DWORD port = window ? window->m_PortInfo.iPortType : 0;
  if (port == 3) {
    m_TwoWayBox.SetCheck(BST_CHECKED);
    m_TwoWayBox.EnableWindow(FALSE);
    m_TwoWayBox.ShowWindow(SW_HIDE);
  } else {
    // The box works in reverse: a check mark means two-way communication is off, hence the test
    // for m_bBidi being 0.
    m_TwoWayBox.SetCheck(window && window->m_bBidi == 0 ? BST_CHECKED : BST_UNCHECKED);
  }
  if (g_XkuProduct.CompareSetting("IDO_SUPPORT_WEBUPDATE", DWORD{0})) {
    m_btnWebUpdate.ShowWindow(SW_HIDE);
    m_WebUpdateLabel.ShowWindow(SW_HIDE);
  }
  if (g_XkuProduct.CompareSetting("IDO_CORVEXAP2PFIGURATION", DWORD{0})) {
    m_btnNetwork.ShowWindow(SW_HIDE);
    m_NetworkLabel.ShowWindow(SW_HIDE);
    m_NetworkHeading.ShowWindow(SW_HIDE);
  }
  // Port 3 was dealt with above, so the two tests together hide the box for the same port types
  // that rule out DOS printing.
  if (IsOneOf(port, {5, 6, 7, 9}) || g_XkuProduct.CompareSetting("IDO_PARALLELPORT", DWORD{0})) {
    m_TwoWayBox.EnableWindow(FALSE);
    m_TwoWayBox.ShowWindow(SW_HIDE);
  }
  if (g_XkuProduct.CompareSetting("IDO_CATS_GUI_SUPPORTED", 1)) {
    SetText(m_btnParticipation, 7106);
  } else {
    m_btnParticipation.ShowWindow(SW_HIDE);
    m_ParticipationState.ShowWindow(SW_HIDE);
  }

  // What the window's sheet prepares once for the page: pictures, link
  // and buttons.
  m_FramePicture.Initialize(6014, kGreen, CTransStaticBmp::Position(0));
  m_LogoPicture.Initialize(6338, kGreen, CTransStaticBmp::Position(2));
  m_SoftwareLink.Initialize(6069, 6069, 6069, kGreen, RGB(255, 255, 255));
  SetText(m_SoftwareLink, 3);
  const std::pair<CGUIButton*, UINT> buttons[] = {{&m_btnDos, 58},         {&m_btnJobStatus, 6317},
                                                  {&m_btnWebUpdate, 6318}, {&m_btnNetwork, 6319},
                                                  {&m_btnVersion, 6348},   {&m_btnParticipation, 7106}};
  // Buttons hidden above are prepared too, since DrawPage calls DrawButton on web update, network
  // and participation without asking whether they show.
  for (const auto& [button, text] : buttons) {
    button->Initialize(6067, 6068, kGreen, 0);
    SetText(*button, text);
  }
  // Arranged again at every paint; here so that the page opens right.
  ArrangeDosEntry();
  return TRUE;
}

// The edition counts as supporting DOS printing unless its option compares equal to 0. With no
// window the answer is false.
bool CXKUAdvancedPage::DosOffered() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  return window && DosPrintingOffered(window->m_PortInfo.iPortType, m_szLocaleId,
                                      CRegistry::GetOSPlatform() == CRegistry::OS_PLATFORM_NT,
                                      !g_XkuProduct.CompareSetting("IDO_PRINTERSUPPORTSTDOS", DWORD{0}));
}

// The answer is returned so that DrawPage draws the button only when it has just been shown.
bool CXKUAdvancedPage::ArrangeDosEntry() {
  const bool offered = DosOffered();
  m_btnDos.ShowWindow(offered ? SW_SHOW : SW_HIDE);
  m_DosLabel.ShowWindow(offered ? SW_SHOW : SW_HIDE);
  return offered;
}

// Pictures are drawn first and the buttons after them, so that a button overlapping a picture
// stays on top. The visibility of some controls is also settled here, at each paint.
void CXKUAdvancedPage::DrawPage(CDC* memory) {
  m_FramePicture.DrawBmp(memory);
  m_LogoPicture.DrawBmp(memory);
  if (g_XkuProduct.CompareSetting("IDO_SOFTWARE_URL_OVERRIDE", CString("1"))) {
    m_SoftwareLink.ShowWindow(SW_HIDE);
    m_LinkLabel.ShowWindow(SW_HIDE);
  }
  if (ArrangeDosEntry()) m_btnDos.DrawButton(memory);
  for (CGUIButton* button : {&m_btnJobStatus, &m_btnWebUpdate, &m_btnNetwork}) button->DrawButton(memory);
  m_SoftwareLink.DrawButton(memory);
  m_btnVersion.DrawButton(memory);
  // Read again rather than taken from m_nParticipation, so a level changed elsewhere appears at
  // the next paint.
  m_nPaintedParticipation = m_DataRetriever.GetParticipationLevel();
  ShowParticipation(m_nPaintedParticipation);
  m_btnParticipation.DrawButton(memory);
  m_InkDisplay.DrawTanks(memory);
  ArrangeFooter(memory);
}

// TRUE tells the caller that the command was handled, FALSE that the id is not one of this page's
// or that there is no window.
BOOL CXKUAdvancedPage::OnPageCommand(UINT id) {
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (!window) return FALSE;
  switch (id) {
    case 6083: {
      CString page;
      g_XkuProduct.GetSetting("IDO_SOFTWARE_SUBURL", page);
      m_SoftwareLink.FollowLink(page, window->m_PortInfo.SerialNumber, TRUE);
      return TRUE;
    }
    case 6035:
      OnDosSettings();
      return TRUE;
    case 6099:
      OnTwoWaySwitch();
      return TRUE;
    case 6037:
      OnWebUpdate();
      return TRUE;
    case 6038:
      OnNetworkSettings();
      return TRUE;
    case 6036:
      OnJobStatusOptions();
      return TRUE;
    case 6039:
      OnVersion();
      return TRUE;
    case 7107:
      OnParticipation();
      return TRUE;
    default:
      return FALSE;
  }
}

// Switching two-way communication off needs the user's consent, switching it on does not. From the
// starting state, a tick answered with Cancel clears the box and leaves both flags at 1; a tick
// answered with OK sets both to 0; clearing the box later sets both to 1 with no question.
void CXKUAdvancedPage::OnTwoWaySwitch() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (m_TwoWayBox.GetCheck() == BST_CHECKED) {
    // With the choice already off there is nothing to confirm, so the question is skipped.
    if (m_bBidiOn == 1) {
      CString text, caption;
      text.LoadString(6397);
      caption.LoadString(6396);
      const utility::LoopScope loop;
      if (QzvMessageBox(m_hWnd, text, caption, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) {
        m_TwoWayBox.SetCheck(BST_UNCHECKED);
        window->m_bBidiChosen = 1;
        m_bBidiOn = 1;
      } else {
        window->m_bBidiChosen = 0;
        m_bBidiOn = 0;
      }
    }
  } else {
    m_bBidiOn = 1;
    window->m_bBidiChosen = 1;
  }
  // Runs on every path, even after Cancel, so the window's record of changed settings and the
  // footer follow the final state of the box.
  window->UpdateSettingsChanged();
  InvalidateFooter();
}

void CXKUAdvancedPage::OnWebUpdate() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  g_XkuActivity.WriteData(kWebUpdateStarted, window->m_PortInfo.SerialNumber);
  CString name, arguments;
  g_XkuProduct.GetSetting("IDO_WEBUPDATE_EXE", name);
  arguments.LoadString(8003);
  const util::ProductProgram program = utility::NamedProgram(utility::OwnFolder(), name, arguments);
  // A session ended while the program runs leaves nothing to close.
  const utility::LoopScope loop;
  // The lambda only compares the captured pointer with the global one and never follows it, so it
  // may be called after the window has gone.
  const int exitCode = utility::RunAndWait(program, [window] { return g_pXKUTabDlg == window; });
  // Exit code 1 from the program closes the whole utility; other codes leave it open.
  if (exitCode == 1 && g_pXKUTabDlg == window) window->CloseUtility();
}

void CXKUAdvancedPage::OnJobStatusOptions() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  // The dialog is a member and is used again at each opening, so the serial number, printer name
  // and resource folder are handed over anew each time before DoModal.
  m_JswOptionsDlg.Init(window->m_PortInfo.SerialNumber);
  m_JswOptionsDlg.InitModal(window->m_sPrinterName,
                            CString(utility::FolderOfModule(utility::kResourceLibraryName).c_str()));
  const utility::LoopScope loop;
  m_JswOptionsDlg.DoModal();
}

void CXKUAdvancedPage::OnVersion() {
  VersionDlg version;
  version.Init(g_pXKUTabDlg->m_PortInfo.SerialNumber);
  const utility::LoopScope loop;
  version.DoModal();
}

void CXKUAdvancedPage::OnParticipation() {
  CCatsReminderDlg reminder;
  // The level may have changed since the last paint, so the branch is chosen from a fresh reading.
  m_nParticipation = m_DataRetriever.GetParticipationLevel();
  const utility::LoopScope loop;
  if (m_nParticipation == 2) {
    reminder.m_bModal = 1;
    reminder.m_bResourceTitle = 0;
    reminder.DoModal();
    // The level stays as it was. The setter takes 1 for taking part and
    // turns anything else into "not taking part": handing it the level
    // read (2) would end the person's participation behind their back.
    m_DataRetriever.SetParticipationLevel(m_nParticipation == 2 ? 1 : 0);
  } else if (m_nParticipation == 3) {
    m_pCatsSheet = new CCatsWizardSheet();
    m_pCatsSheet->NoTabs();
    m_pCatsSheet->ShowPageNumber(0);
    m_pCatsSheet->DoModal();
    delete m_pCatsSheet;
    m_pCatsSheet = nullptr;
  } else {
    // No dialog belongs to the remaining levels; the button is switched off, as ShowParticipation
    // does for them.
    m_btnParticipation.EnableWindow(FALSE);
  }
  // Either dialog may have changed the level, so it is read once more and the label and button are
  // updated without waiting for a paint.
  m_nPaintedParticipation = m_DataRetriever.GetParticipationLevel();
  ShowParticipation(m_nPaintedParticipation);
}

// Nothing is read back after DoModal: the dialog keeps its values in the printer's registry key
// itself.
void CXKUAdvancedPage::OnDosSettings() {
  CDosSettingsDlg dialog(nullptr);
  const utility::LoopScope loop;
  dialog.DoModal();
}

void CXKUAdvancedPage::OnNetworkSettings() {
  CXKUNetworkSettingsDlg dialog(nullptr);
  const utility::LoopScope loop;
  dialog.DoModal();
}
