#include "ui/utility/postinstall/CInstallBackendValuePage.h"

#include "ui/utility/postinstall/PostInstallPageSupport.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

IMPLEMENT_DYNAMIC(CInstallBackendValuePage, CAlignmentValuePage)

BEGIN_MESSAGE_MAP(CInstallBackendValuePage, CAlignmentValuePage)
ON_BN_CLICKED(6000, OnNextButton)
ON_BN_CLICKED(6001, OnExitButton)
ON_BN_CLICKED(6002, OnBackButton)
ON_BN_CLICKED(6003, OnHelpButton)
END_MESSAGE_MAP()

CInstallBackendValuePage::CInstallBackendValuePage(const Look& look, std::vector<AlignValueField> fields)
    : CAlignmentValuePage(look.templateId, std::move(fields), true, kEnterFilter), m_look(look) {}

CInstallBackendValuePage::~CInstallBackendValuePage() = default;

void CInstallBackendValuePage::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, 6000, m_btnNext);
  DDX_Control(pDX, 6001, m_btnExit);
  DDX_Control(pDX, 6002, m_btnBack);
  if (!m_look.inkStyle1) DDX_Control(pDX, 6003, m_btnHelp);
  DDX_Control(pDX, 6062, m_bmpCartridges);
  DDX_Control(pDX, 6121, m_bmpPattern);
  if (m_look.inkStyle1) DDX_Control(pDX, 6051, m_bmpSpare);
  m_bar.Bind(pDX);
  DDX_Control(pDX, 6054, m_Text1);
  DDX_Control(pDX, 6055, m_Text2);
  if (!m_look.inkStyle1) DDX_Control(pDX, 6067, m_Text3);
  CAlignmentValuePage::DoDataExchange(pDX);
}

BOOL CInstallBackendValuePage::OnInitDialog() {
  CAlignmentValuePage::OnInitDialog();
  const bool rightToLeft = postinstall::RightToLeft(m_look.rightToLeftByStrings);
  m_bar.InitPictures();
  m_bar.SetGraphic(rightToLeft ? 6111 : 6106);
  m_bmpCartridges.Initialize(m_look.inkStyle1 ? 6105 : Picture(), kSkinTransparent, CTransStaticBmp::InParent);
  m_bmpPattern.Initialize(6234, kSkinTransparent, CTransStaticBmp::InParent);
  for (CTransStaticBmp* picture :
       {&m_bar.m_bmpBanner, &m_bar.m_bmpSteps, &m_bmpCartridges, &m_bmpPattern, &m_bar.m_bmpFooter})
    AddSkinPicture(*picture);

  const COLORREF white = postinstall::kStepWhite;
  const COLORREF buttonText = m_look.inkStyle1 ? white : 0;
  postinstall::InitPageButton(m_btnNext, 6116, 6115, 6047, buttonText, m_look.inkStyle1);
  postinstall::InitExitButton(m_btnExit, white, true);
  postinstall::InitPageButton(m_btnBack, 6114, 6113, 6327, buttonText, m_look.inkStyle1);
  for (CGUIButton* button : {&m_btnNext, &m_btnExit, &m_btnBack}) AddSkinButton(*button);
  if (!m_look.inkStyle1) {
    postinstall::InitPageButton(m_btnHelp, 6030, 6029, 0, 0, false);
    AddSkinButton(m_btnHelp);
    InitPlainText(m_Text3, 6329);
  }
  InitSkinText(m_bar.m_Title, 6072, kTitleSize, m_look.titleColour);
  InitPlainText(m_Text1, 6064);
  InitPlainText(m_Text2, 6065);
  m_bar.Fill(postinstall::StepCaptionsFor(6060, rightToLeft));
  return TRUE;
}

BOOL CInstallBackendValuePage::OnSetActive() {
  // The move past the alignment disabled them while it installed.
  if (m_btnNext.GetSafeHwnd()) m_btnNext.EnableWindow(TRUE);
  if (m_btnBack.GetSafeHwnd()) m_btnBack.EnableWindow(TRUE);
  return CAlignmentValuePage::OnSetActive();
}

void CInstallBackendValuePage::OnNextButton() {
  // The printer first, then every field: a value the data exchange refused
  // keeps the user on the page rather than sending what was not typed.
  CXKUTabDlg* window = TakeValues();
  if (!window) return;
  Store(*window);
  window->DoCallback(CBSendAlignment, &window->m_AlignInfo, 0, 0);
  AfterSending(*window);
  CWizardSheet* sheet = GetSheet();
  if (!sheet) return;
  postinstall::AdvancePastAlignment(*sheet, [this] {
    m_btnNext.EnableWindow(FALSE);
    m_btnBack.EnableWindow(FALSE);
  });
}

void CInstallBackendValuePage::OnExitButton() { postinstall::ExitFromPage(GetSheet()); }

void CInstallBackendValuePage::OnBackButton() {
  if (CWizardSheet* sheet = GetSheet()) sheet->ShowPageNumber(0);
}

void CInstallBackendValuePage::OnHelpButton() { ShowHelp(); }
