#include "ui/utility/postinstall/CPostInstallStepBar.h"

#include "ui/utility/postinstall/PostInstallPageSupport.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

void CPostInstallStepBar::Bind(CDataExchange* pDX) {
  DDX_Control(pDX, 6050, m_bmpBanner);
  DDX_Control(pDX, 6049, m_bmpSteps);
  DDX_Control(pDX, 6107, m_bmpFooter);
  DDX_Control(pDX, 6138, m_Note);
  static constexpr UINT kStatics[5] = {6058, 6059, 6060, 6061, 6229};
  for (int i = 0; i < 5; ++i) DDX_Control(pDX, kStatics[i], m_Steps[i]);
  DDX_Control(pDX, 6057, m_Title);
}

void CPostInstallStepBar::InitPictures(UINT stepGraphic) {
  m_bmpSteps.Initialize(stepGraphic, kSkinTransparent, CTransStaticBmp::InParent);
  m_bmpBanner.Initialize(6103, kSkinTransparent, CTransStaticBmp::Origin);
  m_bmpFooter.Initialize(6225, kSkinTransparent, CTransStaticBmp::InParent);
}

void CPostInstallStepBar::Fill(UINT step, bool rightToLeft) {
  m_Note.SetTextColor(postinstall::kStepGrey);
  postinstall::FillStepBar({&m_Steps[0], &m_Steps[1], &m_Steps[2], &m_Steps[3], &m_Steps[4]},
                           postinstall::StepCaptionsFor(step, rightToLeft));
}
