#include "ui/utility/postinstall/CPostInstallStepPage.h"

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
  m_Title.SetTextColor(postinstall::kStepGrey);
}

void CPostInstallStepPage::FillStepBar(const StepBar& bar) {
  m_LeadLabel.SetTextColor(postinstall::kStepGrey);
  m_bmpStep.Initialize(bar.graphic, kSkinTransparent, CTransStaticBmp::InParent);
  postinstall::FillStepBar({&m_Steps[0], &m_Steps[1], &m_Steps[2], &m_Steps[3], &m_Steps[4]}, bar.captions);
}

void CPostInstallStepPage::HideStepBar(UINT graphic) {
  m_bmpStep.ShowWindow(SW_HIDE);
  m_bmpStep.Initialize(graphic, kSkinTransparent, CTransStaticBmp::InParent);
  m_LeadLabel.ShowWindow(SW_HIDE);
  for (transbkstatic& step : m_Steps) step.ShowWindow(SW_HIDE);
}

void CPostInstallStepPage::InitRegistrationButtons(CGUIButton& next, CGUIButton& second, CGUIButton& back) {
  InitSkinButton(next, 6116, 6115, 0);
  InitPlainText(next, 6047);
  next.SetTextSize(SkinTextSize(kSubheadingSize));
  InitSkinButton(second, 6119, 6118, 0);
  InitPlainText(second, 6054);
  second.SetOverlap(TRUE);
  second.EnableWindow(TRUE);
  InitSkinButton(back, 6114, 6113, 0);
  InitPlainText(back, 6327);
  back.SetOverlap(TRUE);
  if (postinstall::RegistrationReminderMode()) back.EnableWindow(FALSE);
  for (CGUIButton* button : {&next, &second, &back}) AddSkinButton(*button);
}

void CPostInstallStepPage::FillRegistrationStepBar() {
  if (postinstall::RegistrationReminderMode()) {
    HideStepBar(8037);
    return;
  }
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
