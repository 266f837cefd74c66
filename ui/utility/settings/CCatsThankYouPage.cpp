#include "ui/utility/settings/CCatsThankYouPage.h"

#include "ui/utility/settings/CCatsReminderDlg.h"
#include "ui/utility/window/CXKUTabDlg.h"

IMPLEMENT_DYNCREATE(CCatsThankYouPage, CSkinnedWizardPage)

BEGIN_MESSAGE_MAP(CCatsThankYouPage, CSkinnedWizardPage)
ON_COMMAND(CCatsThankYouPage::kFinish, OnFinish)
ON_COMMAND(CCatsThankYouPage::kHelp, OnHelp)
END_MESSAGE_MAP()

CCatsThankYouPage::CCatsThankYouPage() : CSkinnedWizardPage(kTemplate, Painting::Buffered, kEnterFilter) {}

CCatsThankYouPage::~CCatsThankYouPage() = default;

void CCatsThankYouPage::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, kHelp, m_btnHelp);
  DDX_Control(pDX, kFinish, m_btnFinish);
  DDX_Control(pDX, 6050, m_bmpPicture);
  DDX_Control(pDX, 7102, m_bmpCorner);
  DDX_Control(pDX, 7068, m_Heading);
  DDX_Control(pDX, 7071, m_Text);
  DDX_Control(pDX, 7073, m_Closing);
}

BOOL CCatsThankYouPage::OnInitDialog() {
  CSkinnedWizardPage::OnInitDialog();
  m_bmpPicture.Initialize(8055, kSkinTransparent, CTransStaticBmp::Origin);
  m_bmpCorner.Initialize(8056, kSkinTransparent, CTransStaticBmp::Origin);
  AddSkinPicture(m_bmpPicture);
  AddSkinPicture(m_bmpCorner);
  InitSkinButton(m_btnHelp, 6030, 6029, 0);
  InitSkinButton(m_btnFinish, 6067, 6068, 6096);
  AddSkinButton(m_btnHelp);
  AddSkinButton(m_btnFinish);
  InitSkinText(m_Heading, 7069, kSubheadingSize);
  InitPlainText(m_Text, 7070);
  InitPlainText(m_Closing, 7074);
  return TRUE;
}

void CCatsThankYouPage::OnFinish() { CloseWizard(0, kCloserCatsWizard, true); }

void CCatsThankYouPage::OnHelp() { ShowCatsHelp(); }
