#include "ui/utility/postinstall/CPostInstallStepBar.h"

#include "ui/utility/wizards/CSkinnedWizardPage.h"

void CPostInstallStepBar::Bind(CDataExchange* pDX) {
  DDX_Control(pDX, 6050, m_bmpBanner);
  DDX_Control(pDX, 6049, m_bmpSteps);
  DDX_Control(pDX, 6107, m_bmpFooter);
  DDX_Control(pDX, 6057, m_Title);
  DDX_Control(pDX, 6138, m_Note);
  for (std::size_t i = 0; i < postinstall::kStepStatics.size(); ++i)
    DDX_Control(pDX, static_cast<int>(postinstall::kStepStatics[i]), m_Steps[i]);
}

void CPostInstallStepBar::InitPictures() {
  m_bmpBanner.Initialize(6103, kSkinTransparent, CTransStaticBmp::Origin);
  m_bmpFooter.Initialize(6225, kSkinTransparent, CTransStaticBmp::InParent);
}

void CPostInstallStepBar::SetGraphic(UINT graphic) {
  m_bmpSteps.Initialize(graphic, kSkinTransparent, CTransStaticBmp::InParent);
}

void CPostInstallStepBar::Fill(std::span<const postinstall::StepCaption, 5> captions) {
  m_Note.SetTextColor(postinstall::kStepGrey);
  postinstall::FillStepBar({&m_Steps[0], &m_Steps[1], &m_Steps[2], &m_Steps[3], &m_Steps[4]}, captions);
}

void CPostInstallStepBar::Hide(UINT graphic) {
  m_bmpSteps.ShowWindow(SW_HIDE);
  SetGraphic(graphic);
  m_Note.ShowWindow(SW_HIDE);
  for (transbkstatic& step : m_Steps) step.ShowWindow(SW_HIDE);
}
