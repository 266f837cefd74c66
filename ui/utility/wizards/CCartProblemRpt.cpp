#include "ui/utility/wizards/CCartProblemRpt.h"

#include "platform/user/user.h"
#include "ui/util/CGUIInkDisplay.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/TestPage.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CCartHolderPage.h"
#include "ui/utility/wizards/CCartVerificationSheet.h"
#include "ui/utility/wizards/CServiceTagDlg.h"
#include "ui/utility/wizards/CartFlowSteps.h"

namespace {

struct StateLook {
  const char* log;
  UINT title;
  UINT explanation;
  WORD event;
  const char* sound;
};

const StateLook* LookOf(int state) {
  static constexpr StateLook kLooks[] = {
      {"CCartProblemRpt::SetUpDlgText() missing carts", 6575, 6572, 0x6029, "qzv_ntmg.wav"},
      {"CCartProblemRpt::SetUpDlgText() invalid carts", 6576, 6573, 0x6028, "qzv_ntmg.wav"},
      {"CCartProblemRpt::SetUpDlgText() wrong carts", 6577, 6574, 0x6028, "qzv_ivcb.wav"},
      {"CCartProblemRpt::SetUpDlgText() swapped carts", 6578, 6579, 0x6028, "qzv_ivcb.wav"},
  };
  if (state < kCartsMissing || state > kCartsSwapped) return nullptr;
  return &kLooks[state - 1];
}

}  // namespace

int CartStateOf(const INKINFO& ink, DWORD printStyle) {
  INKINFO copy = ink;
  CGUIInkDisplay display;
  display.SetInkInfo(&copy, nullptr);
  constexpr auto Physical = CGUIInkDisplay::Physical;
  int state = kCartsInOrder;
  if (copy.iPhysCartID1 == kInvalidCartridgeId || copy.iPhysCartID2 == kInvalidCartridgeId) state = kCartsInvalid;
  if (display.IsItWrongPosition(Physical, CGUIInkDisplay::FirstCart) ||
      display.IsItWrongPosition(Physical, CGUIInkDisplay::SecondCart))
    state = kCartsWrongPosition;
  if (display.AreTheySwapped(Physical)) state = kCartsSwapped;
  const bool firstMissing = copy.iPhysCartID1 == kMissingCartridgeId;
  const bool secondMissing = copy.iPhysCartID2 == kMissingCartridgeId;
  if ((firstMissing || secondMissing) && (printStyle == 3 || (firstMissing && secondMissing))) state = kCartsMissing;
  return state;
}

IMPLEMENT_DYNAMIC(CCartProblemRpt, CSkinnedWizardPage)

BEGIN_MESSAGE_MAP(CCartProblemRpt, CSkinnedWizardPage)
ON_COMMAND(CCartProblemRpt::kRecheck, OnNextbutton)
ON_COMMAND(CCartProblemRpt::kAlternativeNext, OnCancelbutton)
ON_COMMAND(CCartProblemRpt::kOrderSupplies, OnOrderSupplies)
ON_COMMAND(CCartProblemRpt::kBack, OnBack)
END_MESSAGE_MAP()

CCartProblemRpt::CCartProblemRpt() : CCartProblemRpt(2) {}

CCartProblemRpt::CCartProblemRpt(int sheetStyle)
    : CSkinnedWizardPage(kTemplate, Painting::Buffered, kEnterFilter), m_iSheetStyle(sheetStyle) {}

CCartProblemRpt::~CCartProblemRpt() = default;

void CCartProblemRpt::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, kRecheck, m_btnRecheck);
  DDX_Control(pDX, kAlternativeNext, m_btnAlternativeNext);
  DDX_Control(pDX, kOrderSupplies, m_btnOrderSupplies);
  DDX_Control(pDX, kBack, m_btnBack);
  DDX_Control(pDX, 6137, m_bmpHeader);
  DDX_Control(pDX, kFirstPicture, m_bmpFirst);
  DDX_Control(pDX, kSecondPicture, m_bmpSecond);
  DDX_Control(pDX, kProblemSign, m_bmpProblemSign);
  DDX_Control(pDX, kTitle, m_Title);
  DDX_Control(pDX, kExplanation, m_Explanation);
  DDX_Control(pDX, 6248, m_FirstCaption);
  DDX_Control(pDX, 6249, m_SecondCaption);
}

int CCartProblemRpt::GetCartState() {
  CXKUTabDlg* window = theCXKUTabDlg;
  m_myState = window ? CartStateOf(window->m_InkInfo, utility::OptionNumber("IDO_PRINTSTYLE")) : kCartsInOrder;
  g_XkuSpy.OutputData(CString("CCartProblemRpt::GetCartState() m_myState"));
  g_XkuSpy.OutputData(m_myState);
  return m_myState;
}

void CCartProblemRpt::SetUpCartPics() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  m_bShowProblemSign = 0;
  int ids[2] = {static_cast<int>(window->m_InkInfo.iPhysCartID1), static_cast<int>(window->m_InkInfo.iPhysCartID2)};
  g_XkuSpy.OutputData(CString("CCartProblemRpt::SetUpCartPics()"));
  g_XkuSpy.OutputData(ids[0]);
  g_XkuSpy.OutputData(ids[1]);
  m_display.SetInkInfo(&window->m_InkInfo, nullptr);
  // A cartridge in the other holder is shown as missing from its own.
  if (m_display.IsItWrongPosition(CGUIInkDisplay::Physical, CGUIInkDisplay::FirstCart)) ids[0] = kMissingCartridgeId;
  if (m_display.IsItWrongPosition(CGUIInkDisplay::Physical, CGUIInkDisplay::SecondCart)) ids[1] = kMissingCartridgeId;
  // Position 1 normally shows in 6152, position 2 in 6128; the other head
  // format has them the other way round.
  const bool swapped = g_XkuProduct.CompareSetting("IDO_PRINTHEADFORMAT", 2) != FALSE;
  CTransStaticBmp* pictures[2] = {swapped ? &m_bmpSecond : &m_bmpFirst, swapped ? &m_bmpFirst : &m_bmpSecond};
  for (int position = 0; position < 2; ++position) {
    UINT bitmap = CartIdToBitmapId(ids[position]);
    if (ids[position] == kInvalidCartridgeId) bitmap = 6377;
    if (ids[position] == kMissingCartridgeId) bitmap = position == 0 ? 6375 : 6378;
    if (ids[position] == kInvalidCartridgeId || ids[position] == kMissingCartridgeId) m_bShowProblemSign = 1;
    pictures[position]->Initialize(bitmap, kSkinTransparent, CTransStaticBmp::InParent);
  }
}

void CCartProblemRpt::SetUpDlgText() {
  const StateLook* look = LookOf(m_myState);
  if (!look) {
    const CString bangs("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    g_XkuSpy.OutputData(bangs);
    g_XkuSpy.OutputData(CString("CCartProblemRpt::SetUpDlgText() VALID carts"));
    g_XkuSpy.OutputData(bangs);
    g_XkuSpy.OutputData(CString("!!!!!!!!!!!!should not happen!!!!!!!!!!!!!!"));
    if (m_Title.m_hWnd) m_Title.SetWindowText("");
    if (m_Explanation.m_hWnd) m_Explanation.SetWindowText("");
    return;
  }
  g_XkuSpy.OutputData(CString(look->log));
  if (m_Title.m_hWnd) InitPlainText(m_Title, look->title);
  if (m_Explanation.m_hWnd) InitPlainText(m_Explanation, look->explanation);
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  g_XkuActivity.WriteData(look->event, window->m_PortInfo.SerialNumber);
  if (window->m_bSound) {
    g_XkuSpy.OutputData(CString("play ") + look->sound);
    ::PlaySound(look->sound, nullptr, SND_FILENAME | SND_ASYNC);
  }
}

BOOL CCartProblemRpt::OnInitDialog() {
  CSkinnedWizardPage::OnInitDialog();
  if (CWizardSheet* sheet = GetSheet(); sheet && sheet->GetActiveIndex() == 0)
    g_XkuSpy.OutputData(CString("CCartProblemRpt::OnInitDialog() CBOpenSession removed"));
  g_XkuSpy.OutputData(CString("CCartProblemRpt::OnInitDialog()"));
  g_XkuSpy.OutputData(CString("m_iSheetStyle"));
  g_XkuSpy.OutputData(m_iSheetStyle);
  CXKUTabDlg* window = theCXKUTabDlg;
  if (window) window->DoCallback(CBGetStatus, &window->m_InfoStruct, 0, 0);

  m_bmpHeader.Initialize(6345, kSkinTransparent, CTransStaticBmp::Origin);
  m_bmpProblemSign.Initialize(6410, kSkinTransparent, CTransStaticBmp::InParent);
  for (CGUIButton* button : {&m_btnRecheck, &m_btnAlternativeNext}) button->Initialize(6067, 6068, kSkinTransparent, 0);
  for (CGUIButton* button : {&m_btnOrderSupplies, &m_btnBack}) button->Initialize(6030, 6029, kSkinTransparent, 0);
  AddSkinPicture(m_bmpHeader);
  for (CGUIButton* button : {&m_btnRecheck, &m_btnAlternativeNext, &m_btnOrderSupplies, &m_btnBack})
    AddSkinButton(*button);
  if (m_iSheetStyle != 2) {
    CString caption;
    m_btnRecheck.GetWindowText(caption);
    m_btnAlternativeNext.SetWindowText(caption);
    m_btnRecheck.ShowWindow(SW_HIDE);
  }
  m_btnAlternativeNext.ShowWindow(SW_SHOW);

  GetCartState();
  SetUpCartPics();
  SetUpDlgText();
  m_Title.SetBold();
  m_Title.SetSize(SkinTextSize(kTitleSize));
  return TRUE;
}

void CCartProblemRpt::DrawOwnSkin(CDC* dc) {
  // Position 1's picture is the one of the head format's first place.
  const bool swapped = g_XkuProduct.CompareSetting("IDO_PRINTHEADFORMAT", 2) != FALSE;
  if (m_bShowFirstPicture) (swapped ? m_bmpSecond : m_bmpFirst).DrawBmp(dc);
  if (m_bShowSecondPicture) (swapped ? m_bmpFirst : m_bmpSecond).DrawBmp(dc);
  if (m_bShowProblemSign) m_bmpProblemSign.DrawBmp(dc);
}

void CCartProblemRpt::OnNextbutton() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  window->DoCallback(CBGetStatus, &window->m_InfoStruct, 0, 0);
  g_XkuSpy.OutputData(CString("CCartProblemRpt::OnNextbutton(): New Status."));
  g_XkuSpy.OutputData(&window->m_InfoStruct);
  m_bShowFirstPicture = 1;
  m_bShowSecondPicture = 1;
  // One rule decides whether the cartridges are in order, the sheet's test
  // and this one alike: a page that saw them otherwise would never let go.
  const bool inOrder = GetCartState() == kCartsInOrder;
  SetUpCartPics();
  Invalidate(TRUE);
  const INKINFO& ink = window->m_InkInfo;
  auto asked = [](LONG value) { return value == 1 || value == 2; };
  window->m_bPromptInstallAlignment = asked(ink.iCart1AlignRequired) || asked(ink.iCart2AlignRequired) ? 1 : 0;
  g_XkuSpy.OutputData(CString("CCartProblemRpt::g_pXKUTabDlg->m_bPromptInstallAlignment"));
  g_XkuSpy.OutputData(static_cast<int>(window->m_bPromptInstallAlignment));
  if (!inOrder) {
    SetUpDlgText();
    return;
  }
  if ((ink.iCart1AlignRequired != 0 || ink.iCart2AlignRequired != 0) && window->m_bNoAlignWizard != 1) {
    g_XkuSpy.OutputData(CString("CCartProblemRpt::OnNextbutton() Carts OK."));
    RunAlignmentWizard();
  }
  if (theCXKUTabDlg != window) return;
  if (window->m_bShowCartProblemDlg) {
    RunCartProblemDialog();
    window->m_bShowCartProblemDlg = 0;
  }
  CloseSheet();
}

void CCartProblemRpt::OnCancelbutton() {
  g_XkuSpy.OutputData(CString("CCartProblemRpt::OnCancelbutton()"));
  if (m_iSheetStyle != 2) {
    OnNextbutton();
    return;
  }
  CXKUTabDlg* window = theCXKUTabDlg;
  if (window) {
    window->DoCallback(CBCancelJob, nullptr, 0, 0);
    window->m_bShowCartProblemDlg = 1;
  }
  CloseSheet();
}

void CCartProblemRpt::CloseSheet() {
  CWizardSheet* sheet = GetSheet();
  if (sheet && sheet->IsKindOf(RUNTIME_CLASS(CCartVerificationSheet)))
    static_cast<CCartVerificationSheet*>(sheet)->CloseSheet(true);
}

void CCartProblemRpt::OnOrderSupplies() {
  if (g_XkuProduct.CompareSetting("IDO_ORDER_INKCART_BUTTONS_OPTION", 1)) {
    CGUIInkDisplay display;
    if (theCXKUTabDlg) display.SetInkInfo(&theCXKUTabDlg->m_InkInfo, nullptr);
    display.LaunchReorderInkApp();
    return;
  }
  // Each press opens another dialog, which ends and deletes itself. The
  // window counts the first while its supplies topic has none open, so
  // that the session does not end under it.
  auto* dialog = new CServiceTagDlg(nullptr);
  dialog->m_bModal = 0;
  if (!dialog->CreateModeless()) {
    delete dialog;
    return;
  }
  if (CXKUTabDlg* window = theCXKUTabDlg; window && !window->m_pServiceTagDlg) {
    window->m_pServiceTagDlg = dialog;
    dialog->Track(window->m_pServiceTagDlg);
  }
}

void CCartProblemRpt::OnBack() {
  if (CWizardSheet* sheet = GetSheet()) sheet->ShowPageNumber(0);
}
