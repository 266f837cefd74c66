#include "ui/utility/postinstall/CPostInstallStepPage.h"

IMPLEMENT_DYNAMIC(CPostInstallStepPage, CSkinnedWizardPage)

CPostInstallStepPage::CPostInstallStepPage(UINT templateId, Painting painting, unsigned keyFilters)
    : CSkinnedWizardPage(templateId, painting, keyFilters) {}

CPostInstallStepPage::~CPostInstallStepPage() = default;

void CPostInstallStepPage::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  m_bar.Bind(pDX);
}

void CPostInstallStepPage::InitFrame() {
  m_bar.InitPictures();
  AddSkinPicture(m_bar.m_bmpBanner);
  AddSkinPicture(m_bar.m_bmpSteps);
  AddSkinPicture(m_bar.m_bmpFooter);
}

void CPostInstallStepPage::InitTitle(UINT textId) {
  transbkstatic& title = m_bar.m_Title;
  if (textId != 0) {
    InitPlainText(title, textId);
  } else {
    // Set again, so that the transparent text takes the template's words.
    CString text;
    title.GetWindowText(text);
    title.SetWindowText(text);
  }
  title.SetSize(SkinTextSize(kTitleSize));
  title.SetBold();
  title.SetTextColor(postinstall::kStepGrey);
}

void CPostInstallStepPage::FillStepBar(const StepBar& bar) {
  m_bar.SetGraphic(bar.graphic);
  m_bar.Fill(bar.captions);
}

void CPostInstallStepPage::HideStepBar(UINT graphic) { m_bar.Hide(graphic); }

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
