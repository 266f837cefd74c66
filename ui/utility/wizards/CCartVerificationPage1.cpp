#include "ui/utility/wizards/CCartVerificationPage1.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CCartVerificationSheet.h"

namespace {

constexpr DWORD kCartridgeHelpContext = 254;

}  // namespace

const CCartVerificationPage1::Controls CCartVerificationPage1::kControls = {6258, 6189, 6188, 6374, 6137, 6135,
                                                                            6138, 6057, true, 6139, 6124, 6092};

IMPLEMENT_DYNAMIC(CCartVerificationPage1, CSkinnedWizardPage)

CCartVerificationPage1::CCartVerificationPage1() : CCartVerificationPage1(kControls) {}

CCartVerificationPage1::CCartVerificationPage1(const Controls& ids)
    : CSkinnedWizardPage(ids.templateId, Painting::Buffered, kEnterFilter), m_ids(ids) {}

CCartVerificationPage1::~CCartVerificationPage1() = default;

void CCartVerificationPage1::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, m_ids.help, m_btnHelp);
  DDX_Control(pDX, m_ids.header, m_bmpHeader);
  DDX_Control(pDX, m_ids.picture, m_bmpPicture);
  if (m_ids.heading) DDX_Control(pDX, m_ids.heading, m_Heading);
  DDX_Control(pDX, m_ids.title, m_Title);
  DDX_Control(pDX, m_ids.instruction, m_Instruction);
  DDX_Control(pDX, m_ids.helpCaption, m_HelpCaption);
  DDX_Control(pDX, m_ids.next, m_btnNext);
  DDX_Control(pDX, m_ids.second, m_btnSecond);
}

CString CCartVerificationPage1::InstructionText() {
  const bool latch = g_XkuProduct.CompareSetting("IDO_CARTWITHLATCH", 1) != FALSE;
  CString text;
  CString part;
  for (UINT id : {6282u, latch ? 6420u : 6280u, 6281u, latch ? 6421u : 6358u}) {
    part.LoadString(id);
    if (!text.IsEmpty()) text += "\n";
    text += part;
  }
  return text;
}

BOOL CCartVerificationPage1::OnInitDialog() {
  CSkinnedWizardPage::OnInitDialog();
  m_bmpHeader.Initialize(6345, kSkinTransparent, CTransStaticBmp::Origin);
  m_bmpPicture.Initialize(8022, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_bmpHeader);
  AddSkinPicture(m_bmpPicture);
  for (CGUIButton* button : {&m_btnNext, &m_btnSecond}) {
    button->Initialize(6067, 6068, kSkinTransparent, 0);
    button->SetOverlap(1);
    AddSkinButton(*button);
  }
  if (m_ids.heading) InitSkinText(m_Heading, 6278, 0);
  InitPlainText(m_Title, 6279);
  if (m_ids.boldTitle) m_Title.SetBold();
  m_Title.SetSize(SkinTextSize(kTitleSize));
  m_Instruction.SetWindowText(InstructionText());
  if (g_XkuProduct.CompareSetting("IDO_PRINTSTYLE", 1)) {
    m_btnHelp.Initialize(6030, 6029, kSkinTransparent, 0);
    AddOwnButton(m_btnHelp);
    InitPlainText(m_HelpCaption, m_ids.helpCaptionText);
  } else {
    m_HelpCaption.ShowWindow(SW_HIDE);
    m_btnHelp.ShowWindow(SW_HIDE);
  }
  if (!m_bShowNextButton) {
    CString next;
    next.LoadString(6095);
    m_btnSecond.SetWindowText(next);
    m_btnNext.ShowWindow(SW_HIDE);
  }
  return TRUE;
}

BOOL CCartVerificationPage1::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == m_ids.next) {
    OnNextButton();
    return TRUE;
  }
  if (id == m_ids.second) {
    if (m_bShowNextButton) OnSecondButton();
    else OnNextButton();
    return TRUE;
  }
  if (id == m_ids.help) {
    OnHelpButton();
    return TRUE;
  }
  return CSkinnedWizardPage::OnCommand(wParam, lParam);
}

void CCartVerificationPage1::OnNextButton() {
  CWizardSheet* sheet = GetSheet();
  if (sheet && sheet->IsKindOf(RUNTIME_CLASS(CCartVerificationSheet)))
    static_cast<CCartVerificationSheet*>(sheet)->TestCartStatus();
}

void CCartVerificationPage1::OnSecondButton() {
  if (CXKUTabDlg* window = theCXKUTabDlg) window->DoCallback(CBCloseSession, nullptr, 0, 0);
  CloseSheet();
}

void CCartVerificationPage1::CloseSheet() {
  CWizardSheet* sheet = GetSheet();
  if (sheet && sheet->IsKindOf(RUNTIME_CLASS(CCartVerificationSheet)))
    static_cast<CCartVerificationSheet*>(sheet)->CloseSheet(true);
}

void CCartVerificationPage1::OnHelpButton() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(kCartridgeHelpContext, HELP_CONTEXT);
}
