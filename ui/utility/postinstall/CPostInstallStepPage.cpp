#include "ui/utility/postinstall/CPostInstallStepPage.h"

#include "ui/utility/postinstall/PostInstallPageSupport.h"

IMPLEMENT_DYNAMIC(CPostInstallStepPage, CSkinnedWizardPage)

CPostInstallStepPage::CPostInstallStepPage(UINT templateId, Painting painting, unsigned keyFilters)
    : CSkinnedWizardPage(templateId, painting, keyFilters) {}

CPostInstallStepPage::~CPostInstallStepPage() = default;

void CPostInstallStepPage::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6050, m_bmpHeader);
  DDX_Control(pDX, 6049, m_bmpStep);
  DDX_Control(pDX, 6107, m_bmpFooter);
  DDX_Control(pDX, 6057, m_Title);
  DDX_Control(pDX, 6138, m_LeadLabel);
  for (int i = 0; i < 5; ++i) DDX_Control(pDX, kStepStatics[i], m_Steps[i]);
}

void CPostInstallStepPage::InitFrame() {
  m_bmpHeader.Initialize(6103, kSkinTransparent, CTransStaticBmp::Origin);
  m_bmpFooter.Initialize(6225, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_bmpHeader);
  AddSkinPicture(m_bmpStep);
  AddSkinPicture(m_bmpFooter);
}

void CPostInstallStepPage::InitTitle(UINT textId) {
  if (textId != 0) {
    InitPlainText(m_Title, textId);
  } else {
    // Set again, so that the transparent text takes the template's words.
    CString text;
    m_Title.GetWindowText(text);
    m_Title.SetWindowText(text);
  }
  m_Title.SetSize(SkinTextSize(kTitleSize));
  m_Title.SetBold();
  m_Title.SetTextColor(kGrey);
}

void CPostInstallStepPage::FillStepBar(const StepBar& bar) {
  m_LeadLabel.SetTextColor(kGrey);
  m_bmpStep.Initialize(bar.graphic, kSkinTransparent, CTransStaticBmp::InParent);
  const bool registrationOff = postinstall::RegistrationSwitchedOff();
  for (int i = 0; i < 5; ++i) {
    const Caption& caption = bar.captions[i];
    transbkstatic& step = m_Steps[i];
    if (caption.text == 0 || (caption.registration && registrationOff)) {
      step.ShowWindow(SW_HIDE);
      continue;
    }
    InitPlainText(step, caption.text);
    step.SetTextColor(caption.white ? kWhite : kGrey);
    step.ShowWindow(SW_SHOW);
  }
}

void CPostInstallStepPage::HideStepBar(UINT graphic) {
  m_bmpStep.ShowWindow(SW_HIDE);
  m_bmpStep.Initialize(graphic, kSkinTransparent, CTransStaticBmp::InParent);
  m_LeadLabel.ShowWindow(SW_HIDE);
  for (transbkstatic& step : m_Steps) step.ShowWindow(SW_HIDE);
}
