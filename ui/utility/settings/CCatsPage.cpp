/*
 * Two wizard pages build on this base: the derived page passes in its template and the ids that
 * differ, the data exchange binds them with the fixed picture ids, and OnInitDialog then dresses
 * the bound controls.
 */
#include "ui/utility/settings/CCatsPage.h"

#include "ui/utility/settings/CCatsReminderDlg.h"

IMPLEMENT_DYNAMIC(CCatsPage, CSkinnedWizardPage)

CCatsPage::CCatsPage(UINT templateId, UINT helpId, UINT headingId, UINT headingText)
    : CSkinnedWizardPage(templateId, Painting::Buffered, kEnterFilter),
      m_helpId(helpId),
      m_headingId(headingId),
      m_headingText(headingText) {}

CCatsPage::~CCatsPage() = default;

void CCatsPage::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, m_helpId, m_btnHelp);
  DDX_Control(pDX, 6050, m_bmpPicture);
  DDX_Control(pDX, 7102, m_bmpCorner);
  DDX_Control(pDX, m_headingId, m_Heading);
}

BOOL CCatsPage::OnInitDialog() {
  // The base call has to come first: it runs the data exchange, and the members below have no
  // window until then.
  CSkinnedWizardPage::OnInitDialog();
  m_bmpPicture.Initialize(8055, kSkinTransparent, CTransStaticBmp::Origin);
  m_bmpCorner.Initialize(8056, kSkinTransparent, CTransStaticBmp::Origin);
  AddSkinPicture(m_bmpPicture);
  AddSkinPicture(m_bmpCorner);
  InitSkinButton(m_btnHelp, 6030, 6029, 0);
  AddSkinButton(m_btnHelp);
  InitSkinText(m_Heading, m_headingText, kSubheadingSize);
  return TRUE;
}

// This class has no message map, so a derived page must route its help button here.
void CCatsPage::OnHelp() { ShowCatsHelp(); }
