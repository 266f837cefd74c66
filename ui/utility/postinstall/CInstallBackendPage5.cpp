#include "ui/utility/postinstall/CInstallBackendPage5.h"

#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallPageSupport.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

using postinstall::Option;

// Positions without the language page, after the registration page.
constexpr int kConfirmationPosition = 4;
constexpr int kClosingAfterRegistration = 5;

}  // namespace

IMPLEMENT_DYNCREATE(CInstallBackendPage5, CPostInstallStepPage)

BEGIN_MESSAGE_MAP(CInstallBackendPage5, CPostInstallStepPage)
ON_COMMAND(6000, OnNextButton)
ON_COMMAND(6001, OnNotNowButton)
ON_COMMAND(6002, OnBackButton)
END_MESSAGE_MAP()

CInstallBackendPage5::CInstallBackendPage5() : CPostInstallStepPage(kTemplate, Painting::Direct, kEnterFilter) {}

CInstallBackendPage5::~CInstallBackendPage5() = default;

void CInstallBackendPage5::DoDataExchange(CDataExchange* pDX) {
  CPostInstallStepPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6000, m_btnNext);
  DDX_Control(pDX, 6001, m_btnNotNow);
  DDX_Control(pDX, 6002, m_btnBack);
  DDX_Control(pDX, 6109, m_bmpPicture);
  DDX_Control(pDX, 6068, m_RegisterText);
  DDX_Control(pDX, 6081, m_RegisterHeading);
}

BOOL CInstallBackendPage5::OnInitDialog() {
  CPostInstallStepPage::OnInitDialog();
  const bool reminder = postinstall::RegistrationReminderMode();
  InitFrame();
  m_bmpPicture.Initialize(8038, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_bmpPicture);

  InitRegistrationButtons(m_btnNext, m_btnNotNow, m_btnBack);

  InitTitle(reminder ? 6509 : 0);
  CString text;
  m_RegisterHeading.GetWindowText(text);
  m_RegisterHeading.SetWindowText(text);
  m_RegisterHeading.SetBold();

  FillRegistrationStepBar();
  return TRUE;
}

BOOL CInstallBackendPage5::OnSetActive() {
  postinstall::ClearFocusMark(m_btnBack);
  postinstall::ClearFocusMark(m_btnNotNow);
  return CPostInstallStepPage::OnSetActive();
}

void CInstallBackendPage5::OnNextButton() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (window && postinstall::RegistrationReminderMode())
    window->DeletePrinterRegValue(Option("IDO_REGISTRATIONINSTALLTIME_KEYNAME"), window->m_sPrinterName);
  if (window && !postinstall::RegistrationSwitchedOff())
    m_RegistrationLink.FollowLink(Option("IDO_REGISTRATION_SUBURL"), window->m_PortInfo.SerialNumber, FALSE);
  postinstall::ShowPosition(*this, kClosingAfterRegistration);
}

void CInstallBackendPage5::OnNotNowButton() { postinstall::ShowPosition(*this, kConfirmationPosition); }

void CInstallBackendPage5::OnBackButton() { postinstall::ShowPosition(*this, postinstall::kTestPrintPosition); }
