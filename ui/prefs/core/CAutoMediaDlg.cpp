/*
 * Holds the user's choice in a pending flag and writes it to the settings manager only on OK.
 * SetOwner has to run before the dialog opens, because OnInitDialog takes the starting state from
 * the manager stored there. Box clicks flip the flag, and ShowWanted brings the box and the
 * calibration button into line with it. Without a manager the dialog opens unchecked and OK writes
 * no settings.
 */
#include "ui/prefs/core/CAutoMediaDlg.h"

#include "ui/prefs/core/CPPMainSheet.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPSavedSettings.h"
#include "ui/prefs/core/PPSlots.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/core/SideMenuCommands.h"
#include "ui/util/SharedConstants.h"

namespace {

using namespace pp::slots;

constexpr LONG kAutomaticMedia = 257;
constexpr LONG kPlainPaper = 1;
constexpr DWORD kCalibrationPage = 306;
constexpr DWORD kHelpTopic = 114;
// The pages that show the media type beside the area OK repaints.
constexpr int kMediaPages[] = {1, 3};

}  // namespace

BEGIN_MESSAGE_MAP(CAutoMediaDlg, CDialog)
ON_BN_CLICKED(IDC_AUTOMEDIA_BOX, OnAutoMediaBox)
ON_BN_CLICKED(IDC_AUTOMEDIA_CALIBRATE, OnCalibrate)
ON_BN_CLICKED(IDC_AUTOMEDIA_HELP, OnHelpButton)
AFX_ON(WM_HELP, self->OnHelpInfo(); *result = TRUE)
AFX_ON(WM_CONTEXTMENU, self->OnHelpInfo(); *result = 0)
END_MESSAGE_MAP()

CAutoMediaDlg::CAutoMediaDlg() : CDialog(IDD_AUTOMEDIA) {}

void CAutoMediaDlg::SetOwner(PPDevModeManager* manager, LONG autoMediaDefault, int pageIndex, CPPMainSheet* dialog,
                             const CRect& area) {
  m_pManager = manager;
  m_lAutoMediaDefault = autoMediaDefault;
  m_nPageIndex = pageIndex;
  m_pMainDialog = dialog;
  m_area = area;
  // The constructor names no parent, so this must be set before the window is created for the main
  // dialog to become its parent.
  m_pParentWnd = dialog;
}

BOOL CAutoMediaDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Reset at each opening, so a click dropped by Cancel does not carry over when the same object
  // is shown again.
  m_bWanted = false;
  m_bChanged = false;
  if (m_pManager) {
    // Either source is enough: a slot of 0 with a printer state of 1 still opens checked.
    m_bWanted = m_pManager->Quality().GetSlot(kQualityAutoMedia) == 1 || m_pManager->GetAutoMediaState() == 1;
  }
  ShowWanted();
  // A port without a device, or one that cannot report the media, offers
  // neither the switch nor the calibration; OK then applies nothing.
  if (m_pManager && PPSavedSettings::LacksAutoMedia(m_pManager->GetPortType())) {
    // Has to follow ShowWanted, which would enable the calibration button again while m_bWanted is
    // true.
    CheckDlgButton(IDC_AUTOMEDIA_BOX, BST_UNCHECKED);
    if (CWnd* box = GetDlgItem(IDC_AUTOMEDIA_BOX)) box->EnableWindow(FALSE);
    if (CWnd* calibrate = GetDlgItem(IDC_AUTOMEDIA_CALIBRATE)) calibrate->EnableWindow(FALSE);
  }
  CString text;
  text.LoadString(IDS_AUTOMEDIA_TEXT);
  SetDlgItemText(IDC_AUTOMEDIA_TEXT, text);
  return TRUE;
}

void CAutoMediaDlg::ShowWanted() {
  CheckDlgButton(IDC_AUTOMEDIA_BOX, m_bWanted ? BST_CHECKED : BST_UNCHECKED);
  if (CWnd* calibrate = GetDlgItem(IDC_AUTOMEDIA_CALIBRATE)) {
    calibrate->EnableWindow(m_bWanted);
    calibrate->Invalidate();
  }
}

void CAutoMediaDlg::OnAutoMediaBox() {
  m_bWanted = !m_bWanted;
  m_bChanged = true;
  ShowWanted();
}

void CAutoMediaDlg::OnCalibrate() {
  if (m_pManager) StartStatusProgram(*m_pManager, kCalibrationPage);
}

void CAutoMediaDlg::OnHelpButton() {
  if (!m_pManager) return;
  const CString helpFile = m_pManager->GetProgramDirectory() + g_strDriverHelpFile;
  PPLaunchHelp(nullptr, helpFile, 1, kHelpTopic, g_strHelpWindowMain, m_pManager->GetSerialNumber());
}

void CAutoMediaDlg::OnOK() {
  if (m_pManager && m_bChanged) {
    const LONG on = m_bWanted ? 1 : 0;
    m_pManager->Quality().SetSlot(kQualityAutoMedia, on);
    m_pManager->Quality().SetSlot(kQualityAutoMediaWork, on);
    m_pManager->CheckConflicts();
    m_pManager->SetAutoMediaState(on);
    // The earlier media type is not remembered: from type 2, switching on gives 257, and switching
    // off later gives 1, not 2.
    m_pManager->Paper().SetMediaType(m_bWanted ? kAutomaticMedia : kPlainPaper);
    m_pManager->CheckConflicts();
    if (m_pMainDialog && m_pMainDialog->m_hWnd) {
      // Page 1 or 3 matches once and repaints; page 0 matches neither.
      for (int page : kMediaPages)
        if (m_nPageIndex == page) m_pMainDialog->InvalidateRect(&m_area, TRUE);
    }
  }
  if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
  EndDialog(IDOK);
}
