#include "ui/utility/postinstall/CInstallBackendPage5Connect.h"

#include "ui/util/UtilityExports.h"
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallPageSupport.h"
#include "ui/utility/settings/CCatsReminderDlg.h"
#include "ui/utility/settings/CReminderChoiceDlg.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

using postinstall::IsOne;
using postinstall::Option;

// The closing page's position without the language page, after the
// participation page.
constexpr int kClosingAfterParticipation = 4;

}  // namespace

IMPLEMENT_DYNCREATE(CInstallBackendPage5Connect, CPostInstallStepPage)

BEGIN_MESSAGE_MAP(CInstallBackendPage5Connect, CPostInstallStepPage)
ON_COMMAND(6000, OnNextButton)
ON_COMMAND(6001, OnExitButton)
ON_COMMAND(6002, OnBackButton)
ON_COMMAND(7082, OnProgramHelpLink)
ON_COMMAND(7078, OnRegisterCheck)
ON_COMMAND(7080, OnParticipateCheck)
ON_WM_ERASEBKGND()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CInstallBackendPage5Connect::CInstallBackendPage5Connect()
    : CPostInstallStepPage(kTemplate, Painting::Direct, kEnterFilter) {}

CInstallBackendPage5Connect::~CInstallBackendPage5Connect() = default;

void CInstallBackendPage5Connect::DoDataExchange(CDataExchange* pDX) {
  CPostInstallStepPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6000, m_btnNext);
  DDX_Control(pDX, 6001, m_btnExit);
  DDX_Control(pDX, 6002, m_btnBack);
  DDX_Control(pDX, 6109, m_bmpPicture);
  DDX_Control(pDX, 6081, m_Heading);
  DDX_Control(pDX, 7078, m_RegisterBox);
  DDX_Control(pDX, 7080, m_ParticipateBox);
  DDX_Control(pDX, 7082, m_HelpLink);
  DDX_Control(pDX, 7113, m_RegisterNote);
  DDX_Control(pDX, 7114, m_ParticipateNote);
}

bool CInstallBackendPage5Connect::ParticipationDefault() {
  if (!IsOne("IDO_CATS_DEFAULT_BY_LOCALE")) return false;
  char locale[16] = {};
  Get32CountryLanguage(locale, nullptr);
  return IsOne(CString("IDO_CATS_DEFAULT_BY_LOCALE_") + locale);
}

BOOL CInstallBackendPage5Connect::OnInitDialog() {
  CPostInstallStepPage::OnInitDialog();
  const bool reminder = postinstall::RegistrationReminderMode();
  InitFrame();
  m_bmpPicture.Initialize(8103, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_bmpPicture);

  InitRegistrationButtons(m_btnNext, m_btnExit, m_btnBack);

  InitTitle(reminder ? 6509 : 0);
  InitPlainText(m_Heading, 7077);

  m_BoxFont.SetBold(TRUE);
  InitPlainText(m_RegisterBox, 7079);
  m_RegisterBox.SetFont(m_BoxFont.GetFont());
  m_RegisterBox.SetCheck(BST_CHECKED);
  InitPlainText(m_RegisterNote, 7109);
  InitPlainText(m_ParticipateBox, 7081);
  m_ParticipateBox.SetFont(m_BoxFont.GetFont());
  InitPlainText(m_ParticipateNote, 7110);
  const bool participate = ParticipationDefault();
  postinstall::LogStep("CInstallBackendPage5Connect", "OnInitDialog() participation", participate);
  m_ParticipateBox.SetCheck(participate ? BST_CHECKED : BST_UNCHECKED);

  InitPlainText(m_HelpLink, 7111);
  m_HelpLink.Initialize(0, 0, 0, kSkinTransparent, postinstall::kStepWhite);
  m_HelpLink.SetTextStart(0, 0);
  InitPlainText(m_HelpLink, 7111);
  m_HelpLink.ShowWindow(SW_SHOW);

  FillRegistrationStepBar();
  return TRUE;
}

// The help link is painted with the skin, after the buttons.
BOOL CInstallBackendPage5Connect::OnEraseBkgnd(CDC* pDC) {
  CPostInstallStepPage::OnEraseBkgnd(pDC);
  if (m_HelpLink.m_hWnd) m_HelpLink.DrawButton(pDC);
  return FALSE;
}

void CInstallBackendPage5Connect::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (nIDCtl == 7082) {
    m_HelpLink.DrawItem(lpDrawItemStruct);
    return;
  }
  CPostInstallStepPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

BOOL CInstallBackendPage5Connect::OnSetActive() {
  postinstall::ClearFocusMark(m_btnBack);
  postinstall::ClearFocusMark(m_btnExit);
  return CPostInstallStepPage::OnSetActive();
}

void CInstallBackendPage5Connect::OnRegisterCheck() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  if (m_RegisterBox.GetCheck() != BST_CHECKED) {
    postinstall::LogStep("CInstallBackendPage5Connect", "OnRegisterCheck() unticked", 0);
    // The reminder's choice is stored by the dialog itself; its end does
    // not close the session while the wizard is open.
    CReminderChoiceDlg reminder(nullptr);
    reminder.DoModal();
    return;
  }
  postinstall::LogStep("CInstallBackendPage5Connect", "OnRegisterCheck() ticked", 1);
  window->DeletePrinterRegValue(Option("IDO_REGISTRATIONINSTALLTIME_KEYNAME"), window->m_sPrinterName);
}

void CInstallBackendPage5Connect::OnParticipateCheck() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  if (m_ParticipateBox.GetCheck() != BST_CHECKED) {
    postinstall::LogStep("CInstallBackendPage5Connect", "OnParticipateCheck() unticked", 0);
    CCatsReminderDlg reminder;
    reminder.m_bResourceTitle = 1;
    reminder.DoModal();
    m_DataRetriever.SetParticipationLevel(0);
    return;
  }
  postinstall::LogStep("CInstallBackendPage5Connect", "OnParticipateCheck() ticked", 1);
  window->DeletePrinterRegValue(Option("IDO_CATSINSTALLTIME_KEYNAME"), window->m_sPrinterName);
  m_DataRetriever.SetParticipationLevel(1);
}

void CInstallBackendPage5Connect::OnNextButton() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (window) {
    const CString printer = window->m_sPrinterName;
    if (m_RegisterBox.GetCheck() == BST_CHECKED)
      m_RegistrationLink.FollowLink(Option("IDO_REGISTRATION_SUBURL"), window->m_PortInfo.SerialNumber, FALSE);
    const CString installTime = Option("IDO_CATSINSTALLTIME_KEYNAME");
    if (m_ParticipateBox.GetCheck() == BST_CHECKED) {
      m_DataRetriever.SetParticipationLevel(1);
      window->DeletePrinterRegValue(installTime, printer);
    } else {
      m_DataRetriever.SetParticipationLevel(0);
      const DWORD remind = window->GetPrinterRegValue(Option("IDO_SHOWCATSREMINDER_KEYNAME"), printer);
      postinstall::LogStep("CInstallBackendPage5Connect", "OnNextButton() participation reminder",
                           static_cast<int>(remind));
      if (remind == 0) window->DeletePrinterRegValue(installTime, printer);
      else window->SetSystemDateValue(installTime, printer);
    }
  }
  postinstall::ShowPosition(*this, kClosingAfterParticipation);
}

void CInstallBackendPage5Connect::OnExitButton() {
  // The exit may delete the sheet and this page: nothing of the page is
  // touched after it.
  if (CInstallBackendWizardSheet* sheet = postinstall::SheetOf(*this))
    sheet->ExitInstallBackendWizard(TRUE, TRUE, FALSE);
}

void CInstallBackendPage5Connect::OnBackButton() { postinstall::ShowPosition(*this, postinstall::kTestPrintPosition); }

// The help file lies beside this library, whose folder comes from its own
// module handle.
void CInstallBackendPage5Connect::OnProgramHelpLink() { ShowCatsHelp(); }
