#include "ui/utility/postinstall/CInstallBackendPage4.h"

#include "platform/base/base.h"
#include "ui/util/UtilityExports.h"
#include "ui/utility/postinstall/CInstallBackendPage3.h"
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallPageSupport.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/TestPage.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPageSupport.h"

namespace {

using postinstall::IsOne;

// The positions after this page without the language page: the
// registration page, and the closing page of the set with the registration
// page.
constexpr int kRegistrationPosition = 3;
constexpr int kClosingPosition = 5;

bool NorthAmericanEnglish() {
  char locale[16] = {};
  Get32CountryLanguage(locale, nullptr);
  return platform::equalsIgnoreCase(locale, "00000409") || platform::equalsIgnoreCase(locale, "00001009");
}

}  // namespace

IMPLEMENT_DYNCREATE(CInstallBackendPage4, CPostInstallStepPage)

BEGIN_MESSAGE_MAP(CInstallBackendPage4, CPostInstallStepPage)
ON_COMMAND(6000, OnNextButton)
ON_COMMAND(6001, OnExitButton)
ON_COMMAND(6002, OnBackButton)
ON_COMMAND(6004, OnTestPageButton)
ON_COMMAND(6005, OnSpecialOfferButton)
END_MESSAGE_MAP()

CInstallBackendPage4::CInstallBackendPage4() : CPostInstallStepPage(kTemplate, Painting::Direct, kEnterFilter) {}

CInstallBackendPage4::~CInstallBackendPage4() = default;

void CInstallBackendPage4::DoDataExchange(CDataExchange* pDX) {
  CPostInstallStepPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6000, m_btnNext);
  DDX_Control(pDX, 6001, m_btnExit);
  DDX_Control(pDX, 6002, m_btnBack);
  DDX_Control(pDX, 6004, m_btnTestPage);
  DDX_Control(pDX, 6005, m_btnOffer);
  DDX_Control(pDX, 6030, m_ReadyText);
  DDX_Control(pDX, 6071, m_TestPageHeading);
  DDX_Control(pDX, 6074, m_TestPageText);
  DDX_Control(pDX, 6072, m_OfferHeading);
  DDX_Control(pDX, 6075, m_OfferText);
}

BOOL CInstallBackendPage4::OnInitDialog() {
  CPostInstallStepPage::OnInitDialog();
  m_bOffer = NorthAmericanEnglish() && !g_XkuProduct.CompareSetting("IDO_SPECIALOFFER_URL_OVERRIDE", CString("1"));
  g_XkuSpy.OutputData(CString("CInstallBackendPage4::OnInitDialog()-->offer"));
  g_XkuSpy.OutputData(static_cast<int>(m_bOffer));

  InitFrame();
  InitSkinButton(m_btnExit, 6119, 6118, 0);
  InitPlainText(m_btnExit, 6054);
  m_btnExit.SetOverlap(TRUE);
  m_btnExit.EnableWindow(TRUE);
  InitSkinButton(m_btnNext, 6116, 6115, 0);
  InitPlainText(m_btnNext, 6047);
  m_btnNext.SetTextSize(SkinTextSize(kSubheadingSize));
  m_btnNext.SetFocus();
  if (IsOne("IDO_SPECIFY_CARTRIDGE_INFO")) {
    InitSkinButton(m_btnBack, 6121, 6121, 0);
    m_btnBack.SetTextOffset(0, 0);
    m_btnBack.EnableWindow(FALSE);
  } else {
    InitSkinButton(m_btnBack, 6114, 6113, 0);
  }
  InitPlainText(m_btnBack, 6327);
  m_btnBack.SetOverlap(TRUE);
  InitSkinButton(m_btnTestPage, 6123, 6122, 0);
  InitPlainText(m_btnTestPage, 6356);
  if (m_bOffer) {
    InitSkinButton(m_btnOffer, 8026, 8027, 0);
    InitPlainText(m_btnOffer, 6417);
  } else {
    m_btnOffer.ShowWindow(SW_HIDE);
  }
  for (CGUIButton* button : {&m_btnNext, &m_btnExit, &m_btnBack, &m_btnTestPage, &m_btnOffer}) AddSkinButton(*button);

  InitTitle(6079);
  FillSteps();
  if (!IsOne("IDO_AIO_FAMILY")) InitPlainText(m_ReadyText, 6080);
  InitPlainText(m_TestPageHeading, 6084);
  m_TestPageHeading.SetBold();
  if (m_bOffer) {
    m_OfferHeading.SetBold();
  } else {
    m_OfferHeading.ShowWindow(SW_HIDE);
    m_OfferText.ShowWindow(SW_HIDE);
  }
  InitPlainText(m_TestPageText, 6085);
  return TRUE;
}

void CInstallBackendPage4::FillSteps() {
  // This page's step: the first of the short bar, the third of the full one.
  const bool rightToLeft = postinstall::RightToLeft(true);
  StepBar bar;
  if (postinstall::ShortStepBar()) {
    bar = rightToLeft ? StepBar{6104, {{6061, false, true}, {6060}, {6059, true}, {}, {}}}
                      : StepBar{6107, {{6059, true}, {6060}, {6061, false, true}, {}, {}}};
  } else {
    bar = rightToLeft ? StepBar{6104, {{6511, false, true}, {6062}, {6061, true}, {6060}, {6059}}}
                      : StepBar{6104, {{6059}, {6060}, {6061, true}, {6062}, {6511, false, true}}};
  }
  FillStepBar(bar);
}

BOOL CInstallBackendPage4::OnSetActive() {
  postinstall::ClearFocusMark(m_btnBack);
  return CPostInstallStepPage::OnSetActive();
}

void CInstallBackendPage4::OnNextButton() {
  if (theCXKUTabDlg) theCXKUTabDlg->DoCallback(CBCloseSession, nullptr, 0, 0);
  CWizardSheet* sheet = GetSheet();
  if (!sheet) return;
  // With registration switched off the registration pages are passed over
  // to the closing page, wherever the sheet's page set holds it (the set
  // with the participation page has it one position nearer).
  int position = postinstall::Position(kRegistrationPosition);
  if (postinstall::RegistrationSwitchedOff()) {
    CInstallBackendWizardSheet* postInstall = postinstall::SheetOf(*this);
    const int closing = postInstall && postInstall->m_pPage3 ? sheet->GetPageIndex(postInstall->m_pPage3) : -1;
    position = closing >= 0 ? closing : postinstall::Position(kClosingPosition);
  }
  g_XkuSpy.OutputData(CString("CInstallBackendPage4::OnNextButton()-->"));
  g_XkuSpy.OutputData(position);
  sheet->ShowPageNumber(position);
}

void CInstallBackendPage4::OnExitButton() {
  // The exit may delete the sheet and this page: nothing of the page is
  // touched after it.
  if (CInstallBackendWizardSheet* sheet = postinstall::SheetOf(*this))
    sheet->ExitInstallBackendWizard(TRUE, TRUE, FALSE);
}

void CInstallBackendPage4::OnBackButton() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window || !window->EnsurePrinterReady()) return;
  const DWORD port = window->m_PortInfo.iPortType;
  if (IsNetworkPort(port) || port == kPortTypeUnreachable) return;
  if (CWizardSheet* sheet = GetSheet()) sheet->ShowPageNumber(0);
}

void CInstallBackendPage4::OnTestPageButton() {
  if (theCXKUTabDlg) PrintTestPage(CString(theCXKUTabDlg->m_sPrinterName));
}

void CInstallBackendPage4::OnSpecialOfferButton() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  CString page;
  g_XkuProduct.GetSetting("IDO_SPECIALOFFER_SUBURL", page);
  m_OfferLink.FollowLink(page, window->m_PortInfo.SerialNumber, FALSE);
}
