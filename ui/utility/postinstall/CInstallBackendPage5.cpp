#include "ui/utility/postinstall/CInstallBackendPage5.h"

#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallPageSupport.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

using postinstall::Option;

// Positions without the language page.
constexpr int kTestPrintPosition = 2;
constexpr int kConfirmationPosition = 4;
constexpr int kClosingPosition = 5;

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
  DDX_Control(pDX, 6068, m_Text6068);
  DDX_Control(pDX, 6081, m_Text6081);
}

BOOL CInstallBackendPage5::OnInitDialog() {
  CPostInstallStepPage::OnInitDialog();
  const bool reminder = postinstall::RegistrationReminderMode();
  InitFrame();
  m_bmpPicture.Initialize(8038, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_bmpPicture);

  InitSkinButton(m_btnNext, 6116, 6115, 0);
  InitPlainText(m_btnNext, 6047);
  m_btnNext.SetTextSize(SkinTextSize(kSubheadingSize));
  InitSkinButton(m_btnNotNow, 6119, 6118, 0);
  InitPlainText(m_btnNotNow, 6054);
  m_btnNotNow.SetOverlap(TRUE);
  m_btnNotNow.EnableWindow(TRUE);
  InitSkinButton(m_btnBack, 6114, 6113, 0);
  InitPlainText(m_btnBack, 6327);
  m_btnBack.SetOverlap(TRUE);
  if (reminder) m_btnBack.EnableWindow(FALSE);
  for (CGUIButton* button : {&m_btnNext, &m_btnNotNow, &m_btnBack}) AddSkinButton(*button);

  InitTitle(reminder ? 6509 : 0);
  CString text;
  m_Text6081.GetWindowText(text);
  m_Text6081.SetWindowText(text);
  m_Text6081.SetBold();

  if (reminder) {
    HideStepBar(8037);
  } else {
    // This page's step: the second of the short bar, the fourth of the full
    // one; its registration caption always shows.
    const bool rightToLeft = postinstall::RightToLeft(true);
    StepBar bar;
    if (postinstall::ShortStepBar()) {
      bar = rightToLeft ? StepBar{6106, {{6061}, {6060, true}, {6059}, {}, {}}}
                        : StepBar{6106, {{6059}, {6060, true}, {6061}, {}, {}}};
    } else {
      bar = rightToLeft ? StepBar{6106, {{6511}, {6062, true}, {6061}, {6060}, {6059}}}
                        : StepBar{6111, {{6059}, {6060}, {6061}, {6062, true}, {6511}}};
    }
    FillStepBar(bar);
  }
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
  postinstall::ShowPosition(*this, kClosingPosition);
}

void CInstallBackendPage5::OnNotNowButton() { postinstall::ShowPosition(*this, kConfirmationPosition); }

void CInstallBackendPage5::OnBackButton() { postinstall::ShowPosition(*this, kTestPrintPosition); }
