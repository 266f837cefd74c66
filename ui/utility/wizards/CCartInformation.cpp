#include "ui/utility/wizards/CCartInformation.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CCartVerificationSheet.h"

IMPLEMENT_DYNAMIC(CCartInformation, CSkinnedWizardPage)

BEGIN_MESSAGE_MAP(CCartInformation, CSkinnedWizardPage)
ON_COMMAND(CCartInformation::kClose, OnCloseButton)
ON_COMMAND(CCartInformation::kBack, OnBackButton)
ON_COMMAND(CCartInformation::kHelp, OnHelpButton)
END_MESSAGE_MAP()

CCartInformation::CCartInformation() : CSkinnedWizardPage(kTemplate, Painting::Buffered, kEnterFilter) {}

CCartInformation::~CCartInformation() = default;

void CCartInformation::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, kHelp, m_btnHelp);
  DDX_Control(pDX, 6137, m_bmpHeader);
  DDX_Control(pDX, 6216, m_bmpSide);
  DDX_Control(pDX, 6213, m_Title);
  DDX_Control(pDX, 6188, m_HelpCaption);
  DDX_Control(pDX, 6215, m_Subtitle);
  for (int line = 0; line < kLines; ++line) DDX_Control(pDX, kFirstLine + line, m_Lines[line]);
  DDX_Control(pDX, kBack, m_btnBack);
  DDX_Control(pDX, kClose, m_btnClose);
}

BOOL CCartInformation::OnInitDialog() {
  CSkinnedWizardPage::OnInitDialog();
  m_bmpHeader.Initialize(6345, kSkinTransparent, CTransStaticBmp::Origin);
  m_bmpSide.Initialize(6414, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_bmpHeader);
  AddSkinPicture(m_bmpSide);
  for (CGUIButton* button : {&m_btnBack, &m_btnClose}) {
    button->Initialize(6067, 6068, kSkinTransparent, 0);
    button->SetOverlap(1);
    AddSkinButton(*button);
  }
  if (!m_bShowBackButton) m_btnBack.ShowWindow(SW_HIDE);
  InitSkinText(m_Title, 8061, kTitleSize);
  InitSkinText(m_Subtitle, 8062, 0);
  for (int line = 0; line < kLines; ++line) InitPlainText(m_Lines[line], 8051 + line);
  if (g_XkuProduct.CompareSetting("IDO_PRINTSTYLE", 1)) {
    m_btnHelp.Initialize(6030, 6029, kSkinTransparent, 0);
    AddSkinButton(m_btnHelp);
    InitPlainText(m_HelpCaption, 6374);
  } else {
    m_btnHelp.ShowWindow(SW_HIDE);
    m_HelpCaption.ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void CCartInformation::OnCloseButton() {
  if (CXKUTabDlg* window = theCXKUTabDlg) window->DoCallback(CBCloseSession, nullptr, 0, 0);
  CWizardSheet* sheet = GetSheet();
  if (sheet && sheet->IsKindOf(RUNTIME_CLASS(CCartVerificationSheet)))
    static_cast<CCartVerificationSheet*>(sheet)->CloseSheet(true);
}

void CCartInformation::OnBackButton() {
  if (CWizardSheet* sheet = GetSheet()) sheet->ShowPageNumber(0);
}

void CCartInformation::OnHelpButton() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(254, HELP_CONTEXT);
}
