#include "ui/utility/wizards/CAutoAlignementPage2.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPageSupport.h"

IMPLEMENT_DYNAMIC(CAutoAlignementPage2, CSkinnedWizardPage)

BEGIN_MESSAGE_MAP(CAutoAlignementPage2, CSkinnedWizardPage)
ON_COMMAND(6090, OnDoneButton)
ON_COMMAND(6003, OnHelpButton)
ON_COMMAND(6000, OnCancelButton)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CAutoAlignementPage2::CAutoAlignementPage2() : CSkinnedWizardPage(kTemplate, Painting::Direct, kCtrlFilter) {}

CAutoAlignementPage2::~CAutoAlignementPage2() = default;

UINT CAutoAlignementPage2::PictureFor(CXKUTabDlg& window) {
  WindowInk ink(window);
  const bool colourFirst = ink.Colour(CGUIInkDisplay::FirstCart);
  if (colourFirst && ink.Black(CGUIInkDisplay::SecondCart)) return 6387;
  if (colourFirst && ink.Photo(CGUIInkDisplay::SecondCart)) return 8035;
  if (ink.Black(CGUIInkDisplay::SecondCart)) return 6388;
  return 6389;
}

void CAutoAlignementPage2::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6090, m_btnDone);
  DDX_Control(pDX, 6003, m_btnHelp);
  DDX_Control(pDX, 6023, m_bmpCartridges);
  DDX_Control(pDX, 6164, m_bmpFooter);
  DDX_Control(pDX, 6026, m_Title);
  DDX_Control(pDX, 6028, m_Subtitle);
  DDX_Control(pDX, 6034, m_Text1);
  DDX_Control(pDX, 6035, m_Text2);
  DDX_Control(pDX, 6067, m_Text3);
}

BOOL CAutoAlignementPage2::OnInitDialog() {
  CSkinnedWizardPage::OnInitDialog();
  m_bmpCartridges.Initialize(theCXKUTabDlg ? PictureFor(*theCXKUTabDlg) : 6389, kSkinTransparent,
                             CTransStaticBmp::InParent);
  m_bmpFooter.Initialize(6344, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_bmpFooter);
  AddSkinPicture(m_bmpCartridges);
  m_btnDone.Initialize(6067, 6068, kSkinTransparent, 0);
  InitPlainText(m_btnDone, 6096);
  m_btnDone.SetOverlap(1);
  AddSkinButton(m_btnDone);
  m_btnHelp.Initialize(6030, 6029, kSkinTransparent, 0);
  AddOwnButton(m_btnHelp);
  InitPlainText(m_Text3, 6329);
  InitSkinText(m_Title, 6266, 0);
  InitSkinText(m_Subtitle, 6389, kSubheadingSize);
  InitPlainText(m_Text1, 6390);
  InitSkinText(m_Text2, 6391, 0);
  return TRUE;
}

// The device aligned itself: nothing is sent.
void CAutoAlignementPage2::OnDoneButton() { CloseWizard(1, kCloserAlignment, true); }

void CAutoAlignementPage2::OnHelpButton() {
  if (theCXKUTabDlg) ShowAlignmentHelp(*theCXKUTabDlg);
}

void CAutoAlignementPage2::OnCancelButton() { CancelAlignmentWizard(*this, true); }

void CAutoAlignementPage2::OnClose() { CancelAlignmentWizard(*this, true); }
