#include "ui/utility/wizards/CCartHolderPage.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/TestPage.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CCartVerificationSheet.h"

#include <algorithm>

namespace {

constexpr UINT kOld = 6344;
constexpr UINT kNew = 6345;

}  // namespace

int LowestLevel(LONG first, LONG second, LONG third) { return static_cast<int>(std::min({first, second, third})); }

IMPLEMENT_DYNAMIC(CCartHolderPage, CSkinnedWizardPage)

CCartHolderPage::CCartHolderPage(const std::vector<Kind>& kinds, int nothingChosen)
    : CSkinnedWizardPage(kTemplate, Painting::Buffered, kEnterFilter), m_kinds(kinds), m_nothingChosen(nothingChosen) {}

CCartHolderPage::~CCartHolderPage() = default;

void CCartHolderPage::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, kNext, m_btnNext);
  DDX_Control(pDX, kKindList, m_KindList);
  DDX_Control(pDX, kOldNewList, m_OldNewList);
  DDX_Control(pDX, kSingleKind, m_SingleKind);
  DDX_Control(pDX, kOldNewLabel, m_OldNewLabel);
  DDX_Control(pDX, kInstruction, m_Instruction);
  DDX_Control(pDX, 6138, m_Heading);
  DDX_Control(pDX, 6057, m_Title);
  DDX_Control(pDX, kNewNote, m_NewNote);
  DDX_Control(pDX, 6137, m_bmpHeader);
  DDX_Control(pDX, 6125, m_bmpNew);
  DDX_Control(pDX, 6172, m_bmpInstruction);
  DDX_Control(pDX, 6128, m_bmpCartridge);
  DDX_Control(pDX, 6129, m_Tank);
}

BOOL CCartHolderPage::OnInitDialog() {
  CSkinnedWizardPage::OnInitDialog();
  m_bmpHeader.Initialize(6345, kSkinTransparent, CTransStaticBmp::Origin);
  m_bmpNew.Initialize(6263, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_bmpHeader);
  SetNextLook(true);
  InitSkinText(m_Heading, 6286, 0);
  CWizardSheet* sheet = GetSheet();
  const bool initialized = sheet && sheet->IsKindOf(RUNTIME_CLASS(CCartVerificationSheet)) &&
                           static_cast<CCartVerificationSheet*>(sheet)->m_bSheetInitialized;
  m_Heading.ShowWindow(initialized ? SW_SHOW : SW_HIDE);
  InitSkinText(m_Title, 6285, kTitleSize);
  InitPlainText(m_NewNote, 6284);
  Refresh();
  InitializeCartSides();
  return TRUE;
}

BOOL CCartHolderPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kNext && (code == BN_CLICKED || code == 0)) {
    OnNextbutton();
    return TRUE;
  }
  if (id == kKindList && code == CBN_SELCHANGE) {
    OnSelchangeCart();
    return TRUE;
  }
  if (id == kOldNewList && code == CBN_SELCHANGE) {
    OnSelchangeOldNew();
    return TRUE;
  }
  return CSkinnedWizardPage::OnCommand(wParam, lParam);
}

std::vector<std::pair<int, CString>> CCartHolderPage::OfferedKinds() {
  std::vector<std::pair<int, CString>> offered;
  for (const Kind& kind : m_kinds) {
    CString text;
    if (!text.LoadString(kind.text) || text == "~") continue;
    offered.emplace_back(kind.id, text);
  }
  return offered;
}

void CCartHolderPage::InitializeCartSide(int position, int id) {
  if (position != kHolder) return;
  m_bPicture = 1;
  m_bTank = 1;
  InitializeCartTank(position, id);
  if (InitializeCartString(position, id, 1) >= 2) {
    m_bList = 1;
    InitializeCartString(position, id, 2);
  } else {
    m_bList = 0;
    InitializeCartString(position, id, 3);
  }
  InitalizeOldNewComboDefaults(position);
}

void CCartHolderPage::InitializeCartTank(int position, int id) {
  if (position != kHolder || !theCXKUTabDlg) return;
  m_display.SetInkInfo(&theCXKUTabDlg->m_InkInfo, nullptr);
  m_display.InitializeInkTanks(&m_Tank, CGUIInkTank::Standard);
  ShowCartridge(id);
}

int CCartHolderPage::InitializeCartString(int position, int id, int mode) {
  if (position != kHolder) return 0;
  const auto offered = OfferedKinds();
  switch (mode) {
    case 1:
      return static_cast<int>(offered.size());
    case 2:
      m_KindList.ResetContent();
      for (const auto& [kindId, text] : offered) {
        m_KindList.AddString(text);
        // The holder's own kind is preselected; no cartridge never is.
        if (kindId == id && kindId != kMissingCartridgeId) m_KindList.SelectString(0, text);
      }
      return static_cast<int>(offered.size());
    case 3:
      if (offered.empty()) return 0;
      m_SingleKind.SetWindowText(offered.front().second);
      m_SingleKind.SetBold();
      return 1;
    default:
      return 0;
  }
}

void CCartHolderPage::InitalizeOldNewComboDefaults(int position) {
  if (position != kHolder) return;
  m_OldNewList.ResetContent();
  CString text;
  text.LoadString(kOld);
  m_OldNewList.AddString(text);
  text.LoadString(kNew);
  m_OldNewList.AddString(text);
  m_OldNewList.SetCurSel(OldNewDefault());
  OnSelchangeOldNew();
}

int ChosenCartID(const std::vector<std::pair<int, CString>>& offered, bool listShown, bool selected,
                 const CString& selectedText, int nothingChosen) {
  // One offered kind is shown as text instead of the list: it is the choice,
  // or Next would stay disabled with nothing to choose.
  if (!listShown) return offered.size() == 1 ? offered.front().first : nothingChosen;
  if (!selected) return nothingChosen;
  for (const auto& [kindId, kindText] : offered)
    if (kindText == selectedText) return kindId;
  return kMissingCartridgeId;
}

int CCartHolderPage::GetSelectedCartID(int position) {
  if (position != kHolder) return kMissingCartridgeId;
  const int selected = m_KindList.m_hWnd ? m_KindList.GetCurSel() : CB_ERR;
  CString text;
  if (selected != CB_ERR) m_KindList.GetLBText(selected, text);
  // Before the holder is prepared no kind is shown at all.
  return ChosenCartID(OfferedKinds(), m_bList || !m_bPicture, selected != CB_ERR, text, m_nothingChosen);
}

bool CCartHolderPage::NewSelected() { return m_OldNewList.GetCurSel() == 1; }

void CCartHolderPage::SetTank(CGUIInkTank::InkColor kind, int percent) { m_display.UpdateInkTank(kind, percent, 0); }

UINT CCartHolderPage::NoCartridgePicture() const {
  return g_XkuProduct.CompareSetting("IDO_PRINTHEADFORMAT", 1) ? 6378 : 6375;
}

void CCartHolderPage::OnSelchangeOldNew() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  const int id = m_bList ? GetSelectedCartID(kHolder) : static_cast<int>(window->m_InkInfo.iLogCartID1);
  const INKINFO& ink = window->m_InkInfo;
  const bool fresh = NewSelected();
  if (m_display.IsItBlack(id)) SetTank(CGUIInkTank::Black, fresh ? 100 : static_cast<int>(ink.InkPercent1));
  else if (m_display.IsItCMY(id))
    SetTank(CGUIInkTank::Color, fresh ? 100 : LowestLevel(ink.InkPercent2, ink.InkPercent3, ink.InkPercent4));
  Refresh();
}

void CCartHolderPage::OnSelchangeCart() {
  const int id = GetSelectedCartID(kHolder);
  if (id == kMissingCartridgeId) {
    m_bmpCartridge.Initialize(NoCartridgePicture(), kSkinTransparent, CTransStaticBmp::InParent);
    m_bTank = 0;
    Refresh();
  } else {
    m_bmpCartridge.Initialize(CartIdToBitmapId(id), kSkinTransparent, CTransStaticBmp::InParent);
    m_bTank = 1;
    OnSelchangeOldNew();
  }
  AfterSelection();
}

void CCartHolderPage::SetNextLook(bool enabled) {
  if (enabled) {
    m_btnNext.Initialize(6067, 6068, kSkinTransparent, 0);
    m_btnNext.SetOverlap(1);
    m_btnNext.SetTextOffset(2, 2);
  } else {
    m_btnNext.Initialize(6364, 6364, kSkinTransparent, ::GetSysColor(COLOR_GRAYTEXT));
    m_btnNext.SetOverlap(1);
    m_btnNext.SetTextOffset(0, 0);
  }
  m_btnNext.EnableWindow(enabled ? TRUE : FALSE);
}

void CCartHolderPage::ShowInstruction(UINT textId) {
  if (textId == 0) {
    m_bShowText = 0;
    m_Instruction.ShowWindow(SW_HIDE);
    return;
  }
  m_bShowText = 1;
  InitPlainText(m_Instruction, textId);
  m_Instruction.SetTextAlignmentFlags(2);
  m_Instruction.ShowWindow(SW_SHOW);
}

void CCartHolderPage::Refresh() {
  m_OldNewLabel.EnableWindow(m_bTank ? TRUE : FALSE);
  m_OldNewLabel.SetTextColor(::GetSysColor(m_bTank ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  m_OldNewList.EnableWindow(m_bTank ? TRUE : FALSE);
  m_KindList.ShowWindow(m_bList ? SW_SHOW : SW_HIDE);
  m_SingleKind.ShowWindow(m_bList ? SW_HIDE : SW_SHOW);
  const bool fresh = NewSelected();
  m_NewNote.ShowWindow(fresh ? SW_SHOW : SW_HIDE);
  // A picture's place shows only while the page draws the picture there.
  m_bmpInstruction.ShowWindow(m_bShowText ? SW_SHOW : SW_HIDE);
  m_Tank.ShowWindow(m_bTank ? SW_SHOW : SW_HIDE);
  m_bmpNew.ShowWindow(fresh ? SW_SHOW : SW_HIDE);
  CString caption;
  caption.LoadString(fresh ? 6095 : 68);
  m_btnNext.SetWindowText(caption);
  if (m_hWnd) Invalidate(TRUE);
}

void CCartHolderPage::DrawOwnSkin(CDC* dc) {
  if (m_bShowText) m_bmpInstruction.DrawBmp(dc);
  if (m_bPicture) m_bmpCartridge.DrawBmp(dc);
  if (m_bTank) m_display.DrawTanks(dc);
  if (NewSelected()) m_bmpNew.DrawBmp(dc);
  m_btnNext.DrawButton(dc);
}

void CCartHolderPage::CloseSheet() {
  CWizardSheet* sheet = GetSheet();
  if (sheet && sheet->IsKindOf(RUNTIME_CLASS(CCartVerificationSheet)))
    static_cast<CCartVerificationSheet*>(sheet)->CloseSheet(true);
}
