#include "ui/utility/wizards/CAlignementPage3.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPageSupport.h"
#include "ui/utility/wizards/CAlignementPage2.h"

IMPLEMENT_DYNAMIC(CAlignementPage3, CAlignmentValuePage)

BEGIN_MESSAGE_MAP(CAlignementPage3, CAlignmentValuePage)
ON_COMMAND(6024, OnDoneButton)
ON_COMMAND(6000, OnCancelButton)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CAlignementPage3::CAlignementPage3()
    : CAlignmentValuePage(kTemplate,
                          {{1098, 1134, 0, 20, 10, &ALIGNINFO::iAlign1},
                           {1097, 1133, 0, 20, 10, &ALIGNINFO::iAlign2},
                           {6038, 6039, 0, 20, 10, &ALIGNINFO::iAlign3},
                           {6040, 6041, 1, 20, 10, &ALIGNINFO::iAlign4},
                           {6042, 6043, 1, 20, 10, &ALIGNINFO::iAlign5},
                           {6044, 6045, 1, 20, 10, &ALIGNINFO::iAlign6}},
                          false) {}

CAlignementPage3::~CAlignementPage3() = default;

void CAlignementPage3::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, 6024, m_btnDone);
  DDX_Control(pDX, 6000, m_btnCancel);
  DDX_Control(pDX, 6022, m_bmpBanner);
  DDX_Control(pDX, 6023, m_bmpPicture);
  DDX_Control(pDX, 6026, m_Title);
  DDX_Control(pDX, 6028, m_Subtitle);
  CAlignmentValuePage::DoDataExchange(pDX);
}

BOOL CAlignementPage3::OnInitDialog() {
  CAlignmentValuePage::OnInitDialog();
  m_bmpBanner.Initialize(6074, kSkinTransparent, CTransStaticBmp::Origin);
  m_bmpPicture.Initialize(6161, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_bmpBanner);
  AddSkinPicture(m_bmpPicture);
  m_btnDone.Initialize(6067, 6068, kSkinTransparent, RGB(255, 255, 255));
  m_btnCancel.Initialize(6159, 6160, kSkinTransparent, RGB(255, 255, 255));
  InitPlainText(m_btnDone, 68);
  InitPlainText(m_btnCancel, 61);
  for (COwnButton* button : {&m_btnCancel, &m_btnDone}) {
    button->SetTextBold();
    AddOwnButton(*button);
  }
  InitSkinText(m_Title, 6046, 0, CAlignementPage2::kTextColour);
  InitSkinText(m_Subtitle, 6049, kSubheadingSize, CAlignementPage2::kTextColour);
  return TRUE;
}

void CAlignementPage3::OnDoneButton() {
  // No question to the printer here: the first value page asked it.
  CXKUTabDlg* window = TakeValues(false);
  if (!window) return;
  StoreValues(window->m_AlignInfo);
  window->m_AlignInfo.iAlignmentType = 1;
  SendValuesAndClose(*window, 0);
}

void CAlignementPage3::OnCancelButton() { CancelAlignmentWizard(*this, false); }

void CAlignementPage3::OnClose() { CancelAlignmentWizard(*this, false); }
