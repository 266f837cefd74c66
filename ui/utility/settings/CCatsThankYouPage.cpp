/*
 * Connects the wizard's closing page to its controls and texts, and ends the wizard from its
 * finish button.
 */
#include "ui/utility/settings/CCatsThankYouPage.h"

#include "ui/utility/window/CXKUTabDlg.h"

IMPLEMENT_DYNCREATE(CCatsThankYouPage, CCatsPage)

BEGIN_MESSAGE_MAP(CCatsThankYouPage, CCatsPage)
ON_COMMAND(CCatsThankYouPage::kFinish, OnFinish)
ON_COMMAND(CCatsThankYouPage::kHelp, OnHelp)
END_MESSAGE_MAP()

CCatsThankYouPage::CCatsThankYouPage() : CCatsPage(kTemplate, kHelp, 7068, 7069) {}

CCatsThankYouPage::~CCatsThankYouPage() = default;

void CCatsThankYouPage::DoDataExchange(CDataExchange* pDX) {
  CCatsPage::DoDataExchange(pDX);
  DDX_Control(pDX, kFinish, m_btnFinish);
  DDX_Control(pDX, 7071, m_Text);
  DDX_Control(pDX, 7073, m_Closing);
}

BOOL CCatsThankYouPage::OnInitDialog() {
  CCatsPage::OnInitDialog();
  InitSkinButton(m_btnFinish, 6067, 6068, 6096);
  AddSkinButton(m_btnFinish);
  InitPlainText(m_Text, 7070);
  InitPlainText(m_Closing, 7074);
  return TRUE;
}

// The last argument is true because the user reached this page by taking part; declining on the
// welcome page makes the same call with false.
void CCatsThankYouPage::OnFinish() { CloseWizard(0, kCloserCatsWizard, true); }
