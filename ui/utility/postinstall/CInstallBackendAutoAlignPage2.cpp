#include "ui/utility/postinstall/CInstallBackendAutoAlignPage2.h"

#include "ui/utility/postinstall/PostInstallPageSupport.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPageSupport.h"

IMPLEMENT_DYNAMIC(CInstallBackendAutoAlignPage2, CSkinnedWizardPage)

BEGIN_MESSAGE_MAP(CInstallBackendAutoAlignPage2, CSkinnedWizardPage)
ON_BN_CLICKED(6000, OnNextButton)
ON_BN_CLICKED(6001, OnExitButton)
ON_BN_CLICKED(6002, OnBackButton)
ON_BN_CLICKED(6003, OnHelpButton)
END_MESSAGE_MAP()

CInstallBackendAutoAlignPage2::CInstallBackendAutoAlignPage2()
    : CSkinnedWizardPage(kTemplate, Painting::Direct, kEnterFilter) {}

CInstallBackendAutoAlignPage2::~CInstallBackendAutoAlignPage2() = default;

UINT CInstallBackendAutoAlignPage2::PictureFor(int carrierState) {
  switch (carrierState) {
    case DUALHEAD_CMY_AND_KCM:
      return 8035;
    case DUALHEAD_K_ONLY:
      return 6388;
    case DUALHEAD_CMY_ONLY:
      return 6389;
    default:
      return 6387;
  }
}

void CInstallBackendAutoAlignPage2::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6000, m_btnNext);
  DDX_Control(pDX, 6001, m_btnExit);
  DDX_Control(pDX, 6002, m_btnBack);
  DDX_Control(pDX, 6003, m_btnHelp);
  DDX_Control(pDX, 6062, m_bmpCartridges);
  m_bar.Bind(pDX);
  DDX_Control(pDX, 6054, m_Text1);
  DDX_Control(pDX, 6055, m_Text2);
  DDX_Control(pDX, 6067, m_Text3);
}

BOOL CInstallBackendAutoAlignPage2::OnInitDialog() {
  CSkinnedWizardPage::OnInitDialog();
  const bool rightToLeft = postinstall::RightToLeft(false);
  m_bar.InitPictures();
  m_bar.SetGraphic(rightToLeft ? 6111 : 6106);
  if (theCXKUTabDlg) m_Carrier.GetCarrierState(theCXKUTabDlg->m_InkInfo);
  m_bmpCartridges.Initialize(PictureFor(m_Carrier.m_CarrierState), kSkinTransparent, CTransStaticBmp::InParent);
  for (CTransStaticBmp* picture : {&m_bar.m_bmpBanner, &m_bar.m_bmpSteps, &m_bmpCartridges, &m_bar.m_bmpFooter})
    AddSkinPicture(*picture);

  postinstall::InitPageButton(m_btnNext, 6116, 6115, 6047, 0, false);
  postinstall::InitExitButton(m_btnExit, 0, false);
  postinstall::InitPageButton(m_btnBack, 6114, 6113, 6327, 0, false);
  postinstall::InitPageButton(m_btnHelp, 6030, 6029, 0, 0, false);
  for (CGUIButton* button : {&m_btnNext, &m_btnExit, &m_btnBack, &m_btnHelp}) AddSkinButton(*button);

  InitPlainText(m_Text3, 6329);
  InitSkinText(m_bar.m_Title, 6389, kTitleSize, postinstall::kStepGrey);
  InitPlainText(m_Text1, 6387);
  InitPlainText(m_Text2, 6388);
  m_Text2.SetBold();
  m_bar.Fill(postinstall::StepCaptionsFor(6060, rightToLeft));
  return TRUE;
}

BOOL CInstallBackendAutoAlignPage2::OnSetActive() {
  if (m_btnNext.GetSafeHwnd()) m_btnNext.EnableWindow(TRUE);
  if (m_btnBack.GetSafeHwnd()) m_btnBack.EnableWindow(TRUE);
  return CSkinnedWizardPage::OnSetActive();
}

void CInstallBackendAutoAlignPage2::OnNextButton() {
  if (!theCXKUTabDlg || !theCXKUTabDlg->EnsurePrinterReady()) return;
  CWizardSheet* sheet = GetSheet();
  if (!sheet) return;
  postinstall::AdvancePastAlignment(*sheet, [this] {
    m_btnNext.EnableWindow(FALSE);
    m_btnBack.EnableWindow(FALSE);
  });
}

void CInstallBackendAutoAlignPage2::OnExitButton() { postinstall::ExitFromPage(GetSheet()); }

void CInstallBackendAutoAlignPage2::OnBackButton() {
  if (!theCXKUTabDlg || !theCXKUTabDlg->EnsurePrinterReady()) return;
  if (CWizardSheet* sheet = GetSheet()) sheet->ShowPageNumber(0);
}

void CInstallBackendAutoAlignPage2::OnHelpButton() {
  if (theCXKUTabDlg) ShowAlignmentHelp(*theCXKUTabDlg);
}
