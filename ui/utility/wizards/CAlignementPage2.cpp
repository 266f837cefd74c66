#include "ui/utility/wizards/CAlignementPage2.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPageSupport.h"

IMPLEMENT_DYNAMIC(CAlignementPage2, CAlignmentValuePage)

BEGIN_MESSAGE_MAP(CAlignementPage2, CAlignmentValuePage)
ON_COMMAND(6090, OnNextButton)
ON_COMMAND(6000, OnCancelButton)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CAlignementPage2::CAlignementPage2()
    : CAlignmentValuePage(kTemplate,
                          {{1096, 1132, 0, 30, 15, &ALIGNINFO::iAlign7},
                           {1099, 1135, 0, 30, 15, &ALIGNINFO::iAlign8},
                           {1098, 1134, 0, 30, 15, &ALIGNINFO::iAlign9},
                           {1097, 1133, 0, 30, 15, &ALIGNINFO::iAlign10},
                           {6038, 6039, 0, 30, 15, &ALIGNINFO::iAlign11}},
                          true) {}

CAlignementPage2::~CAlignementPage2() = default;

void CAlignementPage2::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, 6090, m_btnNext);
  DDX_Control(pDX, 6000, m_btnCancel);
  DDX_Control(pDX, 6022, m_bmpBanner);
  DDX_Control(pDX, 6023, m_bmpPicture);
  DDX_Control(pDX, 6120, m_bmpPattern);
  DDX_Control(pDX, 6026, m_Title);
  DDX_Control(pDX, 6028, m_Subtitle);
  DDX_Control(pDX, 6034, m_Text1);
  DDX_Control(pDX, 6035, m_Text2);
  CAlignmentValuePage::DoDataExchange(pDX);
}

BOOL CAlignementPage2::OnInitDialog() {
  CAlignmentValuePage::OnInitDialog();
  m_bmpBanner.Initialize(6074, kSkinTransparent, CTransStaticBmp::Origin);
  m_bmpPicture.Initialize(6087, kSkinTransparent, CTransStaticBmp::InParent);
  m_bmpPattern.Initialize(6234, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_bmpBanner);
  AddSkinPicture(m_bmpPicture);
  AddSkinPicture(m_bmpPattern);
  m_btnNext.Initialize(6067, 6068, kSkinTransparent, RGB(255, 255, 255));
  m_btnCancel.Initialize(6159, 6160, kSkinTransparent, RGB(255, 255, 255));
  InitPlainText(m_btnNext, 6095);
  InitPlainText(m_btnCancel, 61);
  for (COwnButton* button : {&m_btnNext, &m_btnCancel}) {
    button->SetTextBold();
    AddOwnButton(*button);
  }
  InitSkinText(m_Title, 6045, 0, kTextColour);
  InitSkinText(m_Subtitle, 6048, kSubheadingSize, kTextColour);
  InitPlainText(m_Text1, 6050);
  InitPlainText(m_Text2, 6053);
  return TRUE;
}

void CAlignementPage2::OnNextButton() {
  CXKUTabDlg* window = TakeValues();
  if (!window) return;
  StoreValues(window->m_AlignInfo);
  if (CWizardSheet* sheet = GetSheet()) sheet->ShowPageNumber(2);
}

void CAlignementPage2::OnCancelButton() { CancelAlignmentWizard(*this, true); }

void CAlignementPage2::OnClose() { CancelAlignmentWizard(*this, true); }
