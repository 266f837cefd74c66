#include "ui/utility/wizards/CAlignementSingleCartPage2.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPageSupport.h"

namespace {

bool twoCartridgesOneMissing(CXKUTabDlg& window) {
  WindowInk ink(window);
  return window.m_InkInfo.InkStyle == 2 && ink.AnyMissing();
}

}  // namespace

IMPLEMENT_DYNAMIC(CAlignementSingleCartPage2, CAlignmentValuePage)

BEGIN_MESSAGE_MAP(CAlignementSingleCartPage2, CAlignmentValuePage)
ON_COMMAND(6090, OnDoneButton)
ON_COMMAND(6000, OnCancelButton)
ON_COMMAND(6003, OnHelpButton)
ON_WM_CLOSE()
END_MESSAGE_MAP()

// The range follows the ink style: a two-cartridge printer's single value
// runs to 20.
CAlignementSingleCartPage2::CAlignementSingleCartPage2()
    : CAlignmentValuePage(kTemplate, {{1096, 1132, 0, 14, 7, &ALIGNINFO::iAlign4}}, true) {
  if (theCXKUTabDlg && theCXKUTabDlg->m_InkInfo.InkStyle == 2) SetFieldRange(0, 0, 20, 10);
}

CAlignementSingleCartPage2::~CAlignementSingleCartPage2() = default;

bool CAlignementSingleCartPage2::AlignsBlack(CXKUTabDlg& window) {
  WindowInk ink(window);
  return ink.Black(twoCartridgesOneMissing(window) ? CGUIInkDisplay::SecondCart : CGUIInkDisplay::FirstCart);
}

void CAlignementSingleCartPage2::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, 6090, m_btnDone);
  DDX_Control(pDX, 6000, m_btnCancel);
  DDX_Control(pDX, 6003, m_btnHelp);
  DDX_Control(pDX, 6023, m_bmpCartridge);
  DDX_Control(pDX, 6120, m_bmpPattern);
  DDX_Control(pDX, 6164, m_bmpFooter);
  DDX_Control(pDX, 6026, m_Title);
  DDX_Control(pDX, 6028, m_Subtitle);
  DDX_Control(pDX, 6034, m_Text1);
  DDX_Control(pDX, 6035, m_Text2);
  DDX_Control(pDX, 6067, m_Text3);
  CAlignmentValuePage::DoDataExchange(pDX);
}

BOOL CAlignementSingleCartPage2::OnInitDialog() {
  CAlignmentValuePage::OnInitDialog();
  CXKUTabDlg* window = theCXKUTabDlg;
  if (window) {
    // The value comes from the cartridge that Done stores it for.
    const bool wide = twoCartridgesOneMissing(*window);
    const bool black = AlignsBlack(*window);
    m_fields[0].stored = black ? &ALIGNINFO::iAlign3 : &ALIGNINFO::iAlign4;
    m_values[0] = StartingValue(window->m_AlignInfo.*m_fields[0].stored, 0, wide ? 20 : 14, wide ? 10 : 7);
    UpdateData(FALSE);
  }
  bool blackPicture = false;
  if (window) {
    WindowInk ink(*window);
    blackPicture = ink.Black(window->m_InkInfo.InkStyle == 3 ? CGUIInkDisplay::FirstCart : CGUIInkDisplay::SecondCart);
  }
  m_bmpCartridge.Initialize(blackPicture ? 6368 : 6367, kSkinTransparent, CTransStaticBmp::InParent);
  m_bmpPattern.Initialize(6234, kSkinTransparent, CTransStaticBmp::InParent);
  m_bmpFooter.Initialize(6344, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_bmpFooter);
  AddSkinPicture(m_bmpCartridge);
  AddSkinPicture(m_bmpPattern);
  m_btnDone.Initialize(6067, 6068, kSkinTransparent, 0);
  m_btnCancel.Initialize(6067, 6068, kSkinTransparent, 0);
  m_btnHelp.Initialize(6030, 6029, kSkinTransparent, 0);
  InitPlainText(m_btnDone, 68);
  InitPlainText(m_btnCancel, 61);
  for (COwnButton* button : {&m_btnDone, &m_btnCancel, &m_btnHelp}) AddOwnButton(*button);
  InitSkinText(m_Title, 6266, 0);
  InitSkinText(m_Subtitle, 6324, kSubheadingSize);
  InitPlainText(m_Text1, 6268);
  InitPlainText(m_Text2, 6053);
  InitPlainText(m_Text3, 6329);
  return TRUE;
}

void CAlignementSingleCartPage2::OnDoneButton() {
  CXKUTabDlg* window = TakeValues();
  if (!window) return;
  ALIGNINFO& record = window->m_AlignInfo;
  const DWORD value = static_cast<DWORD>(Value(0));
  if (AlignsBlack(*window)) {
    record.iAlign3 = value;
    record.iAlign5 = value;
  } else {
    record.iAlign4 = value;
    record.iAlign6 = value;
  }
  SendValuesAndClose(*window, 1);
}

void CAlignementSingleCartPage2::OnCancelButton() { CancelAlignmentWizard(*this, true); }

void CAlignementSingleCartPage2::OnClose() { CancelAlignmentWizard(*this, true); }

void CAlignementSingleCartPage2::OnHelpButton() {
  if (theCXKUTabDlg) ShowAlignmentHelp(*theCXKUTabDlg);
}
